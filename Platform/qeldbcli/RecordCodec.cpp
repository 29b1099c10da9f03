// Integers are little-endian as the dictionary lays them out (the record structs are packed).
#include "RecordCodec.h"

#include <cmath>
#include <cstring>

#include "TextCodec.h"

namespace qeldb {

namespace {

// Converts packed record images to lists of typed values and back, and orders such values.
// Encoding runs field by field through EncodeField; decoding clears the target bytes first and
// then lets DecodeField write from a RowReader. ValuesRow presents a value list as such a row, so
// NormaliseRecord shares the decoding path of rows read from a store. The two switches on the
// field type mirror each other and must change together, or a record would not read back as it was
// written.
template <class T>
T Load(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Copies bytes because a packed field may sit at an unaligned address. The type of `v` decides how
// many bytes are written, hence the casts in DecodeField.
template <class T>
void Store(uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

bool IsRaw(const FieldDesc& f) { return f.type == 'c' && f.isUnsigned; }

// The store keeps one zero and one NaN, so what a write hands back is what a read gives.
double CanonicalReal(double r) {
  // Drops the sign and payload of a NaN. The next line turns -0.0 into 0.0, since the two compare
  // equal.
  if (std::isnan(r)) return std::nan("");
  return r == 0 ? 0.0 : r;
}

// Sets the kind and the one member that belongs to it. A reused Value keeps old content in its
// other members, so readers must go by `kind`.
void EncodeField(const FieldDesc& f, const uint8_t* rec, Value& v) {
  const uint8_t* p = rec + f.offset;
  switch (f.type) {
    case 'c': {
      if (IsRaw(f)) {
        v.kind = Value::Kind::Blob;
        v.bytes.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(f.length));
        return;
      }
      // A text holds at most length - 1 bytes before its terminator; one byte fields are a
      // single character where 0 means empty.
      const size_t cap = f.length > 1 ? static_cast<size_t>(f.length - 1) : 1;
      // With length 5 the cap is 4: the bytes `AB`, 0, `x` give n = 2, and four bytes without a
      // zero give n = 4. The fifth byte is never looked at.
      const void* zero = std::memchr(p, 0, cap);
      const size_t n = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - p) : cap;
      v.kind = Value::Kind::Text;
      v.bytes.clear();
      AppendUtf8(v.bytes, reinterpret_cast<const char*>(p), n);
      return;
    }
    case 's':
      v.kind = Value::Kind::Int;
      // The bytes FF FF give 65535 in an unsigned field and -1 in a signed one.
      v.i = f.isUnsigned ? static_cast<int64_t>(Load<uint16_t>(p)) : static_cast<int64_t>(Load<int16_t>(p));
      return;
    case 'i':
    case 'l':
      v.kind = Value::Kind::Int;
      v.i = f.isUnsigned ? static_cast<int64_t>(Load<uint32_t>(p)) : static_cast<int64_t>(Load<int32_t>(p));
      return;
    case 'd':
      v.kind = Value::Kind::Int;
      // This type is read as unsigned whatever the field's sign flag says.
      v.i = static_cast<int64_t>(Load<uint32_t>(p));
      return;
    case 'f':
      v.kind = Value::Kind::Real;
      v.r = CanonicalReal(static_cast<double>(Load<float>(p)));
      return;
    case 'F':
      v.kind = Value::Kind::Real;
      v.r = CanonicalReal(Load<double>(p));
      return;
    default: return;
  }
}

// Writes at `p` into bytes zeroed before.
void DecodeField(const FieldDesc& f, const RowReader& row, int column, uint8_t* p) {
  switch (f.type) {
    case 'c': {
      const std::string_view b = row.Bytes(column);
      if (IsRaw(f)) {
        // A shorter value leaves the zeros behind it; a longer one is cut at the field's length.
        std::memcpy(p, b.data(), b.size() < static_cast<size_t>(f.length) ? b.size() : static_cast<size_t>(f.length));
        return;
      }
      const size_t cap = f.length > 1 ? static_cast<size_t>(f.length - 1) : 1;
      // Stopping at `cap` leaves the last byte of a longer field at zero, which is the terminator.
      ToCp1250(b.data(), b.size(), reinterpret_cast<char*>(p), cap);
      return;
    }
    // One unsigned store serves both signs, as only the low bits count: -1 is written as FF FF and
    // loads as -1 from a signed field.
    case 's': Store(p, static_cast<uint16_t>(row.Int(column))); return;
    case 'i':
    case 'l':
    case 'd': Store(p, static_cast<uint32_t>(row.Int(column))); return;
    // NaN is asked for first because a row may hold it in a form that Real cannot deliver as a
    // number.
    case 'f': Store(p, row.IsNaN(column) ? std::nanf("") : static_cast<float>(row.Real(column))); return;
    case 'F': Store(p, row.IsNaN(column) ? std::nan("") : row.Real(column)); return;
    default: return;
  }
}

// Keeps a reference, so the list must outlive the row. Columns are positions in the list and are
// not range-checked.
class ValuesRow : public RowReader {
public:
  explicit ValuesRow(const std::vector<Value>& v) : v_(v) {}
  bool IsNaN(int c) const override { return At(c).kind == Value::Kind::Real && std::isnan(At(c).r); }
  int64_t Int(int c) const override { return At(c).i; }
  double Real(int c) const override { return At(c).r; }
  std::string_view Bytes(int c) const override { return At(c).bytes; }

private:
  const Value& At(int c) const { return v_[static_cast<size_t>(c)]; }
  const std::vector<Value>& v_;
};

}  // namespace

// Only the kind of `a` is looked at; both values must come from the same column.
int CompareValues(const Value& a, const Value& b) {
  switch (a.kind) {
    case Value::Kind::Int: return a.i < b.i ? -1 : a.i > b.i ? 1 : 0;
    case Value::Kind::Real:
      // NaN after every number and equal to itself, as the store orders it.
      if (std::isnan(a.r) || std::isnan(b.r)) return std::isnan(a.r) - std::isnan(b.r);
      return a.r < b.r ? -1 : a.r > b.r ? 1 : 0;
    case Value::Kind::Text:
      return CompareCp1250(a.bytes.data(), static_cast<int>(a.bytes.size()), b.bytes.data(),
                           static_cast<int>(b.bytes.size()));
    case Value::Kind::Blob: {
      const size_t n = a.bytes.size() < b.bytes.size() ? a.bytes.size() : b.bytes.size();
      const int c = std::memcmp(a.bytes.data(), b.bytes.data(), n);
      if (c != 0) return c < 0 ? -1 : 1;
      // With equal leading bytes the shorter value comes first: 01 sorts before 01 00.
      return a.bytes.size() < b.bytes.size() ? -1 : a.bytes.size() > b.bytes.size() ? 1 : 0;
    }
  }
  return 0;
}

int CompareValueLists(const std::vector<Value>& a, const std::vector<Value>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (const int c = CompareValues(a[i], b[i]); c != 0) return c;
  // A list that is a prefix of the other sorts first: {1} before {1, 5}.
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

void EncodeColumns(const TableDesc& table, const uint8_t* record, const std::vector<int>& columns,
                   std::vector<Value>& out) {
  // Resizing without clearing lets the strings of an earlier record keep their buffers;
  // EncodeField replaces their content.
  out.resize(columns.size());
  for (size_t i = 0; i < columns.size(); ++i) EncodeField(table.Column(columns[i]), record, out[i]);
}

void EncodeRecord(const TableDesc& table, const uint8_t* record, std::vector<Value>& out) {
  out.resize(table.dataFields.size());
  for (size_t c = 0; c < table.dataFields.size(); ++c) EncodeField(table.Column(static_cast<int>(c)), record, out[c]);
}

void DecodeRecord(const TableDesc& table, const RowReader& row, uint8_t* record) {
  // A table without data bytes may come with no buffer at all.
  if (table.dataSize > 0) std::memset(record, 0, static_cast<size_t>(table.dataSize));
  for (size_t c = 0; c < table.dataFields.size(); ++c) {
    const FieldDesc& f = table.Column(static_cast<int>(c));
    // Bytes between fields are never written here and keep the zeros from the clearing above.
    DecodeField(f, row, static_cast<int>(c), record + f.offset);
  }
}

// `at` is the start of the field itself, so the field's offset is not added.
void DecodeFieldAt(const FieldDesc& field, const RowReader& row, int column, uint8_t* at) {
  std::memset(at, 0, static_cast<size_t>(field.length));
  DecodeField(field, row, column, at);
}

// `values` must hold one entry per data column in the order EncodeRecord produces.
void NormaliseRecord(const TableDesc& table, const std::vector<Value>& values, uint8_t* record) {
  DecodeRecord(table, ValuesRow(values), record);
}

}  // namespace qeldb
