// A fresh station for instrument tests: the kind fixture with the fields of a test, an instrument
// that passes its check, issuers, clerks, clients, vehicles and validity links (tests/seed/*.mtt.seed);
// a measurement map bound to it, the server clock pinned, and readers of the stored rows.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DbHandler/DbHandler.h"
#include "KindStation.h"
#include "ModelVariant.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "SaveStation.h"

namespace mtttest {

using modeltest::Id;

// The vehicles of the fixture: complete, owner link ended, owner without payment type, no owner.
inline const std::string kComplete = Id(31), kEnded = Id(32), kUnpaid = Id(33), kOwnerless = Id(34);
inline const std::string kIssuer = Id(81);

class MttStation : public kindtest::KindStation {
public:
  MttStation() : KindStation(true, {"NOXKALAP.mtt.seed", "NOXKNAPLO.mtt.seed", "NOXKMUSZER.mtt.seed"}) {}
};

// The columns of the row with the key's values; empty when there is none.
inline std::map<std::string, std::string> ReadRow(DbDescription& db, const char* table, const char* key,
                                                  kindtest::Fields keyValues, const std::vector<const char*>& columns) {
  RdmTable t(db, table);
  t.ClearRecBuffer();
  for (const auto& [name, value] : keyValues) t[name] = value;
  std::map<std::string, std::string> row;
  if (!t.Find(key)) return row;
  for (const char* c : columns) row[c] = static_cast<std::string>(t[c]);
  return row;
}

inline int CountRows(DbDescription& db, const char* table) {
  RdmTable t(db, table);
  t.Select("", 5);
  int n = 0;
  while (t.Fetch()) ++n;
  return n;
}

// The stored value and mark of a field of the certificate; "<nincs>" when there is no row.
inline std::string Stored(DbDescription& db, const std::string& mttId, const std::string& field) {
  const auto row = ReadRow(db, "MUSZERTAN_TAN_MEZO", "MTT_NAME", {{"MTT_ID", mttId}, {"MTM_NAME", field}},
                           {"MTTM_ERTEK", "HASHMARK"});
  return row.empty() ? "<nincs>" : row.at("MTTM_ERTEK") + "|" + row.at("HASHMARK");
}

// Whether another workplace of the station could lock the row now (and gives it back).
inline bool Lockable(clitest::UserStation& station, const std::string& id) {
  QelMuszMap other;
  if (other.Init(station.Connect(clitest::kAdminName, clitest::kAdminPassword)) != 0) return false;
  RdmTable t(other.dbNaplo, "MUSZER_TANUSITVANY");
  std::string holder;
  const bool locked = t.LockRecord(DbHandler::RecordCounter(id), holder);
  if (locked) t.UnlockRecord(DbHandler::RecordCounter(id));
  return locked;
}

// A child workplace's map: connected, bound and kind 1 loaded; 0, or the step that failed (2 to 4).
inline int OtherWorkplace(QelMuszMap& map) {
  const int32_t connection = clitest::ConnectWorkplace(clitest::kAdminName, clitest::kAdminPassword);
  if (connection == 0) return 2;
  if (map.Init(connection) != 0) return 3;
  std::string err;
  return map.LoadCertificateKind(Id(1), &err) != 0 ? 4 : 0;
}

class MttTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(0, map.Init(station.connection));
    savetest::g_serverSeconds = savetest::kNoon;
    QelTransBase::SetServerClock(savetest::PinnedClock);
  }
  void TearDown() override {
    QelTransBase::SetServerClock(nullptr);
    SetModelDeliverable(ModelDeliverable::Station);
  }
  void LoadKind(int kind) {
    std::string err;
    ASSERT_EQ(0, map.LoadCertificateKind(Id(kind), &err)) << err;
  }
  // Kind 1 loaded, the instrument that passes its check chosen and a test of the complete
  // vehicle started.
  std::string Started() {
    LoadKind(1);
    std::string err;
    EXPECT_TRUE(map.SetValue("MUSZER_GYARISZAM", "200", &err)) << err;
    EXPECT_EQ(0, map.CreateMtt(kComplete, kIssuer));
    return map.GetMeresId();
  }
  std::string Value(const std::string& field) {
    std::string v;
    return map.GetValue(field, &v) ? v : "<nincs>";
  }
  int Blocks() const { return savetest::CommittedRows(station.File(), "qeldb_fileblob"); }

  MttStation station;
  QelMuszMap map;
};

}  // namespace mtttest
