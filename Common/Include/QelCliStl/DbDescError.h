// The exception of the database client layer: a result code of the client library (10000-10073),
// of the layer itself (2000-2045) or a socket error (below -20000), with its Hungarian text.
#pragma once

#include <string>

#include "QelDbApi/ResultCodes.h"
#include "QelUtils/QelExcept.h"
#include "QelUtils/plvString.h"

class DbDescError : public QelExceptBaseArg {
public:
  DbDescError(int code, const QelErrPos& position, const StrVector& arguments);
  ~DbDescError() override;

  bool IsFatal() const override;
  // The library's reason for a failed call (GetErrorReason: what the store or the server library
  // said, never a secret), shown beside the code's text; empty when it gave none.
  std::string GetExtraText() const override { return reason_; }
  void SetReason(std::string reason) { reason_ = std::move(reason); }
  // The text of the code. A socket error's text lives in a per-thread buffer that stays valid
  // until the next socket-error text is built on the same thread.
  const char* GetText() const override;

  // The text of a client library result code 10000-10073; nullptr for any other code. The one
  // table of these texts, shared with the station's database handler.
  static const char* DatabaseText(int code);
  // Whether a code stops the work: every code outside the library's table, and the table's fatal ones.
  static bool IsFatalCode(int code);

private:
  std::string reason_;
};

// The layer's own result codes it raises or tests by name; the library's codes are named in
// QelDbApi/ResultCodes.h, in the same namespace.
namespace dbcode {
inline constexpr int kNoTablespace = 2000;
inline constexpr int kNoTable = 2002;
inline constexpr int kNoField = 2003;
inline constexpr int kBadValue = 2004;
inline constexpr int kBadDirection = 2005;
inline constexpr int kBadFieldOp = 2006;
inline constexpr int kNoAggregate = 2007;
inline constexpr int kMissing = 2008;
inline constexpr int kNotIndex = 2009;
inline constexpr int kNotInitialised = 2011;
inline constexpr int kNotAllowed = 2012;
inline constexpr int kNoMasterRow = 2013;
inline constexpr int kBadName = 2015;
inline constexpr int kDuplicateName = 2017;
inline constexpr int kNoBookmark = 2034;
inline constexpr int kBookmarkExists = 2036;
inline constexpr int kNoCursor = 2037;
inline constexpr int kCursorExists = 2038;
inline constexpr int kMissingValue = 2039;
inline constexpr int kBadFieldSize = 2040;
inline constexpr int kBadConnectParams = 2041;
inline constexpr int kBadCompressionMode = 2044;
}  // namespace dbcode
