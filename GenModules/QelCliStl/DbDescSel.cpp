// DbDescription: work on a table's selection in memory (ordering, locating, removing and
// overwriting records, OR lists), key questions answered from the dictionary, table options.
#include <algorithm>
#include <cstring>
#include <numeric>

#include "DbDesc_p.h"
#include "QelCliStl/DbDesc.h"
#include "QelUtils/QelUtils.h"
#include "QelDbApi/RecordNo.h"

using namespace dbdesc;

// Converts one field of a stored record to its text form, which OrderBy uses as the sort value.
// Fields of type 'g' and 'k' give an empty text, so every record compares alike on them.
std::string DbDescription::TextOf(const char* record, int fieldNo) const {
  const FIELD_ENTRY_S e = dbStruct->GetFldEntry(fieldNo);
  if (e.type == 'g' || e.type == 'k') return std::string();
  // A negative length in the dictionary entry is raised to 0 here; cast to size_t unchanged, it
  // would ask for a huge vector.
  std::vector<char> bytes(static_cast<size_t>(std::max<int16_t>(e.length, 0)));
  GetFieldValue(record, bytes.data(), fieldNo);
  std::string text;
  Rdm2Str(bytes.data(), text, fieldNo);
  return text;
}

// Sorts the selection held in memory without asking the server. An empty field name means the
// field this table was last ordered by, as kept in orderField. An unknown field raises before any
// record is moved.
void DbDescription::OrderBy(const std::string& table, const std::string& field, bool descending) {
  const char* function = "DbDescription::OrderBy";
  const std::string name = qelutils::ToUpper(field.empty() ? Info(table).orderField : field);
  const int idx = RequireTable(table, function, __LINE__);
  const int fieldNo = dbStruct->GetFldNo(table, name);
  if (fieldNo < 0) Raise(kNoField, function, __LINE__, StrVector() << table << name);
  tRbf& sel = Current(idx);
  const int n = sel.Count();
  if (n > 0) {
    const FIELD_ENTRY_S entry = dbStruct->GetFldEntry(fieldNo);
    const size_t rs = static_cast<size_t>(sel.recSize);
    // The texts are taken once per record up front, because the comparison runs many times for
    // each record and would otherwise convert the same field again and again.
    std::vector<std::string> values;
    values.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) values.push_back(TextOf(sel.data.data() + static_cast<size_t>(i) * rs, fieldNo));
    // Positions are sorted instead of the records. With the values B, A, A the ascending order
    // becomes 1, 2, 0 and the descending one 0, 2, 1.
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Ascending keeps records with equal values in their order; descending is that order reversed,
    // as the cached store tables order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return CompareTexts(entry, values[static_cast<size_t>(a)], values[static_cast<size_t>(b)], table, name,
                          "RdmFld::operator < <T>") < 0;
    });
    if (descending) std::reverse(order.begin(), order.end());
    // Records are copied into a second block, since moving them in place would overwrite records
    // still to be read. Slot k receives the old record order[k]; with order 1, 2, 0 the old record
    // 1 lands in slot 0.
    std::vector<char> sorted(sel.data.size());
    for (size_t k = 0; k < order.size(); ++k)
      std::memcpy(sorted.data() + k * rs, sel.data.data() + static_cast<size_t>(order[k]) * rs, rs);
    sel.data.assign(std::move(sorted));
  }
  // The cursor keeps its number, not its record, so the buffer is loaded again with whatever
  // record now stands at that position. A cursor outside the selection gets a cleared buffer.
  if (sel.cursor >= 0 && sel.cursor < n)
    LoadRecord(idx, sel.cursor);
  else
    ClearBuf(idx);
  // Remembered for an empty selection too. The dictionary's own name for the table is used as the
  // key, so the caller's spelling does not matter here.
  Info(dbStruct->GetRecName(qeldbapi::kFirstRecordNo + idx)).orderField = name;
}

// Searches recInfo directly, with the name in upper case, and raises for a table that has no entry
// there.
std::string DbDescription::Order(const std::string& table) const {
  const auto it = recInfo.find(qelutils::ToUpper(table));
  if (it == recInfo.end()) Raise(kNoTable, "DbDescription::Order", __LINE__, StrVector(table));
  return it->second.orderField;
}

// Counts the records in the current selection in memory; GetRecCount asks the server instead.
int DbDescription::Size(const std::string& table) const {
  return Current(RequireTable(table, "DbDescription::Size", __LINE__)).Count();
}

int DbDescription::LocatePos(const std::string& table, const std::string& field, const std::string& value, int start) {
  return LocatePos(table, {{field, value}}, start);
}

// Returns the first position from start on where all conditions hold, or -1. A negative start
// gives -1 before the table name is checked. With an empty condition list the record at start
// matches.
int DbDescription::LocatePos(const std::string& table,
                             const std::vector<std::pair<std::string, std::string>>& conditions, int start) {
  if (start < 0) return -1;
  const int idx = RequireTable(table, "DbDescription::LocatePos", __LINE__);
  // From here on the buffer serves as scratch space for the search, so field values the caller had
  // set in it and not yet stored are lost.
  ClearBuf(idx);
  const tRbf& sel = Current(idx);
  const int n = sel.Count();
  if (n == 0 || start >= n) return -1;
  // Holds a condition with its field already looked up, so the dictionary is not searched again
  // for each record. The two pointers refer into the caller's list, which outlives the search.
  struct Condition {
    int fieldNo;
    FIELD_ENTRY_S entry;
    const std::string* field;
    const std::string* value;
  };
  std::vector<Condition> checks;
  for (const auto& c : conditions) {
    const int fieldNo = dbStruct->GetFldNo(table, c.first);
    if (fieldNo < 0) RaiseField(kNoField, "RdmFld::RdmFld", __LINE__, StrVector() << table << c.first);
    checks.push_back({fieldNo, dbStruct->GetFldEntry(fieldNo), &c.first, &c.second});
  }
  int found = -1;
  for (int i = start; i < n && found < 0; ++i) {
    // Each candidate goes through the record buffer because the one-argument GetFieldValue below
    // reads the field from there.
    LoadRecord(idx, i);
    const bool match = std::all_of(checks.begin(), checks.end(), [&](const Condition& c) {
      return CompareTexts(c.entry, *c.value, GetFieldValue(c.fieldNo), table, *c.field, "RdmFld::operator == <T>") == 0;
    });
    if (match) found = i;
  }
  // Puts the cursor's record back into the buffer after the scan. Without a valid cursor there is
  // nothing to reload, and the buffer keeps the last record examined.
  if (sel.cursor >= 0 && sel.cursor < n) LoadRecord(idx, sel.cursor);
  return found;
}

// Unlike LocatePos, this moves the cursor to the match. When nothing matches, SetCursorPos is not
// called.
bool DbDescription::Locate(const std::string& table, const std::string& field, const std::string& value, int start) {
  const int pos = LocatePos(table, field, value, start);
  return pos >= 0 && SetCursorPos(table, pos);
}

bool DbDescription::Locate(const std::string& table, const std::vector<std::pair<std::string, std::string>>& conditions,
                           int start) {
  const int pos = LocatePos(table, conditions, start);
  return pos >= 0 && SetCursorPos(table, pos);
}

// Removes a record from the selection in memory; nothing is deleted on the server. A position
// outside the selection gives false.
bool DbDescription::Drop(const std::string& table, int position) {
  if (position < 0) return false;
  const int idx = RequireTable(table, "DbDescription::Drop", __LINE__);
  tRbf& sel = Current(idx);
  const int n = sel.Count();
  if (n == 0 || position >= n) return false;
  const auto rs = static_cast<std::ptrdiff_t>(sel.recSize);
  // Records lie back to back, so erasing recSize bytes moves the later ones down by one position.
  // With 100-byte records, dropping position 2 erases bytes 200 to 299 and the old record 3
  // becomes record 2.
  sel.data.erase(static_cast<size_t>(position * rs), static_cast<size_t>(rs));
  sel.size -= sel.recSize;
  const int m = n - 1;
  if (m == 0)
    ClearBuf(idx);
  else if (sel.cursor == m)
    LoadRecord(idx, m - 1);
  else if (sel.cursor == position)
    LoadRecord(idx, position);
  if (sel.cursor > m)
    sel.cursor = m;
  else if (sel.cursor > position && sel.cursor < m)
    --sel.cursor;
  CheckInvariants(idx);
  return true;
}

// The result is the position the record had before it was removed, or -1 if none matched. After a
// removal that position belongs to the record that followed, if there was one.
int DbDescription::LocateAndDrop(const std::string& table, const std::string& field, const std::string& value,
                                 int start) {
  const int pos = LocatePos(table, field, value, start);
  if (pos >= 0) Drop(table, pos);
  return pos;
}

void DbDescription::LocateAndDropAll(const std::string& table, const std::string& field, const std::string& value,
                                     int start) {
  // The search resumes at pos, not pos + 1, because the next record has slid into the freed slot.
  // For A, A, B and the value A, position 0 is dropped twice, then the search from 0 finds only B
  // and ends.
  for (int pos = LocatePos(table, field, value, start); pos >= 0; pos = LocatePos(table, field, value, pos))
    Drop(table, pos);
}

void DbDescription::AppendBuffer(const std::string& table) {
  const int idx = RequireTable(table, "DbDescription::AddToBuffer", __LINE__);
  // A separate copy is handed over, so the source bytes do not depend on the record buffer while
  // the selection grows.
  const std::vector<char> copy(Buffer(idx), Buffer(idx) + RecSize(idx));
  AppendSelection(idx, copy.data(), RecSize(idx));
}

// Copies the record buffer over the cursor's record in the selection, without a write to the
// server. Without a valid cursor the result is false, or an error if mustExist is set.
bool DbDescription::UpdateBuffer(const std::string& table, bool mustExist) {
  const int idx = RequireTable(table, "DbDescription::UpdateBuffer", __LINE__);
  tRbf& sel = Current(idx);
  if (sel.cursor >= 0 && sel.cursor < sel.Count()) {
    std::memcpy(sel.data.data() + static_cast<size_t>(sel.cursor) * static_cast<size_t>(sel.recSize), Buffer(idx),
                static_cast<size_t>(sel.recSize));
    return true;
  }
  if (mustExist) Raise(kNotFound, "DbDescription::UpdateBuffer", __LINE__, StrVector(table));
  return false;
}

// Removes the record at the cursor from memory; a negative cursor makes Drop return false.
bool DbDescription::DeleteBuffer(const std::string& table) { return Drop(table, GetCursorPos(table)); }

void DbDescription::SelectOr_Begin(const std::string& table) {
  const int idx = RequireTable(table, "DbDescription::SelectOr_Begin", __LINE__);
  altSelected.insert(idx);
  ClearSelection(idx);
}

// Tests the pointer without raising, so a caller can choose another way when the loaded library
// lacks this function.
bool DbDescription::HasFindListOr() { return Lib().pfFindListOr != nullptr; }

std::string DbDescription::GetPrimaryIndexName(const std::string& table) const {
  const int key = GetPrimaryIndex(table);
  return key == -1 ? std::string() : dbStruct->GetFldName(key);
}

// A table without a primary index gives false, and the current index stays as it was.
bool DbDescription::SetPrimaryIndex(const std::string& table) {
  const int key = GetPrimaryIndex(table);
  if (key == -1) return false;
  SetIndex(table, dbStruct->GetFldName(key));
  return true;
}

// For a compound key the field must be one of its members; otherwise it must be the key field
// itself. The name is compared as given, without a change to upper case.
bool DbDescription::InPrimaryIndex(const std::string& table, const std::string& field) const {
  const int key = GetPrimaryIndex(table);
  if (dbStruct->GetFldEntry(key).type == 'k') {
    StrVector members;
    dbStruct->GetCompoundKeyFldNames(key, members);
    return std::find(members.begin(), members.end(), field) != members.end();
  }
  return field == dbStruct->GetFldName(key);
}

bool DbDescription::IsCompoundKey(const std::string& table, const std::string& field) const {
  return dbStruct->GetFldEntry(table, field).type == 'k';
}

// Here table and field are put into upper case first. A key that is unknown or not compound gives
// false instead of an error.
bool DbDescription::InCompoundKey(const std::string& table, const std::string& key, const std::string& field) const {
  const int keyNo = dbStruct->GetFldNo(qelutils::ToUpper(table), key);
  if (keyNo < 0 || dbStruct->GetFldEntry(keyNo).type != 'k') return false;
  StrVector members;
  dbStruct->GetCompoundKeyFldNames(keyNo, members);
  return std::find(members.begin(), members.end(), qelutils::ToUpper(field)) != members.end();
}

// Lists the fields that make up a key: the members of a compound key, or the key's own name for a
// simple one. The simple case appends to out without clearing it.
void DbDescription::FieldsInKey(const std::string& table, const std::string& key, StrVector& out) const {
  const int keyNo = dbStruct->GetFldNo(table, key);
  if (dbStruct->GetFldEntry(keyNo).type == 'k')
    dbStruct->GetCompoundKeyFldNames(keyNo, out);
  else
    out.push_back(key);
}

// The values come out in the order of fields. The two lists must be separate objects, since out is
// emptied before fields is read.
void DbDescription::GetFieldValues(const std::string& table, const StrVector& fields, StrVector& out) const {
  out.clear();
  for (const std::string& field : fields) out.push_back(GetFieldValue(table, field));
}

void DbDescription::AddTableOption(const std::string& table, tagRdmTableOption option) {
  Info(table).options.insert(option);
}

// Reaches the tables that have an entry in recInfo at the time of the call.
void DbDescription::AddTableOptionToAll(tagRdmTableOption option) {
  for (auto& entry : recInfo) entry.second.options.insert(option);
}

// Replaces the whole set, so options added earlier are gone unless they are in the new one;
// AddTableOption keeps them.
void DbDescription::SetTableOptions(const std::string& table, const RdmTableOptions& options) {
  Info(table).options = options;
}

RdmTableOptions DbDescription::GetTableOptions(const std::string& table) const { return Info(table).options; }

void DbDescription::DelTableOptionFromAll(tagRdmTableOption option) {
  for (auto& entry : recInfo) entry.second.options.Remove(option);
}

RdmTableOptions DbDescription::DefaultTableOptions() {
  RdmTableOptions options;
  options.insert(rtoClearOnFailedFind);
  return options;
}
