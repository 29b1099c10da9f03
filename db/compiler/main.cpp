// qeldbc: compiles the DDL files of the station's databases into binary dictionaries (.dbd),
// C++ record headers, the header of the identifier counters and one C++ source carrying the
// dictionaries.
//   qeldbc --list databases.txt [--counters counters.txt] --out DIR --module NAME --namespace NS FILE.ddl...
// Every fault is printed as "file:line: error [rule]: message"; any fault fails the build.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "CounterList.h"
#include "DatabaseList.h"
#include "DbdWriter.h"
#include "Ddl.h"
#include "SchemaEmit.h"

namespace fs = std::filesystem;

namespace {

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buf;
  buf << in.rdbuf();
  text = buf.str();
  return true;
}

// An output whose bytes are already there is left alone, so its time stamp stays and nothing
// built from it is rebuilt.
bool WriteFile(const fs::path& path, const void* data, size_t size) {
  std::string existing;
  if (ReadFile(path, existing) && existing.size() == size && std::memcmp(existing.data(), data, size) == 0) return true;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

bool WriteText(const fs::path& path, const std::string& text) { return WriteFile(path, text.data(), text.size()); }

int Usage() {
  std::cerr << "usage: qeldbc --list FILE [--counters FILE] --out DIR --module NAME --namespace NS FILE.ddl...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string listPath, countersPath, outDir;
  ddl::EmitNames names;
  std::vector<std::string> ddlPaths;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& target) {
      if (i + 1 >= argc) return false;
      target = argv[++i];
      return true;
    };
    if (a == "--list") {
      if (!value(listPath)) return Usage();
    } else if (a == "--counters") {
      if (!value(countersPath)) return Usage();
    } else if (a == "--out") {
      if (!value(outDir)) return Usage();
    } else if (a == "--module") {
      if (!value(names.module)) return Usage();
    } else if (a == "--namespace") {
      if (!value(names.nameSpace)) return Usage();
    } else if (!a.empty() && a[0] == '-')
      return Usage();
    else
      ddlPaths.push_back(a);
  }
  if (listPath.empty() || outDir.empty() || names.module.empty() || names.nameSpace.empty()) return Usage();

  std::vector<ddl::Error> errors;
  std::string text;
  if (!ReadFile(listPath, text)) {
    std::cerr << listPath << ":0: error [file]: cannot read the database list\n";
    return 1;
  }
  const std::vector<ddl::ListedDatabase> list = ddl::ParseDatabaseList(text, listPath, errors);
  if (list.empty() && errors.empty()) errors.push_back(ddl::Error{listPath, 1, "count", "no database is listed"});

  std::vector<ddl::Database> described;
  for (const std::string& path : ddlPaths) {
    if (!ReadFile(path, text)) {
      errors.push_back(ddl::Error{path, 0, "file", "cannot read the DDL file"});
      continue;
    }
    ddl::Database db = ddl::Parse(text, path, errors);
    const ddl::ListedDatabase* listed = nullptr;
    for (const ddl::ListedDatabase& l : list)
      if (l.name == db.name) listed = &l;
    if (listed == nullptr) {
      errors.push_back(ddl::Error{path, 1, "list", "database " + db.name + " is not in " + listPath});
    } else if (listed->external && !listed->workshop) {
      errors.push_back(ddl::Error{path, 1, "list", "database " + db.name + " is listed as external"});
    } else {
      db.number = listed->number;
      for (int k = 0; k < 4; ++k) db.version[k] = listed->version[k];
    }
    if (fs::path(path).filename().string() != db.name + ".ddl")
      errors.push_back(
          ddl::Error{path, 1, "list", "the file of database " + db.name + " must be named " + db.name + ".ddl"});
    for (const ddl::Database& other : described)
      if (other.name == db.name)
        errors.push_back(ddl::Error{path, 1, "unique-name", "database " + db.name + " is described twice"});
    described.push_back(std::move(db));
  }
  std::vector<ddl::Counter> counters;
  if (!countersPath.empty()) {
    if (!ReadFile(countersPath, text)) {
      errors.push_back(ddl::Error{countersPath, 0, "file", "cannot read the counter list"});
    } else {
      counters = ddl::ParseCounterList(text, countersPath, errors);
      ddl::CheckCounters(counters, described, countersPath, errors);
    }
  }
  if (!errors.empty()) {
    for (const ddl::Error& e : errors) std::cerr << e.Text() << "\n";
    return 1;
  }

  const fs::path out(outDir);
  const fs::path include = out / "include" / names.module;
  std::error_code ec;
  fs::create_directories(include, ec);
  if (ec) {
    std::cerr << include.string() << ":0: error [file]: " << ec.message() << "\n";
    return 1;
  }
  bool ok = true;
  std::vector<std::vector<uint8_t>> dictionaries;
  for (const ddl::Database& db : described) {
    dictionaries.push_back(ddl::BuildDictionary(db));
    ok = ok && WriteFile(out / (db.name + ".dbd"), dictionaries.back().data(), dictionaries.back().size());
    ok = ok && WriteText(include / (db.name + ".h"), ddl::RecordHeader(db, names));
  }
  ok = ok && WriteText(include / "Databases.h", ddl::DatabasesHeader(names));
  ok = ok && WriteText(include / "Counters.h", ddl::CountersHeader(counters, described, names));
  ok = ok && WriteText(out / (names.module + "Dictionaries.cpp"),
                       ddl::DictionariesSource(list, described, dictionaries, names));
  if (!ok) {
    std::cerr << out.string() << ":0: error [file]: cannot write the generated files\n";
    return 1;
  }
  return 0;
}
