// A database-family error of this library with a text of its own (the client layer's
// DbDescError carries only its code's text): handlers of the QelExceptBase family report it.
#pragma once

#include <string>

#include "QelCliStl/DbDescError.h"

class PellixDbError : public DbDescError {
public:
  PellixDbError(int code, std::string text, const QelErrPos& position)
      : DbDescError(code, position, StrVector()), text_(std::move(text)) {}
  const char* GetText() const override { return text_.c_str(); }

private:
  std::string text_;
};
