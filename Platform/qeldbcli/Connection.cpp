// The rules of positions, keys, transactions and the login live here, the SQL behind Backend. A
// position is a record (row id plus its image), not a key value, so changing the key keeps it
// and deleting the record leaves a place from which Next and Prev continue.
//
// Transaction states: none -> open (BeginTransaction) -> none (EndTransaction, or the connection
// released, which rolls back). SetRollbackOnly, or the store dropping the transaction after a
// failure, marks it rollback-only: the commit then rolls back and answers 10009. Invariants:
//   1. rollbackOnly_ only while transaction_.
//   2. Between calls the store holds a transaction only while transaction_ (a call's own write
//      scope never outlives the call).
//   3. Data changes only on a logged-in connection.
// Read snapshot: none -> reading (BeginReadTransaction, outside a write transaction) -> none
// (the matching EndReadTransaction, or the first write, or a write transaction beginning, which
// end it early; nested begins only count). Invariant:
//   4. reading_ only while readDepth_ > 0 and not transaction_.
#include "Connection.h"

#include <signal.h>

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Passwords.h"
#include "QelDbApi/QelDbFunctions.h"
#include "QelDbApi/UserBlock.h"
#include "StationFile.h"
#include "Win/Registry.h"
#include "Win/ScrambleCode.h"

namespace qeldb {

namespace {

constexpr int kDefaultBusyMs = 30000;
constexpr int kMaxBusySeconds = 3600;

// Reads up to the first zero byte; a field without one gives its first 31 bytes. InitUser refuses
// a server or user name without a terminator before it calls this, so there the cut can shorten
// just the computer name.
std::string Field32(const uint8_t* p) {
  const void* zero = std::memchr(p, 0, 32);
  return std::string(reinterpret_cast<const char*>(p), zero ? static_cast<const uint8_t*>(zero) - p : 31);
}

bool HasTerminator(const uint8_t* p) { return std::memchr(p, 0, 32) != nullptr; }

// Whether two fields hold values the store compares alike: texts, raw bytes, integers or reals.
bool SameKind(const FieldDesc& a, const FieldDesc& b) {
  // Kinds: 'c' fields split by isUnsigned into 1 and 0, 'f' and 'F' are 3, and any other type
  // counts as 2. So an integer field may link to an integer field of another type, but a 'c' field
  // with isUnsigned does not pair with one without it.
  const auto kind = [](const FieldDesc& f) {
    if (f.type == 'c') return f.isUnsigned ? 1 : 0;
    return f.type == 'f' || f.type == 'F' ? 3 : 2;
  };
  return kind(a) == kind(b);
}

// A field of the block that must hold its terminator; a full field gives all 32 bytes, which
// match no stored password.
std::string Field32Strict(const uint8_t* p) {
  const void* zero = std::memchr(p, 0, 32);
  return std::string(reinterpret_cast<const char*>(p), zero ? static_cast<const uint8_t*>(zero) - p : 32);
}

// Low byte first whatever the machine's own order: 258 gives the bytes 2, 1, 0, 0. The shift runs
// on the unsigned copy, so a negative value keeps its bit pattern.
void Put32(std::vector<uint8_t>& out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// The closing zero is what separates one text from the next, so an empty text still takes one
// byte.
void PutText(std::vector<uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

// The company-data block: head, payload length, payload scrambled with the installation's key.
// The payload: texts 1-5, the second integer, texts 6-12, an empty skip, texts 13-16.
std::vector<uint8_t> CompanyBlock(const CompanyData& d, const std::string& key) {
  // Sixteen empty texts give 16 zero bytes and the two integers 8 more, a payload of 24 bytes and
  // a block of 32.
  std::vector<uint8_t> payload;
  for (size_t i = 0; i < 5; ++i) PutText(payload, d.texts[i]);
  Put32(payload, d.second);
  for (size_t i = 5; i < 12; ++i) PutText(payload, d.texts[i]);
  Put32(payload, 0);
  for (size_t i = 12; i < 16; ++i) PutText(payload, d.texts[i]);
  // The scrambling works in place and covers the payload alone; the head and the length in front
  // of it stay readable, so a reader knows how many bytes to unscramble.
  win::CodeEncode(key, static_cast<uint32_t>(payload.size()), payload.data());
  std::vector<uint8_t> block;
  Put32(block, d.head);
  Put32(block, static_cast<int32_t>(payload.size()));
  block.insert(block.end(), payload.begin(), payload.end());
  return block;
}

// The items come as one run of 9 bytes each: 18 bytes are two items, 10 bytes or a negative length
// give kBadRecordSize. A length of 0 is accepted with a null pointer, for no items at all.
int32_t CheckLockItems(int32_t lockBytes, const void* items) {
  if (lockBytes < 0 || lockBytes % 9 != 0) return kBadRecordSize;
  return lockBytes > 0 && items == nullptr ? kBadPointer : kOk;
}

std::optional<std::string> AccessCode() { return win::AccessCodeSetting(); }

// Opens a write transaction unless one is open already, and rolls it back unless committed.
class WriteScope {
public:
  // own_ remembers whether this scope began the transaction. Inside a transaction of the caller
  // both Commit and the destructor do nothing, so the outcome stays with EndTransaction.
  explicit WriteScope(Backend& b) : b_(b), own_(!b.InTransaction()) {
    if (own_) b_.Begin();
  }
  ~WriteScope() {
    if (own_) b_.Rollback();
  }
  WriteScope(const WriteScope&) = delete;
  WriteScope& operator=(const WriteScope&) = delete;
  void Commit() {
    if (own_) b_.Commit();
    // Cleared after the store's commit returned: if that commit throws, own_ is still true and the
    // destructor rolls back.
    own_ = false;
  }

private:
  Backend& b_;
  bool own_;
};

}  // namespace

size_t JoinedListBytes() {
  // The limit of 2047 MiB is 2146435072 bytes, just under 2^31.
  constexpr size_t kDefaultMiB = 128, kMostMiB = 2047;
  const std::optional<std::string> text = win::InstallationSetting("STAVELO_JOINED_LIST_MIB", "JoinedListMiB");
  size_t mib = 0;
  if (text) {
    const char* end = text->data() + text->size();
    // The number must fill the whole text: "256" gives 268435456 bytes, while "256M" stops before
    // its end and is set to 0. Zero lies outside the accepted range, so bad text, a value too
    // large and a missing setting all end at the default.
    const auto [last, ec] = std::from_chars(text->data(), end, mib);
    if (ec != std::errc() || last != end) mib = 0;
  }
  return (mib >= 1 && mib <= kMostMiB ? mib : kDefaultMiB) << 20;
}

// Opens the store and tries the login, in that order. kOk means that the connection stands, not
// that the user was accepted: the login's outcome is kept in loginResult_ and handed out by
// CheckLogin. A StoreError from opening the store, reading the catalogue or opening the locks
// passes through to the caller.
int32_t Connection::InitUser(const uint8_t* block) {
  // One connection opens one store: once backend_ is set, a further block is refused and changes
  // nothing.
  if (backend_) return kParameterFixed;
  qeldbapi::UserBlock b;
  // Copied rather than cast, because the caller's bytes need not be aligned for the structure. The
  // block must hold sizeof b readable bytes.
  std::memcpy(&b, block, sizeof b);
  if (b.size != qeldbapi::UserBlock::kSize || b.version != qeldbapi::UserBlock::kVersion) return kBadVersion;
  const auto bytes = [](const char* field) { return reinterpret_cast<const uint8_t*>(field); };
  // Cut to 31 bytes, a full server or user name would name another station or user.
  if (!HasTerminator(bytes(b.server)) || !HasTerminator(bytes(b.user))) {
    reason_ = std::string("the ") + (HasTerminator(bytes(b.server)) ? "user" : "server") +
              " name of the user block fills its 32 bytes: it may have 31 at most";
    return kTooLong;
  }
  // A scrambler key or access code that cannot work would only show later as an unknown user.
  if (!win::UnusableInstallationCode().empty()) return kRegistryReadError;
  std::string server = Field32(bytes(b.server));
  if (server.empty()) {
    reason_ = "no server named (the client section's server is missing, or longer than 31 bytes)";
    return kBadConnection;
  }
  // The block leaves 31 bytes for the server; a relative file name is taken from the server
  // folder, a server address goes to the PostgreSQL backend as it stands.
  const bool onServer = IsServerAddress(server);
  if (!onServer && server[0] != '/') {
    const char* dir = std::getenv("QELDB_SERVER_DIR");
    if (dir == nullptr || *dir == 0) {
      reason_ = "the station file " + server + " is named without its folder, and QELDB_SERVER_DIR is not set";
      return kBadConnection;
    }
    // With QELDB_SERVER_DIR set to /srv/data, the name station.db becomes /srv/data/station.db; a
    // name that begins with a slash is used as it stands.
    server = std::string(dir) + "/" + server;
  }
  StoreSettings settings;
  settings.path = server;
  // The block gives seconds, the store takes milliseconds: 10 becomes 10000. Zero or anything
  // above 3600 falls back to 30000, and the limit keeps the product well inside an int.
  const uint32_t timeout = b.timeout;
  settings.busyTimeoutMs =
      timeout >= 1 && timeout <= kMaxBusySeconds ? static_cast<int>(timeout) * 1000 : kDefaultBusyMs;
  settings.connectWaitSeconds = ConnectWaitSeconds();
  settings.joinedListBytes = JoinedListBytes();
#ifdef QELDB_FAILURE_SWITCH
  // Test builds cut a joined statement off sooner, so that a test need not wait a minute for it.
  if (const char* ms = std::getenv("QELDB_JOINED_STATEMENT_MS"); ms != nullptr && std::atoi(ms) > 0)
    settings.joinedStatementMs = std::atoi(ms);
#endif

  const std::string user = Field32(bytes(b.user));
  std::unique_ptr<Backend> backend = onServer ? OpenPgBackend(settings) : OpenSqliteBackend(settings);
  // Built in local variables first. Whatever can throw happens before the members are assigned, so
  // a failed call leaves backend_ empty and InitUser can be called again.
  std::vector<Database> databases;
  std::vector<CatalogueEntry> catalogue = backend->ReadCatalogue();
  CheckCatalogue(catalogue);
  for (CatalogueEntry& e : catalogue) {
    databases.emplace_back();
    // The entry is moved, dictionary bytes included, so the catalogue vector is spent after this
    // loop. The dictionary is not parsed here; Load does that when a database is first needed.
    databases.back().entry = std::move(e);
  }
  std::unique_ptr<RecordLocks> locks = backend->OpenLocks(user, Field32(bytes(b.computer)));
  // From here on the connection counts as open. Login reads backend_ and databases_, so they must
  // be in place before it runs.
  backend_ = std::move(backend);
  locks_ = std::move(locks);
  databases_ = std::move(databases);
  userName_ = user;
  // Without an access code setting any code is accepted, and none is needed.
  codeAccepted_ = !AccessCode().has_value();
  // Login writes the id on success alone, so the zero remains after a refused login.
  userId_ = 0;
  loginResult_ = Login(user, Field32Strict(bytes(b.password)), &userId_);
  CheckInvariants();
  return kOk;
}

// Parses a database's dictionary once and compares it with the store's tables; later calls return
// at once. Both Login and OpenDb come through here, so the system database is usually loaded
// before it is opened.
int32_t Connection::Load(Database& d) {
  if (d.dict) return kOk;
  std::string why;
  std::optional<Dictionary> dict = Dictionary::Parse(d.entry.dictionary.data(), d.entry.dictionary.size(), &why);
  if (!dict) return kStructureDamaged;
  // Throws when the tables do not match. d.dict is still empty then, so the next Load goes through
  // the whole check again instead of taking the database as loaded.
  backend_->CheckTables(d.entry.name, *dict);
  // Write and Truncate recognise the user table by comparing its descriptor's address with one
  // found through d.dict, so they rely on the descriptors keeping their addresses when the
  // dictionary is moved in below.
  if (UpperAz(d.entry.name) == kSystemDatabase) d.users = UserTable::Of(*dict);
  d.dict = std::move(dict);
  return kOk;
}

// Looks the user up in the system database, loading it when necessary. Without such a database or
// without a user table the answer is kNotFound. StoreErrors become codes here, so InitUser can
// keep them as the login's result. Authenticate also fills loginHash_, which Reattach needs later
// to recheck the login.
int32_t Connection::Login(const std::string& name, const std::string& password, int32_t* userId) {
  try {
    for (Database& d : databases_) {
      if (UpperAz(d.entry.name) != kSystemDatabase) continue;
      if (const int32_t rc = Load(d); rc != kOk) return rc;
      if (!d.users) return kNotFound;
      const TableRef ref{d.entry.number, &d.entry.name, d.users->table};
      int64_t id = 0;
      const int32_t rc = Authenticate(*backend_, ref, *d.users, name, password, SecurityKey(), &id, &loginHash_);
      if (rc == kOk) *userId = static_cast<int32_t>(id);
      return rc;
    }
    return kNotFound;
  } catch (const StoreError& e) {
    return e.Code();
  }
}

bool Connection::StoreLost(bool look) {
#ifdef QELDB_FAILURE_SWITCH
  // Back from a cut, the old connection stays lost until Revive made a new one.
  if (cut_ || cutBack_) return true;
#endif
  // Revive asks with `look`, because the store may have gone away since the last call. MayWrite,
  // EndTransaction and SettleCutCommit ask without it.
  return backend_->Lost(look);
}

// Gives a lost connection a new one where that is possible. kOk means that the call may go on,
// which includes the cases where nothing was lost or where a transaction or snapshot is still
// open; other codes leave their explanation in reason_.
int32_t Connection::Revive() {
  // A connection ended by Close stays ended: its code and reason are answered again before the
  // store is touched, so no reconnect can bring it back.
  if (closedCode_ != kOk) {
    reason_ = closedReason_;
    return closedCode_;
  }
#ifdef QELDB_FAILURE_SWITCH
  if (cut_) {
    reason_ = "the connection was cut (test switch)";
    return kBadConnection;
  }
#endif
  // Inside a transaction or a snapshot the calls fail until its end: a new connection would not
  // hold what the old one began.
  if (!backend_ || transaction_ || readDepth_ > 0 || !StoreLost(true)) return kOk;
  const auto now = std::chrono::steady_clock::now();
  // A failed attempt is not repeated at once, so a burst of calls does not wait the connect wait
  // one after the other.
  if (now < retryAt_) {
    reason_ = lostReason_;
    return kBadConnection;
  }
  // lostReason_ is emptied by a successful reconnect, so an outage is reported on stderr at its
  // first failed attempt and not at each one after it.
  const bool first = lostReason_.empty();
  try {
    backend_->Reconnect();
  } catch (const StoreError& e) {
    retryAt_ = now + std::chrono::seconds(1);
    lostReason_ = e.what();
    reason_ = lostReason_;
    if (first) std::fprintf(stderr, "qeldbcli: the connection to the station was lost: %s\n", e.what());
    // A store that is no longer the same station ends the connection for good. Other failures are
    // answered with kBadConnection and leave it to a later call to try again.
    if (e.Code() == kStructureDamaged) return Close(kStructureDamaged, e.what());
    return kBadConnection;
  }
  // Both are reset so that the next loss is tried without delay and reported anew.
  lostReason_.clear();
  retryAt_ = {};
#ifdef QELDB_FAILURE_SWITCH
  cutBack_ = false;
#endif
  // The new connection is not usable until station, locks and login have been checked, so the
  // result of that check is the answer.
  return Reattach();
}

// Checks a new connection in a fixed order: the station first, so that no locks are taken again in
// a different one, then the locks, then the login. Revive and SettleCutCommit both call it.
int32_t Connection::Reattach() {
  // The station must be the one the connection opened (a station restored in its place is not).
  const std::vector<CatalogueEntry> catalogue = backend_->ReadCatalogue();
  // The sizes are compared first, and the loop stops as soon as `same` is false, so no index runs
  // past the shorter list. Number, name and dictionary bytes must agree entry by entry, in the
  // same order; the versions are not compared.
  bool same = catalogue.size() == databases_.size();
  for (size_t i = 0; same && i < catalogue.size(); ++i)
    same = catalogue[i].number == databases_[i].entry.number && catalogue[i].name == databases_[i].entry.name &&
           catalogue[i].dictionary == databases_[i].entry.dictionary;
  if (!same) return Close(kStructureDamaged, "the station is no longer the one this connection opened");
  // Locks taken by others do not end the connection. Each is written to stderr, while reason_
  // keeps the last one if there are several.
  for (const LockPlace& p : locks_->Reattach()) {
    // Its next LockRecord answers who holds it now.
    reason_ = "the record lock " + std::to_string(p.db) + "/" + std::to_string(p.table) + "/" +
              std::to_string(p.number) + " was taken by another workplace while the connection was lost";
    std::fprintf(stderr, "qeldbcli: %s\n", reason_.c_str());
  }
  // Without a successful login there is nothing to recheck, and CheckLogin goes on answering the
  // old code.
  if (loginResult_ != kOk) return kOk;
  for (Database& d : databases_) {
    if (UpperAz(d.entry.name) != kSystemDatabase || !d.users) continue;
    const TableRef ref{d.entry.number, &d.entry.name, d.users->table};
    // Uses the user id and the hash that Login kept, so the password itself is not needed again.
    const int32_t rc = Recheck(*backend_, ref, *d.users, userName_, SecurityKey(), userId_, loginHash_);
    if (rc == kOk) return kOk;
    // Stored as the login's result too, so CheckLogin answers the same code as this check from now
    // on.
    loginResult_ = rc;
    const char* why = rc == kUserDisabled ? "was disabled" : rc == kWrongPassword ? "has a new password" : "is gone";
    return Close(kDatabaseClosed, "the login of " + userName_ + " no longer holds: the user " + why);
  }
  return Close(kDatabaseClosed, "the login of " + userName_ + " no longer holds: no user table");
}

// Ends the connection for its callers by recording a code that Revive answers from then on. The
// backend and lock objects are left in place. The code is returned so that a caller can end with
// it in one statement.
int32_t Connection::Close(int32_t code, const std::string& why) {
  closedCode_ = code;
  closedReason_ = why;
  reason_ = why;
  std::fprintf(stderr, "qeldbcli: %s\n", why.c_str());
  return code;
}

// A length of 0 may come with a null pointer and counts as an empty code. Where no access code is
// set, any well-formed call succeeds and codeAccepted_ stays as InitUser set it.
int32_t Connection::SetCode(int32_t length, const char* code) {
  if (length < 0 || (length > 0 && code == nullptr)) return kBadPointer;
  if (!backend_) return kBadConnection;
  const std::optional<std::string> expected = AccessCode();
  if (!expected) return kOk;
  // The last attempt decides: a wrong code after a right one takes the acceptance away again.
  codeAccepted_ = SameSecret(*expected, std::string_view(code ? code : "", static_cast<size_t>(length)));
  return codeAccepted_ ? kOk : kNoRight;
}

// The order picks the answer when several things are wrong: no connection, then the login's own
// code, then kNoRight for a missing access code.
int32_t Connection::CheckLogin() const {
  if (!backend_) return kBadConnection;
  if (loginResult_ != kOk) return loginResult_;
  return codeAccepted_ ? kOk : kNoRight;
}

// `name` must have room for kHolderSize bytes, all of which are written. On a failure neither
// output is touched.
int32_t Connection::LoginUser(int32_t* userId, char* name) const {
  if (const int32_t rc = CheckLogin(); rc != kOk) return rc;
  *userId = userId_;
  // Leaves at least one byte for the zeros that follow, so a longer name is cut but still
  // terminated.
  const size_t n = std::min(userName_.size(), kHolderSize - 1);
  std::memcpy(name, userName_.data(), n);
  std::memset(name + n, 0, kHolderSize - n);
  return kOk;
}

// The gate that the data-changing calls pass before they open a WriteScope or touch the store.
// Besides refusing, it prepares: the read snapshot is ended, because the backend must not begin to
// write inside one.
int32_t Connection::MayWrite() {
  if (!LoggedIn()) return kDatabaseClosed;
  LeaveRead();
  // Without this check a WriteScope would find no transaction in the store, begin one of its own
  // and commit it, and a single change would be saved out of a transaction whose earlier changes
  // are gone.
  if (transaction_ && !backend_->InTransaction()) {
    // The store gave the transaction up after a failure, or lost it with its connection; nothing
    // may run outside it.
    rollbackOnly_ = true;
    return StoreLost(false) ? kBadConnection : kSaveFailed;
  }
  // Asked last, so calls refused above do not use up the countdown of FailNthWrite.
  return InjectedFailure();
}

// With the countdown at 3, two calls pass, the third gets failCode_, and at 0 the switch is off
// again. Without the test switch the answer is kOk.
int32_t Connection::InjectedFailure() {
#ifdef QELDB_FAILURE_SWITCH
  if (failCountdown_ > 0 && --failCountdown_ == 0) {
    // The process ends here without running destructors, so no rollback is sent by this
    // connection: the store is left as a crash would leave it.
    if (failCode_ == QELDB_KILL_AT_WRITE) ::raise(SIGKILL);
    return failCode_;
  }
#endif
  return kOk;
}

// The same countdown for reads, with its own counter, so that a test can aim at a read without
// counting the writes in between.
int32_t Connection::InjectedReadFailure() {
#ifdef QELDB_FAILURE_SWITCH
  if (readCountdown_ > 0 && --readCountdown_ == 0) return readCode_;
#endif
  return kOk;
}

// The parameters are marked because nothing uses them when the test switch is compiled out.
int32_t Connection::SystemRecord([[maybe_unused]] int32_t db, [[maybe_unused]] int32_t table) const {
#ifdef QELDB_FAILURE_SWITCH
  for (const auto& [d, t] : systemTables_)
    if (d == db && t == table) return kSystemRecord;
#endif
  return kOk;
}

#ifdef QELDB_FAILURE_SWITCH
int32_t Connection::FailNthRead(int32_t nth, int32_t code) {
  // 0 switches the failure off. A real count with kOk as its code is refused, since the injected
  // failure would then look like a success.
  if (nth < 0 || (nth > 0 && code == kOk)) return kBadOperation;
  readCountdown_ = nth;
  readCode_ = code;
  return kOk;
}

// The calls counted are those that reach InjectedFailure: the ones that pass MayWrite, plus
// OpenDb, BeginTransaction and a commit in EndTransaction.
int32_t Connection::FailNthWrite(int32_t nth, int32_t code) {
  if (nth < 0 || (nth > 0 && code == kOk)) return kBadOperation;
  failCountdown_ = nth;
  failCode_ = code;
  return kOk;
}

// Imitates a lost connection and its return. Cutting drops the snapshot and the store's
// transaction, as a vanished server would.
int32_t Connection::CutConnection(bool cut) {
  if (!backend_) return kBadConnection;
  if (cut) {
    // What the server held for the session goes with it.
    LeaveRead();
    // transaction_ is left as it was. The next write then finds the store without its transaction,
    // and since StoreLost is true MayWrite answers kBadConnection.
    if (backend_->InTransaction()) backend_->Rollback();
  } else if (cut_) {
    // Ending the cut does not restore the old session: StoreLost stays true until Revive has
    // reconnected, so the path through Reattach is exercised. Ending a cut that was never made
    // leaves this flag alone.
    cutBack_ = true;
  }
  cut_ = cut;
  return kOk;
}

int32_t Connection::MarkSystemTable(int32_t db, int32_t table) {
  Target t;
  // Needs an open database and an existing table. Marking the same table twice does not change
  // what SystemRecord answers.
  if (const int32_t rc = Resolve(db, table, t); rc != kOk) return rc;
  systemTables_.emplace_back(db, table);
  return kOk;
}
#endif

// Called at the end of the operations that change state; the checks vanish when NDEBUG is defined.
void Connection::CheckInvariants() const {
#ifndef NDEBUG
  assert(!rollbackOnly_ || transaction_);
  // Checks one direction: the store must not hold a transaction unknown to the connection. The
  // reverse may happen, when the store dropped its transaction after a failure and transaction_
  // still waits for EndTransaction.
  assert(!backend_ || transaction_ || !backend_->InTransaction());
  assert(!LoggedIn() || !backend_ || locks_);
  assert(!reading_ || (readDepth_ > 0 && !transaction_));
#endif
}

// Finds the database by name, compared through UpperAz on both sides, and then requires the number
// to match: a known name with a wrong number gives kBadDatabaseNumber, not kBadDatabaseName.
int32_t Connection::OpenDb(int32_t db, const char* name, int32_t mode) {
  if (!backend_) return kBadConnection;
  if (name == nullptr) return kBadPointer;
  // 1 is the workshop product's mode for its own databases; the store opens both alike.
  if (mode != 0 && mode != 1) return kBadOpenMode;
  const std::string wanted = UpperAz(name);
  for (Database& d : databases_) {
    if (UpperAz(d.entry.name) != wanted) continue;
    if (d.entry.number != db) return kBadDatabaseNumber;
    if (d.open) return kAlreadyOpen;
    // Before the login is checked only the system database opens, to read the user table.
    if (!LoggedIn() && UpperAz(d.entry.name) != kSystemDatabase) return kDatabaseClosed;
    if (const int32_t rc = InjectedFailure(); rc != kOk) return rc;
    if (const int32_t rc = Load(d); rc != kOk) return rc;
    // One fresh state per table, since Resolve indexes this vector by the table's index. Done
    // before `open` is set, so a database that counts as open has its states.
    d.tables.assign(d.dict->Tables().size(), TableState{});
    d.open = true;
    return kOk;
  }
  return kBadDatabaseName;
}

// Hands out a pointer to the bytes held in databases_, not a copy, so it belongs to the connection
// and must not outlive it. An open database is enough; the login is not asked.
int32_t Connection::Description(int32_t db, const std::vector<uint8_t>** dictionary) {
  if (!backend_) return kBadConnection;
  for (Database& d : databases_)
    if (d.open && d.entry.number == db) {
      *dictionary = &d.entry.dictionary;
      return kOk;
    }
  return kDatabaseClosed;
}

// The common first step of the calls that name a table: turns database and table numbers into
// descriptor, navigation state and backend reference. `out` is written on success alone, and its
// pointers lead into databases_. The login is not checked here; callers that need it ask
// separately.
int32_t Connection::Resolve(int32_t db, int32_t table, Target& out) {
  if (!backend_) return kBadConnection;
  Database* found = nullptr;
  for (Database& d : databases_)
    if (d.open && d.entry.number == db) found = &d;
  if (found == nullptr) return kDatabaseClosed;
  const TableDesc* t = found->dict->Table(table);
  if (t == nullptr) return kBadTable;
  out.db = found;
  out.table = t;
  out.state = &found->tables[static_cast<size_t>(t->index)];
  out.ref = TableRef{db, &found->entry.name, t};
  return kOk;
}

// The caller's record must have exactly the table's data size, because its bytes are read and
// written over that whole length afterwards.
int32_t Connection::ResolveSized(int32_t db, int32_t table, int32_t size, Target& out) {
  if (const int32_t rc = Resolve(db, table, out); rc != kOk) return rc;
  return size == out.table->dataSize ? kOk : kBadRecordSize;
}

// Expects a field number that was already checked against the dictionary, and uses its remainder
// by 1000 as the position in the table: 2003 gives 3. With kNoKey the columns are null, so a
// caller that may have no key must test for that, as Step does.
KeyRef Connection::KeyOf(const TableDesc& table, int32_t field) {
  if (field == kNoKey) return KeyRef{kNoKey, false, nullptr};
  const FieldDesc& f = table.fields[static_cast<size_t>(field % 1000)];
  return KeyRef{field, f.IsUnique(), &f.members};
}

// Takes its own copy of the record. `record` often points into buffer_, which the next call
// overwrites.
void Connection::Position(TableState& state, int64_t rowid, const uint8_t* record, size_t size) {
  state.positioned = true;
  state.rowid = rowid;
  state.image.assign(record, record + size);
}

// Sets the order that Step follows and the field that Find, Modify and Delete search by. kNoKey
// returns to insertion order.
int32_t Connection::DefineKey(int32_t db, int32_t table, int32_t field) {
  Target t;
  if (const int32_t rc = Resolve(db, table, t); rc != kOk) return rc;
  if (field != kNoKey) {
    const FieldDesc* f = t.db->dict->Field(*t.table, field);
    if (f == nullptr || !f->IsKey()) return kBadKey;
  }
  // The position stays on its record; its image is refreshed so the new key's value is current.
  if (t.state->positioned && field != t.state->key) {
    // Read into buffer_ first, so that a record deleted meanwhile leaves the old image, and with
    // it the place, untouched.
    buffer_.resize(static_cast<size_t>(t.table->dataSize));
    if (backend_->Read(t.ref, t.state->rowid, buffer_.data())) t.state->image = buffer_;
  }
  t.state->key = field;
  return kOk;
}

// `record` is pointed at buffer_, which later calls reuse, so the caller must take the bytes
// before its next call. When nothing is found the position stays where it was, so reaching the end
// does not lose the place.
int32_t Connection::Step(int32_t db, int32_t table, int32_t size, StepKind kind, const uint8_t** record) {
  if (const int32_t rc = InjectedReadFailure(); rc != kOk) return rc;
  if (const int32_t rc = SystemRecord(db, table); rc != kOk) return rc;
  Target t;
  if (const int32_t rc = ResolveSized(db, table, size, t); rc != kOk) return rc;
  TableState& st = *t.state;
  const KeyRef key = KeyOf(*t.table, st.key);
  buffer_.resize(static_cast<size_t>(size));
  int64_t rowid = 0;
  bool found = false;
  if (kind == StepKind::Current) {
    // Current rereads the row from the store rather than answering the kept image, so a changed
    // record comes back changed and a deleted one gives kNotFound.
    if (!st.positioned) return kNotFound;
    rowid = st.rowid;
    found = backend_->Read(t.ref, rowid, buffer_.data());
  } else if (kind == StepKind::First || kind == StepKind::Last || !st.positioned) {
    // Without a position Next acts as First and Prev as Last.
    const bool forward = kind == StepKind::First || kind == StepKind::Next;
    found = backend_->Edge(t.ref, key, forward ? Direction::Forward : Direction::Backward, &rowid, buffer_.data());
  } else {
    static const std::vector<int> kNone;
    // The place is the key value from the kept image plus the row id, so the row itself need not
    // exist any more. With key values 5, 5 and 7 in rows 1, 4 and 2, Next from row 1 gives row 4
    // and then row 2; the row id decides between the equal fives.
    EncodeColumns(*t.table, st.image.data(), key.columns ? *key.columns : kNone, keyValues_);
    found = backend_->Step(t.ref, key, kind == StepKind::Next ? Direction::Forward : Direction::Backward, keyValues_,
                           st.rowid, &rowid, buffer_.data());
  }
  if (!found) return kNotFound;
  Position(st, rowid, buffer_.data(), buffer_.size());
  *record = buffer_.data();
  return kOk;
}

// `record` is input and output: its key columns give the value sought, and a hit overwrites the
// whole record. On kNotFound both the record and the position are left alone.
int32_t Connection::Find(int32_t db, int32_t table, int32_t size, FindKind kind, uint8_t* record) {
  if (const int32_t rc = InjectedReadFailure(); rc != kOk) return rc;
  if (const int32_t rc = SystemRecord(db, table); rc != kOk) return rc;
  Target t;
  if (const int32_t rc = ResolveSized(db, table, size, t); rc != kOk) return rc;
  TableState& st = *t.state;
  int32_t field = st.key;
  // Falls back to the table's primary field for this search alone; the table's key is not changed
  // by it.
  if (field == kNoKey) field = t.table->PrimaryField();
  if (field < 0) return kKeyMissing;
  const KeyRef key = KeyOf(*t.table, field);
  EncodeColumns(*t.table, record, *key.columns, keyValues_);

  // Next (Prev) finds the first (last) record of that value beyond the position in key order.
  const bool forward = kind != FindKind::Prev;
  const int64_t* beyond = nullptr;
  if (kind != FindKind::Equal && st.positioned) {
    EncodeColumns(*t.table, st.image.data(), *key.columns, otherValues_);
    // Compares the position's value with the one sought. Equal: the search goes on beyond the
    // current row id. Already past it in the direction of search: kNotFound. Standing on 7 and
    // seeking 5, Next finds nothing, while Prev still has the fives ahead and takes the last of
    // them.
    const int c = CompareValueLists(otherValues_, keyValues_);
    if (c == 0)
      beyond = &st.rowid;
    else if ((c > 0) == forward)
      return kNotFound;
  }
  buffer_.resize(static_cast<size_t>(size));
  int64_t rowid = 0;
  if (!backend_->FindEqual(t.ref, key, forward ? Direction::Forward : Direction::Backward, keyValues_, beyond, &rowid,
                           buffer_.data()))
    return kNotFound;
  // An empty buffer may have a null data pointer, which memcpy must not be given even for 0 bytes.
  if (!buffer_.empty()) std::memcpy(record, buffer_.data(), buffer_.size());
  Position(st, rowid, buffer_.data(), buffer_.size());
  return kOk;
}

// Handles New, Modify and Delete. After New and Modify the caller's record is rewritten from the
// encoded values and becomes the position. For the user table the row and its password hash change
// in one write scope, so neither is saved without the other.
int32_t Connection::Write(int32_t db, int32_t table, int32_t size, WriteKind kind, uint8_t* record) {
  Target t;
  if (const int32_t rc = ResolveSized(db, table, size, t); rc != kOk) return rc;
  if (const int32_t rc = MayWrite(); rc != kOk) return rc;
  TableState& st = *t.state;

  // A password written to the user table goes into the store's hash table, never into the row;
  // the slow hash is made before the store is locked for writing.
  const UserTable* users = t.db->users && t.table == t.db->users->table ? &*t.db->users : nullptr;
  // The image to be stored is the caller's record, except in the user table, where it becomes the
  // copy with a blanked password field.
  const uint8_t* image = record;
  std::vector<uint8_t> clean;
  std::string hash;
  if (users && kind != WriteKind::Delete) {
    const std::optional<std::string> password = FieldText(*users->password, record);
    // A name or password that FieldText cannot read as a text is refused before anything is hashed
    // or written.
    if (!FieldText(*users->name, record) || !password) return kTooLong;
    // An empty password leaves `hash` empty, which below means that no password was given: New
    // stores no hash, and Modify keeps the one there.
    if (!password->empty()) hash = HashPassword(*password);
    clean.assign(record, record + size);
    std::memset(clean.data() + users->password->offset, 0, static_cast<size_t>(users->password->length));
    image = clean.data();
  }
  EncodeRecord(*t.table, image, values_);

  // Each return before Commit lets the scope's destructor undo what this call began, if the scope
  // owns the transaction.
  WriteScope scope(*backend_);
  if (kind == WriteKind::New) {
    const int64_t rowid = backend_->Insert(t.ref, values_);
    if (users && !hash.empty()) backend_->SetPasswordHash(users->UserId(image), hash);
    scope.Commit();
    NormaliseRecord(*t.table, values_, record);
    Position(st, rowid, record, static_cast<size_t>(size));
    return kOk;
  }

  // The positioned record when its current-key value is the copy's, else the first record of
  // that value; without a key, the positioned record.
  const KeyRef key = KeyOf(*t.table, st.key);
  int64_t target = 0;
  bool have = false;
  // With two rows of key value 5 and the position on the second, Modify changes the second and not
  // the first. When the key value in the caller's copy differs from the positioned row's, that
  // value chooses the row.
  if (st.key == kNoKey) {
    have = st.positioned;
    target = st.rowid;
  } else {
    EncodeColumns(*t.table, image, *key.columns, keyValues_);
    // Asks the store for the row's present value instead of trusting st.image, which may be older
    // than the row.
    if (st.positioned && backend_->RowHasValue(t.ref, key, st.rowid, keyValues_)) {
      have = true;
      target = st.rowid;
    } else {
      buffer_.resize(static_cast<size_t>(size));
      have = backend_->FindEqual(t.ref, key, Direction::Forward, keyValues_, nullptr, &target, buffer_.data());
    }
  }
  if (!have) return kNotFound;
  int64_t oldUser = 0;
  if (users) {
    buffer_.resize(static_cast<size_t>(size));
    if (!backend_->Read(t.ref, target, buffer_.data())) return kNotFound;
    // Taken before the update, because afterwards the row shows the new id and the hash kept under
    // the old one could not be found.
    oldUser = users->UserId(buffer_.data());
  }
  if (kind == WriteKind::Modify) {
    if (!backend_->Update(t.ref, target, values_)) return kNotFound;
    if (users) {
      const int64_t newUser = users->UserId(image);
      // When user 3 becomes user 8, a given password drops the hash of 3 and stores the new one
      // under 8; without a password the hash of 3 moves to 8. With the id unchanged and no
      // password, the hash is not touched.
      if (!hash.empty()) {
        if (newUser != oldUser) backend_->DropPasswordHash(oldUser);
        backend_->SetPasswordHash(newUser, hash);
      } else if (newUser != oldUser) {
        backend_->MovePasswordHash(oldUser, newUser);
      }
    }
    scope.Commit();
    NormaliseRecord(*t.table, values_, record);
    Position(st, target, record, static_cast<size_t>(size));
    return kOk;
  }
  // The position is not cleared after a delete. If it stood on this record, its image still marks
  // the place for Next and Prev.
  if (!backend_->Delete(t.ref, target)) return kNotFound;
  if (users) backend_->DropPasswordHash(oldUser);
  scope.Commit();
  return kOk;
}

// Empties the table and forgets its position, whose row no longer exists, but keeps the chosen
// key. The position is reset after the commit, so a failure leaves it alone.
int32_t Connection::Truncate(int32_t db, int32_t table) {
  Target t;
  if (const int32_t rc = Resolve(db, table, t); rc != kOk) return rc;
  if (const int32_t rc = MayWrite(); rc != kOk) return rc;
  WriteScope scope(*backend_);
  backend_->Truncate(t.ref);
  // Inside the same scope as the truncation, so the hashes do not outlive their users, nor the
  // other way round.
  if (t.db->users && t.table == t.db->users->table) backend_->DropAllPasswordHashes();
  scope.Commit();
  *t.state = TableState{t.state->key, false, 0, {}};
  return kOk;
}

int32_t Connection::List(int32_t db, int32_t table, int32_t field, ListKind kind, const uint8_t* values,
                         int32_t valuesSize, RecordBlock& out) {
  if (const int32_t rc = InjectedReadFailure(); rc != kOk) return rc;
  Target t;
  if (const int32_t rc = Resolve(db, table, t); rc != kOk) return rc;
  const FieldDesc* f = t.db->dict->Field(*t.table, field);
  if (f == nullptr) return kBadKey;
  const int32_t recSize = t.table->dataSize;
  // AnyOf takes several record images one after the other: with records of 40 bytes, 120 bytes are
  // three values and 100 are refused. The test for recSize above 0 keeps the remainder from
  // dividing by zero. The other kinds take exactly one image.
  const bool sized =
      kind == ListKind::AnyOf ? valuesSize > 0 && recSize > 0 && valuesSize % recSize == 0 : valuesSize == recSize;
  if (!sized) return kBadRecordSize;
  const KeyRef key{field, f->IsUnique(), &f->members};
  if (kind != ListKind::AnyOf) {
    EncodeColumns(*t.table, values, f->members, keyValues_);
    // AnyOf is handled separately below, so whatever is neither Equal nor AtLeast is AtMost here.
    const ListOp op = kind == ListKind::Equal     ? ListOp::Equal
                      : kind == ListKind::AtLeast ? ListOp::AtLeast
                                                  : ListOp::AtMost;
    backend_->List(t.ref, key, op, &keyValues_, nullptr, out);
    // The backend appends and the answer is judged by the whole block, so `out` must come in empty
    // for kNotFound to be right.
    return out.empty() ? kNotFound : kOk;
  }
  // Each record once: distinct values, taken in the field's order.
  std::vector<std::vector<Value>> wanted;
  wanted.reserve(static_cast<size_t>(valuesSize / recSize));
  for (int32_t off = 0; off < valuesSize; off += recSize) {
    EncodeColumns(*t.table, values + off, f->members, keyValues_);
    // Stores a copy, since the next round encodes into keyValues_ again.
    wanted.push_back(keyValues_);
  }
  // Callers often hand the values in order already.
  const auto before = [](const std::vector<Value>& a, const std::vector<Value>& b) {
    return CompareValueLists(a, b) < 0;
  };
  if (!std::is_sorted(wanted.begin(), wanted.end(), before)) std::sort(wanted.begin(), wanted.end(), before);
  // std::unique drops equal neighbours only, which is why the sort comes first: 7, 5, 7 becomes 5,
  // 7, 7 and then 5, 7. With a value left in twice, its records would be listed twice.
  wanted.erase(std::unique(wanted.begin(), wanted.end(),
                           [](const std::vector<Value>& a, const std::vector<Value>& b) {
                             return CompareValueLists(a, b) == 0;
                           }),
               wanted.end());
  backend_->ListAnyOf(t.ref, key, wanted, out);
  return out.empty() ? kNotFound : kOk;
}

// Both bounds are whole record images of the table's size, of which just the field's columns
// count. They are handed on as given, without a check here that `lower` comes first.
int32_t Connection::Between(int32_t db, int32_t table, int32_t field, int32_t size, const uint8_t* lower,
                            const uint8_t* upper, RecordBlock& out) {
  Target t;
  if (const int32_t rc = ResolveSized(db, table, size, t); rc != kOk) return rc;
  const FieldDesc* f = t.db->dict->Field(*t.table, field);
  if (f == nullptr) return kBadKey;
  EncodeColumns(*t.table, lower, f->members, keyValues_);
  // A second buffer, because both bounds are needed at the same time in the call below.
  EncodeColumns(*t.table, upper, f->members, otherValues_);
  const KeyRef key{field, f->IsUnique(), &f->members};
  backend_->List(t.ref, key, ListOp::Between, &keyValues_, &otherValues_, out);
  return out.empty() ? kNotFound : kOk;
}

int32_t Connection::All(int32_t db, int32_t table, RecordBlock& out) {
  if (const int32_t rc = InjectedReadFailure(); rc != kOk) return rc;
  Target t;
  if (const int32_t rc = Resolve(db, table, t); rc != kOk) return rc;
  backend_->List(t.ref, KeyOf(*t.table, kNoKey), ListOp::All, nullptr, nullptr, out);
  return out.empty() ? kNotFound : kOk;
}

// Checks and resolves all members before the backend is asked, so a bad member costs no query.
// Member 0 gives the list and its key; each later one names an earlier member as its master.
int32_t Connection::Joined(int32_t kind, int32_t size, const uint8_t* value, int32_t memberCount,
                           const QelDbJoinMember* members, RecordBlock& out) {
  if (const int32_t rc = InjectedReadFailure(); rc != kOk) return rc;
  if (memberCount < 1 || memberCount > QELDB_JOIN_MEMBERS) return kBadOperation;
  // ListOp::All stands for an unknown `kind` here and is refused right after.
  const ListOp op = kind == QELDB_JOIN_EQUAL      ? ListOp::Equal
                    : kind == QELDB_JOIN_AT_LEAST ? ListOp::AtLeast
                    : kind == QELDB_JOIN_AT_MOST  ? ListOp::AtMost
                                                  : ListOp::All;
  if (op == ListOp::All) return kBadOperation;
  std::vector<JoinMember> joined(static_cast<size_t>(memberCount));
  // Kept for all members, because a later one looks up its master's dictionary and table in here.
  std::vector<Target> targets(static_cast<size_t>(memberCount));
  KeyRef key{};
  for (int32_t m = 0; m < memberCount; ++m) {
    const QelDbJoinMember& in = members[m];
    JoinMember& j = joined[static_cast<size_t>(m)];
    Target& t = targets[static_cast<size_t>(m)];
    if (const int32_t rc = Resolve(in.db, in.table, t); rc != kOk) return rc;
    j.table = t.ref;
    if (in.fieldCount < 0) return kBadOperation;
    if (in.fieldCount > 0 && in.fields == nullptr) return kBadPointer;
    // Only data fields have bytes of their own to answer.
    for (int32_t i = 0; i < in.fieldCount; ++i) {
      const FieldDesc* f = t.db->dict->Field(*t.table, in.fields[i]);
      if (f == nullptr || !f->IsData()) return kBadKey;
      j.columns.push_back(f->column);
    }
    // `field` has two uses: for member 0 it is the key the list is ordered and selected by, for a
    // later member the field that must equal the master's.
    const FieldDesc* f = t.db->dict->Field(*t.table, in.field);
    if (f == nullptr) return kBadKey;
    if (m == 0) {
      if (size != t.table->dataSize) return kBadRecordSize;
      // The columns pointer leads into the dictionary and not to a loop variable, so the key stays
      // valid after the loop.
      key = KeyRef{in.field, f->IsUnique(), &f->members};
      EncodeColumns(*t.table, value, f->members, keyValues_);
      continue;
    }
    // A link pairs two data fields that hold values of one kind.
    if (in.master < 0 || in.master >= m) return kBadRelation;
    // The master's index is below m at this point, so its target is already resolved: member 2 may
    // hang under 0 or 1, not under itself. This also rules out circles.
    const Target& master = targets[static_cast<size_t>(in.master)];
    const FieldDesc* mf = master.db->dict->Field(*master.table, in.masterField);
    if (mf == nullptr) return kBadKey;
    if (!f->IsData() || !mf->IsData() || !SameKind(*f, *mf)) return kBadRelation;
    j.master = in.master;
    j.linkColumn = f->column;
    j.masterColumn = mf->column;
  }
  backend_->ListJoined(joined, key, op, keyValues_, out);
  return out.empty() ? kNotFound : kOk;
}

// An empty table gives kNotFound, but the count of 0 is still written. More rows than an int32_t
// can hold are answered as INT32_MAX.
int32_t Connection::Count(int32_t db, int32_t table, int32_t* count) {
  Target t;
  if (const int32_t rc = Resolve(db, table, t); rc != kOk) return rc;
  const int64_t n = backend_->Count(t.ref);
  *count = static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
  return n == 0 ? kNotFound : kOk;
}

int32_t Connection::ServerTime(uint32_t* seconds) {
  if (!backend_) return kBadConnection;
  *seconds = backend_->ServerTime();
  return kOk;
}

// Begins the transaction that later writes join through WriteScope. A second begin is refused
// rather than counted, unlike the nested read transactions.
int32_t Connection::BeginTransaction(int32_t lockBytes, const void* lockItems) {
  if (!backend_) return kBadConnection;
  // Lock items are checked for their shape only: every write takes the whole store anyway.
  if (const int32_t rc = CheckLockItems(lockBytes, lockItems); rc != kOk) return rc;
  if (!LoggedIn()) return kDatabaseClosed;
  if (transaction_) return kTransactionActive;
  if (const int32_t rc = InjectedFailure(); rc != kOk) return rc;
  // The snapshot must end before the store begins to write. readDepth_ stays, so the matching
  // EndRead calls still succeed, but the snapshot is not taken up again after the transaction.
  LeaveRead();
  backend_->Begin();
  // Set after Begin returned, so a begin that throws leaves no transaction recorded.
  transaction_ = true;
  rollbackOnly_ = false;
  CheckInvariants();
  return kOk;
}

// The first begin outside a write transaction opens the snapshot; others add to the count. The
// count rises last, so a backend that throws leaves it as it was.
int32_t Connection::BeginRead() {
  if (!backend_) return kBadConnection;
  // Refused at the largest value, since one more would overflow the counter.
  if (readDepth_ == INT32_MAX) return kBadOperation;
  // Inside a write transaction the reads see one state already.
  if (readDepth_ == 0 && !transaction_) {
    backend_->BeginRead();
    reading_ = true;
  }
  ++readDepth_;
  CheckInvariants();
  return kOk;
}

int32_t Connection::EndRead() {
  if (!backend_) return kBadConnection;
  if (readDepth_ == 0) return kNoTransaction;
  // After two begins the first EndRead just lowers the count to 1, and the second ends the
  // snapshot. If a write ended it earlier, LeaveRead finds nothing to do.
  if (--readDepth_ == 0) LeaveRead();
  CheckInvariants();
  return kOk;
}

// Ends the snapshot without touching readDepth_, so it serves both the last EndRead and a write
// that comes in between. The flag falls before the backend is called, so an exception there does
// not leave it set.
void Connection::LeaveRead() {
  if (!reading_) return;
  reading_ = false;
  backend_->EndRead();
}

// Adds nothing: it checks the items' shape and that a transaction is open.
int32_t Connection::AddToTransaction(int32_t lockBytes, const void* lockItems) {
  if (!backend_) return kBadConnection;
  if (const int32_t rc = CheckLockItems(lockBytes, lockItems); rc != kOk) return rc;
  return transaction_ ? kOk : kNoTransaction;
}

int32_t Connection::EndTransaction(bool commit) {
  if (!backend_) return kBadConnection;
  if (!transaction_) return kNoTransaction;
  // Worked out before the flags are cleared below. They are cleared at once so that each way out,
  // exceptions included, leaves the connection without a transaction.
  const bool failed = rollbackOnly_ || !backend_->InTransaction();
  transaction_ = false;
  rollbackOnly_ = false;
  if (!commit || failed) {
    // A transaction that went with the connection saved nothing; the answer says which.
    const bool lost = StoreLost(false);
    // On a lost connection there is nothing left to roll back.
    if (!lost) backend_->Rollback();
    CheckInvariants();
    // A requested rollback is a success even when the connection is gone. A requested commit that
    // could not happen is answered with kBadConnection or kSaveFailed, never with kOk.
    return !commit ? kOk : lost ? kBadConnection : kSaveFailed;
  }
  if (const int32_t rc = InjectedFailure(); rc != kOk) {
    backend_->Rollback();
    CheckInvariants();
    return rc;
  }
  try {
    backend_->PrepareCommit();
    backend_->Commit();
  } catch (const StoreError& e) {
    // When the connection breaks here, the store may have committed without its answer arriving,
    // so the outcome is asked for. With other errors the transaction is rolled back and the error
    // goes on to the caller.
    if (e.Code() == kBadConnection) return SettleCutCommit(e.what());
    backend_->Rollback();
    throw;
  } catch (...) {
    backend_->Rollback();
    throw;
  }
  CheckInvariants();
  return kOk;
}

// Turns a commit cut off by a lost connection into one of three answers, and puts the story
// together in reason_: the cut, the outcome and what the new connection's checks found.
int32_t Connection::SettleCutCommit(const std::string& cut) {
  std::string found;
  Backend::CutCommit outcome = Backend::CutCommit::Unknown;
  try {
    outcome = backend_->SettleCutCommit(found);
  } catch (const StoreError& e) {
    // Not the station any more: neither asked nor written into.
    Close(e.Code(), e.what());
    reason_ = "the connection was lost at the commit, and it is not known whether it committed: " + reason_;
    return kCommitUnknown;
  }
  std::string lost;
  if (!StoreLost(false)) {
    // Connected again: the checks of every new connection, whose findings stand beside the answer.
    Reattach();
    lost = reason_;
  }
  const char* said = outcome == Backend::CutCommit::Saved      ? "it committed"
                     : outcome == Backend::CutCommit::NotSaved ? "it did not commit"
                                                               : "it is not known whether it committed";
  std::string at = cut;
  while (!at.empty() && (at.back() == '\n' || at.back() == ' ')) at.pop_back();
  reason_ = "the connection was lost at the commit (" + at + "): " + said + " (" + found + ")";
  if (!lost.empty()) reason_ += "; " + lost;
  std::fprintf(stderr, "qeldbcli: %s\n", reason_.c_str());
  CheckInvariants();
  // The caller can tell the cases apart: kOk although the connection broke, kBadConnection when
  // nothing was saved, and kCommitUnknown when it has to look at the data itself.
  return outcome == Backend::CutCommit::Saved      ? kOk
         : outcome == Backend::CutCommit::NotSaved ? kBadConnection
                                                   : kCommitUnknown;
}

int32_t Connection::SetRollbackOnly() {
  if (!backend_) return kBadConnection;
  if (!transaction_) return kNoTransaction;
  // Stays set until EndTransaction, where even a requested commit then ends in a rollback.
  rollbackOnly_ = true;
  return kOk;
}

// The number is passed on as given; no row is looked up. MayWrite is not involved, so taking a
// lock does not end a read snapshot here.
int32_t Connection::LockRecord(int32_t db, int32_t table, int32_t number) {
  Target t;
  if (const int32_t rc = Resolve(db, table, t); rc != kOk) return rc;
  if (!LoggedIn()) return kDatabaseClosed;
  return locks_->Lock(db, table, number);
}

int32_t Connection::UnlockRecord(int32_t db, int32_t table, int32_t number) {
  Target t;
  if (const int32_t rc = Resolve(db, table, t); rc != kOk) return rc;
  if (!LoggedIn()) return kDatabaseClosed;
  return locks_->Unlock(db, table, number);
}

// `holder` must have room for kHolderSize bytes. It is written only when somebody holds the lock.
int32_t Connection::WhoMadeLock(int32_t db, int32_t table, int32_t number, char* holder) {
  if (holder == nullptr) return kBadPointer;
  Target t;
  if (const int32_t rc = Resolve(db, table, t); rc != kOk) return rc;
  if (!LoggedIn()) return kDatabaseClosed;
  const std::optional<std::string> name = locks_->Holder(db, table, number);
  if (!name) return kNotFound;
  // Zeroed first and then filled up to the last byte but one, so the name ends in a zero even when
  // it had to be cut.
  std::memset(holder, 0, kHolderSize);
  std::memcpy(holder, name->data(), std::min(name->size(), kHolderSize - 1));
  return kOk;
}

int32_t Connection::NextId(const char* name, int32_t* value) {
  if (name == nullptr || value == nullptr) return kBadPointer;
  if (!backend_) return kBadConnection;
  if (const int32_t rc = MayWrite(); rc != kOk) return rc;
  // Inside the connection's transaction when one is open, so a rollback takes the value back.
  WriteScope scope(*backend_);
  const std::optional<int64_t> next = backend_->NextCounter(UpperAz(name), kCounterLimit);
  // Returns without a commit, so a transaction begun by this scope is rolled back. The limit of
  // 999999999 also makes the cast below lossless.
  if (!next) return kIdExhausted;
  scope.Commit();
  *value = static_cast<int32_t>(*next);
  return kOk;
}

int32_t Connection::NewBlob(int32_t size, const void* data, int32_t* id) {
  // An empty object may come with a null pointer; a size above 0 may not.
  if (id == nullptr || size < 0 || (size > 0 && data == nullptr)) return kBadPointer;
  if (!backend_) return kBadConnection;
  if (const int32_t rc = MayWrite(); rc != kOk) return rc;
  WriteScope scope(*backend_);
  const int64_t lob = backend_->InsertLob(static_cast<const uint8_t*>(data), static_cast<size_t>(size));
  // The caller receives a 32-bit identifier. The throw comes before Commit, so a scope that owns
  // its transaction takes the new object back.
  if (lob > INT32_MAX) throw StoreError(kServerError, "large-object identifiers used up");
  scope.Commit();
  *id = static_cast<int32_t>(lob);
  return kOk;
}

int32_t Connection::DelBlob(int32_t id) {
  if (!backend_) return kBadConnection;
  if (const int32_t rc = MayWrite(); rc != kOk) return rc;
  // The change is a single store call, so there is no second step that a WriteScope would have to
  // tie to it.
  return backend_->DeleteLob(id) ? kOk : kNotFound;
}

int32_t Connection::FindBlob(int32_t id, std::vector<uint8_t>& out) {
  if (!backend_) return kBadConnection;
  if (!LoggedIn()) return kDatabaseClosed;
  return backend_->ReadLob(id, out) ? kOk : kNotFound;
}

// `address` goes in as the wish and comes out as the place used; it is written after the commit,
// so a failed call leaves the caller's old address.
int32_t Connection::WriteData(int32_t size, const void* data, int32_t* address, int32_t kind, int32_t mode) {
  if (address == nullptr || size < 0 || (size > 0 && data == nullptr)) return kBadPointer;
  if (!backend_) return kBadConnection;
  if (const int32_t rc = MayWrite(); rc != kOk) return rc;
  const auto* bytes = static_cast<const uint8_t*>(data);
  WriteScope scope(*backend_);
  // The address of a block of the same kind is rewritten; any other address gets a new block.
  int64_t stored = *address;
  // An address of 0 or below goes straight to the insert. For 12, the block is replaced if the
  // store has one there that fits; otherwise a new block is made and the caller gets its address
  // instead of 12.
  if (stored <= 0 || !backend_->ReplaceFileBlob(stored, mode, kind, bytes, static_cast<size_t>(size))) {
    stored = backend_->InsertFileBlob(mode, kind, bytes, static_cast<size_t>(size));
    if (stored > INT32_MAX) throw StoreError(kServerError, "file-blob addresses used up");
  }
  scope.Commit();
  *address = static_cast<int32_t>(stored);
  return kOk;
}

int32_t Connection::FindData(int32_t requested, int32_t address, int32_t kind, int32_t mode,
                             std::vector<uint8_t>& out) {
  // A negative size would turn into a huge one when cast to size_t below, and the limit on the
  // bytes read would be gone.
  if (requested < 0) return kBadPointer;
  if (!backend_) return kBadConnection;
  if (!LoggedIn()) return kDatabaseClosed;
  return backend_->ReadFileBlob(address, mode, kind, static_cast<size_t>(requested), out) ? kOk : kNotFound;
}

int32_t Connection::CompanyDataFile(std::vector<uint8_t>& out) {
  if (!backend_) return kBadConnection;
  if (!LoggedIn()) return kDatabaseClosed;
  const std::optional<CompanyData> data = backend_->ReadCompanyData();
  if (!data) return kNotFound;
  // The setting is read on each call, and `out` is replaced rather than added to.
  out = CompanyBlock(*data, win::InstallationSetting("STAVELO_COMPANY_DATA_KEY", "CompanyDataKey").value_or(""));
  return kOk;
}

int32_t Connection::BookmarkCreate(int32_t db, int32_t table, int32_t* id) {
  if (id == nullptr) return kBadPointer;
  Target t;
  if (const int32_t rc = Resolve(db, table, t); rc != kOk) return rc;
  // Identifiers run from 1 to INT32_MAX and then start again at 1, passing over those still in
  // use. The comparison before the addition keeps the counter from overflowing.
  while (bookmarks_.count(nextBookmark_) != 0 || nextBookmark_ <= 0)
    nextBookmark_ = nextBookmark_ >= INT32_MAX ? 1 : nextBookmark_ + 1;
  *id = nextBookmark_;
  bookmarks_.emplace(nextBookmark_, Bookmark{db, table});
  nextBookmark_ = nextBookmark_ >= INT32_MAX ? 1 : nextBookmark_ + 1;
  return kOk;
}

int32_t Connection::BookmarkDrop(int32_t id) {
  if (!backend_) return kBadConnection;
  return bookmarks_.erase(id) != 0 ? kOk : kNotFound;
}

// Operation 0 notes the table's present place, operation 1 goes back to it; both are the numeric
// values, not the digit characters. The table is resolved anew each time, so its database must be
// open.
int32_t Connection::BookmarkOperation(int32_t id, char operation) {
  if (!backend_) return kBadConnection;
  auto it = bookmarks_.find(id);
  if (it == bookmarks_.end()) return kNotFound;
  Bookmark& b = it->second;
  Target t;
  if (const int32_t rc = Resolve(b.db, b.table, t); rc != kOk) return rc;
  TableState& st = *t.state;
  if (operation == 0) {
    b.set = true;
    // The lack of a position is noted as well. Going back to such a bookmark gives kNotFound and
    // leaves the table where it stands.
    b.positioned = st.positioned;
    b.rowid = st.rowid;
    return kOk;
  }
  if (operation != 1) return kBadOperation;
  if (!b.set || !b.positioned) return kNotFound;
  buffer_.resize(static_cast<size_t>(t.table->dataSize));
  // The row is read again, so the position gets its present image. If it was deleted meanwhile,
  // the answer is kNotFound and the table keeps its place. The table's key is not part of a
  // bookmark and stays as it is now.
  if (!backend_->Read(t.ref, b.rowid, buffer_.data())) return kNotFound;
  Position(st, b.rowid, buffer_.data(), buffer_.size());
  return kOk;
}

}  // namespace qeldb
