// DbDescription: reading records from the server into a table's selection and record buffer
// (steps by key, finds, selections by condition), moving through the selection, aggregates.
// "Not found" (10002) is an ordinary false result; other library codes are raised.
#include <charconv>
#include <cstring>

#include "DbDesc_p.h"
#include "QelCliStl/DbDesc.h"
#include "QelUtils/QelUtils.h"
#include "QelDbApi/RecordNo.h"

using namespace dbdesc;

namespace {

constexpr int kFind = 0, kFindNext = 1, kFindPrev = 2;
constexpr int kListEqual = 0, kListAnyOf = 1, kListAtLeast = 2, kListAtMost = 3;

// "%g" without the process locale.
std::string FormatG(double value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
  return std::string(buf, r.ptr);
}

}  // namespace

bool DbDescription::Go(char type, const std::string& table) {
  static const char* const kNames[] = {"pfFirstRec", "pfPrevRec", "pfNextRec", "pfLastRec", "pfReadCurrentRec"};
  const int idx = RequireTable(table, "DbDescription::Go", __LINE__);
  altSelected.Remove(idx);
  const unsigned code = static_cast<unsigned char>(type);
  if (code > 4) Raise(kBadDirection, "DbDescription::Go", __LINE__, StrVector(table));
  const FncLoader& lib = Lib();
  const qeldbfn::RecordOp fns[] = {lib.pfFirstRec, lib.pfPrevRec, lib.pfNextRec, lib.pfLastRec, lib.pfReadCurrentRec};
  const qeldbfn::RecordOp fn = Need(fns[code], kNames[code], "DbDescription::Go", __LINE__);
  LibBuffer record(DBDESC_NEED(pfFreePtr, "DbDescription::Go"));
  const int rc = fn(connection, GetDbNumber(), qeldbapi::kFirstRecordNo + idx, RecSize(idx), &record.ptr);
  if (rc == kNotFound) {
    if (code == 0 || code == 3) {
      ClearBuf(idx);
      ClearSelection(idx);
    }
    record.ptr = nullptr;
    return false;
  }
  if (rc != 0) {
    record.ptr = nullptr;
    Raise(rc, "DbDescription::Go", __LINE__);
  }
  if (record.ptr == nullptr) Raise(kBadPointer, "DbDescription::Go", __LINE__);
  SetSelection(idx, record.ptr, RecSize(idx));
  Step(0, table);
  return true;
}

void DbDescription::SetIndex(const std::string& table, const std::string& field) {
  const int idx = RequireTable(table, "DbDescription::SetIndex", __LINE__);
  int key = 1;
  if (!field.empty()) {
    key = dbStruct->GetFldNo(table, field);
    if (key < 0) Raise(kNoField, "DbDescription::SetIndex", __LINE__, StrVector() << table << field);
    if (dbStruct->GetFldEntry(key).keyKind == 'n')
      Raise(kNotIndex, "DbDescription::SetIndex", __LINE__, StrVector() << table << field);
  }
  const auto defineKey = DBDESC_NEED(pfDefineKey, "DbDescription::SetIndex");
  const int rc = defineKey(connection, GetDbNumber(), qeldbapi::kFirstRecordNo + idx, key);
  if (rc != 0) Raise(rc, "DbDescription::SetIndex", __LINE__);
  Info(dbStruct->GetRecName(qeldbapi::kFirstRecordNo + idx)).keyField = key;
}

std::string DbDescription::GetIndex(const std::string& table) const {
  const int idx = RequireTable(table, "DbDescription::GetIndex", __LINE__);
  const int key = Info(dbStruct->GetRecName(qeldbapi::kFirstRecordNo + idx)).keyField;
  return key == 1 ? std::string() : dbStruct->GetFldName(key);
}

bool DbDescription::FindCore(const std::string& table, bool replace, int which) {
  static const char* const kFunctions[] = {"DbDescription::_Find", "DbDescription::_FindNext",
                                           "DbDescription::_FindPrev"};
  static const char* const kNames[] = {"pfFindRec", "pfFindRecNext", "pfFindRecPrev"};
  const char* function = kFunctions[which];
  const std::string name = qelutils::ToUpper(table);
  const int idx = RequireTable(name, function, __LINE__);
  const FncLoader& lib = Lib();
  const qeldbfn::RecordOp fns[] = {lib.pfFindRec, lib.pfFindRecNext, lib.pfFindRecPrev};
  const qeldbfn::RecordOp fn = Need(fns[which], kNames[which], function, __LINE__);
  std::vector<char> copy(Buffer(idx), Buffer(idx) + RecSize(idx));
  void* ref = copy.data();
  const int rc = fn(connection, GetDbNumber(), qeldbapi::kFirstRecordNo + idx, RecSize(idx), &ref);
  altSelected.Remove(idx);
  if (rc != 0) {
    if (replace) {
      if (Info(name).options.Has(rtoClearOnFailedFind)) ClearBuf(idx);
      ClearSelection(idx);
    } else if (rc != kNotFound) {
      ClearSelection(idx);
    }
    // An adding find that finds nothing keeps the records gathered so far.
    if (rc == kNotFound) return false;
    Raise(rc, function, __LINE__, StrVector(name));
  }
  if (replace) {
    SetSelection(idx, copy.data(), RecSize(idx));
    Step(0, name);
  } else {
    AppendSelection(idx, copy.data(), RecSize(idx));
  }
  return true;
}

bool DbDescription::_Find(const std::string& table, bool replace) { return FindCore(table, replace, kFind); }
bool DbDescription::_FindNext(const std::string& table, bool replace) { return FindCore(table, replace, kFindNext); }
bool DbDescription::_FindPrev(const std::string& table, bool replace) { return FindCore(table, replace, kFindPrev); }

bool DbDescription::Find(const std::string& table, const std::string& field) {
  SetIndex(table, field);
  return _Find(table, true);
}
bool DbDescription::FindNext(const std::string& table, const std::string& field) {
  SetIndex(table, field);
  return _FindNext(table, true);
}
bool DbDescription::FindPrev(const std::string& table, const std::string& field) {
  SetIndex(table, field);
  return _FindPrev(table, true);
}
bool DbDescription::Add_Find(const std::string& table, const std::string& field) {
  SetIndex(table, field);
  return _Find(table, false);
}
bool DbDescription::Add_FindNext(const std::string& table, const std::string& field) {
  SetIndex(table, field);
  return _FindNext(table, false);
}
bool DbDescription::Add_FindPrev(const std::string& table, const std::string& field) {
  SetIndex(table, field);
  return _FindPrev(table, false);
}

bool DbDescription::Step(char type, const std::string& table) {
  const int idx = RequireTable(table, "DbDescription::Step", __LINE__);
  ClearBuf(idx);
  tRbf& sel = Current(idx);
  const int n = sel.Count();
  if (n == 0) return false;
  switch (type) {
    case 0: sel.cursor = 0; break;
    case 1:
      if (sel.cursor <= 0) return false;
      --sel.cursor;
      break;
    case 2:
      if (sel.cursor >= n - 1) return false;
      ++sel.cursor;
      break;
    case 3: sel.cursor = n - 1; break;
    case 5: sel.cursor = -1; return true;
    default: Raise(kBadDirection, "DbDescription::Step", __LINE__, StrVector(table));
  }
  if (sel.cursor < 0 || sel.cursor >= n) return false;
  LoadRecord(idx, sel.cursor);
  return true;
}

int DbDescription::GetCursorPos(const std::string& table) const {
  return Current(RequireTable(table, "DbDescription::GetCursorPos", __LINE__)).cursor;
}

bool DbDescription::SetCursorPos(const std::string& table, int pos) {
  if (pos < -1) return false;
  const int idx = RequireTable(table, "DbDescription::SetCursorPos", __LINE__);
  tRbf& sel = Current(idx);
  if (pos >= sel.Count()) return false;
  sel.cursor = pos;
  if (pos == -1)
    ClearBuf(idx);
  else
    LoadRecord(idx, pos);
  return true;
}

bool DbDescription::ReRead(const std::string& table, bool notFoundIsError) {
  const int idx = RequireTable(table, "DbDescription::ReRead", __LINE__);
  const auto read = DBDESC_NEED(pfReadCurrentRec, "DbDescription::ReRead");
  LibBuffer record(DBDESC_NEED(pfFreePtr, "DbDescription::ReRead"));
  const int rc = read(connection, GetDbNumber(), qeldbapi::kFirstRecordNo + idx, RecSize(idx), &record.ptr);
  if (rc != 0) {
    record.ptr = nullptr;
    if (rc == kNotFound && !notFoundIsError) return false;
    Raise(rc, "DbDescription::ReRead", __LINE__, StrVector(table));
  }
  if (record.ptr == nullptr) Raise(kBadPointer, "DbDescription::ReRead", __LINE__);
  CopyBytes(Buffer(idx), record.ptr, static_cast<size_t>(RecSize(idx)));
  return true;
}

bool DbDescription::SelectResult(int idx, const std::string& table, const std::string& field, int rc, void* result,
                                 int32_t size, char step, bool replace, const char* function, void** owner) {
  const int recSize = RecSize(idx);
  if (rc == 0 && (size < 0 || (recSize > 0 && size % recSize != 0) || (size > 0 && result == nullptr)))
    rc = kBadPointer;
  // A server answer of no bytes is "nothing found" as well.
  if (rc == kNotFound || (rc == 0 && size == 0)) {
    if (replace) {
      ClearSelection(idx);
      ClearBuf(idx);
    }
    return false;
  }
  if (rc != 0) {
    ClearSelection(idx);
    ClearBuf(idx);
    Raise(rc, function, __LINE__, StrVector() << table << field);
  }
  if (replace) {
    if (owner != nullptr && *owner == result) {
      AdoptSelection(idx, result, size, Lib().pfFreePtr);
      *owner = nullptr;
    } else {
      SetSelection(idx, result, size);
    }
    Step(step, table);
  } else {
    AppendSelection(idx, result, size);
  }
  return true;
}

bool DbDescription::ListSelect(const std::string& table, const std::string& field, char step, bool replace, int which) {
  static const char* const kFunctions[] = {"DbDescription::_Select", "DbDescription::_SelectOr",
                                           "DbDescription::_SelectGe", "DbDescription::_SelectLe"};
  const char* function = kFunctions[which];
  const FncLoader& lib = Lib();
  qeldbfn::ListOp list = nullptr;
  switch (which) {
    case kListEqual: list = DBDESC_NEED(pfFindList, function); break;
    case kListAnyOf: list = DBDESC_NEED(pfFindListOr, function); break;
    case kListAtLeast: list = DBDESC_NEED(pfFindGreater, function); break;
    default: list = DBDESC_NEED(pfFindLess, function); break;
  }
  LibBuffer result(DBDESC_NEED(pfFreePtr, function));
  const bool ranged = which == kListAtLeast || which == kListAtMost;
  const qeldbfn::GetAllRec all = ranged ? lib.pfGetAllRec : DBDESC_NEED(pfGetAllRec, function);
  const int idx = RequireTable(table, function, __LINE__);
  int fieldNo = -1;
  if (!field.empty() || ranged) {
    fieldNo = field.empty() ? -1 : dbStruct->GetFldNo(table, field);
    if (fieldNo < 0) Raise(kNoField, function, __LINE__, StrVector() << table << field);
  }
  // A replacing range selection starts from nothing; an adding one keeps what it adds to.
  if (ranged && replace) ClearSelection(idx);
  const int recNo = qeldbapi::kFirstRecordNo + idx;
  int32_t size = RecSize(idx);
  int rc = 0;
  if (fieldNo < 0) {
    rc = all(connection, GetDbNumber(), recNo, &size, &result.ptr);
  } else if (which == kListAnyOf) {
    tRbf& values = Current(idx);
    size = values.size;
    void* ref = values.data.empty() ? nullptr : values.data.data();
    rc = list(connection, &size, &ref, &result.ptr, GetDbNumber(), recNo, fieldNo);
  } else {
    std::vector<char> copy(Buffer(idx), Buffer(idx) + RecSize(idx));
    void* ref = copy.data();
    rc = list(connection, &size, &ref, &result.ptr, GetDbNumber(), recNo, fieldNo);
  }
  altSelected.Remove(idx);
  if (rc != 0) result.ptr = nullptr;
  return SelectResult(idx, table, field, rc, result.ptr, size, step, replace, function, &result.ptr);
}

bool DbDescription::_Select(const std::string& table, const std::string& field, char step, bool replace) {
  return ListSelect(table, field, step, replace, kListEqual);
}
bool DbDescription::_SelectOr(const std::string& table, const std::string& field, char step, bool replace) {
  return ListSelect(table, field, step, replace, kListAnyOf);
}
bool DbDescription::_SelectGe(const std::string& table, const std::string& field, char step, bool replace) {
  return ListSelect(table, field, step, replace, kListAtLeast);
}
bool DbDescription::_SelectLe(const std::string& table, const std::string& field, char step, bool replace) {
  return ListSelect(table, field, step, replace, kListAtMost);
}

bool DbDescription::_SelectNe(const std::string& table, const std::string& field, char step, bool replace) {
  const char* function = "DbDescription::_SelectNe";
  const int fieldNo = field.empty() ? -1 : dbStruct->GetFldNo(table, field);
  const int idx = TableIndex(table);
  if (fieldNo < 0 || idx < 0) RaiseField(kNoField, "RdmFld::RdmFld", __LINE__, StrVector() << table << field);
  const FIELD_ENTRY_S entry = dbStruct->GetFldEntry(fieldNo);
  const auto all = DBDESC_NEED(pfGetAllRec, function);
  LibBuffer result(DBDESC_NEED(pfFreePtr, function));
  const std::string value = GetFieldValue(fieldNo);
  int32_t size = RecSize(idx);
  int rc = all(connection, GetDbNumber(), qeldbapi::kFirstRecordNo + idx, &size, &result.ptr);
  altSelected.Remove(idx);
  if (rc != 0) {
    result.ptr = nullptr;
    return SelectResult(idx, table, field, rc, nullptr, 0, step, replace, function);
  }
  const int recSize = RecSize(idx);
  if (size < 0 || (recSize > 0 && size % recSize != 0) || (size > 0 && result.ptr == nullptr))
    return SelectResult(idx, table, field, kBadPointer, nullptr, 0, step, replace, function);
  std::vector<char> kept;
  const char* records = static_cast<const char*>(result.ptr);
  const int n = recSize > 0 ? size / recSize : 0;
  for (int i = 0; i < n; ++i) {
    const char* record = records + static_cast<size_t>(i) * static_cast<size_t>(recSize);
    std::memcpy(Buffer(idx), record, static_cast<size_t>(recSize));
    if (CompareTexts(entry, GetFieldValue(fieldNo), value, table, field, "RdmFld::operator == <T>") != 0)
      kept.insert(kept.end(), record, record + recSize);
  }
  // Only records that differ count as found: none left is "nothing found".
  return SelectResult(idx, table, field, kept.empty() ? kNotFound : 0, kept.data(), static_cast<int32_t>(kept.size()),
                      step, replace, function);
}

bool DbDescription::_SelectBetween(const std::string& table, const std::string& field, char step, bool replace) {
  const char* function = "DbDescription::_SelectBetween";
  const auto between = DBDESC_NEED(pfFindBetween, function);
  LibBuffer result(DBDESC_NEED(pfFreePtr, function));
  const int idx = RequireTable(table, function, __LINE__);
  const int fieldNo = field.empty() ? -1 : dbStruct->GetFldNo(table, field);
  if (fieldNo < 0) Raise(kNoField, function, __LINE__, StrVector() << table << field);
  const tRbf& bounds = Current(idx);
  if (bounds.Count() < 2) Raise(kMissingValue, function, __LINE__, StrVector() << table << field);
  const char* bytes = bounds.data.data();
  const std::vector<char> lower(bytes, bytes + bounds.recSize);
  const std::vector<char> upper(bytes + bounds.recSize, bytes + 2 * bounds.recSize);
  int32_t size = RecSize(idx);
  const int rc = between(connection, GetDbNumber(), qeldbapi::kFirstRecordNo + idx, lower.data(), upper.data(),
                         &result.ptr, fieldNo, &size);
  altSelected.Remove(idx);
  if (rc != 0) result.ptr = nullptr;
  return SelectResult(idx, table, field, rc, result.ptr, size, step, replace, function, &result.ptr);
}

bool DbDescription::Fetch(const std::string& table) {
  const int idx = RequireTable(table, "DbDescription::Fetch", __LINE__);
  tRbf& sel = Current(idx);
  ++sel.cursor;
  if (sel.cursor < 0 || sel.cursor >= sel.Count()) {
    ClearBuf(idx);
    return false;
  }
  LoadRecord(idx, sel.cursor);
  return true;
}

std::string DbDescription::DoAggregate(const std::string& table, const std::string& field, char kind) {
  const char* function = "DbDescription::DoAggregate";
  const int idx = RequireTable(table, function, __LINE__);
  const int fieldNo = dbStruct->GetFldNo(table, field);
  if (fieldNo < 0 && !(kind == 0 && field == "*")) Raise(kNoField, function, __LINE__, StrVector() << table << field);
  const tRbf& sel = Current(idx);
  const int n = sel.Count();
  if (kind == 0) return ToStr(n);
  if (kind < 0 || kind > 4) Raise(kNoAggregate, function, __LINE__, StrVector(table));
  if (n == 0) return "0";
  const FIELD_ENTRY_S entry = dbStruct->GetFldEntry(fieldNo);
  if (entry.type == 'g' || entry.type == 'k')
    RaiseField(kBadFieldOp, "RdmFld::operator =", __LINE__, StrVector() << table << field);
  // Each record's value is read from the selection; the record buffer is not touched.
  auto valueOf = [&](int i) {
    return TextOf(sel.data.data() + static_cast<size_t>(i) * static_cast<size_t>(sel.recSize), fieldNo);
  };
  if (kind == 1 || kind == 2) {
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += TextAsDouble(entry, valueOf(i), table, field);
    return FormatG(kind == 1 ? sum : sum / n);
  }
  std::string best = valueOf(0);
  for (int i = 1; i < n; ++i) {
    const std::string v = valueOf(i);
    const int c =
        CompareTexts(entry, best, v, table, field, kind == 3 ? "RdmFld::operator < <T>" : "RdmFld::operator > <T>");
    if ((kind == 3 && c < 0) || (kind == 4 && c > 0)) best = v;
  }
  return best;
}
