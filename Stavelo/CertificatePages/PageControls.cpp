// The certificate pages' common controls and groups.
#include "PageControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QFrame>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

#include "PageFrame.h"
#include "TdmShared.h"
#include "TechnicalGrid.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

namespace page_controls {

// Built with plain `new` and handed to `parent`, like every widget here: Qt's parent chain deletes
// it, so callers keep the raw pointer but must not delete it or use it after the parent is gone.
// The horizontal layout installed here is what ToolButton and ToolButtons later fetch through
// `layout()`, so both need a bar made by this function.
QWidget* ToolBar(QWidget* parent) {
  auto* bar = new QWidget(parent);
  bar->setObjectName("ToolBar1");
  bar->setFocusPolicy(Qt::StrongFocus);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  return bar;
}

// Needs a bar that already has its layout. The button goes behind whatever the row holds at that
// moment, so one added after ToolButtons has run lands right of the closing stretch, at the far
// end of the bar.
QToolButton* ToolButton(QWidget* toolBar, const char* name, vcl::TAction* action, int minimumWidth) {
  auto* b = new QToolButton(toolBar);
  b->setObjectName(name);
  b->setAutoRaise(true);
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  if (minimumWidth > 0) b->setMinimumWidth(minimumWidth);
  vcl::LinkButton(b, action);
  toolBar->layout()->addWidget(b);
  return b;
}

void ToolButtons(QWidget* toolBar, std::initializer_list<vcl::TAction*> actions, int minimumWidth) {
  // The cast is unchecked: it holds because ToolBar installs a QHBoxLayout, and `addSpacing` and
  // `addStretch` are not available on the plain QLayout that `layout()` returns.
  auto* row = static_cast<QHBoxLayout*>(toolBar->layout());
  for (vcl::TAction* a : actions) {
    if (a == nullptr)
      row->addSpacing(8);
    else
      ToolButton(toolBar, ("tb" + a->Name()).c_str(), a, minimumWidth);
  }
  // The stretch takes up the spare width, which keeps the buttons packed at the left at their own
  // size.
  row->addStretch();
}

// `scroll` is an output: the caller gets the scroll area there and the inner page as the result.
// The page comes back without a layout, which the caller has to give it.
QWidget* ScrollPage(QWidget* parent, QVBoxLayout* outer, QScrollArea*& scroll) {
  scroll = new QScrollArea(parent);
  scroll->setObjectName("sbPage");
  // The page follows the width of the view instead of keeping its own size, so its groups widen
  // with the window and scrolling starts only when their minimum size no longer fits.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* page = new QWidget(scroll);
  scroll->setWidget(page);
  // Stretch 1 gives the scroll area the height that the unstretched items of `outer` leave over.
  outer->addWidget(scroll, 1);
  return page;
}

QLabel* ValueLabel(QWidget* parent, const char* name, bool wrap) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setStyleSheet("color: blue;");
  label->setWordWrap(wrap);
  return label;
}

// `maxLength` 0 or less leaves the edit's own limit alone. Where a length is given here it equals
// the places of the mask: "99999999;1;_" has eight before the first semicolon and goes with 8.
QelCustomMaskEdit* MaskedEdit(QWidget* parent, const char* name, const char* mask, int maxLength) {
  auto* edit = new QelCustomMaskEdit(parent, name);
  edit->SetEditMask(mask);
  if (maxLength > 0) edit->SetMaxLength(maxLength);
  edit->QelErrorText = "A megadott adat nem megfelelő!";
  return edit;
}

vcl::TComboBox* ListCombo(QWidget* parent, const char* name, bool sorted) {
  auto* combo = new vcl::TComboBox(parent, name);
  combo->SetStyle(vcl::csDropDownList);
  combo->SetSorted(sorted);
  return combo;
}

vcl::TEdit* ReadOnlyEdit(QWidget* parent, const char* name) {
  auto* edit = new vcl::TEdit(parent, name);
  edit->SetReadOnly(true);
  // Reachable with the mouse, for instance to select its text, but passed over by the Tab key, so
  // keyboard entry runs on to the next field that can be filled.
  edit->setFocusPolicy(Qt::ClickFocus);
  return edit;
}

QLabel* Caption(QWidget* parent, const char* text) { return new QLabel(vcl::ToQt(text), parent); }

// One row can hold several pairs: with `column` 0 the pair takes columns 0 and 1, with `column` 2
// it takes 2 and 3. Adding the control to the grid also moves it under the widget the grid belongs
// to, so it may have been created on another parent.
void CaptionRow(QGridLayout* grid, QWidget* parent, int row, const char* caption, QWidget* control, int column) {
  grid->addWidget(Caption(parent, caption), row, column);
  grid->addWidget(control, row, column + 1);
}

namespace {

// A template so that the same code takes the initializer list of RowsGroup and the vectors that
// IdentityGroup and DataGroup put together at run time. Rows are numbered from 0 in the order
// given, and the controls' column takes all spare width.
template <typename Rows>
QGroupBox* GroupOfRows(QWidget* parent, const char* name, const char* title, const Rows& rows) {
  auto* group = new QGroupBox(vcl::ToQt(title), parent);
  group->setObjectName(name);
  auto* grid = new QGridLayout(group);
  // Rows close together: the identification takes a dozen of them on a page of 800 pixels.
  grid->setVerticalSpacing(1);
  int row = 0;
  for (const auto& [text, control] : rows) CaptionRow(grid, group, row++, text, control);
  grid->setColumnStretch(1, 1);
  return group;
}

}  // namespace

QGroupBox* RowsGroup(QWidget* parent, const char* name, const char* title,
                     std::initializer_list<std::pair<const char*, QWidget*>> rows) {
  return GroupOfRows(parent, name, title, rows);
}

// Fills the panel's pointers first and then lists the rows in display order. The controls start
// out on `parent` and pass to the group when GroupOfRows lays them out, so a control that is left
// out of `rows` would stay loose on the page. Twelve rows result with either odometer position.
QGroupBox* IdentityGroup(QWidget* parent, const char* name, const IdentityLayout& layout, VehiclePanel& p) {
  p.lRendszam = ValueLabel(parent, "lRendszam");
  p.lGyartmany = ValueLabel(parent, "lGyartmany");
  p.lTipusKivitel = ValueLabel(parent, "lTipusKivitel", layout.wrap);
  p.lAlvazszam = ValueLabel(parent, "lAlvazszam");
  p.lHajtoanyag = ValueLabel(parent, "lHajtoanyag");
  p.lGyartmanyKodszam = ValueLabel(parent, "lGyartmanyKodszam");
  p.lTipusKodszam = ValueLabel(parent, "lTipusKodszam");
  p.lMotorTipusJel = ValueLabel(parent, "lMotorTipusJel");
  p.lMotorKivitelKeverek = ValueLabel(parent, "lMotorKivitelKeverek", layout.wrap);
  p.lGyartasiEv = ValueLabel(parent, "lGyartasiEv");
  p.meKMOraallas = MaskedEdit(parent, "meKMOraallas", "99999999;1;_", 8);
  // With a `yearMaxLength` of 0, MaskedEdit sets no limit and the mask's four places alone bound
  // the year.
  p.meForgHelyEv = MaskedEdit(parent, "meForgHelyEv", "9999;1;_", layout.yearMaxLength);
  p.meForgHelyEv->SetReadOnly(true);
  p.meForgHelyEv->setFocusPolicy(layout.yearFocus);
  if (!layout.yearFrame) p.meForgHelyEv->setFrame(false);
  std::vector<std::pair<const char*, QWidget*>> rows = {{"Rendszám:", p.lRendszam},
                                                        {"Gyártmány:", p.lGyartmany},
                                                        {"Típus és kivitel:", p.lTipusKivitel},
                                                        {"Alvázszám:", p.lAlvazszam}};
  // The odometer is added at exactly one of two places, here or further down, under opposite
  // conditions. After the chassis number it is row 4, counted from 0; otherwise it is row 10, just
  // before the first-registration year in row 11.
  if (layout.odometerAfterChassis) rows.push_back({"KM-számláló állás:", p.meKMOraallas});
  rows.push_back({"Hajtóanyag:", p.lHajtoanyag});
  // Both code rows are always shown; `typeCodeFirst` only swaps them. The two selections below
  // must stay mirrored, or one code would appear twice and the other not at all.
  const std::pair<const char*, QWidget*> make{"Gyártmány kódszám:", p.lGyartmanyKodszam};
  const std::pair<const char*, QWidget*> type{"Típus kódszám:", p.lTipusKodszam};
  rows.push_back(layout.typeCodeFirst ? type : make);
  rows.push_back(layout.typeCodeFirst ? make : type);
  rows.push_back({layout.engineCaption, p.lMotorTipusJel});
  rows.push_back({"Motor kivitel és keverékképzés:", p.lMotorKivitelKeverek});
  rows.push_back({"Gyártási év:", p.lGyartasiEv});
  if (!layout.odometerAfterChassis) rows.push_back({"KM-számláló állás:", p.meKMOraallas});
  rows.push_back({"Első forgalomba helyezés éve:", p.meForgHelyEv});
  return GroupOfRows(parent, name, "Gépkocsi azonosítása", rows);
}

// `valid` is both a switch and an output: null means the page has no validity date, and then the
// row is missing and `validCaption` goes unused; otherwise the new label is stored through it.
QGroupBox* DataGroup(QWidget* parent, const char* name, VehiclePanel& p, QLabel** valid, const char* issuedCaption,
                     const char* validCaption) {
  p.lJarmufajta = ValueLabel(parent, "lJarmufajta");
  p.lKornyOsztaly = ValueLabel(parent, "lKornyOsztaly");
  p.lHasznalatModja = ValueLabel(parent, "lHasznalatModja");
  p.laKelt = ValueLabel(parent, "laKelt");
  std::vector<std::pair<const char*, QWidget*>> rows = {{"Járműfajta:", p.lJarmufajta},
                                                        {"Környezetvédelmi osztály:", p.lKornyOsztaly},
                                                        {"Használat módja:", p.lHasznalatModja},
                                                        {issuedCaption, p.laKelt}};
  if (valid != nullptr) {
    *valid = ValueLabel(parent, "laErv");
    // Only pages with a validity date start with placeholders. Without one, the issue date stays
    // empty until the page sets it.
    p.laKelt->setText("__.__.__");
    (*valid)->setText("__.__.__");
    rows.push_back({validCaption, *valid});
  }
  return GroupOfRows(parent, name, "Műszaki, környezetvédelmi és üzemeltetési adatok", rows);
}

// Two rows of two pairs, names on the left and addresses on the right. The four label references
// are outputs and are overwritten without a look at their old values.
QGroupBox* SiteOwnerGroup(QWidget* parent, const char* name, QLabel*& site, QLabel*& siteAddress, QLabel*& owner,
                          QLabel*& ownerAddress, const char* siteCaption) {
  auto* group = new QGroupBox(vcl::ToQt("A felülvizsgáló hely és a tulajdonos vagy üzembentartó adatai"), parent);
  group->setObjectName(name);
  auto* grid = new QGridLayout(group);
  // A name or address of the longest text its field takes goes on in further lines.
  site = ValueLabel(group, "lFHNeve", true);
  siteAddress = ValueLabel(group, "lFHCime", true);
  owner = ValueLabel(group, "lTULNeve", true);
  ownerAddress = ValueLabel(group, "lTULCime", true);
  CaptionRow(grid, group, 0, siteCaption, site);
  CaptionRow(grid, group, 0, "Címe:", siteAddress, 2);
  CaptionRow(grid, group, 1, "Tulajdonos v. üzembentartó neve:", owner);
  CaptionRow(grid, group, 1, "Címe:", ownerAddress, 2);
  // The value columns 1 and 3 share the spare width equally, while the caption columns 0 and 2
  // keep to their texts.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  return group;
}

// `shared` may be null: the list is then built the same way but without its images.
QGroupBox* SubjectiveGroup(QWidget* parent, const char* name, TdmShared* shared, vcl::TListView*& list) {
  auto* group = new QGroupBox(vcl::ToQt("Szubjektív vizsgálat"), parent);
  group->setObjectName(name);
  auto* layout = new QVBoxLayout(group);
  list = new vcl::TListView(group, "lvSzemrevetelezes");
  if (shared != nullptr) list->SetSmallImages(shared->ilLogicalButtons);
  // The items keep the order of their table.
  list->SetSorted(false);
  list->AddColumn("Szemrevételezéses ellenőzés", 400);
  list->AddColumn("Értékelés", 120);
  // Columns count from 0, so this is the evaluation column, held at the same 120 it was added
  // with. Change both numbers together.
  list->SetFixedColumnWidth(1, 120);
  layout->addWidget(list);
  return group;
}

// The grid has three columns: captions in 0, controls from 1 on. The first three controls span
// columns 1 and 2, and only the clerk's row splits them, the edit in 1 and the search button in 2.
// All the references at the end are outputs.
QGroupBox* WorkGroup(QWidget* parent, const char* name, const char* clerkButtonName, vcl::TAction* clerkSearch,
                     QelCustomMaskEdit*& meMunkalapszam, vcl::TComboBox*& cbNaplo, vcl::TComboBox*& cbIgazololapSzam,
                     vcl::TEdit*& ebUgyintezo, QPushButton*& clerkButton) {
  auto* group = new QGroupBox(vcl::ToQt("Munkalap és igazolólapszám"), parent);
  group->setObjectName(name);
  auto* work = new QGridLayout(group);
  meMunkalapszam = MaskedEdit(group, "meMunkalapszam", "99999999;1;_", 8);
  cbNaplo = ListCombo(group, "cbNaplo", true);
  cbIgazololapSzam = ListCombo(group, "cbIgazololapSzam", true);
  ebUgyintezo = ReadOnlyEdit(group, "ebUgyintezo");
  clerkButton = new QPushButton(group);
  clerkButton->setObjectName(clerkButtonName);
  vcl::LinkButton(clerkButton, clerkSearch);
  // A log number holds 14 characters, a sheet number 8: the lists show them whole.
  for (vcl::TComboBox* combo : {cbNaplo, cbIgazololapSzam}) {
    // The loop tells the lists apart by pointer, so both must have been created before it: the log
    // list gets 14 characters, the other one 8.
    combo->setMinimumContentsLength(combo == cbNaplo ? 14 : 8);
    // Makes the width follow the minimum length set above and not the longest entry, so the group
    // does not change its width when the lists are filled.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  }
  work->addWidget(Caption(group, "Munkalapszám:"), 0, 0);
  work->addWidget(meMunkalapszam, 0, 1, 1, 2);
  work->addWidget(Caption(group, "Vizsgálati napló:"), 1, 0);
  work->addWidget(cbNaplo, 1, 1, 1, 2);
  work->addWidget(Caption(group, "Igazolólap száma:"), 2, 0);
  work->addWidget(cbIgazololapSzam, 2, 1, 1, 2);
  CaptionRow(work, group, 3, "Ügyintéző:", ebUgyintezo);
  work->addWidget(clerkButton, 3, 2);
  work->setColumnStretch(1, 1);
  // Row 4 is empty and takes the spare height, which keeps the four rows above together at the top
  // when the group is stretched.
  work->setRowStretch(4, 1);
  return group;
}

QWidget* ObdPanel(QWidget* parent, QCheckBox*& box) {
  auto* panel = new QWidget(parent);
  panel->setObjectName("pOBD");
  auto* obd = new QHBoxLayout(panel);
  obd->setContentsMargins(0, 0, 0, 0);
  box = new QCheckBox(vcl::ToQt("OBD / EOBD"), panel);
  box->setObjectName("cbOBD");
  obd->addWidget(box);
  obd->addStretch();
  // An explicit hide outlasts the showing of the page: the panel appears only when it is itself
  // shown. While hidden it takes no room in its layout.
  panel->hide();
  return panel;
}

namespace {

// The qualification, the issuer with the button of its search, the plaque colour and the save.
void TechnologyControlsOf(QWidget* group, const char* issuerButtonName, vcl::TAction* issuerSearch, vcl::TAction* save,
                          TechnologyControls& c) {
  // Creates and links the controls without placing them, so that TechnologyRows and
  // TechnologyGroupBeside can arrange the same set differently. The caller must put each of them
  // into a layout.
  c.cbFelulvizsgalatMinositese = ListCombo(group, "cbFelulvizsgalatMinositese", false);
  c.ebFelulvizsgalatVegzo = ReadOnlyEdit(group, "ebFelulvizsgalatVegzo");
  c.issuerButton = new QPushButton(group);
  c.issuerButton->setObjectName(issuerButtonName);
  vcl::LinkButton(c.issuerButton, issuerSearch);
  c.cbPlakettSzin = ListCombo(group, "cbPlakettSzin", false);
  c.bibMent = new QPushButton(group);
  c.bibMent->setObjectName("bibMent");
  vcl::LinkButton(c.bibMent, save);
}

}  // namespace

// Takes up the three grid rows `row` to `row + 2` and columns 0 to 3; called with 2, it fills rows
// 2, 3 and 4. `grid` should be the layout of `group`. The OBD panel, its box and the technical
// grid in `c` are not touched, so a page that calls this directly provides them itself.
void TechnologyRows(QWidget* group, QGridLayout* grid, int row, const char* issuerButtonName,
                    vcl::TAction* issuerSearch, vcl::TAction* save, TechnologyControls& c) {
  TechnologyControlsOf(group, issuerButtonName, issuerSearch, save, c);
  CaptionRow(grid, group, row, "A felülvizsgálat minősítése:", c.cbFelulvizsgalatMinositese);
  CaptionRow(grid, group, row + 1, "A felülvizsgálatot végezte:", c.ebFelulvizsgalatVegzo);
  grid->addWidget(c.issuerButton, row + 1, 2);
  CaptionRow(grid, group, row + 2, "A plakett színe:", c.cbPlakettSzin);
  grid->addWidget(c.bibMent, row + 2, 3);
}

namespace {

vcl::TStringGrid* TechnicalGrid(QGroupBox* group) {
  auto* sg = new vcl::TStringGrid(group, "sgTechnikaiAdatok");
  // The flags are added to the options the grid already has, so its defaults stay in force.
  sg->SetOptions(sg->Options() | vcl::goEditing | vcl::goAlwaysShowEditor | vcl::goTabs);
  // Only a starting size of one column and two rows; the real columns and rows are up to the page.
  sg->SetColCount(1);
  sg->SetRowCount(2);
  return sg;
}

}  // namespace

QGroupBox* TechnologyGroup(QWidget* parent, const char* name, const char* issuerButtonName, vcl::TAction* issuerSearch,
                           vcl::TAction* save, TechnologyControls& c) {
  auto* group = new QGroupBox(vcl::ToQt("A felülvizsgálati technológiai adatok"), parent);
  group->setObjectName(name);
  auto* grid = new QGridLayout(group);
  c.pOBD = ObdPanel(group, c.cbOBD);
  c.sgTechnikaiAdatok = TechnicalGrid(group);
  // The panel and the grid span all four columns that TechnologyRows uses below them, down to the
  // save button in column 3.
  grid->addWidget(c.pOBD, 0, 0, 1, 4);
  grid->addWidget(c.sgTechnikaiAdatok, 1, 0, 1, 4);
  // Extra height goes to the technical grid alone; the rows under it keep their natural height.
  grid->setRowStretch(1, 1);
  TechnologyRows(group, grid, 2, issuerButtonName, issuerSearch, save, c);
  return group;
}

QGroupBox* TechnologyGroupBeside(QWidget* parent, const char* name, const char* issuerButtonName,
                                 vcl::TAction* issuerSearch, vcl::TAction* save, TechnologyControls& c) {
  auto* group = new QGroupBox(vcl::ToQt("A felülvizsgálati technológiai adatok"), parent);
  group->setObjectName(name);
  auto* row = new QHBoxLayout(group);
  auto* left = new QVBoxLayout();
  left->setSpacing(2);
  c.pOBD = ObdPanel(group, c.cbOBD);
  c.sgTechnikaiAdatok = TechnicalGrid(group);
  // Rows a line high, and the grid as high as they are: none hides below the page's edge.
  c.sgTechnikaiAdatok->SetDefaultRowHeight(c.sgTechnikaiAdatok->fontMetrics().height() + 4);
  c.sgTechnikaiAdatok->SetHeightToRows(true);
  left->addWidget(c.pOBD);
  left->addWidget(c.sgTechnikaiAdatok);
  // Takes the height left under the grid, so the panel and the grid stay at the top even when the
  // right-hand side is taller.
  left->addStretch();
  // Only the left side has a stretch factor, so it gets the spare width and the controls on the
  // right stay as narrow as they can be. Layouts made without a parent, such as this one, belong
  // to the outer layout once added.
  row->addLayout(left, 1);

  auto* right = new QVBoxLayout();
  right->setSpacing(2);
  TechnologyControlsOf(group, issuerButtonName, issuerSearch, save, c);
  right->addWidget(Caption(group, "A felülvizsgálat minősítése:"));
  right->addWidget(c.cbFelulvizsgalatMinositese);
  right->addWidget(Caption(group, "A felülvizsgálatot végezte:"));
  auto* issuer = new QHBoxLayout();
  // The edit fills the line and the search button keeps its own width beside it.
  issuer->addWidget(c.ebFelulvizsgalatVegzo, 1);
  issuer->addWidget(c.issuerButton);
  right->addLayout(issuer);
  right->addWidget(Caption(group, "A plakett színe:"));
  right->addWidget(c.cbPlakettSzin);
  right->addSpacing(8);
  right->addWidget(c.bibMent);
  right->addStretch();
  row->addLayout(right);
  return group;
}

}  // namespace page_controls
