// DbDescription: construction, copies, the dictionary it shares, record buffers, selections and
// the text forms of field values. Every conversion is locale-free.
#include "QelCliStl/DbDesc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <climits>
#include <cstring>
#include <limits>
#include <new>

#include "DbDesc_p.h"
#include "QelUtils/QelUtils.h"
#include "QelDbApi/RecordNo.h"
#include "QelDbApi/ResultCodes.h"

namespace dbdesc {

// Throws with the position alone. Code that has a description at hand uses the member Raise
// instead, which also passes the connection.
void Raise(int code, const char* function, int line, const StrVector& args) {
  throw DbDescError(code, QelErrPos(kUnit, function, line), args);
}

void RaiseField(int code, const char* function, int line, const StrVector& args) {
  throw DbDescError(code, QelErrPos(kFieldUnit, function, line), args);
}

// Skips leading white space, takes at most one sign and reads digits up to the first other
// character: "  -12abc" gives -12, while "" and "abc" give 0. Numbers out of range stop at the
// nearest 64-bit limit, so no text makes this fail.
int64_t ParseInteger(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t magnitude = 0;
  bool saturated = false;
  // The negative side reaches one further: 9223372036854775808 is a valid magnitude only after a
  // minus sign.
  const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const unsigned digit = static_cast<unsigned>(text[i] - '0');
    // Tested before multiplying, so the magnitude itself never passes the limit. With
    // 922337203685477580 read so far and the positive limit, a further 7 still fits, but an 8
    // lowers the quotient to 922337203685477579 and saturates.
    if (saturated || magnitude > (limit - digit) / 10) {
      saturated = true;
      continue;
    }
    magnitude = magnitude * 10 + digit;
  }
  if (saturated) return negative ? INT64_MIN : INT64_MAX;
  // The negation is done unsigned, because the magnitude of INT64_MIN has no positive signed
  // counterpart.
  return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

// Returns the 32 bits to store, whatever the sign. The lower bound is INT32_MIN for unsigned
// fields too, so "-1" becomes 4294967295 there; "5000000000" stops at 4294967295 unsigned and at
// 2147483647 signed.
uint32_t Text32(const std::string& text, bool isUnsigned) {
  const int64_t v = ParseInteger(text);
  const int64_t low = INT32_MIN;
  const int64_t high = isUnsigned ? int64_t(UINT32_MAX) : int64_t(INT32_MAX);
  return static_cast<uint32_t>(std::clamp(v, low, high));
}

// Keeps the low 16 bits of the clamped 32-bit value, so this wraps where Text32 clamps: "70000"
// gives 70000 - 65536 = 4464.
uint16_t Text16(const std::string& text) { return static_cast<uint16_t>(Text32(text, false)); }

namespace {

// A character field of length 1 is handled as a small signed number in conversions and
// comparisons; longer ones are text.
bool IsOneChar(const FIELD_ENTRY_S& e) { return e.type == 'c' && e.length == 1; }
bool IsUnsigned(const FIELD_ENTRY_S& e) { return (e.flags & kFldUnsigned) != 0; }

// The first character of a value text as a signed character code.
int SignedFirst(const std::string& text) { return text.empty() ? 0 : static_cast<signed char>(text[0]); }

// Texts compare with a-z folded, then by their bytes, up to the first zero.
int CompareFolded(const std::string& a, const std::string& b) {
  const size_t na = std::strlen(a.c_str());
  const size_t nb = std::strlen(b.c_str());
  for (size_t i = 0; i < na && i < nb; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    // Bytes outside a-z, accented letters among them, are compared as they stand.
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
    if (x != y) return x < y ? -1 : 1;
  }
  // When one text is the beginning of the other, the shorter comes first: "AB" before "abc".
  return na == nb ? 0 : (na < nb ? -1 : 1);
}

// Uses only the less-than operator, so a NaN compares as equal to everything.
template <typename T>
int Order(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

// Types g and k and texts longer than one character have no numeric value and raise, naming table
// and field. A one-character field gives its character code, so "A" is 65 and an empty text 0.
double TextAsDouble(const FIELD_ENTRY_S& e, const std::string& text, const std::string& table,
                    const std::string& field) {
  if (e.type == 'g' || e.type == 'k' || (e.type == 'c' && e.length != 1))
    RaiseField(kBadFieldOp, "RdmFld::operator double", __LINE__, StrVector() << table << field);
  if (IsOneChar(e)) return SignedFirst(text);
  return qelutils::StrToDouble(text, true);
}

// Follows the same refusals as TextAsDouble. Digits are read up to the first other character, so
// "3.9" gives 3.
int32_t TextAsLong(const FIELD_ENTRY_S& e, const std::string& text, const std::string& table,
                   const std::string& field) {
  if (e.type == 'g' || e.type == 'k' || (e.type == 'c' && e.length != 1))
    RaiseField(kBadFieldOp, "RdmFld::operator long", __LINE__, StrVector() << table << field);
  if (IsOneChar(e)) return SignedFirst(text);
  return static_cast<int32_t>(Text32(text, false));
}

// Both texts are first turned into the type the field stores, so for an integer field "9" comes
// before "10", which a comparison of the texts would reverse. A type without a case here raises
// under the caller's function name.
int CompareTexts(const FIELD_ENTRY_S& e, const std::string& a, const std::string& b, const std::string& table,
                 const std::string& field, const char* function) {
  switch (e.type) {
    case 'F': return Order(qelutils::StrToDouble(a, true), qelutils::StrToDouble(b, true));
    case 'f':
      // Narrowed to float before comparing, so two texts that would be stored as the same float
      // count as equal.
      return Order(static_cast<float>(qelutils::StrToDouble(a, true)),
                   static_cast<float>(qelutils::StrToDouble(b, true)));
    case 'c':
      if (e.length == 1) return Order(SignedFirst(a), SignedFirst(b));
      return CompareFolded(a, b);
    case 'i':
    case 'l':
      // The signedness must be settled before ordering: the bits of "-1" are the largest value in
      // an unsigned field and lie below zero in a signed one.
      if (IsUnsigned(e)) return Order(Text32(a, true), Text32(b, true));
      return Order(static_cast<int32_t>(Text32(a, false)), static_cast<int32_t>(Text32(b, false)));
    case 's':
      if (IsUnsigned(e)) return Order(Text16(a), Text16(b));
      return Order(static_cast<int16_t>(Text16(a)), static_cast<int16_t>(Text16(b)));
    default: RaiseField(kBadFieldOp, function, __LINE__, StrVector() << table << field);
  }
}

}  // namespace dbdesc

// Goes through RaiseCall so that the error can also carry the reason obtained for this connection.
void DbDescription::Raise(int code, const char* function, int line, const StrVector& args) const {
  DbDescError::RaiseCall(connection, code, QelErrPos(dbdesc::kUnit, function, line), args);
}

using namespace dbdesc;

namespace {

// The dictionary of a description that has none yet; never filled.
const std::shared_ptr<DbStruct>& EmptyDictionary() {
  // One instance serves every description without a dictionary. Init recognises it by comparing
  // pointers, so this must keep returning the same object.
  static const std::shared_ptr<DbStruct> empty = std::make_shared<DbStruct>();
  return empty;
}

// A record's bytes without the part before dataOffset: length 50 and dataOffset 6 leave 44. An
// offset beyond the length gives 0 rather than a negative size.
int DataSize(const RECORD_ENTRY_S& rec) { return std::max(0, int(rec.length) - int(rec.dataOffset)); }

}  // namespace

DbDescription::DbDescription() : dbStruct(EmptyDictionary()) {}

DbDescription::DbDescription(const DbDescription& other) : dbStruct(EmptyDictionary()) { *this = other; }

// The dictionary is shared through its pointer, so both descriptions look at one DbStruct object
// afterwards.
DbDescription& DbDescription::operator=(const DbDescription& other) {
  if (this == &other) return *this;
  dbStruct = other.dbStruct;
  std::copy(std::begin(other.version), std::end(other.version), std::begin(version));
  recInfo = other.recInfo;
  connection = other.connection;
  recBuffers = other.recBuffers;
  selections = other.selections;
  altSelections = other.altSelections;
  CheckInvariants();
  return *this;
}

DbDescription::~DbDescription() = default;

// The caller keeps ownership: the deleter does nothing, so the dictionary must outlive this
// description and everything that shares the pointer. Null puts the shared empty dictionary back.
void DbDescription::SetDbStruct(DbStruct* dictionary) {
  if (dictionary == nullptr)
    dbStruct = EmptyDictionary();
  else
    dbStruct = std::shared_ptr<DbStruct>(dictionary, [](DbStruct*) {});
}

// Here ownership is shared with the caller. As in the overload above, only the pointer changes;
// record buffers and selections are built by Init.
void DbDescription::SetDbStruct(std::shared_ptr<DbStruct> dictionary) {
  dbStruct = dictionary ? std::move(dictionary) : EmptyDictionary();
}

// Rebuilds all that depends on the dictionary, in record order: the table at index i is record
// number kFirstRecordNo + i in every vector. The result is 0 on each normal return; a dictionary
// that fails to parse has to report it by throwing.
int DbDescription::Init(const char* description, int size, const std::string& name, int dbNumber) {
  // The shared empty dictionary must stay empty: a description without its own gets one here.
  if (dbStruct == EmptyDictionary()) dbStruct = std::make_shared<DbStruct>();
  // A dictionary that does not parse leaves the description as it was.
  dbStruct->Parse(description, size < 0 ? 0u : static_cast<unsigned>(size));
  recBuffers.clear();
  selections.clear();
  altSelections.clear();
  altSelected.clear();
  recInfo.clear();
  blobCache.clear();
  const int count = dbStruct->GetRecCount();
  for (int i = 0; i < count; ++i) {
    _RecInfoType info;
    info.options = DefaultTableOptions();
    recInfo.insert({dbStruct->GetRecName(qeldbapi::kFirstRecordNo + i), info});
  }
  for (int i = 0; i < count; ++i) {
    // One size serves the record buffer and both selections, which is what lets LoadRecord copy a
    // whole record without comparing sizes.
    const int n = DataSize(dbStruct->GetRecEntry(qeldbapi::kFirstRecordNo + i));
    recBuffers.emplace_back(static_cast<size_t>(n), '\0');
    tRbf empty;
    empty.recSize = n;
    selections.push_back(empty);
    altSelections.push_back(empty);
  }
  dbStruct->SetDbNumber(dbNumber);
  // An empty name leaves the one the dictionary already has.
  if (!name.empty()) dbStruct->SetDbName(qelutils::ToUpper(name));
  CheckInvariants();
  return 0;
}

const char* DbDescription::GetDbName() const { return dbStruct->GetDbName(); }
int DbDescription::GetDbNumber() const { return dbStruct->GetDbHandle(); }
int DbDescription::GetRecNo(const std::string& table) const { return dbStruct->GetRecNo(table); }
std::string DbDescription::GetRecName(int recNo) const { return dbStruct->GetRecName(recNo); }
RECORD_ENTRY_S DbDescription::GetRecEntry(int recNo) const { return dbStruct->GetRecEntry(recNo); }
RECORD_ENTRY_S DbDescription::GetRecEntry(const std::string& table) const { return dbStruct->GetRecEntry(table); }
int DbDescription::GetFldNo(const std::string& table, const std::string& field) const {
  return dbStruct->GetFldNo(table, field);
}
std::string DbDescription::GetFldName(int fieldNo, std::string* table) const {
  return dbStruct->GetFldName(fieldNo, table);
}
FIELD_ENTRY_S DbDescription::GetFldEntry(int fieldNo) const { return dbStruct->GetFldEntry(fieldNo); }
FIELD_ENTRY_S DbDescription::GetFldEntry(const std::string& table, const std::string& field) const {
  return dbStruct->GetFldEntry(table, field);
}
void DbDescription::GetFldEntries(int recNo, std::vector<FIELD_ENTRY_S>& entries, bool withGroups) const {
  dbStruct->GetFldEntries(recNo, entries, withGroups);
}
void DbDescription::GetFldNames(int recNo, StrVector& names, bool withGroups) const {
  dbStruct->GetFldNames(recNo, names, withGroups);
}
void DbDescription::GetCompoundKeyFldNames(int fieldNo, StrVector& names) const {
  dbStruct->GetCompoundKeyFldNames(fieldNo, names);
}
void DbDescription::GetCompoundKeyFldNames(const std::string& table, const std::string& field, StrVector& names) const {
  dbStruct->GetCompoundKeyFldNames(table, field, names);
}
int DbDescription::GetPrimaryIndex(const std::string& table) const {
  return dbStruct->GetPrimaryIndex(dbStruct->GetRecNo(table));
}
bool DbDescription::IsUniqueIndex(const std::string& table, const std::string& field) const {
  return dbStruct->IsUniqueIndex(table, field);
}
// Counts data bytes only, the same size as the table's record buffer.
int DbDescription::GetRecSize(const std::string& table) const { return DataSize(dbStruct->GetRecEntry(table)); }
int DbDescription::GetFldSize(const std::string& table, const std::string& field, bool textSize) const {
  return dbStruct->GetFldSize(table, field, textSize);
}

int DbDescription::SaveStructFile(const char* folder) const { return dbStruct->SaveToFile(folder); }
int DbDescription::GetStructBuffer(void** buffer, int* size) const { return dbStruct->SaveToBuffer(buffer, size); }

// Failures to open, read or allocate come back as result codes. The content is checked only in
// SetDescription, after the file is complete in memory and closed. A null name is passed on as an
// empty one.
int DbDescription::LoadStructFile(const char* path, const char* name, int dbHandle) {
  constexpr int kReadError = dbcode::kFileReadError, kNoMemory = dbcode::kNoMemory;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return kReadError;
  struct stat st {};
  // Only regular files have a size that can be relied on for one block, and that size must fit the
  // int that SetDescription takes.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > INT_MAX) {
    ::close(fd);
    return kReadError;
  }
  std::vector<char> block;
  try {
    block.resize(static_cast<size_t>(st.st_size));
  } catch (const std::bad_alloc&) {
    ::close(fd);
    return kNoMemory;
  }
  size_t done = 0;
  // A read may deliver less than asked, so the loop goes on from where it stopped and repeats an
  // interrupted call. If the file has shrunk since fstat, read returns 0, the loop ends and the
  // size check below reports a read error.
  while (done < block.size()) {
    const ssize_t n = ::read(fd, block.data() + done, block.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  if (done != block.size()) return kReadError;
  return SetDescription(block.data(), static_cast<int>(block.size()), name ? name : "", dbHandle);
}

// Turns a table name into the index used by the vectors, or -1. The upper check matters when the
// dictionary knows more tables than Init made buffers for.
int DbDescription::TableIndex(const std::string& table) const {
  const int recNo = dbStruct->GetRecNo(table);
  if (recNo < qeldbapi::kFirstRecordNo) return -1;
  const int idx = recNo - qeldbapi::kFirstRecordNo;
  return idx < static_cast<int>(recBuffers.size()) ? idx : -1;
}

// The throwing counterpart of TableIndex, for callers that have no way to return "no such table";
// the bool methods below test for -1 themselves.
int DbDescription::RequireTable(const std::string& table, const char* function, int line) const {
  const int idx = TableIndex(table);
  if (idx < 0) Raise(kNoTable, function, line, StrVector(table));
  return idx;
}

// The name is upper-cased first, so the lookup does not depend on the letter case the caller uses.
DbDescription::_RecInfoType& DbDescription::Info(const std::string& table) {
  return recInfo.GetValue(qelutils::ToUpper(table));
}

const DbDescription::_RecInfoType& DbDescription::Info(const std::string& table) const {
  return recInfo.GetValue(qelutils::ToUpper(table));
}

// Each table has two selections, and altSelected tells which one is in use. Code that works on a
// selection should fetch it here, or it may change the one not in use.
DbDescription::tRbf& DbDescription::Current(int idx) {
  return altSelected.Has(idx) ? altSelections[static_cast<size_t>(idx)] : selections[static_cast<size_t>(idx)];
}

const DbDescription::tRbf& DbDescription::Current(int idx) const {
  return altSelected.Has(idx) ? altSelections[static_cast<size_t>(idx)] : selections[static_cast<size_t>(idx)];
}

void DbDescription::ClearBuf(int idx) {
  std::fill(recBuffers[static_cast<size_t>(idx)].begin(), recBuffers[static_cast<size_t>(idx)].end(), '\0');
}

// pos counts records from 0 and must lie inside the selection. Position 3 of 40-byte records
// starts at byte 120; the product is formed in size_t, so large selections do not overflow an int.
void DbDescription::LoadRecord(int idx, int pos) {
  const tRbf& sel = Current(idx);
  CopyBytes(Buffer(idx), sel.data.data() + static_cast<size_t>(pos) * static_cast<size_t>(sel.recSize),
            static_cast<size_t>(sel.recSize));
}

// Invariants of a description:
//   1. one record buffer, selection and alternate selection per table of its dictionary;
//   2. a selection holds whole records: size equals the bytes held and is a multiple of recSize;
//   3. a table's record buffer is exactly one record of its selections;
//   4. a cursor is -1 or more; after Fetch it may stand past the last record.
void DbDescription::CheckInvariants() const {
#ifndef NDEBUG
  for (size_t i = 0; i < recBuffers.size(); ++i) CheckInvariants(static_cast<int>(i));
#endif
}

void DbDescription::CheckInvariants([[maybe_unused]] int idx) const {
#ifndef NDEBUG
  assert(selections.size() == recBuffers.size() && altSelections.size() == recBuffers.size());
  assert(idx >= 0 && static_cast<size_t>(idx) < recBuffers.size());
  const auto i = static_cast<size_t>(idx);
  for (const tRbf* sel : {&selections[i], &altSelections[i]}) {
    assert(sel->size == static_cast<int>(sel->data.size()));
    assert(sel->recSize == static_cast<int>(recBuffers[i].size()));
    // A table without data bytes has recSize 0, which must not reach the remainder.
    assert(sel->recSize == 0 || sel->size % sel->recSize == 0);
    assert(sel->cursor >= -1);
  }
#endif
}

// Empties only the selection in use and leaves the other as it is. The order field goes too, since
// it described the rows just dropped.
void DbDescription::ClearSelection(int idx) {
  tRbf& sel = Current(idx);
  sel.data.clear();
  sel.size = 0;
  sel.cursor = -1;
  // Uses find, so a table without an info entry is simply passed over.
  auto it = recInfo.find(dbStruct->GetRecName(qeldbapi::kFirstRecordNo + idx));
  if (it != recInfo.end()) it->second.orderField.clear();
}

// The old selection is cleared before the copy, so data must not point into it. n counts bytes and
// has to be a multiple of the record size. The cursor ends at 0 even when n is 0 or less, unlike
// the -1 left by ClearSelection.
void DbDescription::SetSelection(int idx, const void* data, int n) {
  ClearSelection(idx);
  tRbf& sel = Current(idx);
  if (n > 0) sel.data.assign(static_cast<const char*>(data), static_cast<const char*>(data) + n);
  sel.size = std::max(0, n);
  sel.cursor = 0;
  CheckInvariants(idx);
}

// Like SetSelection, but the block itself is handed over together with the function that frees it,
// so the caller must not free it afterwards.
void DbDescription::AdoptSelection(int idx, void* block, int n, SelectionBytes::FreeFn free) {
  ClearSelection(idx);
  tRbf& sel = Current(idx);
  sel.data.Adopt(block, static_cast<size_t>(std::max(0, n)), free);
  sel.size = std::max(0, n);
  sel.cursor = 0;
  CheckInvariants(idx);
}

// Hands out all bytes of the selection, not just the unread ones; first tells where the unread
// records begin. With 5 records, a cursor at 2 gives 3, a cursor at -1 gives 0, and one past the
// end gives 5, meaning nothing is left.
SelectionBytes DbDescription::TakeRest(const std::string& table, int* first) {
  const int idx = RequireTable(table, "DbDescription::Fetch", __LINE__);
  tRbf& sel = Current(idx);
  *first = std::min(std::max(sel.cursor + 1, 0), sel.Count());
  // Must follow the computation of first, which still needs the record count.
  SelectionBytes bytes = std::move(sel.data);
  // Cleared explicitly, because a moved-from object need not be empty and size has to agree with
  // the bytes held.
  sel.data.clear();
  sel.size = 0;
  sel.cursor = 0;
  ClearBuf(idx);
  CheckInvariants(idx);
  return bytes;
}

// Adds records behind the existing ones and leaves the cursor where it is. n counts bytes and must
// cover whole records, or the size invariant breaks.
void DbDescription::AppendSelection(int idx, const void* data, int n) {
  if (n <= 0) return;
  tRbf& sel = Current(idx);
  sel.data.append(static_cast<const char*>(data), static_cast<const char*>(data) + n);
  sel.size += n;
  CheckInvariants(idx);
}

// data must hold at least one full record of this table, without the part before dataOffset.
bool DbDescription::SetRecBuffer(const void* data, const std::string& table) {
  const int idx = TableIndex(table);
  if (idx < 0) return false;
  CopyBytes(Buffer(idx), data, static_cast<size_t>(RecSize(idx)));
  return true;
}

// On success the caller owns the copy and releases it with delete[]. For an unknown table out is
// left untouched.
bool DbDescription::CopyRecBuffer(void** out, const std::string& table) const {
  const int idx = TableIndex(table);
  if (idx < 0) return false;
  char* copy = new char[static_cast<size_t>(RecSize(idx))];
  CopyBytes(copy, Buffer(idx), static_cast<size_t>(RecSize(idx)));
  *out = copy;
  return true;
}

// Zeroes the single current record; ClearBuffer below empties the table's selection instead.
bool DbDescription::ClearRecBuffer(const std::string& table) {
  const int idx = TableIndex(table);
  if (idx < 0) return false;
  ClearBuf(idx);
  return true;
}

void DbDescription::AddToBuffer(const std::string& table, const void* data, int size) {
  const int idx = RequireTable(table, "DbDescription::AddToBuffer", __LINE__);
  AppendSelection(idx, data, size);
}

bool DbDescription::ClearBuffer(const std::string& table) {
  const int idx = TableIndex(table);
  if (idx < 0) return false;
  ClearSelection(idx);
  return true;
}

namespace {

// Where a value field lies in its table's record buffer; a damaged dictionary that places it
// outside the buffer reports the field as unavailable.
size_t FieldOffset(const DbStruct& dict, int fieldNo, const FIELD_ENTRY_S& e, const char* function, int line) {
  // A field number is the table index times 1000 plus the field's place: 2005 belongs to the table
  // at index 2.
  const RECORD_ENTRY_S rec = dict.GetRecEntry(qeldbapi::kFirstRecordNo + fieldNo / 1000);
  if (e.recIndex != fieldNo / 1000) Raise(kNoField, function, line);
  // Field offsets count from the start of the record, while the buffer starts at dataOffset:
  // offset 10 with dataOffset 6 is byte 4 of the buffer.
  const int offset = int(e.offset) - int(rec.dataOffset);
  if (offset < 0 || e.length <= 0 || offset + int(e.length) > DataSize(rec)) Raise(kNoField, function, line);
  return static_cast<size_t>(offset);
}

bool IsValueType(char type) { return type != 'g' && type != 'k'; }

}  // namespace

// Copies the raw bytes of one field out of a record laid out like the record buffer. out must have
// room for the field's length; no conversion and no terminating zero are added.
void DbDescription::GetFieldValue(const void* record, void* out, int fieldNo) const {
  const FIELD_ENTRY_S e = dbStruct->GetFldEntry(fieldNo);
  if (!IsValueType(e.type)) Raise(kNoField, "DbDescription::GetFieldValue", __LINE__);
  const size_t offset = FieldOffset(*dbStruct, fieldNo, e, "DbDescription::GetFieldValue", __LINE__);
  std::memcpy(out, static_cast<const char*>(record) + offset, static_cast<size_t>(e.length));
}

void DbDescription::GetFieldValue(const void* record, void* out, const std::string& table,
                                  const std::string& field) const {
  const int fieldNo = dbStruct->GetFldNo(table, field);
  if (fieldNo < 0) Raise(kNoField, "DbDescription::GetFieldValue", __LINE__, StrVector() << table << field);
  GetFieldValue(record, out, fieldNo);
}

// Reads from the table's current record buffer. Types g and k give an empty text here, whereas the
// raw overload raises for them.
std::string DbDescription::GetFieldValue(int fieldNo) const {
  if (fieldNo < 0 || fieldNo / 1000 >= static_cast<int>(recBuffers.size()))
    Raise(kNoField, "DbDescription::GetFieldValue", __LINE__);
  const FIELD_ENTRY_S e = dbStruct->GetFldEntry(fieldNo);
  if (!IsValueType(e.type)) return std::string();
  const size_t offset = FieldOffset(*dbStruct, fieldNo, e, "DbDescription::GetFieldValue", __LINE__);
  std::string text;
  Rdm2Str(Buffer(fieldNo / 1000) + offset, text, fieldNo);
  return text;
}

std::string DbDescription::GetFieldValue(const std::string& table, const std::string& field) const {
  const int fieldNo = dbStruct->GetFldNo(table, field);
  if (fieldNo < 0) Raise(kNoField, "DbDescription::GetFieldValue", __LINE__, StrVector() << table << field);
  return GetFieldValue(fieldNo);
}

// Returns false for a number outside the tables or a type without a value, but still raises when
// the dictionary places the field outside the buffer or Str2Rdm rejects the text.
bool DbDescription::SetFieldValue(const std::string& text, int fieldNo) {
  if (fieldNo < 0 || fieldNo / 1000 >= static_cast<int>(recBuffers.size())) return false;
  const FIELD_ENTRY_S e = dbStruct->GetFldEntry(fieldNo);
  if (!IsValueType(e.type)) return false;
  const size_t offset = FieldOffset(*dbStruct, fieldNo, e, "DbDescription::SetFieldValue", __LINE__);
  return Str2Rdm(Buffer(fieldNo / 1000) + offset, text, fieldNo);
}

// Values are copied out with memcpy because a field may start at any byte of the record, so
// reading it through a typed pointer could be misaligned.
bool DbDescription::Rdm2Str(const void* fieldBytes, std::string& text, int fieldNo) const {
  const FIELD_ENTRY_S e = dbStruct->GetFldEntry(fieldNo);
  const char* p = static_cast<const char*>(fieldBytes);
  const bool isUnsigned = (e.flags & kFldUnsigned) != 0;
  text.clear();
  switch (e.type) {
    case 'F': {
      double v;
      std::memcpy(&v, p, sizeof v);
      text = DoubleToStdString(v, -1);
      return true;
    }
    case 'f': {
      float v;
      std::memcpy(&v, p, sizeof v);
      text = DoubleToStdString(static_cast<double>(v), -1);
      return true;
    }
    case 'c':
      if (e.length == 1) {
        // A zero character means an empty text, except in an unsigned field, where it becomes a
        // text of one zero byte.
        if (p[0] != '\0' || isUnsigned) text.assign(1, p[0]);
      } else {
        // The length bounds the search, as a full field may have no terminating zero.
        text.assign(p, strnlen(p, static_cast<size_t>(std::max<int16_t>(e.length, 0))));
      }
      return true;
    case 'd': {
      uint32_t v;
      std::memcpy(&v, p, sizeof v);
      text = ToStr(static_cast<unsigned long>(v));
      return true;
    }
    case 'i':
    case 'l': {
      uint32_t v;
      std::memcpy(&v, p, sizeof v);
      // The same four bytes FF FF FF FF read as "4294967295" in an unsigned field and as "-1" in a
      // signed one.
      text = isUnsigned ? ToStr(static_cast<unsigned long>(v)) : ToStr(static_cast<long>(static_cast<int32_t>(v)));
      return true;
    }
    case 's': {
      uint16_t v;
      std::memcpy(&v, p, sizeof v);
      text = isUnsigned ? ToStr(static_cast<unsigned int>(v)) : ToStr(static_cast<int>(static_cast<int16_t>(v)));
      return true;
    }
    default: return false;
  }
}

// The reverse of Rdm2Str. Number fields accept any text, since the integer parsing clamps or stops
// early; only character fields reject one, by raising.
bool DbDescription::Str2Rdm(void* fieldBytes, const std::string& text, int fieldNo) const {
  const FIELD_ENTRY_S e = dbStruct->GetFldEntry(fieldNo);
  char* p = static_cast<char*>(fieldBytes);
  const bool isUnsigned = (e.flags & kFldUnsigned) != 0;
  switch (e.type) {
    case 'F': {
      const double v = qelutils::StrToDouble(text, true);
      std::memcpy(p, &v, sizeof v);
      return true;
    }
    case 'f': {
      const float v = static_cast<float>(qelutils::StrToDouble(text, true));
      std::memcpy(p, &v, sizeof v);
      return true;
    }
    case 'c': {
      std::string table;
      if (e.length == 1) {
        char c = 0;
        // Hex2Char is not told which field it converts for, so its error is caught and raised
        // again with table and field names.
        try {
          c = Hex2Char(text);
        } catch (const DbDescError& err) {
          const std::string field = dbStruct->GetFldName(fieldNo, &table);
          Raise(err.GetCode(), "DbDescription::Str2Rdm", __LINE__, StrVector() << table << field);
        }
        p[0] = c;
        return true;
      }
      // One byte is kept for the terminating zero: a field of length 10 takes at most 9
      // characters, and a longer text raises instead of being cut.
      const size_t room = e.length > 0 ? static_cast<size_t>(e.length) - 1 : 0;
      if (text.size() > room) {
        const std::string field = dbStruct->GetFldName(fieldNo, &table);
        Raise(kBadFieldSize, "DbDescription::Str2Rdm", __LINE__, StrVector() << table << field);
      }
      // The whole field is written, so no bytes of an earlier value survive behind the text.
      std::memset(p, 0, static_cast<size_t>(e.length));
      std::memcpy(p, text.data(), text.size());
      return true;
    }
    case 'd':
    case 'i':
    case 'l': {
      // Type d counts as unsigned whatever its flags say, matching the way Rdm2Str prints it.
      const uint32_t v = Text32(text, isUnsigned || e.type == 'd');
      std::memcpy(p, &v, sizeof v);
      return true;
    }
    case 's': {
      // No signed case is needed, because Text16 returns the same 16 bits for both.
      const uint16_t v = Text16(text);
      std::memcpy(p, &v, sizeof v);
      return true;
    }
    default: return false;
  }
}

// An empty text gives 0 and a single character stands for itself, so "7" is the character 7 and
// not the value 7. Two hex digits, with or without 0x, give a code: "41" and "0x41" are both "A".
// Other lengths raise.
char DbDescription::Hex2Char(const std::string& text) {
  if (text.empty()) return 0;
  if (text.size() == 1) return text[0];
  std::string t = qelutils::ToUpper(text);
  if (t.size() == 4) {
    if (t.compare(0, 2, "0X") != 0) dbdesc::Raise(kBadValue, "DbDescription::Hex2Char", __LINE__);
    t.erase(0, 2);
  }
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (t.size() != 2 || digit(t[0]) < 0 || digit(t[1]) < 0)
    dbdesc::Raise(kBadValue, "DbDescription::Hex2Char", __LINE__);
  // For "41" this is 4 * 16 + 1 = 65.
  return static_cast<char>(digit(t[0]) * 16 + digit(t[1]));
}
