// The database handler: gate, result check, nesting of transactions over the connection's one
// server transaction, record locks with the holder's name, and the record and list calls behind
// the templates.
#include "DbHandler/DbHandler.h"

#include <cassert>
#include <charconv>
#include <cstdio>

#include "DbHandler/AfterCommit.h"
#include "QelCliStl/DbDescError.h"

namespace {

// Wraps the database library behind one connection number. Calls go out through the function
// pointers of FncLoader, and most codes come back through Check, which returns ordinary ones and,
// for fatal ones, puts the handler at rest and throws. Transactions nest by depth_, but only the
// outermost begin and end open and close the one on the server; commit_ gathers the votes and
// ownsServerTransaction_ tells whether it is ours. Work waiting for the end sits in afterEnd_ of
// this handler and in the aftercommit queue of the connection.
const char* const kUnit = "DbHandler.cpp";

using dbcode::kAlreadyOpen;
using dbcode::kBadPointer;
using dbcode::kDuplicate;
using dbcode::kLockError;
using dbcode::kTransactionActive;
constexpr int kDisconnected = dbcode::kBadConnection;
constexpr int kCommitUnknown = dbcode::kCommitUnknown;
constexpr int kNoDatabaseName = dbcode::kBadDatabaseName;
// Room the handler keeps for the holder's name, and the client's answer buffer.
constexpr size_t kHolderLength = 20;
constexpr size_t kHolderBuffer = 32;

// The index is the kind number, so entries must keep their places: 21 gives NoxKAlap. A null entry
// is a kind without a database, which OpenDb answers with kNoDatabaseName.
const char* const kKindNames[DbHandler::kKindCount] = {
    "AutoData", nullptr, "Korvelt", nullptr,    nullptr,     nullptr,    nullptr, nullptr, nullptr,
    nullptr,    nullptr, nullptr,   nullptr,    nullptr,     nullptr,    nullptr, nullptr, nullptr,
    nullptr,    nullptr, nullptr,   "NoxKAlap", "NoxKNaplo", "NoxKRakt", nullptr,
};

DbHandler::ServerClock gServerClock = nullptr;

const FncLoader& Lib() { return FncLoader::Instance(); }

}  // namespace

DbHandlerError::DbHandlerError(int code, bool cutTransaction) : QelExceptBase(code) {
  message_ = code == kDisconnected    ? DbHandler::LostConnectionText(cutTransaction)
             : code == kCommitUnknown ? DbHandler::UnknownCommitText()
                                      : DbHandler::GetErrorText(code);
}
DbHandlerError::~DbHandlerError() = default;

const char* DbHandler::KindName(int kind) { return kind >= 0 && kind < kKindCount ? kKindNames[kind] : nullptr; }

DbHandler::DbHandler(int32_t connection) : connection_(connection) {}

// Starts over on another connection. Actions still waiting for the end are told false, and the old
// number is needed to drop its aftercommit queue, so connection_ changes only after that.
void DbHandler::SetConnection(int32_t connection) {
  // What waited on the old connection's transaction never saw it commit.
  if (depth_ > 0 && ownsServerTransaction_) aftercommit::Close(connection_, false);
  if (depth_ > 0) RunAfterEnd(false);
  connection_ = connection;
  disabled_ = false;
  ownsServerTransaction_ = true;
  commit_ = true;
  depth_ = 0;
}

void DbHandler::SetServerClock(ServerClock clock) { gServerClock = clock; }

// Does not return, so callers may use the pointer right after their null check.
void DbHandler::Missing(const char* pointerName, const char* operation, int line) const {
  throw DbDescError(dbcode::kMissingFunction, QelErrPos(kUnit, operation, line), StrVector(pointerName));
}

bool DbHandler::IsFatalError(int code) { return DbDescError::IsFatalCode(code); }

// Decides whether a fatal code disables the handler. Within the library's range only the listed
// codes mean a lost connection; outside it any code but 0 does.
bool DbHandler::MeansConnectionLost(int code) {
  // Codes from outside the library are the transport's own.
  if (code < dbcode::kFirstLibraryCode || code > dbcode::kLastLibraryCode) return code != 0;
  switch (code) {
    case 10004:
    case 10007:
    case 10008:
    case 10014:
    case 10015:
    case 10016:
    case 10035:
    case 10042:
    case 10057:
    case 10065:
    case 10070:
    case 10073: return true;
    default: return false;
  }
}

std::string DbHandler::GetErrorText(int code) {
  if (const char* text = DbDescError::DatabaseText(code)) return text;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "Ismeretlen hiba történt! Hibakod: %d", code);
  return buffer;
}

std::string DbHandler::LostConnectionNote(bool cutTransaction) {
  return cutTransaction ? "Megszakadt a kapcsolat az adatbázissal, semmi nem lett mentve. A következő művelet "
                          "újra megpróbál kapcsolódni."
                        : "Megszakadt a kapcsolat az adatbázissal. A következő művelet újra megpróbál kapcsolódni.";
}

std::string DbHandler::LostConnectionText(bool cutTransaction) {
  return GetErrorText(kDisconnected) + "\n" + LostConnectionNote(cutTransaction);
}

std::string DbHandler::UnknownCommitText() {
  return GetErrorText(kCommitUnknown) +
         "\nMegszakadt a kapcsolat az adatbázissal a mentés közben. A következő művelet újra megpróbál kapcsolódni.";
}

int DbHandler::CheckResult(int code) { return Check(code, depth_ > 0); }

// inSave is worked out by the caller before Rest sets depth_ to 0, and only picks the wording of
// the lost-connection text. Codes that are not fatal are returned for the caller to judge.
int DbHandler::Check(int code, bool inSave) {
  const bool fatal = IsFatalError(code);
  // A failed commit or a refused call ends the caller's work, not the connection: only a
  // connection that is gone keeps every later call away.
  disabled_ = fatal && MeansConnectionLost(code);
  if (fatal) {
    // Rest comes before the throw, so whoever catches the error finds the handler at depth 0 and
    // can begin anew.
    Rest();
    CheckInvariants();
    throw DbHandlerError(code, inSave);
  }
  return code;
}

// Lets calls through while the handler is enabled. When it is disabled, each call checks the login
// anew, so work resumes by itself once that succeeds.
bool DbHandler::Open() {
  if (!disabled_) return true;
  const auto check = Lib().pfCheckLogin;
  if (check == nullptr || check(connection_) != 0) return false;
  disabled_ = false;
  return true;
}

// Brings the handler to depth 0 after a fatal code. The rollback's own result is ignored and a
// null pointer is passed over, because a second error here would hide the one being reported and,
// through Check, call Rest again.
void DbHandler::Rest() {
  // A server transaction of ours left open would make every later begin ride on it and never
  // commit; one we ride on belongs to its owner.
  if (depth_ > 0 && ownsServerTransaction_ && Lib().pfEndTransaction != nullptr) Lib().pfEndTransaction(connection_, 0);
  if (depth_ > 0 && ownsServerTransaction_) aftercommit::Close(connection_, false);
  depth_ = 0;
  ownsServerTransaction_ = true;
  commit_ = true;
  // Also when the failing call was the outermost end itself.
  RunAfterEnd(false);
}

// Ties work to the outermost end of this handler's transaction. Outside a transaction there is no
// end to wait for, so the action runs at once with true; an empty one is ignored, as calling it
// would throw.
void DbHandler::AddAfterEndAction(AfterEndAction action) {
  if (!action) return;
  if (depth_ == 0) {
    action(true);
    return;
  }
  afterEnd_.push_back(std::move(action));
}

void DbHandler::RunAfterEnd(bool committed) {
  std::vector<AfterEndAction> queued;
  // Taken out first, so an action that adds another one does not change the vector being walked.
  queued.swap(afterEnd_);
  for (const AfterEndAction& action : queued) action(committed);
}

void DbHandler::CheckInvariants() const {
#ifndef NDEBUG
  // The handler may ride on somebody else's transaction only while depth_ is above 0, and a
  // disabled handler has to be at rest.
  assert(depth_ >= 0);
  assert(depth_ > 0 || ownsServerTransaction_);
  assert(!disabled_ || (depth_ == 0 && ownsServerTransaction_));
#endif
}

int DbHandler::OpenDb(int kind) {
  const char* name = KindName(kind);
  // A kind that names no database opens nothing; the caller's mistake, not the server's state.
  if (name == nullptr) return kNoDatabaseName;
  const auto open = Lib().pfOpenDbEx;
  if (open == nullptr) Missing("pfOpenDbEx", "DbHandler::OpenDb", __LINE__);
  const int rc = open(connection_, kind, name);
  if (rc == kAlreadyOpen) return 0;
  return CheckResult(rc);
}

// Hands back the library's code without Check, so a failure here neither throws nor ends the
// transaction.
int DbHandler::DefineKey(int kind, int recNo, int key) {
  if (!Open()) return kDisconnected;
  const auto define = Lib().pfDefineKey;
  if (define == nullptr) Missing("pfDefineKey", "DbHandler::DefineKey", __LINE__);
  return define(connection_, kind, recNo, key);
}

int DbHandler::GetServerTime(uint32_t& seconds) {
  uint32_t value = 0;
  int rc = 0;
  if (gServerClock != nullptr) {
    rc = gServerClock(connection_, &value);
  } else {
    const auto clock = Lib().pfGetServerTime;
    if (clock == nullptr) Missing("pfGetServerTime", "DbHandler::GetServerTime", __LINE__);
    rc = clock(connection_, &value);
  }
  if (rc == 0) seconds = value;
  return rc;
}

// Only the call at depth 0 opens a server transaction; a deeper one just adds its locks, if any,
// to the one that is open. depth_ grows only on success, so a caller who gets a code other than 0
// must not call EndTransaction for it.
int DbHandler::BeginTransaction(const std::string& name, const std::vector<Lockstruct>* locks) {
  if (!Open()) return kDisconnected;
  std::vector<Lockstruct> block;
  if (locks != nullptr) block = *locks;
  const auto blockBytes = static_cast<int32_t>(block.size() * sizeof(Lockstruct));
  int rc = 0;
  if (depth_ == 0) {
    const auto begin = Lib().pfBeginTransaction;
    if (begin == nullptr) Missing("pfBeginTransaction", "DbHandler::BeginTransaction", __LINE__);
    rc = begin(connection_, name.c_str(), blockBytes, block.empty() ? nullptr : block.data());
    // The connection already has a server transaction that this handler did not open. We ride on
    // it: no aftercommit scope is opened here, and our end will not commit it.
    if (rc == kTransactionActive) {
      ownsServerTransaction_ = false;
      rc = 0;
    } else if (rc == 0) {
      ownsServerTransaction_ = true;
      aftercommit::Open(connection_);
    }
    commit_ = true;
    rc = CheckResult(rc);
  } else if (!block.empty()) {
    const auto add = Lib().pfAddToTransaction;
    if (add == nullptr) Missing("pfAddToTransaction", "DbHandler::BeginTransaction", __LINE__);
    void* items = block.data();
    rc = CheckResult(add(connection_, blockBytes, &items));
  }
  if (rc == 0) ++depth_;
  CheckInvariants();
  return rc;
}

// One rollback at any depth decides the whole. With two begins, an inner end with false takes
// depth_ from 2 to 1 and leaves commit_ false; the outer end with true then reaches depth 0 with
// commit_ still false, so the server is told to roll back.
int DbHandler::EndTransaction(bool commit) {
  if (disabled_) return kDisconnected;
  if (depth_ == 0) return 0;
  --depth_;
  commit_ = commit_ && commit;
  if (depth_ > 0) return 0;
  const bool commitAll = commit_;
  commit_ = true;
  if (!ownsServerTransaction_) {
    ownsServerTransaction_ = true;
    if (commitAll) {
      // Our part is done, but the owner's commit is still to come; what has to wait for that goes
      // through aftercommit::Queue.
      RunAfterEnd(true);
      return 0;
    }
    // Our rollback must reach the owner's commit, or the owner would save what we gave up.
    const auto mark = Lib().pfSetRollbackOnly;
    if (mark == nullptr) Missing("pfSetRollbackOnly", "DbHandler::EndTransaction", __LINE__);
    const int rc = CheckResult(mark(connection_));
    CheckInvariants();
    RunAfterEnd(false);
    return rc;
  }
  const auto end = Lib().pfEndTransaction;
  if (end == nullptr) {
    // Missing throws, so the scope has to be closed first, or later work would go on queueing in
    // it.
    aftercommit::Close(connection_, false);
    Missing("pfEndTransaction", "DbHandler::EndTransaction", __LINE__);
  }
  const int ended = end(connection_, commitAll ? 1 : 0);
  // Done before Check, which may throw. The queue runs only if a commit was asked for and went
  // through; otherwise it is dropped.
  aftercommit::Close(connection_, commitAll && ended == 0);
  // depth_ is already 0 here, so CheckResult would never report a cut save; commitAll says whether
  // there was one.
  const int rc = Check(ended, commitAll);
  CheckInvariants();
  RunAfterEnd(commitAll && rc == 0);
  return rc;
}

// Gives up all levels at once with a rollback, whatever the votes so far, and returns false if
// there was nothing it could end. When riding, it only marks the owner's transaction, which the
// owner still has to end.
bool DbHandler::__EndAllTransaction() {
  if (disabled_ || depth_ < 1) {
    // Whatever happened, the next begin starts from the resting state.
    depth_ = 0;
    ownsServerTransaction_ = true;
    commit_ = true;
    RunAfterEnd(false);
    return false;
  }
  depth_ = 0;
  commit_ = true;
  if (!ownsServerTransaction_) {
    ownsServerTransaction_ = true;
    const auto mark = Lib().pfSetRollbackOnly;
    if (mark == nullptr) Missing("pfSetRollbackOnly", "DbHandler::__EndAllTransaction", __LINE__);
    CheckResult(mark(connection_));
    RunAfterEnd(false);
    return true;
  }
  aftercommit::Close(connection_, false);
  const auto end = Lib().pfEndTransaction;
  if (end == nullptr) Missing("pfEndTransaction", "DbHandler::__EndAllTransaction", __LINE__);
  CheckResult(end(connection_, 0));
  CheckInvariants();
  RunAfterEnd(false);
  return true;
}

// The holder's name is asked for only on kDuplicate and only if the caller wants it. If that
// second call fails, the name falls back to the general word of HolderName and the code stays
// kDuplicate.
int DbHandler::LockRecord(int kind, int recNo, int32_t counter, std::string* holder) {
  const auto lock = Lib().pfLockRecord;
  if (lock == nullptr) Missing("pfLockRecord", "DbHandler::LockRecord", __LINE__);
  const int rc = CheckResult(lock(connection_, kind, recNo, counter));
  if (rc == kDuplicate && holder != nullptr) {
    char name[kHolderBuffer] = {};
    const auto who = Lib().pfWhoMadeLock;
    if (who == nullptr || who(connection_, kind, recNo, counter, name) != 0) name[0] = '\0';
    name[kHolderBuffer - 1] = '\0';
    *holder = HolderName(name);
  }
  return rc;
}

std::string DbHandler::HolderName(const char* raw) {
  std::string name = raw != nullptr ? std::string(raw).substr(0, kHolderLength) : std::string();
  return name.empty() ? "valaki" : name;
}

int DbHandler::UnlockRecord(int kind, int recNo, int32_t counter) {
  const auto unlock = Lib().pfUnlockRecord;
  if (unlock == nullptr) Missing("pfUnlockRecord", "DbHandler::UnlockRecord", __LINE__);
  return CheckResult(unlock(connection_, kind, recNo, counter));
}

// The counter is the last nine characters, all of which must be digits: AB000000123 gives 123,
// while a shorter id or AB00000012X gives -1. Nine digits reach 999999999 at most, which fits an
// int32_t.
int32_t DbHandler::RecordCounter(const std::string& id) {
  if (id.size() < 9) return -1;
  const char* first = id.data() + id.size() - 9;
  const char* last = id.data() + id.size();
  for (const char* p = first; p != last; ++p)
    if (*p < '0' || *p > '9') return -1;
  int32_t value = 0;
  std::from_chars(first, last, value);
  return value;
}

int DbHandler::LockRecordById(int kind, int recNo, const std::string& id, std::string* holder) {
  const int32_t counter = RecordCounter(id);
  // An identifier without a counter would lock some other record's number.
  if (counter < 0) return kLockError;
  return LockRecord(kind, recNo, counter, holder);
}

int DbHandler::UnlockRecordById(int kind, int recNo, const std::string& id) {
  const int32_t counter = RecordCounter(id);
  if (counter < 0) return kLockError;
  return UnlockRecord(kind, recNo, counter);
}

// Blocks handed out by the library go back through its own function and not through free or
// delete.
void DbHandler::FreePtr(void* buffer) {
  const auto release = Lib().pfFreePtr;
  if (release == nullptr) Missing("pfFreePtr", "DbHandler::FreePtr", __LINE__);
  release(buffer);
}

// Checks the connection and selects the key for calls that search by one; key 1 goes out without a
// DefineKey call. Any result but 0 stops the caller before its own library call.
int DbHandler::Prepare(int kind, int recNo, int key, bool keyed) {
  if (!Open()) return kDisconnected;
  if (keyed && key != 1) return DefineKey(kind, recNo, key);
  return 0;
}

// which indexes the function, its name and the operation's name, so the arrays must keep the order
// of RecordOpKind. The library gets the address of a pointer to the caller's own record, so there
// is no block to give back afterwards. A new record needs no key.
int DbHandler::RecordCall(RecordOpKind which, int kind, int recNo, int key, void* rec, size_t size) {
  static const char* const kPointers[] = {"pfFindRec", "pfNewRec", "pfModRec", "pfDelRec"};
  static const char* const kOperations[] = {"DbHandler::FindRec<T>", "DbHandler::NewRec<T>", "DbHandler::ModRec<T>",
                                            "DbHandler::DelRec<T>"};
  const FncLoader& lib = Lib();
  const qeldbfn::RecordOp fns[] = {lib.pfFindRec, lib.pfNewRec, lib.pfModRec, lib.pfDelRec};
  if (const int rc = Prepare(kind, recNo, key, which != kNew)) return rc;
  if (fns[which] == nullptr) Missing(kPointers[which], kOperations[which], __LINE__);
  void* ref = rec;
  return CheckResult(fns[which](connection_, kind, recNo, static_cast<int32_t>(size), &ref));
}

// Unlike in RecordCall, the library answers with a block of its own: size bytes are copied to rec,
// which must have that much room, and the block is given back. First and last set the key; next
// and previous go on without setting it again.
int DbHandler::StepCall(StepKind which, int kind, int recNo, int key, void* rec, size_t size) {
  static const char* const kPointers[] = {"pfFirstRec", "pfLastRec", "pfNextRec", "pfPrevRec"};
  static const char* const kOperations[] = {"DbHandler::FirstRec<T>", "DbHandler::LastRec<T>", "DbHandler::NextRec<T>",
                                            "DbHandler::PrevRec<T>"};
  const FncLoader& lib = Lib();
  const qeldbfn::RecordOp fns[] = {lib.pfFirstRec, lib.pfLastRec, lib.pfNextRec, lib.pfPrevRec};
  if (const int rc = Prepare(kind, recNo, key, which == kFirst || which == kLast)) return rc;
  if (fns[which] == nullptr) Missing(kPointers[which], kOperations[which], __LINE__);
  void* buffer = nullptr;
  const int rc = CheckResult(fns[which](connection_, kind, recNo, static_cast<int32_t>(size), &buffer));
  if (rc != 0) return rc;
  if (buffer == nullptr) return CheckResult(kBadPointer);
  std::memcpy(rec, buffer, size);
  FreePtr(buffer);
  return 0;
}

int DbHandler::BetweenCall(int kind, const void* lower, const void* upper, size_t size, int recNo, int key,
                           const RowSink& sink) {
  if (!Open()) return kDisconnected;
  const FncLoader& lib = Lib();
  if (lib.pfFindBetween == nullptr) Missing("pfFindBetween", "DbHandler::FindBetween<T>", __LINE__);
  void* result = nullptr;
  // Goes in as the size of one record and is read afterwards as the size of the whole result: with
  // 40-byte records, 120 means 3 rows.
  auto bytes = static_cast<int32_t>(size);
  const int rc = CheckResult(lib.pfFindBetween(connection_, kind, recNo, lower, upper, &result, key, &bytes));
  if (rc != 0) return rc;
  if (result != nullptr) {
    sink(static_cast<const char*>(result), bytes > 0 ? static_cast<size_t>(bytes) / size : 0);
    FreePtr(result);
  }
  return 0;
}

int DbHandler::JoinedCall(int listKind, const void* keyRec, size_t size, const std::vector<JoinMember>& members,
                          const std::function<void(const JoinedRow&)>& each) {
  if (disabled_) return kDisconnected;
  const FncLoader& lib = Lib();
  if (lib.pfFindJoined == nullptr) Missing("pfFindJoined", "DbHandler::FindJoined<T>", __LINE__);
  // The row as the library lays it out: the first member's fields, then per later member its
  // presence byte and fields.
  JoinedRow::Layout layout;
  std::vector<std::vector<int32_t>> numbers(members.size());
  std::vector<QelDbJoinMember> in(members.size());
  for (size_t m = 0; m < members.size(); ++m) {
    const JoinMember& j = members[m];
    // With fields of 4 and 2 bytes in the first member and one of 8 in the second, the first has
    // offsets 0 and 4, the second its presence byte at 6 and its field at 7, and a row is 15 bytes
    // wide. The 0 stored for the first member only fills its place, as it has no presence byte.
    layout.presence.push_back(m > 0 ? layout.width++ : 0);
    layout.offsets.emplace_back();
    layout.widths.emplace_back();
    for (const auto& [number, width] : j.fields) {
      numbers[m].push_back(number);
      layout.offsets[m].push_back(layout.width);
      layout.widths[m].push_back(width);
      layout.width += width;
    }
    // Points into numbers, which got its full size up front and whose inner vector is complete by
    // now, so the pointer stays valid until the call.
    in[m] = {j.kind,           j.recNo, j.field, j.master, j.masterField, static_cast<int32_t>(numbers[m].size()),
             numbers[m].data()};
  }
  void* result = nullptr;
  int32_t bytes = 0;
  const int rc = CheckResult(lib.pfFindJoined(connection_, listKind, static_cast<int32_t>(size), keyRec,
                                              static_cast<int32_t>(in.size()), in.data(), &result, &bytes));
  if (rc != 0) return rc;
  // Given back however `each` leaves.
  struct Block {
    DbHandler& handler;
    void* data;
    ~Block() {
      if (data != nullptr) handler.FreePtr(data);
    }
  } block{*this, result};
  if (result == nullptr) return 0;
  // A result that is not a whole number of rows would be read at wrong offsets, so none of it is
  // passed on.
  if (layout.width == 0 || bytes < 0 || static_cast<size_t>(bytes) % layout.width != 0)
    return CheckResult(dbcode::kBadRecordSize);
  for (size_t at = 0; at < static_cast<size_t>(bytes); at += layout.width)
    each(JoinedRow(layout, static_cast<const char*>(result) + at));
  return 0;
}

int DbHandler::ListCall(ListKind which, int kind, void* keyRec, size_t size, size_t keyCount, int recNo, int key,
                        const RowSink& sink) {
  static const char* const kOperations[] = {"DbHandler::FindList<T>", "DbHandler::FindGreater<T>",
                                            "DbHandler::GetAllRec<T>", "DbHandler::FindListOr<T>"};
  static const char* const kPointers[] = {"pfFindList", "pfFindGreater", "pfGetAllRec", "pfFindListOr"};
  if (!Open()) return kDisconnected;
  const FncLoader& lib = Lib();
  void* result = nullptr;
  int32_t bytes = 0;
  int rc = 0;
  if (which == kGetAll) {
    if (lib.pfGetAllRec == nullptr) Missing(kPointers[which], kOperations[which], __LINE__);
    rc = lib.pfGetAllRec(connection_, kind, recNo, &bytes, &result);
  } else {
    const qeldbfn::ListOp list = which == kFindList      ? lib.pfFindList
                                 : which == kFindGreater ? lib.pfFindGreater
                                                         : lib.pfFindListOr;
    if (list == nullptr) Missing(kPointers[which], kOperations[which], __LINE__);
    // Keeps the product below within int32_t: with 100-byte records, up to 21474836 keys pass.
    if (keyCount > static_cast<size_t>(INT32_MAX) / size) return CheckResult(dbcode::kBadRecordSize);
    bytes = static_cast<int32_t>(size * keyCount);
    void* ref = keyRec;
    rc = list(connection_, &bytes, &ref, &result, kind, recNo, key);
  }
  rc = CheckResult(rc);
  if (rc != 0) return rc;
  if (result != nullptr) {
    const size_t rows = bytes > 0 ? static_cast<size_t>(bytes) / size : 0;
    // The rows can be read only during this call, as the block is given back right after it.
    sink(static_cast<const char*>(result), rows);
    FreePtr(result);
  }
  return 0;
}
