// The receipt summary's engine against stations seeded per test: the kind of each receipt, the
// item a receipt becomes, the partner block, both queries and the print order.
#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "CutReportTexts.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/IniHandler.h"
#include "QelUtils/QelExcept.h"
#include "ReceiptRows.h"
#include "SummaryStation.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MessageBox.h"
#include "Win/DataFolder.h"
#include "qr_BizOssz.h"
#include "rdm_BizOssz.h"

namespace {

using receipttest::Rows;
using summarytest::Id;
using summarytest::LocalStamp;

const std::string kOpen = Id(1);
const std::string kClosed = Id(2);

class ReceiptSummary : public summarytest::SummaryStation {
protected:
  void Start(const Rows& rows) { summarytest::SummaryStation::Start(rows.Seed()); }
  std::unique_ptr<RdmBizOssz> Engine() { return std::make_unique<RdmBizOssz>(&shared->GetDbDescMap()); }
  // The partner row of that type removed, or only its address cut.
  void Partner(const std::string& type, bool keepRow) {
    RdmTable partner(*shared->GetDbDescMap().GetDescriptor("NOXKALAP"), "PARTNER");
    partner["PAT_ID"] = type;
    ASSERT_TRUE(partner.Find("PAT_ID"));
    if (keepRow) {
      partner["CIM_ID"] = "NOADDRESS";
      ASSERT_TRUE(partner.Update());
    } else {
      ASSERT_TRUE(partner.Delete());
    }
  }
  static qelDate::QelDate Day(int y, int m, int d) { return qelDate::QelDate(y, m, d); }
  // The period query over March 2024.
  bool March(unsigned char state, BizOsszHead& head) {
    return Engine()->LoadType(Day(2024, 3, 1), Day(2024, 3, 31), state, head);
  }
};

// One certificate per case: its replacement, flag and qualification and what its receipt sold
// decide the kind and the proof-sheet column.
TEST_F(ReceiptSummary, KindOfEachReceipt) {
  struct Case {
    const char* name;
    std::string pot;  // empty: no replacement row
    bool first;
    std::string min;
    std::vector<std::string> sold;  // identifiers of stock sold; "-" an item without stock
    TanTip tip;
    std::string egyAzon;
  };
  const std::vector<Case> cases = {
      {"proof sheet replacement though a sheet was sold", Id(1), false, "\"\"", {"IG1"}, ttIglapPotlas, "IG1"},
      {"plaque replacement", Id(2), false, "\"\"", {}, ttPlakettPotlas, "Plakett pótlás"},
      {"other replacement passes to the items", Id(9), false, "\"\"", {"IG2"}, ttKiadas, "IG2"},
      {"first registration", "", true, "\"\"", {"IG3"}, ttElsoForg, "IG3"},
      {"first registration, only skipped identifiers", "", true, "\"\"", {"0"}, ttElsoForg, "Első forgalomba helyezés"},
      {"proof sheet replacement, no sheet sold", Id(1), false, "\"\"", {}, ttIglapPotlas, "Igazolólap pótlás"},
      {"issue", "", false, "\"\"", {"IG4"}, ttKiadas, "IG4"},
      {"failed test", "", false, Id(3), {"-"}, ttSikertelen, "Sikertelen vizsgálat"},
      {"measurement only", "", false, Id(4), {}, ttCsakMeres, "Csak mérés"},
      {"measurement only, empty qualification", "", false, "\"\"", {}, ttCsakMeres, "Csak mérés"},
      {"last identifier wins, 0 and empty skipped", "", false, "\"\"", {"IG5", "IG6", "0", ""}, ttKiadas, "IG6"},
      {"only skipped identifiers", "", false, "\"\"", {"0", ""}, ttKiadas, "Tanúsítvány kiadás"},
  };
  Rows rows;
  rows.Log("L1", kOpen, "B1");
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const std::string n = std::to_string(i);
    rows.Cert("T" + n, "L1", c.min, c.first);
    if (!c.pot.empty()) rows.Repl(c.pot, "T" + n);
    // Receipt numbers keep the cases in order.
    rows.Receipt("S" + n, "\"SZ" + std::string(12, '0') + (i < 10 ? "0" : "") + n + "\"", LocalStamp(2024, 3, 5, 10),
                 "1000");
    rows.Bill("S" + n, "T" + n);
    for (size_t k = 0; k < c.sold.size(); ++k) {
      const std::string item = "E" + n + "_" + std::to_string(k);
      if (c.sold[k] == "-")
        rows.Sold(item, "S" + n);
      else
        rows.Sold(item, "S" + n, "K" + n + "_" + std::to_string(k), c.sold[k]);
    }
  }
  Start(rows);
  BizOsszHead head;
  ASSERT_TRUE(March(0, head));
  ASSERT_EQ(cases.size(), head.Items.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(cases[i].tip, head.Items[i].Tip);
    EXPECT_EQ(cases[i].egyAzon, head.Items[i].EgyAzon);
  }
  // The printout names each kind whole in its row, inside the cell.
  TqrBizOssz report;
  report.SetData(head);
  const report::Document doc = report.QuickRep->Prepare();
  for (const Case& c : cases) EXPECT_LE(1, summarytest::Count(doc, c.egyAzon)) << c.name;
  EXPECT_EQ(std::vector<std::string>{}, qeltest::CutReportTexts(doc, "IDŐSZAKOS PÉNZTÁRÖSSZESÍTŐ"));
}

// A cancelling receipt: its original under the same link or only in the receipt table; an
// original that is nowhere stops the summary at the engine's position.
TEST_F(ReceiptSummary, CancellingReceipts) {
  Rows rows;
  rows.Log("L1", kOpen, "B1").Cert("T1", "L1").Cert("T2", "L1");
  rows.Receipt("S1", "SZ0000000000001", LocalStamp(2024, 3, 5), "1500");
  rows.Receipt("S2", "SZ0000000000002", LocalStamp(2024, 3, 6), "1500", "S1");
  rows.Receipt("S3", "SZ0000000000003", "0", "200");
  rows.Bill("S1", "T1").Bill("S2", "T2");
  {
    Start(rows);
    BizOsszHead head;
    ASSERT_TRUE(Engine()->LoadNap("L1", head));
    ASSERT_EQ(2u, head.Items.size());
    EXPECT_EQ("", head.Items[0].StornoSzamlaSzam);
    EXPECT_EQ(1500, head.Items[0].Netto);
    EXPECT_EQ("SZ0000000000001", head.Items[1].StornoSzamlaSzam);
    EXPECT_EQ(-1500, head.Items[1].Netto);
    EXPECT_EQ(0, head.Osszesen);
    EXPECT_EQ(0, head.TypeItems.at(ttCsakMeres).Osszeg);
  }
}

TEST_F(ReceiptSummary, CancelledReceiptNowhereStops) {
  Rows rows;
  rows.Log("L1", kOpen, "B1").Cert("T1", "L1");
  rows.Receipt("S2", "SZ0000000000002", LocalStamp(2024, 3, 6), "1500", "NOWHERE");
  rows.Bill("S2", "T1");
  Start(rows);
  BizOsszHead head;
  try {
    Engine()->LoadNap("L1", head);
    FAIL() << "no error";
  } catch (const QelExceptBaseArg& e) {
    EXPECT_EQ(17, e.GetCode());
    ASSERT_EQ(2u, e.GetArgs().size());
    EXPECT_EQ("SZAMLA_FEJ.SZF_ID", e.GetArgs()[0]);
    EXPECT_EQ("NOWHERE", e.GetArgs()[1]);
    EXPECT_EQ(197, e.GetPosition().line);
    EXPECT_EQ(std::string("NoxkShared/rdm_BizOssz"), e.GetPosition().file);
  }
}

// A receipt without a date is an item of the per-log query with an empty date.
TEST_F(ReceiptSummary, ReceiptWithoutDate) {
  Rows rows;
  rows.Log("L1", kOpen, "B1").Cert("T1", "L1");
  rows.Receipt("S1", "SZ0000000000001", "0", "200").Bill("S1", "T1");
  Start(rows);
  BizOsszHead head;
  ASSERT_TRUE(Engine()->LoadNap("L1", head));
  ASSERT_EQ(1u, head.Items.size());
  EXPECT_TRUE(head.Items[0].Kelt.IsEmpty());
  EXPECT_EQ("Napló száma: B1", head.Idoszak);
  BizOsszHead period;
  EXPECT_FALSE(March(0, period));
}

// Both partner rows of the test station: identifiers joined, the site's name and address.
TEST_F(ReceiptSummary, PartnerBlock) {
  Start(Rows{});
  BizOsszHead head;
  auto engine = Engine();
  engine->FillPartner(head);
  EXPECT_EQ("F02T01", head.ParAzon);
  EXPECT_EQ("F02T01", engine->ParAzon);
  EXPECT_EQ("Próba Telephely Kft.", head.ParNev);
  EXPECT_EQ("6722. Szeged, Tisza Lajos körút 5/B", head.ParCim);

  Partner(Id(1), true);
  BizOsszHead noAddress;
  Engine()->FillPartner(noAddress);
  EXPECT_EQ("Próba Telephely Kft.", noAddress.ParNev);
  EXPECT_EQ("", noAddress.ParCim);
}

TEST_F(ReceiptSummary, StationWithoutSiteStops) {
  Start(Rows{});
  Partner(Id(1), false);
  BizOsszHead head;
  try {
    Engine()->FillPartner(head);
    FAIL() << "no error";
  } catch (const QelExceptBaseArg& e) {
    EXPECT_EQ(17, e.GetCode());
    ASSERT_EQ(2u, e.GetArgs().size());
    EXPECT_EQ("PARTNER.PAT_ID", e.GetArgs()[0]);
    EXPECT_EQ(Id(1), e.GetArgs()[1]);
    EXPECT_EQ(240, e.GetPosition().line);
  }
}

// Without the station's partner row the identifier comes from the coded "Edi.ini" of the data
// folder: section and key in any letter case, an empty value no error; a missing file, section
// or key stops the summary with 550, 551 or 552 and the missing name.
TEST_F(ReceiptSummary, IdentifierFromEdiSettings) {
  qeltest::TempDir data("bizossz-data");
  station->Env().Set("STAVELO_DATA", data.Dir().c_str());
  station->Env().Set("STAVELO_SETTINGS_KEY", "kulcs a beallitasokhoz abc");
  win::ResetDataFolder();
  Start(Rows{});
  Partner(Id(2), false);
  using Entries = std::vector<std::array<std::string, 3>>;
  struct Case {
    const char* name;
    bool file;
    Entries entries;
    int code;
    std::string expected;  // the identifier, or the name the error carries
  };
  const std::vector<Case> cases = {
      {"upper case", true, {{"EDI", "TelepitoKod", "T-0042"}}, 0, "T-0042"},
      {"lower case", true, {{"edi", "telepitokod", "T-0043"}}, 0, "T-0043"},
      {"empty value", true, {{"EDI", "TelepitoKod", ""}}, 0, ""},
      {"no file", false, {}, 550, "Edi.ini"},
      {"no section", true, {{"MAS", "TelepitoKod", "T-0044"}}, 551, "EDI"},
      {"no key", true, {{"EDI", "Mas", "T-0045"}}, 552, "TELEPITOKOD"},
  };
  const std::string path = win::DataFile("Edi.ini");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path);
    if (c.file) {
      IniOptions options;
      options << ihAllowMissingFile;
      std::unique_ptr<IniHandler> ini(IniHandler::Create(path, options, nullptr, true));
      for (const auto& [section, key, value] : c.entries) ini->SetValue(section, key, value);
      ini->Save();
    }
    BizOsszHead head;
    try {
      Engine()->FillPartner(head);
      EXPECT_EQ(0, c.code);
      EXPECT_EQ(c.expected, head.ParAzon);
      EXPECT_EQ("Próba Telephely Kft.", head.ParNev);
    } catch (const QelExceptBaseArg& e) {
      EXPECT_EQ(c.code, e.GetCode()) << e.what();
      ASSERT_FALSE(e.GetArgs().empty());
      std::string name = e.GetArgs()[0];
      std::string wanted = c.expected;
      for (std::string* text : {&name, &wanted})
        std::transform(text->begin(), text->end(), text->begin(), [](unsigned char ch) { return std::toupper(ch); });
      EXPECT_NE(std::string::npos, name.find(wanted)) << e.GetArgs()[0];
    }
  }
  // On the page the error reaches the action list's box, and nothing prints.
  std::filesystem::remove(path);
  vcl::MessageBoxService::Instance().Reset();
  receiptsFrame->cbNaplo->SetItemIndex(2);
  receipts->aStartType->Execute();
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_NE(std::string::npos, boxes[0].text.find("Action: alActions / aStartType")) << boxes[0].text;
  EXPECT_NE(std::string::npos, boxes[0].text.find("Edi.ini")) << boxes[0].text;
  EXPECT_TRUE(catcher->shown.empty());
  EXPECT_TRUE(catcher->infos.empty());
  win::ResetDataFolder();
}

// The period query: the state chosen, both whole days in, the days around out, a receipt of
// two certificates once, kinds in code order.
TEST_F(ReceiptSummary, PeriodQuery) {
  Rows rows;
  rows.Log("LO", kOpen, "B1").Log("LC", kClosed, "B2");
  rows.Cert("TO", "LO", Id(3)).Cert("TC", "LC").Cert("TC2", "LC");
  rows.Receipt("S1", "SZ0000000000001", LocalStamp(2024, 3, 1, 0, 0, 0), "100");
  rows.Receipt("S2", "SZ0000000000002", LocalStamp(2024, 3, 31, 23, 59, 0), "200");
  rows.Receipt("S3", "SZ0000000000003", LocalStamp(2024, 2, 29, 23, 59, 59), "400");
  rows.Receipt("S4", "SZ0000000000004", LocalStamp(2024, 4, 1, 0, 0, 0), "800");
  rows.Receipt("S5", "SZ0000000000005", LocalStamp(2024, 3, 15), "-50");
  rows.Bill("S1", "TO").Bill("S3", "TO").Bill("S2", "TC").Bill("S4", "TC").Bill("S5", "TC").Bill("S5", "TC2");
  Start(rows);
  struct Case {
    unsigned char state;
    std::vector<std::string> numbers;
    double total;
  };
  for (const Case& c : std::vector<Case>{{0, {"SZ0000000000001"}, 100},
                                         {7, {"SZ0000000000001"}, 100},
                                         {1, {"SZ0000000000002", "SZ0000000000005"}, 150},
                                         {2, {"SZ0000000000001", "SZ0000000000002", "SZ0000000000005"}, 250}}) {
    SCOPED_TRACE(int(c.state));
    BizOsszHead head;
    ASSERT_TRUE(March(c.state, head));
    std::vector<std::string> numbers;
    for (const BizOsszItem& item : head.Items) numbers.push_back(item.SzamlaSzam);
    EXPECT_EQ(c.numbers, numbers);
    EXPECT_EQ(c.total, head.Osszesen);
    EXPECT_EQ("2024.03.01. - 2024.03.31.", head.Idoszak);
  }
  BizOsszHead head;
  ASSERT_TRUE(March(2, head));
  ASSERT_EQ(2u, head.TypeItems.size());
  auto kind = head.TypeItems.begin();
  EXPECT_EQ("Csak mérés összesen:", kind->second.Megnevezes);
  EXPECT_EQ(150, kind->second.Osszeg);
  ++kind;
  EXPECT_EQ("Sikertelen vizsgálat összesen:", kind->second.Megnevezes);
  EXPECT_EQ(100, kind->second.Osszeg);

  BizOsszHead none;
  EXPECT_FALSE(Engine()->LoadType(Day(2024, 3, 31), Day(2024, 3, 1), 2, none));
  EXPECT_FALSE(Engine()->LoadType(Day(2024, 5, 1), Day(2024, 5, 31), 2, none));
  EXPECT_FALSE(Engine()->LoadNap("NOLOG", none));
}

// Two heads alike item by item, in the same order, and kind by kind.
void ExpectSameHeads(const BizOsszHead& walked, BizOsszHead& bounded) {
  EXPECT_EQ(walked.Idoszak, bounded.Idoszak);
  EXPECT_EQ(walked.ParAzon, bounded.ParAzon);
  EXPECT_EQ(walked.Osszesen, bounded.Osszesen);
  ASSERT_EQ(walked.Items.size(), bounded.Items.size());
  for (size_t i = 0; i < walked.Items.size(); ++i) {
    const BizOsszItem& a = walked.Items[i];
    const BizOsszItem& b = bounded.Items[i];
    EXPECT_EQ(a.Tip, b.Tip);
    EXPECT_EQ(a.SzamlaSzam, b.SzamlaSzam);
    EXPECT_EQ(a.StornoSzamlaSzam, b.StornoSzamlaSzam);
    EXPECT_EQ(a.EgyAzon, b.EgyAzon);
    EXPECT_EQ(a.Kelt.ToNumber(false), b.Kelt.ToNumber(false));
    EXPECT_EQ(a.Netto, b.Netto);
  }
  ASSERT_EQ(walked.TypeItems.size(), bounded.TypeItems.size());
  for (const auto& [tip, kind] : walked.TypeItems) {
    EXPECT_EQ(kind.Megnevezes, bounded.TypeItems[tip].Megnevezes);
    EXPECT_EQ(kind.Osszeg, bounded.TypeItems[tip].Osszeg);
  }
}

// A period of the receipts' summary and the logs it reads (0 open, 1 closed, 2 every log).
struct PeriodCase {
  const char* name;
  qelDate::QelDate from, to;
  unsigned char state;
};

// Each period loaded by a fresh engine, and with `reuse` by one engine answering the periods in
// turn, gives the heads of the walk that loads every receipt (both answer alike).
template <class MakeEngine>
void ExpectPeriodsAsWalked(const std::vector<PeriodCase>& cases, MakeEngine engine, bool reuse) {
  std::unique_ptr<RdmBizOssz> reused = reuse ? engine() : nullptr;
  for (const PeriodCase& c : cases) {
    SCOPED_TRACE(c.name);
    BizOsszHead bounded, again, walked;
    const bool any = engine()->LoadType(c.from, c.to, c.state, bounded);
    if (reused) {
      EXPECT_EQ(reused->LoadType(c.from, c.to, c.state, again), any);
    }
    auto unbounded = engine();
    unbounded->SetPeriodRange(false);
    EXPECT_EQ(unbounded->LoadType(c.from, c.to, c.state, walked), any);
    ExpectSameHeads(walked, bounded);
    if (reused) ExpectSameHeads(walked, again);
  }
}

// The period's bound on the receipts as they load gives the heads of the walk that loads them
// all: whole days at both ends, the days around, a month ending on the clock change, a storno
// whose original lies outside the period, a receipt of two certificates, a period turned round.
TEST_F(ReceiptSummary, ThePeriodBoundOnLoadingKeepsTheHeads) {
  Rows rows;
  rows.Log("LO", kOpen, "B1").Log("LC", kClosed, "B2");
  rows.Cert("TO", "LO", Id(3)).Cert("TC", "LC").Cert("TC2", "LC", "\"\"", true);
  const std::vector<std::string> stamps = {LocalStamp(2024, 2, 29, 23, 59, 59), LocalStamp(2024, 3, 1),
                                           LocalStamp(2024, 3, 15, 12),         LocalStamp(2024, 3, 31, 3, 30),
                                           LocalStamp(2024, 3, 31, 23, 59, 59), LocalStamp(2024, 4, 1)};
  for (size_t i = 0; i < stamps.size(); ++i) {
    const std::string n = std::to_string(i);
    rows.Receipt("S" + n, "SZ00000000000" + n + "-0" + n, stamps[i], std::to_string(100 * (i + 1)));
    rows.Bill("S" + n, i % 2 == 0 ? "TO" : "TC").Sold("E" + n, "S" + n, "K" + n, "IG" + n);
  }
  rows.Receipt("SX", "SZ0000000000X-09", LocalStamp(2024, 3, 20), "100", "S0").Bill("SX", "TC2");
  rows.Bill("S2", "TC2");
  Start(rows);
  const std::vector<PeriodCase> cases = {
      {"March, every log", Day(2024, 3, 1), Day(2024, 3, 31), 2},
      {"March, closed logs", Day(2024, 3, 1), Day(2024, 3, 31), 1},
      {"March, open logs", Day(2024, 3, 1), Day(2024, 3, 31), 0},
      {"the day of the clock change", Day(2024, 3, 31), Day(2024, 3, 31), 2},
      {"the last day of February", Day(2024, 2, 29), Day(2024, 2, 29), 2},
      {"the first of April", Day(2024, 4, 1), Day(2024, 4, 1), 2},
      {"the storno alone", Day(2024, 3, 20), Day(2024, 3, 20), 2},
      {"turned round", Day(2024, 3, 31), Day(2024, 3, 1), 2},
  };
  ExpectPeriodsAsWalked(
      cases, [this] { return Engine(); }, false);
  // The cases reach what they are meant to: both ends of March in, the days around out, the
  // storno of an original outside the period named.
  BizOsszHead march;
  ASSERT_TRUE(Engine()->LoadType(Day(2024, 3, 1), Day(2024, 3, 31), 2, march));
  EXPECT_EQ(5u, march.Items.size());
  EXPECT_EQ(200 + 300 + 400 + 500 - 100, march.Osszesen);
  BizOsszHead storno;
  ASSERT_TRUE(Engine()->LoadType(Day(2024, 3, 20), Day(2024, 3, 20), 2, storno));
  ASSERT_EQ(1u, storno.Items.size());
  EXPECT_EQ(
      "SZ00000000000"
      "0-00",
      storno.Items[0].StornoSzamlaSzam);
}

// Several logs whose keys run against the order they were opened in, receipts whose print keys
// all tie (so the walk's order shows), a receipt billed in two logs, a log with nothing in the
// month, the days around the month: a period gathers what the walk over every log gathers, in
// its order, also when one engine answers several periods in turn.
TEST_F(ReceiptSummary, ThePeriodKeepsTheWalkOverEveryLog) {
  Rows rows;
  rows.Log("LZ", kClosed, "B1").Log("LA", kClosed, "B2").Log("LM", kOpen, "B3").Log("LB", kClosed, "B4");
  rows.Log("LE", kClosed, "B5");
  rows.Cert("TZ1", "LZ").Cert("TA1", "LA", "\"\"", true).Cert("TA2", "LA").Cert("TM1", "LM");
  rows.Cert("TB1", "LB", Id(3)).Cert("TE1", "LE");
  struct Receipt {
    const char* id;
    std::string stamp;
    std::vector<const char*> certs;
    const char* cancels;
  };
  const std::vector<Receipt> receipts = {
      {"R1", LocalStamp(2024, 3, 5), {"TA1", "TZ1"}, "\"\""},
      {"R2", LocalStamp(2024, 3, 1), {"TB1"}, "\"\""},
      {"R3", LocalStamp(2024, 2, 29, 23, 59, 59), {"TB1"}, "\"\""},
      {"R4", LocalStamp(2024, 3, 31, 23, 59, 59), {"TA2"}, "\"\""},
      {"R5", LocalStamp(2024, 4, 1), {"TZ1"}, "\"\""},
      {"R6", LocalStamp(2024, 3, 10), {"TM1"}, "\"\""},
      {"R7", LocalStamp(2024, 3, 12), {"TZ1"}, "R3"},
      {"R8", LocalStamp(2024, 1, 10), {"TE1"}, "\"\""},
  };
  int netto = 100;
  for (const Receipt& r : receipts) {
    rows.Receipt(r.id, std::string("SZ00000000000X01/") + r.id, r.stamp, std::to_string(netto), r.cancels);
    netto += 100;
    for (const char* cert : r.certs) rows.Bill(r.id, cert);
  }
  rows.Sold("E1", "R1", "K1", "IG1");
  Start(rows);
  const std::vector<PeriodCase> cases = {
      {"March, closed logs", Day(2024, 3, 1), Day(2024, 3, 31), 1},
      {"March, open logs", Day(2024, 3, 1), Day(2024, 3, 31), 0},
      {"March, every log", Day(2024, 3, 1), Day(2024, 3, 31), 2},
      {"February, every log", Day(2024, 2, 1), Day(2024, 2, 29), 2},
      {"January, closed logs", Day(2024, 1, 1), Day(2024, 1, 31), 1},
      {"the first of March", Day(2024, 3, 1), Day(2024, 3, 1), 1},
      {"May, nothing", Day(2024, 5, 1), Day(2024, 5, 31), 2},
  };
  ExpectPeriodsAsWalked(
      cases, [this] { return Engine(); }, true);
  // The closed logs in the order they were opened; the receipt of two logs under the first met.
  BizOsszHead march;
  ASSERT_TRUE(Engine()->LoadType(Day(2024, 3, 1), Day(2024, 3, 31), 1, march));
  std::vector<std::string> numbers;
  for (const BizOsszItem& item : march.Items) numbers.push_back(item.SzamlaSzam);
  EXPECT_EQ((std::vector<std::string>{"SZ00000000000X01/R1", "SZ00000000000X01/R7", "SZ00000000000X01/R4",
                                      "SZ00000000000X01/R2"}),
            numbers);
  EXPECT_EQ(ttKiadas, march.Items[0].Tip);
  EXPECT_EQ("SZ00000000000X01/R3", march.Items[1].StornoSzamlaSzam);
  EXPECT_EQ(ttSikertelen, march.Items[3].Tip);
}

TEST_F(ReceiptSummary, NoLogInState) {
  Rows rows;
  rows.Log("LO", kOpen, "B1");
  Start(rows);
  BizOsszHead head;
  EXPECT_FALSE(March(1, head));
}

TEST(ReceiptSummaryOrder, ItemLess) {
  auto item = [](const std::string& number) {
    BizOsszItem i;
    i.SzamlaSzam = number;
    return i;
  };
  struct Case {
    std::string a, b;
    bool less;
  };
  for (const Case& c : std::vector<Case>{
           {"ZZZZZZZZZZZZZ-04", "AAAAAAAAAAAAA-05", true},
           {"AAAAAAAAAAAAA-05", "ZZZZZZZZZZZZZ-04", false},
           {"AAAAAAAAAAAAA-05", "AAAAAAAAAAAAB-05", true},
           {"AAAAAAAAAAAAAX05", "AAAAAAAAAAAAAY05", false},  // position 13 ignored
           {"AAAAAAAAAAAAAY05", "AAAAAAAAAAAAAX05", false},
           {"AAAAAAAAAAAAA-5", "AAAAAAAAAAAAA-04", false},  // one character: 5
           {"AAAA", "AAAAAAAAAAAAA-00", true},              // short: key 0, prefix first
           {"\xC1"
            "AAAAAAAAAAAA-01",
            "BAAAAAAAAAAAA-01", false},  // unsigned bytes
       }) {
    SCOPED_TRACE(c.a + " " + c.b);
    EXPECT_EQ(c.less, BizOsszItemLess(item(c.a), item(c.b)));
  }
}

// Equal keys keep the walk's order.
TEST_F(ReceiptSummary, SortIsStable) {
  Rows rows;
  rows.Log("L1", kOpen, "B1");
  for (int i = 0; i < 20; ++i) {
    const std::string n = std::to_string(100 + i);
    rows.Cert("T" + n, "L1")
        .Receipt("S" + n, "SZ00000000000X" + std::to_string(i % 2) + "1/" + n, LocalStamp(2024, 3, 5), n);
    rows.Bill("S" + n, "T" + n);
  }
  Start(rows);
  BizOsszHead head;
  ASSERT_TRUE(Engine()->LoadNap("L1", head));
  ASSERT_EQ(20u, head.Items.size());
  for (size_t i = 1; i < 10; ++i) EXPECT_LT(head.Items[i - 1].Netto, head.Items[i].Netto);
  EXPECT_EQ(100, head.Items[0].Netto);
  EXPECT_EQ(101, head.Items[10].Netto);
}

// The previewed report: numbered rows, cut cells, the grand total whole, kind lines, the partner
// band, and the page title from the second page on.
TEST_F(ReceiptSummary, Report) {
  Rows rows;
  rows.Log("L1", kOpen, "B1");
  for (int i = 0; i < 60; ++i) {
    const std::string n = std::to_string(100 + i);
    rows.Cert("T" + n, "L1")
        .Receipt("S" + n, "SZ000000000000" + n.substr(1) + "-HOS", LocalStamp(2024, 3, 5),
                 i == 0 ? "1234.5" : "12345678901.25");
    rows.Bill("S" + n, "T" + n);
    rows.Sold("E" + n, "S" + n, "K" + n, "IG" + n);
  }
  rows.Cert("TF", "L1", "\"\"", true).Receipt("SF", "SZ00000000000099", LocalStamp(2024, 3, 5), "-1500");
  rows.Bill("SF", "TF").Sold("EF", "SF", "KF", "0");
  Start(rows);
  ASSERT_TRUE(Engine()->StartNap("L1"));
  ASSERT_EQ(1u, catcher->shown.size());
  const report::Document& doc = catcher->shown[0];
  ASSERT_GE(doc.pages.size(), 2u);
  const std::string first = doc.pages[0].AllText();
  const std::string second = doc.pages[1].AllText();
  EXPECT_NE(std::string::npos, first.find("IDŐSZAKOS PÉNZTÁRÖSSZESÍTŐ"));
  EXPECT_EQ(std::string::npos, first.find("IDŐSZAKOS PÉNZTÁRÖSSZESÍTŐ - Napló száma: B1"));
  EXPECT_NE(std::string::npos, second.find("IDŐSZAKOS PÉNZTÁRÖSSZESÍTŐ - Napló száma: B1"));
  EXPECT_NE(std::string::npos, first.find("Próba Telephely Kft."));
  EXPECT_EQ(1, summarytest::Count(doc, "1234,5"));
  EXPECT_EQ(2, summarytest::Count(doc, "-1500"));        // its row and its kind's line
  EXPECT_EQ(59, summarytest::Count(doc, "1234567890"));  // cut at ten characters
  EXPECT_EQ(1, summarytest::Count(doc, "SZ00000000000000-HOS"));
  EXPECT_EQ(1, summarytest::Count(doc, "Első forgalomba helyezés"));
  EXPECT_EQ(1, summarytest::Count(doc, "61"));
  EXPECT_EQ(1, summarytest::Count(doc, TqrBizOssz::Amount(1234.5 + 59 * 12345678901.25 - 1500)));
  EXPECT_EQ(1, summarytest::Count(doc, "Első forgalomba helyezés összesen:"));
  EXPECT_EQ(1, summarytest::Count(doc, "Tanúsítvány kiadás összesen:"));
}

TEST(ReceiptSummaryReport, AmountsAndEmptyPartner) {
  for (const auto& [value, text] : std::vector<std::pair<double, std::string>>{
           {1234.5, "1234,5"}, {-1500, "-1500"}, {0, "0"}, {0.1 + 0.2, "0,3"}, {123456789012345.0, "123456789012345"}})
    EXPECT_EQ(text, TqrBizOssz::Amount(value));
  TqrBizOssz report;
  BizOsszHead head;
  head.ParCim = "cím";
  head.ParAzon = "X";
  head.Idoszak = "2024.03.01. - 2024.03.31.";
  head.Items.push_back(BizOsszItem{ttKiadas, "ABCDEFGHIJKLMNOPQRSTUVWXY", "", "Tanúsítvány kiadás", {}, 10});
  report.SetData(head);
  const report::Document doc = report.QuickRep->Prepare();
  const std::string text = summarytest::AllText(doc);
  EXPECT_EQ(std::string::npos, text.find("Név:"));
  EXPECT_EQ(std::string::npos, text.find("cím"));
  EXPECT_NE(std::string::npos, text.find("Tanúsítvány kiadás"));
  EXPECT_EQ(1, summarytest::Count(doc, "ABCDEFGHIJKLMNOPQRST"));
}

}  // namespace
