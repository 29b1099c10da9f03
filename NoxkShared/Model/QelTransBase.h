// Transactions of the certificate model over the four station databases, and the per-table
// counters of their "<DB>SYS" tables from which the model's 23-character record ids are made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "QelCliStl/Lockstruct.h"
#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelDbApi/ResultCodes.h"

class QelTransBase {
public:
  // Above this a counter value no longer fits the id's nine digits.
  static constexpr int64_t kMaxCounter = 999999999;
  // Answered when a counter would pass kMaxCounter ("Egyedi azonosító generálása sikertelen!").
  static constexpr int kCounterExhausted = dbcode::kIdExhausted;
  // Answered by an outermost commit that rolled back because an inner level had (10009).
  static constexpr int kRolledBackCommit = dbcode::kSaveFailed;

  // Seconds since 1970 (UTC) of the server's clock; 0 or a code.
  using ServerClock = int32_t (*)(int32_t connection, int64_t* seconds);
  // For tests: replaces the server clock of every object; nullptr returns to the server's own.
  static void SetServerClock(ServerClock clock);

  QelTransBase() = default;
  ~QelTransBase() = default;

  // Binds the shared connection and copies the four descriptions; 0, or 10015 on any failure.
  int Init(int32_t connection);
  // The same from databases opened already on the connection, without opening them again.
  int Init(const DbDescMap& opened);
  // 0 or the client's code; a joined server transaction (10023 at the outermost level) is 0.
  int BeginTransaction(const std::string& name, const std::vector<Lockstruct>* locks = nullptr);
  // 0 or the client's code. Ends one level; only the outermost end reaches the server, and a
  // commit there after an inner rollback rolls back and answers kRolledBackCommit.
  int EndTransaction(int16_t commit);
  // A new id of the counter `table` in `database` into `id` (empty on failure); 0 or a code.
  int GetNextId(std::string database, std::string table, std::string* id);

  // Seconds since 1970 (UTC) of the server's clock (or the test's replacement); 0 or a code.
  int ServerSeconds(int64_t* seconds);

  int Depth() const { return depth; }
  DbDescMap& Databases() { return dbMap; }
  DbDescription& Log() { return log; }

private:
  // The id of a counter value stamped with the server's time (local), blank before the stamp.
  int MakeId(int64_t counter, std::string* id);
  int DrawCounter(DbDescription& desc, const std::string& database, const std::string& table, int64_t* value);
  void CheckInvariants() const;

  // Nesting state. Resting: depth 0, commit and ownTransaction true.
  //  1. depth >= 0; depth counts successful begins not yet ended.
  //  2. ownTransaction is false only while depth > 0 (a joined server transaction).
  //  3. commit is the AND of every commit flag ended since the outermost begin.
  bool ownTransaction = true;
  bool commit = true;
  int32_t depth = 0;
  DbDescMap dbMap;
  DbDescription alap;
  DbDescription log;
  DbDescription muszer;
  DbDescription rakt;
};
