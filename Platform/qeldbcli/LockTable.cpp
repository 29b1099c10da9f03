// States of a lock row: absent -> held by a living owner -> absent again (Unlock, the owner's
// release, or Reclaim once the owner's process is gone). Every change runs in one write
// transaction of the lock file, so two takers never both see a lock as free. Invariants:
//   1. An owner takes locks only after its byte of the owners file is locked.
//   2. A lock row whose owner's byte is free belongs to a dead owner and may be removed.
#include "LockTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "ResultCodes.h"
#include "SqliteBackend_p.h"
#include "TextCodec.h"
#include "Win/DataFolder.h"

namespace qeldb {

namespace {

using sqlite::Use;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS qeldb_owner (id INTEGER PRIMARY KEY AUTOINCREMENT, user TEXT NOT NULL,"
    " workplace TEXT NOT NULL, pid INTEGER NOT NULL);\n"
    "CREATE TABLE IF NOT EXISTS qeldb_lock (db INTEGER NOT NULL, tab INTEGER NOT NULL, num INTEGER NOT NULL,"
    " owner INTEGER NOT NULL, PRIMARY KEY (db, tab, num)) WITHOUT ROWID;\n"
    "CREATE INDEX IF NOT EXISTS qeldb_lock_owner ON qeldb_lock (owner);";

// A file this library creates next to the station: private, and never through a symbolic link;
// one another account planted there is refused.
int OpenPrivate(const std::string& path) {
  std::string why;
  const int fd = win::OpenPrivateFile(path, O_RDWR, &why);
  if (fd >= 0) return fd;
  // The caller sees only the code; whoever must remove the file needs its name.
  std::fprintf(stderr, "qeldbcli: %s\n", why.c_str());
  throw StoreError(kFileWriteError, why);
}

// The path of a file beside the station through the real path of its folder. The folders above
// the station may be links (a home on another disk); SQLite refuses a link anywhere in a path it
// opens without following links, so it gets this path, and the file itself is still opened
// without following a link.
std::string Beside(const std::string& stationPath, const char* suffix) {
  const size_t slash = stationPath.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : stationPath.substr(0, slash);
  const std::string name = (slash == std::string::npos ? stationPath : stationPath.substr(slash + 1)) + suffix;
  char* real = ::realpath(folder.c_str(), nullptr);
  if (real == nullptr) {
    const std::string why = "cannot reach the folder " + folder + ": " + std::strerror(errno);
    std::fprintf(stderr, "qeldbcli: %s\n", why.c_str());
    throw StoreError(kFileWriteError, why);
  }
  std::string path = real;
  std::free(real);
  if (path.back() != '/') path += '/';
  return path + name;
}

struct flock Byte(int16_t type, int64_t owner) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(owner);
  fl.l_len = 1;
  return fl;
}

// Binds a lock's place, the first three parameters of every statement on the lock rows.
void BindPlace(sqlite3_stmt* s, int32_t db, int32_t table, int32_t number) {
  sqlite3_bind_int(s, 1, db);
  sqlite3_bind_int(s, 2, table);
  sqlite3_bind_int(s, 3, number);
}

bool Step(sqlite3* db, sqlite3_stmt* s) {
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  sqlite::Throw(db, rc, true);
}

// BEGIN IMMEDIATE for the life of the object, rolled back unless committed.
class WriteTx {
public:
  explicit WriteTx(sqlite3* db) : db_(db) { Exec("BEGIN IMMEDIATE"); }
  ~WriteTx() {
    if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  WriteTx(const WriteTx&) = delete;
  WriteTx& operator=(const WriteTx&) = delete;
  void Commit() {
    Exec("COMMIT");
    open_ = false;
  }

private:
  void Exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) sqlite::Throw(db_, rc, true);
  }
  sqlite3* db_;
  bool open_ = true;
};

}  // namespace

LockTable::LockTable(const std::string& stationPath, int busyTimeoutMs, const std::string& user,
                     const std::string& workplace) {
  const std::string lockPath = Beside(stationPath, "-locks");
  ::close(OpenPrivate(lockPath));
  ownersFd_ = OpenPrivate(Beside(stationPath, "-lockowners"));
  try {
    const int rc = sqlite3_open_v2(lockPath.c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) sqlite::Throw(db_, rc, true);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    // Locks need no durability past a crash: every owner of a crashed machine is gone with it.
    // Two workplaces switching a new file to WAL at once: SQLite answers one of them "busy" at
    // once instead of waiting (its lock upgrade would deadlock), so that one tries again.
    for (int waited = 0;; waited += 10) {
      const int jrc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
      if (jrc == SQLITE_OK) break;
      if ((jrc & 0xFF) != SQLITE_BUSY || waited >= busyTimeoutMs) sqlite::Throw(db_, jrc, true);
      ::usleep(10000);
    }
    Exec("PRAGMA synchronous=NORMAL");
    {
      WriteTx tx(db_);
      Exec(kSchema);
      tx.Commit();
    }
    std::string userUtf8, workplaceUtf8;
    AppendUtf8(userUtf8, user.data(), user.size());
    AppendUtf8(workplaceUtf8, workplace.data(), workplace.size());
    WriteTx tx(db_);
    Sweep();
    sqlite3_stmt* s = Prepare("INSERT INTO qeldb_owner (user, workplace, pid) VALUES (?1, ?2, ?3)");
    {
      Use use(s);
      sqlite3_bind_text(s, 1, userUtf8.data(), static_cast<int>(userUtf8.size()), SQLITE_STATIC);
      sqlite3_bind_text(s, 2, workplaceUtf8.data(), static_cast<int>(workplaceUtf8.size()), SQLITE_STATIC);
      sqlite3_bind_int64(s, 3, static_cast<int64_t>(::getpid()));
      Step(db_, s);
    }
    owner_ = sqlite3_last_insert_rowid(db_);
    // Taken before the commit: nobody sees the new owner without its byte locked.
    struct flock fl = Byte(F_WRLCK, owner_);
    if (::fcntl(ownersFd_, F_OFD_SETLK, &fl) != 0) throw StoreError(kServerError, "owner byte taken");
    tx.Commit();
  } catch (...) {
    Close();
    throw;
  }
}

LockTable::~LockTable() {
  try {
    WriteTx tx(db_);
    Reclaim(owner_);
    tx.Commit();
  } catch (...) {
    // The byte is released below all the same, so the rows are reclaimed by the next taker.
  }
  Close();
}

void LockTable::Close() {
  for (auto& [sql, s] : statements_) sqlite3_finalize(s);
  statements_.clear();
  sqlite3_close_v2(db_);
  ::close(ownersFd_);
}

sqlite3_stmt* LockTable::Prepare(const char* sql) {
  if (auto it = statements_.find(sql); it != statements_.end()) return it->second;
  sqlite3_stmt* s = nullptr;
  const int rc = sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
  if (rc != SQLITE_OK) sqlite::Throw(db_, rc, false);
  statements_.emplace(sql, s);
  return s;
}

void LockTable::Exec(const char* sql) {
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) sqlite::Throw(db_, rc, true);
}

bool LockTable::Alive(int64_t owner) const {
  struct flock fl = Byte(F_WRLCK, owner);
  // When the kernel cannot tell, the owner counts as living: better refuse than take a lock.
  if (::fcntl(ownersFd_, F_OFD_GETLK, &fl) != 0) return true;
  return fl.l_type != F_UNLCK;
}

void LockTable::Reclaim(int64_t owner) {
  for (const char* sql : {"DELETE FROM qeldb_lock WHERE owner=?1", "DELETE FROM qeldb_owner WHERE id=?1"}) {
    sqlite3_stmt* s = Prepare(sql);
    Use use(s);
    sqlite3_bind_int64(s, 1, owner);
    Step(db_, s);
  }
}

void LockTable::Sweep() {
  std::vector<int64_t> owners;
  sqlite3_stmt* s = Prepare("SELECT id FROM qeldb_owner UNION SELECT DISTINCT owner FROM qeldb_lock");
  {
    Use use(s);
    while (Step(db_, s)) owners.push_back(sqlite3_column_int64(s, 0));
  }
  for (int64_t o : owners)
    if (!Alive(o)) Reclaim(o);
}

int32_t LockTable::Lock(int32_t db, int32_t table, int32_t number) {
  WriteTx tx(db_);
  sqlite3_stmt* find = Prepare("SELECT owner FROM qeldb_lock WHERE db=?1 AND tab=?2 AND num=?3");
  std::optional<int64_t> holder;
  {
    Use use(find);
    BindPlace(find, db, table, number);
    if (Step(db_, find)) holder = sqlite3_column_int64(find, 0);
  }
  if (holder == owner_) return kOk;
  if (holder) {
    if (Alive(*holder)) return kDuplicate;
    Reclaim(*holder);
  }
  sqlite3_stmt* add = Prepare("INSERT INTO qeldb_lock (db, tab, num, owner) VALUES (?1, ?2, ?3, ?4)");
  {
    Use use(add);
    BindPlace(add, db, table, number);
    sqlite3_bind_int64(add, 4, owner_);
    Step(db_, add);
  }
  tx.Commit();
  return kOk;
}

int32_t LockTable::Unlock(int32_t db, int32_t table, int32_t number) {
  sqlite3_stmt* s = Prepare("DELETE FROM qeldb_lock WHERE db=?1 AND tab=?2 AND num=?3 AND owner=?4");
  Use use(s);
  BindPlace(s, db, table, number);
  sqlite3_bind_int64(s, 4, owner_);
  Step(db_, s);
  return sqlite3_changes(db_) > 0 ? kOk : kNotFound;
}

std::optional<std::string> LockTable::Holder(int32_t db, int32_t table, int32_t number) {
  WriteTx tx(db_);
  sqlite3_stmt* s = Prepare(
      "SELECT l.owner, o.user FROM qeldb_lock l LEFT JOIN qeldb_owner o ON o.id = l.owner"
      " WHERE l.db=?1 AND l.tab=?2 AND l.num=?3");
  int64_t holder = 0;
  std::string name;
  {
    Use use(s);
    BindPlace(s, db, table, number);
    if (!Step(db_, s)) return std::nullopt;
    holder = sqlite3_column_int64(s, 0);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    name = Cp1250Of(text, text ? static_cast<size_t>(sqlite3_column_bytes(s, 1)) : 0);
  }
  if (holder != owner_ && !Alive(holder)) {
    Reclaim(holder);
    tx.Commit();
    return std::nullopt;
  }
  return name;
}

}  // namespace qeldb
