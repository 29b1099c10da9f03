// One table of an open database, bound by name: one attached field per plain field, public names
// (aliases) for the fields, the table's id counter name, and the description's record operations
// applied to this table. The record buffer, selection, key and options belong to the
// description, so every table object of one table on one description sees the same record.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/RdmFld.h"
#include "QelCliStl/RdmSrvObject.h"
#include "QelUtils/plvString.h"

class RdmTable {
public:
  using FieldValuePairs = std::vector<std::pair<std::string, std::string>>;

  // Unbound: record operations raise 2011, field access 2003.
  RdmTable();
  // Binds; a table the dictionary does not know raises 2002 (database name, table name).
  RdmTable(DbDescription* description, const std::string& tableName);
  RdmTable(DbDescription& description, const std::string& tableName);
  RdmTable(const RdmTable& other);
  RdmTable& operator=(const RdmTable& other);
  virtual ~RdmTable();

  // Moving by key on the server: 0 first, 1 previous, 2 next, 3 last, 4 the current again.
  virtual bool Go(unsigned char direction, unsigned char stepMode = 5);
  // Within the selection: 0 first, 1 previous, 2 next, 3 last, 5 before the first.
  virtual bool Step(unsigned char direction, unsigned char stepMode = 5);
  virtual bool MoveTo(int position, unsigned char stepMode = 5);

  // Keys: a public name stands for its field's dictionary name; other names pass unchanged.
  virtual void SetIndex(const std::string& key);
  virtual std::string GetIndex();
  virtual std::string GetPrimaryIndex();
  virtual bool SetPrimaryIndex();
  virtual bool InPrimaryIndex(const std::string& field);
  virtual bool IsUniqueIndex(const std::string& key);

  // Finding one record by the key values in the record buffer.
  virtual bool Find(const std::string& key, unsigned char stepMode = 5);
  virtual bool Find(unsigned char stepMode = 5);
  virtual bool FindNext(const std::string& key, unsigned char stepMode = 5);
  virtual bool FindNext(unsigned char stepMode = 5);
  virtual bool FindPrev(const std::string& key, unsigned char stepMode = 5);
  virtual bool FindPrev(unsigned char stepMode = 5);
  virtual bool Add_Find(const std::string& key);
  virtual bool Add_Find();
  virtual bool Add_FindNext(const std::string& key);
  virtual bool Add_FindNext();
  virtual bool Add_FindPrev(const std::string& key);
  virtual bool Add_FindPrev();

  // Selections; an empty key selects every record.
  virtual void SelectOr_Begin();
  virtual bool Select(const std::string& key, unsigned char stepMode = 5);
  virtual bool SelectOr(const std::string& key, unsigned char stepMode = 5);
  virtual bool SelectGe(const std::string& key, unsigned char stepMode = 5);
  virtual bool SelectLe(const std::string& key, unsigned char stepMode = 5);
  virtual bool SelectNe(const std::string& key, unsigned char stepMode = 5);
  virtual bool SelectBetween(const std::string& key, unsigned char stepMode = 5);
  // Every record whose one-field key lies between the two values, both included: the bounds go
  // in as the two records of a between-selection, so the server reads only that range.
  bool SelectRange(const std::string& key, double lower, double upper, unsigned char stepMode = 5);
  virtual bool Add_Select(const std::string& key);
  virtual bool Add_SelectOr(const std::string& key);
  virtual bool Add_SelectGe(const std::string& key);
  virtual bool Add_SelectLe(const std::string& key);
  virtual bool Add_SelectNe(const std::string& key);
  virtual bool Add_SelectBetween(const std::string& key);
  virtual bool Fetch();
  // 0 count, 1 sum, 2 average, 3 maximum, 4 minimum.
  virtual std::string DoAggregate(const std::string& field, unsigned char kind);

  // Writing.
  virtual void Append();
  virtual bool Update(bool mustExist = false);
  virtual bool Delete(bool mustExist = false);
  virtual void TruncateTable();

  // The selection and the record buffer.
  virtual bool UpdateBuffer(bool mustExist = false);
  virtual bool DeleteBuffer();
  virtual int GetCursorPos();
  virtual bool SetCursorPos(int position);
  virtual bool ClearRecBuffer();
  virtual bool ClearBuffer();
  virtual int GetRecSize();
  virtual int GetFldSize(const std::string& field, bool textLength);
  virtual bool ReRead(bool mustExist = false);
  virtual int Size();
  virtual bool IsEmpty();
  // `allGroups` matters to cached store tables only.
  virtual void OrderBy(const std::string& field, bool descending = false, bool allGroups = false);
  virtual std::string Order();

  // Key members and field values.
  virtual void GetCompoundKeyFldNames(const std::string& key, std::vector<std::string>& names);
  virtual bool IsCompoundKey(const std::string& key);
  virtual bool InCompoundKey(const std::string& key, const std::string& field);
  virtual void FieldsInKey(const std::string& key, std::vector<std::string>& names);
  virtual void GetFieldValues(const std::vector<std::string>& fields, std::vector<std::string>& values);

  // Locating within the selection; values compare in the field's own type.
  virtual bool Locate(const std::string& field, const std::string& value, int start = 0);
  virtual int LocatePos(const std::string& field, const std::string& value, int start = 0);
  virtual bool Locate(const FieldValuePairs& conditions, int start = 0);
  virtual int LocatePos(const FieldValuePairs& conditions, int start = 0);
  virtual bool Drop(int position);
  virtual int LocateAndDrop(const std::string& field, const std::string& value, int start = 0);
  virtual void LocateAndDropAll(const std::string& field, const std::string& value, int start = 0);

  // The id counter of the table on the server.
  virtual std::string& GetNextIdName();
  virtual void SetNextIdName(const std::string& name);
  virtual int32_t GetNextId();
  virtual int GetRecCount();

  // Public names.
  virtual bool SetAlias(const std::string& alias, const std::string& field);
  virtual bool SetAliasList(const FieldValuePairs& aliases);
  virtual std::string AliasByName(const std::string& field, bool mustExist);
  virtual bool WriteCache();
  virtual void GetFieldAliases(PlvMap<std::string, std::string>& aliases);
  virtual short GetFldPos(const std::string& name);

  // Named server bookmarks and client cursors of this table.
  virtual bool CreateBookmark(const std::string& name);
  virtual void DropBookmark(const std::string& name);
  virtual bool GetBookmark(const std::string& name);
  virtual bool SetBookmark(const std::string& name);
  virtual bool CreateCursor(const std::string& name, const std::string& key);
  virtual void DropCursor(const std::string& name);
  virtual bool GoCursor(const std::string& name, unsigned char direction, unsigned char stepMode = 5);

  // Appends the record buffer to the selection as one more record (an alternative of an OR
  // selection between SelectOr_Begin and SelectOr).
  void AppendBuffer();
  // Record locks of this table, by the lock number the caller derives.
  bool UnlockRecord(int32_t lockNo);
  bool LockRecord(int32_t lockNo, std::string& holder);
  bool WhoMadeLock(int32_t lockNo, std::string& holder);

  RdmTableOptions GetTableOptions();
  void AddTableOption(tagRdmTableOption option);
  void DelTableOption(tagRdmTableOption option);
  void SetTableOptions(const RdmTableOptions& options);
  bool TransactionBegin(const std::string& name, bool mustStart = false);
  void TransactionEnd(bool commit);

  // The field of a public name (2003 when none); the same object on every call.
  RdmFld& operator[](const std::string& name);
  const RdmFld& operator[](const std::string& name) const;
  // The field at that position of the dictionary order (2003 outside).
  RdmFld& operator[](short position);
  short GetFieldCount() const { return static_cast<short>(fieldNames.size()); }
  // `field` set: whether the name is a dictionary field name; clear: whether it is a public name.
  bool HasName(const std::string& name, bool field) const;
  const char* GetName() const { return tableName.c_str(); }
  DbDescription* GetDescription() const { return description; }
  const char* GetDescName();
  void GetFieldNames(std::vector<std::string>& names) const { names.assign(fieldNames.begin(), fieldNames.end()); }
  int GetRecNo() const { return recordNumber; }

protected:
  // The description, or 2011 at the calling operation.
  DbDescription* Desc(const char* function, int line) const;
  // Key rule: a public name becomes its field's dictionary name; anything else passes unchanged.
  std::string Key(const std::string& key) const;
  // Field rule: the dictionary name of a public name, 2003 at the calling operation otherwise.
  std::string FieldName(const std::string& name, const char* function, int line) const;
  [[noreturn]] void Raise(int code, const char* function, int line, const StrVector& args = StrVector()) const;

  std::string tableName;
  int recordNumber = -1;
  DbDescription* description = nullptr;
  PlvMap<std::string, RdmFld> fields;
  RECORD_ENTRY_S recordEntry{};
  std::vector<std::string> fieldNames;
  std::string nextIdName;
  PlvMap<std::string, std::string> names;
  PlvMap<std::string, RdmBookmark> bookmarks;
  PlvMap<std::string, RdmCursor> cursors;

  // Forgets the names resolved so far; whoever changes `names` or `fields` calls it.
  void ForgetResolvedNames() const { resolved.byName.clear(); }

private:
  // Public names resolved to their fields, as the caller wrote them: the upper-casing and the two
  // look-ups of a name run once per binding. Points into this table, so a copy starts empty.
  struct ResolvedNames {
    ResolvedNames() = default;
    ResolvedNames(const ResolvedNames&) {}
    ResolvedNames& operator=(const ResolvedNames&) {
      byName.clear();
      return *this;
    }
    std::unordered_map<std::string, RdmFld*> byName;
  };
  mutable ResolvedNames resolved;
};
