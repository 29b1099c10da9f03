// A stored measurement printed through the certificate model's entry point with the printouts the
// library binds: the pages of the vehicle's fuel group one preview after the other, the lambda
// check after them, and the shown page written to PDF and read back with its accents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KindStation.h"
#include "PreviewCatcher.h"
#include "PrintRunners.h"
#include "PrintServices.h"
#include "QelMuszMap.h"
#include "RdmTanPreview.h"
#include "ReportFixture.h"
#include "RunTool.h"
#include "qr_TanPrintView.h"

using kindtest::Id;
using namespace reporttest;

namespace {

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
    const std::vector<std::pair<const char*, const char*>> fields = {
        {"TARN_NEV", "Győri Vizsgálóállomás"}, {"TARN_CIM", "9024 Győr, Szövetség u. 5."}, {"RENDSZAM", "ÖKO-123"},
        {"GYARTMANY", "Škoda"},                {"TANUSITVANYADO_NEV", "Szőlősi Éva"},       {"PLAKETT_SZIN", "Kék"},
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
    int address = 0;
    int size = 0;
    std::string err;
    EXPECT_EQ(0, base.StoreMapBlob(m, &address, &size, &err)) << err;
    int type = 1;
    int status = 1;
    int xbhId = 0;
    EXPECT_EQ(0, base.WriteXmlBlobHeader(&address, &size, "", gjId, "", &type, &status, 0, 0, 0, &xbhId, &err)) << err;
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
  for (const char* expected : {"Műszeres környezetvédelmi tanúsítvány", "Győri Vizsgálóállomás", "Rendszám", "ÖKO-123",
                               "Škoda", "CO-tartalom", "0,31", "ÉRTÉKELÉS:", "Árvíztűrő tükörfúrógép", "Szőlősi Éva",
                               "Felülvizsgáló műszer:"}) {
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

// The demo station's kind A1 fills the certificate page's tables, so its measurements print every
// block.
TEST(DemoKind, AnA1MeasurementFillsEveryBlockOfThePage) {
  kindtest::KindStation station(false);
  std::vector<std::string> args;
  for (const char* db : {"NOXKALAP", "NOXKNAPLO", "NOXKMUSZER", "NOXKRAKT"}) {
    args.push_back("--seed");
    args.push_back(std::string(DEMO_SEED_DIR) + "/" + db + ".demo.seed");
  }
  args.push_back(station.File());
  ASSERT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, args));
  QelMuszMap map;
  ASSERT_EQ(0, map.Init(station.connection));
  std::string err;
  ASSERT_EQ(0, map.LoadCertificateKind(Id(1), &err)) << err;
  const TanMainDataType d = RdmTanPreview::Gather(&map, 3);
  EXPECT_EQ(0, d.TanSysData.Tan);
  ASSERT_GE(d.TechDatas.size(), 3u);
  for (size_t row = 0; row < 3; ++row) EXPECT_FALSE(d.TechDatas[row].Col0.empty()) << row;
  EXPECT_EQ(1u, d.TanOBDData.TechDatas.size());
  EXPECT_EQ(1u, d.MerDatasErtek.size());
  EXPECT_EQ(3u, d.MerDatasStatusz.size());
  TqrTanPrintView report;
  report.SetTanData(d);
  const report::Page& page = report.Prepare().pages.at(0);
  for (const char* block : {"A felülvizsgálati technológiai adatok", "OBD funkció teszt:", "ÉRTÉKELÉS:",
                            "Felülvizsgáló műszer:"})
    EXPECT_NE(nullptr, page.FindText(block)) << block;
}

}  // namespace
