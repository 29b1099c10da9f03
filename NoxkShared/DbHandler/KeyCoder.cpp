// Making and checking the host identification token.
#include "DbHandler/KeyCoder.h"

#include <charconv>
#include <cstring>
#include <exception>

#include "Win/Clock.h"
#include "Win/Registry.h"

namespace {

constexpr int kAcceptSeconds = 3;

bool ValidDigits(const std::string& digits) {
  if (digits.size() != KeyCoder::kDigitCount) return false;
  for (size_t i = 0; i < digits.size(); ++i)
    if (digits[i] == '\0' || digits.find(digits[i]) != i) return false;
  return true;
}

std::string Setting(const char* variable, const char* name) {
  try {
    return win::InstallationSetting(variable, name).value_or("");
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

KeyCoder::KeyCoder() : KeyCoder(Setting(kKeyVariable, kKeySetting), Setting(kDigitsVariable, kDigitsSetting)) {}

KeyCoder::KeyCoder(const std::string& key, const std::string& digits) : key_(key), digits_(digits) {
  valid_ = ValidDigits(digits_) && key_.size() == kKeyLength;
  for (char c : key_) valid_ = valid_ && digits_.find(c) != std::string::npos;
}

KeyCoder::~KeyCoder() = default;

char KeyCoder::DigitToChar(int value, int shift) const {
  int v = (value + shift) % kDigitCount;
  if (v < 0) v += kDigitCount;
  return digits_[static_cast<size_t>(v)];
}

int KeyCoder::CharToDigit(char character, int shift) const {
  const size_t at = character == '\0' ? std::string::npos : digits_.find(character);
  int v = (at == std::string::npos ? 0 : static_cast<int>(at)) - shift;
  if (v < 0) v += kDigitCount;
  return v;
}

int KeyCoder::KeyDigit(int position, const char* text) const { return CharToDigit(text[position], 0); }

std::string KeyCoder::ReversedKey() const { return std::string(key_.rbegin(), key_.rend()); }

int KeyCoder::Encode(const char* timeText, const char* reversedKey, char* buffer, int size) const {
  if (size != kTokenLength) return 2;
  if (!valid_ || timeText == nullptr || reversedKey == nullptr || buffer == nullptr) return 3;
  if (std::strlen(timeText) < kKeyLength || std::strlen(reversedKey) < kKeyLength) return 3;
  char token[kTokenLength + 1] = {};
  for (int i = 0; i < kKeyLength; ++i) {
    if (timeText[i] < '0' || timeText[i] > '9') return 3;
    const int d = timeText[i] - '0';
    token[2 * i] = DigitToChar(d, KeyDigit(i, reversedKey));
    token[2 * i + 1] = DigitToChar(kMaxDigit - d, KeyDigit(i, key_.c_str()));
  }
  std::memcpy(buffer, token, sizeof token);
  return 0;
}

int KeyCoder::MakeToken(char* buffer, int size) const {
  if (size != kTokenLength) return 2;
  if (buffer == nullptr) return 3;
  std::memset(buffer, 0, kTokenLength + 1);
  const int64_t now = win::GetSystemTimeSeconds();
  if (now < 0 || now > 9999999999) return 3;
  char number[16] = {};
  const auto [end, ec] = std::to_chars(number, number + sizeof number - 1, now);
  if (ec != std::errc()) return 3;
  std::string timeText(number, end);
  timeText.insert(0, kKeyLength - timeText.size(), '0');
  return Encode(timeText.c_str(), ReversedKey().c_str(), buffer, size) == 0 ? 0 : 3;
}

int KeyCoder::Decode(const char* token, const char* key, char* digits, int count) const {
  if (digits == nullptr || count < 0 || count > kKeyLength) return 2;
  std::memset(digits, 0, static_cast<size_t>(count) + 1);
  if (token == nullptr || std::strlen(token) != kTokenLength) return 2;
  if (!valid_) return 3;
  const std::string first = key != nullptr && *key != '\0' ? std::string(key) : ReversedKey();
  if (first.size() < kKeyLength) return 3;
  int values[kKeyLength];
  for (int i = 0; i < kKeyLength; ++i) {
    const int a = CharToDigit(token[2 * i], KeyDigit(i, first.c_str()));
    const int b = CharToDigit(token[2 * i + 1], KeyDigit(i, key_.c_str()));
    if (a != kMaxDigit - b) return 1;
    values[i] = a;
  }
  for (int i = 0; i < count; ++i) digits[i] = static_cast<char>('0' + values[i]);
  return 0;
}

int KeyCoder::CheckToken(const char* token) const {
  try {
    const int64_t now = win::GetSystemTimeSeconds();
    char digits[kKeyLength + 1];
    const int rc = Decode(token, "", digits, kKeyLength);
    if (rc != 0) return rc;
    uint64_t stamp = 0;
    const char* end = digits;
    while (*end >= '0' && *end <= '9') ++end;
    std::from_chars(digits, end, stamp);
    if (now < 0 || stamp > static_cast<uint64_t>(now) || stamp + kAcceptSeconds < static_cast<uint64_t>(now)) return 3;
    return 0;
  } catch (...) {
    return 3;
  }
}
