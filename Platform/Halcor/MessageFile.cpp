// Writing and strictly reading the EDI message files. Every line ends in CR LF; the last line
// holds the SHA-256 of every byte before it, so damage on the way is found (not forgery: the
// exchange has no signature).
#include "MessageFile.h"

#include <sodium.h>

#include <charconv>
#include <stdexcept>

namespace halcor {
namespace {

// The first line of each file, compared whole when reading, so a file with any other format line
// is refused.
constexpr std::string_view kMagic = "HALCOR-EDI 1";

// False for an empty text, so callers need no check of their own before converting.
bool IsDigits(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Printable Windows-1250: no control byte, no DEL.
bool IsPlain(std::string_view s) {
  for (const unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

bool IsCode(std::string_view s) {
  if (s.empty() || s.size() > 16) return false;
  for (const char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

bool IsUtcTime(std::string_view s) {
  if (s.size() != 14 || !IsDigits(s)) return false;
  // Reads n digits from a position: in "20240305143000" num(4, 2) is 3 and num(8, 2) is 14. The
  // digits were checked above, so the conversion cannot fail.
  auto num = [&](size_t at, size_t n) {
    int v = 0;
    std::from_chars(s.data() + at, s.data() + at + n, v);
    return v;
  };
  const int month = num(4, 2), day = num(6, 2), hour = num(8, 2), minute = num(10, 2), second = num(12, 2);
  return num(0, 4) >= 1970 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23 && minute <= 59 &&
         second <= 59;
}

bool ParseNumber(std::string_view s, int32_t& out) {
  // Nine digits always fit int32_t, so the conversion cannot overflow. Refusing a leading zero
  // leaves one spelling for each number and also rules out "0".
  if (!IsDigits(s) || s.size() > 9 || s[0] == '0') return false;
  std::from_chars(s.data(), s.data() + s.size(), out);
  return out >= 1;
}

// Splits off one line ending in CR LF; false when the text holds no such end or a bare CR or LF.
bool NextLine(std::string_view& rest, std::string_view& line) {
  const size_t end = rest.find("\r\n");
  if (end == std::string_view::npos) return false;
  line = rest.substr(0, end);
  // The search stops at the first CR LF, so a stray CR or LF can only stand before it: in "A", CR,
  // CR, LF the line would be "A" with a CR, and is refused.
  if (line.find_first_of("\r\n") != std::string_view::npos) return false;
  rest.remove_prefix(end + 2);
  return true;
}

// Takes the next line only if it has exactly this name and a space: "SZAM 12" gives "12". The
// value may be empty, but the space must be there. It is a view into the file's bytes and lives no
// longer than they do.
bool Field(std::string_view& rest, std::string_view name, std::string_view& value) {
  std::string_view line;
  if (!NextLine(rest, line)) return false;
  if (line.size() < name.size() + 1 || line.substr(0, name.size()) != name || line[name.size()] != ' ') return false;
  value = line.substr(name.size() + 1);
  return true;
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
  // Repeated calls are harmless, so hashing does not depend on EdiInit having run.
  if (sodium_init() < 0) throw std::runtime_error("libsodium");
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (const unsigned char b : digest) {
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

// Holds the rules for both directions: Send asks it before BuildFile, and ParseFile after reading.
// A change here affects what is written and what is accepted.
std::string CheckMessage(const Message& m) {
  if (!IsCode(m.code)) return "Hibás üzenetkód!";
  // Nine digits is also the width FileName pads to and the most ParseNumber reads.
  if (m.number < 1 || m.number > 999999999) return "Hibás üzenetszám!";
  if (!IsUtcTime(m.time)) return "Hibás időpont!";
  if (m.installation.empty() || m.installation.size() > kMaxCodeBytes || !IsPlain(m.installation) ||
      m.installation.find(' ') != std::string::npos)
    return "Hibás telepítési kód!";
  // May be empty, as in a request sent before the station is installed.
  if (m.station.size() > 15 || !IsPlain(m.station)) return "Hibás állomásazonosító!";
  if (m.lines.size() > kMaxLines) return "Túl sok adatsor!";
  for (const std::string& line : m.lines)
    if (line.size() > kMaxLineBytes || !IsPlain(line)) return "Hibás adatsor!";
  return {};
}

// The order of the lines is fixed, since ParseFile reads them in the same sequence. SOROK tells it
// how many ADAT lines follow.
std::string BuildFile(const Message& m) {
  std::string out;
  out.append(kMagic).append("\r\n");
  out.append("KOD ").append(m.code).append("\r\n");
  out.append("SZAM ").append(std::to_string(m.number)).append("\r\n");
  out.append("IDO ").append(m.time).append("\r\n");
  out.append("TELEPITO ").append(m.installation).append("\r\n");
  out.append("ALLOMAS ").append(m.station).append("\r\n");
  out.append("SOROK ").append(std::to_string(m.lines.size())).append("\r\n");
  for (const std::string& line : m.lines) out.append("ADAT ").append(line).append("\r\n");
  // Taken before the last line is added, so it covers everything up to and including the CR LF
  // before "SHA256".
  const std::string sum = Sha256Hex(out);
  out.append("SHA256 ").append(sum).append("\r\n");
  return out;
}

// Fills a local message and hands it over only at the end, so out is unchanged whenever a text is
// returned.
std::string ParseFile(std::string_view bytes, Message& out) {
  if (bytes.size() > kMaxFileBytes) return "A fájl túl nagy!";
  std::string_view rest = bytes;
  std::string_view line;
  if (!NextLine(rest, line) || line != kMagic) return "Ismeretlen fájlformátum!";
  Message m;
  std::string_view code, number, time, installation, station, count;
  if (!Field(rest, "KOD", code) || !Field(rest, "SZAM", number) || !Field(rest, "IDO", time) ||
      !Field(rest, "TELEPITO", installation) || !Field(rest, "ALLOMAS", station) || !Field(rest, "SOROK", count))
    return "Hibás fejléc!";
  m.code = code;
  if (!ParseNumber(number, m.number)) return "Hibás üzenetszám!";
  m.time = time;
  m.installation = installation;
  m.station = station;
  int32_t lines = 0;
  // Zero lines is a valid count, but ParseNumber refuses "0", so it is let through here and lines
  // stays 0.
  if (count != "0" && !ParseNumber(count, lines)) return "Hibás sorszám!";
  if (static_cast<size_t>(lines) > kMaxLines) return "Túl sok adatsor!";
  for (int32_t i = 0; i < lines; ++i) {
    std::string_view value;
    if (!Field(rest, "ADAT", value)) return "Hibás adatsor!";
    m.lines.emplace_back(value);
  }
  // At this point rest begins at the checksum line, so the difference is the number of bytes the
  // sum covers.
  const size_t signedBytes = bytes.size() - rest.size();
  std::string_view sum;
  if (!Field(rest, "SHA256", sum)) return "Hiányzó ellenőrzőösszeg!";
  // Bytes after the checksum line are not covered by it, so none are allowed.
  if (!rest.empty()) return "Adat az ellenőrzőösszeg után!";
  if (sum != Sha256Hex(bytes.substr(0, signedBytes))) return "Az ellenőrzőösszeg nem egyezik, a fájl sérült!";
  std::string why = CheckMessage(m);
  if (!why.empty()) return why;
  out = std::move(m);
  return {};
}

std::string FileName(const Message& m) {
  // Padded to nine digits: 42 gets seven zeros and ends as "_000000042.dat".
  std::string number = std::to_string(m.number);
  return m.code + "_" + std::string(9 - std::min<size_t>(9, number.size()), '0') + number + ".dat";
}

// Allows no dot or separator before the ending, so the name can only mean an entry of the folder
// itself.
bool IsMessageFileName(std::string_view name) {
  if (name.size() <= 4 || name.substr(name.size() - 4) != ".dat") return false;
  for (const char c : name.substr(0, name.size() - 4))
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

}  // namespace halcor
