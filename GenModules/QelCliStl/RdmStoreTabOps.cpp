// RdmStoreTab: changes that go to the server and are mirrored in the cached rows, re-reading
// rows with their details, and the operations that work on the cached rows only (ordering,
// locating, dropping, aggregates), with the guard that keeps the current row across them.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>

#include "DbDesc_p.h"
#include "QelCliStl/DbDescError.h"
#include "QelCliStl/RdmStoreTab.h"
#include "QelUtils/QelUtils.h"

namespace {

using dbcode::kNoAggregate;
using dbcode::kNoMasterRow;
using dbcode::kNotAllowed;
using dbcode::kNotFound;

// "%g" without the process locale.
std::string StoreFormatG(double value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
  return std::string(buf, r.ptr);
}

// A new[] copy of the table's record buffer.
std::unique_ptr<char[]> CopyBuffer(DbDescription* desc, const std::string& table) {
  void* copy = nullptr;
  desc->CopyRecBuffer(&copy, table);
  return std::unique_ptr<char[]>(static_cast<char*>(copy));
}

}  // namespace

void RdmStoreTab::Append() {
  if (master != nullptr && masterDep && currentGroup == -1) Fail(kNoMasterRow, "RdmStoreTab::Append", __LINE__);
  if (master != nullptr && HasOption(rtoMasterLink))
    for (const auto& [masterField, detailField] : links) (*this)[detailField] = std::string((*master)[masterField]);
  RdmTable::Append();
  // After the write the buffer holds the record as the server stored it (texts cut, padding
  // zeroed), which is what a later read would give.
  store.Adopt(currentGroup, CopyBuffer(description, tableName).release());
  MoveTo(Size() - 1, 5);
  CheckInvariants();
}

bool RdmStoreTab::RefusedByLinkKey() {
  if (linkKey.empty() || !HasOption(rtoMasterLink)) return false;
  const std::string primary = GetPrimaryIndex();
  if (primary.empty()) return false;
  if (qelutils::ToUpper(Key(linkKey)) == primary) return true;
  return IsCompoundKey(linkKey) && InCompoundKey(linkKey, primary);
}

// A cached row is not the server's positioned record, so a write without a key would reach
// whatever record the connection last stood on; the primary key names the row itself.
template <typename Write>
bool RdmStoreTab::WriteByPrimaryKey(Write write) {
  const std::string previous = GetIndex();
  if (!SetPrimaryIndex()) return write();
  bool ok = false;
  try {
    ok = write();
  } catch (...) {
    try {
      SetIndex(previous);
    } catch (...) {
      // The write's own failure goes on; a key that cannot be put back is no second error.
    }
    throw;
  }
  SetIndex(previous);
  return ok;
}

bool RdmStoreTab::Update(bool mustExist) {
  if (RefusedByLinkKey()) {
    if (mustExist) Fail(kNotAllowed, "RdmStoreTab::Update", __LINE__);
    return false;
  }
  _RecItemType* row = CurrentRow();
  if (row == nullptr) Fail(kNotAllowed, "RdmStoreTab::Update", __LINE__);
  const bool ok = WriteByPrimaryKey([&] { return RdmTable::Update(mustExist); });
  if (ok) {
    store.Replace(row, CopyBuffer(description, tableName).release());
  }
  return ok;
}

bool RdmStoreTab::Delete(bool mustExist) {
  bool refused = RefusedByLinkKey();
  for (auto it = details.begin(); !refused && it != details.end(); ++it) {
    RdmStoreTab* d = it->second;
    refused = d->masterDep && d->Size() > 0 && !d->IsUniqueIndex(d->linkKey);
  }
  if (refused) {
    if (mustExist) Fail(kNotAllowed, "RdmStoreTab::Delete", __LINE__);
    return false;
  }
  if (Visible() == nullptr) Fail(kNotAllowed, "RdmStoreTab::Delete", __LINE__);
  _RecItemType* row = CurrentRow();
  if (row == nullptr) {
    if (mustExist) Fail(kNotFound, "RdmStoreTab::Delete", __LINE__);
    return false;
  }
  const bool ok = WriteByPrimaryKey([&] { return RdmTable::Delete(mustExist); });
  if (ok) {
    const int number = row->number;
    const int oldPosition = Position();
    // The rows filed under the deleted row belong to nothing any more.
    for (auto& entry : details) entry.second->ClearGroup(number);
    store.Remove(number);
    AfterRemoval(nullptr, oldPosition);
    CheckInvariants();
  }
  return ok;
}

void RdmStoreTab::AfterRemoval(_RecItemType* kept, int oldPosition) {
  const std::vector<_RecItemType*>* rows = Visible();
  const int n = rows != nullptr ? static_cast<int>(rows->size()) : 0;
  int& position = Position();
  int& other = masterDep ? posInAll : posInGroup;
  if (kept != nullptr && rows != nullptr) {
    position = static_cast<int>(std::find(rows->begin(), rows->end(), kept) - rows->begin());
    other = masterDep ? store.IndexOf(kept) : store.IndexInGroup(currentGroup, kept->number);
    return;
  }
  if (oldPosition < 0) {
    if (position >= n) position = -1;
    return;
  }
  if (n == 0) {
    posInAll = posInGroup = -1;
    RdmTable::ClearRecBuffer();
    SetChilds(5, -1);
    return;
  }
  position = std::min(oldPosition, n - 1);
  const _RecItemType* row = (*rows)[static_cast<size_t>(position)];
  LoadImage(row->data);
  other = masterDep ? store.IndexOf(row) : store.IndexInGroup(currentGroup, row->number);
  SetChilds(5, row->number);
}

bool RdmStoreTab::Drop(int index) {
  const std::vector<_RecItemType*>* rows = Visible();
  if (rows == nullptr || index < 0 || index >= static_cast<int>(rows->size())) return false;
  const _RecItemType* victim = (*rows)[static_cast<size_t>(index)];
  _RecItemType* current = CurrentRow();
  const int oldPosition = current != nullptr ? Position() : -1;
  const int number = victim->number;
  const bool currentGoes = current == victim;
  for (auto& entry : details) entry.second->ClearGroup(number);
  store.Remove(number);
  AfterRemoval(currentGoes ? nullptr : current, oldPosition);
  CheckInvariants();
  return true;
}

int RdmStoreTab::LocateAndDrop(const std::string& field, const std::string& value, int start) {
  const int index = LocatePos(field, value, start);
  if (index >= 0) Drop(index);
  return index;
}

void RdmStoreTab::LocateAndDropAll(const std::string& field, const std::string& value, int start) {
  for (int index = LocatePos(field, value, start); index >= 0; index = LocatePos(field, value, index)) Drop(index);
}

int RdmStoreTab::LocatePos(const FieldValuePairs& conditions, int start) {
  const std::vector<_RecItemType*>* rows = Visible();
  if (rows == nullptr || start < 0 || start >= static_cast<int>(rows->size())) return -1;
  std::vector<const RdmFld*> fields;
  for (const auto& condition : conditions) fields.push_back(&(*this)[condition.first]);
  const std::unique_ptr<char[]> saved = CopyBuffer(description, tableName);
  int found = -1;
  try {
    for (int i = start; i < static_cast<int>(rows->size()) && found < 0; ++i) {
      LoadImage((*rows)[static_cast<size_t>(i)]->data);
      bool all = true;
      for (size_t k = 0; k < fields.size() && all; ++k) all = *fields[k] == conditions[k].second;
      if (all) found = i;
    }
  } catch (...) {
    LoadImage(saved.get());
    throw;
  }
  LoadImage(saved.get());
  return found;
}

int RdmStoreTab::LocatePos(const std::string& field, const std::string& value, int start) {
  return LocatePos(FieldValuePairs{{field, value}}, start);
}

bool RdmStoreTab::Locate(const FieldValuePairs& conditions, int start) {
  const int index = LocatePos(conditions, start);
  return index >= 0 && MoveTo(index, 0);
}

bool RdmStoreTab::Locate(const std::string& field, const std::string& value, int start) {
  const int index = LocatePos(field, value, start);
  return index >= 0 && MoveTo(index, 0);
}

std::string RdmStoreTab::DoAggregate(const std::string& field, unsigned char kind) {
  const std::vector<_RecItemType*>* rows = Visible();
  const int n = rows != nullptr ? static_cast<int>(rows->size()) : 0;
  if (kind == 0 && field == "*") return ToStr(n);
  const RdmFld& f = (*this)[field];
  if (kind == 0) return ToStr(n);
  if (kind > 4) Fail(kNoAggregate, "RdmStoreTab::_DoAggregate", __LINE__);
  const FIELD_ENTRY_S entry = f.GetFldEntry();
  const std::string fieldName = f.GetFieldName();
  if (kind == 1 || kind == 2) {
    if (n == 0) return "0";
    double sum = 0;
    for (const _RecItemType* row : *rows)
      sum += dbdesc::TextAsDouble(entry, TextOf(row->data, f), tableName, fieldName);
    return StoreFormatG(kind == 1 ? sum : sum / n);
  }
  if (n == 0) return std::string();
  const char* comparison = kind == 3 ? "RdmFld::operator < <T>" : "RdmFld::operator > <T>";
  std::string best = TextOf((*rows)[0]->data, f);
  for (int i = 1; i < n; ++i) {
    std::string value = TextOf((*rows)[static_cast<size_t>(i)]->data, f);
    const int c = dbdesc::CompareTexts(entry, best, value, tableName, fieldName, comparison);
    if ((kind == 3 && c < 0) || (kind == 4 && c > 0)) best = std::move(value);
  }
  return best;
}

void RdmStoreTab::SortRows(std::vector<_RecItemType*>& rows, const RdmFld& field, bool descending) const {
  const FIELD_ENTRY_S entry = field.GetFldEntry();
  const std::string fieldName = field.GetFieldName();
  std::vector<std::pair<std::string, _RecItemType*>> keyed;
  keyed.reserve(rows.size());
  for (_RecItemType* row : rows) keyed.emplace_back(TextOf(row->data, field), row);
  // Equal values keep their order ascending; descending is the ascending order reversed.
  std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
    return dbdesc::CompareTexts(entry, a.first, b.first, tableName, fieldName, "RdmFld::operator < <T>") < 0;
  });
  if (descending) std::reverse(keyed.begin(), keyed.end());
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = keyed[i].second;
}

void RdmStoreTab::OrderBy(const std::string& field, bool descending, bool allGroups) {
  const RdmFld& f = (*this)[field];
  const std::string name = qelutils::ToUpper(field);
  if (!masterDep) {
    RecSentry sentry(this);
    SortRows(store.rows, f, descending);
    orderField = name;
  } else if (allGroups) {
    RecSentry sentry(this);
    for (auto& entry : store.groups) {
      SortRows(entry.second->rows, f, descending);
      entry.second->orderField = name;
    }
  } else if (_MapItemType* g = store.Group(currentGroup)) {
    RecSentry sentry(this);
    SortRows(g->rows, f, descending);
    g->orderField = name;
  }
  SyncBuffer();
}

std::string RdmStoreTab::Order() {
  if (!masterDep) return orderField;
  const _MapItemType* g = store.Group(currentGroup);
  return g != nullptr ? g->orderField : std::string();
}

bool RdmStoreTab::SetAlias(const std::string& aliasName, const std::string& field) {
  const bool ok = RdmTable::SetAlias(aliasName, field);
  if (ok) {
    for (auto& entry : details)
      for (auto& link : entry.second->links)
        if (link.first == field) link.first = aliasName;
  }
  return ok;
}

bool RdmStoreTab::WriteCache() { return store.Group(currentGroup) != nullptr; }

bool RdmStoreTab::ReRead(bool mustExist) {
  bool result = true;
  {
    RecSentry sentry(this);
    if (master == nullptr) {
      // With no current row nothing is cleared, and ReReadRecord decides.
      if (const _RecItemType* row = CurrentRow())
        for (auto& entry : details) entry.second->ClearGroup(row->number);
      result = ReReadRecord(mustExist);
    } else if (currentGroup != -1) {
      const int group = currentGroup;
      ClearGroup(group);
      ReloadGroup(group);
    }
  }
  SyncBuffer();
  return result;
}

bool RdmStoreTab::ReReadRecord(bool mustExist) {
  if (Visible() == nullptr) Fail(kNotAllowed, "RdmStoreTab::ReReadRecord", __LINE__);
  _RecItemType* row = CurrentRow();
  if (row == nullptr) return true;
  LoadImage(row->data);
  std::string orderText;
  if (!orderField.empty()) orderText = std::string((*this)[orderField]);
  const std::string previous = GetIndex();
  const std::string primary = GetPrimaryIndex();
  SetPrimaryIndex();
  bool found = false;
  try {
    found = RdmTable::Find(5);
  } catch (...) {
    LoadImage(row->data);
    throw;
  }
  if (qelutils::ToUpper(Key(previous)) != primary) SetIndex(previous);
  if (!found) {
    LoadImage(row->data);
    return false;
  }
  store.Replace(row, CopyBuffer(description, tableName).release());
  if (!orderField.empty() && std::string((*this)[orderField]) != orderText) OrderBy(orderField, false, true);
  return RefreshDetails(row->number, mustExist);
}

bool RdmStoreTab::RefreshDetails(int rowNumber, bool mustExist) {
  bool ok = true;
  for (auto& entry : details) {
    RdmStoreTab* d = entry.second;
    if (d->currentGroup == rowNumber) {
      if (ok) ok = d->ReRead(mustExist);
    } else {
      d->ReloadGroup(rowNumber);
    }
  }
  return ok;
}

void RdmStoreTab::ReloadGroup(int masterRow) {
  ClearGroup(masterRow);
  for (const auto& [masterField, detailField] : links) (*this)[detailField] = std::string((*master)[masterField]);
  for (const auto& [field, value] : defaultValues) (*this)[field] = value;
  if (RdmTable::Select(linkKey, 5)) {
    while (RdmTable::Fetch()) store.Adopt(masterRow, CopyBuffer(description, tableName).release());
    if (const _MapItemType* g = store.Group(masterRow)) {
      const std::vector<_RecItemType*> rows = g->rows;
      for (const _RecItemType* row : rows) {
        LoadImage(row->data);
        RefreshDetails(row->number, true);
      }
    }
  }
  SyncBuffer();
  CheckInvariants();
  // The reloaded rows have new numbers; details that showed the rows of the old ones follow
  // the current row again.
  if (masterDep && currentGroup == masterRow) {
    const _RecItemType* row = CurrentRow();
    SetChilds(5, row != nullptr ? row->number : -1);
  }
}

RecSentry::RecSentry(RdmStoreTab* guarded) : table(guarded) {
  active = table->HasOption(rtoKeepCurrentRow) && table->GetCursorPos() != -1;
  if (!active) return;
  const std::string primary = table->GetPrimaryIndex();
  if (primary.empty()) return;
  table->FieldsInKey(primary, keyFields);
  table->GetFieldValues(keyFields, keyValues);
}

RecSentry::~RecSentry() noexcept(false) {
  if (std::uncaught_exceptions() > unwinding) {
    try {
      Restore();
    } catch (...) {
      // Already unwinding: a second exception here would end the program.
    }
    return;
  }
  Restore();
}

void RecSentry::Restore() {
  if (!active || keyFields.empty()) return;
  RdmStoreTab& t = *table;
  int foundAt = -1;
  const _RecItemType* found = nullptr;
  std::vector<std::string> values;
  for (size_t i = 0; i < t.store.rows.size(); ++i) {
    const _RecItemType* row = t.store.rows[i];
    t.LoadImage(row->data);
    t.GetFieldValues(keyFields, values);
    if (values == keyValues) {
      foundAt = static_cast<int>(i);
      found = row;
    }
  }
  if (found != nullptr) {
    t.posInAll = foundAt;
    t.posInGroup = t.store.IndexInGroup(t.currentGroup, found->number);
  } else {
    t.SetCursorPos(-1);
  }
  t.SyncBuffer();
}
