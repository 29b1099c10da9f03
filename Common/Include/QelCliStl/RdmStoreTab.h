// A table that keeps in memory the rows it has read. Loading goes to the server; stepping,
// counting, locating, ordering, aggregating and dropping then work on the copies. Store tables
// form trees: a detail reads, for every row of its master, the rows that link to it, and in
// master-dependent mode shows only the rows of its master's current row.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QelCliStl/RdmTable.h"
#include "QelCliStl/SelectionBytes.h"
#include "QelUtils/plvString.h"

// One cached row: its number in the store, the master row it belongs to (-1 without master) and
// its record image: an owned new[] copy, or (`inBlock`) a place in a selection block the store
// keeps until it is cleared.
struct _RecItemType {
  int number = 0;
  int group = -1;
  void* data = nullptr;
  bool inBlock = false;
};

// The rows of one master row, in group order, and the field of their last ordering.
struct _MapItemType {
  std::vector<_RecItemType*> rows;
  std::string orderField;
};

// The row store of a store table; owns its rows and groups.
class RecHandler {
public:
  RecHandler() = default;
  ~RecHandler();
  RecHandler(const RecHandler&) = delete;
  RecHandler& operator=(const RecHandler&) = delete;

  void SetRecSize(unsigned size) { recSize = size; }
  unsigned GetRecSize() const { return recSize; }

  // A new row with a copy of the image, appended to all rows and to its group.
  _RecItemType* Add(int group, const void* image);
  // The same, taking over an image allocated with new char[record size].
  _RecItemType* Adopt(int group, char* image);
  // One row per record of the block from `first` on, each pointing into it; the store keeps the
  // block until it is cleared.
  void AdoptBlock(int group, SelectionBytes&& block, int first);
  // Keeps a block of record images until the store is cleared, for rows that AdoptIn makes.
  char* KeepBlock(SelectionBytes&& block);
  // A new row of the group whose image lies in a block the store keeps.
  void AdoptIn(int group, char* image);
  // Gives the row a new image allocated with new char[record size].
  void Replace(_RecItemType* row, char* image);
  // Unknown numbers change nothing; a group that loses its last row stays, empty.
  void Remove(int number);
  // Every row of the group and the group itself.
  void RemoveGroup(int group);
  void Clear();
  int IndexInGroup(int group, int number) const;

  // nullptr when the group does not exist.
  _MapItemType* Group(int group) const;
  int IndexOf(const _RecItemType* row) const;

  std::vector<_RecItemType*> rows;
  PlvMap<int, _MapItemType*> groups;

private:
  _MapItemType* GroupFor(int group);

  unsigned recSize = 0;
  int nextNumber = 0;
  std::vector<SelectionBytes> blocks;  // record images of rows inBlock
};

class RdmStoreTab : public RdmTable {
  friend class RdmView;
  friend class RecSentry;

public:
  // Binds as RdmTable (2002 for an unknown table) and, with a master, registers under it.
  RdmStoreTab(RdmStoreTab* master, DbDescription* description, const std::string& tableName, std::string alias);
  RdmStoreTab(const RdmStoreTab&) = delete;
  RdmStoreTab& operator=(const RdmStoreTab&) = delete;
  ~RdmStoreTab() override;

  bool Go(unsigned char direction, unsigned char stepMode = 5) override;
  bool Step(unsigned char direction, unsigned char stepMode = 5) override;
  bool MoveTo(int position, unsigned char stepMode = 5) override;

  bool Find(const std::string& key, unsigned char stepMode = 5) override;
  bool Find(unsigned char stepMode = 5) override;
  bool FindNext(const std::string& key, unsigned char stepMode = 5) override;
  bool FindNext(unsigned char stepMode = 5) override;
  bool FindPrev(const std::string& key, unsigned char stepMode = 5) override;
  bool FindPrev(unsigned char stepMode = 5) override;

  bool Select(const std::string& key, unsigned char stepMode = 5) override;
  bool SelectOr(const std::string& key, unsigned char stepMode = 5) override;
  bool SelectGe(const std::string& key, unsigned char stepMode = 5) override;
  bool SelectLe(const std::string& key, unsigned char stepMode = 5) override;
  bool SelectNe(const std::string& key, unsigned char stepMode = 5) override;
  bool SelectBetween(const std::string& key, unsigned char stepMode = 5) override;
  bool Add_Select(const std::string& key) override;
  bool Add_SelectOr(const std::string& key) override;
  bool Add_SelectGe(const std::string& key) override;
  bool Add_SelectLe(const std::string& key) override;
  bool Add_SelectNe(const std::string& key) override;
  bool Add_SelectBetween(const std::string& key) override;
  bool Fetch() override;
  std::string DoAggregate(const std::string& field, unsigned char kind) override;

  // Each change goes to the server at once and is mirrored in the cached rows.
  void Append() override;
  bool Update(bool mustExist = false) override;
  bool Delete(bool mustExist = false) override;

  int GetCursorPos() override;
  bool SetCursorPos(int position) override;
  bool ClearBuffer() override;
  bool ReRead(bool mustExist = false) override;
  int Size() override;
  void OrderBy(const std::string& field, bool descending = false, bool allGroups = false) override;
  std::string Order() override;
  bool Locate(const std::string& field, const std::string& value, int start = 0) override;
  int LocatePos(const std::string& field, const std::string& value, int start = 0) override;
  bool Locate(const FieldValuePairs& conditions, int start = 0) override;
  int LocatePos(const FieldValuePairs& conditions, int start = 0) override;
  bool Drop(int position) override;
  int LocateAndDrop(const std::string& field, const std::string& value, int start = 0) override;
  void LocateAndDropAll(const std::string& field, const std::string& value, int start = 0) override;
  bool SetAlias(const std::string& alias, const std::string& field) override;
  bool WriteCache() override;
  bool GoCursor(const std::string& name, unsigned char direction, unsigned char stepMode = 5) override;

  virtual bool FindKeep(const std::string& key, unsigned char stepMode = 5);
  virtual bool FindKeep(unsigned char stepMode = 5);
  virtual bool FindNextKeep(const std::string& key, unsigned char stepMode = 5);
  virtual bool FindNextKeep(unsigned char stepMode = 5);
  virtual bool FindPrevKeep(const std::string& key, unsigned char stepMode = 5);
  virtual bool FindPrevKeep(unsigned char stepMode = 5);
  virtual bool MasterDepMode();
  virtual void SetMasterDepMode(bool on);
  virtual bool GoBookmark(const std::string& name, unsigned char stepMode = 5);
  virtual bool GoBookmarkEx(const std::string& name, unsigned char stepMode = 5);
  virtual bool _Find(unsigned char stepMode, bool reset);
  virtual bool _FindNext(unsigned char stepMode, bool reset);
  virtual bool _FindPrev(unsigned char stepMode, bool reset);
  virtual bool _Select(const std::string& key, unsigned char stepMode, bool reset);
  virtual bool _SelectOr(const std::string& key, unsigned char stepMode, bool reset);
  virtual bool _SelectGe(const std::string& key, unsigned char stepMode, bool reset);
  virtual bool _SelectLe(const std::string& key, unsigned char stepMode, bool reset);
  virtual bool _SelectNe(const std::string& key, unsigned char stepMode, bool reset);
  virtual bool _SelectBetween(const std::string& key, unsigned char stepMode, bool reset);
  virtual void CacheFetched();
  virtual void CacheCurrent();

  // The tree. An empty name registers the detail under its alias (2017 when taken).
  void AddDetail(RdmStoreTab* detail, const std::string& name);
  // Unlinks a registered name (2015 when unknown); the detail itself is not touched.
  void RemoveDetail(const std::string& name);
  void SetLink(const std::string& masterField, const std::string& detailField, const std::string& linkKey);
  // A value set into the field every time this detail's rows are selected for a master row.
  void SetDefFldValue(const std::string& field, const std::string& value);
  // Rows of this detail whose numeric field lies outside [lower, upper] are passed over when its
  // rows are selected for a master row, so nothing below them is loaded either; an unknown field
  // raises the field error at once.
  void SetRowRange(const std::string& field, double lower, double upper);
  void ClearRowRange() { rowRange.reset(); }

  RdmStoreTab* GetMaster() const { return master; }
  const std::string& GetAlias() const { return alias; }
  const PlvMap<std::string, RdmStoreTab*>& GetDetails() const { return details; }
  const std::vector<std::pair<std::string, std::string>>& GetLinks() const { return links; }
  const std::string& GetLinkKey() const { return linkKey; }

protected:
  // A copy of another table's binding, names, link and mode on another description, without
  // rows, registered under `newMaster` when one is given.
  RdmStoreTab(const RdmStoreTab& source, RdmStoreTab* newMaster, DbDescription* description);

private:
  enum class ServerStep { Go, Find, FindNext, FindPrev, Bookmark, Cursor };
  enum class SelectKind { Equal, Or, Ge, Le, Ne, Between };

  // Debug builds assert the invariants written at the head of RdmStoreTab.cpp.
  void CheckInvariants() const;
  [[noreturn]] void Fail(int code, const char* function, int line) const;
  bool HasOption(tagRdmTableOption option);

  // Visible rows: the current group's in master-dependent mode (nullptr when it does not
  // exist), otherwise all rows.
  const std::vector<_RecItemType*>* Visible() const;
  int& Position() { return masterDep ? posInGroup : posInAll; }
  // The current visible row, or nullptr.
  _RecItemType* CurrentRow() const;
  void LoadImage(const void* image);
  // The record buffer takes the current visible row, or zeros.
  void SyncBuffer();
  void ClearBuffersBelow();
  void SetChilds(unsigned char stepMode, int masterRow);

  void Empty();
  void EmptyTree();
  // Empties this table and every table below it and drops their server selections.
  void ClearBufferTree();
  void ClearGroup(int group);
  void LoadDetails();
  void LoadDetail();
  void SelectRowsOf(int masterRow, const std::vector<std::string>& linkTexts);
  // The rows of every master row by one selection of all their link values, filed under their
  // master rows by the link key's values; false, with nothing loaded, when the key or the library
  // allows no such selection or a row came back that no master row asked for.
  bool SelectRowsOfAll(const std::vector<const RdmFld*>& masterFields);
  // The link key's fields when their texts tell their values apart as the server compares them
  // (texts, one characters, integers); empty otherwise.
  std::vector<const RdmFld*> LinkKeyFields();
  // The values of those fields as one text: of the record buffer, or of a record image.
  std::string LinkKeyText(const std::vector<const RdmFld*>& fields, const void* image) const;
  // Drops the records of the block (from `first` on) that the row range passes over.
  void KeepRowsInRange(SelectionBytes& block, int first);
  void ReloadGroup(int masterRow);
  bool RefreshDetails(int rowNumber, bool mustExist);
  bool ReReadRecord(bool mustExist);
  // The text of a field in a record image laid out like the record buffer.
  std::string TextOf(const void* image, const RdmFld& field) const;

  bool LoadPositioned(ServerStep step, bool ok, bool reset, unsigned char stepMode);
  bool SelectRows(SelectKind kind, const std::string& key, unsigned char stepMode, bool reset);
  // After a row left the store: a current row that is still there (`kept`) stays current;
  // otherwise the position keeps its number within the remaining rows (the last one at most),
  // that row is loaded and the details follow it.
  void AfterRemoval(_RecItemType* kept, int oldPosition);
  bool RefusedByLinkKey();
  // Runs a write addressed by the primary key when the table has one; the caller's key comes back.
  template <typename Write>
  bool WriteByPrimaryKey(Write write);
  void SortRows(std::vector<_RecItemType*>& rows, const RdmFld& field, bool descending) const;

  int recordSize = 0;
  int posInAll = -1;
  int posInGroup = -1;
  int currentGroup = -1;
  bool masterDep = true;
  RecHandler store;
  RdmStoreTab* master = nullptr;
  PlvMap<std::string, RdmStoreTab*> details;
  std::string alias;
  std::vector<std::pair<std::string, std::string>> links;
  std::string linkKey;
  std::string orderField;
  std::vector<std::pair<std::string, std::string>> defaultValues;
  struct RowRange {
    std::string field;
    double lower = 0;
    double upper = 0;
  };
  std::optional<RowRange> rowRange;
};

// Keeps the current row of a store table across a re-read or a reordering (table option 2): the
// row whose primary-key values equal the kept ones becomes current again.
class RecSentry {
public:
  explicit RecSentry(RdmStoreTab* table);
  RecSentry(const RecSentry&) = delete;
  RecSentry& operator=(const RecSentry&) = delete;
  // A failure of the restore passes on unless another exception is already unwinding.
  ~RecSentry() noexcept(false);

private:
  void Restore();

  RdmStoreTab* table;
  bool active = false;
  std::vector<std::string> keyFields;
  std::vector<std::string> keyValues;
  int unwinding = std::uncaught_exceptions();
};
