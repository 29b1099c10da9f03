// Parsing, look-ups and structure files of a database dictionary. Every index read from the
// dictionary is range-checked before use: a damaged dictionary gives "not found", never a read
// outside the tables.
#include "QelCliStl/DbStruct.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "QelCliStl/DbDescError.h"
#include "QelUtils/Files.h"
#include "QelUtils/QelUtils.h"
#include "QelDbApi/RecordNo.h"

namespace {

const char* const kDbStructUnit = "GenModules/QelCliStl/DbStruct";

using dbcode::kFileReadError;
using dbcode::kFileWriteError;
using dbcode::kNoField;
using dbcode::kNoMemory;
using dbcode::kNoTable;
using dbcode::kStructureDamaged;

// Reads one entry table of `count` entries (none for a negative count) from buffer[pos].
template <typename Entry>
bool ReadEntries(const char* buffer, size_t size, size_t& pos, int16_t count, std::vector<Entry>& out) {
  if (count <= 0) return true;
  const size_t bytes = sizeof(Entry) * static_cast<size_t>(count);
  if (bytes > size - pos) return false;
  out.resize(static_cast<size_t>(count));
  std::memcpy(out.data(), buffer + pos, bytes);
  pos += bytes;
  return true;
}

// One LF-ended name; the last one may end at the end of the buffer instead.
bool ReadName(const char* buffer, size_t size, size_t& pos, std::string& name) {
  if (pos >= size) return false;
  const void* lf = std::memchr(buffer + pos, '\n', size - pos);
  const size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - buffer) : size;
  name = qelutils::ToUpper(std::string(buffer + pos, end - pos));
  pos = lf ? end + 1 : size;
  return true;
}

template <typename Entry>
void Append(std::vector<char>& out, const std::vector<Entry>& entries) {
  const char* p = reinterpret_cast<const char*>(entries.data());
  out.insert(out.end(), p, p + entries.size() * sizeof(Entry));
}

// The width a value field of this type must have; 0 for a text (any width from 1), -1 for a
// letter that is no value type.
int TypeWidth(char type) {
  switch (type) {
    case 'F': return 8;
    case 'f':
    case 'i':
    case 'l':
    case 'd': return 4;
    case 's': return 2;
    case 'c': return 0;
    default: return -1;
  }
}

// The accessors copy a type's full width at a field's place in its record buffer, so every
// value field must have its type's width, lie inside its record's data part and share no byte
// with another value field of the record.
bool FieldsFitTheirRecords(const std::vector<RECORD_ENTRY_S>& records, const std::vector<FIELD_ENTRY_S>& fields) {
  for (const RECORD_ENTRY_S& r : records)
    if (r.dataOffset < 0 || r.length < r.dataOffset) return false;
  std::vector<std::vector<std::pair<int, int>>> spans(records.size());
  for (const FIELD_ENTRY_S& f : fields) {
    if (f.recIndex < 0 || static_cast<size_t>(f.recIndex) >= records.size()) return false;
    if (f.type == 'g' || f.type == 'k') continue;
    const int width = TypeWidth(f.type);
    if (width < 0 || f.length <= 0 || (width > 0 && f.length != width)) return false;
    const RECORD_ENTRY_S& r = records[static_cast<size_t>(f.recIndex)];
    if (f.offset < r.dataOffset || int(f.offset) + int(f.length) > int(r.length)) return false;
    spans[static_cast<size_t>(f.recIndex)].emplace_back(f.offset, int(f.offset) + int(f.length));
  }
  for (auto& s : spans) {
    std::sort(s.begin(), s.end());
    for (size_t i = 1; i < s.size(); ++i)
      if (s[i].first < s[i - 1].second) return false;
  }
  return true;
}

}  // namespace

DbStruct::DbStruct() : header_{} {}
DbStruct::DbStruct(const DbStruct&) = default;
DbStruct& DbStruct::operator=(const DbStruct&) = default;
DbStruct::~DbStruct() = default;

void DbStruct::Clear() {
  header_ = DB_HEADER_S{};
  fileEntries_.clear();
  recEntries_.clear();
  fldEntries_.clear();
  keyEntries_.clear();
  setEntries_.clear();
  memberEntries_.clear();
  sortEntries_.clear();
  recNames_.clear();
  recIndex_.clear();
  fldNames_.clear();
  dbNumber_ = -1;
  name_.clear();
}

void DbStruct::Parse(const char* buffer, unsigned size) {
  // Built aside and swapped in, so a refused buffer leaves the dictionary as it was.
  DbStruct parsed;
  bool ok = buffer != nullptr && size >= sizeof(DB_HEADER_S);
  size_t pos = 0;
  if (ok) {
    std::memcpy(&parsed.header_, buffer, sizeof(DB_HEADER_S));
    pos = sizeof(DB_HEADER_S);
    const DB_HEADER_S& h = parsed.header_;
    ok = ReadEntries(buffer, size, pos, h.fileCount, parsed.fileEntries_) &&
         ReadEntries(buffer, size, pos, h.recCount, parsed.recEntries_) &&
         ReadEntries(buffer, size, pos, h.fldCount, parsed.fldEntries_) &&
         ReadEntries(buffer, size, pos, h.setCount, parsed.setEntries_) &&
         ReadEntries(buffer, size, pos, h.memberCount, parsed.memberEntries_) &&
         ReadEntries(buffer, size, pos, h.sortCount, parsed.sortEntries_) &&
         ReadEntries(buffer, size, pos, h.keyCount, parsed.keyEntries_);
  }
  parsed.recNames_.resize(parsed.recEntries_.size());
  parsed.fldNames_.resize(parsed.fldEntries_.size());
  for (size_t i = 0; ok && i < parsed.recNames_.size(); ++i) ok = ReadName(buffer, size, pos, parsed.recNames_[i]);
  for (size_t i = 0; ok && i < parsed.fldNames_.size(); ++i) ok = ReadName(buffer, size, pos, parsed.fldNames_[i]);
  ok = ok && FieldsFitTheirRecords(parsed.recEntries_, parsed.fldEntries_);
  if (!ok) throw DbDescError(kStructureDamaged, QelErrPos(kDbStructUnit, "DbStruct::Parse", __LINE__), StrVector());
  for (size_t i = 0; i < parsed.recNames_.size(); ++i)
    parsed.recIndex_.emplace(parsed.recNames_[i], static_cast<int>(i));
  *this = std::move(parsed);
}

RECORD_ENTRY_S DbStruct::GetRecEntry(short index) const {
  if (index < 0 || static_cast<size_t>(index) >= recNames_.size() || static_cast<size_t>(index) >= recEntries_.size())
    throw DbDescError(kNoTable, QelErrPos(kDbStructUnit, "DbStruct::GetRecEntry", __LINE__), StrVector());
  return recEntries_[static_cast<size_t>(index)];
}

RECORD_ENTRY_S DbStruct::GetRecEntry(int recNo) const {
  const int index = recNo - qeldbapi::kFirstRecordNo;
  // Checked before narrowing, so a far-off number cannot wrap onto a table.
  if (index < 0 || index >= GetRecCount())
    throw DbDescError(kNoTable, QelErrPos(kDbStructUnit, "DbStruct::GetRecEntry", __LINE__), StrVector());
  return GetRecEntry(static_cast<short>(index));
}

RECORD_ENTRY_S DbStruct::GetRecEntry(const std::string& table) const {
  try {
    return GetRecEntry(GetRecNo(table));
  } catch (const QelExceptBase& e) {
    // Raised again without a position, naming the table; as a DbDescError so its text is the
    // layer's own.
    throw DbDescError(e.GetCode(), QelErrPos(), StrVector(table));
  }
}

int DbStruct::GetRecNo(const std::string& name) const {
  const auto it = recIndex_.find(qelutils::ToUpper(name));
  return it == recIndex_.end() ? -1 : qeldbapi::kFirstRecordNo + it->second;
}

std::string DbStruct::GetRecName(int recNo) const {
  const int index = recNo - qeldbapi::kFirstRecordNo;
  if (index < 0 || index >= static_cast<int>(recNames_.size())) return {};
  return recNames_[static_cast<size_t>(index)];
}

int DbStruct::FieldIndex(int fieldNo) const {
  if (fieldNo < 0) return -1;
  const int table = fieldNo / 1000;
  if (table >= GetRecCount()) return -1;
  const int index = recEntries_[static_cast<size_t>(table)].firstField + fieldNo % 1000;
  if (index < 0 || index >= static_cast<int>(fldEntries_.size())) return -1;
  return index;
}

FIELD_ENTRY_S DbStruct::GetFldEntry(int fieldNo) const {
  const int index = FieldIndex(fieldNo);
  if (index < 0) throw DbDescError(kNoField, QelErrPos(kDbStructUnit, "DbStruct::GetFldEntry", __LINE__), StrVector());
  return fldEntries_[static_cast<size_t>(index)];
}

FIELD_ENTRY_S DbStruct::GetFldEntry(const std::string& table, const std::string& field) const {
  const int fieldNo = GetFldNo(table, field);
  if (fieldNo < 0)
    throw DbDescError(kNoField, QelErrPos(kDbStructUnit, "DbStruct::GetFldEntry", __LINE__),
                      StrVector() << table << field);
  return GetFldEntry(fieldNo);
}

int DbStruct::GetFldNo(const std::string& table, const std::string& field) const {
  const int recNo = GetRecNo(table);
  if (recNo < 0) return -1;
  const int rec = recNo - qeldbapi::kFirstRecordNo;
  const std::string upper = qelutils::ToUpper(field);
  int index = recEntries_[static_cast<size_t>(rec)].firstField;
  if (index < 0) return -1;
  for (int k = 0; static_cast<size_t>(index) < fldEntries_.size(); ++index, ++k) {
    if (fldEntries_[static_cast<size_t>(index)].recIndex != rec) break;
    if (fldNames_[static_cast<size_t>(index)] == upper) return rec * 1000 + k;
  }
  return -1;
}

std::string DbStruct::GetFldName(int fieldNo, std::string* table) const {
  const int index = FieldIndex(fieldNo);
  if (index < 0) return {};
  if (table) *table = recNames_[static_cast<size_t>(fieldNo / 1000)];
  return fldNames_[static_cast<size_t>(index)];
}

void DbStruct::GetCompoundKeyFldNames(int fieldNo, StrVector& names) const {
  const int index = FieldIndex(fieldNo);
  if (index < 0 || fldEntries_[static_cast<size_t>(index)].type != 'k') return;
  for (int key = fldEntries_[static_cast<size_t>(index)].offset;
       key >= 0 && static_cast<size_t>(key) < keyEntries_.size(); ++key) {
    const KEY_ENTRY_S& entry = keyEntries_[static_cast<size_t>(key)];
    if (entry.keyField != index) break;
    if (entry.memberField < 0 || static_cast<size_t>(entry.memberField) >= fldNames_.size()) break;
    names.push_back(fldNames_[static_cast<size_t>(entry.memberField)]);
  }
}

void DbStruct::GetCompoundKeyFldNames(const std::string& table, const std::string& field, StrVector& names) const {
  const int fieldNo = GetFldNo(table, field);
  if (fieldNo < 0)
    throw DbDescError(kNoField, QelErrPos(kDbStructUnit, "DbStruct::GetCompoundKeyFldNames", __LINE__),
                      StrVector() << table << field);
  GetCompoundKeyFldNames(fieldNo, names);
}

int DbStruct::GetPrimaryIndex(int recNo) const {
  const int rec = recNo - qeldbapi::kFirstRecordNo;
  if (rec < 0 || rec >= GetRecCount()) return -1;
  int index = recEntries_[static_cast<size_t>(rec)].firstField;
  if (index < 0) return -1;
  for (int k = 0; static_cast<size_t>(index) < fldEntries_.size(); ++index, ++k) {
    const FIELD_ENTRY_S& f = fldEntries_[static_cast<size_t>(index)];
    if (f.recIndex != rec) break;
    if (f.keyKind == 'u') return rec * 1000 + k;
  }
  return -1;
}

bool DbStruct::IsUniqueIndex(const std::string& table, const std::string& field) const {
  if (field.empty()) return false;
  return GetFldEntry(table, field).keyKind == 'u';
}

template <typename Fn>
void DbStruct::ForEachField(int recNo, bool withGroups, Fn&& fn) const {
  const int rec = recNo - qeldbapi::kFirstRecordNo;
  if (rec < 0 || rec >= GetRecCount()) return;
  for (int index = recEntries_[static_cast<size_t>(rec)].firstField;
       index >= 0 && static_cast<size_t>(index) < fldEntries_.size(); ++index) {
    const FIELD_ENTRY_S& f = fldEntries_[static_cast<size_t>(index)];
    if (f.recIndex != rec) break;
    if (withGroups || (f.type != 'g' && f.type != 'k')) fn(static_cast<size_t>(index));
  }
}

void DbStruct::GetFldEntries(int recNo, std::vector<FIELD_ENTRY_S>& entries, bool withGroups) const {
  entries.clear();
  ForEachField(recNo, withGroups, [&](size_t index) { entries.push_back(fldEntries_[index]); });
}

void DbStruct::GetFldNames(int recNo, StrVector& names, bool withGroups) const {
  names.clear();
  ForEachField(recNo, withGroups, [&](size_t index) { names.push_back(fldNames_[index]); });
}

int DbStruct::GetFldSize(const std::string& table, const std::string& field, bool textSize) const {
  const FIELD_ENTRY_S f = GetFldEntry(table, field);
  if (textSize && f.type == 'c' && f.length >= 2 && (f.flags & kFldUnsigned) == 0) return f.length - 1;
  return f.length;
}

// The stored form: header, entry tables in the order Parse reads them, then the names. Set,
// member and sort entries are written too (where Parse expects them), so every dictionary,
// not only one without them, reads back as it was.
std::vector<char> DbStruct::Serialize() const {
  std::vector<char> out;
  const char* h = reinterpret_cast<const char*>(&header_);
  out.insert(out.end(), h, h + sizeof header_);
  Append(out, fileEntries_);
  Append(out, recEntries_);
  Append(out, fldEntries_);
  Append(out, setEntries_);
  Append(out, memberEntries_);
  Append(out, sortEntries_);
  Append(out, keyEntries_);
  for (const std::string& n : recNames_) {
    out.insert(out.end(), n.begin(), n.end());
    out.push_back('\n');
  }
  for (const std::string& n : fldNames_) {
    out.insert(out.end(), n.begin(), n.end());
    out.push_back('\n');
  }
  return out;
}

int DbStruct::SaveToFile(const char* folder) const {
  const std::string path = std::string(folder ? folder : "") + name_ + ".dbd";
  std::vector<char> bytes;
  try {
    bytes = Serialize();
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  // Saved like the settings: a new private file renamed over the old one, so a file another
  // account planted is never written into; a symbolic link is refused.
  const std::string base = std::string(folder ? folder : "") + name_;
  return Files::WriteReplacing(path, base + ".tmp", bytes.data(), bytes.size()) == 0 ? 0 : kFileWriteError;
}

int DbStruct::SaveToBuffer(void** buffer, int* size) const {
  std::vector<char> bytes;
  try {
    bytes = Serialize();
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  void* block = std::malloc(bytes.empty() ? 1 : bytes.size());
  if (block == nullptr) return kNoMemory;
  std::memcpy(block, bytes.data(), bytes.size());
  *buffer = block;
  *size = static_cast<int>(bytes.size());
  return 0;
}

int DbStruct::LoadFromFile(const char* path, const char* name, int dbHandle) {
  const int fd = ::open(path ? path : "", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return kFileReadError;
  struct stat st {};
  int result = 0;
  std::vector<char> bytes;
  if (::fstat(fd, &st) != 0) {
    result = kFileReadError;
  } else if (st.st_size > 0x7fffffff) {
    result = kStructureDamaged;  // no dictionary is this large; its counts are 16-bit
  } else {
    try {
      bytes.resize(static_cast<size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
      result = kNoMemory;
    } catch (const std::length_error&) {
      result = kNoMemory;
    }
  }
  for (size_t got = 0; result == 0 && got < bytes.size();) {
    const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      result = kFileReadError;  // the file shrank under us
    else
      got += static_cast<size_t>(n);
  }
  if (::close(fd) != 0)
    throw QelExceptSys(errno, QelErrPos(kDbStructUnit, "DbStruct::LoadFromFile", __LINE__),
                       StrVector(path ? path : ""));
  if (result != 0) return result;
  try {
    Parse(bytes.data(), static_cast<unsigned>(bytes.size()));
  } catch (const DbDescError& e) {
    return e.GetCode();
  }
  name_ = name ? name : "";
  dbNumber_ = dbHandle;
  return 0;
}

int DbStruct::SetDescription(const char* buffer, int size, const std::string& name, int dbHandle) {
  if (size < 0) return kStructureDamaged;
  try {
    Parse(buffer, static_cast<unsigned>(size));
  } catch (const DbDescError& e) {
    return e.GetCode();
  }
  dbNumber_ = dbHandle;
  if (!name.empty()) name_ = qelutils::ToUpper(name);
  return 0;
}
