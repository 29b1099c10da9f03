// The exception family of the system: a code or a message, arguments merged into the text and
// the source position of the raise site. Library boundaries turn these into codes and texts.
#pragma once

#include <exception>
#include <string>

#include "QelUtils/plvString.h"

struct QelErrPos {
  std::string file;
  std::string function;
  int line = 0;

  QelErrPos() = default;
  QelErrPos(const char* file, const char* function, int line);
  bool IsEmpty() const { return file.empty(); }
};

class QelExceptBase : public std::exception {
public:
  explicit QelExceptBase(int code);
  QelExceptBase(int code, const QelErrPos& pos);
  explicit QelExceptBase(const char* message);
  QelExceptBase(const char* message, const QelErrPos& pos);
  ~QelExceptBase() override;

  const char* what() const noexcept override;
  virtual bool IsError() const;
  virtual bool IsFatal() const;
  virtual bool IsCritical() const;
  virtual std::string GetExtraText() const;
  // Text of the code before arguments are merged; a derived class answers nullptr for codes
  // outside its own table.
  virtual const char* GetText() const;

  int GetCode() const { return code_; }
  const QelErrPos& GetPosition() const { return pos_; }
  std::string GetPositionText(bool multiLine) const;
  // The caller's printf pattern filled with file, function and line, in that order.
  std::string FormatPosition(const char* pattern) const;

protected:
  // GetText through the virtual slot, falling back to the base text when it gives nothing.
  const char* TextOrBase() const;

  std::string message_;
  int code_;
  QelErrPos pos_;
};

class QelExceptBaseArg : public QelExceptBase {
public:
  QelExceptBaseArg(int code, const StrVector& args);
  QelExceptBaseArg(int code, const QelErrPos& pos, const StrVector& args);
  QelExceptBaseArg(const char* message, const QelErrPos& pos, const StrVector& args);
  ~QelExceptBaseArg() override;

  // Rebuilds the formatted text on every call; the pointer stays valid until the next call.
  const char* what() const noexcept override;
  StrVector& GetArgs() { return args_; }
  const StrVector& GetArgs() const { return args_; }
  virtual std::string FormatText(std::string text) const;

protected:
  mutable std::string formatted_;
  StrVector args_;
};

// A system error code (on this platform an errno value) with the system's text as message.
class QelExceptSys : public QelExceptBaseArg {
public:
  QelExceptSys(int code, const QelErrPos& pos, const StrVector& args);
  ~QelExceptSys() override;
  std::string GetExtraText() const override;
};

class PlvMapExcept : public QelExceptBase {
public:
  PlvMapExcept();
  ~PlvMapExcept() override;
};

class PlvVectorExcept : public QelExceptBase {
public:
  PlvVectorExcept();
  ~PlvVectorExcept() override;
};

namespace qelDate {

class QelExceptDateTime : public QelExceptBaseArg {
public:
  QelExceptDateTime(int code, const StrVector& args);
  QelExceptDateTime(int code, const QelErrPos& pos, const StrVector& args);
  ~QelExceptDateTime() override;
  const char* GetText() const override;
};

}  // namespace qelDate
