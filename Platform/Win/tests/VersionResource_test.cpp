// Version records: the record this test program carries from its build, records inside
// hand-made ELF images (good and damaged), the record parser, and the system language.
#include "Win/VersionResource.h"

#include <cstdlib>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "QelTest.h"

namespace {

void Put(std::string& bytes, size_t at, uint64_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Le(uint64_t value, size_t width) {
  std::string s(width, '\0');
  Put(s, 0, value, width);
  return s;
}

std::string Record(uint32_t fileMs, uint32_t flags, const std::string& translations, uint32_t count) {
  std::string r(win::kVersionMagic);
  for (uint32_t v : {fileMs, 0u, 0u, 0u, 0x3Fu, flags, 0x40004u, 1u, 0u}) r += Le(v, 4);
  return r + Le(count, 4) + translations;
}

std::string Translation(uint16_t language, uint16_t codePage, const std::string& pairs, uint32_t count) {
  return Le(language, 2) + Le(codePage, 2) + Le(count, 4) + pairs;
}

std::string Pair(const std::string& key, const std::string& value) { return key + '\0' + value + '\0'; }

// Offsets of the fields a damaged image changes.
struct ElfImage {
  std::string bytes;
  size_t sectionTable = 0;
  size_t versionHeader = 0;  // the section header of the version section
};

// A minimal 64-bit little-endian ELF file: header, name table, section data, section headers
// (null, ".shstrtab", then one data section of the given name).
ElfImage MakeElf(const std::string& data, const std::string& sectionName = ".qelver") {
  const std::string names = std::string("\0.shstrtab\0", 11) + sectionName + '\0';
  ElfImage img;
  img.bytes.assign(64, '\0');
  img.bytes.replace(0, 4,
                    "\x7f"
                    "ELF");
  img.bytes[4] = 2, img.bytes[5] = 1, img.bytes[6] = 1;
  Put(img.bytes, 16, 2, 2);     // executable
  Put(img.bytes, 18, 0x3E, 2);  // x86-64
  Put(img.bytes, 20, 1, 4);
  Put(img.bytes, 0x34, 64, 2);
  const size_t namesAt = img.bytes.size();
  img.bytes += names;
  const size_t dataAt = img.bytes.size();
  img.bytes += data;
  img.bytes.append((8 - img.bytes.size() % 8) % 8, '\0');
  img.sectionTable = img.bytes.size();
  Put(img.bytes, 0x28, img.sectionTable, 8);
  Put(img.bytes, 0x3A, 64, 2);
  Put(img.bytes, 0x3C, 3, 2);
  Put(img.bytes, 0x3E, 1, 2);
  auto section = [&](uint32_t name, uint32_t type, uint64_t offset, uint64_t size) {
    std::string h(64, '\0');
    Put(h, 0, name, 4);
    Put(h, 4, type, 4);
    Put(h, 24, offset, 8);
    Put(h, 32, size, 8);
    img.bytes += h;
  };
  section(0, 0, 0, 0);
  section(1, 3, namesAt, names.size());
  img.versionHeader = img.bytes.size();
  section(11, 1, dataAt, data.size());
  return img;
}

class VersionFile : public ::testing::Test {
protected:
  // A folder of its own: ctest runs the tests of this fixture side by side.
  void SetUp() override { path_ = dir_.Path("version_test_file"); }

  std::optional<win::VersionRecord> ReadBytes(const std::string& bytes) {
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
    return win::ReadVersionRecord(path_);
  }

  qeltest::TempDir dir_{"version"};
  std::string path_;
};

const std::string kGoodRecord =
    Record(0x00120003, 0, Translation(0x040E, 1250, Pair("FileVersion", "18.3") + Pair("CompanyName", "Próba"), 2), 1);

TEST_F(VersionFile, ReadsTheRecordOfAHandMadeImage) {
  const auto r = ReadBytes(MakeElf(kGoodRecord).bytes);
  ASSERT_TRUE(r);
  EXPECT_EQ(0x00120003u, r->fixed.dwFileVersionMS);
  EXPECT_EQ(0x40004u, r->fixed.dwFileOS);
  ASSERT_EQ(1u, r->translations.size());
  EXPECT_EQ(0x040E, r->translations[0].language);
  EXPECT_EQ(1250, r->translations[0].codePage);
  ASSERT_EQ(2u, r->translations[0].strings.size());
  EXPECT_EQ("CompanyName", r->translations[0].strings[1].first);
  EXPECT_EQ("Próba", r->translations[0].strings[1].second);
}

TEST_F(VersionFile, RefusesDamagedFilesCleanly) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  auto damaged = [](auto change) {
    ElfImage img = MakeElf(kGoodRecord);
    change(img);
    return img.bytes;
  };
  const Case cases[] = {
      {"empty file", ""},
      {"not an ELF file", "#!/bin/sh\necho hello\n"},
      {"header cut short", MakeElf(kGoodRecord).bytes.substr(0, 40)},
      {"32-bit file", damaged([](ElfImage& i) { i.bytes[4] = 1; })},
      {"big-endian file", damaged([](ElfImage& i) { i.bytes[5] = 2; })},
      {"section headers of another size", damaged([](ElfImage& i) { Put(i.bytes, 0x3A, 40, 2); })},
      {"section table beyond the file", damaged([](ElfImage& i) { Put(i.bytes, 0x28, i.bytes.size(), 8); })},
      {"section table at the last byte", damaged([](ElfImage& i) { Put(i.bytes, 0x28, ~uint64_t{0} - 8, 8); })},
      {"more sections than the file holds", damaged([](ElfImage& i) { Put(i.bytes, 0x3C, 60000, 2); })},
      {"name table index past the sections", damaged([](ElfImage& i) { Put(i.bytes, 0x3E, 7, 2); })},
      {"section data beyond the file",
       damaged([](ElfImage& i) { Put(i.bytes, i.versionHeader + 24, i.bytes.size() + 1, 8); })},
      {"section size beyond the file", damaged([](ElfImage& i) { Put(i.bytes, i.versionHeader + 32, 1u << 30, 8); })},
      {"section size wrapping around",
       damaged([](ElfImage& i) { Put(i.bytes, i.versionHeader + 32, ~uint64_t{0} - 10, 8); })},
      {"section name outside the name table", damaged([](ElfImage& i) { Put(i.bytes, i.versionHeader, 5000, 4); })},
      {"section without file data", damaged([](ElfImage& i) { Put(i.bytes, i.versionHeader + 4, 8, 4); })},
      {"no version section", MakeElf(kGoodRecord, ".data").bytes},
      {"record cut short", MakeElf(kGoodRecord.substr(0, kGoodRecord.size() - 3)).bytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ReadBytes(c.bytes).has_value());
  }
  EXPECT_FALSE(win::ReadVersionRecord(path_ + ".missing"));
  EXPECT_FALSE(win::ReadVersionRecord(dir_.Dir()));
}

TEST(VersionRecord, ParsesOnlyWellFormedRecords) {
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
  };
  const Case cases[] = {
      {"no translations", Record(1, 0, "", 0), true},
      {"two translations", Record(1, 0, Translation(1, 2, Pair("a", ""), 1) + Translation(3, 4, "", 0), 2), true},
      {"wrong magic", "QELVER\2" + kGoodRecord.substr(7), false},
      {"fixed part cut short", kGoodRecord.substr(0, 20), false},
      {"translation announced but missing", Record(1, 0, "", 1), false},
      {"value without its terminator", Record(1, 0, Translation(1, 2, std::string("a\0b", 3), 1), 1), false},
      {"more strings announced than given", Record(1, 0, Translation(1, 2, Pair("a", "b"), 2), 1), false},
      {"absurd translation count", Record(1, 0, "", 100000), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.ok, win::ParseVersionRecord(c.bytes).has_value());
  }
}

// The build gives this test program a record with two translations (CMakeLists.txt).
TEST(VersionRecord, ReadsTheRecordBuiltIntoThisProgram) {
  const auto r = win::ReadVersionRecord("/proc/self/exe");
  ASSERT_TRUE(r);
  EXPECT_EQ(0x00010002u, r->fixed.dwFileVersionMS);
  EXPECT_EQ(0x00030004u, r->fixed.dwFileVersionLS);
  EXPECT_EQ(0x00050006u, r->fixed.dwProductVersionMS);
  EXPECT_EQ(0x00070008u, r->fixed.dwProductVersionLS);
  EXPECT_EQ(8u, r->fixed.dwFileFlags);
  EXPECT_EQ(1u, r->fixed.dwFileType);
  ASSERT_EQ(2u, r->translations.size());
  EXPECT_EQ(0x0409, r->translations[0].language);
  EXPECT_EQ(0x04E4, r->translations[0].codePage);
  EXPECT_EQ(0x040E, r->translations[1].language);
  EXPECT_EQ(0x04E2, r->translations[1].codePage);
  const auto& hu = r->translations[1].strings;
  ASSERT_EQ(3u, hu.size());
  EXPECT_EQ("CompanyName", hu[0].first);
  EXPECT_EQ("Próba Kft. \"idézőjel\" \\ pont", hu[0].second);  // Windows-1250 bytes, escapes intact
  EXPECT_EQ("FileVersion", hu[1].first);
  EXPECT_EQ("1.2.3.4", hu[1].second);
  EXPECT_EQ("Comments", hu[2].first);
  EXPECT_EQ("a=b", hu[2].second);
}

TEST(VersionRecord, TakesTheSystemLanguageFromLang) {
  struct Case {
    const char* lang;  // nullptr: unset
    uint16_t expected;
  };
  const Case cases[] = {
      {"hu_HU.UTF-8", 0x040E}, {"hu", 0x040E},    {"en_US.UTF-8", 0x0409}, {"en_GB.UTF-8", 0x0809},
      {"de_AT", 0x0407},       {"C", 0x0409},     {"POSIX", 0x0409},       {"", 0x0409},
      {nullptr, 0x0409},       {"fr_FR", 0x0409},
  };
  const char* old = std::getenv("LANG");
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang ? c.lang : "(unset)");
    if (c.lang)
      setenv("LANG", c.lang, 1);
    else
      unsetenv("LANG");
    EXPECT_EQ(c.expected, win::GetSystemDefaultLangID());
  }
  if (saved)
    setenv("LANG", saved->c_str(), 1);
  else
    unsetenv("LANG");
}

}  // namespace
