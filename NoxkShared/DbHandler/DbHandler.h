// The station program's handle on the database client: databases by kind, fixed-size records as
// the generated structs, nested transactions with lock items, record locks by identifier, the
// server clock, and the turn of the client's result codes into texts, a fatal list and exceptions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/Lockstruct.h"
#include "QelDbApi/ResultCodes.h"
#include "QelUtils/QelExcept.h"

// What a fatal result raises: the code's text, and the code itself so that a report can name it.
// A lost connection says so, and that nothing was saved when it cut a transaction, or that it is not
// known whether a cut commit happened.
class DbHandlerError : public QelExceptBase {
public:
  explicit DbHandlerError(int code, bool cutTransaction = false);
  ~DbHandlerError() override;
  bool IsError() const override { return true; }
  bool IsFatal() const override { return true; }
};

// Transaction states of one handler; the connection's one server transaction is shared
// with every other layer that begins on it:
//   resting   depth 0, owns-server-transaction true, commit true;
//   owning    depth >= 1 after a begin that opened the server transaction;
//   riding    depth >= 1 after a begin that met an open one (10023); its owner ends it.
// Invariants (CheckInvariants, debug builds):
//   1. depth >= 0;
//   2. depth 0 means owns-server-transaction;
//   3. disabled means the resting state (a fatal result drops every level; one that means the
//      connection is lost also disables). The library connects again at its next call, so a
//      gated call on a disabled handler first asks it whether the connection serves again, and
//      counts a yes as the connection opened again.
class DbHandler {
public:
  // The kinds of the kind table (0-24); only these name a database.
  static constexpr int kKindCount = 25;
  // The database name of a kind; nullptr for a kind that names none.
  static const char* KindName(int kind);

  // The connection is the login's and is never owned.
  explicit DbHandler(int32_t connection);
  DbHandler(const DbHandler&) = delete;
  DbHandler& operator=(const DbHandler&) = delete;

  int32_t GetConnection() const { return connection_; }

  // A load of many reads in one state of the store: the client layer's read snapshot on the
  // handler's connection (nestable, ended early by a write).
  class ReadSnapshot {
  public:
    explicit ReadSnapshot(const DbHandler& handler) : snapshot_(handler.connection_) {}

  private:
    dbdesc::ReadSnapshot snapshot_;
  };
  // A later login: the handler goes on over the new connection from the resting state.
  void SetConnection(int32_t connection);

  int OpenDb(int kind);
  int DefineKey(int kind, int recNo, int key);
  // The server's clock in seconds since 1970; the client's code, so that no caller goes on with
  // a time it never got.
  int GetServerTime(uint32_t& seconds);

  int BeginTransaction(const std::string& name = {}, const std::vector<Lockstruct>* locks = nullptr);
  int EndTransaction(bool commit);
  // Rolls back every open level; true when levels were open.
  bool __EndAllTransaction();

  // What must wait until no other workplace waits on us (windows, boxes): queued while a level
  // is open and run once, in order, when the outermost level ends, told whether our levels
  // committed; with no level open it runs at once as committed.
  using AfterEndAction = std::function<void(bool committed)>;
  void AddAfterEndAction(AfterEndAction action);
  size_t PendingAfterEndActions() const { return afterEnd_.size(); }

  // On 10005 `holder` gets the holder's name (at most 20 characters, "valaki" when unknown).
  int LockRecord(int kind, int recNo, int32_t counter, std::string* holder = nullptr);
  int UnlockRecord(int kind, int recNo, int32_t counter);
  // The counter is the number in the identifier's last 9 characters.
  int LockRecordById(int kind, int recNo, const std::string& id, std::string* holder = nullptr);
  int UnlockRecordById(int kind, int recNo, const std::string& id);
  // The holder's name as the callers show it: at most 20 characters, "valaki" when empty.
  static std::string HolderName(const char* raw);
  // The number of a record identifier's last 9 characters; -1 when they are not 9 digits.
  static int32_t RecordCounter(const std::string& id);

  void FreePtr(void* buffer);

  // Keeps the verdict of the last checked result; a fatal one drops every level and raises, and
  // disables the handler when it means the connection is unusable.
  int CheckResult(int code);
  static bool IsFatalError(int code);
  static bool MeansConnectionLost(int code);
  static std::string GetErrorText(int code);
  // The text a lost connection (10015) is told with: the code's text and the note saying what
  // became of the work; `cutTransaction`: it ended a save, of which nothing was saved.
  static std::string LostConnectionText(bool cutTransaction);
  static std::string LostConnectionNote(bool cutTransaction);
  // The text of a save whose commit the lost connection cut when the server could not say
  // whether it happened (10073): what to look for before saving again.
  static std::string UnknownCommitText();

  int Depth() const { return depth_; }
  bool IsDisabled() const { return disabled_; }
  bool OwnsServerTransaction() const { return ownsServerTransaction_; }

  // Records: T is a generated record struct; the key argument 1 keeps the key last defined.
  template <typename T>
  int FindRec(int kind, T& rec, int recNo, int key = 1) {
    T copy = rec;
    const int rc = Record(kFind, kind, copy, recNo, key);
    if (rc == 0) rec = copy;
    return rc;
  }
  template <typename T>
  int NewRec(int kind, T& rec, int recNo) {
    return Record(kNew, kind, rec, recNo, 1);
  }
  template <typename T>
  int ModRec(int kind, T& rec, int recNo, int key = 1) {
    return Record(kMod, kind, rec, recNo, key);
  }
  template <typename T>
  int DelRec(int kind, T& rec, int recNo, int key = 1) {
    return Record(kDel, kind, rec, recNo, key);
  }
  template <typename T>
  int FirstRec(int kind, T& rec, int recNo, int key = 1) {
    return Step(kFirst, kind, rec, recNo, key);
  }
  // A failure leaves the record all zero.
  template <typename T>
  int LastRec(int kind, T& rec, int recNo, int key = 1) {
    Check<T>();
    std::memset(static_cast<void*>(&rec), 0, sizeof(T));
    return Step(kLast, kind, rec, recNo, key);
  }
  template <typename T>
  int NextRec(int kind, T& rec, int recNo) {
    return Step(kNext, kind, rec, recNo, 1);
  }
  template <typename T>
  int PrevRec(int kind, T& rec, int recNo) {
    return Step(kPrev, kind, rec, recNo, 1);
  }
  // Lists hand back whole rows only; a failure leaves the vector empty.
  template <typename T>
  int FindList(int kind, T& keyRec, std::vector<T>& rows, int recNo, int key) {
    return List(kFindList, kind, &keyRec, rows, recNo, key);
  }
  template <typename T>
  int FindGreater(int kind, T& keyRec, std::vector<T>& rows, int recNo, int key) {
    return List(kFindGreater, kind, &keyRec, rows, recNo, key);
  }
  // The rows whose key lies from that of `lower` to that of `upper`, both included, in the key's
  // order; none: 10002.
  template <typename T>
  int FindBetween(int kind, const T& lower, const T& upper, std::vector<T>& rows, int recNo, int key) {
    Check<T>();
    rows.clear();
    return BetweenCall(kind, &lower, &upper, sizeof(T), recNo, key, [&rows](const char* data, size_t count) {
      const T* first = reinterpret_cast<const T*>(data);
      rows.assign(first, first + count);
    });
  }
  template <typename T>
  int GetAllRec(int kind, std::vector<T>& rows, int recNo) {
    return List(kGetAll, kind, static_cast<T*>(nullptr), rows, recNo, 0);
  }
  // The records whose key field equals that of any of `keyRecs`: each record once, in the key's
  // order, then in insertion order, as FindList gives them for each value. One call for many
  // look-ups; no key records: 10002 without a call.
  template <typename T>
  int FindListOr(int kind, const std::vector<T>& keyRecs, std::vector<T>& rows, int recNo, int key) {
    rows.clear();
    return FindListOr(kind, keyRecs, recNo, key,
                      [&rows](const T* first, size_t count) { rows.insert(rows.end(), first, first + count); });
  }
  // The same lists handing the library's block of rows to `each(const T* first, size_t count)`
  // where it lies, for lists too large to copy; the rows are valid only during the call.
  template <typename T, typename Each>
  int FindGreater(int kind, T& keyRec, int recNo, int key, Each&& each) {
    Check<T>();
    return ListCall(kFindGreater, kind, &keyRec, sizeof(T), 1, recNo, key,
                    [&each](const char* data, size_t count) { each(reinterpret_cast<const T*>(data), count); });
  }
  template <typename T, typename Each>
  int FindListOr(int kind, const std::vector<T>& keyRecs, int recNo, int key, Each&& each) {
    Check<T>();
    if (keyRecs.empty()) return dbcode::kNotFound;
    return ListCall(kFindListOr, kind, const_cast<T*>(keyRecs.data()), sizeof(T), keyRecs.size(), recNo, key,
                    [&each](const char* data, size_t count) { each(reinterpret_cast<const T*>(data), count); });
  }

  // One table of a joined list (the library's FindJoined): its kind and record number; the list's
  // field for the first, else the field that links it to the earlier member `master` by that
  // one's `masterField`; and the fields each row carries of it, by number and width in bytes.
  struct JoinMember {
    int kind;
    int recNo;
    int field;
    int master;
    int masterField;
    std::vector<std::pair<int32_t, size_t>> fields;
  };
  // A row of a joined list as the library lays it out; valid only during the call that hands it.
  class JoinedRow {
  public:
    // Whether the member stands on a row (the first always does).
    bool Present(size_t member) const { return member == 0 || bytes_[layout_.presence[member]] == 1; }
    // The bytes of a listed field, as in the member's record.
    const char* Field(size_t member, size_t field) const { return bytes_ + layout_.offsets[member][field]; }
    // A text field's text: its bytes up to its end.
    std::string Text(size_t member, size_t field) const {
      const char* p = Field(member, field);
      return std::string(p, strnlen(p, layout_.widths[member][field]));
    }

  private:
    friend class DbHandler;
    struct Layout {
      std::vector<size_t> presence;
      std::vector<std::vector<size_t>> offsets, widths;
      size_t width = 0;
    };
    JoinedRow(const Layout& layout, const char* bytes) : layout_(layout), bytes_(bytes) {}
    const Layout& layout_;
    const char* bytes_;
  };
  // The rows of a list of the first member's table (`listKind` QELDB_JOIN_EQUAL, _AT_LEAST or
  // _AT_MOST from the key value in `keyRec`), each joined to every combination of the later
  // members' linked rows, handed to `each(const JoinedRow&)` in the list's order, then each later
  // member's insertion order. One read: 0, 10002 when nothing is listed, or the failed read's code.
  template <typename T, typename Each>
  int FindJoined(int listKind, const T& keyRec, const std::vector<JoinMember>& members, Each&& each) {
    Check<T>();
    return JoinedCall(listKind, &keyRec, sizeof(T), members, [&each](const JoinedRow& row) { each(row); });
  }

  // Tests put a clock of their own in place of the server's, for every handler of the process;
  // nullptr returns to the server.
  using ServerClock = int (*)(int32_t connection, uint32_t* seconds);
  static void SetServerClock(ServerClock clock);

private:
  enum RecordOpKind { kFind, kNew, kMod, kDel };
  enum StepKind { kFirst, kLast, kNext, kPrev };
  enum ListKind { kFindList, kFindGreater, kGetAll, kFindListOr };

  using RowSink = std::function<void(const char* data, size_t rows)>;

  template <typename T>
  static void Check() {
    static_assert(std::is_trivially_copyable_v<T>, "records are plain bytes");
  }

  // One record's call, checked and sized once for every record operation and step.
  template <typename T>
  int Record(RecordOpKind which, int kind, T& rec, int recNo, int key) {
    Check<T>();
    return RecordCall(which, kind, recNo, key, &rec, sizeof(T));
  }
  template <typename T>
  int Step(StepKind which, int kind, T& rec, int recNo, int key) {
    Check<T>();
    return StepCall(which, kind, recNo, key, &rec, sizeof(T));
  }

  template <typename T>
  int List(ListKind which, int kind, T* keyRec, std::vector<T>& rows, int recNo, int key) {
    Check<T>();
    rows.clear();
    // The library's block holds the records as they lie (malloc'ed, so they are objects of T):
    // copied once, never zero-filled first.
    return ListCall(which, kind, keyRec, sizeof(T), 1, recNo, key, [&rows](const char* data, size_t count) {
      const T* first = reinterpret_cast<const T*>(data);
      rows.assign(first, first + count);
    });
  }

  int RecordCall(RecordOpKind which, int kind, int recNo, int key, void* rec, size_t size);
  int JoinedCall(int listKind, const void* keyRec, size_t size, const std::vector<JoinMember>& members,
                 const std::function<void(const JoinedRow&)>& each);
  int BetweenCall(int kind, const void* lower, const void* upper, size_t size, int recNo, int key, const RowSink& sink);
  int StepCall(StepKind which, int kind, int recNo, int key, void* rec, size_t size);
  // `keyCount` key records of `size` bytes each lie at `keyRec` (more than one only for FindListOr).
  int ListCall(ListKind which, int kind, void* keyRec, size_t size, size_t keyCount, int recNo, int key,
               const RowSink& sink);
  // The gate: true when the call may go on, asking the library first whether a connection the
  // handler gave up on serves again.
  bool Open();
  // The gate and, for keyed calls, the key definition: 0 when the call may go on.
  int Prepare(int kind, int recNo, int key, bool keyed);
  // Raises 10038 naming the entry point and the operation.
  [[noreturn]] void Missing(const char* pointerName, const char* operation, int line) const;
  // CheckResult of a result that ended a save (`inSave`): a lost connection then tells that
  // nothing was saved.
  int Check(int code, bool inSave);
  // Drops every level after a fatal result, rolling back a server transaction of our own.
  void Rest();
  // Empties the queue first, so an action that opens a level of its own queues anew.
  void RunAfterEnd(bool committed);
  void CheckInvariants() const;

  int32_t connection_;
  bool disabled_ = false;
  bool ownsServerTransaction_ = true;
  bool commit_ = true;
  int32_t depth_ = 0;
  std::vector<AfterEndAction> afterEnd_;
};
