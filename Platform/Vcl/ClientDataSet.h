// The in-memory client dataset: field definitions added once, a data set made from them, rows
// appended and posted, and the save in the XML data-packet format (metadata with the fields'
// names, types and widths, then the rows). Texts are Windows-1250 inside.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vcl {

enum class FieldType { String, Integer, Date };

struct FieldDef {
  std::string name;
  FieldType type = FieldType::String;
  int size = 0;  // strings only
};

// A date without time: year, month, day.
struct FieldDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

class TClientDataSet {
public:
  using Value = std::variant<std::monostate, std::string, int32_t, FieldDate>;

  explicit TClientDataSet(std::string name = {}) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void AddFieldDef(const std::string& name, FieldType type, int size = 0);
  const std::vector<FieldDef>& FieldDefs() const { return defs_; }

  // Makes the (empty) data set from the definitions and opens it.
  void CreateDataSet();
  void Open();
  void Close();
  bool Active() const { return active_; }
  // Empties the data set's file name (the file it was loaded from or saved to).
  void SetFileName(const std::string& name) { fileName_ = name; }
  const std::string& FileName() const { return fileName_; }

  // A new row in edit state; its fields null.
  void Append();
  // A text set on a string field is cut to its size; an empty text on a date field leaves it null.
  void SetField(const std::string& name, const std::string& value);
  void SetField(const std::string& name, int32_t value);
  void SetField(const std::string& name, const FieldDate& value);
  void Post();
  size_t RecordCount() const { return rows_.size(); }
  const Value& FieldValue(size_t row, const std::string& name) const;

  // Saves the posted rows as an XML data packet (UTF-8), replacing the file. Raises
  // vcl::Exception when the data set is closed or the file cannot be written.
  void SaveToFile(const std::string& path) const;
  // The data packet as text.
  std::string SaveToString() const;

private:
  size_t Index(const std::string& name) const;

  std::string name_;
  std::string fileName_;
  std::vector<FieldDef> defs_;
  std::vector<std::vector<Value>> rows_;
  std::optional<std::vector<Value>> editing_;
  bool created_ = false;
  bool active_ = false;
};

}  // namespace vcl
