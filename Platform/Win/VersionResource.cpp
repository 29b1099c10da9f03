// Finds the version section through the ELF section headers and parses the record in it. Every
// offset and count read from the file is checked against the file's size before it is used, so
// a truncated or hostile file gives no record rather than a crash.
#include "Win/VersionResource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace win {
namespace {

constexpr uint64_t kMaxSectionSize = 1 << 20;
constexpr uint32_t kMaxTranslations = 256;
constexpr uint32_t kMaxStrings = 4096;

uint64_t Little(const unsigned char* p, size_t n) {
  uint64_t v = 0;
  for (size_t i = n; i-- > 0;) v = (v << 8) | p[i];
  return v;
}

class File {
public:
  explicit File(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) size_ = static_cast<uint64_t>(st.st_size);
  }
  ~File() {
    if (fd_ >= 0) ::close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  uint64_t Size() const { return size_; }

  // Exactly `count` bytes at `offset`, all of them inside the file.
  bool Read(uint64_t offset, void* buffer, uint64_t count) const {
    if (offset > size_ || count > size_ - offset) return false;
    auto* out = static_cast<unsigned char*>(buffer);
    while (count > 0) {
      const ssize_t n = ::pread(fd_, out, count, static_cast<off_t>(offset));
      if (n <= 0) return false;
      out += n, offset += static_cast<uint64_t>(n), count -= static_cast<uint64_t>(n);
    }
    return true;
  }

private:
  int fd_;
  uint64_t size_ = 0;
};

struct Section {
  uint32_t name = 0;
  uint32_t type = 0;
  uint64_t offset = 0;
  uint64_t size = 0;
  uint32_t link = 0;
};

constexpr uint64_t kSectionHeaderSize = 64;
constexpr uint32_t kNoBits = 8;  // SHT_NOBITS: the section takes no room in the file

bool ReadSection(const File& f, uint64_t table, uint64_t index, Section& s) {
  unsigned char h[kSectionHeaderSize];
  if (table > f.Size() || index >= (f.Size() - table) / kSectionHeaderSize) return false;
  if (!f.Read(table + index * kSectionHeaderSize, h, sizeof h)) return false;
  s.name = static_cast<uint32_t>(Little(h, 4));
  s.type = static_cast<uint32_t>(Little(h + 4, 4));
  s.offset = Little(h + 24, 8);
  s.size = Little(h + 32, 8);
  s.link = static_cast<uint32_t>(Little(h + 40, 4));
  return true;
}

std::optional<std::string> FindVersionSection(const File& f) {
  unsigned char e[64];
  if (!f.Read(0, e, sizeof e)) return std::nullopt;
  if (std::memcmp(e,
                  "\x7f"
                  "ELF",
                  4) != 0 ||
      e[4] != 2 /* 64-bit */ || e[5] != 1 /* little-endian */)
    return std::nullopt;
  const uint64_t table = Little(e + 0x28, 8);
  const uint64_t entrySize = Little(e + 0x3A, 2);
  uint64_t count = Little(e + 0x3C, 2);
  uint64_t namesIndex = Little(e + 0x3E, 2);
  if (table == 0 || entrySize != kSectionHeaderSize) return std::nullopt;
  // Counts that do not fit the header live in section 0.
  Section first;
  if (!ReadSection(f, table, 0, first)) return std::nullopt;
  if (count == 0) count = first.size;
  if (namesIndex == 0xFFFF) namesIndex = first.link;
  if (count > f.Size() / kSectionHeaderSize || namesIndex >= count) return std::nullopt;

  Section names;
  if (!ReadSection(f, table, namesIndex, names) || names.type == kNoBits || names.size > kMaxSectionSize)
    return std::nullopt;
  std::string nameTable(names.size, '\0');
  if (!f.Read(names.offset, nameTable.data(), names.size)) return std::nullopt;

  for (uint64_t i = 1; i < count; ++i) {
    Section s;
    if (!ReadSection(f, table, i, s)) return std::nullopt;
    if (s.name >= nameTable.size()) continue;
    const char* name = nameTable.c_str() + s.name;
    if (std::string_view(name, strnlen(name, nameTable.size() - s.name)) != kVersionSection) continue;
    if (s.type == kNoBits || s.size > kMaxSectionSize) return std::nullopt;
    std::string bytes(s.size, '\0');
    if (!f.Read(s.offset, bytes.data(), s.size)) return std::nullopt;
    return bytes;
  }
  return std::nullopt;
}

class Cursor {
public:
  explicit Cursor(std::string_view bytes) : b_(bytes) {}

  bool Number(uint64_t& v, size_t n) {
    if (b_.size() - pos_ < n) return false;
    v = Little(reinterpret_cast<const unsigned char*>(b_.data() + pos_), n);
    pos_ += n;
    return true;
  }
  bool Text(std::string& out) {
    const size_t end = b_.find('\0', pos_);
    if (end == std::string_view::npos) return false;
    out.assign(b_.substr(pos_, end - pos_));
    pos_ = end + 1;
    return true;
  }
  bool Skip(std::string_view expected) {
    if (b_.substr(pos_, expected.size()) != expected) return false;
    pos_ += expected.size();
    return true;
  }

private:
  std::string_view b_;
  size_t pos_ = 0;
};

}  // namespace

std::optional<VersionRecord> ParseVersionRecord(std::string_view bytes) {
  Cursor c(bytes);
  if (!c.Skip(kVersionMagic)) return std::nullopt;
  VersionRecord r;
  uint32_t* fixed[] = {&r.fixed.dwFileVersionMS,    &r.fixed.dwFileVersionLS, &r.fixed.dwProductVersionMS,
                       &r.fixed.dwProductVersionLS, &r.fixed.dwFileFlagsMask, &r.fixed.dwFileFlags,
                       &r.fixed.dwFileOS,           &r.fixed.dwFileType,      &r.fixed.dwFileSubtype};
  uint64_t v = 0;
  for (uint32_t* field : fixed) {
    if (!c.Number(v, 4)) return std::nullopt;
    *field = static_cast<uint32_t>(v);
  }
  uint64_t translations = 0;
  if (!c.Number(translations, 4) || translations > kMaxTranslations) return std::nullopt;
  for (uint64_t t = 0; t < translations; ++t) {
    VersionTranslation tr;
    uint64_t language = 0, codePage = 0, strings = 0;
    if (!c.Number(language, 2) || !c.Number(codePage, 2) || !c.Number(strings, 4) || strings > kMaxStrings)
      return std::nullopt;
    tr.language = static_cast<uint16_t>(language);
    tr.codePage = static_cast<uint16_t>(codePage);
    for (uint64_t s = 0; s < strings; ++s) {
      std::string key, value;
      if (!c.Text(key) || !c.Text(value)) return std::nullopt;
      tr.strings.emplace_back(std::move(key), std::move(value));
    }
    r.translations.push_back(std::move(tr));
  }
  return r;
}

std::optional<VersionRecord> ReadVersionRecord(const std::string& path) {
  const File f(path);
  if (f.Size() == 0) return std::nullopt;
  const auto bytes = FindVersionSection(f);
  if (!bytes) return std::nullopt;
  return ParseVersionRecord(*bytes);
}

uint16_t GetSystemDefaultLangID() {
  const char* lang = std::getenv("LANG");
  const std::string_view v = lang ? lang : "";
  const std::string_view language = v.substr(0, v.find_first_of("_.@"));
  if (language == "hu") return 0x040E;
  if (language == "de") return 0x0407;
  if (language == "en" && v.substr(0, 5) == "en_GB") return 0x0809;
  return 0x0409;
}

std::string VerLanguageName(uint16_t language) {
  switch (language) {
    case 0x040E: return "Hungarian";
    case 0x0409: return "English (United States)";
    case 0x0809: return "English (United Kingdom)";
    case 0x0407: return "German (Germany)";
    default: return "Language Neutral";
  }
}

}  // namespace win
