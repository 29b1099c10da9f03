// The library's own exception for bad input and the table of its result codes with their texts.
// PellixException derives from the standard exception only: handlers name it apart from the
// QelExceptBase family.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

#include "QelUtils/QelExcept.h"

// The text of a result code; the text of code 1 for any code outside the table.
const char* PellixCodeText(int code);

class PellixException : public std::exception {
public:
  PellixException(const std::string& message, const QelErrPos& position);
  const char* what() const noexcept override { return message.c_str(); }

  const std::string& File() const { return file; }
  const std::string& Function() const { return function; }
  int Line() const { return line; }

private:
  std::string message;
  std::string file;
  std::string function;
  int line = 0;
};

// A value the import cannot take as it is (a date that is no real day): the write answers it
// with code 12 and this text, which names the attribute.
class PellixInvalidValue : public std::invalid_argument {
public:
  using std::invalid_argument::invalid_argument;
};

// The Windows-1250 form of a value the importers store: a character the code page lacks is
// refused with a PellixException naming `what` (the attribute) at `where`, never stored as "?".
std::string PellixNarrowValue(const char16_t* text, const std::string& what, const QelErrPos& where);

// The position of a throw in this library: its function part reads "NULL".
#define PELLIX_POS(file) QelErrPos(file, "NULL", __LINE__)
