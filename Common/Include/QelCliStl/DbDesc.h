// One open database as the client sees it: the shared dictionary, and per table a record buffer,
// a selection of records read from the server with its cursor, the current key, the ordering
// field and the table options; plus the pending large-object changes and the connection through
// which every call of the client library goes. Copies share the dictionary, not the buffers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QelCliStl/DbStruct.h"
#include "QelCliStl/SelectionBytes.h"
#include "QelUtils/QelBuf.h"
#include "QelUtils/plvString.h"

// Per-table options kept by a description.
enum tagRdmTableOption : uint8_t {
  rtoPrimaryKeyWrite = 0,    // Update and Delete go by the primary key
  rtoKeepCurrentRow = 2,     // store tables: keep the current row by its key values
  rtoMasterLink = 3,         // store tables: detail link handling
  rtoKeepUnlinked = 4,       // views: keep a row whose detail has no linked row
  rtoClearOnFailedFind = 5,  // a failed replacing find clears the record buffer
  rtoDeferLobs = 6,          // large-object changes wait for the next write of the record
};

using RdmTableOptions = PlvSet<tagRdmTableOption>;

class DbDescription {
public:
  // The records of one table read from the server, back to back, with the current one.
  struct tRbf {
    SelectionBytes data;  // empty when the selection is empty; may be the library's block
    int size = 0;         // bytes in data
    int recSize = 0;      // the table's record buffer length
    int cursor = -1;      // -1: before the first record

    int Count() const { return recSize > 0 ? size / recSize : 0; }
  };

  struct _RecInfoType {
    int keyField = 1;  // field number of the current key; 1: none
    std::string orderField;
    RdmTableOptions options;
  };

  // One pending large-object change of a (table, field).
  struct _DbBlobCacheData {
    char mode = 0;  // 1 drop, 2 write as new, 4 drop the old and write as new
    std::string table;
    std::string field;
    QelBuf bytes;
  };

  DbDescription();
  DbDescription(const DbDescription& other);
  DbDescription& operator=(const DbDescription& other);
  ~DbDescription();

  // Builds the description from the binary dictionary of the database; returns 0.
  int Init(const char* description, int size, const std::string& name, int dbNumber);
  int SetDescription(const char* description, int size, const std::string& name, int dbNumber) {
    return Init(description, size, name, dbNumber);
  }
  // The dictionary object Init fills and copies share. A description that has none of its own
  // makes one at Init.
  void SetDbStruct(DbStruct* dictionary);
  void SetDbStruct(std::shared_ptr<DbStruct> dictionary);
  const DbStruct& GetDbStruct() const { return *dbStruct; }

  void SetConnection(int32_t handle) { connection = handle; }
  int32_t GetConnection() const { return connection; }

  // Dictionary look-ups.
  const char* GetDbName() const;
  int GetDbNumber() const;
  int GetRecNo(const std::string& table) const;
  std::string GetRecName(int recNo) const;
  RECORD_ENTRY_S GetRecEntry(int recNo) const;
  RECORD_ENTRY_S GetRecEntry(const std::string& table) const;
  int GetFldNo(const std::string& table, const std::string& field) const;
  std::string GetFldName(int fieldNo, std::string* table = nullptr) const;
  FIELD_ENTRY_S GetFldEntry(int fieldNo) const;
  FIELD_ENTRY_S GetFldEntry(const std::string& table, const std::string& field) const;
  void GetFldEntries(int recNo, std::vector<FIELD_ENTRY_S>& entries, bool withGroups) const;
  void GetFldNames(int recNo, StrVector& names, bool withGroups) const;
  void GetCompoundKeyFldNames(int fieldNo, StrVector& names) const;
  void GetCompoundKeyFldNames(const std::string& table, const std::string& field, StrVector& names) const;
  int GetPrimaryIndex(const std::string& table) const;
  bool IsUniqueIndex(const std::string& table, const std::string& field) const;
  int GetRecSize(const std::string& table) const;
  int GetFldSize(const std::string& table, const std::string& field, bool textSize) const;
  bool HasTable(const std::string& table) const { return GetRecNo(table) != -1; }

  // Structure files of the dictionary (".dbd").
  int SaveStructFile(const char* folder) const;
  int GetStructBuffer(void** buffer, int* size) const;
  int LoadStructFile(const char* path, const char* name, int dbHandle);

  // Record buffers.
  bool SetRecBuffer(const void* data, const std::string& table);
  // Hands out a new[] copy of the record buffer; the caller releases it with delete[].
  bool CopyRecBuffer(void** out, const std::string& table) const;
  bool ClearRecBuffer(const std::string& table);
  void AddToBuffer(const std::string& table, const void* data, int size);

  // Field values and their text forms.
  void GetFieldValue(const void* record, void* out, int fieldNo) const;
  void GetFieldValue(const void* record, void* out, const std::string& table, const std::string& field) const;
  std::string GetFieldValue(int fieldNo) const;
  std::string GetFieldValue(const std::string& table, const std::string& field) const;
  bool SetFieldValue(const std::string& text, int fieldNo);
  bool Rdm2Str(const void* fieldBytes, std::string& text, int fieldNo) const;
  bool Str2Rdm(void* fieldBytes, const std::string& text, int fieldNo) const;
  static char Hex2Char(const std::string& text);

  // Positioning, stepping and finding.
  bool Go(char type, const std::string& table);
  void SetIndex(const std::string& table, const std::string& field);
  std::string GetIndex(const std::string& table) const;
  bool _Find(const std::string& table, bool replace);
  bool _FindNext(const std::string& table, bool replace);
  bool _FindPrev(const std::string& table, bool replace);
  bool Find(const std::string& table, const std::string& field);
  bool FindNext(const std::string& table, const std::string& field);
  bool FindPrev(const std::string& table, const std::string& field);
  bool Find(const std::string& table) { return _Find(table, true); }
  bool FindNext(const std::string& table) { return _FindNext(table, true); }
  bool FindPrev(const std::string& table) { return _FindPrev(table, true); }
  bool Add_Find(const std::string& table, const std::string& field);
  bool Add_FindNext(const std::string& table, const std::string& field);
  bool Add_FindPrev(const std::string& table, const std::string& field);
  bool Add_Find(const std::string& table) { return _Find(table, false); }
  bool Add_FindNext(const std::string& table) { return _FindNext(table, false); }
  bool Add_FindPrev(const std::string& table) { return _FindPrev(table, false); }
  bool Step(char type, const std::string& table);
  int GetCursorPos(const std::string& table) const;
  bool SetCursorPos(const std::string& table, int pos);
  bool ReRead(const std::string& table, bool notFoundIsError);

  // Writing records.
  void Append(const std::string& table);
  bool Update(const std::string& table, bool notFoundIsError);
  bool Delete(const std::string& table, bool notFoundIsError);
  void TruncateTable(const std::string& table);

  // Selections, fetching and aggregates.
  bool _Select(const std::string& table, const std::string& field, char step, bool replace);
  bool _SelectOr(const std::string& table, const std::string& field, char step, bool replace);
  bool _SelectGe(const std::string& table, const std::string& field, char step, bool replace);
  bool _SelectLe(const std::string& table, const std::string& field, char step, bool replace);
  // Every record whose field differs from the record buffer's value; false when none differs.
  bool _SelectNe(const std::string& table, const std::string& field, char step, bool replace);
  bool _SelectBetween(const std::string& table, const std::string& field, char step, bool replace);
  bool Select(const std::string& t, const std::string& f, char step) { return _Select(t, f, step, true); }
  bool SelectOr(const std::string& t, const std::string& f, char step) { return _SelectOr(t, f, step, true); }
  bool SelectGe(const std::string& t, const std::string& f, char step) { return _SelectGe(t, f, step, true); }
  bool SelectLe(const std::string& t, const std::string& f, char step) { return _SelectLe(t, f, step, true); }
  bool SelectNe(const std::string& t, const std::string& f, char step) { return _SelectNe(t, f, step, true); }
  bool SelectBetween(const std::string& t, const std::string& f, char step) { return _SelectBetween(t, f, step, true); }
  bool Add_Select(const std::string& t, const std::string& f) { return _Select(t, f, 5, false); }
  bool Add_SelectOr(const std::string& t, const std::string& f) { return _SelectOr(t, f, 5, false); }
  bool Add_SelectGe(const std::string& t, const std::string& f) { return _SelectGe(t, f, 5, false); }
  bool Add_SelectLe(const std::string& t, const std::string& f) { return _SelectLe(t, f, 5, false); }
  bool Add_SelectNe(const std::string& t, const std::string& f) { return _SelectNe(t, f, 5, false); }
  bool Add_SelectBetween(const std::string& t, const std::string& f) { return _SelectBetween(t, f, 5, false); }
  bool Fetch(const std::string& table);
  // Takes the selection's bytes, the library's block as it came when it is one; the records from
  // `*first` on are those a Fetch loop would still give. The selection is left empty and the
  // record buffer cleared, as after the Fetch that finds no more.
  SelectionBytes TakeRest(const std::string& table, int* first);
  std::string DoAggregate(const std::string& table, const std::string& field, char kind);
  bool ClearBuffer(const std::string& table);

  // Large objects: the record holds the object's 32-bit identifier, -1 for none.
  bool WriteLob(int32_t& lobId, const char* data, int size, bool replace);
  bool DropLob(int32_t& lobId);
  bool WriteLob(const std::string& table, const std::string& field, const char* data, int size, bool replace);
  bool DropLob(const std::string& table, const std::string& field);
  // Hands out a new[] copy of the object's bytes; false for -1 and for an object that is gone.
  bool ReadLob(int32_t lobId, char*& data, int& size);
  bool CacheLob(const std::string& table, const std::string& field, const char* data, int size, char mode);
  void FlushLobCache(const std::string& table);

  // File blobs, stored apart from the tables under a kind (-1: this database's number).
  void ReadFileBlob(int32_t address, int size, void* buffer, char mode, int32_t kind);
  void WriteFileBlob(const char* data, int size, int32_t* address, char mode, int32_t kind);

  // Transactions and record locks; they belong to the connection.
  bool TransactionBegin(const std::string& name, bool mustStart);
  void TransactionEnd(bool commit);
  // Marks the connection's open transaction so that its owner's commit rolls back and fails; for a
  // level that joined the transaction and ends with rollback. The library's code, not raised.
  int SetRollbackOnly();
  bool UnlockRecord(const std::string& table, int32_t lockNo);
  // UnlockRecord of the table for later, apart from this description: it keeps the connection,
  // database and table, not a copy of the description with its record buffers.
  std::function<bool(int32_t lockNo)> LockRelease(const std::string& table) const;
  bool LockRecord(const std::string& table, int32_t lockNo, std::string& holder);
  bool WhoMadeLock(const std::string& table, int32_t lockNo, std::string& holder);

  // Ordering, counting and locating within the selection.
  void OrderBy(const std::string& table, const std::string& field, bool descending);
  std::string Order(const std::string& table) const;
  int Size(const std::string& table) const;
  int LocatePos(const std::string& table, const std::string& field, const std::string& value, int start);
  int LocatePos(const std::string& table, const std::vector<std::pair<std::string, std::string>>& conditions,
                int start);
  bool Locate(const std::string& table, const std::string& field, const std::string& value, int start);
  bool Locate(const std::string& table, const std::vector<std::pair<std::string, std::string>>& conditions, int start);
  bool Drop(const std::string& table, int position);
  int LocateAndDrop(const std::string& table, const std::string& field, const std::string& value, int start);
  void LocateAndDropAll(const std::string& table, const std::string& field, const std::string& value, int start);
  void AppendBuffer(const std::string& table);
  bool UpdateBuffer(const std::string& table, bool mustExist);
  bool DeleteBuffer(const std::string& table);
  void SelectOr_Begin(const std::string& table);
  static bool HasFindListOr();

  // Keys.
  std::string GetPrimaryIndexName(const std::string& table) const;
  bool SetPrimaryIndex(const std::string& table);
  bool InPrimaryIndex(const std::string& table, const std::string& field) const;
  bool IsCompoundKey(const std::string& table, const std::string& field) const;
  bool InCompoundKey(const std::string& table, const std::string& key, const std::string& field) const;
  void FieldsInKey(const std::string& table, const std::string& key, StrVector& out) const;
  void GetFieldValues(const std::string& table, const StrVector& fields, StrVector& out) const;

  // Table options.
  void AddTableOption(const std::string& table, tagRdmTableOption option);
  void AddTableOptionToAll(tagRdmTableOption option);
  void SetTableOptions(const std::string& table, const RdmTableOptions& options);
  RdmTableOptions GetTableOptions(const std::string& table) const;
  void DelTableOptionFromAll(tagRdmTableOption option);
  static RdmTableOptions DefaultTableOptions();

  // Server counters and counts.
  int32_t GetNextId(const std::string& counter);
  int GetRecCount(const std::string& table) const;
  void SetVersion(int major, int minor, int sub, int build);
  // The version SYSDB lists for this database, as stored when it was opened; -1 each when unknown.
  void GetVersion(int& major, int& minor, int& sub, int& build) const;

  // Bookmarks: the library's result codes are returned, not raised.
  int CreateBookmark(int* id, const std::string& table);
  int DropBookmark(int id);
  int BookmarkOperation(int id, char operation);

private:
  enum class WriteKind { New, Modify, Delete };

  // The layer's raise (dbdesc::Raise) with the library's reason when the code means the
  // connection is lost, which the connection's next call would clear.
  [[noreturn]] void Raise(int code, const char* function, int line, const StrVector& args = StrVector()) const;

  void CheckInvariants() const;
  // The same for the one table an operation changed: the others are as the last check left them.
  void CheckInvariants(int idx) const;
  int TableIndex(const std::string& table) const;
  int RequireTable(const std::string& table, const char* function, int line) const;
  _RecInfoType& Info(const std::string& table);
  const _RecInfoType& Info(const std::string& table) const;
  tRbf& Current(int idx);
  const tRbf& Current(int idx) const;
  char* Buffer(int idx) { return recBuffers[static_cast<size_t>(idx)].data(); }
  const char* Buffer(int idx) const { return recBuffers[static_cast<size_t>(idx)].data(); }
  int RecSize(int idx) const { return static_cast<int>(recBuffers[static_cast<size_t>(idx)].size()); }
  void ClearBuf(int idx);
  void LoadRecord(int idx, int pos);

  void ClearSelection(int idx);
  void SetSelection(int idx, const void* data, int n);
  // The selection takes over a block the library handed out instead of copying it.
  void AdoptSelection(int idx, void* block, int n, SelectionBytes::FreeFn free);

  void AppendSelection(int idx, const void* data, int n);

  bool FindCore(const std::string& table, bool replace, int which);
  // `owner`, when given, holds `result` for the library: a replacing selection adopts it.
  bool SelectResult(int idx, const std::string& table, const std::string& field, int rc, void* result, int32_t size,
                    char step, bool replace, const char* function, void** owner = nullptr);
  bool ListSelect(const std::string& table, const std::string& field, char step, bool replace, int which);
  bool WriteRecord(const std::string& table, WriteKind kind, bool notFoundIsError, const char* function);
  bool WriteByOption(const std::string& name, WriteKind kind, bool notFoundIsError, const char* function);
  int CallWrite(int idx, WriteKind kind, const char* function);
  int32_t FieldAsId(const std::string& table, const std::string& field) const;
  void SetFieldId(const std::string& table, const std::string& field, int32_t id);
  // The value text of a field in a record image laid out like the record buffer.
  std::string TextOf(const char* record, int fieldNo) const;

  int version[4] = {-1, -1, -1, -1};
  std::vector<std::vector<char>> recBuffers;
  std::vector<tRbf> selections;
  std::vector<tRbf> altSelections;
  PlvSet<int32_t> altSelected;
  PlvMap<std::string, _RecInfoType> recInfo;
  int32_t connection = 10014;
  std::vector<_DbBlobCacheData> blobCache;
  std::shared_ptr<DbStruct> dbStruct;
};
