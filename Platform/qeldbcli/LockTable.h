// Record locks shared by every process that uses one station file. They live beside the station
// file, apart from its transactions, so a lock outlives the end (or rollback) of a transaction.
// Each connection is an owner; a lock of an owner whose process died is taken over, never waited
// for.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "Backend.h"

namespace qeldb {

class LockTable : public RecordLocks {
public:
  // Opens (and creates when missing) "<station>-locks" and "<station>-lockowners" and registers
  // one owner: `user` on `workplace` (the computer's name), with this process's id. Failures are
  // thrown as StoreError.
  LockTable(const std::string& stationPath, int busyTimeoutMs, const std::string& user, const std::string& workplace);
  // Releases every lock of the owner.
  ~LockTable() override;
  LockTable(const LockTable&) = delete;
  LockTable& operator=(const LockTable&) = delete;

  // kOk when this owner holds the lock now (also when it held it already); kDuplicate when a
  // living owner holds it.
  int32_t Lock(int32_t db, int32_t table, int32_t number) override;
  // kOk, or kNotFound when this owner does not hold the lock.
  int32_t Unlock(int32_t db, int32_t table, int32_t number) override;
  // The user name (Windows-1250) of the living owner of the lock; nullopt when nobody holds it.
  std::optional<std::string> Holder(int32_t db, int32_t table, int32_t number) override;

private:
  // An owner lives while its byte of the owners file is locked: an open-file-description lock,
  // which the kernel drops when the process ends however it ends.
  bool Alive(int64_t owner) const;
  // Removes the locks and the row of a dead owner.
  void Reclaim(int64_t owner);
  // Removes every dead owner; run when a new owner registers.
  void Sweep();
  // Statements are prepared once; `sql` is a literal, its address the key.
  sqlite3_stmt* Prepare(const char* sql);
  void Exec(const char* sql);
  void Close();

  sqlite3* db_ = nullptr;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
  int ownersFd_ = -1;
  int64_t owner_ = 0;
};

}  // namespace qeldb
