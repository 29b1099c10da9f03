// A stored measurement printed through the certificate model's entry point with the printouts the
// library binds: the pages of the vehicle's fuel group one preview after the other, the lambda
// check after them, and the shown page written to PDF and read back with its accents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "KindStation.h"
#include "PreviewCatcher.h"
#include "PrintFixture.h"
#include "PrintRunners.h"
#include "RdmEForgPreview.h"
#include "PrintServices.h"
#include "QelMuszMap.h"
#include "ReportFixture.h"
#include "RunTool.h"
#include "SeededStation.h"

using kindtest::Id;
using namespace reporttest;

namespace {

// The map stored as issuing stores it: its blob, and the blob's header for the vehicle `gjId`;
// `xbhId` gets the header's id.
void IssueBlob(QelTanusBase& base, QelMuszMap& m, const std::string& gjId, int* xbhId) {
  int address = 0;
  int size = 0;
  std::string err;
  ASSERT_EQ(0, base.StoreMapBlob(m, &address, &size, &err)) << err;
  int type = 1;
  int status = 1;
  ASSERT_EQ(0, base.WriteXmlBlobHeader(&address, &size, "", gjId, "", &type, &status, 0, 0, 0, xbhId, &err)) << err;
}

class PrintIssued : public ::testing::Test {
protected:
  PrintIssued() : station(true, {"NOXKMUSZER.lambda.seed"}) {}
  void SetUp() override {
    ASSERT_EQ(0, base.Init(station.connection));
    RegisterPrintouts();
  }
  void TearDown() override { SetPrintServices({}); }

  // A measurement of `kind` for a vehicle of `fuel`: the page's texts, a technology row whose
  // measured value differs between the normal (type 4) and the gas page (type 5), an evaluation
  // row, a remark, and the lambda check's ids. Its XBH_ID.
  int Store(const std::string& fuel, const std::string& kind, const std::string& lambdaId = "") {
    const std::string gjId = Id(700 + ++vehicles);
    kindtest::Add(base.dbNaplo, "GEPJARMU", {{"GJ_ID", gjId}, {"HA_ID", fuel}, {"GJ_RENDSZAM", "ÖKO-123"}});
    QelMuszMap m;
    modeltest::ModelBuilder b(m);
    b.Kind(kind, "Műszeres környezetvédelmi tanúsítvány");
    const std::vector<std::pair<const char*, const char*>> fields = {{"TARN_NEV", "Győri Vizsgálóállomás"},
                                                                     {"TARN_CIM", "9024 Győr, Szövetség u. 5."},
                                                                     {"RENDSZAM", "ÖKO-123"},
                                                                     {"GYARTMANY", "Škoda"},
                                                                     {"TANUSITVANYADO_NEV", "Szőlősi Éva"},
                                                                     {"PLAKETT_SZIN", "Kék"},
                                                                     {"BELSO_MERESAZON", lambdaId.empty() ? "" : "11"}};
    for (const auto& [field, value] : fields) b.DataField(field, 1, value);
    m.CreateValue("ADATOK", "AZONOSITOK", "RENDSZAM") = "Rendszám";
    m.CreateValue("ADATOK", "AZONOSITOK", "TARN_NEV") = "Állomás";
    b.DataField("MEGJEGYZES", 8, "Árvíztűrő tükörfúrógép");
    b.DataField("N_CO", 4, "0,31").DataField("G_CO", 5, "0,52").DataField("N_CO_OK", 1, "Megfelelt");
    m.CreateValue("ADATOK", "AZONOSITOK", "N_CO") = "CO-tartalom";
    m.CreateValue("ADATOK", "AZONOSITOK", "G_CO") = "CO-tartalom";
    m.CreateValue("NYOMTATASI_TABLAZAT", "2", "N_CO") = "3,1";
    m.CreateValue("NYOMTATASI_TABLAZAT", "2", "G_CO") = "3,1";
    m.CreateValue("NYOMTATASI_TABLAZAT", "8", "N_CO_OK") = "1,1";
    return Issue(m, gjId);
  }

  // Stores `m` as the vehicle's measurement blob with its header, as issuing does. Its XBH_ID.
  int Issue(QelMuszMap& m, const std::string& gjId) {
    int xbhId = 0;
    IssueBlob(base, m, gjId, &xbhId);
    return xbhId;
  }

  kindtest::KindStation station;
  QelTanusBase base;
  qeltest::PreviewCatcher catcher;
  int vehicles = 0;
};

TEST_F(PrintIssued, FuelGroupFivePrintsTheNormalThenTheGasPageToPdf) {
  const int xbhId = Store(Id(7), Id(1));
  std::string err;
  ASSERT_EQ(0, base.PrintIssuedCertificate(xbhId, false, &err, true)) << err;
  ASSERT_EQ(2u, catcher.shown.size());
  const report::Page& normal = catcher.shown[0].pages.at(0);
  const report::Page& gas = catcher.shown[1].pages.at(0);
  EXPECT_NE(nullptr, normal.FindText("0,31"));
  EXPECT_EQ(nullptr, normal.FindText("0,52"));
  EXPECT_NE(nullptr, gas.FindText("0,52"));
  for (const report::Page* p : {&normal, &gas}) {
    EXPECT_NE(nullptr, p->FindText("Műszeres környezetvédelmi tanúsítvány"));
    EXPECT_NE(nullptr, p->FindText("ÖKO-123"));
    EXPECT_NE(nullptr, p->FindText("Megfelelt"));
  }
  const std::string text = PdfText(catcher.shown[0], std::string(ORMIDEXPRINT_TEST_OUTPUT_DIR) + "/issued.pdf");
  for (const char* expected :
       {"Műszeres környezetvédelmi tanúsítvány", "Győri Vizsgálóállomás", "Rendszám", "ÖKO-123", "Škoda", "CO-tartalom",
        "0,31", "ÉRTÉKELÉS:", "Árvíztűrő tükörfúrógép", "Szőlősi Éva", "Felülvizsgáló műszer:"}) {
    SCOPED_TRACE(expected);
    EXPECT_NE(std::string::npos, text.find(Utf8(expected))) << text;
  }
}

TEST_F(PrintIssued, ALambdaCapableMeasurementAddsTheLambdaCheck) {
  const int xbhId = Store(Id(4), Id(2), "11");
  std::string err;
  ASSERT_EQ(0, base.PrintIssuedCertificate(xbhId, true, &err, true)) << err;
  ASSERT_EQ(2u, catcher.shown.size());
  EXPECT_NE(nullptr, catcher.shown[0].pages.at(0).FindText("0,52")) << "the gas page of fuel group 4";
  const report::Page& lambda = catcher.shown[1].pages.at(0);
  EXPECT_NE(nullptr, lambda.FindText("Lambda számítás ellenőrzés"));
  EXPECT_NE(nullptr, lambda.FindText("Mért adatok"));
  EXPECT_NE(nullptr, lambda.FindText("ÖKO-123"));
}

TEST_F(PrintIssued, ARefusedPageComesBackAsTheEntryPointsError) {
  // Kind "…012" has no certificate layout: the page is refused with code 13 and its text.
  const int xbhId = Store(Id(7), Id(12));
  std::string err;
  EXPECT_EQ(13, base.PrintIssuedCertificate(xbhId, false, &err, true));
  EXPECT_EQ("Érvénytelen paraméter!\n (m_TanMainData.TanSysData.Tan, -1)", err);
  EXPECT_TRUE(catcher.shown.empty());
}

// A first-registration measurement stored as a blob and printed through the model's entry point:
// the hook gathers the loaded map into the A4 form, its captions, paragraph values, hash marks and
// print table "2" rows, and the preview shows that one page.
TEST_F(PrintIssued, AStoredFirstRegistrationPrintsItsA4Form) {
  const std::string gjId = Id(790);
  kindtest::Add(base.dbNaplo, "GEPJARMU", {{"GJ_ID", gjId}, {"HA_ID", Id(4)}, {"GJ_RENDSZAM", "ÚJ-001"}});
  QelMuszMap m;
  printtest::FirstRegistrationFixture(m, "Őrszem");
  modeltest::ModelBuilder(m).DataField("MOTORSZAM", 1, "M100001");
  m.CreateValue("ADATOK", "AZONOSITOK", "MOTORSZAM") = "- motorszám:";
  m.SetHashMark("MOTORSZAM", true);
  printtest::TableRow(m, "2", "CO", 1, 1, 4);
  printtest::TableRow(m, "2", "HC", 2, 1, 4);
  const EForgMainDataType expected = RdmEForgPreview::Gather(m);
  ASSERT_EQ(2u, expected.TechRows.size());
  const int xbhId = Issue(m, gjId);

  std::string err;
  ASSERT_EQ(0, base.PrintFirstRegistration(xbhId, &err)) << err;
  ASSERT_EQ(1u, catcher.shown.size());
  ASSERT_EQ(1, catcher.shown[0].PageCount());
  const std::string text = PdfText(catcher.shown[0], std::string(ORMIDEXPRINT_TEST_OUTPUT_DIR) + "/eforg.pdf");
  for (const std::string& want :
       {expected.Title, std::string("Fejér"), std::string("Székesfehérvári Kirendeltség"), std::string("KF-0042"),
        std::string("Őrszem típusú gépkocsi"), std::string("- motorszám:"), std::string("M100001 #"),
        std::string("Kelt:"), std::string("2026.12.19."), std::string("U-001"), std::string("Zöld"),
        expected.TechRows[0].Name, std::string("nCO"), std::string("nHC")}) {
    SCOPED_TRACE(want);
    ASSERT_FALSE(want.empty());
    EXPECT_NE(std::string::npos, text.find(Utf8(want))) << text;
  }
}

TEST_F(PrintIssued, AFirstRegistrationThatIsNotStoredOpensNoPreview) {
  std::string err;
  EXPECT_NE(0, base.PrintFirstRegistration(987654, &err));
  EXPECT_FALSE(err.empty());
  EXPECT_TRUE(catcher.shown.empty());
}

// The demo station as the first start makes it, the certificate base and a map on its connection.
class DemoStation : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(0, base.Init(station.connection));
    ASSERT_EQ(0, map.Init(station.connection));
  }

  qeltest::DemoStation station;
  QelTanusBase base;
  QelMuszMap map;
};

// The demo station's stored A1 measurement of ABC123, issued as a blob and printed through the
// entry point: the petrol vehicle's normal page only, every block filled from the measurement
// (the technology rows, the OBD test with its stored fault, the evaluation, the tester), and the
// page written to PDF and read back with its accents.
TEST_F(DemoStation, TheStoredA1MeasurementPrintsACompleteCertificate) {
  std::string err;
  ASSERT_EQ(0, map.LoadCertificate(Id(901), &err)) << err;
  // What issuing the certificate writes beside the measurement.
  for (const auto& [field, value] :
       std::vector<std::pair<const char*, const char*>>{{"SORSZAM", "2026/000001"},
                                                        {"VIZSGALATI_NAPLOSZAM", "B0501231000126"},
                                                        {"IGAZOLOLAP_SZAM", "B0000001"},
                                                        {"PLAKETT_SZIN", "Kék"},
                                                        {"ERVENYESSEG_IDO", "2030.12.18."}})
    ASSERT_TRUE(map.SetValue(field, value, &err)) << field << ": " << err;
  int xbhId = 0;
  ASSERT_NO_FATAL_FAILURE(IssueBlob(base, map, Id(501), &xbhId));

  RegisterPrintouts();
  qeltest::PreviewCatcher catcher;
  ASSERT_EQ(0, base.PrintIssuedCertificate(xbhId, false, &err, true)) << err;
  SetPrintServices({});
  ASSERT_EQ(1u, catcher.shown.size()) << "a petrol vehicle prints the normal page alone";
  const report::Page& page = catcher.shown[0].pages.at(0);
  std::string missing;
  for (const char* expected :
       {"OBD funkció teszt:", "Teljes körű", "Feszültségjel", "ÉRTÉKELÉS:", "SÓLYOM", "Sólyom S1", "ABC123",
        "Próba Telephely", "2026/000001", "B0501231000126", "B0000001", "Kék",
        "A kipufogó tömítettsége rendben; a motor üzemmeleg.", "Szőke Péter", "Felülvizsgáló műszer:", "1A2B",
        "Km-óra állás", "Tanúsítványadó", "Összesített eredmény"})
    if (page.FindText(expected) == nullptr) missing += std::string(expected) + "\n";
  EXPECT_EQ("", missing);
  // Each row with its cells: the caption, then texts printed on the same line of the same band.
  const struct {
    const char* caption;
    std::vector<std::string> cells;
  } rows[] = {{"Alapjárati fordulatszám", {"820", "Megfelelt"}},
              {"CO emelt alapjáraton", {"0.08", "Megfelelt"}},
              {"Motorhőmérséklet", {"80", "86", "Megfelelt"}},
              {"Zárásszög", {"42", "Megfelelt"}},
              {"Tárolt hibák száma", {"1", "Rendben"}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.caption);
    const report::Item* caption = page.FindText(row.caption);
    ASSERT_NE(nullptr, caption);
    for (const std::string& cell : row.cells) {
      const bool beside = std::any_of(page.items.begin(), page.items.end(), [&](const report::Item& item) {
        return item.text == cell && item.band == caption->band && std::abs(item.y - caption->y) < kTol &&
               item.x > caption->x;
      });
      EXPECT_TRUE(beside) << cell;
    }
  }
  // The stored fault is a row of the fault-code list, at its column.
  const report::Item* fault = page.FindText("P0420 Katalizátor hatásfoka a küszöb alatt (1. hengersor)");
  ASSERT_NE(nullptr, fault);
  EXPECT_EQ("qrsdErrDatas", fault->band);
  EXPECT_NEAR(kLeftMargin + 57.0, fault->x, kTol);
  const std::string text = PdfText(catcher.shown[0], std::string(ORMIDEXPRINT_TEST_OUTPUT_DIR) + "/demo-a1.pdf");
  for (const char* expected : {"Alapjárati fordulatszám", "OBD funkció teszt:", "Tárolt hibák száma",
                               "P0420 Katalizátor hatásfoka a küszöb alatt", "Rendben", "ÉRTÉKELÉS:", "Szőke Péter",
                               "ferdehátú", "A kipufogó tömítettsége rendben; a motor üzemmeleg."}) {
    SCOPED_TRACE(expected);
    EXPECT_NE(std::string::npos, text.find(Utf8(expected))) << text;
  }
}

// A first registration of the demo's plain kind for petrol (10), stored as a save stores it and
// printed through the entry point: the printout's captions from the kind, not its field names,
// and each measured row of the kind's print table with the factory data typed into the grid.
TEST_F(DemoStation, AFirstRegistrationOfThePlainKindPrintsAReadablePage) {
  std::string err;
  ASSERT_EQ(0, map.LoadCertificateKind(Id(10), &err)) << err;
  for (const auto& [field, value] :
       std::vector<std::pair<const char*, const char*>>{{"HAJTOANYAG_ID", "00000000000000000000001"},
                                                        {"GYARTMANY", "SÓLYOM"},
                                                        {"TIPUS", "Sólyom S1"},
                                                        {"ALVAZSZAM", "DEMO0000000000001"},
                                                        {"MOTORKOD", "SM16"},
                                                        {"MOTORSZAM", "M100001"},
                                                        {"KORNYEZETVEDELMI_OSZTALY_KOD", "4"},
                                                        {"PLAKETT_SZIN", "Kék"},
                                                        {"DATUM", "2026.12.19."},
                                                        {"ERVENYESSEG_IDO", "2030.12.19."},
                                                        {"RENDSZAM", "ABC123"},
                                                        {"IGAZOLOLAP_SZAM", "B0000001"},
                                                        {"TANUSITVANYADO_AZON", "T-0001"}})
    ASSERT_TRUE(map.SetValue(field, value, &err)) << field << ": " << err;
  const std::string group = Id(7);
  // Typed and printed: the idle speed's factory cell has a mask with one decimal.
  const struct {
    const char* caption;
    const char* typed;
    const char* printed;
  } rows[] = {{"Alapjárati fordulatszám", "700-900", "700-900"},
              {"CO alapjáraton", "0,1-0,3", "0,1-0,3"},
              {"HC alapjáraton", "50-100", "50-100"},
              {"Emelt alapjárati fordulatszám", "2500-3000", "2500-3000"},
              {"CO emelt alapjáraton", "0,1-0,2", "0,1-0,2"},
              {"Lambda", "0,97-1,03", "0,97-1,03"}};
  for (int r = 1; r <= 6; ++r) ASSERT_TRUE(map.SetData(group, 1, r, rows[r - 1].typed)) << rows[r - 1].caption;
  int xbhId = 0;
  ASSERT_NO_FATAL_FAILURE(IssueBlob(base, map, Id(501), &xbhId));

  RegisterPrintouts();
  qeltest::PreviewCatcher catcher;
  ASSERT_EQ(0, base.PrintFirstRegistration(xbhId, &err)) << err;
  SetPrintServices({});
  ASSERT_EQ(1u, catcher.shown.size());
  const report::Page& page = catcher.shown[0].pages.at(0);
  const std::vector<std::pair<const char*, const char*>> pairs = {{"- alvázszám:", "DEMO0000000000001"},
                                                                  {"- motorkód:", "SM16"},
                                                                  {"- motorszám:", "M100001"},
                                                                  {"Osztálya:", "4"},
                                                                  {"Kelt:", "2026.12.19."},
                                                                  {"Érvényességi idő:", "2030.12.19."},
                                                                  {"Kiadott rendszám:", "ABC123"},
                                                                  {"Kiadott igazolólap száma:", "B0000001"},
                                                                  {"Kiadott plakett színe:", "Kék"}};
  for (const auto& [caption, value] : pairs) {
    SCOPED_TRACE(caption);
    const report::Item* label = page.FindText(caption);
    ASSERT_NE(nullptr, label);
    const report::Item* shown = page.FindText(value);
    ASSERT_NE(nullptr, shown);
    EXPECT_NEAR(label->y, shown->y, kTol);
    EXPECT_GT(shown->x, label->x);
  }
  for (const char* fieldName : {"motorszam", "datum", "ervenyesseg_ido", "igazololap_szam", "plakett_szin"})
    EXPECT_EQ(nullptr, page.FindText(fieldName)) << fieldName;
  EXPECT_NE(nullptr, page.FindText("Tanúsítvány első forgalomba helyezéshez"));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.caption);
    const report::Item* name = page.FindText(row.caption);
    ASSERT_NE(nullptr, name);
    const bool beside = std::any_of(page.items.begin(), page.items.end(), [&](const report::Item& item) {
      return item.text == row.printed && item.band == name->band && std::abs(item.y - name->y) < kTol &&
             item.x > name->x;
    });
    EXPECT_TRUE(beside) << row.printed;
  }
  PdfText(catcher.shown[0], std::string(ORMIDEXPRINT_TEST_OUTPUT_DIR) + "/demo-eforg.pdf");
}

}  // namespace
