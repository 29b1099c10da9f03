// Nested transactions on the host's shared connection and the counter draws of the model's ids.
// States: resting (depth 0); owning (depth > 0, the outermost begin opened the server
// transaction); joined (depth > 0, the server answered that one was open, so its owner ends it).
// Moves: begin at depth 0 -> owning or joined; begin at depth > 0 -> same state, one deeper;
// end at depth 1 -> resting (owning: commit or roll back; joined: a rollback marks the server
// transaction rollback-only so that its owner's commit fails).
#include "QelTransBase.h"

#include <algorithm>
#include <cassert>
#include <charconv>

#include "DbHandler/AfterCommit.h"
#include "QelCliStl/DbDescError.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmDateTimeFld.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelUtils.h"

namespace {

QelTransBase::ServerClock g_serverClock = nullptr;

[[noreturn]] void RaiseMissing(const char* entry, const char* function, int line) {
  throw DbDescError(dbcode::kMissingFunction, QelErrPos("QelTransBase", function, line), StrVector(entry));
}

}  // namespace

void QelTransBase::SetServerClock(ServerClock clock) { g_serverClock = clock; }

int QelTransBase::Init(int32_t connection) {
  try {
    dbMap.SetConnection(connection);
    dbMap.OpenAllTablespaces();
  } catch (...) {
    return 10015;
  }
  return Init(dbMap);
}

int QelTransBase::Init(const DbDescMap& opened) {
  try {
    if (&opened != &dbMap) dbMap = opened;
    const DbDescMap& databases = dbMap;
    alap = databases["NOXKALAP"];
    log = databases["NOXKNAPLO"];
    muszer = databases["NOXKMUSZER"];
    rakt = databases["NOXKRAKT"];
  } catch (...) {
    return 10015;
  }
  return 0;
}

int QelTransBase::BeginTransaction(const std::string& name, const std::vector<Lockstruct>* locks) {
  const FncLoader& lib = FncLoader::Instance();
  const bool hasLocks = locks != nullptr && !locks->empty();
  std::vector<Lockstruct> items;
  if (hasLocks) items = *locks;
  const auto bytes = static_cast<int32_t>(items.size() * sizeof(Lockstruct));
  int rc = 0;
  if (depth == 0) {
    if (lib.pfBeginTransaction == nullptr)
      RaiseMissing("pfBeginTransaction", "QelTransBase::BeginTransaction", __LINE__);
    rc = lib.pfBeginTransaction(dbMap.GetConnection(), name.c_str(), bytes, hasLocks ? items.data() : nullptr);
    if (rc == dbcode::kTransactionActive) {
      ownTransaction = false;
      rc = 0;
    } else if (rc == 0) {
      ownTransaction = true;
      aftercommit::Open(dbMap.GetConnection());
    }
    commit = true;
  } else if (hasLocks) {
    if (lib.pfAddToTransaction == nullptr)
      RaiseMissing("pfAddToTransaction", "QelTransBase::BeginTransaction", __LINE__);
    void* array = items.data();
    rc = lib.pfAddToTransaction(dbMap.GetConnection(), bytes, &array);
  }
  if (rc == 0) ++depth;
  CheckInvariants();
  return rc;
}

int QelTransBase::EndTransaction(int16_t commitFlag) {
  if (depth == 0) return 0;
  --depth;
  commit = commit && commitFlag != 0;
  if (depth > 0) return 0;
  const FncLoader& lib = FncLoader::Instance();
  if (!ownTransaction) {
    // The transaction belongs to whoever opened it; a rollback here must still make it fail.
    ownTransaction = true;
    const bool rolledBack = !commit;
    commit = true;
    CheckInvariants();
    if (!rolledBack) return 0;
    if (lib.pfSetRollbackOnly == nullptr) RaiseMissing("pfSetRollbackOnly", "QelTransBase::EndTransaction", __LINE__);
    return lib.pfSetRollbackOnly(dbMap.GetConnection());
  }
  if (lib.pfEndTransaction == nullptr) {
    aftercommit::Close(dbMap.GetConnection(), false);
    RaiseMissing("pfEndTransaction", "QelTransBase::EndTransaction", __LINE__);
  }
  const bool doCommit = commit;
  commit = true;
  CheckInvariants();
  const int rc = lib.pfEndTransaction(dbMap.GetConnection(), doCommit ? 1 : 0);
  // Posts wait for this commit and never leave for a rolled-back transaction.
  aftercommit::Close(dbMap.GetConnection(), doCommit && rc == 0);
  // A commit asked for after an inner level rolled back did not happen: the caller must not
  // take it for one (the same answer as a rollback-only commit of the client layer).
  if (rc == 0 && commitFlag != 0 && !doCommit) return kRolledBackCommit;
  return rc;
}

int QelTransBase::GetNextId(std::string database, std::string table, std::string* id) {
  database = qelutils::ToUpper(database);
  table = qelutils::ToUpper(table);
  id->clear();
  DbDescription* desc = database == "NOXKNAPLO"    ? &log
                        : database == "NOXKRAKT"   ? &rakt
                        : database == "NOXKMUSZER" ? &muszer
                        : database == "NOXKALAP"   ? &alap
                                                   : nullptr;
  if (desc == nullptr) return dbcode::kNotFound;

  // The read-modify-write runs in a write transaction, so two workplaces never draw one value
  // and a rollback gives the value back.
  int rc = 0;
  try {
    rc = BeginTransaction("QelTransBase::GetNextId");
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
  if (rc != 0) return rc;
  std::string made;
  try {
    int64_t value = 0;
    rc = DrawCounter(*desc, database, table, &value);
    if (rc == 0) rc = MakeId(value, &made);
  } catch (const QelExceptBase& e) {
    rc = e.GetCode();
  } catch (...) {
    // The level is ended also for what passes on, or the caller's end would not be the outermost.
    EndTransaction(0);
    throw;
  }
  int end = 0;
  try {
    end = EndTransaction(rc == 0 ? 1 : 0);
  } catch (const QelExceptBase& e) {
    end = e.GetCode();
  }
  if (rc == 0) rc = end;
  if (rc == 0) *id = made;
  return rc;
}

int QelTransBase::DrawCounter(DbDescription& desc, const std::string& database, const std::string& table,
                              int64_t* value) {
  RdmTable counters(desc, database + "SYS");
  counters.AddTableOption(rtoClearOnFailedFind);
  counters.SetIndex("TABLE_NAME");
  counters["TABLE_NAME"] = table;
  if (!counters.Find("TABLE_NAME")) {
    counters.ClearRecBuffer();
    counters["NEXTID"] = 1;
    counters["TABLE_NAME"] = table;
    counters.Append();
    // Only a row just made is sought again; a found one is already the current record.
    counters["TABLE_NAME"] = table;
    if (!counters.Find("TABLE_NAME")) return dbcode::kNotFound;
  }
  const long next = counters["NEXTID"];
  if (next < 1 || next > kMaxCounter) return kCounterExhausted;
  counters["NEXTID"] = next + 1;
  if (!counters.Update(true)) return dbcode::kNotFound;
  *value = next;
  return 0;
}

int QelTransBase::ServerSeconds(int64_t* seconds) {
  *seconds = 0;
  if (g_serverClock != nullptr) return g_serverClock(dbMap.GetConnection(), seconds);
  RdmDateTimeFld now;
  now.Now(&log);
  *seconds = now.ToUnixTime();
  return 0;
}

int QelTransBase::MakeId(int64_t counter, std::string* id) {
  int64_t seconds = 0;
  if (const int rc = ServerSeconds(&seconds); rc != 0) return rc;
  qelDate::QelDateTime stamp;
  stamp.FromUnixTime(static_cast<time_t>(seconds));
  short y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!stamp.Get(y, mo, d, h, mi, s, true)) return dbcode::kBadValue;
  std::string out = "ZZZVUD ";
  for (const int part : {y / 100, y % 100, int(mo), int(d), int(h), int(mi), int(s)})
    out += static_cast<char>(32 + part);
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, counter);
  if (ec != std::errc()) return dbcode::kBadValue;
  out.append(9 - std::min<size_t>(9, size_t(end - digits)), '0').append(digits, end);
  *id = out;
  return 0;
}

void QelTransBase::CheckInvariants() const {
#ifndef NDEBUG
  assert(depth >= 0);
  assert(ownTransaction || depth > 0);
#endif
}
