// Coders of the whole text of a settings file: the identity coder and the scrambler the system
// stores its settings files with (two capital letters "A".."P" per byte).
#pragma once

#include <string>

class BaseTextCoder {
public:
  virtual ~BaseTextCoder();
  virtual std::string Encode(std::string text);
  virtual std::string Decode(std::string text);
};

class xTextCoder : public BaseTextCoder {
public:
  // Only the first ten characters of the key take part; a shorter key is refused (code 13).
  explicit xTextCoder(const std::string& key);
  ~xTextCoder() override;
  std::string Encode(std::string text) override;
  std::string Decode(std::string text) override;

private:
  unsigned char KeyAt(size_t position) const;

  std::string key_;
};
