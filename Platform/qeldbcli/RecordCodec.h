// Record images (the fixed byte layout of the dictionary) against typed column values. Text
// columns hold UTF-8, raw character fields their exact bytes, numbers their value read with the
// field's sign; reading back writes a clean image: text tails and gaps zeroed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Dictionary.h"

namespace qeldb {

struct Value {
  enum class Kind : uint8_t { Int, Real, Text, Blob };
  Kind kind = Kind::Int;
  int64_t i = 0;
  double r = 0;
  std::string bytes;  // Text: UTF-8; Blob: raw bytes
};

// Orders two values of one column as the store does (numbers numerically with NaN after every
// number, texts by their Windows-1250 bytes, raw bytes as unsigned bytes).
int CompareValues(const Value& a, const Value& b);
// Orders value lists lexicographically.
int CompareValueLists(const std::vector<Value>& a, const std::vector<Value>& b);

// A row as the store hands it over; columns counted like TableDesc::dataFields.
class RowReader {
public:
  virtual ~RowReader() = default;
  // A number column holding NaN (stored as a marker text, or NULL in older files).
  virtual bool IsNaN(int column) const = 0;
  virtual int64_t Int(int column) const = 0;
  virtual double Real(int column) const = 0;
  virtual std::string_view Bytes(int column) const = 0;  // Text (UTF-8) or Blob
};

// The values of the given columns of a record image (appended to `out` after clearing it).
void EncodeColumns(const TableDesc& table, const uint8_t* record, const std::vector<int>& columns,
                   std::vector<Value>& out);
// The values of every data column.
void EncodeRecord(const TableDesc& table, const uint8_t* record, std::vector<Value>& out);
// Writes the field's bytes as a clean record image holds them (field.length bytes at `at`) from
// the row's column `column`.
void DecodeFieldAt(const FieldDesc& field, const RowReader& row, int column, uint8_t* at);
// Writes a whole clean record image of table.dataSize bytes.
void DecodeRecord(const TableDesc& table, const RowReader& row, uint8_t* record);
// The image as stored: encoded and decoded again.
void NormaliseRecord(const TableDesc& table, const std::vector<Value>& values, uint8_t* record);

}  // namespace qeldb
