// Reader, checker and emitter of the counter list. A counter row is found by its upper-cased name,
// so "Naplo_inc" and "NAPLO_INC" are one counter and must agree on their convention.
#include "CounterList.h"
#include "QelDbApi/RecordNo.h"

#include <charconv>
#include <map>

namespace ddl {

namespace {

// Folds a-z to A-Z before names are stored, so the exact comparisons further down work without
// regard to the case the list was written in.
std::string Upper(const std::string& text) { return AsciiCase(text, true); }

// Plain ASCII ranges, so no locale can let an accented letter through. The name becomes part of a
// C++ identifier in the generated header; a leading digit is fine there because of the k put
// before it ("2X" gives k2X).
bool IsCounterName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// Keeps empty parts: "A,,B" gives "A", "" and "B", and an empty text gives one empty part. The
// result therefore has at least one element, which the parser relies on when it takes front() and
// back().
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t pos = 0;
  while (true) {
    const size_t at = text.find(separator, pos);
    parts.push_back(text.substr(pos, at == std::string::npos ? std::string::npos : at - pos));
    if (at == std::string::npos) return parts;
    pos = at + 1;
  }
}

std::string RuleText(char rule, int32_t start) {
  return std::string(rule == 'n' ? "next " : "last ") + std::to_string(start);
}

// Exact comparison: the names asked for are already upper-cased by the parser, so the described
// names have to be in upper case to match. The pointer points into `described` and lives no longer
// than that vector.
const Database* FindDb(const std::vector<Database>& described, const std::string& name) {
  for (const Database& db : described)
    if (db.name == name) return &db;
  return nullptr;
}

// The position matters as well as the presence, since CountersHeader derives the record number
// from it; -1 means the table is not described.
int RecordIndex(const Database& db, const std::string& table) {
  for (size_t r = 0; r < db.records.size(); ++r)
    if (db.records[r].name == table) return static_cast<int>(r);
  return -1;
}

// The order of the two fields counts as much as their names and types: a table with NEXTID first,
// or with a third field, is refused. Both 'l' and 'i' pass as the type of NEXTID.
bool IsCounterTable(const Record& rec) {
  return rec.fields.size() == 2 && rec.fields[0].name == "TABLE_NAME" && rec.fields[0].type == 'c' &&
         rec.fields[0].length == 30 && rec.fields[0].keyKind == 'u' && rec.fields[1].name == "NEXTID" &&
         (rec.fields[1].type == 'l' || rec.fields[1].type == 'i');
}

// Yields source text for the generated table: an empty store turns into the bare word nullptr,
// anything else into a string literal.
std::string Quoted(const std::string& text) { return text.empty() ? "nullptr" : "\"" + text + "\""; }

}  // namespace

// Faults are collected rather than ending the read, so one run reports as many as it can. The
// result may hold counters that also have an error against them; callers must look at `errors`
// before relying on it.
std::vector<Counter> ParseCounterList(const std::string& text, const std::string& fileName,
                                      std::vector<Error>& errors) {
  std::vector<Counter> counters;
  // First line of each name, and of each (database, store, name) row.
  std::map<std::string, size_t> byName;
  // Keyed by database, store and name together, because the same name may be kept in several
  // places, while byName watches over the name alone.
  std::map<std::string, int> byRow;
  ForEachListLine(text, fileName, errors, [&](const std::vector<std::string>& t, int line, const ListFail& fail) {
    Counter c;
    c.line = line;
    const char* end = t.size() == 6 ? t[5].data() + t[5].size() : nullptr;
    // The size test comes first and guards the indexing after it. The number must use up its whole
    // word: for "10x" the conversion stops at the x, short of `end`, and the line is refused, as
    // is "-1" for being negative.
    if (t.size() != 6 || (t[4] != "next" && t[4] != "last") || std::from_chars(t[5].data(), end, c.start).ptr != end ||
        c.start < 0) {
      fail("syntax", "expected \"NAME DATABASE STORE|- TABLE[,TABLE...] next|last START\"");
      return;
    }
    c.name = Upper(t[0]);
    c.database = Upper(t[1]);
    c.store = t[2] == "-" ? "" : Upper(t[2]);
    c.rule = t[4] == "next" ? 'n' : 'l';
    // A bad name does not end the line, so its tables and convention are still checked in the same
    // run.
    if (!IsCounterName(t[0])) fail("name", "counter name \"" + t[0] + "\" may hold letters, digits and _ only");
    // Only names kept in a counter table have this limit: 29 characters pass and 30 fail, while a
    // server-kept counter may be longer.
    if (!c.store.empty() && c.name.size() > kMaxCounterName)
      fail("name", "counter name " + c.name + " is longer than " + std::to_string(kMaxCounterName) +
                       " characters, the room of a counter table's name field");
    bool tablesOk = true;
    for (const std::string& item : Split(t[3], ',')) {
      const std::vector<std::string> parts = Split(item, '.');
      // Refuses "A.B.C" for its three parts, and ".T", "DB." and an empty item for an empty part.
      // The loop goes on, so each bad item of the line is reported.
      if (parts.size() > 2 || parts.back().empty() || parts.front().empty()) {
        fail("syntax", "bad numbered table \"" + item + "\"");
        tablesOk = false;
        continue;
      }
      // With LOG as the line's database, "cert" becomes LOG.CERT and "other.cert" becomes
      // OTHER.CERT.
      c.numbers.push_back(parts.size() == 2 ? NumberedTable{Upper(parts[0]), Upper(parts[1])}
                                            : NumberedTable{c.database, Upper(parts[0])});
    }
    // Leaves before the name is registered, so a dropped line cannot serve as the first listing
    // that later ones are compared with.
    if (!tablesOk) return;

    // One counter row serves every generator that uses the name, so their conventions must agree.
    const auto seen = byName.find(c.name);
    if (seen != byName.end()) {
      const Counter& first = counters[seen->second];
      if (first.rule != c.rule || first.start != c.start)
        fail("convention", "counter " + c.name + " is listed as \"" + RuleText(first.rule, first.start) +
                               "\" at line " + std::to_string(first.line) + " and as \"" + RuleText(c.rule, c.start) +
                               "\" here");
    } else {
      // The size is the index this counter gets from the push_back below; nothing between may
      // return, or the index would point at another counter. An index stays valid as the vector
      // grows, where a pointer would not.
      byName.emplace(c.name, counters.size());
    }
    const std::string row = c.database + "." + (c.store.empty() ? "-" : c.store) + "." + c.name;
    // emplace leaves an existing entry untouched, so on a repeat `at` still gives the line of the
    // first listing.
    const auto [at, fresh] = byRow.emplace(row, line);
    if (!fresh)
      fail("unique-name", "counter " + c.name + " of " + c.database + " is listed twice (first at line " +
                              std::to_string(at->second) + ")");
    counters.push_back(std::move(c));
  });
  return counters;
}

void CheckCounters(const std::vector<Counter>& counters, const std::vector<Database>& described,
                   const std::string& fileName, std::vector<Error>& errors) {
  for (const Counter& c : counters) {
    // Parsing is over by now, so the error is built by hand from the line number kept in the
    // counter.
    auto fail = [&](const std::string& message) { errors.push_back(Error{fileName, c.line, "counter", message}); };
    const Database* db = FindDb(described, c.database);
    // Without the database there is nowhere to look for the store, so that check is skipped; the
    // numbered tables are still checked, as they may belong to other databases.
    if (db == nullptr) {
      fail("counter " + c.name + ": no DDL describes database " + c.database);
    } else if (!c.store.empty()) {
      const int r = RecordIndex(*db, c.store);
      if (r < 0)
        fail("counter " + c.name + ": database " + c.database + " has no table " + c.store);
      else if (!IsCounterTable(db->records[static_cast<size_t>(r)]))
        fail("counter " + c.name + ": " + c.database + "." + c.store +
             " is not a counter table (TABLE_NAME c 30 unique, then NEXTID l)");
    }
    for (const NumberedTable& n : c.numbers) {
      const Database* owner = FindDb(described, n.database);
      if (owner == nullptr)
        fail("counter " + c.name + ": no DDL describes database " + n.database);
      else if (RecordIndex(*owner, n.table) < 0)
        fail("counter " + c.name + ": database " + n.database + " has no table " + n.table);
    }
  }
}

// Expects a list that passed ParseCounterList and CheckCounters without errors: it reports nothing
// itself and writes names and record numbers as they come.
std::string CountersHeader(const std::vector<Counter>& counters, const std::vector<Database>& described,
                           const EmitNames& names) {
  std::string out = HeaderOpening(
      "// The identifier counters of the station: where each one is kept, what it numbers and its\n"
      "// convention. Generated by the schema compiler from the counter list; edit that, not this.\n",
      "#include <array>\n#include <cstddef>\n#include <cstdint>\n#include <string_view>\n\n", names.nameSpace);
  // The enumerator names and the member order in this text must agree with the rows written below,
  // which are positional initialisers.
  out +=
      "enum class CounterRule : uint8_t {\n"
      "  kNextFrom,  // the row holds the next value; a missing row hands out `start`\n"
      "  kLastFrom,  // the row holds the last value handed out; a missing row hands out `start`\n"
      "};\n\n"
      "struct CounterInfo {\n"
      "  const char* name;      // upper case; counter names are compared upper-cased\n"
      "  const char* database;\n"
      "  const char* store;     // the database's counter table; nullptr when the server keeps it\n"
      "  int32_t storeRecNo;    // record number of that table; 0 for the server's counters\n"
      "  CounterRule rule;\n"
      "  int32_t start;\n"
      "  const char* numbers;   // the tables whose rows it numbers, \"DATABASE.TABLE\" joined by \",\"\n"
      "};\n\n";
  out += "inline constexpr std::array<CounterInfo, " + std::to_string(counters.size()) + "> kCounters{{\n";
  for (const Counter& c : counters) {
    int recNo = 0;
    // Record numbers follow the order of the described tables: the first is kFirstRecordNo, the
    // third kFirstRecordNo + 2. A server-kept counter stays at 0.
    if (const Database* db = FindDb(described, c.database); db != nullptr && !c.store.empty())
      recNo = qeldbapi::kFirstRecordNo + RecordIndex(*db, c.store);
    std::string tables;
    for (const NumberedTable& n : c.numbers) tables += (tables.empty() ? "" : ",") + n.database + "." + n.table;
    out += "    {\"" + c.name + "\", \"" + c.database + "\", " + Quoted(c.store) + ", " + std::to_string(recNo) +
           ", CounterRule::" + (c.rule == 'n' ? "kNextFrom" : "kLastFrom") + ", " + std::to_string(c.start) + ", \"" +
           tables + "\"},\n";
  }
  out += "}};\n\n";
  out += "// The counter names, for the code that draws from them.\nnamespace counter {\n";
  // A name kept in several databases has several rows but may be defined as a constant only once;
  // emplace succeeds for the first alone.
  std::map<std::string, bool> emitted;
  for (const Counter& c : counters)
    if (emitted.emplace(c.name, true).second) out += "inline constexpr char k" + c.name + "[] = \"" + c.name + "\";\n";
  out += "}  // namespace counter\n\n";
  // The generated lookup folds only the caller's text, since the listed names are already
  // upper-cased. It takes no store, so where a database keeps one name in two stores, the row
  // listed first is returned.
  out +=
      "// The counter of that name kept for that database (both compared with a-z as A-Z), or nullptr.\n"
      "constexpr const CounterInfo* FindCounter(std::string_view database, std::string_view name) {\n"
      "  auto same = [](std::string_view listed, std::string_view given) {\n"
      "    if (listed.size() != given.size()) return false;\n"
      "    for (size_t i = 0; i < given.size(); ++i) {\n"
      "      const char c = given[i] >= 'a' && given[i] <= 'z' ? static_cast<char>(given[i] - 'a' + 'A') : given[i];\n"
      "      if (c != listed[i]) return false;\n"
      "    }\n"
      "    return true;\n"
      "  };\n"
      "  for (const CounterInfo& c : kCounters)\n"
      "    if (same(c.database, database) && same(c.name, name)) return &c;\n"
      "  return nullptr;\n"
      "}\n\n";
  out += "}  // namespace " + names.nameSpace + "\n";
  return out;
}

}  // namespace ddl
