// The result codes of the database client library, one name per number: the library answers
// with them and the client layer raises and tests them by these names. Their Hungarian texts
// live in the client layer, in the same order.
#pragma once

#include <cstdint>

// X(name, number) for 10000-10073, in order. Laid out by hand: the formatter does not settle on one
// layout of the list.
// clang-format off
#define QELDB_RESULT_CODES(X)                                                                          \
  X(kLockError, 10000) X(kBeginFailed, 10001) X(kNotFound, 10002) X(kBadDatabaseName, 10003)           \
  X(kDatabaseClosed, 10004)                                                                            \
  /* a unique key value exists already; a record lock held elsewhere */                                \
  X(kDuplicate, 10005) X(kFileWriteError, 10006) X(kNoTask, 10007) X(kTooManyUsers, 10008)             \
  /* a commit that rolled back instead */                                                              \
  X(kSaveFailed, 10009) X(kListError, 10010) X(kFileReadError, 10011) X(kBadTable, 10012)              \
  X(kBadKey, 10013) X(kNoUser, 10014) X(kBadConnection, 10015) X(kNoMemory, 10016)                     \
  X(kBadDatabaseNumber, 10017) X(kDeleteFailed, 10018) X(kAlreadyClosed, 10019) X(kAlreadyOpen, 10020) \
  X(kKeyMissing, 10021) X(kBadRelation, 10022) X(kTransactionActive, 10023) X(kLockActive, 10024)      \
  X(kSystemRecord, 10025) X(kLockMissing, 10026) X(kBadQuery, 10027) X(kNoUniqueKey, 10028)            \
  /* also a bookmark operation other than 0 and 1 */                                                   \
  X(kBadOperation, 10029) X(kBadFieldType, 10030) X(kDboRecordSize, 10031) X(kDboTableCount, 10032)    \
  X(kDboVersion, 10033) X(kDboMissing, 10034) X(kNoSuchTask, 10035) X(kBadRecordSize, 10036)           \
  X(kBadOpenMode, 10037) X(kMissingFunction, 10038) X(kNoService, 10039) X(kLockTypeFixed, 10040)      \
  X(kTableLocked, 10041) X(kServerLocked, 10042) X(kBadVersion, 10043) X(kUnknownCode, 10044)          \
  X(kBadDateMinus, 10045) X(kBadDatePlus, 10046)                                                       \
  /* also an installation code in the client configuration that cannot work */                         \
  X(kRegistryReadError, 10047) X(kBadComputerName, 10048)                                              \
  /* also a user name or password over 31 bytes */                                                     \
  X(kTooLong, 10049) X(kBadPointer, 10050) X(kManyTransactionTables, 10051)                            \
  X(kTransactionTableClash, 10052) X(kUserNameClash, 10053) X(kTimeout, 10054)                         \
  X(kNeedsTransaction, 10055) X(kServerWarning, 10056) X(kServerError, 10057) X(kNoFolder, 10058)      \
  X(kStartParameterMissing, 10059)                                                                     \
  /* also an end, add or rollback-only mark without an open transaction */                             \
  X(kNoTransaction, 10060)                                                                             \
  /* also a counter past 999 999 999 */                                                                \
  X(kIdExhausted, 10061) X(kRecordMissing, 10062) X(kRecordChanged, 10063) X(kUnhandled, 10064)        \
  X(kDatabaseDamaged, 10065)                                                                           \
  /* also a wrong application access code */                                                           \
  X(kNoRight, 10066) X(kUserDisabled, 10067) X(kWrongPassword, 10068) X(kParameterFixed, 10069)        \
  X(kStructureDamaged, 10070) X(kConvertSyntax, 10071) X(kConvertData, 10072)                          \
  /* our own: a cut commit of which the server could not say whether it happened */                    \
  X(kCommitUnknown, 10073)
// clang-format on

namespace dbcode {

inline constexpr int32_t kOk = 0;
#define QELDB_RESULT_CODE(name, number) inline constexpr int32_t name = number;
QELDB_RESULT_CODES(QELDB_RESULT_CODE)
#undef QELDB_RESULT_CODE

inline constexpr int32_t kFirstLibraryCode = kLockError;
inline constexpr int32_t kLastLibraryCode = kCommitUnknown;

namespace detail {
// Every number once, in order, without gaps: the text table of the client layer relies on it.
constexpr bool Consecutive() {
  int32_t expected = kFirstLibraryCode;
#define QELDB_RESULT_CODE(name, number) \
  if (number != expected++) return false;
  QELDB_RESULT_CODES(QELDB_RESULT_CODE)
#undef QELDB_RESULT_CODE
  return expected == kLastLibraryCode + 1;
}
static_assert(Consecutive(), "one name per library result code, in order");
}  // namespace detail

}  // namespace dbcode
