// The report header block against fresh stations: keys in any case, upper-cased values, the
// partner scan (deleted rows, the last matching row, a missing address or county) and loading
// that drops what was set before.
#include "FieldText.h"
#include "Printheader.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "DbHandler/DbHandler.h"
#include "DbSchema/NOXKALAP.h"
#include "DbSchema/NOXKNAPLO.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "QelUtils/QelExcept.h"
#include "UserStation.h"
#include "Vcl/MessageBox.h"

namespace printheader_test {

using Partner = dbs::noxkalap::PARTNER;
using Cimek = dbs::noxkalap::CIMEK;
using Megyekod = dbs::noxknaplo::MEGYEKOD;

template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  fieldtext::SetText(field, text);
}

std::string Code(int n) { return std::string(22, '0') + static_cast<char>('0' + n); }

class PrintHeader : public ::testing::Test {
protected:
  void SetUp() override {
    vcl::MessageBoxService::Instance().Reset();
    connection = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
    ASSERT_NE(0, connection);
    db = std::make_unique<DbHandler>(connection);
    ASSERT_EQ(0, db->OpenDb(21));
    ASSERT_EQ(0, db->OpenDb(22));
  }
  void TearDown() override { vcl::MessageBoxService::Instance().Reset(); }

  void AddPartner(const std::string& id, int type, const std::string& name, const std::string& azon,
                  const std::string& county, const std::string& address, bool deleted = false) {
    Partner p{};
    Put(p.PAR_ID, id);
    Put(p.PAT_ID, Code(type));
    Put(p.PAR_NEV, name);
    Put(p.PAR_AZONOSITO, azon);
    Put(p.MEK_ID, county);
    Put(p.CIM_ID, address);
    if (deleted) p.PAR_TOROLT = 'T';
    ASSERT_EQ(0, db->NewRec(21, p, Partner::kRecNo));
  }
  void AddAddress(const std::string& id, const std::string& zip, const std::string& town, const std::string& street,
                  const std::string& number) {
    Cimek c{};
    Put(c.CIM_ID, id);
    Put(c.CIM_IRSZAM, zip);
    Put(c.CIM_TELEPULES, town);
    Put(c.CIM_KOZTER, street);
    Put(c.CIM_HAZSZAM, number);
    ASSERT_EQ(0, db->NewRec(21, c, Cimek::kRecNo));
  }
  void AddCounty(const std::string& id, const std::string& code) {
    Megyekod m{};
    Put(m.MEK_ID, id);
    Put(m.MEK_RKOD, code);
    ASSERT_EQ(0, db->NewRec(22, m, Megyekod::kRecNo));
  }

  clitest::UserStation station;
  int32_t connection = 0;
  std::unique_ptr<DbHandler> db;
};

TEST_F(PrintHeader, KeysAreFoundInAnyCaseAndValuesAreStoredInCapitals) {
  TPrintHeader header;
  EXPECT_FALSE(header.SetValue("title", "Összevont összesítő"));
  EXPECT_EQ("ÖSSZEVONT ÖSSZESÍTŐ", header.GetValue("TITLE"));
  EXPECT_EQ("ÖSSZEVONT ÖSSZESÍTŐ", header.GetValue("Title"));
  EXPECT_TRUE(header.SetValue("TiTle", "második"));
  EXPECT_EQ("MÁSODIK", header.GetValue("title"));
  EXPECT_EQ("", header.GetValue("NINCS"));
  EXPECT_EQ(1u, header.Fields().size()) << "an absent key read back is not created";
}

TEST_F(PrintHeader, LoadReadsTheStationDropsEarlierKeysAndKeepsTheStationTextsAsRead) {
  AddCounty("MEK-1", "CS");
  AddAddress("CIM-1", "6723", "Szeged", "", "3.");
  AddPartner("P-BODY", 2, "Hatóság", "D01", "", "");
  AddPartner("P-OLD", 1, "Régi állomás", "T00", "", "", true);
  AddPartner("P-1", 1, "Első állomás", "T01", "", "");
  AddPartner("P-2", 1, "Próba állomás", "T02", "MEK-1", "CIM-1");
  TPrintHeader header;
  header.SetValue("TITLE", "elveszik");
  ASSERT_EQ(0, header.Load("Cím", connection));
  EXPECT_EQ("Cím", header.Title());
  EXPECT_EQ("", header.GetValue("TITLE"));
  for (const char* key : {"NEV", "nev", "Nev"}) EXPECT_EQ("Próba állomás", header.GetValue(key)) << key;
  EXPECT_EQ("P-2", header.GetValue("PAR_ID"));
  EXPECT_EQ("CSD01T02", header.GetValue("TARN_AZON"));
  EXPECT_EQ("6723 Szeged  3.", header.GetValue("CIM")) << "an empty street keeps its blanks";
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
}

TEST_F(PrintHeader, AFailedReadIsShownWithItsCodeAndAnswers1) {
  AddPartner("P-1", 1, "Első állomás", "T01", "", "");
  auto* failRead = reinterpret_cast<QelDbFn_FailNthRead*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthRead"));
  ASSERT_NE(nullptr, failRead) << "the library has no failure switch";
  // The reads of the load fail in turn until one reaches the partner rows.
  int failing = 0;
  for (int nth = 1; nth <= 10 && failing == 0; ++nth) {
    vcl::MessageBoxService::Instance().Reset();
    TPrintHeader header;
    ASSERT_EQ(0, failRead(connection, nth, 10011));
    int rc = 0;
    try {
      rc = header.Load("Cím", connection);
    } catch (const QelExceptBase&) {
      // Opening the table spaces passes its failures to the caller.
      rc = 0;
    }
    ASSERT_EQ(0, failRead(connection, 0, 0));
    if (rc == 0) continue;
    failing = nth;
    EXPECT_EQ(1, rc);
    const auto& boxes = vcl::MessageBoxService::Instance().Records();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Hiba történt!", boxes[0].caption);
    EXPECT_EQ(0u, boxes[0].text.rfind("Fájl olvasási hiba!\n", 0)) << boxes[0].text;
    EXPECT_NE(std::string::npos, boxes[0].text.find("Hibakód:\t10011\n")) << boxes[0].text;
  }
  EXPECT_NE(0, failing) << "no failing read reached the header";
}

TEST_F(PrintHeader, WithoutAStationPartnerTheTextsAreEmptyAndTheIdentifierIsTheBodysPart) {
  AddPartner("P-BODY", 2, "Hatóság", "D01", "", "");
  TPrintHeader header;
  ASSERT_EQ(0, header.Load("", connection));
  EXPECT_EQ("", header.GetValue("NEV"));
  EXPECT_EQ("", header.GetValue("PAR_ID"));
  EXPECT_EQ("D01", header.GetValue("TARN_AZON"));
  EXPECT_EQ("", header.GetValue("CIM"));
  EXPECT_EQ(4u, header.Fields().size());
}

TEST_F(PrintHeader, ADeletedStationPartnerIsNeverUsedAndAnAddressWithAnEmptyIdAnswersTheEmptyOne) {
  AddPartner("P-BODY", 2, "Hatóság", "D01", "", "");
  AddPartner("P-DEL", 1, "Törölt", "T09", "", "", true);
  AddAddress("", "1000", "Üres", "utca", "1");
  TPrintHeader header;
  ASSERT_EQ(0, header.Load("", connection));
  EXPECT_EQ("", header.GetValue("NEV"));
  EXPECT_EQ("D01", header.GetValue("TARN_AZON"));
  EXPECT_EQ("1000 Üres utca 1", header.GetValue("CIM"));
}

TEST_F(PrintHeader, ACountyWithoutItsRowGivesAnIdentifierWithoutTheCountyCode) {
  AddPartner("P-1", 1, "Állomás", "T01", "MEK-X", "");
  TPrintHeader header;
  ASSERT_EQ(0, header.Load("", connection));
  EXPECT_EQ("T01", header.GetValue("TARN_AZON"));
  EXPECT_EQ("Állomás", header.GetValue("NEV"));
}

}  // namespace printheader_test
