// Record sources of data-bound bands: the small interface the layout reads (a current record and
// its field texts) and an in-memory table that reports fill from code, with typed fields, sizes
// that cut long texts, field visibility and the append/post cycle the printouts use.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace report {

class ReportError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// What a band iterates. Records are numbered from 0; RecNo() is -1 when there is none.
class DataSource {
public:
  virtual ~DataSource() = default;
  virtual int RecordCount() const = 0;
  virtual int RecNo() const = 0;
  virtual void MoveTo(int recNo) = 0;
  // The printed text of a field of the current record; empty without a current record.
  virtual std::string FieldText(const std::string& field) const = 0;
};

enum class FieldType { String, Boolean, Integer, Float };

struct FieldDef {
  std::string name;
  FieldType type = FieldType::String;
  int32_t size = 0;  // String: longest text kept, in bytes; 0 means unlimited
  bool required = false;
  bool visible = true;
};

// Compares two field texts: negative, 0 or positive.
using FieldCompare = std::function<int(const std::string& a, const std::string& b)>;

class RecordTable : public DataSource {
public:
  explicit RecordTable(std::string name = {}) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }

  // Field definitions; changing them closes the table and drops its records.
  void ClearFields();
  void AddField(const std::string& name, FieldType type = FieldType::String, int32_t size = 0, bool required = false);
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  const FieldDef& Field(int index) const { return fields_.at(static_cast<size_t>(index)); }
  // Names match with a-z folded; -1 when there is no such field.
  int FieldIndex(const std::string& name) const;
  bool HasField(const std::string& name) const { return FieldIndex(name) >= 0; }
  void SetFieldVisible(const std::string& name, bool visible);

  // Named indexes over one or more fields; the active one fixes the reading order of the records
  // (stable: equal keys keep the order they were appended in). Fields compare by their bytes as
  // unsigned values (the station's Windows-1250 order) unless a comparator is given. An empty
  // index name reads in appending order. Dropped with the fields.
  void AddIndex(const std::string& name, const std::vector<std::string>& fields, FieldCompare compare = {});
  void ClearIndexes();
  void SetIndexName(const std::string& name);
  const std::string& IndexName() const { return activeIndex_; }

  // Opens the table, empty; without fields it refuses.
  void CreateDataSet();
  void Close();
  bool Active() const { return active_; }
  // Deletes every record, keeps the fields and stays open.
  void EmptyDataSet();

  // Starts a new record at the end; a record being edited is posted first.
  void Append();
  // Changes the current record until Post or Cancel.
  void Edit();
  void Post();
  void Cancel();
  bool Editing() const { return state_ != State::Browse; }

  // Field values of the current record (of the record being edited while editing). A string
  // longer than its field's size is cut; a boolean reads "True" or "False".
  void SetValue(const std::string& field, const std::string& text);
  void SetBool(const std::string& field, bool value);
  std::string Value(const std::string& field) const;
  bool AsBool(const std::string& field) const;

  void First();
  void Next();
  void Prior();
  bool Eof() const { return eof_; }
  bool IsEmpty() const { return records_.empty(); }
  void Delete();

  int RecordCount() const override { return static_cast<int>(records_.size()); }
  int RecNo() const override { return current_; }
  void MoveTo(int recNo) override;
  std::string FieldText(const std::string& field) const override;

private:
  enum class State { Browse, Insert, Edit };
  size_t Index(const std::string& field) const;
  void RequireActive(const char* what) const;
  std::string Stored(size_t field, const std::string& text) const;
  struct IndexDef {
    std::string name;
    std::vector<size_t> fields;
    FieldCompare compare;
  };
  // The stored record at a reading position.
  size_t At(int position) const {
    return order_.empty() ? static_cast<size_t>(position) : order_[static_cast<size_t>(position)];
  }
  // Rebuilds the reading order; the reading position of the record stored at `keep`.
  int Reorder(size_t keep);

  std::string name_;
  std::vector<FieldDef> fields_;
  std::vector<std::vector<std::string>> records_;
  std::vector<std::string> buffer_;
  std::vector<IndexDef> indexes_;
  std::string activeIndex_;
  std::vector<size_t> order_;  // reading position to stored record; empty without an index
  State state_ = State::Browse;
  bool active_ = false;
  bool eof_ = true;
  int current_ = -1;
};

}  // namespace report
