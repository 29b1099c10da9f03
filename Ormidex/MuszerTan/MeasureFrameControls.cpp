// The builder of what frames 0 and 8 show alike: the action rows, the tool bar, the header and
// subjective pages, the mode boxes of the measurement page and the remark panel.
#include "MeasureFrameControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Exceptions.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/TQelActionList.h"
#include "Vcl/Text.h"

namespace measureframe {

// Creates the widgets and actions that two measuring frames share and stores them in the fields of
// MeasureFrameControls, while the look structures carry what differs: captions, object names, and
// pointers through which a frame receives its own fields. The free functions make single styled
// widgets for the builders. AddActions has to run before BuildToolBar, which links buttons to the
// actions and copies their captions. BuildPages and BuildRemarkPanel add to the layout they are
// given and return an inner layout for the caller to fill, so the order of the calls decides the
// order on screen.
const QColor kMoneyGreen(192, 220, 192);

// Both roles are set so that the colour shows whether the style fills the widget with Base or with
// Button. The palette is copied from the widget first, which keeps its other colours.
void Paint(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, colour);
  palette.setColor(QPalette::Button, colour);
  widget->setPalette(palette);
}

// The drop-down list style lets the user pick an entry but not type one. With `sorted` false the
// entries stay in the order they are added.
vcl::TComboBox* Combo(QWidget* parent, const char* name, bool sorted) {
  auto* combo = new vcl::TComboBox(parent, name);
  combo->SetStyle(vcl::csDropDownList);
  combo->SetSorted(sorted);
  Paint(combo, kMoneyGreen);
  return combo;
}

QLabel* Label(QWidget* parent, const char* name, const char* caption) {
  auto* label = new QLabel(vcl::ToQt(caption), parent);
  label->setObjectName(name);
  return label;
}

QGroupBox* Group(QWidget* parent, const char* name, const char* caption) {
  auto* box = new QGroupBox(vcl::ToQt(caption), parent);
  box->setObjectName(name);
  return box;
}

// The grid is returned hidden, so the caller has to show it once it applies. Disabled cells take
// the application's button colour as it is at this moment, which sets them apart from the green of
// the others.
vcl::TStringGrid* MeasureGrid(QWidget* parent, const char* name) {
  auto* grid = new vcl::TStringGrid(parent, name);
  grid->SetOptions(vcl::goFixedVertLine | vcl::goFixedHorzLine | vcl::goVertLine | vcl::goHorzLine | vcl::goColSizing |
                   vcl::goEditing);
  grid->SetSelectedCellColors(Qt::blue, Qt::yellow);
  grid->SetNormalCellForeColor(Qt::black);
  grid->SetDisabledCellBackColor(QApplication::palette().color(QPalette::Button));
  Paint(grid, kMoneyGreen);
  grid->hide();
  return grid;
}

// Qt separates the lines of a plain-text memo with a single \n, and this puts \r before each one:
// "a\nb", three characters, comes back as the four characters "a\r\nb".
std::string MemoText(const QPlainTextEdit* memo) {
  std::string text;
  for (char c : vcl::FromQt(memo->toPlainText())) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

}  // namespace measureframe

// ActionList1 must exist before this call, since each action is created on it. The pointers in
// `texts` are needed only while the rows are being worked through.
void MeasureFrameControls::AddActions(const ActionTexts& texts) {
  struct ActionRow {
    // Address of the field that receives the action, so one loop can both create the actions and
    // store them.
    vcl::TAction** member;
    const char* name;
    const char* caption;
    const char* hint;
    int image;
    const char* category;
  };
  // The last two rows have no image index and carry the Search category; BuildToolBar offers them
  // in the search menu instead of giving them buttons.
  const ActionRow rows[] = {
      {&aRendszam, "aRendszam", texts.search, texts.search, 0, ""},
      {&aBegin, "aBegin", texts.begin, texts.beginHint, 1, ""},
      {&aClose, "aClose", "Tanusítvány mentése", "Tanusítvány mentése", 2, ""},
      {&aRepairClose, "aRepairClose", "Javitással megfelelt", "Tanúsítvány mentése javitással mevfeleltként", 5, ""},
      {&aBadClose, "aBadClose", "Sikertelen vizsga", "Sikertelen vizsga", 3, ""},
      {&aBreak, "aBreak", "Megszakítás", "Megszakítás", 4, ""},
      {&aLimitShow, "aLimitShow", "Határérték táblázat", texts.limitHint, 6, ""},
      {&aRegNum, "aRegNum", "Rendszám szerint", "Rendszám szerint", -1, "Search"},
      {&aVin, "aVin", "Alvázszám szerint", "Alvázszám szerint", -1, "Search"},
  };
  for (const ActionRow& r : rows) {
    auto* action = new vcl::TAction(ActionList1, r.name);
    action->SetCaption(r.caption);
    action->SetHint(r.hint);
    action->SetImageIndex(r.image);
    action->SetCategory(r.category);
    *r.member = action;
  }
  // Nothing is under way before a kind is chosen.
  for (vcl::TAction* action : {aBegin, aClose, aRepairClose, aBadClose, aBreak}) action->SetEnabled(false);
  // BuildToolBar still makes a button for this action, so offering it later takes SetVisible(true)
  // as well as enabling it.
  aRepairClose->SetVisible(false);
}

// Needs the actions of AddActions, and writes the menu entry for the chassis number through
// look.vinItem, which therefore must not be null.
void MeasureFrameControls::BuildToolBar(QWidget* frame, QVBoxLayout* outer, const ToolBarLook& look) {
  auto* bar = new QFrame(frame);
  bar->setObjectName("ToolBar1");
  ToolBar1 = bar;
  auto* tools = new QHBoxLayout(bar);
  tools->setContentsMargins(2, 2, 2, 2);
  tools->setSpacing(0);
  // Makes one button driven by `action`. A null caption leaves the text to the linked action; any
  // other caption replaces it on the button alone, so menus and other users of the action keep
  // theirs.
  auto button = [&](const char* name, vcl::TAction* action, const char* caption) {
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    vcl::LinkButton(b, action);
    if (caption != nullptr) {
      // The button keeps its own caption beside the action's.
      const QString text = vcl::ToQt(caption);
      b->setText(text);
      if (look.captionTips) b->setToolTip(text);
      // QAction emits changed for any property, enabling included, so the caption is set again
      // each time. The text is captured by value because the handler outlives this call, and `b`
      // as context ends the connection with the button.
      QObject::connect(action, &QAction::changed, b, [b, text] { b->setText(text); });
    }
    // The set width, or the caption's where that is wider.
    vcl::WidenToCaption(b, 148);
    tools->addWidget(b);
    return b;
  };
  auto separator = [&] {
    auto* line = new QFrame(bar);
    line->setFrameShape(QFrame::VLine);
    if (look.sunkenSeparators) line->setFrameShadow(QFrame::Sunken);
    tools->addWidget(line);
  };
  tbSearch = button("tbSearch", aRendszam, look.searchCaption);
  pmSearch = new QMenu(frame);
  pmSearch->setObjectName("pmSearch");
  // The caption is copied once, as these are separate menu entries and not the actions themselves:
  // changing the caption or the enabled state of aRegNum later does not reach the entry.
  pmiRegNum = pmSearch->addAction(vcl::ToQt(aRegNum->Caption()));
  pmiRegNum->setObjectName("pmiRegNum");
  QAction* vin = pmSearch->addAction(vcl::ToQt(aVin->Caption()));
  vin->setObjectName(look.vinName);
  *look.vinItem = vin;
  // Copied to locals so that the handlers hold the action pointers and not `this`. The connections
  // have `frame` as context and end when it is destroyed.
  vcl::TAction* regNum = aRegNum;
  vcl::TAction* byVin = aVin;
  QObject::connect(pmiRegNum, &QAction::triggered, frame,
                   [regNum] { vcl::GuardedRun([regNum] { regNum->Execute(); }); });
  QObject::connect(vin, &QAction::triggered, frame, [byVin] { vcl::GuardedRun([byVin] { byVin->Execute(); }); });
  // In this mode a click on the button runs its own action and only the arrow beside it opens the
  // menu. Otherwise the menu still exists as a child of `frame`, but no button opens it.
  if (look.searchMenuOnButton) {
    tbSearch->setMenu(pmSearch);
    tbSearch->setPopupMode(QToolButton::MenuButtonPopup);
  }
  separator();
  button("tbBegin", aBegin, nullptr);
  separator();
  button("tbClose", aClose, "Megfelelt mérés mentése");
  button("tbRepairClose", aRepairClose, nullptr);
  button("tbBadClose", aBadClose, "Sikertelen mérés mentése");
  button("tbBreak", aBreak, nullptr);
  separator();
  button("tbLimitShow", aLimitShow, nullptr);
  // The stretch takes the spare width, which keeps the buttons together at the left.
  tools->addStretch(1);
  outer->addWidget(bar);
}

// Builds three pages but adds only two as tabs: tsMuszer has no parent until the caller adds it,
// and the returned layout is the place for the grids below its mode boxes. The pointers in `look`
// for the group boxes must be valid, as they are written unconditionally; issuerLabel, kindLabel
// and totalPanel may be null.
QVBoxLayout* MeasureFrameControls::BuildPages(QWidget* frame, QVBoxLayout* outer, const PagesLook& look) {
  PageControl1 = new QTabWidget(frame);
  PageControl1->setObjectName("PageControl1");
  outer->addWidget(PageControl1, 1);
  auto readOnly = [&](QWidget* parent, const char* name) {
    auto* edit = new vcl::TEdit(parent, name);
    edit->SetReadOnly(true);
    // The quiet look also takes the field out of the tab order and gives it the button colour, so
    // it reads as plain information and not as an input.
    if (look.quietReadOnly) {
      edit->setFocusPolicy(Qt::NoFocus);
      measureframe::Paint(edit, QApplication::palette().color(QPalette::Button));
    }
    return edit;
  };

  // Page "Törzsadatok".
  tsAlap = new QWidget;
  tsAlap->setObjectName("tsAlap");
  auto* alap = new QVBoxLayout(tsAlap);
  // The box goes to the frame's own field through the pointer in `look`, and the local keeps it
  // for the layout below.
  QGroupBox* baseBox = *look.base = measureframe::Group(tsAlap, look.baseName, "Alapadatok");
  auto* base = new QGridLayout(baseBox);
  QLabel* issuer = measureframe::Label(baseBox, "lTanAdo", "Tanúsítványadó");
  if (look.issuerLabel != nullptr) *look.issuerLabel = issuer;
  cbTanAdo = measureframe::Combo(baseBox, "cbTanAdo", true);
  QLabel* kind = measureframe::Label(baseBox, "lTanFajta", "Tanúsítványfajta");
  if (look.kindLabel != nullptr) *look.kindLabel = kind;
  cbTanFajta = measureframe::Combo(baseBox, "cbTanFajta", true);
  lA4LambdaSzonda = measureframe::Label(baseBox, "lA4LambdaSzonda", "Lambda szonda");
  cbA4LambdaSzonda = measureframe::Combo(baseBox, "cbA4LambdaSzonda", true);
  lB1FustolesBes = measureframe::Label(baseBox, "lB1FustolesBes", "Füstölés sz. besor.");
  cbB1FustolesBes = measureframe::Combo(baseBox, "cbB1FustolesBes", true);
  lB1SpecFord = measureframe::Label(baseBox, "lB1SpecFord", "Speciális fordulatszámkezelés");
  cbB1SpecFord = measureframe::Combo(baseBox, "cbB1SpecFord", true);
  // The order of this array is the order of the rows on screen.
  const std::pair<QLabel*, vcl::TComboBox*> pairs[] = {{issuer, cbTanAdo},
                                                       {kind, cbTanFajta},
                                                       {lA4LambdaSzonda, cbA4LambdaSzonda},
                                                       {lB1FustolesBes, cbB1FustolesBes},
                                                       {lB1SpecFord, cbB1SpecFord}};
  int row = 0;
  for (const auto& [label, combo] : pairs) {
    base->addWidget(label, row, 0);
    // `row` advances only here, after the label was placed, so label and combo share a row.
    base->addWidget(combo, row++, 1);
  }
  base->setColumnStretch(1, 1);
  alap->addWidget(baseBox);

  struct EditSpec {
    vcl::TEdit** member;
    const char* name;
    const char* caption;
  };
  QGroupBox* clientBox = *look.client = measureframe::Group(tsAlap, look.clientName, "Ügyféladatok");
  auto* client = new QGridLayout(clientBox);
  const EditSpec clientEdits[] = {
      {&eUfNev, "eUfNev", "Név"},
      {&eUfIrszam, "eUfIrszam", "Irányítószám"},
      {&eUfTelepules, "eUfTelepules", "Település"},
      {&eUfKozter, "eUfKozter", "Közterület"},
      {&eUfHazszam, "eUfHazszam", "Házszám"},
  };
  // Starts again for the new grid. The five edits fill rows 0 to 4 and leave `row` at 5, which is
  // where the check box goes.
  row = 0;
  for (const EditSpec& e : clientEdits) {
    client->addWidget(measureframe::Label(clientBox, "", e.caption), row, 0);
    *e.member = readOnly(clientBox, e.name);
    client->addWidget(*e.member, row++, 1);
  }
  cbUfJogiSzemely = new QCheckBox(vcl::ToQt("Jogi személy"), clientBox);
  cbUfJogiSzemely->setObjectName("cbUfJogiSzemely");
  if (look.quietReadOnly) cbUfJogiSzemely->setFocusPolicy(Qt::NoFocus);
  client->addWidget(cbUfJogiSzemely, row, 1);
  // The customer data stays out of sight until other code shows the box.
  clientBox->hide();
  alap->addWidget(clientBox);

  QGroupBox* vehicleBox = *look.vehicle = measureframe::Group(tsAlap, look.vehicleName, "Gépjárműadatok");
  auto* vehicle = new QGridLayout(vehicleBox);
  const EditSpec vehicleEdits[] = {
      {&eGjRendszam, "eGjRendszam", "Rendszám"},
      {&eGjAlvazszam, "eGjAlvazszam", "Alvázszám"},
      {&eGjGyartmany, "eGjGyartmany", "Gyártmány"},
      {&eGjTipus, "eGjTipus", "Típus"},
      {&eGjKivitel, "eGjKivitel", "Kivitel"},
      {&eGjJarmuFajta, "eGjJarmuFajta", "Járműfajta"},
      {&eGjHajtoanyag, "eGjHajtoanyag", "Hajtóanyag"},
      {&eGjGyartmanyKodszam, "eGjGyartmanyKodszam", "Gyártmány kódszám"},
      {&eGjTipusKodszam, "eGjTipusKodszam", "Típus kódszáma"},
      {&eGjMotorkod, "eGjMotorkod", "Motorkód"},
      {&eGjKVO, "eGjKVO", "Környezetvédelmi osztály"},
      {&eGjMKK, "eGjMKK", "Motor kivitel és keverékképzés"},
      {&eGjBES, "eGjBES", "Üzembesorolás"},
      {&eGjHasznalat, "eGjHasznalat", "Használat módja"},
      {&eGjGyartasiEv, "eGjGyartasiEv", "Gyártási év"},
      {&eGjForgHelyezes, "eGjForgHelyezes", "Forgalomba helyezés dátuma"},
      {&eGjTeljesitmeny, "eGjTeljesitmeny", "Motor teljesítménye (kW)"},
      {&eGjHengerurtartalom, "eGjHengerurtartalom", "Hengerűrtartalom (cm3)"},
      {&eGjMegengOsszesTomeg, "eGjMegengOsszesTomeg", "Megeng. ö. tömeg (kg)"},
  };
  // Seven rows a column, each field beside its caption.
  int n = 0;
  for (const EditSpec& e : vehicleEdits) {
    // Each block of seven fields uses two grid columns. For eGjMotorkod n is 9, so the row is 9 %
    // 7 = 2 and the block 9 / 7 = 1: caption in column 2, field in column 3.
    vehicle->addWidget(measureframe::Label(vehicleBox, "", e.caption), n % 7, (n / 7) * 2);
    *e.member = readOnly(vehicleBox, e.name);
    vehicle->addWidget(*e.member, n % 7, (n / 7) * 2 + 1);
    ++n;
  }
  // Unlike the vehicle fields above, the odometer reading is not made read-only; the mask and the
  // length come from the frame's look.
  meGjKmSzamlalo = new QelCustomMaskEdit(vehicleBox, "meGjKmSzamlalo");
  meGjKmSzamlalo->SetEditMask(look.odometerMask);
  meGjKmSzamlalo->SetMaxLength(look.odometerLength);
  meGjKmSzamlalo->QelErrorText = "A megadott adat nem megfelelő!";
  // `n` is 19 after the loop, which puts the odometer in row 5, columns 4 and 5. A field added to
  // the list above moves it by one place, and the grid is full at 21 places.
  vehicle->addWidget(measureframe::Label(vehicleBox, "lGjKmSzamlalo", "Km-számláló (km)"), n % 7, (n / 7) * 2);
  vehicle->addWidget(meGjKmSzamlalo, n % 7, (n / 7) * 2 + 1);
  // These are the field columns of the three blocks, so the captions keep their natural width. A
  // fourth block would need column 7 here.
  for (int c : {1, 3, 5}) vehicle->setColumnStretch(c, 1);
  alap->addWidget(vehicleBox);
  // Added before the data source box, so the spare height lies between the two and that box sits
  // at the bottom of the page.
  alap->addStretch(1);

  QGroupBox* sourceBox = *look.source = measureframe::Group(tsAlap, look.sourceName, "Adatforrás");
  auto* source = new QGridLayout(sourceBox);
  cbDbAzon = measureframe::Combo(sourceBox, "cbDbAzon", false);
  cbDbAzon->SetDropDownCount(50);
  eGk = new vcl::TEdit(sourceBox, "eGk");
  source->addWidget(measureframe::Label(sourceBox, "lDbAzon", "Megnevezés"), 0, 0);
  source->addWidget(cbDbAzon, 0, 1);
  source->addWidget(measureframe::Label(sourceBox, "lGk", "GK azonosító száma"), 0, 2);
  source->addWidget(eGk, 0, 3);
  source->setColumnStretch(1, 2);
  source->setColumnStretch(3, 1);
  alap->addWidget(sourceBox);
  PageControl1->addTab(tsAlap, vcl::ToQt("Törzsadatok"));

  // Page "Szubjektív vizsgálat".
  tsSzubjektiv = new QWidget;
  tsSzubjektiv->setObjectName("tsSzubjektiv");
  auto* subjective = new QVBoxLayout(tsSzubjektiv);
  // By default the total box goes straight onto the page. If the frame asks for a panel, both
  // variables are turned to it, and the code that builds the box is the same either way.
  QWidget* totalParent = tsSzubjektiv;
  QVBoxLayout* totalLayout = subjective;
  if (look.totalPanel != nullptr) {
    auto* panel = new QWidget(tsSzubjektiv);
    panel->setObjectName("Panel1");
    *look.totalPanel = panel;
    totalLayout = new QVBoxLayout(panel);
    totalLayout->setContentsMargins(0, 0, 0, 0);
    totalParent = panel;
  }
  QGroupBox* totalBox = *look.total = measureframe::Group(totalParent, look.totalName, "Összesen");
  auto* total = new QHBoxLayout(totalBox);
  cbSzubjEredmeny = measureframe::Combo(totalBox, "cbSzubjEredmeny", false);
  // The user cannot change the overall result while the combo is disabled, as it is from the
  // start.
  cbSzubjEredmeny->setEnabled(false);
  total->addWidget(measureframe::Label(totalBox, "lSzubjEredmeny", "Szemrevételezés eredménye"));
  total->addWidget(cbSzubjEredmeny, 1);
  totalLayout->addWidget(totalBox);
  // Only a separate panel still has to be placed here. Without one totalParent is the page itself,
  // which cannot go into its own layout, and the box was already added by the line before.
  if (totalParent != tsSzubjektiv) subjective->addWidget(totalParent);
  QGroupBox* checksBox = *look.checks = measureframe::Group(tsSzubjektiv, look.checksName, "Szubjektív vizsgálatok");
  auto* checks = new QVBoxLayout(checksBox);
  lvSzubjektiv = new vcl::TListView(checksBox, "lvSzubjektiv");
  lvSzubjektiv->AddColumn("Szubjektív vizsgálatok", 200);
  lvSzubjektiv->AddColumn("Eredmény", 100);
  lvSzubjektiv->SetFixedColumnWidth(1, 100);
  lvSzubjektiv->SetSorted(false);
  checks->addWidget(lvSzubjektiv);
  // The stretch gives the list the height that the total box does not need.
  subjective->addWidget(checksBox, 1);
  PageControl1->addTab(tsSzubjektiv, vcl::ToQt("Szubjektív vizsgálat"));

  // The measurement page: the text field and the mode boxes above the kind's grids.
  tsMuszer = new QWidget;
  tsMuszer->setObjectName("tsMuszer");
  auto* measure = new QVBoxLayout(tsMuszer);
  auto* boxes = new QHBoxLayout;
  gbMotorolaj = measureframe::Group(tsMuszer, "gbMotorolaj", "Alternatív szöveges mezők");
  auto* oil = new QHBoxLayout(gbMotorolaj);
  eMotorho = new vcl::TEdit(gbMotorolaj, "eMotorho");
  eMotorho->SetMaxLength(20);
  oil->addWidget(measureframe::Label(gbMotorolaj, "lMotorho", "Motorolaj hőmérséklet"));
  oil->addWidget(eMotorho, 1);
  gbVakuum = measureframe::Group(tsMuszer, "gbVakuum", "Mérési mód");
  auto* mode = new QGridLayout(gbVakuum);
  cbVakuum = measureframe::Combo(gbVakuum, "cbVakuum", false);
  cbFHP = measureframe::Combo(gbVakuum, "cbFHP", false);
  mode->addWidget(measureframe::Label(gbVakuum, "lVakuum", "Alapelőgyújtás mérési mód"), 0, 0);
  mode->addWidget(cbVakuum, 0, 1);
  mode->addWidget(measureframe::Label(gbVakuum, "lFHP", "Alapelőgyújtás helye"), 1, 0);
  mode->addWidget(cbFHP, 1, 1);
  boxes->addWidget(gbMotorolaj, 1);
  boxes->addWidget(gbVakuum, 1);
  measure->addLayout(boxes);
  // What the caller adds to this layout appears below the two boxes.
  return measure;
}

// Sets up the panel and its group box but no memo: the returned row is empty and the caller puts
// the remark field into it. `panel` receives the new widget and must not be null.
QHBoxLayout* MeasureFrameControls::BuildRemarkPanel(QWidget* frame, QVBoxLayout* outer, QWidget** panel,
                                                    const char* panelName, const char* caption) {
  auto* remarkPanel = new QWidget(frame);
  remarkPanel->setObjectName(panelName);
  // With a fixed height the panel does not grow with the window; in a layout shared with
  // PageControl1 the extra height goes to the pages, which were added with a stretch.
  remarkPanel->setFixedHeight(100);
  *panel = remarkPanel;
  auto* remarks = new QVBoxLayout(remarkPanel);
  remarks->setContentsMargins(0, 0, 0, 0);
  gbMegjegyzesek = measureframe::Group(remarkPanel, "gbMegjegyzesek", caption);
  auto* memo = new QHBoxLayout(gbMegjegyzesek);
  remarks->addWidget(gbMegjegyzesek);
  outer->addWidget(remarkPanel);
  return memo;
}
