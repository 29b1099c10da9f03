// The measurement-only page's controls in the groups of the page, and its handlers: the change
// handlers that recompute the save actions, the grid's mask, pairing, normalising and OBD keys,
// and the subjective list's evaluation clicks.
#include "fra_CsakMeres.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "TechnicalGrid.h"
#include "TdmShared.h"
#include "Utanusitvanybase.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Help.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "dm_CsakMeres.h"

TfraCsakMeres* fraCsakMeres = nullptr;

namespace {

constexpr char kInvalidEdit[] = "A megadott adat nem megfelelő!";
// The editable fields' money green.
constexpr char kMoneyGreen[] = "QComboBox { background-color: #C0DCC0; }";

QLabel* CmValue(QWidget* parent, const char* name, bool wrap = false) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setStyleSheet("color: blue;");
  label->setWordWrap(wrap);
  return label;
}

QelCustomMaskEdit* CmMasked(QWidget* parent, const char* name, const char* mask, int maxLength) {
  auto* edit = new QelCustomMaskEdit(parent, name);
  edit->SetEditMask(mask);
  if (maxLength > 0) edit->SetMaxLength(maxLength);
  edit->QelErrorText = kInvalidEdit;
  return edit;
}

vcl::TComboBox* CmCombo(QWidget* parent, const char* name, bool sorted) {
  auto* combo = new vcl::TComboBox(parent, name);
  combo->SetStyle(vcl::csDropDownList);
  combo->SetSorted(sorted);
  combo->setStyleSheet(kMoneyGreen);
  return combo;
}

vcl::TEdit* CmReadOnly(QWidget* parent, const char* name) {
  auto* edit = new vcl::TEdit(parent, name);
  edit->SetReadOnly(true);
  edit->setFocusPolicy(Qt::ClickFocus);
  return edit;
}

QLabel* CmCaption(QWidget* parent, const char* text) { return new QLabel(vcl::ToQt(text), parent); }

}  // namespace

TfraCsakMeres::TfraCsakMeres(QWidget* owner, TdmCsakMeres* module) : QWidget(owner), dm_(module) {
  setObjectName("fraCsakMeres");
  if (fraCsakMeres == nullptr) fraCsakMeres = this;
  dm_->AttachFrame(this);
  BuildControls();
}

TfraCsakMeres::~TfraCsakMeres() {
  if (dm_ != nullptr && dm_->Frame() == this) dm_->AttachFrame(nullptr);
  if (fraCsakMeres == this) fraCsakMeres = nullptr;
}

void TfraCsakMeres::BuildControls() {
  vcl::SetHelpContext(this, 1400);
  vcl::SetHelpKeyword(this, "html\\Csak_meres.htm");
  TdmCsakMeres* dm = dm_;
  auto* outer = new QVBoxLayout(this);

  ToolBar1 = new QWidget(this);
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setFocusPolicy(Qt::StrongFocus);
  auto* bar = new QHBoxLayout(ToolBar1);
  bar->setContentsMargins(0, 0, 0, 0);
  for (vcl::TAction* a : {dm->aMegsem, dm->aRendszamKereses, dm->aAlvazszamKereses, static_cast<vcl::TAction*>(nullptr),
                          dm->aMent, dm->aNyomtat}) {
    if (a == nullptr) {
      bar->addSpacing(8);
      continue;
    }
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(vcl::ToQt("tb" + a->Name()));
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setMinimumWidth(123);
    vcl::LinkButton(b, a);
    bar->addWidget(b);
  }
  bar->addStretch();
  outer->addWidget(ToolBar1);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("sbPage");
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  auto* page = new QWidget(scroll_);
  scroll_->setWidget(page);
  outer->addWidget(scroll_, 1);
  auto* main = new QVBoxLayout(page);

  auto* GroupBox1 = new QGroupBox(vcl::ToQt("A felülvizsgáló hely és a tulajdonos vagy üzembentartó adatai"), page);
  GroupBox1->setObjectName("GroupBox1");
  auto* hely = new QGridLayout(GroupBox1);
  lFHNeve = CmValue(GroupBox1, "lFHNeve");
  lFHCime = CmValue(GroupBox1, "lFHCime");
  lTULNeve = CmValue(GroupBox1, "lTULNeve");
  lTULCime = CmValue(GroupBox1, "lTULCime");
  hely->addWidget(CmCaption(GroupBox1, "A kijelöltt felülvizsgáló hely neve:"), 0, 0);
  hely->addWidget(lFHNeve, 0, 1);
  hely->addWidget(CmCaption(GroupBox1, "Címe:"), 0, 2);
  hely->addWidget(lFHCime, 0, 3);
  hely->addWidget(CmCaption(GroupBox1, "Tulajdonos v. üzembentartó neve:"), 1, 0);
  hely->addWidget(lTULNeve, 1, 1);
  hely->addWidget(CmCaption(GroupBox1, "Címe:"), 1, 2);
  hely->addWidget(lTULCime, 1, 3);
  hely->setColumnStretch(1, 1);
  hely->setColumnStretch(3, 1);
  main->addWidget(GroupBox1);

  auto* middle = new QHBoxLayout();
  auto* GroupBox2 = new QGroupBox(vcl::ToQt("Gépkocsi azonosítása"), page);
  GroupBox2->setObjectName("GroupBox2");
  auto* ident = new QGridLayout(GroupBox2);
  lRendszam = CmValue(GroupBox2, "lRendszam");
  lGyartmany = CmValue(GroupBox2, "lGyartmany");
  lTipusKivitel = CmValue(GroupBox2, "lTipusKivitel", true);
  lAlvazszam = CmValue(GroupBox2, "lAlvazszam");
  lHajtoanyag = CmValue(GroupBox2, "lHajtoanyag");
  lGyartmanyKodszam = CmValue(GroupBox2, "lGyartmanyKodszam");
  lTipusKodszam = CmValue(GroupBox2, "lTipusKodszam");
  lMotorTipusJel = CmValue(GroupBox2, "lMotorTipusJel");
  lMotorKivitelKeverek = CmValue(GroupBox2, "lMotorKivitelKeverek", true);
  lGyartasiEv = CmValue(GroupBox2, "lGyartasiEv");
  meKMOraallas = CmMasked(GroupBox2, "meKMOraallas", "99999999;1;_", 8);
  meForgHelyEv = CmMasked(GroupBox2, "meForgHelyEv", "9999;1;_", 4);
  meForgHelyEv->SetReadOnly(true);
  meForgHelyEv->setFocusPolicy(Qt::NoFocus);
  meForgHelyEv->setFrame(false);
  const struct {
    const char* text;
    QWidget* control;
  } identRows[] = {{"Rendszám:", lRendszam},
                   {"Gyártmány:", lGyartmany},
                   {"Típus és kivitel:", lTipusKivitel},
                   {"Alvázszám:", lAlvazszam},
                   {"KM-számláló állás:", meKMOraallas},
                   {"Hajtóanyag:", lHajtoanyag},
                   {"Gyártmány kódszám:", lGyartmanyKodszam},
                   {"Típus kódszám:", lTipusKodszam},
                   {"Motortípus azonosító jel (szám):", lMotorTipusJel},
                   {"Motor kivitel és keverékképzés:", lMotorKivitelKeverek},
                   {"Gyártási év:", lGyartasiEv},
                   {"Első forgalomba helyezés éve:", meForgHelyEv}};
  int row = 0;
  for (const auto& r : identRows) {
    ident->addWidget(CmCaption(GroupBox2, r.text), row, 0);
    ident->addWidget(r.control, row++, 1);
  }
  ident->setColumnStretch(1, 1);
  middle->addWidget(GroupBox2, 1);

  auto* right = new QVBoxLayout();
  auto* GroupBox3 = new QGroupBox(vcl::ToQt("Műszaki, környezetvédelmi és üzemeltetési adatok"), page);
  GroupBox3->setObjectName("GroupBox3");
  auto* tech = new QGridLayout(GroupBox3);
  lJarmufajta = CmValue(GroupBox3, "lJarmufajta");
  lKornyOsztaly = CmValue(GroupBox3, "lKornyOsztaly");
  lHasznalatModja = CmValue(GroupBox3, "lHasznalatModja");
  laKelt = CmValue(GroupBox3, "laKelt");
  laErv = CmValue(GroupBox3, "laErv");
  laKelt->setText("__.__.__");
  laErv->setText("__.__.__");
  const struct {
    const char* text;
    QWidget* control;
  } techRows[] = {{"Járműfajta:", lJarmufajta},
                  {"Környezetvédelmi osztály:", lKornyOsztaly},
                  {"Használat módja:", lHasznalatModja},
                  {"Kiállítás:", laKelt},
                  {"Érvényes:", laErv}};
  row = 0;
  for (const auto& r : techRows) {
    tech->addWidget(CmCaption(GroupBox3, r.text), row, 0);
    tech->addWidget(r.control, row++, 1);
  }
  tech->setColumnStretch(1, 1);
  right->addWidget(GroupBox3);

  auto* GroupBox4 = new QGroupBox(vcl::ToQt("Szubjektív vizsgálat"), page);
  GroupBox4->setObjectName("GroupBox4");
  auto* subj = new QVBoxLayout(GroupBox4);
  lvSzemrevetelezes = new vcl::TListView(GroupBox4, "lvSzemrevetelezes");
  if (dm->Shared() != nullptr) lvSzemrevetelezes->SetSmallImages(dm->Shared()->ilLogicalButtons);
  // The items keep the order of their table.
  lvSzemrevetelezes->SetSorted(false);
  lvSzemrevetelezes->AddColumn("Szemrevételezéses ellenőzés", 400);
  lvSzemrevetelezes->AddColumn("Értékelés", 120);
  lvSzemrevetelezes->SetFixedColumnWidth(1, 120);
  lvSzemrevetelezes->OnDblClick = [this] { lvSzemrevetelezesDblClick(); };
  lvSzemrevetelezes->OnKeyPress = [this](char& key) { lvSzemrevetelezesKeyPress(key); };
  lvSzemrevetelezes->setMinimumHeight(120);
  subj->addWidget(lvSzemrevetelezes);
  right->addWidget(GroupBox4, 1);
  middle->addLayout(right, 1);
  main->addLayout(middle);

  auto* bottom = new QHBoxLayout();
  auto* GroupBox5 = new QGroupBox(vcl::ToQt("A felülvizsgálati technológiai adatok"), page);
  GroupBox5->setObjectName("GroupBox5");
  auto* techno = new QGridLayout(GroupBox5);
  pOBD = new QWidget(GroupBox5);
  pOBD->setObjectName("pOBD");
  auto* obd = new QHBoxLayout(pOBD);
  obd->setContentsMargins(0, 0, 0, 0);
  cbOBD = new QCheckBox(vcl::ToQt("OBD / EOBD"), pOBD);
  cbOBD->setObjectName("cbOBD");
  obd->addWidget(cbOBD);
  obd->addStretch();
  pOBD->hide();
  sgTechnikaiAdatok = new vcl::TStringGrid(GroupBox5, "sgTechnikaiAdatok");
  sgTechnikaiAdatok->SetOptions(sgTechnikaiAdatok->Options() | vcl::goEditing | vcl::goAlwaysShowEditor | vcl::goTabs);
  sgTechnikaiAdatok->SetDefaultRowHeight(16);
  sgTechnikaiAdatok->SetColCount(1);
  sgTechnikaiAdatok->SetRowCount(2);
  sgTechnikaiAdatok->setMinimumHeight(200);
  cbFelulvizsgalatMinositese = CmCombo(GroupBox5, "cbFelulvizsgalatMinositese", false);
  ebFelulvizsgalatVegzo = CmReadOnly(GroupBox5, "ebFelulvizsgalatVegzo");
  BitBtn2 = new QPushButton(GroupBox5);
  BitBtn2->setObjectName("BitBtn2");
  vcl::LinkButton(BitBtn2, dm->aTanadKeres);
  cbPlakettSzin = CmCombo(GroupBox5, "cbPlakettSzin", false);
  bibMent = new QPushButton(GroupBox5);
  bibMent->setObjectName("bibMent");
  vcl::LinkButton(bibMent, dm->aNyomtat);
  techno->addWidget(pOBD, 0, 0, 1, 4);
  techno->addWidget(sgTechnikaiAdatok, 1, 0, 1, 4);
  techno->setRowStretch(1, 1);
  techno->addWidget(CmCaption(GroupBox5, "A felülvizsgálat minősítése:"), 2, 0);
  techno->addWidget(cbFelulvizsgalatMinositese, 2, 1);
  techno->addWidget(CmCaption(GroupBox5, "A felülvizsgálatot végezte:"), 3, 0);
  techno->addWidget(ebFelulvizsgalatVegzo, 3, 1);
  techno->addWidget(BitBtn2, 3, 2);
  techno->addWidget(CmCaption(GroupBox5, "A plakett színe:"), 4, 0);
  techno->addWidget(cbPlakettSzin, 4, 1);
  techno->addWidget(bibMent, 4, 3);
  bottom->addWidget(GroupBox5, 3);

  auto* GroupBox6 = new QGroupBox(vcl::ToQt("Munkalap és igazolólapszám"), page);
  GroupBox6->setObjectName("GroupBox6");
  auto* work = new QGridLayout(GroupBox6);
  meMunkalapszam = CmMasked(GroupBox6, "meMunkalapszam", "99999999;1;_", 8);
  ebUgyintezo = CmReadOnly(GroupBox6, "ebUgyintezo");
  BitBtn1 = new QPushButton(GroupBox6);
  BitBtn1->setObjectName("BitBtn1");
  vcl::LinkButton(BitBtn1, dm->aUgyintKeres);
  cbFormatum = CmCombo(GroupBox6, "cbFormatum", true);
  work->addWidget(CmCaption(GroupBox6, "Munkalapszám:"), 0, 0);
  work->addWidget(meMunkalapszam, 0, 1);
  work->addWidget(CmCaption(GroupBox6, "Ügyintéző:"), 1, 0);
  work->addWidget(ebUgyintezo, 1, 1);
  work->addWidget(BitBtn1, 1, 2);
  work->addWidget(CmCaption(GroupBox6, "Formátum:"), 2, 0);
  work->addWidget(cbFormatum, 2, 1);
  work->setRowStretch(3, 1);
  bottom->addWidget(GroupBox6, 1);
  main->addLayout(bottom, 1);

  meMunkalapszam->OnChange = [this] { meMunkalapszamChange(); };
  meKMOraallas->OnChange = [this] { meKMOraallasChange(); };
  ebUgyintezo->OnChange = [this] { ebUgyintezoChange(); };
  ebFelulvizsgalatVegzo->OnChange = [this] { ebFelulvizsgalatVegzoChange(); };
  cbFelulvizsgalatMinositese->OnChange = [this] { cbFelulvizsgalatMinositeseChange(); };
  cbPlakettSzin->OnChange = [this] { cbPlakettSzinChange(); };
  cbFormatum->OnChange = [this] { cbFormatumChange(); };
  connect(cbOBD, &QCheckBox::clicked, this, [this] { cbOBDClick(); });

  vcl::TStringGrid* grid = sgTechnikaiAdatok;
  grid->OnGetEditMask = [this](int col, int row, std::string& mask) { mask = sgTechnikaiAdatokGetEditMask(col, row); };
  grid->OnSetEditText = [this](int col, int row, const std::string& text) { sgTechnikaiAdatokSetEditText(col, row, text); };
  grid->OnSelectCell = [this](int col, int row, bool&) { sgTechnikaiAdatokSelectCell(col, row); };
  grid->OnExit = [this] { sgTechnikaiAdatokExit(); };
  grid->OnKeyPress = [this](char& key) { sgTechnikaiAdatokKeyPress(key); };
}

void TfraCsakMeres::meMunkalapszamChange() { dm_->UpdateActions(true); }
void TfraCsakMeres::ebUgyintezoChange() { dm_->UpdateActions(true); }
void TfraCsakMeres::meKMOraallasChange() { dm_->UpdateActions(true); }
void TfraCsakMeres::cbFelulvizsgalatMinositeseChange() { dm_->UpdateActions(true); }
void TfraCsakMeres::ebFelulvizsgalatVegzoChange() { dm_->UpdateActions(true); }
void TfraCsakMeres::cbPlakettSzinChange() { dm_->UpdateActions(true); }

void TfraCsakMeres::cbFormatumChange() {
  dm_->ApplySheetType();
  dm_->UpdateActions(true);
}

void TfraCsakMeres::FrameEnter() { ToolBar1->setFocus(); }

void TfraCsakMeres::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  FrameEnter();
}

void TfraCsakMeres::ScrollToTop() {
  if (scroll_ != nullptr && scroll_->verticalScrollBar()->isVisible()) scroll_->verticalScrollBar()->setValue(0);
}

// --- The grid ---

std::string TfraCsakMeres::sgTechnikaiAdatokGetEditMask(int col, int row) {
  return technical_grid::EditMask(*dm_->context, technical_grid::RowType(dm_->measurementTypes, row), col, row,
                                  cbOBD->isChecked());
}

void TfraCsakMeres::sgTechnikaiAdatokSetEditText(int col, int row, const std::string& text) {
  technical_grid::PairLimits(*sgTechnikaiAdatok, col, row, text);
  dm_->UpdateActions(true);
}

void TfraCsakMeres::NormalizeCurrentCell() {
  vcl::TStringGrid* grid = sgTechnikaiAdatok;
  const int row = grid->Row();
  // The OBD rows keep what was typed.
  if (cbOBD->isChecked() && (row == 5 || row == 6)) return;
  if (grid->RowCount() < 3) return;
  const std::string id = technical_grid::RowType(dm_->measurementTypes, row);
  if (id.empty()) return;
  grid->SetCells(grid->Col(), row, NormalizeGridCell(*dm_->context, *grid, id));
}

void TfraCsakMeres::sgTechnikaiAdatokSelectCell(int, int) { NormalizeCurrentCell(); }

void TfraCsakMeres::sgTechnikaiAdatokExit() { NormalizeCurrentCell(); }

void TfraCsakMeres::sgTechnikaiAdatokKeyPress(char& key) {
  if (!cbOBD->isChecked()) return;
  technical_grid::ObdKey(*sgTechnikaiAdatok, key);
  dm_->UpdateActions(true);
}

void TfraCsakMeres::cbOBDClick() {
  technical_grid::ObdBox(*sgTechnikaiAdatok, cbOBD->isChecked(), dm_->builtRow5, dm_->builtRow6);
  dm_->UpdateActions(true);
}

// --- The subjective list ---

void TfraCsakMeres::lvSzemrevetelezesDblClick() { technical_grid::CycleEvaluation(*lvSzemrevetelezes); }

void TfraCsakMeres::lvSzemrevetelezesKeyPress(char& key) {
  if (key == ' ' || key == '\r') lvSzemrevetelezesDblClick();
}

certificate_page::VehicleLabels TfraCsakMeres::VehicleLabels() const {
  return {lFHNeve,           lFHCime,        lTULNeve,             lTULCime,    lRendszam,
          lGyartmany,        lTipusKivitel,  lAlvazszam,           lHajtoanyag, lTipusKodszam,
          lGyartmanyKodszam, lMotorTipusJel, lMotorKivitelKeverek, lGyartasiEv, lJarmufajta,
          lKornyOsztaly,     lHasznalatModja, meForgHelyEv,        ebUgyintezo, ebFelulvizsgalatVegzo};
}
