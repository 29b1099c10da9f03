// The certificate print tests' station: seeds through the creation tool, the login, and the
// fixture rows written through a handler of the same connection.
#include "PrintStation.h"

#include <dlfcn.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include "DbIds/FixedIds.h"
#include "PrintPreview/Frm_qelpreview.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "Report/Printers.h"
#include "RunTool.h"
#include "SeededStation.h"

namespace printtest {

namespace nap = dbs::noxknaplo;
namespace rakt = dbs::noxkrakt;

std::string Id(int n) { return ids::Code(n); }

void PrintStation::SetUp() {
  vcl::MessageBoxService::Instance().Reset();
  report::Printers::Instance().SetTestPrinters({"Irodai nyomtató"}, 0);
  report::Printers::Instance().ClearJobs();
  std::vector<std::string> seeds = {"NOXKNAPLO.print.seed", "NOXKRAKT.print.seed"};
  for (const std::string& extra : ExtraSeeds()) seeds.push_back(extra);
  for (std::string& name : seeds) name = std::string(PRINT_TEST_SEEDS) + "/" + name;
  connection = qeltest::SeedAndLogIn(station, seeds);
  ASSERT_NE(0, connection);
  db = std::make_unique<DbHandler>(connection);
  ASSERT_EQ(0, db->OpenDb(nap::kDbNumber));
  ASSERT_EQ(0, db->OpenDb(rakt::kDbNumber));
  closer = std::make_unique<PreviewCloser>();
}

void PrintStation::TearDown() {
  FailNthRead(0, 0);
  module.reset();
  form.reset();
  closer.reset();
  report::Printers::Instance().ClearJobs();
  report::Printers::Instance().SetTestPrinters({});
  vcl::MessageBoxService::Instance().Reset();
}

void PrintStation::MakeModule() {
  form = std::make_unique<TfrmTanPrintView>();
  module = std::make_unique<TdmStatNox>();
  module->Init(connection);
}

void PrintStation::FailNthRead(int nth, int code) {
  auto* fail = reinterpret_cast<QelDbFn_FailNthRead*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthRead"));
  ASSERT_NE(nullptr, fail);
  if (connection != 0) {
    ASSERT_EQ(0, fail(connection, nth, code));
  }
}

Tanusitvany PrintStation::Petrol(const std::string& id) {
  Tanusitvany t{};
  Set(t.TAN_ID, id);
  Set(t.PLASZ_ID, Id(1));
  Set(t.NAP_ID, kPetrolLog);
  Set(t.BES_ID, Id(1));
  Set(t.MIN_ID, kPassed);
  Set(t.KVO_ID, Id(1));
  Set(t.HA_ID, Id(1));
  Set(t.MKK_ID, Id(1));
  Set(t.GJF_ID, Id(1));
  Set(t.SZH_ID, Id(1));
  Set(t.TAN_RENDSZAM, "ABC-123");
  Set(t.TAN_GYARTMANY, "Škoda");
  Set(t.TAN_TIPUSKOD, "TK-77");
  Set(t.TAN_GYARTMANYKOD, "GY-11");
  Set(t.TAN_TIPUSKIVITEL, "Octavia kombi");
  Set(t.TAN_ALVAZSZAM, "TMBJJ21Z0E2000001");
  Set(t.TAN_MOTORSZAM, "M-445566");
  Set(t.TAN_MOTORKOD, "CJZA");
  t.TAN_GYARTASI_EV = 2004;
  t.TAN_FORGALOMBA = 20040315;
  Set(t.TAN_UF_NEV, "Kovács Árpád");
  Set(t.TAN_UF_IRSZAM, "9021");
  Set(t.TAN_UF_TELEPUL, "Győr");
  Set(t.TAN_UF_KUZTERHSZ, "Szent István út 1.");
  t.TAN_KILOMETER = 123456;
  t.TAN_KIALLITAS = 20260110;
  t.TAN_ERVENYES = 20280110;
  Set(t.TAN_UGYINTEZO, "UGY-7");
  Set(t.TAN_UGYINTEZONEV, "Szabó Éva");
  Set(t.TAN_TANADO, "VIZS-42");
  Set(t.TAN_TANADONEV, "Nagy Ödön");
  Set(t.TAN_REGIIGLAP, "IG-RÉGI-9");
  t.TAN_MUNKALAPSZAM = 5512;
  Set(t.TAN_FH_NEV, "Példa Vizsgáló Kft.");
  Set(t.TAN_FH_IRSZ, "1111");
  Set(t.TAN_FH_TELEPUL, "Budapest");
  Set(t.TAN_FH_KOZTERHSZ, "Fő utca 2.");
  Set(t.IGT_ID, kPetrol);
  return t;
}

Tanusitvany PrintStation::Diesel(const std::string& id) {
  Tanusitvany t = Petrol(id);
  Set(t.NAP_ID, kDieselLog);
  Set(t.HA_ID, Id(2));
  Set(t.IGT_ID, kDiesel);
  return t;
}

void PrintStation::Add(const Tanusitvany& rec) {
  Tanusitvany copy = rec;
  ASSERT_EQ(0, Db().NewRec(nap::kDbNumber, copy, Tanusitvany::kRecNo));
}

void PrintStation::AddResult(const std::string& tanId, const std::string& meeId, int mtip, const std::string& value,
                             bool gas) {
  nap::MERESI_EREDMENY r{};
  Set(r.MEE_ID, meeId);
  Set(r.MTIP_ID, Id(mtip));
  Set(r.TAN_ID, tanId);
  Set(r.MEE_EREDMENY, value);
  r.MEE_GAZ = gas ? 1 : 0;
  ASSERT_EQ(0, Db().NewRec(nap::kDbNumber, r, r.kRecNo));
}

void PrintStation::AddFactory(const std::string& meeId, const std::string& gyaId, bool factory,
                              const std::string& value) {
  nap::GYARI_ADAT g{};
  Set(g.GYA_ID, gyaId);
  Set(g.ADF_ID, Id(factory ? 1 : 2));
  Set(g.MEE_ID, meeId);
  Set(g.GYA_ERTEK, value);
  ASSERT_EQ(0, Db().NewRec(nap::kDbNumber, g, g.kRecNo));
}

void PrintStation::AddSubjective(const std::string& tanId, const std::string& subId, int item, int status) {
  nap::SZUBJEKTIV s{};
  Set(s.SUB_ID, subId);
  Set(s.TAN_ID, tanId);
  Set(s.SVT_ID, Id(item));
  s.SUB_STATUSZ = status;
  ASSERT_EQ(0, Db().NewRec(nap::kDbNumber, s, s.kRecNo));
}

void PrintStation::AddReplacement(const std::string& tanId, int kind) {
  nap::POTLAS_TANUS p{};
  Set(p.POT_ID, Id(kind));
  Set(p.TAN_ID, tanId);
  ASSERT_EQ(0, Db().NewRec(nap::kDbNumber, p, p.kRecNo));
}

void PrintStation::AddStockLink(const std::string& tanId, const std::string& kelId) {
  rakt::TANUS_KESZLEI link{};
  Set(link.KEL_ID, kelId);
  Set(link.TAN_ID, tanId);
  ASSERT_EQ(0, Db().NewRec(rakt::kDbNumber, link, link.kRecNo));
}

void PrintStation::PrintAndCapture(const std::string& id, bool preview) {
  data.clear();
  printed = nullptr;
  TfrmTanPrintView* view = frmTanPrintView;
  ASSERT_NE(nullptr, view);
  std::vector<report::Report::BeforePrintEvent> kept;
  for (report::Report* layout : {view->PrintViewB, view->PrintViewD}) {
    kept.push_back(layout->BeforePrint);
    layout->BeforePrint = [this, old = layout->BeforePrint](report::Report& r, bool& print) {
      old(r, print);
      printed = &r;
      const report::RecordTable& cds = module->cdsTanusitvany;
      for (int i = 0; i < cds.FieldCount(); ++i) data[cds.Field(i).name] = cds.FieldText(cds.Field(i).name);
    };
  }
  module->PrintCertificate(id, preview);
  view->PrintViewB->BeforePrint = kept[0];
  view->PrintViewD->BeforePrint = kept[1];
}

std::vector<std::string> PrintStation::Printed(const report::Report* layout, const std::string& element) {
  std::vector<std::string> texts;
  if (layout == nullptr || layout->PageCount() == 0) return texts;
  for (const report::Item* item : layout->Pages().pages[0].ItemsOf(element)) texts.push_back(item->text);
  return texts;
}

std::string PrintStation::Text(const report::Report* layout, const std::string& element) {
  const std::vector<std::string> texts = Printed(layout, element);
  return texts.empty() ? std::string() : texts.front();
}

}  // namespace printtest
