// A fresh station for the end of an instrument test: the instrument-test fixture with the fields
// of the close and the drop, the end results and the placeholder instrument (tests/seed/*.close.seed);
// a measurement map bound to it, both clocks pinned, a recording sender, and readers of the
// stored header, its blob and the row's lock.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "MttStation.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "QelMuszMap2Xml.h"
#include "SaveStation.h"
#include "Win/Clock.h"

namespace closetest {

using modeltest::Id;
using mtttest::kComplete;
using mtttest::kIssuer;

class CloseStation : public kindtest::KindStation {
public:
  CloseStation()
      : KindStation(true, {"NOXKALAP.mtt.seed", "NOXKNAPLO.mtt.seed", "NOXKMUSZER.mtt.seed", "NOXKMUSZER.close.seed",
                           "NOXKNAPLO.close.seed"}) {}
};

// The workplace clock: 2008-06-15 10:00:00 UTC, 12:00:00 in Budapest.
inline int64_t g_workplaceSeconds = 1213524000;
inline int64_t WorkplaceClock() { return g_workplaceSeconds; }

struct Header {
  std::map<std::string, std::string> row;
  std::string remark;  // MEGJEGYZES of the stored map, as read back
  std::string result;  // MERT_ERTEKEK_EREDMENY of the stored map
  std::string Get(const char* field) const {
    const auto it = row.find(field);
    return it == row.end() ? "<nincs>" : it->second;
  }
};

class CloseTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(0, map.Init(station.connection));
    savetest::g_serverSeconds = savetest::kNoon;
    QelTransBase::SetServerClock(savetest::PinnedClock);
    win::SetSystemClock(WorkplaceClock);
    QelMuszMap2Xml::SetCurrent(&sender);
  }
  void TearDown() override {
    QelMuszMap2Xml::SetCurrent(nullptr);
    win::SetSystemClock(nullptr);
    QelTransBase::SetServerClock(nullptr);
    SetModelDeliverable(ModelDeliverable::Station);
  }
  void LoadKind(int kind) {
    std::string err;
    ASSERT_EQ(0, map.LoadCertificateKind(Id(kind), &err)) << err;
  }
  // Kind 1 with the accepted instrument and a remark, and (when asked) a test of the complete
  // vehicle started for the issuer.
  std::string Prepared(bool started) {
    LoadKind(1);
    std::string err;
    EXPECT_TRUE(map.SetValue("MUSZER_GYARISZAM", "200", &err)) << err;
    EXPECT_TRUE(map.SetValue("TANUSITVANYADO_AZON", kIssuer, &err)) << err;
    EXPECT_TRUE(map.SetValue("MEGJEGYZES", "régi", &err)) << err;
    if (started) {
      EXPECT_EQ(0, map.CreateMtt(kComplete, kIssuer));
    }
    return map.GetMeresId();
  }
  std::string Value(const std::string& field) {
    std::string v;
    return map.GetValue(field, &v) ? v : "<nincs>";
  }
  std::map<std::string, std::string> Row(const std::string& id) {
    return mtttest::ReadRow(map.dbNaplo, "MUSZER_TANUSITVANY", "MTT_ID", {{"MTT_ID", id}},
                            {"MTT_STATUS", "MTT_RESULT", "MTT_FORM", "MTT_CLOSED", "GJ_ID"});
  }
  bool Lockable(const std::string& id) { return mtttest::Lockable(station, id); }
  // The header rows with the remark of each stored map.
  std::vector<Header> Headers() {
    std::vector<Header> headers;
    RdmTable t(map.dbMuszer, "XML_BLOB_HEADER");
    t.Select("", 5);
    const char* columns[] = {"XBH_BLOB_ADDR",
                             "XBH_BLOB_SIZE",
                             "GJ_ID",
                             "TAN_ID",
                             "XBH_TYPE",
                             "XBH_STATUS",
                             "XBH_MERES_AZONOSITO_N",
                             "XBH_MERES_AZONOSITO_G",
                             "XBH_MERES_AZONOSITO_S"};
    while (t.Fetch()) {
      Header h;
      for (const char* c : columns) h.row[c] = static_cast<std::string>(t[c]);
      headers.push_back(h);
    }
    for (Header& h : headers) {
      RdmFileBlobFld reader = map.fieldValueBlob;
      const char* text = reader.ReadBlob(std::stoi(h.row["XBH_BLOB_ADDR"]), std::stoi(h.row["XBH_BLOB_SIZE"]), false);
      QelMuszMap stored;
      stored.QelTanusBase::LoadFromText(stored, text ? std::string(text) : std::string());
      if (!stored.GetValue("MEGJEGYZES", &h.remark)) h.remark = "<nincs>";
      if (!stored.GetValue("MERT_ERTEKEK_EREDMENY", &h.result)) h.result = "<nincs>";
    }
    return headers;
  }
  std::string Fingerprint() { return savetest::Fingerprint(station.File()); }
  int Rows(const char* table) { return mtttest::CountRows(map.dbNaplo, table); }

  CloseStation station;
  QelMuszMap map;
  savetest::RecordingSender sender;
};

}  // namespace closetest
