// The exception of the database client layer: a result code of the client library (10000-10072),
// of the layer itself (2000-2045) or a socket error (below -20000), with its Hungarian text.
#pragma once

#include "QelUtils/QelExcept.h"
#include "QelUtils/plvString.h"

class DbDescError : public QelExceptBaseArg {
public:
  DbDescError(int code, const QelErrPos& position, const StrVector& arguments);
  ~DbDescError() override;

  bool IsFatal() const override;
  // The text of the code. A socket error's text lives in a per-thread buffer that stays valid
  // until the next socket-error text is built on the same thread.
  const char* GetText() const override;
};
