// A fresh station file whose configuration tables hold the kind fixture of tests/seed, the first
// administrator connected, and the row changes that make the fixture's variants.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ModelBuilder.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "SeededStation.h"

namespace kindtest {

using modeltest::Id;
using Fields = std::initializer_list<std::pair<const char*, std::string>>;

// The kind fixture's seed files and then `more`: seed files of tests/seed, or given by absolute path.
inline std::vector<std::string> KindSeeds(const std::vector<std::string>& more) {
  std::vector<std::string> seeds;
  for (const char* db : {"NOXKALAP", "NOXKNAPLO", "NOXKMUSZER"})
    seeds.push_back(std::string(MODEL_SEED_DIR) + "/" + db + ".kind.seed");
  for (const std::string& file : more)
    seeds.push_back(file.front() == '/' ? file : std::string(MODEL_SEED_DIR) + "/" + file);
  return seeds;
}

class KindStation : public qeltest::SeededStation {
public:
  // `more`: further seed files loaded after the kind fixture; unseeded, the station stays as the
  // tool made it.
  explicit KindStation(bool seeded = true, const std::vector<std::string>& more = {})
      : SeededStation(seeded ? KindSeeds(more) : std::vector<std::string>{}) {}
};

// A new row of the table, the named fields set, the rest empty.
inline void Add(DbDescription& db, const char* table, Fields fields) {
  RdmTable t(db, table);
  t.ClearRecBuffer();
  for (const auto& [name, value] : fields) t[name] = value;
  t.Append();
}

// Deletes every row whose key holds the values; answers how many went.
inline int Remove(DbDescription& db, const char* table, const char* key, Fields keyValues) {
  RdmTable t(db, table);
  int removed = 0;
  for (;;) {
    for (const auto& [name, value] : keyValues) t[name] = value;
    if (!t.Find(key)) return removed;
    t.Delete(true);
    ++removed;
  }
}

// Sets one field of the first row whose key holds the values.
inline void Change(DbDescription& db, const char* table, const char* key, Fields keyValues, const char* field,
                   const std::string& value) {
  RdmTable t(db, table);
  for (const auto& [name, v] : keyValues) t[name] = v;
  if (!t.Find(key)) throw std::runtime_error(std::string("no row to change in ") + table);
  t[field] = value;
  t.Update(true);
}

// The station with a measurement map bound to it.
class KindTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(0, map.Init(station.connection)); }
  std::string Load(const std::string& kind, int expected) {
    std::string err = "elozo";
    EXPECT_EQ(expected, map.LoadCertificateKind(kind, &err)) << err;
    return err;
  }
  std::string Val(const std::string& c, const std::string& k, const std::string& s) const {
    const std::string* v = map.FindValue(c, k, s);
    return v ? *v : "<nincs>";
  }

  KindStation station;
  QelMuszMap map;
};

}  // namespace kindtest
