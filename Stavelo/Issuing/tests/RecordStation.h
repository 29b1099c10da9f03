// The measurement records' test station: the demo station from the demo seed files, the first
// user logged in, the shared data module with the station's databases open, the certificate
// context loaded with a demo vehicle, clerk and issuer, a recording sender, pinned clocks, and
// the stored records read back by a second connection.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DbHandler/DbHandler.h"
#include "DemoSeeds.h"
#include "FieldText.h"
#include "MeasurementRecord.h"
#include "QelCliStl/RdmFileBlobFld.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap2Xml.h"
#include "QelTest.h"
#include "RunTool.h"
#include "ServerLogin.h"
#include "StationCache.h"
#include "TdmShared.h"
#include "UserStation.h"
#include "Utanusitvanybase.h"
#include "Vcl/MessageBox.h"
#include "Win/Clock.h"

namespace recordtest {

using measurement_record::Code;

// 2026-12-15 09:00 local time.
inline constexpr int64_t kWorkplaceNow = 1797321600;
inline int64_t g_workplace = kWorkplaceNow;
inline int64_t WorkplaceClock() { return g_workplace; }

inline constexpr const char* kPetrolVehicle = "00000000000000000000501";
inline constexpr const char* kDieselVehicle = "00000000000000000000502";
inline constexpr const char* kUncatalysedVehicle = "00000000000000000000503";
inline constexpr const char* kClerk = "00000000000000000000303";
inline constexpr const char* kIssuer = "00000000000000000000301";

class RecordingSender : public QelMuszMap2Xml {
public:
  bool SendRecord(long id, std::string*, std::string*, int, int) override {
    sent.push_back(id);
    return true;
  }
  std::vector<long> sent;
};

// One stored record: its header's columns and the map its blob holds.
struct StoredRecord {
  int64_t sentAt = -1;
  std::string tanId, sheet;
  QelMuszMap map;
  std::string Field(const std::string& name) {
    std::string value;
    return map.GetValue(name, &value) ? value : "<none>";
  }
};

class RecordStation : public ::testing::Test {
protected:
  void SetUp() override {
    vcl::MessageBoxService::Instance().Reset();
    g_workplace = kWorkplaceNow;
    win::SetSystemClock(WorkplaceClock);
    connection = qeltest::LogInOnFileOrServer(station, server, qeltest::DemoSeeds(DEMO_SEED_DIR));
    ASSERT_NE(0, connection);
    shared = std::make_unique<TdmShared>();
    shared->SetConnection(connection);
    for (int kind : {21, 22, 23}) ASSERT_EQ(0, Db().OpenDb(kind));
    context = std::make_unique<TTanusitvanyBase>(shared.get());
    QelMuszMap2Xml::SetCurrent(&sender);
    services.setInstrumentSerial = [this](QelMuszMap& map) { context->SetInstrumentSerial(map); };
    services.showError = [this](const std::string& caption, const std::string& text) {
      errors.emplace_back(caption, text);
    };
  }
  void TearDown() override {
    QelMuszMap2Xml::SetCurrent(nullptr);
    win::SetSystemClock(nullptr);
    vcl::MessageBoxService::Instance().Reset();
  }

  DbHandler& Db() { return *shared->GetDbHandler(); }

  // The context of a demo vehicle with the demo clerk, issuer, petrol log and its first certificate.
  measurement_record::Context Load(const std::string& vehicleId) {
    EXPECT_EQ(0, context->LoadVehicle(vehicleId));
    EXPECT_EQ(0, context->LoadClerk(kClerk));
    EXPECT_EQ(0, context->LoadIssuer(kIssuer));
    fieldtext::SetText(context->Naplo_.NAP_ID, "00000000000000000000702");
    fieldtext::SetText(context->Naplo_.NAP_SZAM, "B0501231000126");
    fieldtext::SetText(context->Tanusitvany_.TAN_ID, "00000000000000000000811");
    fieldtext::SetText(context->Tanusitvany_.PLASZ_ID, Code(1));
    context->BesorolasNev = "Benzines, szabályozott katalizátoros";
    return measurement_record::Context::Of(*context);
  }

  int Begin() { return Db().BeginTransaction("record test"); }
  int End(bool commit) { return Db().EndTransaction(commit); }

  // The site's certificate counter.
  int32_t Counter() {
    dbs::noxkalap::PARTNER site{};
    fieldtext::SetText(site.PAR_ID, "00000000000000000000102");
    EXPECT_EQ(0, Db().FindRec(21, site, site.kRecNo, dbs::noxkalap::PARTNER::Fld::PAR_ID));
    return site.PAR_TANSZAM;
  }
  void SetCounter(int32_t value) {
    dbs::noxkalap::PARTNER site{};
    fieldtext::SetText(site.PAR_ID, "00000000000000000000102");
    ASSERT_EQ(0, Db().FindRec(21, site, site.kRecNo, dbs::noxkalap::PARTNER::Fld::PAR_ID));
    site.PAR_TANSZAM = value;
    ASSERT_EQ(0, Db().ModRec(21, site, site.kRecNo, dbs::noxkalap::PARTNER::Fld::PAR_ID));
  }

  // A statement run on the station file past the library (fixtures the seeds cannot express).
  // The station's text collation comes from the library's SQLite extension.
  bool Sql(const std::string& statement) {
    sqlite3* db = nullptr;
    char* message = nullptr;
    const bool done = sqlite3_open(station.File().c_str(), &db) == SQLITE_OK &&
                      sqlite3_enable_load_extension(db, 1) == SQLITE_OK &&
                      sqlite3_load_extension(db, QEL_COLLATION_MODULE, nullptr, &message) == SQLITE_OK &&
                      sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!done) ADD_FAILURE() << statement << ": " << (message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    sqlite3_close(db);
    return done;
  }

  // Every stored record, oldest first, read through the library by another connection (so only
  // what was committed).
  std::vector<std::unique_ptr<StoredRecord>> Stored() {
    std::vector<std::unique_ptr<StoredRecord>> out;
    const int32_t other = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
    QelMuszMap reader;
    if (other == 0 || reader.Init(other) != 0) {
      ADD_FAILURE() << "no second connection";
      return out;
    }
    RdmTable headers(reader.dbMuszer, "XML_BLOB_HEADER");
    RdmFileBlobFld blob(headers, "NOXMUSZER", "XBH_BLOB_ADDR", "XBH_BLOB_SIZE", true);
    headers.Select("", 5);
    while (headers.Fetch()) {
      auto r = std::make_unique<StoredRecord>();
      r->sentAt = static_cast<int64_t>(static_cast<double>(headers["XBH_SENT_DTM"]));
      r->tanId = std::string(headers["TAN_ID"]);
      r->sheet = std::string(headers["XBH_IGLAPSZAM"]);
      std::string text;
      EXPECT_TRUE(blob.Read(text, false));
      r->map.LoadFromText(r->map, text);
      out.push_back(std::move(r));
    }
    return out;
  }

  clitest::UserStation station;
  // Set before SetUp: the address of a seeded server station to work on instead of the file (made
  // all the same, unseeded: it lends the installation's settings).
  std::string server;
  int32_t connection = 0;
  std::unique_ptr<TdmShared> shared;
  std::unique_ptr<TTanusitvanyBase> context;
  RecordingSender sender;
  measurement_record::Services services;
  std::vector<std::pair<std::string, std::string>> errors;
};

}  // namespace recordtest
