// RdmStoreTab: the row store, the tree of master and detail tables, loading from the server and
// navigation over the cached rows. Changes, re-reading and the operations on cached rows are in
// RdmStoreTabOps.cpp.
//
// Invariants of a store table:
//   1. every row of the store lies in exactly one group, the one its group number names;
//   2. a detail's group numbers are row numbers of its master's current store;
//   3. the record buffer holds the image of the current visible row, or zeros when there is none
//      (operations that walk rows through the buffer put it back before they return).
#include "QelCliStl/RdmStoreTab.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>
#include <set>
#include <unordered_map>

#include "DbDesc_p.h"
#include "QelCliStl/DbDescError.h"
#include "QelUtils/QelUtils.h"

namespace {

constexpr const char* kRdmStoreTabUnit = "GenModules/QelCliStl/RdmStoreTab";
using dbcode::kBadDirection;
using dbcode::kBadName;
using dbcode::kDuplicateName;
using dbcode::kNotAllowed;

// A row inside a block does not own its image; the block's bytes are freed when the store drops
// its blocks.
void FreeRow(_RecItemType* row) {
  if (!row->inBlock) delete[] static_cast<char*>(row->data);
  delete row;
}

// Room for `n` more pointers, so that the pushes that follow cannot fail half way; growth
// doubles, so filling a list call by call stays linear.
void MakeRoom(std::vector<_RecItemType*>& list, size_t n = 1) {
  if (list.capacity() - list.size() < n) list.reserve(std::max(list.capacity() * 2 + 8, list.size() + n));
}

}  // namespace

// Frees rows, groups and blocks, all of which are held here through plain pointers or by value.
RecHandler::~RecHandler() { Clear(); }

_MapItemType* RecHandler::Group(int group) const {
  const auto it = groups.find(group);
  return it == groups.end() ? nullptr : it->second;
}

// The map takes the group only once emplace has succeeded; until then the unique_ptr frees it if
// the insertion throws.
_MapItemType* RecHandler::GroupFor(int group) {
  if (_MapItemType* existing = Group(group)) return existing;
  auto item = std::make_unique<_MapItemType>();
  groups.emplace(group, item.get());
  return item.release();
}

// Takes ownership of an image made with new char[], even when it throws. The row is listed twice,
// in the whole store and in its group, but owned once.
_RecItemType* RecHandler::Adopt(int group, char* image) {
  std::unique_ptr<char[]> data(image);
  auto row = std::make_unique<_RecItemType>();
  _MapItemType* g = GroupFor(group);
  // Room in both lists is made before anything is pushed, so a row can never end up in one list
  // and not in the other.
  MakeRoom(rows);
  MakeRoom(g->rows);
  row->number = nextNumber++;
  row->group = group;
  row->data = data.release();
  rows.push_back(row.get());
  g->rows.push_back(row.get());
  return row.release();
}

// Turns a block of images into rows without copying them, skipping the first ones. With records of
// 40 bytes, a block of 200 and first 1, four rows are added. A block with nothing to add creates
// no group.
void RecHandler::AdoptBlock(int group, SelectionBytes&& block, int first) {
  if (recSize == 0 || block.size() < recSize) return;
  const size_t count = block.size() / recSize;
  if (static_cast<size_t>(first) >= count) return;
  if (blocks.size() == blocks.capacity()) blocks.reserve(blocks.capacity() * 2 + 8);
  _MapItemType* g = GroupFor(group);
  MakeRoom(rows, count - static_cast<size_t>(first));
  MakeRoom(g->rows, count - static_cast<size_t>(first));
  // The block is kept before its address is taken, since the rows point into the kept copy.
  blocks.push_back(std::move(block));
  char* images = blocks.back().data();
  for (size_t i = static_cast<size_t>(first); i < count; ++i) {
    auto row = new _RecItemType{nextNumber++, group, images + i * recSize, true};
    rows.push_back(row);
    g->rows.push_back(row);
  }
}

// Keeps a block without making rows of it; the caller hands out its images through AdoptIn.
char* RecHandler::KeepBlock(SelectionBytes&& block) {
  if (blocks.size() == blocks.capacity()) blocks.reserve(blocks.capacity() * 2 + 8);
  blocks.push_back(std::move(block));
  return blocks.back().data();
}

// The image must lie in a block given to KeepBlock: the row is marked as not owning it and would
// dangle otherwise.
void RecHandler::AdoptIn(int group, char* image) {
  _MapItemType* g = GroupFor(group);
  MakeRoom(rows);
  MakeRoom(g->rows);
  auto row = new _RecItemType{nextNumber++, group, image, true};
  rows.push_back(row);
  g->rows.push_back(row);
}

// The row owns the new image from here on, so it must come from new char[]. If the old image was
// in a block, its bytes simply stay there unused.
void RecHandler::Replace(_RecItemType* row, char* image) {
  if (!row->inBlock) delete[] static_cast<char*>(row->data);
  row->data = image;
  row->inBlock = false;
}

// Copies recSize bytes, so the caller keeps its own image.
_RecItemType* RecHandler::Add(int group, const void* image) {
  auto copy = std::make_unique_for_overwrite<char[]>(recSize);
  if (recSize > 0) std::memcpy(copy.get(), image, recSize);
  return Adopt(group, copy.release());
}

// An unknown number is ignored. The group stays in the map even when its last row goes, so it then
// shows as an empty list rather than a missing one.
void RecHandler::Remove(int number) {
  const auto it =
      std::find_if(rows.begin(), rows.end(), [number](const _RecItemType* r) { return r->number == number; });
  if (it == rows.end()) return;
  _RecItemType* row = *it;
  rows.erase(it);
  if (_MapItemType* g = Group(row->group)) g->rows.erase(std::find(g->rows.begin(), g->rows.end(), row));
  FreeRow(row);
}

void RecHandler::RemoveGroup(int group) {
  const auto it = groups.find(group);
  if (it == groups.end()) return;
  _MapItemType* g = it->second;
  // The store's list is filtered while the rows still exist, because the test reads each row's
  // group; they are freed only afterwards.
  rows.erase(std::remove_if(rows.begin(), rows.end(), [group](const _RecItemType* r) { return r->group == group; }),
             rows.end());
  for (_RecItemType* row : g->rows) FreeRow(row);
  delete g;
  groups.erase(it);
}

void RecHandler::Clear() {
  for (_RecItemType* row : rows) FreeRow(row);
  rows.clear();
  for (auto& entry : groups) delete entry.second;
  groups.clear();
  blocks.clear();
  // Numbering starts again at 0, so group numbers that details took from the old rows mean nothing
  // now; the details have to be emptied or reloaded as well.
  nextNumber = 0;
}

// Looks a row up by its number and gives its place in the group, or -1 when the group or the row
// is unknown.
int RecHandler::IndexInGroup(int group, int number) const {
  const _MapItemType* g = Group(group);
  if (g == nullptr) return -1;
  const auto it =
      std::find_if(g->rows.begin(), g->rows.end(), [number](const _RecItemType* r) { return r->number == number; });
  return it == g->rows.end() ? -1 : static_cast<int>(it - g->rows.begin());
}

int RecHandler::IndexOf(const _RecItemType* row) const {
  const auto it = std::find(rows.begin(), rows.end(), row);
  return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

// Registers itself with the master under its alias, which is why the alias is set in the
// initialiser list. The master then owns this table and deletes it, so a detail must be created
// with new.
RdmStoreTab::RdmStoreTab(RdmStoreTab* masterTable, DbDescription* desc, const std::string& table, std::string aliasName)
    : RdmTable(desc, table), master(masterTable), alias(qelutils::ToUpper(aliasName)) {
  recordSize = RdmTable::GetRecSize();
  store.SetRecSize(static_cast<unsigned>(std::max(recordSize, 0)));
  if (master != nullptr) master->AddDetail(this, std::string());
}

// Copies the definition only: links, defaults, range, names and options. Cached rows, positions
// and the source's details are not taken over, so details need copies of their own with this table
// as master.
RdmStoreTab::RdmStoreTab(const RdmStoreTab& source, RdmStoreTab* newMaster, DbDescription* desc)
    : RdmTable(desc, source.tableName),
      recordSize(source.recordSize),
      masterDep(source.masterDep),
      master(newMaster),
      alias(source.alias),
      links(source.links),
      linkKey(source.linkKey),
      defaultValues(source.defaultValues),
      rowRange(source.rowRange) {
  store.SetRecSize(source.store.GetRecSize());
  nextIdName = source.nextIdName;
  names = source.names;
  ForgetResolvedNames();
  SetTableOptions(source.GetDescription()->GetTableOptions(source.tableName));
  if (master != nullptr) master->AddDetail(this, std::string());
}

// Deletes the whole tree below. A detail does not take itself out of its master's map, so one
// deleted on its own must first go through RemoveDetail.
RdmStoreTab::~RdmStoreTab() {
  store.Clear();
  for (auto& entry : details) delete entry.second;
  details.clear();
}

// Checks in debug builds only that the groups add up to the store and that each group names a
// master row. Group -1 is allowed, as it holds rows cached without a master row.
void RdmStoreTab::CheckInvariants() const {
#ifndef NDEBUG
  size_t grouped = 0;
  for (const auto& [number, group] : store.groups) {
    grouped += group->rows.size();
    for (const _RecItemType* row : group->rows) assert(row->group == number);
  }
  assert(grouped == store.rows.size());
  if (master != nullptr) {
    std::set<int> masterRows;
    for (const _RecItemType* row : master->store.rows) masterRows.insert(row->number);
    for (const auto& entry : store.groups) assert(entry.first == -1 || masterRows.count(entry.first) == 1);
  }
#endif
}

void RdmStoreTab::Fail(int code, const char* function, int line) const {
  throw DbDescError(code, QelErrPos(kRdmStoreTabUnit, function, line), StrVector(alias));
}

bool RdmStoreTab::HasOption(tagRdmTableOption option) { return GetTableOptions().Has(option); }

// Takes over the detail under the given name, or under its alias when the name is empty. Names are
// unique within one master.
void RdmStoreTab::AddDetail(RdmStoreTab* detail, const std::string& name) {
  const std::string key = name.empty() ? detail->alias : name;
  if (details.find(key) != details.end())
    throw DbDescError(kDuplicateName, QelErrPos(kRdmStoreTabUnit, "RdmStoreTab::AddDetail", __LINE__), StrVector(key));
  details.emplace(key, detail);
}

// Only unregisters the detail; the table lives on and its deletion passes to the caller.
void RdmStoreTab::RemoveDetail(const std::string& name) {
  const auto it = details.find(name);
  if (it == details.end())
    throw DbDescError(kBadName, QelErrPos(kRdmStoreTabUnit, "RdmStoreTab::RemoveDetail", __LINE__), StrVector(name));
  details.erase(it);
}

// Each call adds one pair of fields, so a compound link takes several calls; the key of the last
// call is the one used for loading.
void RdmStoreTab::SetLink(const std::string& masterField, const std::string& detailField, const std::string& key) {
  links.emplace_back(masterField, detailField);
  linkKey = key;
}

// Names are compared in upper case, so setting "abc" and then "ABC" leaves one entry with the
// second value.
void RdmStoreTab::SetDefFldValue(const std::string& field, const std::string& value) {
  (*this)[field];
  const std::string name = qelutils::ToUpper(field);
  for (auto& entry : defaultValues) {
    if (entry.first == name) {
      entry.second = value;
      return;
    }
  }
  defaultValues.emplace_back(name, value);
}

bool RdmStoreTab::MasterDepMode() { return masterDep; }
void RdmStoreTab::SetMasterDepMode(bool on) { masterDep = on; }

// Gives the rows navigation works on: all of them, or only those of the current master row. The
// result is null when that master row has no group, so callers test for it.
const std::vector<_RecItemType*>* RdmStoreTab::Visible() const {
  if (!masterDep) return &store.rows;
  const _MapItemType* g = store.Group(currentGroup);
  return g != nullptr ? &g->rows : nullptr;
}

_RecItemType* RdmStoreTab::CurrentRow() const {
  const std::vector<_RecItemType*>* rows = Visible();
  // Each mode keeps its own position, so the index always belongs to the list chosen by Visible.
  const int pos = masterDep ? posInGroup : posInAll;
  if (rows == nullptr || pos < 0 || pos >= static_cast<int>(rows->size())) return nullptr;
  return (*rows)[static_cast<size_t>(pos)];
}

void RdmStoreTab::LoadImage(const void* image) { description->SetRecBuffer(image, tableName); }

// Brings the record buffer back in line with the current row after something else has used it.
void RdmStoreTab::SyncBuffer() {
  if (const _RecItemType* row = CurrentRow())
    LoadImage(row->data);
  else
    RdmTable::ClearRecBuffer();
}

// A table without a current row has no master row to show for its master-dependent details,
// so they stop showing the rows of a row that is no longer current.
void RdmStoreTab::ClearBuffersBelow() {
  RdmTable::ClearRecBuffer();
  for (auto& entry : details) {
    RdmStoreTab* d = entry.second;
    if (d->masterDep) d->currentGroup = -1;
    d->ClearBuffersBelow();
  }
}

// Points the master-dependent details at the given master row and moves each to its first row (0)
// or to no row (5). Step comes back here through MoveTo, so the whole tree below follows. Details
// in the other mode keep their position.
void RdmStoreTab::SetChilds(unsigned char stepMode, int masterRow) {
  if (stepMode != 0 && stepMode != 5) Fail(kBadDirection, "RdmStoreTab::SetChilds", __LINE__);
  for (auto& entry : details) {
    RdmStoreTab* d = entry.second;
    if (!d->masterDep) continue;
    d->currentGroup = masterRow;
    d->Step(stepMode, stepMode);
  }
}

// Directions are 0 first, 1 previous, 2 next, 3 last and 5 no row; stepMode is what the details do
// afterwards. Stepping past either end returns false and changes nothing.
bool RdmStoreTab::Step(unsigned char direction, unsigned char stepMode) {
  const std::vector<_RecItemType*>* rows = Visible();
  if (rows == nullptr || rows->empty()) {
    ClearBuffersBelow();
    // In an empty list only the move to no row can succeed.
    return direction == 5 && stepMode == 5;
  }
  const int n = static_cast<int>(rows->size());
  const int pos = Position();
  int next = -1;
  switch (direction) {
    case 0: next = 0; break;
    case 1:
      if (pos <= 0) return false;
      next = pos - 1;
      break;
    case 2:
      // Position -1 is before the first row, so a step forward from there reaches row 0, while a
      // step back fails.
      if (pos >= n - 1) return false;
      next = pos + 1;
      break;
    case 3: next = n - 1; break;
    case 5: next = -1; break;
    default: Fail(kBadDirection, "RdmStoreTab::_Step", __LINE__);
  }
  return MoveTo(next, stepMode);
}

// The one place where buffer, position and details move together. Index -1 means no current row,
// which also sends the details to group -1.
bool RdmStoreTab::MoveTo(int index, unsigned char stepMode) {
  const std::vector<_RecItemType*>* rows = Visible();
  if (rows == nullptr) {
    ClearBuffersBelow();
    return index == -1 && stepMode == 5;
  }
  if (index < -1 || index >= static_cast<int>(rows->size())) return false;
  const _RecItemType* row = index >= 0 ? (*rows)[static_cast<size_t>(index)] : nullptr;
  if (row != nullptr)
    LoadImage(row->data);
  else
    RdmTable::ClearRecBuffer();
  // Set after the buffer is loaded, so a throw from loading leaves the old position.
  Position() = index;
  SetChilds(stepMode, row != nullptr ? row->number : -1);
  return true;
}

// Suits a loop that starts at -1: each call moves one row on, and after the last row it returns
// false and stays there. Mode 5 leaves the details without a current row.
bool RdmStoreTab::Fetch() { return MoveTo(Position() + 1, 5); }

int RdmStoreTab::GetCursorPos() { return CurrentRow() != nullptr ? Position() : -1; }

// Moves only this table's buffer and position. The details keep showing the rows of the earlier
// master row until a Step or MoveTo follows.
bool RdmStoreTab::SetCursorPos(int index) {
  const std::vector<_RecItemType*>* rows = Visible();
  if (rows == nullptr || index < -1 || index >= static_cast<int>(rows->size())) return false;
  if (index >= 0)
    LoadImage((*rows)[static_cast<size_t>(index)]->data);
  else
    RdmTable::ClearRecBuffer();
  Position() = index;
  return true;
}

int RdmStoreTab::Size() {
  const std::vector<_RecItemType*>* rows = Visible();
  return rows != nullptr ? static_cast<int>(rows->size()) : 0;
}

// In master-dependent mode only the rows under the current master row go, together with everything
// below them; otherwise the whole tree is emptied.
bool RdmStoreTab::ClearBuffer() {
  if (master != nullptr && masterDep) {
    ClearGroup(currentGroup);
    return true;
  }
  ClearBufferTree();
  return true;
}

void RdmStoreTab::ClearBufferTree() {
  Empty();
  RdmTable::ClearBuffer();
  for (auto& entry : details) entry.second->ClearBufferTree();
}

// Leaves the record buffer alone. LoadPositioned depends on this: it empties the tree while the
// record just read is still only in the buffer.
void RdmStoreTab::Empty() {
  store.Clear();
  posInAll = posInGroup = currentGroup = -1;
  orderField.clear();
}

void RdmStoreTab::EmptyTree() {
  Empty();
  for (auto& entry : details) entry.second->EmptyTree();
}

void RdmStoreTab::ClearGroup(int group) {
  const _MapItemType* g = store.Group(group);
  if (g == nullptr) return;
  // The details go first, because their group numbers are the numbers of rows that RemoveGroup is
  // about to free.
  for (const _RecItemType* row : g->rows)
    for (auto& entry : details) entry.second->ClearGroup(row->number);
  store.RemoveGroup(group);
}

// Reads the field out of a row image, so master rows can be asked for their values without moving
// the cursor or the record buffer.
std::string RdmStoreTab::TextOf(const void* image, const RdmFld& field) const {
  const FIELD_ENTRY_S entry = field.GetFldEntry();
  std::string bytes(static_cast<size_t>(std::max<int>(entry.length, 0)), '\0');
  DbDescription* desc = field.GetDescription();
  desc->GetFieldValue(image, bytes.data(), field.GetFieldNumber());
  std::string text;
  desc->Rdm2Str(bytes.data(), text, field.GetFieldNumber());
  return text;
}

void RdmStoreTab::LoadDetails() {
  for (auto& entry : details) entry.second->LoadDetail();
}

// Many master rows read their rows in one selection of all their link values (a server call per
// master row costs more than the rows it reads); one master row keeps its own selection.
void RdmStoreTab::LoadDetail() {
  Empty();
  std::vector<const RdmFld*> masterFields;
  for (const auto& link : links) masterFields.push_back(&(*master)[link.first]);
  // A false result means that nothing was stored yet, so the selection per master row can start
  // from an empty store.
  if (master->store.rows.size() < 2 || !SelectRowsOfAll(masterFields)) {
    std::vector<std::string> texts(links.size());
    for (const _RecItemType* row : master->store.rows) {
      // A detached field has no place in the row image; its own value is used for every master
      // row.
      for (size_t i = 0; i < links.size(); ++i)
        texts[i] =
            masterFields[i]->IsDetached() ? std::string(*masterFields[i]) : master->TextOf(row->data, *masterFields[i]);
      SelectRowsOf(row->number, texts);
    }
  }
  RdmTable::ClearRecBuffer();
  CheckInvariants();
  LoadDetails();
}

// Puts the wanted values into the record buffer, where the selection takes its key from. A master
// row without matches gets no group.
void RdmStoreTab::SelectRowsOf(int masterRow, const std::vector<std::string>& linkTexts) {
  for (size_t i = 0; i < links.size(); ++i) (*this)[links[i].second] = linkTexts[i];
  // Defaults are written after the link values, so a default for a link field wins.
  for (const auto& [field, value] : defaultValues) (*this)[field] = value;
  if (!RdmTable::Select(linkKey, 5)) return;
  int first = 0;
  SelectionBytes block = description->TakeRest(tableName, &first);
  // Filtering has to come before adoption: erasing moves the images that follow, and adopted rows
  // would then point at the wrong ones.
  if (rowRange) KeepRowsInRange(block, first);
  store.AdoptBlock(masterRow, std::move(block), first);
}

// Gives the fields by which returned rows can be matched to master rows in memory. An empty result
// means they cannot be, and the caller falls back to one selection per master row.
std::vector<const RdmFld*> RdmStoreTab::LinkKeyFields() {
  std::vector<const RdmFld*> fields;
  if (linkKey.empty()) return fields;
  std::vector<std::string> names;
  FieldsInKey(linkKey, names);
  for (const std::string& name : names) {
    const RdmFld& f = (*this)[name];
    const FIELD_ENTRY_S e = f.GetFldEntry();
    // A raw text compares by all its bytes and a number with a fraction by its value: their
    // texts may tell apart what the server takes as equal, or the other way round.
    const bool raw = (e.flags & kFldUnsigned) != 0 && e.length > 1;
    const bool exact = (e.type == 'c' && !raw) || e.type == 'i' || e.type == 'l' || e.type == 'd' || e.type == 's';
    if (f.IsDetached() || !exact) return {};
    fields.push_back(&f);
  }
  return fields;
}

// Each part is preceded by its length so that different values cannot run together: "ab" and "c"
// give "2:ab1:c", while "a" and "bc" give "1:a2:bc". A null image means the record buffer.
std::string RdmStoreTab::LinkKeyText(const std::vector<const RdmFld*>& fields, const void* image) const {
  std::string key;
  for (const RdmFld* f : fields) {
    const std::string text =
        image != nullptr ? TextOf(image, *f) : f->GetDescription()->GetFieldValue(f->GetFieldNumber());
    key += std::to_string(text.size());
    key += ':';
    key += text;
  }
  return key;
}

// Loads the rows of all master rows with one selection and then deals them out by key text.
// Returns false only before the store is changed, so the caller may still use the slower way.
bool RdmStoreTab::SelectRowsOfAll(const std::vector<const RdmFld*>& masterFields) {
  if (!description->HasFindListOr()) return false;
  const std::vector<const RdmFld*> keyFields = LinkKeyFields();
  if (keyFields.empty()) return false;
  // The master rows by the value they ask for, each value once in the selection.
  std::unordered_map<std::string, size_t> valueOf;
  std::vector<size_t> valueOfRow;
  valueOfRow.reserve(master->store.rows.size());
  RdmTable::SelectOr_Begin();
  for (const _RecItemType* row : master->store.rows) {
    for (size_t i = 0; i < links.size(); ++i)
      (*this)[links[i].second] =
          masterFields[i]->IsDetached() ? std::string(*masterFields[i]) : master->TextOf(row->data, *masterFields[i]);
    for (const auto& [field, value] : defaultValues) (*this)[field] = value;
    // A new value gets the next free number. Master rows asking for A, B, A give valueOfRow 0, 1,
    // 0 and only two appended buffers.
    const auto [at, added] = valueOf.emplace(LinkKeyText(keyFields, nullptr), valueOf.size());
    if (added) RdmTable::AppendBuffer();
    valueOfRow.push_back(at->second);
  }
  // This counts as done: true keeps the caller from asking again for each master row.
  if (!RdmTable::SelectOr(linkKey, 5)) return true;  // no master row has rows
  int first = 0;
  SelectionBytes block = description->TakeRest(tableName, &first);
  if (rowRange) KeepRowsInRange(block, first);
  const size_t size = store.GetRecSize();
  std::vector<std::vector<size_t>> rowsOf(valueOf.size());  // offsets in the block, per value
  for (size_t at = static_cast<size_t>(std::max(first, 0)) * size; size > 0 && at + size <= block.size(); at += size) {
    const auto value = valueOf.find(LinkKeyText(keyFields, block.data() + at));
    // A row that matches no requested value cannot be placed, so the batch is given up while the
    // block is still local.
    if (value == valueOf.end()) return false;
    rowsOf[value->second].push_back(at);
  }
  // Offsets were collected rather than pointers, so they still hold after the block has moved into
  // the store.
  char* images = store.KeepBlock(std::move(block));
  // A value asked for by several master rows gives each of them copies of its rows.
  std::vector<bool> given(rowsOf.size(), false);
  // Going by master row gives the groups in the master's order. In the A, B, A example the first A
  // uses the images in place and the second gets copies, so no two rows share an image.
  for (size_t r = 0; r < master->store.rows.size(); ++r) {
    const size_t value = valueOfRow[r];
    const int group = master->store.rows[r]->number;
    for (const size_t at : rowsOf[value])
      if (given[value])
        store.Add(group, images + at);
      else
        store.AdoptIn(group, images + at);
    given[value] = true;
  }
  return true;
}

void RdmStoreTab::SetRowRange(const std::string& field, double lower, double upper) {
  (*this)[field];
  rowRange = RowRange{field, lower, upper};
}

// Drops the rows whose field lies outside the range; both bounds belong to it. Rows before first
// are neither tested nor removed.
void RdmStoreTab::KeepRowsInRange(SelectionBytes& block, int first) {
  const size_t size = store.GetRecSize();
  if (size == 0 || first < 0) return;
  const RdmFld& field = (*this)[rowRange->field];
  const FIELD_ENTRY_S entry = field.GetFldEntry();
  // At least 8 zeroed bytes, so the widest read below stays inside the buffer even when the field
  // is shorter.
  std::vector<char> bytes(static_cast<size_t>(std::max<int>(entry.length, 8)), '\0');
  // From the back, so the offsets still to visit stay where they are.
  for (size_t i = block.size() / size; i-- > static_cast<size_t>(first);) {
    description->GetFieldValue(block.data() + i * size, bytes.data(), field.GetFieldNumber());
    double value = 0;
    switch (entry.type) {
      case 'F': {
        double v;
        std::memcpy(&v, bytes.data(), sizeof v);
        value = v;
        break;
      }
      case 'f': {
        float v;
        std::memcpy(&v, bytes.data(), sizeof v);
        value = v;
        break;
      }
      case 's': {
        int16_t v;
        std::memcpy(&v, bytes.data(), sizeof v);
        value = v;
        break;
      }
      case 'd': {
        uint32_t v;
        std::memcpy(&v, bytes.data(), sizeof v);
        value = v;
        break;
      }
      default: {
        int32_t v;
        std::memcpy(&v, bytes.data(), sizeof v);
        value = v;
        break;
      }
    }
    if (value < rowRange->lower || value > rowRange->upper) block.erase(i * size, size);
  }
}

// Makes the record in the buffer the only row of the store, numbered 0 in group -1. The copy is
// taken before the buffer is cleared at the end.
void RdmStoreTab::CacheCurrent() {
  void* copy = nullptr;
  description->CopyRecBuffer(&copy, tableName);
  std::unique_ptr<char[]> image(static_cast<char*>(copy));
  store.Clear();
  store.Adopt(-1, image.release());
  currentGroup = -1;
  posInAll = posInGroup = -1;
  // There is no current row yet, so the buffer must not go on showing the record.
  RdmTable::ClearRecBuffer();
}

// Appends the selected rows to group -1. Rows already in the store stay, which is what the Add_
// calls build on.
void RdmStoreTab::CacheFetched() {
  int first = 0;
  SelectionBytes block = description->TakeRest(tableName, &first);
  store.AdoptBlock(-1, std::move(block), first);
}

// The common end of the single-record reads: cache the record, load its detail rows and make it
// current. The caller has already done the server step and passes its result in ok.
bool RdmStoreTab::LoadPositioned(ServerStep step, bool ok, bool reset, unsigned char stepMode) {
  // When the step failed, the cached rows and details stay as they were.
  if (!ok) return false;
  // Held until the return, so the tables of the tree are read from one state.
  const dbdesc::ReadSnapshot snapshot(description->GetConnection());
  if (reset) EmptyTree();
  CacheCurrent();
  // Only the bookmark step can arrive here with a master; the other callers throw for one first.
  if (master != nullptr && step == ServerStep::Bookmark)
    LoadDetail();
  else
    LoadDetails();
  SetCursorPos(0);
  // SetCursorPos does not touch the details, so this step to the same row brings them along.
  Step(0, stepMode);
  return true;
}

// A detail gets its rows through its master, so moving it on its own is refused before the server
// is asked.
bool RdmStoreTab::Go(unsigned char direction, unsigned char stepMode) {
  if (master != nullptr) Fail(kNotAllowed, "RdmStoreTab::Go", __LINE__);
  const bool ok = RdmTable::Go(direction, stepMode);
  return LoadPositioned(ServerStep::Go, ok, true, stepMode);
}

bool RdmStoreTab::_Find(unsigned char stepMode, bool reset) {
  if (master != nullptr) Fail(kNotAllowed, "RdmStoreTab::_Find", __LINE__);
  const bool ok = RdmTable::Find(stepMode);
  return LoadPositioned(ServerStep::Find, ok, reset, stepMode);
}

bool RdmStoreTab::_FindNext(unsigned char stepMode, bool reset) {
  if (master != nullptr) Fail(kNotAllowed, "RdmStoreTab::_FindNext", __LINE__);
  const bool ok = RdmTable::FindNext(stepMode);
  return LoadPositioned(ServerStep::FindNext, ok, reset, stepMode);
}

bool RdmStoreTab::_FindPrev(unsigned char stepMode, bool reset) {
  if (master != nullptr) Fail(kNotAllowed, "RdmStoreTab::_FindPrev", __LINE__);
  const bool ok = RdmTable::FindPrev(stepMode);
  return LoadPositioned(ServerStep::FindPrev, ok, reset, stepMode);
}

// The index chosen here is not put back after the search.
bool RdmStoreTab::Find(const std::string& key, unsigned char stepMode) {
  SetIndex(key);
  return _Find(stepMode, true);
}
bool RdmStoreTab::Find(unsigned char stepMode) { return _Find(stepMode, true); }
bool RdmStoreTab::FindNext(const std::string& key, unsigned char stepMode) {
  SetIndex(key);
  return _FindNext(stepMode, true);
}
bool RdmStoreTab::FindNext(unsigned char stepMode) { return _FindNext(stepMode, true); }
bool RdmStoreTab::FindPrev(const std::string& key, unsigned char stepMode) {
  SetIndex(key);
  return _FindPrev(stepMode, true);
}
bool RdmStoreTab::FindPrev(unsigned char stepMode) { return _FindPrev(stepMode, true); }

bool RdmStoreTab::FindKeep(const std::string& key, unsigned char stepMode) {
  SetIndex(key);
  return _Find(stepMode, false);
}
bool RdmStoreTab::FindKeep(unsigned char stepMode) { return _Find(stepMode, false); }
bool RdmStoreTab::FindNextKeep(const std::string& key, unsigned char stepMode) {
  SetIndex(key);
  return _FindNext(stepMode, false);
}
bool RdmStoreTab::FindNextKeep(unsigned char stepMode) { return _FindNext(stepMode, false); }
bool RdmStoreTab::FindPrevKeep(const std::string& key, unsigned char stepMode) {
  SetIndex(key);
  return _FindPrev(stepMode, false);
}
bool RdmStoreTab::FindPrevKeep(unsigned char stepMode) { return _FindPrev(stepMode, false); }

// The bookmark moves the server's position only; the record it names is read from there, so
// the row cached is the bookmarked record and not what the record buffer held before.
bool RdmStoreTab::GoBookmark(const std::string& name, unsigned char stepMode) {
  const bool ok = RdmTable::GetBookmark(name) && RdmTable::ReRead(false);
  return LoadPositioned(ServerStep::Bookmark, ok, true, stepMode);
}

bool RdmStoreTab::GoBookmarkEx(const std::string& name, unsigned char stepMode) { return GoBookmark(name, stepMode); }

bool RdmStoreTab::GoCursor(const std::string& name, unsigned char direction, unsigned char stepMode) {
  if (master != nullptr) Fail(kNotAllowed, "RdmStoreTab::GoCursor", __LINE__);
  const bool ok = RdmTable::GoCursor(name, direction, stepMode);
  return LoadPositioned(ServerStep::Cursor, ok, true, stepMode);
}

// Runs the selection, caches its rows and loads the details of all of them at once, so later
// navigation needs no further reading. With reset the old tree is replaced; without it the new
// rows are added.
bool RdmStoreTab::SelectRows(SelectKind kind, const std::string& key, unsigned char stepMode, bool reset) {
  // Indexed by the value of the kind, so the names must stay in the order of SelectKind. A new
  // kind also needs a case in the switch, or it returns false.
  static const char* const kFunctions[] = {"RdmStoreTab::_Select",   "RdmStoreTab::_SelectOr",
                                           "RdmStoreTab::_SelectGe", "RdmStoreTab::_SelectLe",
                                           "RdmStoreTab::_SelectNe", "RdmStoreTab::_SelectBetween"};
  if (master != nullptr) Fail(kNotAllowed, kFunctions[static_cast<int>(kind)], __LINE__);
  // The rows and every detail row below them come from one state of the store.
  const dbdesc::ReadSnapshot snapshot(description->GetConnection());
  bool ok = false;
  switch (kind) {
    case SelectKind::Equal: ok = RdmTable::Select(key, 5); break;
    case SelectKind::Or: ok = RdmTable::SelectOr(key, 5); break;
    case SelectKind::Ge: ok = RdmTable::SelectGe(key, 5); break;
    case SelectKind::Le: ok = RdmTable::SelectLe(key, 5); break;
    case SelectKind::Ne: ok = RdmTable::SelectNe(key, 5); break;
    case SelectKind::Between: ok = RdmTable::SelectBetween(key, 5); break;
  }
  // Returning before EmptyTree means that a selection without result keeps the earlier rows.
  if (!ok) return false;
  if (reset) EmptyTree();
  CacheFetched();
  currentGroup = -1;
  // Clears the buffer, which the selection has used, and leaves the table before its first row.
  SetCursorPos(-1);
  // LoadDetail empties each detail first, so after an adding call the details are rebuilt for old
  // and new master rows alike.
  LoadDetails();
  if (reset) {
    SetCursorPos(0);
    // Mode 0 ends on the first row with the details following; mode 5 ends on no row.
    Step(stepMode, stepMode);
  }
  return true;
}

bool RdmStoreTab::_Select(const std::string& key, unsigned char stepMode, bool reset) {
  return SelectRows(SelectKind::Equal, key, stepMode, reset);
}
bool RdmStoreTab::_SelectOr(const std::string& key, unsigned char stepMode, bool reset) {
  return SelectRows(SelectKind::Or, key, stepMode, reset);
}
bool RdmStoreTab::_SelectGe(const std::string& key, unsigned char stepMode, bool reset) {
  return SelectRows(SelectKind::Ge, key, stepMode, reset);
}
bool RdmStoreTab::_SelectLe(const std::string& key, unsigned char stepMode, bool reset) {
  return SelectRows(SelectKind::Le, key, stepMode, reset);
}
bool RdmStoreTab::_SelectNe(const std::string& key, unsigned char stepMode, bool reset) {
  return SelectRows(SelectKind::Ne, key, stepMode, reset);
}
bool RdmStoreTab::_SelectBetween(const std::string& key, unsigned char stepMode, bool reset) {
  return SelectRows(SelectKind::Between, key, stepMode, reset);
}

bool RdmStoreTab::Select(const std::string& key, unsigned char stepMode) { return _Select(key, stepMode, true); }
bool RdmStoreTab::SelectOr(const std::string& key, unsigned char stepMode) { return _SelectOr(key, stepMode, true); }
bool RdmStoreTab::SelectGe(const std::string& key, unsigned char stepMode) { return _SelectGe(key, stepMode, true); }
bool RdmStoreTab::SelectLe(const std::string& key, unsigned char stepMode) { return _SelectLe(key, stepMode, true); }
bool RdmStoreTab::SelectNe(const std::string& key, unsigned char stepMode) { return _SelectNe(key, stepMode, true); }
bool RdmStoreTab::SelectBetween(const std::string& key, unsigned char stepMode) {
  return _SelectBetween(key, stepMode, true);
}
// The Add_ calls leave the table without a current row, so the caller has to move before reading
// fields. Row numbers go on from the earlier rows, so the old ones keep theirs.
bool RdmStoreTab::Add_Select(const std::string& key) { return _Select(key, 5, false); }
bool RdmStoreTab::Add_SelectOr(const std::string& key) { return _SelectOr(key, 5, false); }
bool RdmStoreTab::Add_SelectGe(const std::string& key) { return _SelectGe(key, 5, false); }
bool RdmStoreTab::Add_SelectLe(const std::string& key) { return _SelectLe(key, 5, false); }
bool RdmStoreTab::Add_SelectNe(const std::string& key) { return _SelectNe(key, 5, false); }
bool RdmStoreTab::Add_SelectBetween(const std::string& key) { return _SelectBetween(key, 5, false); }
