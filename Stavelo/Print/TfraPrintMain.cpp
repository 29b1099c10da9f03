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
#include <QItemSelectionModel>
#include <QVBoxLayout>

#include "QelUtils/QelExcept.h"
#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/Help.h"
#include "Vcl/ListView.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/Text.h"
#include "dm_PrintMain.h"

// Builds a tabbed print frame entirely in code and wires its widgets to a data module, which owns
// the actions, timers and row data. The helpers write the widgets they create into the frame's own
// pointer members through references; the constructor then hands those pointers to the module, so
// everything must be built before that hand-over. From then on control flows out through signals:
// typing starts a module timer, selecting a log asks the module for the rows that belong to it,
// and a double click runs a print action. A page change tells the module which log list is
// current. The destructor takes the pointers back from the module.
TfraPrintMain* fraPrintMain = nullptr;

namespace {

constexpr const char* kBadInput = "A megadott adat nem megfelelő!";

// width is what a column opens with and minimum is the floor for later refits. The status column
// with 150 and 130 opens at 150 or its heading's width, and may shrink to 130 once rows arrive.
struct MainColumn {
  const char* caption;
  int width;
  int minimum;
};

// Columns fit their texts but never shrink below their minimum.
void FitColumns(vcl::TListView* list, const std::vector<MainColumn>& columns) {
  // Column i of the list must be entry i of the vector, which holds because ListView adds the
  // columns from the same vector in the same order.
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    list->resizeColumnToContents(i);
    // With a minimum of 100, a column whose texts need 62 becomes 100 and one that needs 140 stays
    // 140. A minimum of 0 lets the texts alone decide.
    list->setColumnWidth(i, std::max(list->columnWidth(i), columns[static_cast<size_t>(i)].minimum));
  }
}

// A list in the order its rows come, one row selected at a time.
vcl::TListView* ListView(QWidget* parent, const char* name, const std::vector<MainColumn>& columns) {
  auto* list = new vcl::TListView(parent, name);
  // The selection handlers pass a row's index to the module's LogRow, so the rows must stay in the
  // order the module added them; sorting here would pair an index with another log.
  list->SetSorted(false);
  // The selection stays visible when the list loses the focus.
  QPalette palette = list->palette();
  // The change is made on a copy of the palette and has no effect until setPalette hands it back.
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  list->setPalette(palette);
  // Columns a user sizes, as wide as their texts need.
  const int least = list->header()->minimumSectionSize();
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    list->AddColumn(columns[static_cast<size_t>(i)].caption, least);
    list->header()->setSectionResizeMode(i, QHeaderView::Interactive);
  }
  // A stretched last section would fill the remaining room and ignore the width given to it below.
  list->header()->setStretchLastSection(false);
  // Never narrower than the heading, also before the first row arrives.
  for (int i = 0; i < static_cast<int>(columns.size()); ++i)
    list->setColumnWidth(i, std::max(columns[static_cast<size_t>(i)].width, list->header()->sectionSizeHint(i)));
  // The columns are captured by copy, since the caller's vector is gone when rows arrive later.
  // Each insertion refits the columns, so a width the user dragged lasts only until the next one.
  // The list is also the context object, which ends the connection together with it.
  QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list,
                   [list, columns] { FitColumns(list, columns); });
  return list;
}

// Upper case is the default here because the number masks begin with a letter; a caller that wants
// something else changes it afterwards, as the year field does. A null mask leaves the field
// without one, as for the voucher number.
QelCustomMaskEdit* NumberField(QWidget* parent, const char* name, const char* mask, int length) {
  auto* field = new QelCustomMaskEdit(parent, name);
  if (mask != nullptr) field->SetEditMask(mask);
  field->SetMaxLength(length);
  field->SetCharCase(vcl::ecUpperCase);
  field->QelErrorText = kBadInput;
  return field;
}

// The bar must already have a layout, as ToolBar gives it; the button is added to that layout
// without a check. Linking to the action ties the button to the same command that the double-click
// handlers execute.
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

// The layout is created together with the bar because ToolButton and Separator reach it only
// through bar->layout().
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

// A name is given only where one is wanted; the captions of the vehicle page's form rows go
// without.
QLabel* MainCaption(QWidget* parent, const char* text, const char* name = nullptr) {
  auto* label = new QLabel(vcl::ToQt(text), parent);
  if (name != nullptr) label->setObjectName(name);
  return label;
}

// A page of the centre: its widget, its tab and the column its toolbar and panels stand in.
QVBoxLayout* Page(QTabWidget* pages, QWidget*& page, const char* name, const char* title) {
  // The page starts without a parent, and addTab makes the tab widget its owner. The pointer is
  // written to the caller's member at once, because the toolbar and boxes built next take it as
  // their parent.
  page = new QWidget;
  page->setObjectName(name);
  // Tabs are numbered in the order of these calls. The voucher page is added third, and the
  // visibility calls address it by the fixed index 2, so a page inserted before it would shift
  // that number.
  pages->addTab(page, vcl::ToQt(title));
  return new QVBoxLayout(page);
}

QGroupBox* Box(QWidget* parent, const char* name, const char* title) {
  auto* box = new QGroupBox(vcl::ToQt(title), parent);
  box->setObjectName(name);
  return box;
}

// A page's tool bar: its buttons of one width with a separator between each two, the rest empty.
struct BarButton {
  // A reference to the frame's own pointer member, so that ButtonBar can store the button it
  // creates there.
  QToolButton*& button;
  const char* name;
  vcl::TAction* action;
};
QWidget* ButtonBar(QWidget* page, QVBoxLayout* column, const char* name, int width,
                   std::initializer_list<BarButton> buttons) {
  QWidget* bar = ToolBar(page, name);
  column->addWidget(bar);
  bool first = true;
  for (const BarButton& b : buttons) {
    // Separators go before each button but the first: four buttons get three lines, with none at
    // either end.
    if (!first) Separator(bar);
    first = false;
    b.button = ToolButton(bar, b.name, b.action, width);
  }
  // The cast holds because ToolBar gives its bar a QHBoxLayout. The stretch must come after the
  // last button to keep the buttons together on the left.
  static_cast<QHBoxLayout*>(bar->layout())->addStretch();
  return bar;
}

// One half of a search page: a box with the caption, the number typed and the list it finds,
// one under another.
struct SearchHalf {
  // The reference fields here and below are outputs: they are bound to the frame's members and get
  // their values in BuildHalf. The other fields are inputs.
  QGroupBox*& box;
  const char* boxName;
  const char* title;
  QLabel*& caption;
  const char* captionText;
  const char* captionName;
  QelCustomMaskEdit*& field;
  const char* fieldName;
  const char* mask;
  int length;
  vcl::TListView*& list;
  const char* listName;
  std::vector<MainColumn> columns;
};
// The box comes first because it is the parent of the caption, the field and the list. The struct
// is const, yet its references still let the new pointers be written to the frame.
void BuildHalf(QWidget* panel, const SearchHalf& half) {
  half.box = Box(panel, half.boxName, half.title);
  half.caption = MainCaption(half.box, half.captionText, half.captionName);
  half.field = NumberField(half.box, half.fieldName, half.mask, half.length);
  half.list = ListView(half.box, half.listName, half.columns);
  auto* layout = new QVBoxLayout(half.box);
  layout->addWidget(half.caption);
  layout->addWidget(half.field);
  layout->addWidget(half.list);
}

// A search page's panel: the log half on the left, the half it leads to taking the rest.
QWidget* SearchPanel(QWidget* page, QVBoxLayout* column, const char* name, const SearchHalf& logs,
                     const SearchHalf& found) {
  auto* panel = new QWidget(page);
  panel->setObjectName(name);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  // Both halves must be built before the row is filled, because logs.box and found.box point to
  // nothing usable until BuildHalf has set them.
  BuildHalf(panel, logs);
  BuildHalf(panel, found);
  row->addWidget(logs.box);
  // Only this box has a stretch factor, so spare width goes to it while the log box stays near its
  // preferred width.
  row->addWidget(found.box, 1);
  column->addWidget(panel, 1);
  return panel;
}

}  // namespace

// The module must not be null: its action pointers are read while the toolbars are built, and it
// receives the controls at the end. Later it may disappear first, which is why the handlers test
// dm_.
TfraPrintMain::TfraPrintMain(QWidget* owner, TdmPrintMain* module) : QWidget(owner), dm_(module) {
  setObjectName("fraPrintMain");
  // The first frame created takes the global pointer; a further one leaves it alone, and the
  // destructor clears it only for the frame that holds it.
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
  auto* page0 = Page(PageControl1, tsJarmu, "tsJarmu", "&Gépjármű keresése");
  tbCar = ButtonBar(tsJarmu, page0, "tbCar", 129,
                    {{tbCancelCar, "tbCancelCar", dm_->aMegsem},
                     {tbSearchRegCar, "tbSearchRegCar", dm_->aRendszamKeres},
                     {tbSearchFrameCar, "tbSearchFrameCar", dm_->aAlvazKeres},
                     {tbPrintTanCar, "tbPrintTanCar", dm_->aPrint1}});

  // Makes a named label for one value the module fills in. Wrapping is switched on for the values
  // whose text may need several lines in the form.
  auto value = [](QWidget* parent, const char* name, bool wrap = false) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet("color: blue;");
    label->setWordWrap(wrap);
    return label;
  };
  GroupBox2 = Box(tsJarmu, "GroupBox2", "Gépkocsi azonosítása");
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
  // A masked field serves as a display here. Read-only, frameless, without focus and in the
  // labels' blue, it looks like the values around it and cannot be typed into, while the mask
  // still shapes the four digits.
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
  GroupBox3 = Box(tsJarmu, "GroupBox3", "Műszaki, környezetvédelmi és üzemeltetési adatok");
  auto* technical = new QFormLayout(GroupBox3);
  lJarmufajta = value(GroupBox3, "lJarmufajta", true);
  lKornyOsztaly = value(GroupBox3, "lKornyOsztaly", true);
  lHasznalatModja = value(GroupBox3, "lHasznalatModja", true);
  technical->addRow(MainCaption(GroupBox3, "Járműfajta:"), lJarmufajta);
  technical->addRow(MainCaption(GroupBox3, "Környezetvédelmi osztály:"), lKornyOsztaly);
  technical->addRow(MainCaption(GroupBox3, "Használat módja:"), lHasznalatModja);
  auto* boxes = new QHBoxLayout;
  // Spare width is shared 3 to 2: of 1000 pixels about 600 go to the identification box and 400 to
  // the technical one, unless their minimum sizes ask for more.
  boxes->addWidget(GroupBox2, 3);
  boxes->addWidget(GroupBox3, 2);
  page0->addLayout(boxes);
  GroupBox1 = Box(tsJarmu, "GroupBox1", "Tanúsítványok");
  auto* certificates = new QVBoxLayout(GroupBox1);
  lvTanusitvanyok = ListView(GroupBox1, "lvTanusitvanyok",
                             {{"Naplószám", 100, 100},
                              {"Igazolólap száma", 100, 100},
                              {"Plakett színe", 75, 75},
                              {"Minősítés", 100, 100},
                              {"Dátum", 75, 75},
                              {"Tanúsítványtípus", 100, 100}});
  certificates->addWidget(lvTanusitvanyok);
  // The factor of 1 gives the certificates the height left under the two boxes.
  page0->addWidget(GroupBox1, 1);

  // Page 1: a log or a proof sheet.
  auto* page1 = Page(PageControl1, tsNaplo, "tsNaplo", "&Napló/Igazolólap keresése");
  tbNap = ButtonBar(tsNaplo, page1, "tbNap", 143,
                    {{tbCancelNap, "tbCancelNap", dm_->aMegsem},
                     {tbPrintNapNap, "tbPrintNapNap", dm_->aPrint2},
                     {tbPrintNapCar, "tbPrintNapCar", dm_->aPrint3}});
  // The braces fill SearchHalf strictly by position, so its fields cannot be reordered without
  // changing the calls here and on the voucher page. After the call the frame's members for both
  // halves are set.
  pnlMain = SearchPanel(tsNaplo, page1, "pnlMain",
                        {gbNaplo,
                         "gbNaplo",
                         "Naplók",
                         lblIglap,
                         "Naplószám:",
                         "lblIglap",
                         meNaploszam,
                         "meNaploszam",
                         "l9999999999999;0;_",
                         14,
                         lvNaplok,
                         "lvNaplok",
                         {{"Naplószám", 280, 150}}},
                        {gbIglap,
                         "gbIglap",
                         "Igazolólapok",
                         lblIglapszam,
                         "Igazolólap szám:",
                         "lblIglapszam",
                         meIglapszam,
                         "meIglapszam",
                         "l999999999;0;_",
                         10,
                         lvIglapok,
                         "lvIglapok",
                         {{"Igazolólap szám", 130, 100}, {"Státusz", 150, 130}}});

  // Page 2: a log or a voucher.
  auto* page2 = Page(PageControl1, tsBizNaplo, "tsBizNaplo", "Napló / &Bizonylat keresése");
  tbBiz = ButtonBar(tsBizNaplo, page2, "tbBiz", 126,
                    {{tbCancelBiz, "tbCancelBiz", dm_->aMegsem}, {tbPrintTanBiz, "tbPrintTanBiz", dm_->aPrintBiz}});
  // The voucher field has neither mask nor length given, unlike the log number beside it. The last
  // two voucher columns have a minimum of 0, so they open at their stated width and then follow
  // their contents.
  pnlBizMain = SearchPanel(tsBizNaplo, page2, "pnlBizMain",
                           {gbBizNaplo,
                            "gbBizNaplo",
                            "Naplók",
                            lblBizNaplo,
                            "Naplószám:",
                            "lblBizNaplo",
                            meBizNaploszam,
                            "meBizNaploszam",
                            "l9999999999999;0;_",
                            14,
                            lvBizNaplo,
                            "lvBizNaplo",
                            {{"Naplószám", 150, 150}}},
                           {gbBizBizszam,
                            "gbBizBizszam",
                            "Bizonylatok",
                            lblBizszam,
                            "Bizonylat szám:",
                            "lblBizszam",
                            meBizszam,
                            "meBizszam",
                            nullptr,
                            0,
                            lvBizSzam,
                            "lvBizSzam",
                            {{"Bizonylat szám", 110, 110},
                             {"Hiv. bizonylatszám", 110, 110},
                             {"Dátum", 120, 0},
                             {"Igazolólap szám", 100, 0}}});
  PageControl1->setCurrentIndex(0);
  // showEvent repeats this test on each show, so an answer that changes after construction still
  // takes effect.
  PageControl1->setTabVisible(2, dm_ != nullptr && dm_->HasReceiptPrint());

  // The module works on the widgets through these copies of the pointers. A new control that it
  // should fill has to be added to the struct and assigned here, after the widget is built.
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

  // Connected only now, because adding the first tab already emits currentChanged; earlier, the
  // handler would run with half the frame missing.
  connect(PageControl1, &QTabWidget::currentChanged, this, vcl::Guarded([this] { PageControl1Change(); }));
  // Both log number fields share one handler and one timer. The module can tell them apart by the
  // current log list, which PageControl1Change sets.
  meNaploszam->OnChange = [this] { meNaploszamChange(); };
  meBizNaploszam->OnChange = [this] { meNaploszamChange(); };
  meIglapszam->OnChange = [this] { meIglapszamChange(); };
  meBizszam->OnChange = [this] { meBizszamChange(); };
  connect(lvNaplok->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { vcl::GuardedRun([this] { lvNaplokChange(); }); });
  connect(lvBizNaplo->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { vcl::GuardedRun([this] { lvBizNaploChange(); }); });
  // A double click on a row, not on the list's empty part.
  connect(lvTanusitvanyok, &QAbstractItemView::doubleClicked, this,
          vcl::Guarded([this] { lvTanusitvanyokDblClick(); }));
  connect(lvNaplok, &QAbstractItemView::doubleClicked, this, vcl::Guarded([this] { lvNaplokDblClick(); }));
  connect(lvIglapok, &QAbstractItemView::doubleClicked, this, vcl::Guarded([this] { lvIglapokDblClick(); }));
  connect(lvBizSzam, &QAbstractItemView::doubleClicked, this, vcl::Guarded([this] { lvBizSzamDblClick(); }));
}

// This body runs before QWidget deletes the child widgets, so the module drops its pointers while
// they are still valid. If the module went first, dm_ is already null and there is nothing to take
// back.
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
  // A delay started by typing on the page just left must not run out and search after the current
  // log list has changed.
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
  // The focus goes to the number field so that the user can type at once. The vehicle page leaves
  // field null and the focus where it is.
  if (field != nullptr) field->setFocus();
}

void TfraPrintMain::meNaploszamChange() {
  if (!dm_) return;
  // When the module empties the fields itself, the change must not count as typing and start a
  // search.
  if (dm_->Clearing()) return;
  // Restarting puts the search off until typing pauses: with keys at 0, 200 and 400 ms and an
  // interval above 200 ms, the countdown that finishes is the one begun at 400.
  dm_->Timer1.stop();
  dm_->Timer1.start();
}

void TfraPrintMain::meIglapszamChange() {
  if (!dm_) return;
  if (dm_->Clearing()) return;
  // The same restart as for the log number, on a timer of its own, so typing a sheet number does
  // not disturb the log delay.
  dm_->Timer2.stop();
  dm_->Timer2.start();
}

void TfraPrintMain::meBizszamChange() {
  if (!dm_) return;
  // Unlike the other two delays, this one is not restarted by further typing: keys at 0 and 200 ms
  // leave a longer countdown running from 0.
  if (!dm_->Timer3.isActive()) dm_->Timer3.start();
}

void TfraPrintMain::lvNaplokChange() {
  if (!dm_) return;
  // While the module is clearing, selection changes come from rows going away and must not ask for
  // sheets.
  if (dm_->Clearing()) return;
  const int selected = lvNaplok->ItemIndex();
  // A change that leaves no row selected gives a negative index and lists nothing.
  if (selected < 0) return;
  const TdmPrintMain::Naplo* log = dm_->LogRow(TdmPrintMain::LogList::Naplok, selected);
  if (log == nullptr) return;
  // NAP_ID is a fixed-size array that may be full, with no terminating zero. strnlen stops at the
  // array's end, so a full array gives its whole length and a shorter text ends at its zero.
  dm_->ListSheets(std::string(log->NAP_ID, strnlen(log->NAP_ID, sizeof log->NAP_ID)), true);
}

void TfraPrintMain::lvBizNaploChange() {
  if (!dm_) return;
  const int selected = lvBizNaplo->ItemIndex();
  if (selected < 0) return;
  const TdmPrintMain::Naplo* log = dm_->LogRow(TdmPrintMain::LogList::BizNaplo, selected);
  if (log == nullptr) return;
  // Errors of this type are shown here under a database title; anything else passes on to the
  // GuardedRun around the handler.
  try {
    dm_->ListVouchersOfLog(std::string(log->NAP_ID, strnlen(log->NAP_ID, sizeof log->NAP_ID)));
  } catch (const QelExceptBase& e) {
    vcl::MessageBox(this, e.what(), "Adatbázis hiba", vcl::MB_OK | vcl::MB_ICONERROR);
  }
}

void TfraPrintMain::lvTanusitvanyokDblClick() {
  // Runs the action that is also linked to the vehicle page's print button, so both ways lead to
  // the same command. The three handlers below do likewise for their pages.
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
