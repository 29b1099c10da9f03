// The host identification token: the time of making, coded in pairs of characters of a 36-digit
// set with a 10-character key, and the rule by which the instrument library accepts it (made at
// most 3 seconds ago). One implementation for the token maker and the checker.
#pragma once

#include <cstdint>
#include <string>

class KeyCoder {
public:
  static constexpr int kDigitCount = 36;
  static constexpr int kMaxDigit = kDigitCount - 1;
  static constexpr int kKeyLength = 10;
  static constexpr int kTokenLength = 20;
  // The installation settings of the key and the digit set (environment variable, else the value
  // of [Installation] in the client configuration file).
  static constexpr const char* kKeyVariable = "STAVELO_TOKEN_KEY";
  static constexpr const char* kKeySetting = "TokenKey";
  static constexpr const char* kDigitsVariable = "STAVELO_TOKEN_DIGITS";
  static constexpr const char* kDigitsSetting = "TokenDigits";

  // The key and digit set of the installation; when either is missing or malformed the coder
  // makes no token (3) and accepts none (3).
  KeyCoder();
  KeyCoder(const std::string& key, const std::string& digits);
  ~KeyCoder();

  bool IsValid() const { return valid_; }

  // The token of the workplace clock's current second into `buffer` (21 bytes). 0; 2 when `size`
  // is not 20 (buffer untouched); 3 when it cannot be made.
  int MakeToken(char* buffer, int size) const;
  // Codes the 10 characters of `timeText` in pairs; 0, 2 (size not 20), 3 (failure).
  int Encode(const char* timeText, const char* reversedKey, char* buffer, int size) const;
  // Decodes a token into `count` (at most 10) characters and a terminating zero. 0; 1 a pair
  // disagrees; 2 the token is not 20 characters long or `count` is out of range; 3 failure. An
  // empty `key` means the installation's key read backwards for the pairs' first characters.
  int Decode(const char* token, const char* key, char* digits, int count) const;
  // The acceptance rule: 0 when the token decodes and was made from 3 seconds ago up to now by
  // the workplace clock; else 1, 2 or 3 as Decode, 3 for a stale or future token.
  int CheckToken(const char* token) const;

  // The character of value + shift (modulo the set size).
  char DigitToChar(int value, int shift) const;
  // The value of the character minus shift, raised by the set size when negative; a character
  // outside the set counts as 0.
  int CharToDigit(char character, int shift) const;
  // The value of the character at `position` of `text`.
  int KeyDigit(int position, const char* text) const;

private:
  std::string ReversedKey() const;

  std::string key_;
  std::string digits_;
  bool valid_ = false;
};
