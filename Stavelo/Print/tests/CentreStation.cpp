// The print centre tests' station: seeds, the shared module and print modules on the test's
// connection, the fixture certificates, the recording services and the clerk's clicks and keys.
#include "CentreStation.h"

#include <stdexcept>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>

#include "RecordText_p.h"
#include "Report/Printables.h"
#include "Utanusitvanybase.h"
#include "Vcl/Text.h"

namespace printtest {

namespace centre_station {

void Remember(std::vector<std::string>* printouts, const std::string& what) {
  // A preview lays its report out again when it closes: one print is one entry.
  if (printouts->empty() || printouts->back() != what) printouts->push_back(what);
}

}  // namespace centre_station

using centre_station::Remember;

void RecordingFirstRegistration::PrintCertificate(const std::string& certificateId, bool preview) {
  if (throwOnPrint) throw std::runtime_error("az első forgalomba helyezés nyomtatása elakadt");
  Remember(printouts_, "first:" + certificateId + (preview ? "" : ":direct"));
}

void RecordingReceipt::OpenTables(DbDescMap&) { ++opened; }

int RecordingReceipt::PrintByNumber(const std::string& number, std::string& errorText, bool original) {
  if (number == "TA0001") {
    errorText = "A " + number + " azonosítójú számla nem található!";
    return 1;
  }
  Remember(printouts_, "receipt:" + number + (original ? ":original" : ""));
  return 0;
}

std::vector<std::string> CentreStation::ExtraSeeds() const {
  return {"NOXKNAPLO.log.seed",   "NOXKALAP.log.seed",    "NOXKRAKT.log.seed",   "NOXKNAPLO.centre.seed",
          "NOXKRAKT.centre.seed", "NOXKALAP.centre.seed", "APPRIGHT.centre.seed"};
}

void CentreStation::SetUp() {
  PrintStation::SetUp();
  if (HasFatalFailure()) return;
  shared = std::make_unique<TdmShared>();
  shared->InitDatabase(connection);
  ASSERT_EQ(0, shared->OpenDatabases());
  UseRights(901);

  MakeModule();
  naplo = std::make_unique<TdmNaploPrint>();
  naploForm = std::make_unique<TfrmNaploPrint>();
  naplo->Init(connection);

  auto cert = [this](int n, const char* plate, const std::string& log) {
    Tanusitvany t = Petrol(Id(n));
    Set(t.TAN_RENDSZAM, plate);
    Set(t.TAN_ALVAZSZAM, "VIN-A");
    Set(t.NAP_ID, log);
    Set(t.TAN_REGIIGLAP, "R" + std::to_string(n));
    t.TAN_KIALLITAS = 20260100 + n % 100;
    return t;
  };
  Tanusitvany t = cert(kNormal, "ABC12", kLog11);
  Add(t);
  AddStockLink(Id(kNormal), Id(201));
  t = cert(kFirstReg, "ABC12 ", kLog11);
  t.TAN_ELSOFORG = 1;
  Add(t);
  AddStockLink(Id(kFirstReg), Id(202));
  Add(cert(kInStock, "ABC12", kLog11));
  AddStockLink(Id(kInStock), Id(203));
  Add(cert(kMeasureOnly, "ABC12", kLog12));
  t = cert(kFailedCert, "ABC12", kLog12);
  Set(t.MIN_ID, kFailed);
  Add(t);
  Add(cert(kSheetRepl, "ABC12", kLog11));
  AddStockLink(Id(kSheetRepl), Id(206));
  AddReplacement(Id(kSheetRepl), 1);
  t = cert(kPlaqueRepl, "ABC12", kPLog);
  Set(t.PPO_ID, Id(1));
  Add(t);
  AddReplacement(Id(kPlaqueRepl), 2);
  t = cert(kNoCodes, "ABC12", Id(99));
  Set(t.PLASZ_ID, Id(9));
  Set(t.MIN_ID, Id(9));
  Add(t);
  t = cert(kLostVoucher, "QQQ1", kLog13);
  Set(t.TAN_ALVAZSZAM, "VIN-Q");
  Add(t);
  t = cert(kFirstRegNoSheet, "XYZ99", kLog14);
  Set(t.TAN_ALVAZSZAM, "VIN-C");
  t.TAN_ELSOFORG = 1;
  Add(t);

  // Every printout reached, in order.
  for (report::Report* layout : {frmTanPrintView->PrintViewB, frmTanPrintView->PrintViewD}) {
    layout->BeforePrint = [this, old = layout->BeforePrint, name = layout == frmTanPrintView->PrintViewB ? "B" : "D"](
                              report::Report& r, bool& print) {
      if (old) old(r, print);
      Remember(&printouts, "cert:" + module->CertificateId() + ":" + name);
    };
  }
  report::Report* log = naploForm->qrNaplo;
  log->BeforePrint = [this, old = log->BeforePrint](report::Report& r, bool& print) {
    if (old) old(r, print);
    Remember(&printouts,
             "log:" + naplo->cdsNaploFej.FieldText("NAPLOSZAM") + ":" + naploForm->LabelOf("qrlAlcim")->Caption());
  };
}

void CentreStation::TearDown() {
  TTanusitvanyBase::SetVehiclePicker(nullptr);
  frame.reset();
  dm.reset();
  firstReg.reset();
  receipt.reset();
  naploForm.reset();
  naplo.reset();
  PrintStation::TearDown();
  shared.reset();
}

void CentreStation::UseRights(long account) {
  ASSERT_TRUE(shared->Rights().Load(shared->GetDbDescMap(), account, false, 0)) << account;
}

void CentreStation::FillServiceRows(bool firstRegistration, bool receiptPrint) {
  services = {};
  if (firstRegistration) {
    firstReg = std::make_unique<RecordingFirstRegistration>(&printouts);
    services.PrintFirstRegistration = [this](const std::string& certificateId, bool preview) {
      firstReg->PrintCertificate(certificateId, preview);
    };
  }
  if (receiptPrint) {
    receipt = std::make_unique<RecordingReceipt>(&printouts);
    services.ReprintReceipt = [this](const std::string& number, std::string& errorText) {
      receipt->OpenTables(shared->GetDbDescMap());
      return receipt->PrintByNumber(number, errorText, false);
    };
  }
}

void CentreStation::OpenCentre() {
  dm = std::make_unique<TdmPrintMain>(shared.get());
  dm->SetServices(services);
  frame = std::make_unique<TfraPrintMain>(nullptr, dm.get());
  frame->resize(900, 600);
  dm->Init();
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
}

void CentreStation::ScriptVehicle(int result, const std::string& vehicleId) {
  TTanusitvanyBase::SetVehiclePicker([this, result, vehicleId](int key, std::string& picked) {
    pickedKeys.push_back(key);
    if (result == 1) picked = vehicleId;
    return result;
  });
}

std::vector<std::vector<std::string>> CentreStation::Rows(const vcl::TListView* list) {
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < list->ItemCount(); ++i) {
    std::vector<std::string> cells;
    // Sub-item c - 1 is column c, the caption column 0.
    for (int c = 0; c < list->ColumnCount(); ++c) cells.push_back(list->SubItem(i, c - 1));
    rows.push_back(cells);
  }
  return rows;
}

std::vector<std::string> CentreStation::Column(const vcl::TListView* list, int column) {
  std::vector<std::string> cells;
  for (int i = 0; i < list->ItemCount(); ++i) cells.push_back(list->SubItem(i, column - 1));
  return cells;
}

void CentreStation::ShowListPage(vcl::TListView* list) {
  // The clerk turns to the page that shows the list.
  for (int i = 0; i < frame->PageControl1->count(); ++i)
    if (frame->PageControl1->widget(i)->isAncestorOf(list) && frame->PageControl1->currentIndex() != i) ShowPage(i);
}

void CentreStation::Select(vcl::TListView* list, int row) {
  ShowListPage(list);
  if (row < 0) {
    list->clearSelection();
    return;
  }
  ASSERT_LT(row, list->ItemCount());
  list->scrollTo(list->model()->index(row, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->ItemRect(row).center());
  ASSERT_TRUE(list->Selected(row));
}

void CentreStation::DoubleClick(vcl::TListView* list, int row) {
  ShowListPage(list);
  ASSERT_LT(row, list->ItemCount());
  const QPoint at = list->ItemRect(row).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void CentreStation::Type(QWidget* field, const std::string& text) {
  field->setFocus();
  for (const QChar ch : vcl::ToQt(text)) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(field, &release);
  }
}

bool CentreStation::WaitFired(QTimer& timer) {
  return QTest::qWaitFor([&timer] { return !timer.isActive(); }, 20000);
}

void CentreStation::ShowPage(int index) { frame->PageControl1->setCurrentIndex(index); }

}  // namespace printtest
