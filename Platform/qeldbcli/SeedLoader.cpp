// Every row of a file is checked against the station's own dictionary before the transaction
// begins; the writes then only meet what the library alone can know: a unique key value that
// is taken already (by an earlier row of the file or by a row the station held before). Account
// names of the user table are written plain and stored scrambled, as the first user's.
#include "SeedLoader.h"

#include <cstring>
#include <vector>

#include "ResultCodes.h"
#include "Users.h"
#include "qeldbcli.h"

namespace qeldb {

namespace {

struct Pending {
  const TableDesc* table = nullptr;
  std::vector<SeedRecord> records;
};

std::string Answer(const char* call, int32_t rc) { return std::string(call) + " answered " + std::to_string(rc); }

// The unique key whose value the record repeats, found by looking each one up.
std::string TakenKey(int32_t connection, int32_t db, const TableDesc& table, const std::vector<uint8_t>& image) {
  const int32_t tableNo = kFirstTableNo + table.index;
  std::string taken;
  for (size_t k = 0; k < table.fields.size() && taken.empty(); ++k) {
    if (!table.fields[k].IsUnique()) continue;
    if (DefineKey(connection, db, tableNo, table.index * 1000 + static_cast<int32_t>(k)) != kOk) continue;
    std::vector<uint8_t> copy = image;
    void* record = copy.data();
    if (FindRec(connection, db, tableNo, table.dataSize, &record) == kOk) taken = table.fields[k].name;
  }
  DefineKey(connection, db, tableNo, kNoKey);
  return taken;
}

// Scrambles the NAME of every account row of SYSDB's user table with the installation's key.
void ScrambleAccountNames(const std::string& database, Pending& p) {
  if (database != "SYSDB" || p.table->name != "DBUSER") return;
  const std::string key = SecurityKey();
  for (const FieldDesc& field : p.table->fields) {
    if (field.name != "NAME" || !field.IsData()) continue;
    for (SeedRecord& r : p.records) {
      char* name = reinterpret_cast<char*>(r.image.data()) + field.offset;
      const size_t length = strnlen(name, static_cast<size_t>(field.length));
      const std::string scrambled = ScrambleName(key, std::string(name, length));
      std::memcpy(name, scrambled.data(), length);
    }
  }
}

}  // namespace

std::optional<SeedError> LoadSeed(int32_t connection, const DatabaseNumbers& numbers, const std::string& file,
                                  std::string_view text, std::time_t created) {
  Seed seed;
  SeedError error;
  if (!ParseSeed(text, file, seed, error) || !ResolveSeedDates(seed, created, error)) return error;
  const auto refuse = [&](int line, const std::string& field, const std::string& reason) {
    return SeedError{file, line, field, reason};
  };

  const auto number = numbers.find(seed.database);
  if (number == numbers.end()) return refuse(seed.line, seed.database, "not a database of this station");
  const int32_t db = number->second;
  int32_t rc = OpenDbExA(connection, db, seed.database.c_str(), 0);
  if (rc != kOk && rc != kAlreadyOpen) return refuse(seed.line, seed.database, Answer("OpenDbExA", rc));
  void* buffer = nullptr;
  int32_t size = 0;
  rc = GetDbDescription(connection, db, &buffer, &size);
  if (rc != kOk) return refuse(seed.line, seed.database, Answer("GetDbDescription", rc));
  std::string why;
  const std::optional<Dictionary> dict =
      Dictionary::Parse(static_cast<const uint8_t*>(buffer), static_cast<size_t>(size), &why);
  FreePtr(buffer);
  if (!dict) return refuse(seed.line, seed.database, "its dictionary is unreadable: " + why);

  std::vector<Pending> pending;
  for (const SeedTable& table : seed.tables) {
    Pending p;
    if (!SeedRecords(seed, table, *dict, &p.table, p.records, error)) return error;
    ScrambleAccountNames(seed.database, p);
    pending.push_back(std::move(p));
  }

  rc = BeginTransaction(connection, "SEED", 0, nullptr);
  if (rc != kOk) return refuse(seed.line, {}, Answer("BeginTransaction", rc));
  for (Pending& p : pending) {
    for (SeedRecord& r : p.records) {
      void* record = r.image.data();
      rc = NewRec(connection, db, kFirstTableNo + p.table->index, p.table->dataSize, &record);
      if (rc == kOk) continue;
      SeedError failed = refuse(r.line, p.table->name, Answer("NewRec", rc));
      if (rc == kDuplicate) {
        const std::string key = TakenKey(connection, db, *p.table, r.image);
        failed.field = key.empty() ? p.table->name : key;
        failed.reason = "the value of a unique key is taken already";
      }
      EndTransaction(connection, 0);
      return failed;
    }
  }
  rc = EndTransaction(connection, 1);
  if (rc != kOk) return refuse(seed.line, {}, Answer("EndTransaction", rc));
  return std::nullopt;
}

}  // namespace qeldb
