// Reader and checker of the DDL. The language is line based ('#' starts a comment):
//   database NAME
//   record NUMBER NAME [size BYTES] [placeholder] [invented]
//     [NUMBER] NAME TYPE [LENGTH] [@OFFSET] [primary|unique|dup] [unsigned|raw] [invented] [( MEMBER ... )]
//   end
//   placeholder FIRST [LAST]
// Numbers and offsets written in the file are checks: the position decides, the text confirms.
// "invented" marks a name no source gives; the generated header says so beside it.
#include "Ddl.h"
#include "QelDbApi/RecordNo.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>

namespace ddl {

std::vector<std::string> LineWords(std::string line) {
  const size_t hash = line.find('#');
  if (hash != std::string::npos) line.resize(hash);
  std::istringstream words(line);
  std::vector<std::string> t;
  for (std::string w; words >> w;) t.push_back(w);
  return t;
}

void ForEachListLine(const std::string& text, const std::string& fileName, std::vector<Error>& errors,
                     const ListRow& row) {
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    const std::vector<std::string> t = LineWords(raw);
    if (t.empty()) continue;
    row(t, line, [&](const char* rule, const std::string& message) {
      errors.push_back(Error{fileName, line, rule, message});
    });
  }
}

std::string Error::Text() const { return file + ":" + std::to_string(line) + ": error [" + rule + "]: " + message; }

int Record::FieldIndex(const std::string& fieldName) const {
  for (size_t k = 0; k < fields.size(); ++k)
    if (fields[k].name == fieldName) return static_cast<int>(k);
  return -1;
}

int TypeWidth(char type) {
  switch (type) {
    case 's': return 2;
    case 'i':
    case 'l':
    case 'd':
    case 'f': return 4;
    case 'F': return 8;
    default: return 0;
  }
}

namespace {

bool IsValidType(char type) {
  return type == 'c' || type == 's' || type == 'i' || type == 'l' || type == 'd' || type == 'f' || type == 'F' ||
         type == 'g' || type == 'k';
}

// Names are what the dictionary holds: upper-case letters, digits and underscores, so look-ups
// that upper-case a-z find them and generated C++ and SQL can use them unchanged.
bool IsValidName(const std::string& name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

bool ToInt(const std::string& token, int& value) {
  if (token.empty()) return false;
  const char* end = token.data() + token.size();
  auto [ptr, ec] = std::from_chars(token.data(), end, value);
  return ec == std::errc() && ptr == end;
}

bool IsNumberToken(const std::string& token) { return !token.empty() && token[0] >= '0' && token[0] <= '9'; }

std::vector<std::string> Tokenize(const std::string& line) {
  std::vector<std::string> tokens;
  std::string current;
  auto flush = [&] {
    if (!current.empty()) tokens.push_back(current);
    current.clear();
  };
  for (char c : line) {
    if (c == '#') break;
    if (c == ' ' || c == '\t' || c == '\r') {
      flush();
    } else if (c == '(' || c == ')') {
      flush();
      tokens.emplace_back(1, c);
    } else {
      current += c;
    }
  }
  flush();
  return tokens;
}

class Parser {
public:
  Parser(const std::string& fileName, std::vector<Error>& errors) : file_(fileName), errors_(errors) {}

  Database Run(const std::string& text);

private:
  void Fail(int line, const char* rule, const std::string& message) {
    errors_.push_back(Error{file_, line, rule, message});
  }
  void DatabaseLine(const std::vector<std::string>& t, int line);
  void RecordLine(const std::vector<std::string>& t, int line);
  void PlaceholderLine(const std::vector<std::string>& t, int line);
  void FieldLine(const std::vector<std::string>& t, int line);
  void EndRecord(int line);
  void CheckRecord(Record& rec, int index);
  void CheckDatabase();

  std::string file_;
  std::vector<Error>& errors_;
  Database db_;
  bool haveDatabase_ = false;
  bool inRecord_ = false;
  // Declared numbers and sizes, kept beside the model for the checks at the record's end.
  int declaredSize_ = -1;
  std::vector<int> declaredFieldNo_;
  std::vector<int> declaredOffset_;
};

Database Parser::Run(const std::string& text) {
  db_.file = file_;
  int line = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string::npos) eol = text.size();
    ++line;
    const std::vector<std::string> t = Tokenize(text.substr(pos, eol - pos));
    pos = eol + 1;
    if (t.empty()) continue;
    const std::string& word = t[0];
    if (inRecord_) {
      if (word == "end") {
        if (t.size() != 1) Fail(line, "syntax", "nothing may follow \"end\"");
        EndRecord(line);
      } else if (word == "record" || word == "database" || word == "placeholder") {
        Fail(line, "syntax", "record " + db_.records.back().name + " is not closed by \"end\"");
        EndRecord(line);
        if (word == "record")
          RecordLine(t, line);
        else if (word == "placeholder")
          PlaceholderLine(t, line);
        else
          DatabaseLine(t, line);
      } else {
        FieldLine(t, line);
      }
      continue;
    }
    if (word == "database")
      DatabaseLine(t, line);
    else if (word == "record")
      RecordLine(t, line);
    else if (word == "placeholder")
      PlaceholderLine(t, line);
    else
      Fail(line, "syntax", "expected \"database\", \"record\" or \"placeholder\", found \"" + word + "\"");
  }
  if (inRecord_) {
    Fail(line, "syntax", "record " + db_.records.back().name + " is not closed by \"end\"");
    EndRecord(line);
  }
  if (!haveDatabase_) Fail(1, "syntax", "the file has no \"database\" line");
  CheckDatabase();
  std::stable_sort(errors_.begin(), errors_.end(), [](const Error& a, const Error& b) { return a.line < b.line; });
  return db_;
}

void Parser::DatabaseLine(const std::vector<std::string>& t, int line) {
  if (haveDatabase_) {
    Fail(line, "syntax", "a file describes one database; \"database\" given twice");
    return;
  }
  if (!db_.records.empty()) Fail(line, "syntax", "\"database\" must come before the first record");
  haveDatabase_ = true;
  if (t.size() != 2) {
    Fail(line, "syntax", "expected \"database NAME\"");
    return;
  }
  if (!IsValidName(t[1])) Fail(line, "name", "database name \"" + t[1] + "\" is not an upper-case name");
  // The dictionary's file entry holds "<NAME>.DAT" in 48 bytes.
  if (t[1].size() > 43) Fail(line, "name", "database name " + t[1] + " is longer than 43 characters");
  db_.name = t[1];
}

void Parser::RecordLine(const std::vector<std::string>& t, int line) {
  if (!haveDatabase_ && db_.records.empty()) Fail(line, "syntax", "\"database\" must come before the first record");
  Record rec;
  rec.line = line;
  declaredSize_ = -1;
  declaredFieldNo_.clear();
  declaredOffset_.clear();
  const int position = static_cast<int>(db_.records.size());
  int number = 0;
  if (t.size() < 3 || !ToInt(t[1], number)) {
    Fail(line, "syntax", "expected \"record NUMBER NAME\"");
    rec.name = t.size() >= 3 ? t[2] : "?";
  } else {
    rec.name = t[2];
    if (number != qeldbapi::kFirstRecordNo + position)
      Fail(line, "number",
           "record " + rec.name + " stands at position " + std::to_string(position) + ", so its number is " +
               std::to_string(qeldbapi::kFirstRecordNo + position) + ", not " + t[1]);
  }
  for (size_t k = 3; k < t.size(); ++k) {
    if (t[k] == "placeholder") {
      rec.placeholder = true;
    } else if (t[k] == "invented") {
      rec.invented = true;
    } else if (t[k] == "size" && k + 1 < t.size() && ToInt(t[k + 1], declaredSize_)) {
      ++k;
    } else {
      Fail(line, "syntax", "unexpected \"" + t[k] + "\" on a record line");
    }
  }
  db_.records.push_back(std::move(rec));
  inRecord_ = true;
}

void Parser::PlaceholderLine(const std::vector<std::string>& t, int line) {
  int first = 0, last = 0;
  if (t.size() < 2 || t.size() > 3 || !ToInt(t[1], first) || (t.size() == 3 && !ToInt(t[2], last))) {
    Fail(line, "syntax", "expected \"placeholder FIRST [LAST]\"");
    return;
  }
  if (t.size() == 2) last = first;
  const int position = static_cast<int>(db_.records.size());
  if (first != qeldbapi::kFirstRecordNo + position) {
    Fail(line, "number",
         "the next record position is " + std::to_string(qeldbapi::kFirstRecordNo + position) + ", not " + t[1]);
    return;
  }
  if (last < first || last - first >= kMaxCount) {
    Fail(line, "number", "placeholder range " + t[1] + "-" + std::to_string(last) + " is empty or too long");
    return;
  }
  for (int number = first; number <= last; ++number) {
    Record rec;
    rec.name = "PH" + std::to_string(number);
    rec.placeholder = true;
    rec.line = line;
    Field id;
    id.name = "PH_ID";
    id.type = 'c';
    id.length = 24;
    id.keyKind = 'u';  // so a key number at this position can still be defined
    id.line = line;
    rec.fields.push_back(id);
    rec.size = id.length;
    db_.records.push_back(std::move(rec));
    CheckRecord(db_.records.back(), static_cast<int>(db_.records.size()) - 1);
  }
}

void Parser::FieldLine(const std::vector<std::string>& t, int line) {
  Record& rec = db_.records.back();
  Field f;
  f.line = line;
  size_t k = 0;
  int declaredNo = -1;
  if (IsNumberToken(t[0])) {
    if (!ToInt(t[0], declaredNo)) Fail(line, "syntax", "bad field number \"" + t[0] + "\"");
    ++k;
  }
  if (k + 1 >= t.size()) {
    Fail(line, "syntax", "expected \"[NUMBER] NAME TYPE ...\"");
    return;
  }
  f.name = t[k++];
  const std::string& type = t[k++];
  if (type.size() != 1 || !IsValidType(type[0])) {
    Fail(line, "type", "field " + f.name + ": unknown type \"" + type + "\" (c s i l d f F g k)");
    f.type = 'c';
  } else {
    f.type = type[0];
  }
  bool haveLength = false;
  if (k < t.size() && IsNumberToken(t[k])) {
    if (!ToInt(t[k], f.length)) Fail(line, "syntax", "bad length \"" + t[k] + "\"");
    haveLength = true;
    ++k;
  }
  int declaredOffset = -1;
  bool inMembers = false, hadMembers = false;
  for (; k < t.size(); ++k) {
    const std::string& a = t[k];
    if (inMembers) {
      if (a == ")")
        inMembers = false;
      else if (a == "(")
        Fail(line, "syntax", "nested \"(\"");
      else
        f.members.push_back(a);
      continue;
    }
    if (a == "(") {
      if (hadMembers) Fail(line, "syntax", "a second member list");
      inMembers = hadMembers = true;
    } else if (a.size() > 1 && a[0] == '@') {
      if (!ToInt(a.substr(1), declaredOffset)) Fail(line, "syntax", "bad offset \"" + a + "\"");
    } else if (a == "primary" || a == "unique" || a == "dup") {
      if (f.keyKind != 'n') Fail(line, "key", "field " + f.name + " has two key kinds");
      f.keyKind = a == "dup" ? 'd' : 'u';
      f.primary = a == "primary";
    } else if (a == "invented") {
      f.invented = true;
    } else if (a == "unsigned" || a == "raw") {
      f.isUnsigned = true;
      if (a == "raw" && f.type != 'c') Fail(line, "flag", "field " + f.name + ": \"raw\" is for type c only");
      if (a == "unsigned" && f.type != 's' && f.type != 'i' && f.type != 'l' && f.type != 'd')
        Fail(line, "flag", "field " + f.name + ": \"unsigned\" is for the integer types s i l d only");
    } else {
      Fail(line, "syntax", "field " + f.name + ": unexpected \"" + a + "\"");
    }
  }
  if (inMembers) Fail(line, "syntax", "field " + f.name + ": member list not closed by \")\"");

  if (f.type == 'c') {
    if (!haveLength)
      Fail(line, "length", "field " + f.name + ": type c needs a length");
    else if (f.length < 1 || f.length > kMaxRecordLength)
      Fail(line, "length", "field " + f.name + ": length " + std::to_string(f.length) + " is outside 1-32767");
  } else if (f.IsData()) {
    if (haveLength && f.length != TypeWidth(f.type))
      Fail(line, "length",
           "field " + f.name + ": type " + type + " is " + std::to_string(TypeWidth(f.type)) + " bytes, not " +
               std::to_string(f.length));
    f.length = TypeWidth(f.type);
  } else if (haveLength) {
    Fail(line, "length", "field " + f.name + ": the length of a " + type + " entry is the sum of its members");
  }
  if (f.IsData() && hadMembers) Fail(line, "members", "field " + f.name + ": only g and k entries have members");
  if (!f.IsData() && f.members.empty())
    Fail(line, "members", "field " + f.name + ": a " + type + " entry needs members");
  if (f.type == 'k' && f.keyKind == 'n')
    Fail(line, "key", "compound key " + f.name + " needs a key kind (primary, unique or dup)");
  if (!f.IsData() && declaredOffset >= 0)
    Fail(line, "offset", "field " + f.name + ": a " + type + " entry takes its place from its members");

  rec.fields.push_back(std::move(f));
  declaredFieldNo_.push_back(declaredNo);
  declaredOffset_.push_back(declaredOffset);
}

void Parser::EndRecord(int line) {
  inRecord_ = false;
  Record& rec = db_.records.back();
  const int index = static_cast<int>(db_.records.size()) - 1;
  // Lay out the data fields back to back; groups take their first member's place.
  int offset = 0;
  for (size_t k = 0; k < rec.fields.size(); ++k) {
    Field& f = rec.fields[k];
    const int number = index * 1000 + static_cast<int>(k);
    if (k < declaredFieldNo_.size() && declaredFieldNo_[k] >= 0 && declaredFieldNo_[k] != number)
      Fail(f.line, "number",
           "field " + f.name + " is number " + std::to_string(number) + ", not " + std::to_string(declaredFieldNo_[k]));
    f.offset = f.type == 'k' ? 0 : offset;
    if (k < declaredOffset_.size() && declaredOffset_[k] >= 0 && declaredOffset_[k] != f.offset)
      Fail(f.line, "offset",
           "field " + f.name + " lies at offset " + std::to_string(f.offset) + ", not " +
               std::to_string(declaredOffset_[k]));
    if (f.IsData()) {
      offset += f.length;
      if (declaredSize_ >= 0 && offset > declaredSize_)
        Fail(f.line, "offset",
             "field " + f.name + " ends at " + std::to_string(offset) + ", past the record size " +
                 std::to_string(declaredSize_));
    }
  }
  rec.size = offset;
  if (declaredSize_ >= 0 && offset < declaredSize_)
    Fail(line, "record-size",
         "record " + rec.name + " has " + std::to_string(offset) + " bytes of fields, its size is " +
             std::to_string(declaredSize_));
  CheckRecord(rec, index);
}

// Checks of one record that need all its fields.
void Parser::CheckRecord(Record& rec, int index) {
  if (!IsValidName(rec.name)) Fail(rec.line, "name", "record name \"" + rec.name + "\" is not an upper-case name");
  if (rec.size > kMaxRecordLength)
    Fail(rec.line, "record-length",
         "record " + rec.name + " is " + std::to_string(rec.size) + " bytes; a record holds at most 32767");
  if (rec.fields.size() > static_cast<size_t>(kMaxFieldsPerRecord))
    Fail(rec.line, "count",
         "record " + rec.name + " has " + std::to_string(rec.fields.size()) +
             " fields; field numbers allow at most 1000");
  bool anyData = false;
  std::set<std::string> names;
  int firstUnique = -1;
  for (size_t k = 0; k < rec.fields.size(); ++k) {
    Field& f = rec.fields[k];
    anyData = anyData || f.IsData();
    if (!IsValidName(f.name)) Fail(f.line, "name", "field name \"" + f.name + "\" is not an upper-case name");
    if (!names.insert(f.name).second)
      Fail(f.line, "unique-name", "field name " + f.name + " is used twice in record " + rec.name);
    if (f.keyKind == 'u' && firstUnique < 0) firstUnique = static_cast<int>(k);
    if (f.primary && firstUnique != static_cast<int>(k))
      Fail(f.line, "primary",
           "primary key " + f.name + " is not the first unique entry of " + rec.name + " (that is " +
               rec.fields[static_cast<size_t>(firstUnique)].name + ")");
    if (f.type == 'g') {
      // A group covers the fields right behind it, in order.
      int length = 0;
      for (size_t m = 0; m < f.members.size(); ++m) {
        const size_t at = k + 1 + m;
        if (at >= rec.fields.size() || rec.fields[at].name != f.members[m] || !rec.fields[at].IsData()) {
          Fail(f.line, "members",
               "group " + f.name + ": member " + f.members[m] + " must be the data field in position " +
                   std::to_string(at));
          break;
        }
        length += rec.fields[at].length;
      }
      f.length = length;
    } else if (f.type == 'k') {
      int length = 0;
      std::set<std::string> seen;
      for (const std::string& m : f.members) {
        const int at = rec.FieldIndex(m);
        if (at < 0) {
          Fail(f.line, "members", "compound key " + f.name + ": no field " + m + " in " + rec.name);
        } else if (!rec.fields[static_cast<size_t>(at)].IsData()) {
          Fail(f.line, "members", "compound key " + f.name + ": member " + m + " is not a data field");
        } else if (!seen.insert(m).second) {
          Fail(f.line, "members", "compound key " + f.name + ": member " + m + " given twice");
        } else {
          length += rec.fields[static_cast<size_t>(at)].length;
        }
      }
      f.length = length;
    }
  }
  for (const Field& f : rec.fields)
    if (f.length > kMaxRecordLength)
      Fail(f.line, "length", "field " + f.name + " is " + std::to_string(f.length) + " bytes; at most 32767");
  if (!anyData) Fail(rec.line, "empty-record", "record " + rec.name + " has no data field");
  // Field number 1 means "no key" to the client layer, so that field can never serve as one.
  if (index == 0 && rec.fields.size() > 1 && rec.fields[1].keyKind != 'n')
    Fail(rec.fields[1].line, "key-at-field-1",
         "field " + rec.fields[1].name + " is field number 1, which means \"no key\"; it cannot be a key");
}

void Parser::CheckDatabase() {
  std::set<std::string> names;
  size_t fieldCount = 0, keyEntries = 0;
  for (const Record& rec : db_.records) {
    if (!names.insert(rec.name).second)
      Fail(rec.line, "unique-name", "record name " + rec.name + " is used twice in " + db_.name);
    fieldCount += rec.fields.size();
    for (const Field& f : rec.fields)
      if (f.type == 'k') keyEntries += f.members.size();
  }
  const int lastLine = db_.records.empty() ? 1 : db_.records.back().line;
  if (db_.records.empty()) Fail(lastLine, "count", "database " + db_.name + " has no record");
  if (db_.records.size() > static_cast<size_t>(kMaxCount))
    Fail(lastLine, "count", std::to_string(db_.records.size()) + " records; the dictionary counts at most 32767");
  if (fieldCount > static_cast<size_t>(kMaxCount))
    Fail(lastLine, "count", std::to_string(fieldCount) + " fields; the dictionary counts at most 32767");
  if (keyEntries > static_cast<size_t>(kMaxCount))
    Fail(lastLine, "count", std::to_string(keyEntries) + " key entries; the dictionary counts at most 32767");
}

}  // namespace

Database Parse(const std::string& text, const std::string& fileName, std::vector<Error>& errors) {
  std::vector<Error> found;
  Parser parser(fileName, found);
  Database db = parser.Run(text);
  errors.insert(errors.end(), found.begin(), found.end());
  return db;
}

}  // namespace ddl
