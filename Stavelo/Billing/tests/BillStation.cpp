// The billing tests' station: seeds loaded by the creation tool, then the login and the modules.
#include "BillStation.h"

#include "QelTest.h"
#include "RunTool.h"
#include "SeedText.h"
#include "SharedOnStation.h"
#include "StationCache.h"
#include "TableRows.h"
#include "Vcl/MessageBox.h"

namespace billtest {

namespace {

// Gives each billing test a seeded station and direct access to the rows billing writes. SetUp
// only prepares the clock and the message boxes. Open or OpenFiles must then fill the station
// file, log in and build the billing module, and only after that do the row helpers work, as they
// go through the shared module's handler. The clock's time and failure code are process-wide, so
// SetUp puts both back before every test.
uint32_t gNow = k20080615At10;
int gClockCode = 0;

// A failure code is returned without touching the output, so a caller must test the result before
// using the time.
int TestClock(int32_t, uint32_t* seconds) {
  if (gClockCode != 0) return gClockCode;
  *seconds = gNow;
  return 0;
}

}  // namespace

void SetClock(uint32_t seconds) { gNow = seconds; }
void FailClock(int code) { gClockCode = code; }

void ExpectSeededInvoiceHeader(const billing::Szamla_Fej& h) {
  using billing::Text;
  EXPECT_EQ(h.SZF_KELT, h.SZF_TELJESITES);
  EXPECT_EQ(h.SZF_KELT, h.SZF_FIZETES);
  // The net is the two stock items, 1000 + 500; with 375 of tax, a quarter of it, the gross is
  // 1875.
  EXPECT_EQ(1500, h.SZF_NETTO);
  EXPECT_EQ(375, h.SZF_AFA);
  EXPECT_EQ(1875, h.SZF_BRUTTO);
  EXPECT_EQ("Kovács János", Text(h.SZF_UF_NEV));
  EXPECT_EQ("6723", Text(h.SZF_UF_IRSZ));
  EXPECT_EQ("Szeged", Text(h.SZF_UF_TELEPUL));
  EXPECT_EQ("Petőfi utca 3.", Text(h.SZF_UF_KOZTERHSZ));
  EXPECT_EQ("U001", Text(h.SZF_UGYINT_KOD));
  EXPECT_EQ("Ügyintéző Ilona", Text(h.SZF_UGYINT_NEV));
  EXPECT_EQ("ABC123", Text(h.SZF_RENDSZAM));
  EXPECT_EQ(123456, h.SZF_KMALLAS);
  EXPECT_EQ("00000000000000000000003", Text(h.UBFT_ID)) << "the owner's payer type";
}

void BillStation::SetUp() {
  vcl::MessageBoxService::Instance().Reset();
  SetClock(k20080615At10);
  FailClock(0);
  DbHandler::SetServerClock(TestClock);
}

void BillStation::TearDown() {
  DbHandler::SetServerClock(nullptr);
  vcl::MessageBoxService::Instance().Reset();
}

// The seed files go in first, so extra texts can refer to their rows, and all are loaded before
// the login. A failed ASSERT returns from this function only.
void BillStation::Open(const std::vector<std::string>& extraSeeds) {
  std::vector<std::string> seeds;
  for (const char* name : {"NOXKALAP.bill.seed", "NOXKNAPLO.bill.seed", "NOXKRAKT.bill.seed"})
    seeds.push_back(std::string(BILL_TEST_SEEDS) + "/" + name);
  ASSERT_TRUE(qeltest::LoadSeeds(QELCLI_TEST_CREATE_TOOL, seeds, station->File()));
  for (const std::string& text : extraSeeds) ASSERT_TRUE(SeedText(text)) << text;
  OpenFiles({});
}

void BillStation::OpenFiles(const std::vector<std::string>& seedPaths) {
  ASSERT_NO_FATAL_FAILURE(qeltest::OpenSharedOnStation(
      *station, seedPaths, {billing::kAlap, billing::kNaplo, billing::kRakt}, shared, connection));
  // The module keeps working over the raw pointer, so it is built after the shared module and must
  // be dropped before it.
  bill = std::make_unique<TdmBill>(shared.get());
}

void BillStation::Reopen() {
  // Users go before what they use: billing, shared module, station. Resetting the station first
  // also ends the old one before the new one is constructed, which plain assignment would not do.
  bill.reset();
  shared.reset();
  station.reset();
  station = std::make_unique<clitest::UserStation>();
  SetClock(k20080615At10);
  FailClock(0);
  Open();
}

bool BillStation::SeedText(const std::string& text) {
  static qeltest::TempDir seeds{"billseed"};
  return qeltest::LoadSeedText(seeds, text, station->File());
}

Written BillStation::Stored() {
  Written w;
  using namespace billing;
  w.headers = qeltest::AllRows<Szamla_Fej>(Db(), kNaplo);
  w.items = qeltest::AllRows<Szamla_Tetel>(Db(), kNaplo);
  w.links = qeltest::AllRows<Szamlaf_Tan>(Db(), kNaplo);
  w.stockLinks = qeltest::AllRows<Keszlei_Szamlatet>(Db(), kNaplo);
  return w;
}

void BillStation::AddPiece(const char* kelId, const char* cikId, const char* number, double quantity) {
  billing::Keszlet_Leiro piece{};
  billing::SetText(piece.KEL_ID, kelId);
  billing::SetText(piece.CIK_ID, cikId);
  billing::SetText(piece.KEL_EGYAZON, number);
  piece.KEL_MENNYI = quantity;
  Add(billing::kRakt, piece);
}

// The value is the next number times 100 plus the two-digit year: 1208 gives number 12 of 2008,
// and each invoice adds 100. A failed lookup is reported but does not stop the test.
int32_t BillStation::Counter() {
  billing::Partner site{};
  billing::SetText(site.PAR_ID, "PAR-TELEP");
  EXPECT_EQ(0, Db().FindRec(billing::kAlap, site, site.kRecNo, billing::Partner::Fld::PAR_ID));
  return site.PAR_SZAMLASZAM;
}

void BillStation::SetCounter(int32_t value) {
  Change<billing::Partner>(billing::kAlap, "PAR-TELEP", billing::Partner::Fld::PAR_ID,
                           [value](billing::Partner& p) { p.PAR_SZAMLASZAM = value; });
}

billing::Szamla_Fej BillStation::Header(const std::string& id) {
  billing::Szamla_Fej rec{};
  billing::SetText(rec.SZF_ID, id);
  EXPECT_EQ(0, Db().FindRec(billing::kNaplo, rec, rec.kRecNo, billing::Szamla_Fej::Fld::SZF_ID)) << id;
  return rec;
}

// The result code is not checked, so callers assert the size or use at(0), which throws on an
// empty list.
std::vector<billing::Szamla_Tetel> BillStation::Items(const std::string& szfId) {
  billing::Szamla_Tetel key{};
  billing::SetText(key.SZF_ID, szfId);
  std::vector<billing::Szamla_Tetel> rows;
  Db().FindList(billing::kNaplo, key, rows, key.kRecNo, billing::Szamla_Tetel::Fld::SZF_ID);
  return rows;
}

std::vector<billing::Keszlei_Szamlatet> BillStation::StockLinks(const std::string& szeId) {
  billing::Keszlei_Szamlatet key{};
  billing::SetText(key.SZE_ID, szeId);
  std::vector<billing::Keszlei_Szamlatet> rows;
  Db().FindList(billing::kNaplo, key, rows, key.kRecNo, billing::Keszlei_Szamlatet::Fld::SZE_ID);
  return rows;
}

}  // namespace billtest
