// The message files of the EDI exchange (FORMAT.md): building one, and reading one strictly with
// its checksum. Shared by the library and the authority's tool, so both sides agree on the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace halcor {

inline constexpr const char* kSettlementCode = "VORDAE";
inline constexpr const char* kInstallRequestCode = "VORDAT";
inline constexpr const char* kInstallReplyCode = "TELVAL";
inline constexpr size_t kMaxFileBytes = 1024 * 1024;
inline constexpr size_t kMaxLogNumber = 14;
inline constexpr size_t kMaxLineBytes = 200;
inline constexpr size_t kMaxLines = 10000;
inline constexpr size_t kMaxCodeBytes = 64;

struct Message {
  std::string code;          // "VORDAE", "VORDAT", "TELVAL"
  int32_t number = 0;        // 1 .. 999 999 999
  std::string time;          // UTC yyyymmddhhmmss
  std::string installation;  // the installation code of the station ("Edi.ini" [common] TelepitoKod)
  std::string station;       // the station's identifier; may be empty
  std::vector<std::string> lines;
};

// The file's bytes; the values must pass CheckMessage.
std::string BuildFile(const Message& message);
// Empty when every value may stand in a file, else why not (Hungarian, Windows-1250).
std::string CheckMessage(const Message& message);
// Reads a whole file strictly: the empty text and `out` filled, else why the file is refused.
std::string ParseFile(std::string_view bytes, Message& out);
// A message file's name: "<CODE>_<number, nine digits>.dat".
std::string FileName(const Message& message);
// True for a name of the form [A-Za-z0-9_]+.dat.
bool IsMessageFileName(std::string_view name);
// SHA-256 of the bytes as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace halcor
