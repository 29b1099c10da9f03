// Version records of our binaries, the counterpart of Windows version resources: a fixed part
// (file and product version, flags, OS, type) and a string table per translation. The build
// writes a record into the ELF section ".qelver" of a program or library (qel_version_info in
// cmake/VersionInfo.cmake); this layer reads it back from any file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace win {

// Record layout in the section, all numbers little-endian:
//   "QELVER\1\0", then nine uint32 (the fixed part in the order below), a uint32 translation
//   count, and per translation a uint16 language id, a uint16 code page, a uint32 string count
//   and that many zero-terminated key and value pairs. Texts are Windows-1250 bytes.
inline constexpr std::string_view kVersionSection = ".qelver";
inline constexpr std::string_view kVersionMagic{"QELVER\1\0", 8};

struct VS_FIXEDFILEINFO {
  uint32_t dwFileVersionMS = 0;
  uint32_t dwFileVersionLS = 0;
  uint32_t dwProductVersionMS = 0;
  uint32_t dwProductVersionLS = 0;
  uint32_t dwFileFlagsMask = 0;
  uint32_t dwFileFlags = 0;
  uint32_t dwFileOS = 0;
  uint32_t dwFileType = 0;
  uint32_t dwFileSubtype = 0;
};

struct VersionTranslation {
  uint16_t language = 0;
  uint16_t codePage = 0;
  std::vector<std::pair<std::string, std::string>> strings;  // in the order the record holds them
};

struct VersionRecord {
  VS_FIXEDFILEINFO fixed;
  std::vector<VersionTranslation> translations;
};

// The record of a file; none when the file cannot be read, is no 64-bit little-endian ELF file,
// has no version section, or any part of it is malformed.
std::optional<VersionRecord> ReadVersionRecord(const std::string& path);

// The record held in the bytes of a version section; none when they are malformed.
std::optional<VersionRecord> ParseVersionRecord(std::string_view bytes);

// The system's language id, from LANG: hu_* 0x040E, en_GB 0x0809, de_* 0x0407, otherwise
// (en_US, C, POSIX, unset) 0x0409.
uint16_t GetSystemDefaultLangID();

// The name of a language id as Windows gives it; "Language Neutral" for ids it does not know.
std::string VerLanguageName(uint16_t language);

}  // namespace win
