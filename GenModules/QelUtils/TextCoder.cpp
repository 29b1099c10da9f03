// The settings scrambler: byte i is XOR-ed with key character (i + 1) mod 10 and written as two
// letters, low nibble first. The key itself never appears in a message.
#include "QelUtils/TextCoder.h"

#include "QelUtils/QelExcept.h"

BaseTextCoder::~BaseTextCoder() = default;
std::string BaseTextCoder::Encode(std::string text) { return text; }
std::string BaseTextCoder::Decode(std::string text) { return text; }

xTextCoder::xTextCoder(const std::string& key) : key_(key) {
  if (key_.size() < 10)
    throw QelExceptBaseArg(13, QelErrPos("GenModules/QelUtils/TextCoder", "xTextCoder::xTextCoder", __LINE__),
                           StrVector());
}

xTextCoder::~xTextCoder() { key_.assign(key_.size(), '\0'); }

unsigned char xTextCoder::KeyAt(size_t position) const { return static_cast<unsigned char>(key_[(position + 1) % 10]); }

std::string xTextCoder::Encode(std::string text) {
  std::string coded;
  coded.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned y = (static_cast<unsigned char>(text[i]) ^ KeyAt(i)) & 0xFF;
    coded += char('A' + (y & 15));
    coded += char('A' + (y >> 4));
  }
  return coded;
}

std::string xTextCoder::Decode(std::string text) {
  std::string plain;
  plain.reserve(text.size() / 2 + 1);
  for (size_t n = 0; 2 * n < text.size(); ++n) {
    const int first = static_cast<unsigned char>(text[2 * n]);
    const int second = 2 * n + 1 < text.size() ? static_cast<unsigned char>(text[2 * n + 1]) : 0;
    const unsigned y = unsigned((second - 65) * 16 + (first - 65)) & 0xFF;
    plain += char(y ^ KeyAt(n));
  }
  return plain;
}
