// The print centre frame: its pages, toolbars, vehicle panel, lists and number fields built in
// code, and the handlers that hand typing, selections and double-clicks to the module.
#include "TfraPrintMain.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "QelUtils/QelExcept.h"
#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/Help.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/Text.h"
#include "dm_PrintMain.h"

TfraPrintMain* fraPrintMain = nullptr;

namespace {

constexpr const char* kBadInput = "A megadott adat nem megfelelő!";

struct MainColumn {
  const char* caption;
  int width;
  int minimum;
};

// Columns fit their texts but never shrink below their minimum.
void FitColumns(QTreeWidget* list, const std::vector<MainColumn>& columns) {
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    list->resizeColumnToContents(i);
    list->setColumnWidth(i, std::max(list->columnWidth(i), columns[static_cast<size_t>(i)].minimum));
  }
}

QTreeWidget* ListView(QWidget* parent, const char* name, const std::vector<MainColumn>& columns) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(name);
  list->setRootIsDecorated(false);
  list->setItemsExpandable(false);
  list->setUniformRowHeights(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setAllColumnsShowFocus(true);
  // The selection stays visible when the list loses the focus.
  QPalette palette = list->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  list->setPalette(palette);
  QStringList captions;
  for (const MainColumn& c : columns) captions << vcl::ToQt(c.caption);
  list->setHeaderLabels(captions);
  list->header()->setStretchLastSection(false);
  // Never narrower than the heading, also before the first row arrives.
  for (int i = 0; i < static_cast<int>(columns.size()); ++i)
    list->setColumnWidth(i, std::max(columns[static_cast<size_t>(i)].width, list->header()->sectionSizeHint(i)));
  QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list, [list, columns] { FitColumns(list, columns); });
  return list;
}

QelCustomMaskEdit* NumberField(QWidget* parent, const char* name, const char* mask, int length) {
  auto* field = new QelCustomMaskEdit(parent, name);
  if (mask != nullptr) field->SetEditMask(mask);
  field->SetMaxLength(length);
  field->SetCharCase(vcl::ecUpperCase);
  field->QelErrorText = kBadInput;
  return field;
}

QToolButton* ToolButton(QWidget* bar, const char* name, vcl::TAction* action, int width) {
  auto* b = new QToolButton(bar);
  b->setObjectName(name);
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  b->setAutoRaise(true);
  b->setMinimumWidth(width);
  vcl::LinkButton(b, action);
  bar->layout()->addWidget(b);
  return b;
}

QWidget* ToolBar(QWidget* parent, const char* name) {
  auto* bar = new QWidget(parent);
  bar->setObjectName(name);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(1, 1, 1, 1);
  return bar;
}

void Separator(QWidget* bar) {
  auto* line = new QFrame(bar);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  bar->layout()->addWidget(line);
}

QLabel* MainCaption(QWidget* parent, const char* text, const char* name = nullptr) {
  auto* label = new QLabel(vcl::ToQt(text), parent);
  if (name != nullptr) label->setObjectName(name);
  return label;
}

}  // namespace

TfraPrintMain::TfraPrintMain(QWidget* owner, TdmPrintMain* module) : QWidget(owner), dm_(module) {
  setObjectName("fraPrintMain");
  if (fraPrintMain == nullptr) fraPrintMain = this;
  vcl::SetHelpKeyword(this, "html\\nyomtatasok.htm");
  vcl::SetHelpContext(this, 2600);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setDocumentMode(true);
  outer->addWidget(PageControl1);

  // Page 0: the vehicle.
  tsJarmu = new QWidget;
  tsJarmu->setObjectName("tsJarmu");
  PageControl1->addTab(tsJarmu, vcl::ToQt("&Gépjármű keresése"));
  auto* page0 = new QVBoxLayout(tsJarmu);
  tbCar = ToolBar(tsJarmu, "tbCar");
  page0->addWidget(tbCar);
  tbCancelCar = ToolButton(tbCar, "tbCancelCar", dm_->aMegsem, 129);
  Separator(tbCar);
  tbSearchRegCar = ToolButton(tbCar, "tbSearchRegCar", dm_->aRendszamKeres, 129);
  Separator(tbCar);
  tbSearchFrameCar = ToolButton(tbCar, "tbSearchFrameCar", dm_->aAlvazKeres, 129);
  Separator(tbCar);
  tbPrintTanCar = ToolButton(tbCar, "tbPrintTanCar", dm_->aPrint1, 129);
  static_cast<QHBoxLayout*>(tbCar->layout())->addStretch();

  auto value = [](QWidget* parent, const char* name, bool wrap = false) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet("color: blue;");
    label->setWordWrap(wrap);
    return label;
  };
  GroupBox2 = new QGroupBox(vcl::ToQt("Gépkocsi azonosítása"), tsJarmu);
  GroupBox2->setObjectName("GroupBox2");
  auto* vehicle = new QFormLayout(GroupBox2);
  lRendszam = value(GroupBox2, "lRendszam");
  lGyartmany = value(GroupBox2, "lGyartmany");
  lTipusKivitel = value(GroupBox2, "lTipusKivitel", true);
  lAlvazszam = value(GroupBox2, "lAlvazszam");
  lHajtoanyag = value(GroupBox2, "lHajtoanyag");
  lGyartmanyKodszam = value(GroupBox2, "lGyartmanyKodszam");
  lTipusKodszam = value(GroupBox2, "lTipusKodszam");
  lMotorTipusJel = value(GroupBox2, "lMotorTipusJel");
  lMotorKivitelKeverek = value(GroupBox2, "lMotorKivitelKeverek", true);
  lGyartasiEv = value(GroupBox2, "lGyartasiEv");
  meForgHelyEv = NumberField(GroupBox2, "meForgHelyEv", "9999;1;_", 4);
  meForgHelyEv->SetCharCase(vcl::ecNormal);
  meForgHelyEv->SetReadOnly(true);
  meForgHelyEv->setFrame(false);
  meForgHelyEv->setFocusPolicy(Qt::NoFocus);
  meForgHelyEv->setStyleSheet("color: blue;");
  vehicle->addRow(MainCaption(GroupBox2, "Rendszám:"), lRendszam);
  vehicle->addRow(MainCaption(GroupBox2, "Gyártmány:"), lGyartmany);
  vehicle->addRow(MainCaption(GroupBox2, "Típus és kivitel:"), lTipusKivitel);
  vehicle->addRow(MainCaption(GroupBox2, "Alvázszám:"), lAlvazszam);
  vehicle->addRow(MainCaption(GroupBox2, "Hajtóanyag:"), lHajtoanyag);
  vehicle->addRow(MainCaption(GroupBox2, "Gyártmány kódszám:"), lGyartmanyKodszam);
  vehicle->addRow(MainCaption(GroupBox2, "Típus kódszám:"), lTipusKodszam);
  vehicle->addRow(MainCaption(GroupBox2, "Motortípus azonosító jel (szám):"), lMotorTipusJel);
  vehicle->addRow(MainCaption(GroupBox2, "Motor kivitel és keverékképzés:"), lMotorKivitelKeverek);
  vehicle->addRow(MainCaption(GroupBox2, "Gyártási év:"), lGyartasiEv);
  vehicle->addRow(MainCaption(GroupBox2, "Első forgalomba helyezés éve:"), meForgHelyEv);
  GroupBox3 = new QGroupBox(vcl::ToQt("Műszaki, környezetvédelmi és üzemeltetési adatok"), tsJarmu);
  GroupBox3->setObjectName("GroupBox3");
  auto* technical = new QFormLayout(GroupBox3);
  lJarmufajta = value(GroupBox3, "lJarmufajta", true);
  lKornyOsztaly = value(GroupBox3, "lKornyOsztaly", true);
  lHasznalatModja = value(GroupBox3, "lHasznalatModja", true);
  technical->addRow(MainCaption(GroupBox3, "Járműfajta:"), lJarmufajta);
  technical->addRow(MainCaption(GroupBox3, "Környezetvédelmi osztály:"), lKornyOsztaly);
  technical->addRow(MainCaption(GroupBox3, "Használat módja:"), lHasznalatModja);
  auto* boxes = new QHBoxLayout;
  boxes->addWidget(GroupBox2, 3);
  boxes->addWidget(GroupBox3, 2);
  page0->addLayout(boxes);
  GroupBox1 = new QGroupBox(vcl::ToQt("Tanúsítványok"), tsJarmu);
  GroupBox1->setObjectName("GroupBox1");
  auto* certificates = new QVBoxLayout(GroupBox1);
  lvTanusitvanyok = ListView(GroupBox1, "lvTanusitvanyok",
                             {{"Naplószám", 100, 100},
                              {"Igazolólap száma", 100, 100},
                              {"Plakett színe", 75, 75},
                              {"Minősítés", 100, 100},
                              {"Dátum", 75, 75},
                              {"Tanúsítványtípus", 100, 100}});
  certificates->addWidget(lvTanusitvanyok);
  page0->addWidget(GroupBox1, 1);

  // Page 1: a log or a proof sheet.
  tsNaplo = new QWidget;
  tsNaplo->setObjectName("tsNaplo");
  PageControl1->addTab(tsNaplo, vcl::ToQt("&Napló/Igazolólap keresése"));
  auto* page1 = new QVBoxLayout(tsNaplo);
  tbNap = ToolBar(tsNaplo, "tbNap");
  page1->addWidget(tbNap);
  tbCancelNap = ToolButton(tbNap, "tbCancelNap", dm_->aMegsem, 143);
  Separator(tbNap);
  tbPrintNapNap = ToolButton(tbNap, "tbPrintNapNap", dm_->aPrint2, 143);
  Separator(tbNap);
  tbPrintNapCar = ToolButton(tbNap, "tbPrintNapCar", dm_->aPrint3, 143);
  static_cast<QHBoxLayout*>(tbNap->layout())->addStretch();
  pnlMain = new QWidget(tsNaplo);
  pnlMain->setObjectName("pnlMain");
  auto* main = new QHBoxLayout(pnlMain);
  main->setContentsMargins(0, 0, 0, 0);
  gbNaplo = new QGroupBox(vcl::ToQt("Naplók"), pnlMain);
  gbNaplo->setObjectName("gbNaplo");
  auto* logBox = new QVBoxLayout(gbNaplo);
  lblIglap = MainCaption(gbNaplo, "Naplószám:", "lblIglap");
  meNaploszam = NumberField(gbNaplo, "meNaploszam", "l9999999999999;0;_", 14);
  lvNaplok = ListView(gbNaplo, "lvNaplok", {{"Naplószám", 280, 150}});
  logBox->addWidget(lblIglap);
  logBox->addWidget(meNaploszam);
  logBox->addWidget(lvNaplok);
  gbIglap = new QGroupBox(vcl::ToQt("Igazolólapok"), pnlMain);
  gbIglap->setObjectName("gbIglap");
  auto* sheetBox = new QVBoxLayout(gbIglap);
  lblIglapszam = MainCaption(gbIglap, "Igazolólap szám:", "lblIglapszam");
  meIglapszam = NumberField(gbIglap, "meIglapszam", "l999999999;0;_", 10);
  lvIglapok = ListView(gbIglap, "lvIglapok", {{"Igazolólap szám", 130, 100}, {"Státusz", 150, 130}});
  sheetBox->addWidget(lblIglapszam);
  sheetBox->addWidget(meIglapszam);
  sheetBox->addWidget(lvIglapok);
  main->addWidget(gbNaplo);
  main->addWidget(gbIglap, 1);
  page1->addWidget(pnlMain, 1);

  // Page 2: a log or a voucher.
  tsBizNaplo = new QWidget;
  tsBizNaplo->setObjectName("tsBizNaplo");
  PageControl1->addTab(tsBizNaplo, vcl::ToQt("Napló / &Bizonylat keresése"));
  auto* page2 = new QVBoxLayout(tsBizNaplo);
  tbBiz = ToolBar(tsBizNaplo, "tbBiz");
  page2->addWidget(tbBiz);
  tbCancelBiz = ToolButton(tbBiz, "tbCancelBiz", dm_->aMegsem, 126);
  Separator(tbBiz);
  tbPrintTanBiz = ToolButton(tbBiz, "tbPrintTanBiz", dm_->aPrintBiz, 126);
  static_cast<QHBoxLayout*>(tbBiz->layout())->addStretch();
  pnlBizMain = new QWidget(tsBizNaplo);
  pnlBizMain->setObjectName("pnlBizMain");
  auto* bizMain = new QHBoxLayout(pnlBizMain);
  bizMain->setContentsMargins(0, 0, 0, 0);
  gbBizNaplo = new QGroupBox(vcl::ToQt("Naplók"), pnlBizMain);
  gbBizNaplo->setObjectName("gbBizNaplo");
  auto* bizLogBox = new QVBoxLayout(gbBizNaplo);
  lblBizNaplo = MainCaption(gbBizNaplo, "Naplószám:", "lblBizNaplo");
  meBizNaploszam = NumberField(gbBizNaplo, "meBizNaploszam", "l9999999999999;0;_", 14);
  lvBizNaplo = ListView(gbBizNaplo, "lvBizNaplo", {{"Naplószám", 150, 150}});
  bizLogBox->addWidget(lblBizNaplo);
  bizLogBox->addWidget(meBizNaploszam);
  bizLogBox->addWidget(lvBizNaplo);
  gbBizBizszam = new QGroupBox(vcl::ToQt("Bizonylatok"), pnlBizMain);
  gbBizBizszam->setObjectName("gbBizBizszam");
  auto* voucherBox = new QVBoxLayout(gbBizBizszam);
  lblBizszam = MainCaption(gbBizBizszam, "Bizonylat szám:", "lblBizszam");
  meBizszam = NumberField(gbBizBizszam, "meBizszam", nullptr, 0);
  lvBizSzam = ListView(gbBizBizszam, "lvBizSzam",
                       {{"Bizonylat szám", 110, 110},
                        {"Hiv. bizonylatszám", 110, 110},
                        {"Dátum", 120, 0},
                        {"Igazolólap szám", 100, 0}});
  voucherBox->addWidget(lblBizszam);
  voucherBox->addWidget(meBizszam);
  voucherBox->addWidget(lvBizSzam);
  bizMain->addWidget(gbBizNaplo);
  bizMain->addWidget(gbBizBizszam, 1);
  page2->addWidget(pnlBizMain, 1);
  PageControl1->setCurrentIndex(0);
  PageControl1->setTabVisible(2, dm_ != nullptr && dm_->HasReceiptPrint());

  PrintMainControls c;
  c.lvTanusitvanyok = lvTanusitvanyok;
  c.lvNaplok = lvNaplok;
  c.lvIglapok = lvIglapok;
  c.lvBizNaplo = lvBizNaplo;
  c.lvBizSzam = lvBizSzam;
  c.meNaploszam = meNaploszam;
  c.meIglapszam = meIglapszam;
  c.meBizNaploszam = meBizNaploszam;
  c.meBizszam = meBizszam;
  c.meForgHelyEv = meForgHelyEv;
  c.lRendszam = lRendszam;
  c.lGyartmany = lGyartmany;
  c.lTipusKivitel = lTipusKivitel;
  c.lAlvazszam = lAlvazszam;
  c.lHajtoanyag = lHajtoanyag;
  c.lGyartmanyKodszam = lGyartmanyKodszam;
  c.lTipusKodszam = lTipusKodszam;
  c.lMotorTipusJel = lMotorTipusJel;
  c.lMotorKivitelKeverek = lMotorKivitelKeverek;
  c.lGyartasiEv = lGyartasiEv;
  c.lJarmufajta = lJarmufajta;
  c.lKornyOsztaly = lKornyOsztaly;
  c.lHasznalatModja = lHasznalatModja;
  dm_->SetControls(c);
  // Page 0 opens: no current log list, as a page change to it sets.
  dm_->SetCurrentLogList(TdmPrintMain::LogList::None);

  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
  meNaploszam->OnChange = [this] { meNaploszamChange(); };
  meBizNaploszam->OnChange = [this] { meNaploszamChange(); };
  meIglapszam->OnChange = [this] { meIglapszamChange(); };
  meBizszam->OnChange = [this] { meBizszamChange(); };
  connect(lvNaplok, &QTreeWidget::itemSelectionChanged, this, [this] { vcl::GuardedRun([this] { lvNaplokChange(); }); });
  connect(lvBizNaplo, &QTreeWidget::itemSelectionChanged, this,
          [this] { vcl::GuardedRun([this] { lvBizNaploChange(); }); });
  connect(lvTanusitvanyok, &QTreeWidget::itemDoubleClicked, this, [this] { lvTanusitvanyokDblClick(); });
  connect(lvNaplok, &QTreeWidget::itemDoubleClicked, this, [this] { lvNaplokDblClick(); });
  connect(lvIglapok, &QTreeWidget::itemDoubleClicked, this, [this] { lvIglapokDblClick(); });
  connect(lvBizSzam, &QTreeWidget::itemDoubleClicked, this, [this] { lvBizSzamDblClick(); });
}

TfraPrintMain::~TfraPrintMain() {
  if (dm_) dm_->SetControls({});
  if (fraPrintMain == this) fraPrintMain = nullptr;
}

void TfraPrintMain::showEvent(QShowEvent* event) {
  // The voucher page needs billing's receipt print.
  PageControl1->setTabVisible(2, dm_ != nullptr && dm_->HasReceiptPrint());
  QWidget::showEvent(event);
}

void TfraPrintMain::PageControl1Change() {
  if (!dm_) return;
  dm_->Timer1.stop();
  dm_->Timer2.stop();
  QelCustomMaskEdit* field = nullptr;
  if (PageControl1->currentWidget() == tsNaplo) {
    dm_->SetCurrentLogList(TdmPrintMain::LogList::Naplok);
    field = meNaploszam;
  } else if (PageControl1->currentWidget() == tsBizNaplo) {
    dm_->SetCurrentLogList(TdmPrintMain::LogList::BizNaplo);
    field = meBizNaploszam;
  } else {
    dm_->SetCurrentLogList(TdmPrintMain::LogList::None);
  }
  if (field != nullptr) field->setFocus();
}

void TfraPrintMain::meNaploszamChange() {
  if (!dm_) return;
  if (dm_->Clearing()) return;
  dm_->Timer1.stop();
  dm_->Timer1.start();
}

void TfraPrintMain::meIglapszamChange() {
  if (!dm_) return;
  if (dm_->Clearing()) return;
  dm_->Timer2.stop();
  dm_->Timer2.start();
}

void TfraPrintMain::meBizszamChange() {
  if (!dm_) return;
  if (!dm_->Timer3.isActive()) dm_->Timer3.start();
}

void TfraPrintMain::lvNaplokChange() {
  if (!dm_) return;
  if (dm_->Clearing()) return;
  const QList<QTreeWidgetItem*> selected = lvNaplok->selectedItems();
  if (selected.isEmpty()) return;
  const TdmPrintMain::Naplo* log =
      dm_->LogRow(TdmPrintMain::LogList::Naplok, lvNaplok->indexOfTopLevelItem(selected.first()));
  if (log == nullptr) return;
  dm_->ListSheets(std::string(log->NAP_ID, strnlen(log->NAP_ID, sizeof log->NAP_ID)), true);
}

void TfraPrintMain::lvBizNaploChange() {
  if (!dm_) return;
  const QList<QTreeWidgetItem*> selected = lvBizNaplo->selectedItems();
  if (selected.isEmpty()) return;
  const TdmPrintMain::Naplo* log =
      dm_->LogRow(TdmPrintMain::LogList::BizNaplo, lvBizNaplo->indexOfTopLevelItem(selected.first()));
  if (log == nullptr) return;
  try {
    dm_->ListVouchersOfLog(std::string(log->NAP_ID, strnlen(log->NAP_ID, sizeof log->NAP_ID)));
  } catch (const QelExceptBase& e) {
    vcl::MessageBox(this, e.what(), "Adatbázis hiba", vcl::MB_OK | vcl::MB_ICONERROR);
  }
}

void TfraPrintMain::lvTanusitvanyokDblClick() {
  if (dm_) dm_->aPrint1->Execute();
}
void TfraPrintMain::lvNaplokDblClick() {
  if (dm_) dm_->aPrint2->Execute();
}
void TfraPrintMain::lvIglapokDblClick() {
  if (dm_) dm_->aPrint3->Execute();
}
void TfraPrintMain::lvBizSzamDblClick() {
  if (dm_) dm_->aPrintBiz->Execute();
}
