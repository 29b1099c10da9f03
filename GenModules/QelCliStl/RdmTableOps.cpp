// RdmTable: the record operations. Each checks the binding, translates names by the key and
// field rules and applies the description's operation to this table.
#include "QelCliStl/DbDescError.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelUtils.h"

#define DESC(function) Desc(function, __LINE__)

namespace {
using dbcode::kBookmarkExists;
using dbcode::kCursorExists;
using dbcode::kNoBookmark;
using dbcode::kNoCursor;
using dbcode::kNotFound;
}  // namespace

bool RdmTable::Go(unsigned char direction, unsigned char) {
  return DESC("RdmTable::Go")->Go(static_cast<char>(direction), tableName);
}

bool RdmTable::Step(unsigned char direction, unsigned char) {
  return DESC("RdmTable::Step")->Step(static_cast<char>(direction), tableName);
}

bool RdmTable::MoveTo(int position, unsigned char) {
  DESC("RdmTable::MoveTo");
  return SetCursorPos(position);
}

int RdmTable::GetCursorPos() { return DESC("RdmTable::GetCursorPos")->GetCursorPos(tableName); }
bool RdmTable::SetCursorPos(int position) { return DESC("RdmTable::SetCursorPos")->SetCursorPos(tableName, position); }
int RdmTable::Size() { return DESC("RdmTable::Size")->Size(tableName); }

bool RdmTable::IsEmpty() {
  DESC("RdmTable::IsEmpty");
  return Size() == 0;
}

bool RdmTable::Fetch() { return DESC("RdmTable::Fetch")->Fetch(tableName); }
bool RdmTable::Drop(int position) { return DESC("RdmTable::Drop")->Drop(tableName, position); }
bool RdmTable::UpdateBuffer(bool mustExist) {
  return DESC("RdmTable::UpdateBuffer")->UpdateBuffer(tableName, mustExist);
}
bool RdmTable::DeleteBuffer() { return DESC("RdmTable::DeleteBuffer")->DeleteBuffer(tableName); }
void RdmTable::AppendBuffer() { DESC("RdmTable::AppendBuffer")->AppendBuffer(tableName); }
bool RdmTable::ClearBuffer() { return DESC("RdmTable::ClearBuffer")->ClearBuffer(tableName); }
bool RdmTable::ClearRecBuffer() { return DESC("RdmTable::ClearRecBuffer")->ClearRecBuffer(tableName); }
int RdmTable::GetRecSize() { return DESC("RdmTable::GetRecSize")->GetRecSize(tableName); }

int RdmTable::GetFldSize(const std::string& field, bool textLength) {
  return DESC("RdmTable::GetFldSize")->GetFldSize(tableName, field, textLength);
}

bool RdmTable::ReRead(bool mustExist) { return DESC("RdmTable::ReRead")->ReRead(tableName, mustExist); }

void RdmTable::SetIndex(const std::string& key) { DESC("RdmTable::SetIndex")->SetIndex(tableName, Key(key)); }

std::string RdmTable::GetIndex() {
  const std::string key = DESC("RdmTable::GetIndex")->GetIndex(tableName);
  if (!key.empty() && fields.find(key) != fields.end()) return AliasByName(key, false);
  return key;
}

std::string RdmTable::GetPrimaryIndex() { return DESC("RdmTable::GetPrimaryIndex")->GetPrimaryIndexName(tableName); }

bool RdmTable::SetPrimaryIndex() { return DESC("RdmTable::SetPrimaryIndex")->SetPrimaryIndex(tableName); }

bool RdmTable::InPrimaryIndex(const std::string& field) {
  DbDescription* d = DESC("RdmTable::InPrimaryIndex");
  return d->InPrimaryIndex(tableName, FieldName(field, "RdmTable::InPrimaryIndex", __LINE__));
}

bool RdmTable::IsUniqueIndex(const std::string& key) {
  DbDescription* d = DESC("RdmTable::IsUniqueIndex");
  return !key.empty() && d->IsUniqueIndex(tableName, Key(key));
}

bool RdmTable::IsCompoundKey(const std::string& key) {
  return DESC("RdmTable::IsCompoundKey")->IsCompoundKey(tableName, Key(key));
}

bool RdmTable::InCompoundKey(const std::string& key, const std::string& field) {
  return DESC("RdmTable::InCompoundKey")->InCompoundKey(tableName, Key(key), field);
}

void RdmTable::FieldsInKey(const std::string& key, std::vector<std::string>& out) {
  StrVector members;
  DESC("RdmTable::FieldsInKey")->FieldsInKey(tableName, Key(key), members);
  out.insert(out.end(), members.begin(), members.end());
  for (std::string& name : out) name = AliasByName(name, true);
}

void RdmTable::GetCompoundKeyFldNames(const std::string& key, std::vector<std::string>& out) {
  StrVector members;
  DESC("RdmTable::GetCompoundKeyFldNames")->GetCompoundKeyFldNames(tableName, Key(key), members);
  out.insert(out.end(), members.begin(), members.end());
  for (std::string& name : out) name = AliasByName(name, true);
}

void RdmTable::GetFieldValues(const std::vector<std::string>& names, std::vector<std::string>& values) {
  DbDescription* d = DESC("RdmTable::GetFieldValues");
  StrVector dictionaryNames;
  for (const std::string& name : names)
    dictionaryNames.push_back(FieldName(name, "RdmTable::GetFieldValues", __LINE__));
  StrVector texts;
  d->GetFieldValues(tableName, dictionaryNames, texts);
  values.assign(texts.begin(), texts.end());
}

bool RdmTable::Find(const std::string& key, unsigned char) { return DESC("RdmTable::Find")->Find(tableName, Key(key)); }
bool RdmTable::Find(unsigned char) { return DESC("RdmTable::Find")->Find(tableName); }
bool RdmTable::FindNext(const std::string& key, unsigned char) {
  return DESC("RdmTable::FindNext")->FindNext(tableName, Key(key));
}
bool RdmTable::FindNext(unsigned char) { return DESC("RdmTable::FindNext")->FindNext(tableName); }
bool RdmTable::FindPrev(const std::string& key, unsigned char) {
  return DESC("RdmTable::FindPrev")->FindPrev(tableName, Key(key));
}
bool RdmTable::FindPrev(unsigned char) { return DESC("RdmTable::FindPrev")->FindPrev(tableName); }
bool RdmTable::Add_Find(const std::string& key) { return DESC("RdmTable::Add_Find")->Add_Find(tableName, Key(key)); }
bool RdmTable::Add_Find() { return DESC("RdmTable::Add_Find")->Add_Find(tableName); }
bool RdmTable::Add_FindNext(const std::string& key) {
  return DESC("RdmTable::Add_FindNext")->Add_FindNext(tableName, Key(key));
}
bool RdmTable::Add_FindNext() { return DESC("RdmTable::Add_FindNext")->Add_FindNext(tableName); }
bool RdmTable::Add_FindPrev(const std::string& key) {
  return DESC("RdmTable::Add_FindPrev")->Add_FindPrev(tableName, Key(key));
}
bool RdmTable::Add_FindPrev() { return DESC("RdmTable::Add_FindPrev")->Add_FindPrev(tableName); }

void RdmTable::SelectOr_Begin() { DESC("RdmTable::SelectOr_Begin")->SelectOr_Begin(tableName); }

bool RdmTable::Select(const std::string& key, unsigned char step) {
  return DESC("RdmTable::Select")->Select(tableName, Key(key), static_cast<char>(step));
}
bool RdmTable::SelectOr(const std::string& key, unsigned char step) {
  return DESC("RdmTable::SelectOr")->SelectOr(tableName, Key(key), static_cast<char>(step));
}
bool RdmTable::SelectGe(const std::string& key, unsigned char step) {
  return DESC("RdmTable::SelectGe")->SelectGe(tableName, Key(key), static_cast<char>(step));
}
bool RdmTable::SelectLe(const std::string& key, unsigned char step) {
  return DESC("RdmTable::SelectLe")->SelectLe(tableName, Key(key), static_cast<char>(step));
}
bool RdmTable::SelectNe(const std::string& key, unsigned char step) {
  return DESC("RdmTable::SelectNe")->SelectNe(tableName, Key(key), static_cast<char>(step));
}
bool RdmTable::SelectBetween(const std::string& key, unsigned char step) {
  return DESC("RdmTable::SelectBetween")->SelectBetween(tableName, Key(key), static_cast<char>(step));
}
bool RdmTable::SelectRange(const std::string& key, double lower, double upper, unsigned char step) {
  SelectOr_Begin();
  (*this)[key] = lower;
  AppendBuffer();
  (*this)[key] = upper;
  AppendBuffer();
  return SelectBetween(key, step);
}
bool RdmTable::Add_Select(const std::string& key) {
  return DESC("RdmTable::Add_Select")->Add_Select(tableName, Key(key));
}
bool RdmTable::Add_SelectOr(const std::string& key) {
  return DESC("RdmTable::Add_SelectOr")->Add_SelectOr(tableName, Key(key));
}
bool RdmTable::Add_SelectGe(const std::string& key) {
  return DESC("RdmTable::Add_SelectGe")->Add_SelectGe(tableName, Key(key));
}
bool RdmTable::Add_SelectLe(const std::string& key) {
  return DESC("RdmTable::Add_SelectLe")->Add_SelectLe(tableName, Key(key));
}
bool RdmTable::Add_SelectNe(const std::string& key) {
  return DESC("RdmTable::Add_SelectNe")->Add_SelectNe(tableName, Key(key));
}
bool RdmTable::Add_SelectBetween(const std::string& key) {
  return DESC("RdmTable::Add_SelectBetween")->Add_SelectBetween(tableName, Key(key));
}

std::string RdmTable::DoAggregate(const std::string& field, unsigned char kind) {
  DbDescription* d = DESC("RdmTable::DoAggregate");
  return d->DoAggregate(tableName, FieldName(field, "RdmTable::DoAggregate", __LINE__), static_cast<char>(kind));
}

void RdmTable::OrderBy(const std::string& field, bool descending, bool) {
  DbDescription* d = DESC("RdmTable::OrderBy");
  d->OrderBy(tableName, FieldName(field, "RdmTable::OrderBy", __LINE__), descending);
}

std::string RdmTable::Order() { return DESC("RdmTable::Order")->Order(tableName); }

bool RdmTable::Locate(const std::string& field, const std::string& value, int start) {
  DbDescription* d = DESC("RdmTable::Locate");
  return d->Locate(tableName, FieldName(field, "RdmTable::Locate", __LINE__), value, start);
}

int RdmTable::LocatePos(const std::string& field, const std::string& value, int start) {
  DbDescription* d = DESC("RdmTable::LocatePos");
  return d->LocatePos(tableName, FieldName(field, "RdmTable::LocatePos", __LINE__), value, start);
}

bool RdmTable::Locate(const FieldValuePairs& conditions, int start) {
  DbDescription* d = DESC("RdmTable::Locate");
  FieldValuePairs resolved;
  for (const auto& [field, value] : conditions)
    resolved.emplace_back(FieldName(field, "RdmTable::Locate", __LINE__), value);
  return d->Locate(tableName, resolved, start);
}

int RdmTable::LocatePos(const FieldValuePairs& conditions, int start) {
  DbDescription* d = DESC("RdmTable::LocatePos");
  FieldValuePairs resolved;
  for (const auto& [field, value] : conditions)
    resolved.emplace_back(FieldName(field, "RdmTable::LocatePos", __LINE__), value);
  return d->LocatePos(tableName, resolved, start);
}

int RdmTable::LocateAndDrop(const std::string& field, const std::string& value, int start) {
  DbDescription* d = DESC("RdmTable::LocateAndDrop");
  return d->LocateAndDrop(tableName, FieldName(field, "RdmTable::LocateAndDrop", __LINE__), value, start);
}

void RdmTable::LocateAndDropAll(const std::string& field, const std::string& value, int start) {
  DbDescription* d = DESC("RdmTable::LocateAndDropAll");
  d->LocateAndDropAll(tableName, FieldName(field, "RdmTable::LocateAndDropAll", __LINE__), value, start);
}

void RdmTable::Append() { DESC("RdmTable::Append")->Append(tableName); }
bool RdmTable::Update(bool mustExist) { return DESC("RdmTable::Update")->Update(tableName, mustExist); }
bool RdmTable::Delete(bool mustExist) { return DESC("RdmTable::Delete")->Delete(tableName, mustExist); }
void RdmTable::TruncateTable() { DESC("RdmTable::TruncateTable")->TruncateTable(tableName); }
int RdmTable::GetRecCount() { return DESC("RdmTable::GetRecCount")->GetRecCount(tableName); }

bool RdmTable::UnlockRecord(int32_t lockNo) { return DESC("RdmTable::UnlockRecord")->UnlockRecord(tableName, lockNo); }
bool RdmTable::LockRecord(int32_t lockNo, std::string& holder) {
  return DESC("RdmTable::LockRecord")->LockRecord(tableName, lockNo, holder);
}
bool RdmTable::WhoMadeLock(int32_t lockNo, std::string& holder) {
  return DESC("RdmTable::WhoMadeLock")->WhoMadeLock(tableName, lockNo, holder);
}

RdmTableOptions RdmTable::GetTableOptions() { return DESC("RdmTable::GetTableOptions")->GetTableOptions(tableName); }
void RdmTable::AddTableOption(tagRdmTableOption option) {
  DESC("RdmTable::AddTableOption")->AddTableOption(tableName, option);
}
void RdmTable::SetTableOptions(const RdmTableOptions& options) {
  DESC("RdmTable::SetTableOptions")->SetTableOptions(tableName, options);
}
void RdmTable::DelTableOption(tagRdmTableOption option) {
  DbDescription* d = DESC("RdmTable::DelTableOption");
  RdmTableOptions options = d->GetTableOptions(tableName);
  options.Remove(option);
  d->SetTableOptions(tableName, options);
}

bool RdmTable::TransactionBegin(const std::string& name, bool mustStart) {
  return DESC("RdmTable::TransactionBegin")->TransactionBegin(name, mustStart);
}
void RdmTable::TransactionEnd(bool commit) { DESC("RdmTable::TransactionEnd")->TransactionEnd(commit); }

bool RdmTable::CreateBookmark(const std::string& name) {
  DbDescription* d = DESC("RdmTable::CreateBookmark");
  if (bookmarks.find(name) != bookmarks.end())
    Raise(kBookmarkExists, "RdmTable::CreateBookmark", __LINE__, StrVector(name));
  RdmBookmark bookmark;
  bookmark.SetTableName(tableName);
  const int rc = bookmark.Create(d);
  if (rc != 0) Raise(rc, "RdmTable::CreateBookmark", __LINE__, StrVector(name));
  bookmarks.insert({name, bookmark});
  return true;
}

void RdmTable::DropBookmark(const std::string& name) {
  DESC("RdmTable::DropBookmark");
  bookmarks.erase(name);
}

bool RdmTable::SetBookmark(const std::string& name) {
  DESC("RdmTable::SetBookmark");
  const auto it = bookmarks.find(name);
  if (it == bookmarks.end()) Raise(kNoBookmark, "RdmTable::SetBookmark", __LINE__, StrVector(name));
  const int rc = it->second.Set();
  if (rc != 0) Raise(rc, "RdmTable::SetBookmark", __LINE__, StrVector(name));
  return true;
}

bool RdmTable::GetBookmark(const std::string& name) {
  DESC("RdmTable::GetBookmark");
  const auto it = bookmarks.find(name);
  if (it == bookmarks.end()) Raise(kNoBookmark, "RdmTable::GetBookmark", __LINE__, StrVector(name));
  const int rc = it->second.Get();
  if (rc != 0) Raise(rc, "RdmTable::GetBookmark", __LINE__, StrVector(name));
  return true;
}

bool RdmTable::CreateCursor(const std::string& name, const std::string& key) {
  DbDescription* d = DESC("RdmTable::CreateCursor");
  if (cursors.find(name) != cursors.end()) Raise(kCursorExists, "RdmTable::CreateCursor", __LINE__, StrVector(name));
  RdmCursor cursor;
  cursor.SetTableName(tableName);
  cursor.SetKeyName(Key(key));
  const int rc = cursor.Create(d);
  if (rc != 0) Raise(rc, "RdmTable::CreateCursor", __LINE__, StrVector(name));
  cursors.insert({name, cursor});
  return true;
}

void RdmTable::DropCursor(const std::string& name) {
  DESC("RdmTable::DropCursor");
  cursors.erase(name);
}

bool RdmTable::GoCursor(const std::string& name, unsigned char direction, unsigned char) {
  DESC("RdmTable::GoCursor");
  const auto it = cursors.find(name);
  if (it == cursors.end()) Raise(kNoCursor, "RdmTable::GoCursor", __LINE__, StrVector(name));
  const int rc = it->second.Go(static_cast<char>(direction));
  if (rc == 0) return true;
  if (rc == kNotFound) return false;
  Raise(rc, "RdmTable::GoCursor", __LINE__);
}
