// Little-endian, signed 16-bit counts; the entry sizes and the name lists follow the layout the
// client layer parses. Anything that would read past the buffer or point outside its table is
// refused instead of guessed at.
#include "Dictionary.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qeldb {

namespace {

// Turns a packed byte buffer into table and field descriptions, and answers lookups by number or
// name on the result. The buffer holds a header with seven counts, then the file, record, field,
// set, member, sort and key entries in that order, then the names, one per line. Parse walks it in
// stages: bounds, names, tables with their fields, compound keys, groups. Each stage relies on the
// checks of the one before, so their order matters. The first violation ends the parse, and no
// partly filled dictionary gets out.
constexpr size_t kHeaderSize = 22;
constexpr size_t kFileEntrySize = 60;
constexpr size_t kRecordEntrySize = 12;
constexpr size_t kFieldEntrySize = 20;
constexpr size_t kSetEntrySize = 12;
constexpr size_t kMemberEntrySize = 8;
constexpr size_t kSortEntrySize = 4;
constexpr size_t kKeyEntrySize = 8;

// Built byte by byte, so neither alignment nor the host's byte order matters; the bytes FE FF give
// -2.
int Get16(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }

// Its result converts to an empty optional, so Parse can report and leave in one statement;
// `error` may be null.
std::nullopt_t Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

// Compares ASCII ranges directly, so the locale has no say. A leading digit passes.
bool IsPlainName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

std::string Quote(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    out += c;
    if (c == '"') out += c;  // an inner quote is doubled, so it cannot end the name
  }
  return out + "\"";
}

// Gives a field number, not a position: the unique field at position 2 of table index 3 gives
// 3002.
int TableDesc::PrimaryField() const {
  for (size_t k = 0; k < fields.size(); ++k)
    if (fields[k].IsUnique()) return index * 1000 + static_cast<int>(k);
  return -1;
}

// The pointer leads into this dictionary's own storage and must not outlive it.
const TableDesc* Dictionary::Table(int32_t tableNo) const {
  // Widened first, so that a number near the int32 minimum cannot overflow in the subtraction.
  const int64_t index = static_cast<int64_t>(tableNo) - kFirstTableNo;
  if (index < 0 || index >= static_cast<int64_t>(tables_.size())) return nullptr;
  return &tables_[static_cast<size_t>(index)];
}

const FieldDesc* Dictionary::Field(const TableDesc& table, int32_t fieldNo) const {
  // The sign needs its own test: -5 / 1000 is 0 and would pass as a field of table 0.
  if (fieldNo < 0 || fieldNo / 1000 != table.index) return nullptr;
  const size_t pos = static_cast<size_t>(fieldNo % 1000);
  return pos < table.fields.size() ? &table.fields[pos] : nullptr;
}

const TableDesc* Dictionary::TableByName(const std::string& name) const {
  for (const TableDesc& t : tables_)
    if (t.name == name) return &t;
  return nullptr;
}

std::optional<Dictionary> Dictionary::Parse(const uint8_t* bytes, size_t size, std::string* error) {
  if (bytes == nullptr || size < kHeaderSize) return Fail(error, "dictionary shorter than its header");
  const int nFiles = Get16(bytes + 8), nRecords = Get16(bytes + 10), nFields = Get16(bytes + 12);
  const int nSets = Get16(bytes + 14), nMembers = Get16(bytes + 16), nSorts = Get16(bytes + 18);
  const int nKeys = Get16(bytes + 20);
  // Must come before the casts below, where a negative count would become a huge size.
  if (nFiles < 0 || nRecords < 0 || nFields < 0 || nSets < 0 || nMembers < 0 || nSorts < 0 || nKeys < 0)
    return Fail(error, "negative count");

  const size_t recStart = kHeaderSize + static_cast<size_t>(nFiles) * kFileEntrySize;
  const size_t fldStart = recStart + static_cast<size_t>(nRecords) * kRecordEntrySize;
  const size_t keyStart =
      fldStart + static_cast<size_t>(nFields) * kFieldEntrySize + static_cast<size_t>(nSets) * kSetEntrySize +
      static_cast<size_t>(nMembers) * kMemberEntrySize + static_cast<size_t>(nSorts) * kSortEntrySize;
  const size_t namesStart = keyStart + static_cast<size_t>(nKeys) * kKeyEntrySize;
  // This one test covers every entry read below, as all entry tables end before the names.
  if (namesStart > size) return Fail(error, "entry tables run past the end");

  std::vector<std::string> names;
  // The last name may end at the buffer's end without a line feed; bytes after the last name
  // needed are ignored.
  for (size_t pos = namesStart; pos < size && names.size() < static_cast<size_t>(nRecords + nFields);) {
    const void* lf = std::memchr(bytes + pos, '\n', size - pos);
    const size_t end = lf ? static_cast<size_t>(static_cast<const uint8_t*>(lf) - bytes) : size;
    names.emplace_back(reinterpret_cast<const char*>(bytes + pos), end - pos);
    pos = end + 1;
  }
  if (names.size() != static_cast<size_t>(nRecords + nFields)) return Fail(error, "names missing");

  Dictionary dict;
  dict.tables_.resize(static_cast<size_t>(nRecords));
  std::vector<int> fieldTable(static_cast<size_t>(nFields), -1);
  std::vector<int> fieldPos(static_cast<size_t>(nFields), -1);
  for (int r = 0; r < nRecords; ++r) {
    const uint8_t* e = bytes + recStart + static_cast<size_t>(r) * kRecordEntrySize;
    TableDesc& t = dict.tables_[static_cast<size_t>(r)];
    t.index = r;
    t.name = names[static_cast<size_t>(r)];
    if (!IsPlainName(t.name)) return Fail(error, "bad table name '" + t.name + "'");
    const int recordLength = Get16(e + 2), dataOffset = Get16(e + 4), firstField = Get16(e + 6);
    t.dataSize = recordLength - dataOffset;
    if (dataOffset < 0 || t.dataSize < 0) return Fail(error, "bad length of " + t.name);
    // A table's fields are one consecutive run that ends at the first entry owned by another
    // table. A negative first field means the table has none.
    for (int f = firstField; f >= 0 && f < nFields; ++f) {
      const uint8_t* fe = bytes + fldStart + static_cast<size_t>(f) * kFieldEntrySize;
      if (Get16(fe + 16) != r) break;
      FieldDesc fd;
      fd.keyKind = static_cast<char>(fe[0]);
      fd.type = static_cast<char>(fe[1]);
      fd.length = Get16(fe + 2);
      // Stored offsets count from the record's start: 12 with a data offset of 4 becomes 8. A
      // compound key keeps its raw value, which is not range-checked below.
      fd.offset = fd.type == 'k' ? Get16(fe + 14) : Get16(fe + 14) - dataOffset;
      fd.isUnsigned = (Get16(fe + 18) & kUnsignedFlag) != 0;
      fd.name = names[static_cast<size_t>(nRecords + f)];
      if (!IsPlainName(fd.name)) return Fail(error, "bad field name '" + fd.name + "'");
      // strchr also finds the terminating zero, so type 0 needs the second test.
      if (std::strchr("csilfFdgk", fd.type) == nullptr || fd.type == 0)
        return Fail(error, "bad type of " + t.name + "." + fd.name);
      if (fd.IsData() || fd.type == 'g') {
        if (fd.length <= 0 || fd.offset < 0 || fd.offset + fd.length > t.dataSize)
          return Fail(error, "field " + t.name + "." + fd.name + " lies outside its record");
      }
      // 0 means the type has no fixed width (c, g, k).
      const int fixed = fd.type == 's' ? 2 : fd.type == 'F' ? 8 : std::strchr("ildf", fd.type) ? 4 : 0;
      if (fixed != 0 && fd.length != fixed)
        return Fail(error, "field " + t.name + "." + fd.name + " has a wrong width");
      // Field numbers leave three digits for the position; a 1001st field would take a number of
      // the next table.
      if (t.fields.size() >= 1000) return Fail(error, "too many fields in " + t.name);
      // Key entries name fields by their dictionary-wide index; these two arrays lead from it to
      // table and position. Fields no table claimed stay at -1.
      fieldTable[static_cast<size_t>(f)] = r;
      fieldPos[static_cast<size_t>(f)] = static_cast<int>(t.fields.size());
      if (fd.IsData()) {
        fd.column = static_cast<int>(t.dataFields.size());
        fd.members.push_back(fd.column);
        // The field is not yet appended, so the current size is the position it is about to get.
        t.dataFields.push_back(static_cast<int>(t.fields.size()));
      }
      t.fields.push_back(std::move(fd));
    }
    for (size_t a = 0; a < t.fields.size(); ++a)
      for (size_t b = 0; b < a; ++b)
        if (t.fields[a].name == t.fields[b].name)
          return Fail(error, "field " + t.name + "." + t.fields[a].name + " twice");
    // Two data fields on the same bytes would let one value's write change another's.
    std::vector<std::pair<int, int>> spans;
    // Groups are left out because they cover data fields on purpose.
    for (int c : t.dataFields) spans.emplace_back(t.fields[static_cast<size_t>(c)].offset, c);
    std::sort(spans.begin(), spans.end());
    // Once sorted by offset, comparing neighbours is enough. After a field at 0 of length 4, one
    // at 3 is refused and one at 4 passes.
    for (size_t i = 1; i < spans.size(); ++i) {
      const FieldDesc& before = t.fields[static_cast<size_t>(spans[i - 1].second)];
      if (spans[i].first < before.offset + before.length)
        return Fail(error, "field " + t.name + "." + t.fields[static_cast<size_t>(spans[i].second)].name +
                               " overlaps " + before.name);
    }
  }
  // TableByName returns the first match, so a second table of the same name could never be found
  // by it.
  for (size_t a = 0; a < dict.tables_.size(); ++a)
    for (size_t b = 0; b < a; ++b)
      if (dict.tables_[a].name == dict.tables_[b].name) return Fail(error, "table " + dict.tables_[a].name + " twice");

  // Compound keys: consecutive key entries name the key's field and one member each.
  for (int k = 0; k < nKeys; ++k) {
    const uint8_t* ke = bytes + keyStart + static_cast<size_t>(k) * kKeyEntrySize;
    const int keyField = Get16(ke), member = Get16(ke + 2);
    // The -1 test on the key field also covers the member: two unclaimed fields would otherwise
    // compare as equal.
    if (keyField < 0 || keyField >= nFields || member < 0 || member >= nFields ||
        fieldTable[static_cast<size_t>(keyField)] < 0 ||
        fieldTable[static_cast<size_t>(keyField)] != fieldTable[static_cast<size_t>(member)])
      return Fail(error, "bad key entry");
    TableDesc& t = dict.tables_[static_cast<size_t>(fieldTable[static_cast<size_t>(keyField)])];
    FieldDesc& key = t.fields[static_cast<size_t>(fieldPos[static_cast<size_t>(keyField)])];
    const FieldDesc& m = t.fields[static_cast<size_t>(fieldPos[static_cast<size_t>(member)])];
    // Members must be data fields, so a key cannot contain another key or a group.
    if (key.type != 'k' || !m.IsData()) return Fail(error, "bad member of key " + key.name);
    // The order of the key entries becomes the order of the key's members.
    key.members.push_back(m.column);
  }
  for (TableDesc& t : dict.tables_) {
    for (FieldDesc& f : t.fields) {
      if (f.type == 'g') {  // a group is the data fields inside its bytes
        for (int c = 0; c < static_cast<int>(t.dataFields.size()); ++c) {
          const FieldDesc& d = t.Column(c);
          // Only fields wholly inside count: a group at 4 of length 8 takes fields at 4 and 8 of
          // length 4, not one at 10. Members follow column order, not offset.
          if (d.offset >= f.offset && d.offset + d.length <= f.offset + f.length) f.members.push_back(c);
        }
      }
      // Tested only after key entries and groups are resolved. From here on every field has at
      // least one member, since a data field lists itself.
      if (f.members.empty() && (f.type == 'k' || f.type == 'g'))
        return Fail(error, "key or group " + t.name + "." + f.name + " has no members");
    }
  }
  return dict;
}

}  // namespace qeldb
