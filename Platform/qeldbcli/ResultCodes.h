// The result codes the library answers with (their texts live in the client layer), and the
// exception that carries one of them from deep inside the store to the exported function.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace qeldb {

enum Code : int32_t {
  kOk = 0,
  kNotFound = 10002,              // "Sikertelen keresés!"
  kBadDatabaseName = 10003,       // no such database in the station file
  kDatabaseClosed = 10004,        // not open on this connection, or not logged in
  kDuplicate = 10005,             // a unique key value exists already; a record lock held elsewhere
  kWriteError = 10006,
  kSaveFailed = 10009,            // a commit that rolled back instead
  kReadError = 10011,
  kBadTable = 10012,
  kBadKey = 10013,
  kBadConnection = 10015,
  kNoMemory = 10016,
  kBadDatabaseNumber = 10017,
  kAlreadyOpen = 10020,
  kKeyMissing = 10021,
  kTransactionActive = 10023,
  kBadOperation = 10029,          // a bookmark operation other than 0 and 1
  kBadRecordSize = 10036,
  kBadOpenMode = 10037,
  kBadVersion = 10043,
  kBadSetting = 10047,            // an installation code in the client configuration that cannot work
  kTooLong = 10049,               // a user name or password over 31 bytes
  kBadPointer = 10050,
  kTimeout = 10054,
  kServerError = 10057,
  kNoTransaction = 10060,         // an end, add or rollback-only mark without an open transaction
  kIdExhausted = 10061,           // a counter past 999 999 999
  kUnhandled = 10064,
  kDatabaseDamaged = 10065,
  kNoRight = 10066,               // a wrong application access code
  kUserDisabled = 10067,
  kWrongPassword = 10068,
  kParameterFixed = 10069,
  kStructureDamaged = 10070,
};

class StoreError : public std::runtime_error {
public:
  StoreError(int32_t code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int32_t Code() const { return code_; }

private:
  int32_t code_;
};

}  // namespace qeldb
