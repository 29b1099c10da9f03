// The in-memory record table of data-bound bands.
#include "Report/RecordTable.h"

#include <algorithm>
#include <numeric>

namespace report {

namespace {

// Folds a-z only. Other bytes, accented letters among them, must match exactly, so the result does
// not depend on the locale.
bool SameField(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// Indexes hold field positions, not names, so they cannot outlive the field list.
void RecordTable::ClearFields() {
  Close();
  ClearIndexes();
  fields_.clear();
}

// Defines the index without activating it; SetIndexName does that. Field names are resolved to
// positions before the definition is stored, so an unknown field throws and leaves the existing
// indexes as they were.
void RecordTable::AddIndex(const std::string& name, const std::vector<std::string>& fields, FieldCompare compare) {
  if (name.empty() || fields.empty()) throw ReportError("RecordTable " + name_ + ": an index needs a name and fields");
  for (const IndexDef& def : indexes_)
    if (SameField(def.name, name)) throw ReportError("RecordTable " + name_ + ": duplicate index " + name);
  IndexDef def{name, {}, std::move(compare)};
  for (const std::string& field : fields) def.fields.push_back(Index(field));
  indexes_.push_back(std::move(def));
}

void RecordTable::ClearIndexes() {
  indexes_.clear();
  activeIndex_.clear();
  order_.clear();
}

void RecordTable::SetIndexName(const std::string& name) {
  if (!name.empty() &&
      std::none_of(indexes_.begin(), indexes_.end(), [&](const IndexDef& def) { return SameField(def.name, name); }))
    throw ReportError("RecordTable " + name_ + ": no index " + name);
  // Posting can move the current record, so it has to come before its stored position is taken. An
  // unknown index name has been refused by then, with nothing changed.
  if (state_ != State::Browse) Post();
  const bool had = current_ >= 0;
  // The stored position identifies the record across the change of order: the same record stays
  // current, though its reading position may differ. Without a current record, current_ stays -1.
  const size_t keep = had ? At(current_) : 0;
  activeIndex_ = name;
  const int position = Reorder(keep);
  if (had) current_ = position;
}

// Sorts positions instead of records, so stored records never move. With keys C, A, B stored in
// that order, order_ becomes 1, 2, 0, and Reorder(0) returns 2, where C is now read. Without an
// active index order_ stays empty and reading and stored positions are the same.
int RecordTable::Reorder(size_t keep) {
  order_.clear();
  const IndexDef* def = nullptr;
  for (const IndexDef& d : indexes_)
    if (!activeIndex_.empty() && SameField(d.name, activeIndex_)) def = &d;
  if (def == nullptr) return static_cast<int>(keep);
  order_.resize(records_.size());
  std::iota(order_.begin(), order_.end(), size_t{0});
  std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
    for (size_t field : def->fields) {
      const std::string& x = records_[a][field];
      const std::string& y = records_[b][field];
      // std::string compares its bytes as unsigned values.
      const int c = def->compare ? def->compare(x, y) : x.compare(y);
      // The first field that differs decides; later fields only break ties.
      if (c != 0) return c < 0;
    }
    // Equal keys must report "not less" for the sort to be valid; its stability then keeps their
    // appending order.
    return false;
  });
  const auto it = std::find(order_.begin(), order_.end(), keep);
  return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

// The name is checked before Close, so a refused field costs no records. Existing indexes stay
// valid because the new field goes to the end and shifts no position.
void RecordTable::AddField(const std::string& name, FieldType type, int32_t size, bool required) {
  if (name.empty()) throw ReportError("RecordTable: empty field name");
  if (FieldIndex(name) >= 0) throw ReportError("RecordTable: duplicate field " + name);
  Close();
  fields_.push_back(FieldDef{name, type, size < 0 ? 0 : size, required, true});
}

int RecordTable::FieldIndex(const std::string& name) const {
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (SameField(fields_[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

size_t RecordTable::Index(const std::string& field) const {
  const int i = FieldIndex(field);
  if (i < 0) throw ReportError("RecordTable " + name_ + ": no field " + field);
  return static_cast<size_t>(i);
}

void RecordTable::SetFieldVisible(const std::string& name, bool visible) { fields_[Index(name)].visible = visible; }

// Also empties a table that is already open. Index definitions and the active index stay, so new
// records are ordered from the first Post.
void RecordTable::CreateDataSet() {
  if (fields_.empty()) throw ReportError("RecordTable " + name_ + ": no fields");
  records_.clear();
  order_.clear();
  buffer_.clear();
  state_ = State::Browse;
  active_ = true;
  current_ = -1;
  eof_ = true;
}

// An edit in progress is dropped, not posted. Fields and indexes are kept.
void RecordTable::Close() {
  records_.clear();
  order_.clear();
  buffer_.clear();
  state_ = State::Browse;
  active_ = false;
  current_ = -1;
  eof_ = true;
}

void RecordTable::EmptyDataSet() {
  RequireActive("EmptyDataSet");
  records_.clear();
  order_.clear();
  buffer_.clear();
  state_ = State::Browse;
  current_ = -1;
  eof_ = true;
}

void RecordTable::RequireActive(const char* what) const {
  if (!active_) throw ReportError("RecordTable " + name_ + ": " + what + " on a closed table");
}

// The record takes its place only at Post. Until then current_ is untouched, so Cancel returns to
// the record that was current. If posting a pending record throws, no new one is started.
void RecordTable::Append() {
  RequireActive("Append");
  if (state_ != State::Browse) Post();
  buffer_.assign(fields_.size(), std::string());
  state_ = State::Insert;
}

void RecordTable::Edit() {
  RequireActive("Edit");
  // Calling Edit during an edit or an insert keeps the values entered so far.
  if (state_ != State::Browse) return;
  if (current_ < 0) throw ReportError("RecordTable " + name_ + ": Edit without a record");
  // A copy, so the stored record stays unchanged until Post.
  buffer_ = records_[At(current_)];
  state_ = State::Edit;
}

void RecordTable::Post() {
  RequireActive("Post");
  // With nothing being edited the buffer is empty, so the state test in the loop condition keeps
  // it from being read. A missing value throws with buffer and state intact, so the caller can
  // fill the field and post again.
  for (size_t i = 0; i < fields_.size() && state_ != State::Browse; ++i) {
    if (fields_[i].required && buffer_[i].empty())
      throw ReportError("RecordTable " + name_ + ": field " + fields_[i].name + " must have a value");
  }
  if (state_ == State::Insert) {
    records_.push_back(std::move(buffer_));
    // The new record is stored last but may be read earlier: with A and C stored, posting B stores
    // it at 2 and makes reading position 1 current.
    current_ = Reorder(records_.size() - 1);
    eof_ = false;
  } else if (state_ == State::Edit) {
    // Taken before Reorder, which rebuilds the mapping; a changed key can move the record to
    // another reading position.
    const size_t stored = At(current_);
    records_[stored] = std::move(buffer_);
    current_ = Reorder(stored);
  }
  buffer_.clear();
  state_ = State::Browse;
}

void RecordTable::Cancel() {
  buffer_.clear();
  state_ = State::Browse;
}

// Brings a text into the form in which it is kept: cut at the first NUL, then at the field's size
// in bytes, so "abcdef" in a String field of size 4 becomes "abcd". Integer and Float texts are
// not checked.
std::string RecordTable::Stored(size_t field, const std::string& text) const {
  const FieldDef& def = fields_[field];
  const size_t cut = text.find('\0');
  std::string value = cut == std::string::npos ? text : text.substr(0, cut);
  if (def.type == FieldType::String && def.size > 0 && value.size() > static_cast<size_t>(def.size))
    value.resize(static_cast<size_t>(def.size));
  if (def.type == FieldType::Boolean) {
    // Any other non-empty text, such as "yes", counts as False. An empty text stays empty, so a
    // required boolean without a value is still caught by Post.
    const bool on = value == "True" || value == "true" || value == "1";
    value = value.empty() ? std::string() : (on ? "True" : "False");
  }
  return value;
}

void RecordTable::SetValue(const std::string& field, const std::string& text) {
  RequireActive("SetValue");
  const size_t i = Index(field);
  if (state_ == State::Browse) throw ReportError("RecordTable " + name_ + ": not editing");
  buffer_[i] = Stored(i, text);
}

void RecordTable::SetBool(const std::string& field, bool value) { SetValue(field, value ? "True" : "False"); }

std::string RecordTable::Value(const std::string& field) const {
  const size_t i = Index(field);
  // During an insert or edit the buffer is read, so values just set are visible before Post.
  if (state_ != State::Browse) return buffer_[i];
  if (current_ < 0) return std::string();
  return records_[At(current_)][i];
}

// The exact comparison suffices for Boolean fields because Stored has normalised their texts; in a
// String field "true" reads as false.
bool RecordTable::AsBool(const std::string& field) const { return Value(field) == "True"; }

void RecordTable::First() {
  if (state_ != State::Browse) Post();
  current_ = records_.empty() ? -1 : 0;
  eof_ = records_.empty();
}

// On the last record the position stays and only eof_ is set. With three records, the third Next
// after First ends a loop over Eof while the last record is still current.
void RecordTable::Next() {
  if (state_ != State::Browse) Post();
  if (current_ + 1 < RecordCount()) {
    ++current_;
  } else {
    eof_ = true;
  }
}

// Stepping back clears the end mark unless the table is empty; on the first record the position
// stays.
void RecordTable::Prior() {
  if (state_ != State::Browse) Post();
  if (current_ > 0) --current_;
  eof_ = records_.empty();
}

void RecordTable::Delete() {
  RequireActive("Delete");
  // An unposted new record is simply discarded, and no stored record is removed.
  if (state_ == State::Insert) {
    Cancel();
    return;
  }
  Cancel();
  if (current_ < 0) return;
  records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(At(current_)));
  // Needed because the erase shifts stored positions and makes the old order_ invalid. The result
  // is ignored: current_ keeps its reading position, so the record after the deleted one becomes
  // current.
  Reorder(0);
  // After deleting the last record in reading order the one before it becomes current; an empty
  // table gives -1.
  if (current_ >= RecordCount()) current_ = RecordCount() - 1;
  eof_ = records_.empty();
}

void RecordTable::MoveTo(int recNo) {
  if (state_ != State::Browse) Post();
  if (records_.empty()) {
    current_ = -1;
    eof_ = true;
    return;
  }
  // Out-of-range numbers go to the nearest end: with 5 records, 9 gives 4 and -2 gives 0.
  current_ = recNo < 0 ? 0 : (recNo >= RecordCount() ? RecordCount() - 1 : recNo);
  eof_ = false;
}

std::string RecordTable::FieldText(const std::string& field) const {
  // Unlike Value, an unknown field reads as empty instead of throwing.
  if (FieldIndex(field) < 0) return std::string();
  return Value(field);
}

}  // namespace report
