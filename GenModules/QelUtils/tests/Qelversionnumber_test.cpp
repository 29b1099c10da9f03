// The version reader on this test program, which the build gives a record with two translations
// (English first, Hungarian second; see CMakeLists.txt), and on files without a record.
#include "QelUtils/Qelversionnumber.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "QelTest.h"

namespace {

class ScopedLang {
public:
  explicit ScopedLang(const char* value) {
    if (const char* old = std::getenv("LANG")) old_ = old;
    setenv("LANG", value, 1);
  }
  ~ScopedLang() {
    if (old_)
      setenv("LANG", old_->c_str(), 1);
    else
      unsetenv("LANG");
  }

private:
  std::optional<std::string> old_;
};

std::string Text(const QelVersionNumber& v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.release) + "." +
         std::to_string(v.build);
}

TEST(QelVersionControl, SelectsTheSystemLanguageElseTheFirstTranslation) {
  struct Case {
    const char* lang;
    uint32_t language;
    uint32_t codePage;
    const char* fileVersion;
  };
  const Case cases[] = {
      {"hu_HU.UTF-8", 0x040E, 0x04E2, "18.0.3.141 (magyar)"},
      {"en_US.UTF-8", 0x0409, 0x04E4, "18.0.3.141"},
      {"de_DE.UTF-8", 0x0409, 0x04E4, "18.0.3.141"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    ScopedLang lang(c.lang);
    const QelVersionControl v;
    EXPECT_EQ(c.language, v.GetSelectedLanguage());
    EXPECT_EQ(c.codePage, v.GetSelectedCodePage());
    EXPECT_EQ(c.fileVersion, v.GetFileVersion());
    EXPECT_EQ("Állomás", v.GetValue("ProductName", 0x040E));
    EXPECT_EQ("Station", v.GetValue("ProductName", 0x0409));
    EXPECT_EQ("", v.GetValue("ProductName", 0x0407));
  }
}

TEST(QelVersionControl, ReadsTheFixedPartAndTheStandardKeys) {
  ScopedLang lang("hu_HU.UTF-8");
  const QelVersionControl v;
  EXPECT_NE(std::string::npos, v.GetFileName().find("QelUtils_tests"));
  EXPECT_EQ("18.0.3.141", Text(v.GetFileVersionNumber()));
  EXPECT_EQ("18.0.0.0", Text(v.GetProductVersionNumber()));
  EXPECT_EQ(8u, v.GetFileFlags());
  EXPECT_EQ(0x40004u, v.GetFileOS());
  EXPECT_EQ(1u, v.GetFileType());
  EXPECT_EQ(0x040Eu, v.GetSystemLanguage());
  EXPECT_EQ("Hungarian", v.GetLanguageNames().at(0x040E));
  EXPECT_EQ("English (United States)", v.GetLanguageNames().at(0x0409));

  // Flag 8 adds "PrivateBuild"; without flag 32 there is no "SpecialBuild" even though the
  // record gives one, and keys outside the standard list are not taken.
  const auto& hu = v.GetTables().at(0x040E);
  EXPECT_EQ(11u, hu.size());
  EXPECT_EQ(1u, hu.count("PrivateBuild"));
  EXPECT_EQ(0u, hu.count("SpecialBuild"));
  EXPECT_EQ("", v.GetValue("SpecialBuild"));
  EXPECT_EQ("", v.GetValue("LegalCopyright"));
  EXPECT_EQ("Próba Kft.", v.GetValue("CompanyName"));
  EXPECT_EQ("test build", v.GetValue("PrivateBuild", 0x0409));
  EXPECT_EQ(0u, v.GetTables().at(0x0409).count("Unlisted"));
}

TEST(QelVersionControl, FileWithoutRecordLeavesTheReaderEmpty) {
  const qeltest::TempDir dir("version");
  const std::string path = dir.Path("no_version_record.txt");
  std::ofstream(path) << "plain text\n";
  QelVersionControl v;
  ASSERT_EQ("18.0.3.141", Text(v.GetFileVersionNumber()));

  v.Load(path);  // loading a second file first clears everything of the first
  EXPECT_EQ(path, v.GetFileName());
  EXPECT_EQ("", v.GetFileVersion());
  EXPECT_EQ("0.0.0.0", Text(v.GetFileVersionNumber()));
  EXPECT_EQ("0.0.0.0", Text(v.GetProductVersionNumber()));
  EXPECT_TRUE(v.GetTables().empty());
  EXPECT_TRUE(v.GetLanguageNames().empty());
  EXPECT_EQ(0u, v.GetSelectedLanguage());
  EXPECT_EQ(0u, v.GetFileFlags());
  std::remove(path.c_str());

  const QelVersionControl missing(path + ".missing");
  EXPECT_EQ("", missing.GetFileVersion());
  const QelVersionControl noName("");
  EXPECT_EQ("", noName.GetFileVersion());
}

TEST(QelVersionControl, FindsModulesAndBareNames) {
  ScopedLang lang("en_US.UTF-8");
  static const int insideThisProgram = 0;
  const QelVersionControl byModule(static_cast<const void*>(&insideThisProgram));
  EXPECT_EQ("18.0.3.141", byModule.GetFileVersion());

  // A bare name is looked for beside the program when the current folder does not have it.
  char here[4096];
  ASSERT_NE(nullptr, getcwd(here, sizeof here));
  ASSERT_EQ(0, chdir(::testing::TempDir().c_str()));
  const QelVersionControl byName("QelUtils_tests");
  ASSERT_EQ(0, chdir(here));
  EXPECT_EQ("QelUtils_tests", byName.GetFileName());
  EXPECT_EQ("18.0.3.141", byName.GetFileVersion());
}

}  // namespace
