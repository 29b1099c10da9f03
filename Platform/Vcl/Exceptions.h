// The exception classes of the window layer: what a VCL program raised as `Exception` and its
// descendants. They carry a system (Windows-1250) message and are told apart from the standard
// and the system's own exceptions by handlers that report each family differently.
#pragma once

#include <stdexcept>
#include <string>

namespace vcl {

class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// A masked edit's text failed its check.
class EDBEditError : public Exception {
public:
  using Exception::Exception;
};

// A text or number that cannot be turned into the value asked for (dates among them).
class EConvertError : public Exception {
public:
  using Exception::Exception;
  // The kit's texts for a text that is no date and one that is no whole number.
  static EConvertError NotADate(const std::string& text) { return EConvertError("'" + text + "' nem érvényes dátum"); }
  static EConvertError NotAnInteger(const std::string& text) {
    return EConvertError("'" + text + "' nem érvényes egész szám");
  }
};

// Picture bytes that the picture class cannot read.
class EInvalidGraphic : public Exception {
public:
  using Exception::Exception;
};

}  // namespace vcl
