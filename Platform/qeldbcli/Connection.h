// One client connection: its user and login state, the databases it has open, per table the
// current key and the current record (the position), its transaction, record locks, bookmarks.
// Turns the calls into store requests and answers with the library's result codes; StoreError
// carries failures of the store through.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Backend.h"
#include "Dictionary.h"
#include "QelDbApi/QelDbFunctions.h"
#include "ResultCodes.h"
#include "Users.h"

namespace qeldb {

enum class StepKind { First, Prev, Next, Last, Current };
enum class FindKind { Equal, Next, Prev };
enum class WriteKind { New, Modify, Delete };
enum class ListKind { Equal, AnyOf, AtLeast, AtMost };

class Connection {
public:
  static constexpr size_t kHolderSize = 32;

  // block: the user block of QelDbApi/UserBlock.h, at any alignment.
  int32_t InitUser(const uint8_t* block);
  // Asked before every call. A store connection that was lost (a server stopped or restarted) is
  // made anew when no transaction or read snapshot is open: the login, the workplace's entry and
  // the record locks are checked or taken again, and what could not be is reported (the reason,
  // standard error), never assumed. kOk, or the code the call answers instead of running: 10015
  // while no new connection can be made, 10004 (10070) once the login (the station) is gone.
  int32_t Revive();
  // Why the connection's last call failed, as the store or the server library said it (UTF-8;
  // addresses and passwords never reach it); empty when it gave no reason.
  const std::string& Reason() const { return reason_; }
  void SetReason(std::string reason) { reason_ = std::move(reason); }
  void ClearReason() { reason_.clear(); }
  int32_t SetCode(int32_t length, const char* code);
  int32_t CheckLogin() const;
  // The logged-in user's account id and name (at most 31 bytes and a terminator into 32 bytes).
  int32_t LoginUser(int32_t* userId, char* name) const;
  int32_t OpenDb(int32_t db, const char* name, int32_t mode);
  int32_t Description(int32_t db, const std::vector<uint8_t>** dictionary);

  int32_t DefineKey(int32_t db, int32_t table, int32_t field);
  // On success `*record` points at the connection's copy of the record read.
  int32_t Step(int32_t db, int32_t table, int32_t size, StepKind kind, const uint8_t** record);
  // Reads the key value from `record` and, when found, overwrites it with the record.
  int32_t Find(int32_t db, int32_t table, int32_t size, FindKind kind, uint8_t* record);
  int32_t Write(int32_t db, int32_t table, int32_t size, WriteKind kind, uint8_t* record);
  int32_t Truncate(int32_t db, int32_t table);

  // Lists append whole records to `out`; `values` holds `valuesSize` bytes of value records.
  int32_t List(int32_t db, int32_t table, int32_t field, ListKind kind, const uint8_t* values, int32_t valuesSize,
               RecordBlock& out);
  int32_t Between(int32_t db, int32_t table, int32_t field, int32_t size, const uint8_t* lower, const uint8_t* upper,
                  RecordBlock& out);
  int32_t All(int32_t db, int32_t table, RecordBlock& out);
  // A joined list (QelDbFn_FindJoined): `value` holds `size` bytes, one record of the first
  // member's table; the rows are appended to `out`.
  int32_t Joined(int32_t kind, int32_t size, const uint8_t* value, int32_t memberCount, const QelDbJoinMember* members,
                 RecordBlock& out);
  int32_t Count(int32_t db, int32_t table, int32_t* count);
  int32_t ServerTime(uint32_t* seconds);

  // The one transaction of the connection, over every database and the blobs.
  int32_t BeginTransaction(int32_t lockBytes, const void* lockItems);
  int32_t AddToTransaction(int32_t lockBytes, const void* lockItems);
  int32_t EndTransaction(bool commit);
  int32_t SetRollbackOnly();
  bool InTransaction() const { return transaction_; }
  // A read snapshot over several calls (a view's load): the calls between see one state of the
  // store; a write or a write transaction ends it early. Nested begins count.
  int32_t BeginRead();
  int32_t EndRead();

  int32_t LockRecord(int32_t db, int32_t table, int32_t number);
  int32_t UnlockRecord(int32_t db, int32_t table, int32_t number);
  // Writes the holder's name (at most 31 bytes and a terminator) into 32 bytes at `holder`.
  int32_t WhoMadeLock(int32_t db, int32_t table, int32_t number, char* holder);

  int32_t NextId(const char* name, int32_t* value);

  int32_t NewBlob(int32_t size, const void* data, int32_t* id);
  int32_t DelBlob(int32_t id);
  int32_t FindBlob(int32_t id, std::vector<uint8_t>& out);
  int32_t WriteData(int32_t size, const void* data, int32_t* address, int32_t kind, int32_t mode);
  int32_t FindData(int32_t requested, int32_t address, int32_t kind, int32_t mode, std::vector<uint8_t>& out);
  int32_t CompanyDataFile(std::vector<uint8_t>& out);

  int32_t BookmarkCreate(int32_t db, int32_t table, int32_t* id);
  int32_t BookmarkDrop(int32_t id);
  int32_t BookmarkOperation(int32_t id, char operation);

#ifdef QELDB_FAILURE_SWITCH
  // Test builds only: the nth store write, database open or transaction begin from now answers
  // `code` instead of happening (a commit that fails rolls back); nth 0 switches it off.
  int32_t FailNthWrite(int32_t nth, int32_t code);
  // The same for record reads (finds, steps, lists): the nth read from now answers `code`.
  int32_t FailNthRead(int32_t nth, int32_t code);
  // Test builds only: as a server that went away (`cut`) and came back (not): while cut, the
  // store's transaction and snapshot are gone and every call but those that end them answers
  // 10015; once back, the next call connects again as after a real loss.
  int32_t CutConnection(bool cut);
  // Test builds only: the connection's record reads of that table answer 10025 from now, as the
  // workshop product's server answers for its system records; 10018 for a table not described.
  int32_t MarkSystemTable(int32_t db, int32_t table);
#endif

private:
  struct TableState {
    int32_t key = kNoKey;
    bool positioned = false;
    int64_t rowid = 0;
    std::vector<uint8_t> image;  // the positioned record as last read or written
  };
  struct Database {
    CatalogueEntry entry;
    std::optional<Dictionary> dict;  // parsed when first opened, or at the login for SYSDB
    std::optional<UserTable> users;  // SYSDB's user table
    bool open = false;
    std::vector<TableState> tables;
  };
  struct Target {
    Database* db;
    const TableDesc* table;
    TableState* state;
    TableRef ref;
  };
  struct Bookmark {
    int32_t db;
    int32_t table;
    bool set = false;
    bool positioned = false;
    int64_t rowid = 0;
  };

  int32_t Resolve(int32_t db, int32_t table, Target& out);
  int32_t ResolveSized(int32_t db, int32_t table, int32_t size, Target& out);
  static KeyRef KeyOf(const TableDesc& table, int32_t field);
  void Position(TableState& state, int64_t rowid, const uint8_t* record, size_t size);
  // kOk when the connection may change data: logged in, and no transaction the store dropped.
  int32_t MayWrite();
  // Ends the store's read snapshot, so that a write starts from the newest state.
  void LeaveRead();
  // kOk, or the code of a failure the test switch chose for this write, open or begin.
  int32_t InjectedFailure();
  // The read switch: 0, or the code the nth read answers.
  int32_t InjectedReadFailure();
  // kSystemRecord for a table marked by MarkSystemTable, else kOk.
  int32_t SystemRecord(int32_t db, int32_t table) const;
  bool LoggedIn() const { return loginResult_ == 0 && codeAccepted_; }
  // Parses a database's dictionary once and checks its tables against it.
  int32_t Load(Database& d);
  int32_t Login(const std::string& name, const std::string& password, int32_t* userId);
  void CheckInvariants() const;

  // Whether the store's connection is gone (the test switch's cut included); `look` as Backend::Lost.
  bool StoreLost(bool look);
  // Revive's steps after a new store connection: the catalogue unchanged, the locks, the login.
  int32_t Reattach();
  // Ends the connection's use for good: every later call answers `code`, with `why`.
  int32_t Close(int32_t code, const std::string& why);
  // The answer of a commit the lost connection cut (the store threw 10015 with `cut`): 0 when the
  // server says it committed, 10015 when it did not, 10073 when that is not known.
  int32_t SettleCutCommit(const std::string& cut);

  std::unique_ptr<Backend> backend_;
  std::unique_ptr<RecordLocks> locks_;
  std::string reason_;
  std::string lostReason_;                         // why the store connection went, until it is made anew
  std::chrono::steady_clock::time_point retryAt_;  // no new attempt before this
  int32_t closedCode_ = 0;                         // Close's code; 0 while the connection serves
  std::string closedReason_;                       // and its reason
  std::string loginHash_;                          // the password hash the login was checked against
  std::vector<Database> databases_;
  std::string userName_;
  int32_t userId_ = 0;  // the account id of "dbuser", once logged in
  int32_t loginResult_ = kNotFound;
  bool codeAccepted_ = true;
  bool transaction_ = false;
  bool rollbackOnly_ = false;
  int32_t readDepth_ = 0;  // BeginRead calls not yet ended
  bool reading_ = false;   // the store holds the read snapshot
#ifdef QELDB_FAILURE_SWITCH
  int32_t failCountdown_ = 0;
  int32_t failCode_ = 0;
  int32_t readCountdown_ = 0;
  int32_t readCode_ = 0;
  bool cut_ = false;                                       // CutConnection: the server is away
  bool cutBack_ = false;                                   // it came back; the next call connects again
  std::vector<std::pair<int32_t, int32_t>> systemTables_;  // (database, table) marked
#endif
  std::map<int32_t, Bookmark> bookmarks_;
  int32_t nextBookmark_ = 1;
  std::vector<uint8_t> buffer_;
  std::vector<Value> values_, keyValues_, otherValues_;
};

}  // namespace qeldb
