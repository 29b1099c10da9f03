// Text generators. Placeholder records keep their place in the dictionary and get a table, but
// no struct: code must never bind a record whose layout nobody specified.
#include "SchemaEmit.h"

#include <cstdio>

namespace ddl {

namespace {

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string CType(const Field& f) {
  switch (f.type) {
    case 'c': return f.isUnsigned ? "unsigned char" : "char";
    case 's': return f.isUnsigned ? "uint16_t" : "int16_t";
    case 'i': case 'l': return f.isUnsigned ? "uint32_t" : "int32_t";
    case 'd': return "uint32_t";
    case 'f': return "float";
    case 'F': return "double";
    default: return "";
  }
}

std::string SqlColumn(const Field& f) {
  if (f.type == 'c')
    return f.isUnsigned ? "BLOB NOT NULL DEFAULT X''"
                        : std::string("TEXT NOT NULL DEFAULT '' COLLATE ") + kTextCollation;
  if (f.type == 'f' || f.type == 'F') return "REAL NOT NULL DEFAULT 0";
  return "INTEGER NOT NULL DEFAULT 0";
}

std::string Quote(const std::string& name) { return "\"" + name + "\""; }

int FieldNumber(int recIndex, size_t k) { return recIndex * 1000 + static_cast<int>(k); }

std::string InventedNote(const Field& f) { return f.invented ? "  // invented name: never look it up by name" : ""; }

}  // namespace

std::string SqlTableName(const Database& db, const Record& rec) { return db.name + "$" + rec.name; }

std::string RecordHeader(const Database& db, const EmitNames& names) {
  std::string out;
  out += "// Records of " + db.name + " (" + std::to_string(db.number) + "), generated from " + db.name +
         ".ddl by the schema compiler.\n// Edit the DDL, not this file.\n#pragma once\n\n";
  out += "#include <cstddef>\n#include <cstdint>\n\n#include \"" + names.module + "/Databases.h\"\n\n";
  out += "namespace " + names.nameSpace + "::" + Lower(db.name) + " {\n\n";
  out += "inline constexpr int32_t kDbNumber = " + std::to_string(db.number) + ";\n";
  out += "inline constexpr char kDbName[] = \"" + db.name + "\";\n";
  out += "inline constexpr int32_t kRecordCount = " + std::to_string(db.records.size()) + ";\n\n";
  out += "#pragma pack(push, 1)\n\n";
  for (size_t r = 0; r < db.records.size(); ++r) {
    const Record& rec = db.records[r];
    const int recNo = 10000 + static_cast<int>(r);
    if (rec.placeholder) {
      out += "// " + std::to_string(recNo) + " " + rec.name + ": placeholder, no layout.\n\n";
      continue;
    }
    // An invented table name gets no kName, so it can only be reached by its number.
    if (rec.invented) out += "// " + rec.name + ": invented name, reach this table by its number only.\n";
    out += "struct " + rec.name + " {\n";
    out += "  static constexpr int32_t kRecNo = " + std::to_string(recNo) + ";\n";
    if (!rec.invented) out += "  static constexpr char kName[] = \"" + rec.name + "\";\n";
    out += "  struct Fld {\n";
    for (size_t k = 0; k < rec.fields.size(); ++k)
      out += "    static constexpr int32_t " + rec.fields[k].name + " = " +
             std::to_string(FieldNumber(static_cast<int>(r), k)) + ";" + InventedNote(rec.fields[k]) + "\n";
    out += "  };\n";
    for (const Field& f : rec.fields) {
      if (!f.IsData()) continue;
      out += "  " + CType(f) + " " + f.name;
      if (f.type == 'c' && f.length > 1) out += "[" + std::to_string(f.length) + "]";
      out += ";" + InventedNote(f) + "\n";
    }
    out += "};\n\n";
  }
  out += "#pragma pack(pop)\n\n";

  for (const Record& rec : db.records) {
    if (rec.placeholder) continue;
    out += "static_assert(sizeof(" + rec.name + ") == " + std::to_string(rec.size) + ");\n";
    for (const Field& f : rec.fields)
      if (f.IsData())
        out += "static_assert(offsetof(" + rec.name + ", " + f.name + ") == " + std::to_string(f.offset) + ");\n";
  }
  out += "\n// Sizes and offsets as the structs lay them out, to hold against the dictionary.\n";
  out += "inline constexpr RecordLayout kRecordLayouts[] = {\n";
  for (const Record& rec : db.records)
    if (!rec.placeholder)
      out += "    {" + rec.name + "::kRecNo, sizeof(" + rec.name + ")},\n";
  out += "};\n";
  out += "inline constexpr FieldLayout kFieldLayouts[] = {\n";
  for (const Record& rec : db.records) {
    if (rec.placeholder) continue;
    for (const Field& f : rec.fields)
      if (f.IsData())
        out += "    {" + rec.name + "::Fld::" + f.name + ", offsetof(" + rec.name + ", " + f.name + "), sizeof(" +
               rec.name + "::" + f.name + ")},\n";
  }
  out += "};\n\n}  // namespace " + names.nameSpace + "::" + Lower(db.name) + "\n";
  return out;
}

std::string SqlSchema(const Database& db) {
  std::string out = "-- " + db.name + " (" + std::to_string(db.number) + "), generated from " + db.name +
                    ".ddl by the schema compiler; edit the DDL, not this file.\n";
  for (size_t r = 0; r < db.records.size(); ++r) {
    const Record& rec = db.records[r];
    const std::string table = SqlTableName(db, rec);
    out += "\n-- " + std::to_string(10000 + r) + (rec.placeholder ? " (placeholder)" : "") + "\n";
    out += "CREATE TABLE IF NOT EXISTS " + Quote(table) + " (\n";
    bool first = true;
    for (const Field& f : rec.fields) {
      if (!f.IsData()) continue;
      out += first ? "  " : ",\n  ";
      out += Quote(f.name) + " " + SqlColumn(f);
      first = false;
    }
    out += "\n);\n";
    for (size_t k = 0; k < rec.fields.size(); ++k) {
      const Field& f = rec.fields[k];
      if (f.keyKind == 'n') continue;
      std::string columns;
      if (f.IsData()) {
        columns = Quote(f.name);
      } else {  // a group or compound key indexes its members together
        for (size_t m = 0; m < f.members.size(); ++m) columns += (m ? ", " : "") + Quote(f.members[m]);
      }
      out += std::string("CREATE ") + (f.keyKind == 'u' ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " +
             Quote(table + "$" + f.name) + " ON " + Quote(table) + " (" + columns + ");\n";
    }
  }
  return out;
}

std::string DatabasesHeader(const EmitNames& names) {
  std::string out =
      "// Every database of the station with its number and version, and for those described in\n"
      "// DDL their binary dictionary and SQLite schema. Generated by the schema compiler.\n"
      "#pragma once\n\n#include <cstddef>\n#include <cstdint>\n#include <string_view>\n\n";
  out += "namespace " + names.nameSpace + " {\n\n";
  out +=
      "struct RecordLayout {\n  int32_t recNo;\n  uint32_t size;\n};\n\n"
      "struct FieldLayout {\n  int32_t fieldNo;\n  uint32_t offset;\n  uint32_t size;\n};\n\n"
      "struct DatabaseInfo {\n"
      "  const char* name;\n"
      "  int32_t number;\n"
      "  int32_t version[4];\n"
      "  bool external;                    // another product's database, reached by name only\n"
      "  const unsigned char* dictionary;  // nullptr when no DDL describes it\n"
      "  uint32_t dictionarySize;\n"
      "  const char* sql;                  // SQLite schema; nullptr when no DDL describes it\n"
      "};\n\n"
      "extern const DatabaseInfo kDatabases[];\n"
      "extern const size_t kDatabaseCount;\n\n"
      "// The database of that name (a-z compared as A-Z), or nullptr.\n"
      "const DatabaseInfo* FindDatabase(std::string_view name);\n\n";
  out += "}  // namespace " + names.nameSpace + "\n";
  return out;
}

std::string DictionariesSource(const std::vector<ListedDatabase>& list, const std::vector<Database>& described,
                               const std::vector<std::vector<uint8_t>>& dictionaries, const EmitNames& names) {
  std::string out =
      "// Dictionaries and SQLite schemas of the described databases, generated by the schema\n"
      "// compiler from the DDL files; edit those, not this file.\n";
  out += "#include \"" + names.module + "/Databases.h\"\n\n";
  out += "namespace " + names.nameSpace + " {\n\nnamespace {\n\n";
  for (size_t d = 0; d < described.size(); ++d) {
    const std::vector<uint8_t>& bytes = dictionaries[d];
    out += "const unsigned char kDictionary_" + described[d].name + "[] = {";
    for (size_t i = 0; i < bytes.size(); ++i) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02x,", bytes[i]);
      out += (i % 16 == 0 ? "\n    " : " ");
      out += hex;
    }
    out += "\n};\n\n";
    out += "const char kSql_" + described[d].name + "[] = R\"qelsql(" + SqlSchema(described[d]) + ")qelsql\";\n\n";
  }
  out += "}  // namespace\n\nconst DatabaseInfo kDatabases[] = {\n";
  for (const ListedDatabase& l : list) {
    int found = -1;
    for (size_t d = 0; d < described.size(); ++d)
      if (described[d].name == l.name) found = static_cast<int>(d);
    out += "    {\"" + l.name + "\", " + std::to_string(l.number) + ", {" + std::to_string(l.version[0]) + ", " +
           std::to_string(l.version[1]) + ", " + std::to_string(l.version[2]) + ", " +
           std::to_string(l.version[3]) + "}, " + (l.external ? "true" : "false") + ", ";
    if (found >= 0)
      out += "kDictionary_" + l.name + ", sizeof kDictionary_" + l.name + ", kSql_" + l.name + "},\n";
    else
      out += "nullptr, 0, nullptr},\n";
  }
  out += "};\n\nconst size_t kDatabaseCount = sizeof kDatabases / sizeof kDatabases[0];\n\n";
  out +=
      "const DatabaseInfo* FindDatabase(std::string_view name) {\n"
      "  for (const DatabaseInfo& db : kDatabases) {\n"
      "    std::string_view listed(db.name);\n"
      "    if (listed.size() != name.size()) continue;\n"
      "    bool same = true;\n"
      "    for (size_t i = 0; i < name.size() && same; ++i) {\n"
      "      const char c = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 'a' + 'A') : name[i];\n"
      "      same = c == listed[i];\n"
      "    }\n"
      "    if (same) return &db;\n"
      "  }\n"
      "  return nullptr;\n"
      "}\n\n";
  out += "}  // namespace " + names.nameSpace + "\n";
  return out;
}

}  // namespace ddl
