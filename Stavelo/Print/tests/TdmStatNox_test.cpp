// The certificate print module: the fill of the print data, the measurement captions and the
// engine-oil remarks, the proof-sheet number, every stop of the print, the code tables of Init,
// the temporary form, and both layouts saved as PDF and PNG.
#include "FieldText.h"
#include "TdmStatNox.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "DbHandler/DbHandler.h"
#include "PrintStation.h"
#include "Report/Printers.h"
#include "Report/Printables.h"
#include "Report/Render.h"
#include "RunTool.h"
#include "Vcl/Text.h"

namespace printtest {
namespace {

// Caption of the boxes a stopped print shows. The box of a failing Init has a longer caption,
// which its own test spells out.
constexpr const char* kCaption = "Tanúsítvány nyomtatás";

// The tests print through the module made in SetUp and judge the outcome from four places: Boxes()
// holds the message boxes, printed is the layout that was used, data holds the field values taken
// during the print, and closer->shows counts the previews. An empty Boxes() is checked first,
// because after a stopped print the other three say nothing useful.
class StatNoxTest : public PrintStation {
protected:
  void SetUp() override {
    PrintStation::SetUp();
    // A fatal assertion in the base SetUp only leaves that function. Without this check MakeModule
    // would go on with a half-built station.
    if (HasFatalFailure()) return;
    MakeModule();
  }
  // A passed petrol (or diesel) certificate with its proof sheet in stock.
  std::string Stocked(int n, bool diesel = false) {
    // The number n makes the certificate's key, so each certificate in a test needs its own n. The
    // linked sheet follows the fuel, kSheetD1 for diesel and kSheetB1 for petrol, and several
    // certificates of one test may be linked to the same sheet.
    const std::string id = Id(n);
    Add(diesel ? Diesel(id) : Petrol(id));
    AddStockLink(id, diesel ? kSheetD1 : kSheetB1);
    return id;
  }
  // True only when neither layout is prepared, so a layout left ready by an earlier print also
  // counts as a failure. It reads frmTanPrintView directly, so the form must exist; tests that
  // reset the form must not call it.
  bool NoLayoutPrinted() const {
    return !frmTanPrintView->PrintViewB->Prepared() && !frmTanPrintView->PrintViewD->Prepared();
  }
};

// Runs before any print: the fields are already defined while the table is still closed.
TEST_F(StatNoxTest, DataSetHasTheFieldsOfThePrint) {
  const report::RecordTable& cds = module->cdsTanusitvany;
  // The total guards the fields that the ten samples below leave out. Adding or dropping a field
  // of the data set means changing this number too.
  EXPECT_EQ(119, cds.FieldCount());
  // Integer fields are expected with size 0, string fields with their length in characters, and
  // the two key fields TAN_ID and NAT_ID are hidden.
  const struct {
    const char* name;
    report::FieldType type;
    int size;
    bool visible;
  } fields[] = {
      {"TAN_ID", report::FieldType::String, 23, false},
      {"TAN_GYARTASI_EV", report::FieldType::Integer, 0, true},
      {"BES_NEV", report::FieldType::String, 180, true},
      {"cOG_ALAPJ_FORD", report::FieldType::String, 20, true},
      {"cOS_ALAPJ_FORD", report::FieldType::String, 10, true},
      {"cOM_EMEL_UJAR_CO", report::FieldType::String, 10, true},
      {"cOM_ALK_SZONDA", report::FieldType::String, 10, true},
      {"NAT_ID", report::FieldType::String, 23, false},
      {"KVO_KOD", report::FieldType::Integer, 0, true},
      {"MKK_KOD", report::FieldType::String, 2, true},
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(f.name);
    const int i = cds.FieldIndex(f.name);
    // ASSERT, not EXPECT, because a field that is not found gives a negative index, which must not
    // reach Field(i) below.
    ASSERT_GE(i, 0);
    EXPECT_EQ(f.type, cds.Field(i).type);
    EXPECT_EQ(f.size, cds.Field(i).size);
    EXPECT_EQ(f.visible, cds.Field(i).visible);
  }
  // Not each quantity has all its columns: cOM_MER_ALK_MJEL is printed on the diesel layout, but
  // there is no cOG partner for it.
  EXPECT_FALSE(cds.HasField("cOG_MER_ALK_MJEL"));
  EXPECT_FALSE(cds.Active());
}

// One petrol certificate is followed from its stored records to the data set and on to the labels.
// The expected test-place address ends with a space, so trimming it would fail the comparison, and
// the log number is expected with its slash, as B2026/000001.
TEST_F(StatNoxTest, FillsCertificateFieldsNamesAndAddresses) {
  const std::string id = Stocked(100);
  PrintAndCapture(id);
  // The streamed Boxes()[0] is evaluated only when the assertion fails, that is when there is at
  // least one box, so the index is valid.
  ASSERT_TRUE(Boxes().empty()) << Boxes()[0].text;
  // The label names read below start with qrdB_ and belong to the petrol layout, so the test ends
  // here if another layout was used.
  ASSERT_EQ(frmTanPrintView->PrintViewB, printed);
  // clang-format off
  const std::map<std::string, std::string> expected = {
      {"TAN_ID", id}, {"TAN_RENDSZAM", "ABC-123"}, {"TAN_GYARTMANY", "Škoda"}, {"TAN_GYARTASI_EV", "2004"},
      {"TAN_KILOMETER", "123456"}, {"TAN_MUNKALAPSZAM", "5512"}, {"MIN_NEV", "Megfelelt"}, {"HA_NEV", "Benzin"},
      {"MKK_KOD", "4B"}, {"BES_NEV", "Szabályozott katalizátoros, lambdaszondás"}, {"GJF_NEV", "Személygépkocsi"},
      {"SZH_NEV", "Magáncélú"}, {"KVO_KOD", "6"}, {"cPLASZ_NEV", "Kék"}, {"cPPO_NEV", ""}, {"PPO_ID", ""},
      {"NAP_SZAM", "B2026/000001"}, {"cUF_CIM", "9021. Győr, Szent István út 1."},
      {"cVIZSGHELY_CIM", "1111. Budapest, Fő utca 2. "}, {"cIGLAP_SZAM", "IG-B0001"},
      {"TAN_KIALLITAS", "2026.01.10."}, {"TAN_ERVENYES", "2028.01.10."}, {"TAN_UF_IRSZAM", ""}, {"MIN_ID", ""},
  };
  // clang-format on
  for (const auto& [field, value] : expected) EXPECT_EQ(value, data[field]) << field;
  // These two are read from the layout's labels, which shows that the values in the data set also
  // reach the paper.
  EXPECT_EQ("ABC-123", Text(printed, "qrdB_TAN_RENDSZAM"));
  EXPECT_EQ("2026.01.10.", Text(printed, "qrdB_TAN_KIALLITAS"));
  EXPECT_EQ(1, closer->shows);
  // The data set is closed between prints.
  EXPECT_FALSE(module->cdsTanusitvany.Active());
}

// The registration prints as year and month without a leading zero, while the other two dates keep
// two digits and the day. So 20040315 and 200403 both give "2004.3.", 20260110 gives
// "2026.01.10.", and a date of 0 prints as empty text.
TEST_F(StatNoxTest, PrintsRegistrationAndDatesAsTheFormWants) {
  const struct {
    const char* name;
    int32_t registration, issued, valid;
    const char* registrationText;
    const char* issuedText;
    const char* validText;
  } cases[] = {
      {"March as stored yyyymmdd", 20040315, 20260110, 20280110, "2004.3.", "2026.01.10.", "2028.01.10."},
      {"December as stored yyyymmdd", 20041201, 20261231, 0, "2004.12.", "2026.12.31.", ""},
      {"six-digit yyyymm", 200403, 0, 20280110, "2004.3.", "", "2028.01.10."},
  };
  int n = 110;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // n is raised before use, so the three cases get the keys 111, 112 and 113 and do not disturb
    // each other.
    const std::string id = Id(++n);
    Tanusitvany t = Petrol(id);
    // The dates must be set before Add stores the record, which is why these certificates are
    // built here and not with Stocked.
    t.TAN_FORGALOMBA = c.registration;
    t.TAN_KIALLITAS = c.issued;
    t.TAN_ERVENYES = c.valid;
    Add(t);
    AddStockLink(id, kSheetB1);
    PrintAndCapture(id);
    ASSERT_TRUE(Boxes().empty());
    EXPECT_EQ(c.registrationText, data["TAN_FORGALOMBA"]);
    EXPECT_EQ(c.issuedText, Text(printed, "qrdB_TAN_KIALLITAS"));
    EXPECT_EQ(c.validText, Text(printed, "qrdB_TAN_ERVENYES"));
  }
}

// Status 1 prints "Megfelelt", 0 prints "Nincs megadva", and the other values tried, 2 and 7,
// print "Nem felelt meg". The item number is read by layout: item 1 fills cS_EM_CSOK_EGY on petrol
// but cS_MIL_LAMP_MUK on diesel.
TEST_F(StatNoxTest, SubjectiveStatusesAndItemsOfBothLayouts) {
  const std::string petrol = Stocked(120);
  AddSubjective(petrol, Id(1201), 1, 1);
  AddSubjective(petrol, Id(1202), 6, 0);
  AddSubjective(petrol, Id(1203), 3, 2);
  AddSubjective(petrol, Id(1204), 8, 7);
  AddSubjective(petrol, Id(1205), 9, 1);  // not on the form
  PrintAndCapture(petrol);
  ASSERT_TRUE(Boxes().empty());
  EXPECT_EQ("Megfelelt", Text(printed, "qrdB_cS_EM_CSOK_EGY"));
  EXPECT_EQ("Nem felelt meg", Text(printed, "qrdB_cS_ALT_KORNY_ALL"));
  EXPECT_EQ("Nincs megadva", Text(printed, "qrdB_cS_KAT_GEP_TUZ"));
  EXPECT_EQ("Nem felelt meg", Text(printed, "qrdB_cS_MIL_LAMP_MUK"));
  // This field has its label on the diesel layout, so for a petrol certificate it is looked up in
  // the data and must stay empty.
  EXPECT_EQ("", data["cS_TOLT_RUD_MUK"]);

  // The diesel certificate is printed with the same module and form, so the statuses of the petrol
  // print must not show through.
  const std::string diesel = Stocked(121, true);
  AddSubjective(diesel, Id(1211), 7, 1);
  AddSubjective(diesel, Id(1212), 5, 1);
  AddSubjective(diesel, Id(1213), 1, 2);  // a later row of the same field wins
  AddSubjective(diesel, Id(1214), 4, 0);
  PrintAndCapture(diesel);
  ASSERT_TRUE(Boxes().empty());
  ASSERT_EQ(frmTanPrintView->PrintViewD, printed);
  EXPECT_EQ("Megfelelt", Text(printed, "qrdD_cS_TOLT_RUD_MUK"));
  EXPECT_EQ("Nincs megadva", Text(printed, "qrdD_cS_EM_CSOK_EGY"));
  EXPECT_EQ("Nem felelt meg", Text(printed, "qrdD_cS_MIL_LAMP_MUK"));
}

// A result goes to the cOM column, or to cOZ when its gas flag is set. The rows of AddFactory hang
// on the result's key, not on the certificate's: true fills the cOG column and false fills cOS.
// For result 1301 the factory rows "60-100" and "65-95" leave "65-95", and the limit row between
// them gives "70".
TEST_F(StatNoxTest, MeasuredAndLimitValuesGoToTheirColumns) {
  const std::string petrol = Stocked(130);
  AddResult(petrol, Id(1301), 1, "80");
  AddResult(petrol, Id(1302), 1, "82", true);
  AddResult(petrol, Id(1303), 2, "5");
  AddFactory(Id(1301), Id(13011), true, "60-100");
  AddFactory(Id(1301), Id(13012), false, "70");
  AddFactory(Id(1301), Id(13013), true, "65-95");    // the last factory row wins
  AddFactory(Id(1303), Id(13031), false, "4-6");     // no factory row: only the limit
  AddResult(petrol, Id(1304), 99, "77");             // an unknown type writes nothing
  AddResult(petrol, Id(1305), 5, "12345678901234");  // cut to the field's 10
  // The factory text is cut in the same way: the first 10 characters of "0.5-1.0-1.5-2.0" are
  // "0.5-1.0-1.", so the cut may fall inside a number.
  AddFactory(Id(1305), Id(13051), true, "0.5-1.0-1.5-2.0");
  PrintAndCapture(petrol);
  ASSERT_TRUE(Boxes().empty());
  EXPECT_EQ("80", Text(printed, "qrdB_cOM_MOT_HOM"));
  EXPECT_EQ("82", Text(printed, "qrdB_cOZ_MOT_HOM"));
  EXPECT_EQ("65-95", Text(printed, "qrdB_cOG_MOT_HOM"));
  EXPECT_EQ("70", Text(printed, "qrdB_cOS_MOT_HOM"));
  EXPECT_EQ("5", Text(printed, "qrdB_cOM_ALAP_ELOGY"));
  // Type 2 has no gas result and no factory row, so both columns stay empty and do not borrow a
  // value from their neighbours.
  EXPECT_EQ("", Text(printed, "qrdB_cOZ_ALAP_ELOGY"));
  EXPECT_EQ("", Text(printed, "qrdB_cOG_ALAP_ELOGY"));
  EXPECT_EQ("4-6", Text(printed, "qrdB_cOS_ALAP_ELOGY"));
  EXPECT_EQ("1234567890", data["cOM_ALAPJ_CO"]);
  EXPECT_EQ("0.5-1.0-1.", data["cOG_ALAPJ_CO"]);
  // A value of an unknown type could land in any column, so all fields starting with cO are
  // searched. This works because no other row of this certificate has the value 77.
  for (const auto& [field, value] : data)
    if (field.rfind("cO", 0) == 0) {
      EXPECT_NE("77", value) << field;
    }

  // Types 11 and 12 are the diesel layout's engine temperature and idle speed.
  const std::string diesel = Stocked(131, true);
  AddResult(diesel, Id(1311), 11, "75");
  AddResult(diesel, Id(1312), 12, "850");
  // The value need not be a number: text such as OPA-1 is printed as stored.
  AddResult(diesel, Id(1313), 17, "OPA-1");
  PrintAndCapture(diesel);
  ASSERT_TRUE(Boxes().empty());
  EXPECT_EQ("75", Text(printed, "qrdD_cOM_MOT_HOM"));
  EXPECT_EQ("850", Text(printed, "qrdD_cOM_ALAPJ_FORD"));
  EXPECT_EQ("OPA-1", Text(printed, "qrdD_cOM_MER_ALK_MJEL"));
}

// The captions replace the design texts of the labels, and one quantity can fill two labels: the
// unit leaves a gap in "(min  )" and its exponent "-1" stands in the separate label
// qrlAlapjFordBExp.
TEST_F(StatNoxTest, MeasurementCaptionsComeFromTheTypeTable) {
  const std::string id = Stocked(140);
  PrintAndCapture(id);
  ASSERT_TRUE(Boxes().empty());
  EXPECT_EQ("Olajhőmérséklet (°C):", Text(printed, "qrlMotHomB"));
  // "…03" is missing from the table: the design caption stays.
  EXPECT_EQ("Zárásszög (%)", Text(printed, "qrlZarszog"));
  EXPECT_EQ("Alapjárati fordulat min/max (min  )", Text(printed, "qrlAlapjFordB"));
  EXPECT_EQ("-1", Text(printed, "qrlAlapjFordBExp"));
  // Only a petrol certificate was printed, yet the diesel layout has its captions as well. Text()
  // reads the printed layout, so this label is looked up on PrintViewD.
  EXPECT_EQ("Olajhőmérséklet dízel (°C):",
            TfrmTanPrintView::LabelOf(frmTanPrintView->PrintViewD, "qrlMotHomD")->Caption());
}

// The whole-number ranges include both ends: 40 to 69 for petrol, 50 to 70 for diesel, and 40 to
// 69 for a gas measurement whichever fuel the certificate has. Outside the range no remark is
// printed.
TEST_F(StatNoxTest, EngineOilRemarksFollowTheirRanges) {
  const std::string petrolNormal = "A környezetvédelmi felülvizsgálaton mért motorolaj-hőmérséklet benzines mérésnél: ";
  const std::string gas = "A környezetvédelmi felülvizsgálaton mért motorolaj-hőmérséklet gázos mérésnél: ";
  const std::string dieselNormal = "A környezetvédelmi felülvizsgálaton mért motorolaj-hőmérséklet dízeles mérésnél: ";
  // The values sit on and just beside each limit: 69 gives a petrol remark and 70 none, while
  // diesel still accepts 70 and drops 71. Spaces around the number are ignored, so " 55 " prints
  // as 55, but "55.5" and "abc" are not whole numbers and give no remark.
  const struct {
    const char* value;
    bool diesel;
    bool gasMode;
    std::string remark;
  } cases[] = {
      {"39", false, false, ""},
      {"40", false, false, petrolNormal + "40 °C"},
      {"69", false, false, petrolNormal + "69 °C"},
      {"70", false, false, ""},
      {" 55 ", false, true, gas + "55 °C"},
      {"55.5", false, false, ""},
      {"abc", false, false, ""},
      {"49", true, false, ""},
      {"50", true, false, dieselNormal + "50 °C"},
      {"70", true, false, dieselNormal + "70 °C"},
      {"71", true, false, ""},
      {"40", true, true, gas + "40 °C"},
      {"69", true, true, gas + "69 °C"},
      {"70", true, true, ""},
  };
  int n = 150;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + (c.diesel ? " diesel" : " petrol") + (c.gasMode ? " gas" : ""));
    const std::string id = Stocked(++n, c.diesel);
    // Engine temperature is type 11 on a diesel certificate and type 1 on a petrol one. The result
    // key n * 10, such as 1510 for certificate 151, stays clear of the certificate keys.
    AddResult(id, Id(n * 10), c.diesel ? 11 : 1, c.value, c.gasMode);
    PrintAndCapture(id);
    ASSERT_TRUE(Boxes().empty());
    const std::string L = c.diesel ? "D" : "B";
    // Each layout has two remark labels, and the gas one has an extra G in its name. The remark
    // must appear in the label of its own mode and the other must stay empty. The layout letter
    // follows the certificate's fuel even for a gas measurement.
    EXPECT_EQ(c.gasMode ? "" : c.remark, Text(printed, "qrl" + L + "OlajHo"));
    EXPECT_EQ(c.gasMode ? c.remark : "", Text(printed, "qrl" + L + "GOlajHo"));
  }
  // A certificate without engine temperature prints no remark left by the previous print.
  const std::string id = Stocked(++n);
  AddResult(id, Id(n * 10), 1, "50");
  PrintAndCapture(id);
  // Proves that the label really held a remark before the next print. Without this the empty text
  // expected below would show nothing.
  ASSERT_EQ(petrolNormal + "50 °C", Text(printed, "qrlBOlajHo"));
  const std::string none = Stocked(++n);
  PrintAndCapture(none);
  EXPECT_EQ("", Text(printed, "qrlBOlajHo"));
  // Checks the label's own caption as well as the printed text, so the old remark is really gone
  // from the form and not just left out of the print.
  EXPECT_EQ("", TfrmTanPrintView::LabelOf(printed, "qrlBOlajHo")->Caption());
}

// Only a qualified certificate needs a sheet from stock. A failed one and a mere measurement print
// with an empty number, and a plaque replacement takes the number from its replacement record.
TEST_F(StatNoxTest, ProofSheetNumberByTheKindOfCertificate) {
  // Qualified, the sheet not in stock (quantity 0): the print stops.
  const std::string gone = Id(170);
  Add(Petrol(gone));
  AddStockLink(gone, kSheetB0);
  PrintAndCapture(gone);
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ(kCaption, Boxes()[0].caption);
  EXPECT_EQ("Igazolólap száma nem található!", Boxes()[0].text);
  // The flags also hold bits for the buttons, so the icon bits are masked out before the
  // comparison.
  EXPECT_EQ(vcl::MB_ICONERROR, Boxes()[0].flags & vcl::MB_ICONMASK);
  EXPECT_TRUE(NoLayoutPrinted());
  EXPECT_EQ(0, closer->shows);
  // The boxes add up until Reset, and the loop below expects none.
  vcl::MessageBoxService::Instance().Reset();

  const struct {
    const char* name;
    std::string log;
    bool failed;
    int replacement;
    const char* number;
  } cases[] = {
      {"failed", kPetrolLog, true, 0, ""},
      {"measurement only", kPLog, false, 0, ""},
      {"plaque replacement", kPLog, false, 2, "IG-RÉGI-9"},
  };
  int n = 171;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // None of these certificates gets a stock link. They must print without a box all the same,
    // which shows that the stock is not required for them.
    const std::string id = Id(++n);
    Tanusitvany t = Petrol(id);
    Set(t.NAP_ID, c.log);
    if (c.failed) Set(t.MIN_ID, kFailed);
    // The replacement case needs both parts: the reason key in PPO_ID and the replacement record
    // added below. The measurement-only case uses the same log without them and gets no number.
    if (c.replacement != 0) Set(t.PPO_ID, Id(1));
    Add(t);
    if (c.replacement != 0) AddReplacement(id, c.replacement);
    PrintAndCapture(id);
    ASSERT_TRUE(Boxes().empty());
    EXPECT_EQ(c.number, data["cIGLAP_SZAM"]);
  }
}

// No certificate with key 999 is ever added. The stop must close the data set, so that the same
// module and form can print the next certificate.
TEST_F(StatNoxTest, UnknownCertificateStopsAndTheNextPrintWorks) {
  PrintAndCapture(Id(999));
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ(kCaption, Boxes()[0].caption);
  EXPECT_EQ(DbHandler::GetErrorText(10002), Boxes()[0].text);
  EXPECT_FALSE(module->cdsTanusitvany.Active());
  EXPECT_TRUE(NoLayoutPrinted());
  vcl::MessageBoxService::Instance().Reset();

  PrintAndCapture(Stocked(180));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(frmTanPrintView->PrintViewB, printed);
  EXPECT_TRUE(frmTanPrintView->PrintViewB->Prepared());
}

// The first read fails, then the second, and so on until a print gets through without a box. Each
// failing round must show exactly one box with the error's text, send no job and leave nothing
// open or prepared.
TEST_F(StatNoxTest, EveryFailedReadStopsThePrintWithItsText) {
  // Certificate, log, replacement links, subjective list, result list, one factory list, then
  // the stock look-up's links, descriptor and both code tables: ten reads.
  const std::string id = Stocked(190);
  AddSubjective(id, Id(1901), 1, 1);
  AddResult(id, Id(1902), 1, "50");
  int reads = 0;
  // The print makes ten reads, so the eleventh round is the first clean one and reads becomes 10.
  // The limit of 20 only ends the loop if no round is clean; reads then stays 0 and the last check
  // fails.
  for (int nth = 1; nth <= 20; ++nth) {
    SCOPED_TRACE("read " + std::to_string(nth) + " fails");
    vcl::MessageBoxService::Instance().Reset();
    // Boxes and jobs are emptied in each round, so the counts below belong to this print alone.
    report::Printers::Instance().ClearJobs();
    FailNthRead(nth, 10054);
    module->PrintCertificate(id, false);
    // Turns the failure off again. In the clean round it was never reached and would otherwise hit
    // a later read.
    FailNthRead(0, 0);
    if (Boxes().empty()) {
      reads = nth - 1;
      ASSERT_EQ(1u, report::Printers::Instance().Jobs().size());
      break;
    }
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ(kCaption, Boxes()[0].caption);
    EXPECT_EQ(DbHandler::GetErrorText(10054), Boxes()[0].text);
    EXPECT_TRUE(report::Printers::Instance().Jobs().empty());
    EXPECT_TRUE(NoLayoutPrinted());
    EXPECT_FALSE(module->cdsTanusitvany.Active());
  }
  // A read added to or taken from the print changes this number, and the list of reads at the head
  // of the test has to follow.
  EXPECT_EQ(10, reads);
}

TEST_F(StatNoxTest, ABrokenCertificateStopsThePrint) {
  const struct {
    const char* name;
    int n;
    // Changes a sound petrol certificate before it is stored, so each case differs from a
    // printable one in a single field.
    std::function<void(Tanusitvany&)> breakIt;
    std::string caption;  // empty: not checked
    std::string text;
    std::string layoutKind;  // empty: not checked
  } cases[] = {
      {"missing log", 195, [](Tanusitvany& t) { Set(t.NAP_ID, Id(77)); }, "", DbHandler::GetErrorText(10002), ""},
      {"layout kind not a sheet type", 200, [](Tanusitvany& t) { Set(t.IGT_ID, Id(5)); }, kCaption,
       "Tanúsítvány típusa nem meghatározható", Id(5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::MessageBoxService::Instance().Reset();
    const std::string id = Id(c.n);
    Tanusitvany t = Petrol(id);
    c.breakIt(t);
    Add(t);
    // The sheet is in stock, so the stop comes from the broken field and not from the sheet
    // look-up.
    AddStockLink(id, kSheetB1);
    PrintAndCapture(id);
    ASSERT_EQ(1u, Boxes().size());
    if (!c.caption.empty()) {
      EXPECT_EQ(c.caption, Boxes()[0].caption);
    }
    EXPECT_EQ(c.text, Boxes()[0].text);
    if (!c.layoutKind.empty()) {
      // By this stop the certificate has been read, so LayoutKind() holds its unusable key. A
      // certificate that is not found leaves it empty, as the next test shows.
      EXPECT_EQ(c.layoutKind, module->LayoutKind());
    }
    EXPECT_TRUE(NoLayoutPrinted());
  }
}

// After one print on each layout, a stopped print must leave neither of them prepared and must
// clear the module's own state. Otherwise the diesel certificate printed before could pass for the
// result of the new request.
TEST_F(StatNoxTest, FailingPrintAfterBothLayoutsUsesNeither) {
  auto& printers = report::Printers::Instance();
  module->PrintCertificate(Stocked(210), false);
  module->PrintCertificate(Stocked(211, true), false);
  ASSERT_EQ(2u, printers.Jobs().size());
  // Makes sure there is something to clear before the failing print.
  EXPECT_TRUE(frmTanPrintView->PrintViewD->Prepared());
  module->PrintCertificate(Id(999), false);
  EXPECT_EQ(2u, printers.Jobs().size());
  EXPECT_EQ(1u, Boxes().size());
  EXPECT_TRUE(NoLayoutPrinted());
  EXPECT_TRUE(module->LayoutKind().empty());
  EXPECT_EQ(0, module->PrintFlags());
}

// Unlike the errors that end in a box, a raised library exception is passed on to the caller. The
// temporary form and the open data set must be released on the way.
TEST_F(StatNoxTest, LibraryExceptionReachesTheCallerAfterTheRelease) {
  const std::string id = Stocked(220);
  form.reset();
  ASSERT_EQ(nullptr, frmTanPrintView);
  // A fatal code on the log read: the handler raises and is disabled.
  FailNthRead(2, 10015);
  EXPECT_THROW(module->PrintCertificate(id, true), QelExceptBase);
  FailNthRead(0, 0);
  EXPECT_EQ(nullptr, frmTanPrintView);
  EXPECT_FALSE(module->cdsTanusitvany.Active());
}

// With no form open the print makes its own, for the printer as well as for the preview, and the
// global frmTanPrintView must be null again after each.
TEST_F(StatNoxTest, PrintWithoutFormMakesAndFreesATemporaryOne) {
  const std::string id = Stocked(230);
  form.reset();
  ASSERT_EQ(nullptr, frmTanPrintView);
  module->PrintCertificate(id, false);
  EXPECT_EQ(nullptr, frmTanPrintView);
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(1u, report::Printers::Instance().Jobs().size());
  // The null pointer alone would not show a leak, so the module's Qt children are searched for a
  // form left behind.
  EXPECT_TRUE(module->findChildren<TfrmTanPrintView*>().isEmpty());
  // Preview through a temporary form too.
  module->PrintCertificate(id, true);
  EXPECT_EQ(1, closer->shows);
  EXPECT_EQ(nullptr, frmTanPrintView);
}

// A machine without a printer: the certificate goes to a PDF file the clerk names (suggested in
// the PDF folder), its accented texts intact; with no target at all the print does not run and
// says so to its caller.
TEST_F(StatNoxTest, WithoutAPrinterTheCertificatePrintsToAPdfFile) {
  qeltest::TempDir out("printtarget");
  report::Printers& printers = report::Printers::Instance();
  // The empty list stands for a machine without printers.
  printers.SetTestPrinters({}, 0, true);
  printers.SetPdfFolder(out.Path("nyomtatas"));
  std::string suggested;
  // Plays the clerk who accepts the suggested name, and notes it for the checks below.
  printers.SetPdfFileChooser([&](const std::string& s) {
    suggested = s;
    return s;
  });
  const std::string id = Stocked(250);
  // EXPECT lets the test go on after a failure, so the chooser and the folder below are always put
  // back.
  EXPECT_TRUE(module->PrintCertificate(id, false));
  // The chooser holds a reference to the local suggested, while the printers object is shared. It
  // must be removed before the test ends.
  printers.SetPdfFileChooser(nullptr);
  printers.SetPdfFolder({});
  EXPECT_TRUE(Boxes().empty());
  // rfind with position 0 looks only at the start of the text, so this asks whether the suggested
  // path begins with the PDF folder.
  ASSERT_EQ(0u, suggested.rfind(out.Path("nyomtatas") + "/", 0)) << suggested;
  const std::string txt = out.Path("certificate.txt");
  // The name is the system's text ("Tanúsítvány_..."); the file on disk carries it in UTF-8.
  EXPECT_NE(std::string::npos, suggested.find("/Tanúsítvány_")) << suggested;
  // The path is converted because the tool needs the file's name in UTF-8, while suggested is in
  // the system's text.
  ASSERT_TRUE(qeltest::RunQuietly("/usr/bin/pdftotext", {"-layout", vcl::ToQt(suggested).toStdString(), txt}));
  std::ifstream in(txt);
  std::stringstream text;
  text << in.rdbuf();
  for (const char8_t* expected : {u8"TANÚSÍTVÁNY", u8"Szemrevételezéses ellenőrzés", u8"Győr"}) {
    const std::string wanted(reinterpret_cast<const char*>(expected));
    EXPECT_NE(std::string::npos, text.str().find(wanted)) << wanted;
  }

  // Now there is neither a printer nor a chooser, so both the print and the preview must return
  // false.
  printers.SetTestPrinters({});
  EXPECT_FALSE(module->PrintCertificate(id, false));
  EXPECT_FALSE(module->PrintCertificate(id, true)) << "the preview refused for want of a printer";
}

class StatNoxInitTest : public PrintStation {};

// Init is run by the test itself, because the failure must be set before the code tables are read.
// The third read fails, so minosites and plakettSzin keep their two rows each, and the tables
// after them stay empty with a single box for the user.
TEST_F(StatNoxInitTest, FailingCodeTableLeavesTheLaterOnesEmpty) {
  form = std::make_unique<TfrmTanPrintView>();
  module = std::make_unique<TdmStatNox>();
  FailNthRead(3, 10054);
  module->Init(connection);
  FailNthRead(0, 0);
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("Tanúsítvány nyomtatás inicializáció", Boxes()[0].caption);
  EXPECT_EQ(DbHandler::GetErrorText(10054), Boxes()[0].text);
  EXPECT_EQ(2u, module->minosites.size());
  EXPECT_EQ(2u, module->plakettSzin.size());
  EXPECT_TRUE(module->hajtoanyag.empty());
  EXPECT_TRUE(module->meresTipus.empty());
  EXPECT_TRUE(module->plaPotlasOk.empty());
}

// The counts equal the rows of each table; a table filled twice by adding would give 4 instead of
// 2.
TEST_F(StatNoxTest, InitLoadsEveryCodeTableOnce) {
  EXPECT_EQ(2u, module->minosites.size());
  EXPECT_EQ(1u, module->osztaly.size());
  EXPECT_EQ(1u, module->plaPotlasOk.size());
  EXPECT_EQ(19u, module->meresTipus.size());
  EXPECT_TRUE(Boxes().empty());
}

// Both layouts as PDF (their Hungarian texts read back intact) and as PNG in the build folder.
TEST_F(StatNoxTest, LayoutsSaveAsPdfAndPng) {
  qeltest::TempDir out("printpdf");
  for (bool diesel : {false, true}) {
    SCOPED_TRACE(diesel ? "diesel" : "petrol");
    const std::string id = Stocked(diesel ? 241 : 240, diesel);
    AddSubjective(id, Id(diesel ? 2411 : 2401), 1, 1);
    // 60 lies in the petrol range of 40 to 69 and in the diesel range of 50 to 70, so both saved
    // layouts show an oil remark.
    AddResult(id, Id(diesel ? 2412 : 2402), diesel ? 11 : 1, "60");
    PrintAndCapture(id);
    ASSERT_TRUE(Boxes().empty());
    ASSERT_NE(nullptr, printed);
    const std::string pdf = out.Path(diesel ? "diesel.pdf" : "petrol.pdf");
    ASSERT_TRUE(report::SavePdf(printed->Pages(), pdf));
    EXPECT_EQ(1, printed->PageCount());
    // Both rounds write the same text file. The petrol text is already in memory when the diesel
    // round replaces it.
    const std::string txt = out.Path("out.txt");
    ASSERT_TRUE(qeltest::RunQuietly("/usr/bin/pdftotext", {"-layout", pdf, txt}));
    std::ifstream in(txt);
    std::stringstream text;
    text << in.rdbuf();
    // pdftotext writes UTF-8; the literals here are the system's bytes, so compare in UTF-8.
    const std::string utf8 = text.str();
    // The last entry is the heading that tells the two layouts apart; the others must be found on
    // both.
    const std::initializer_list<const char8_t*> expectedTexts = {u8"TANÚSÍTVÁNY",
                                                                 u8"Gépkocsi azonosítása",
                                                                 u8"Szemrevételezéses ellenőrzés",
                                                                 u8"Kovács Árpád",
                                                                 u8"Felülvizsgálat minősítése:",
                                                                 u8"Győr",
                                                                 diesel ? u8"Diesel - motoros" : u8"Ottó - motoros"};
    for (const char8_t* expected : expectedTexts) {
      const std::string wanted(reinterpret_cast<const char*>(expected));
      EXPECT_NE(std::string::npos, utf8.find(wanted)) << wanted;
    }
    // The picture goes to the build folder and not to the temporary one, so it can be looked at
    // after the run.
    EXPECT_TRUE(report::SavePng(
        printed->Pages().pages[0],
        std::string(PRINT_TEST_OUTPUT) + (diesel ? "/certificate-diesel.png" : "/certificate-petrol.png")));
  }
}

}  // namespace
}  // namespace printtest
