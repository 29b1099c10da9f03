// The issuing page's controls in the groups of the page, the grid's mask, edit, select, exit and
// key handlers with the OBD box, and the visual-inspection list's evaluation clicks.
#include "Fra_tanusitvanykiadas.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "Dm_tanusitvanykiadas.h"
#include "PlainText.h"
#include "TechnicalGrid.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "TdmShared.h"
#include "Utanusitvanybase.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Help.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

TfraTanusitvanyKiadas* fraTanusitvanyKiadas = nullptr;

namespace {

constexpr char kInvalidEdit[] = "A megadott adat nem megfelelő!";

QLabel* Value(QWidget* parent, const char* name, bool wrap = false) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setStyleSheet("color: blue;");
  label->setWordWrap(wrap);
  return label;
}

QelCustomMaskEdit* Masked(QWidget* parent, const char* name, const char* mask, int maxLength) {
  auto* edit = new QelCustomMaskEdit(parent, name);
  edit->SetEditMask(mask);
  if (maxLength > 0) edit->SetMaxLength(maxLength);
  edit->QelErrorText = kInvalidEdit;
  return edit;
}

vcl::TComboBox* Combo(QWidget* parent, const char* name, bool sorted) {
  auto* combo = new vcl::TComboBox(parent, name);
  combo->SetStyle(vcl::csDropDownList);
  combo->SetSorted(sorted);
  return combo;
}

vcl::TEdit* ReadOnlyEdit(QWidget* parent, const char* name) {
  auto* edit = new vcl::TEdit(parent, name);
  edit->SetReadOnly(true);
  edit->setFocusPolicy(Qt::ClickFocus);
  return edit;
}

}  // namespace

TfraTanusitvanyKiadas::TfraTanusitvanyKiadas(QWidget* owner, TdmShared* shared) : QWidget(owner), shared_(shared) {
  setObjectName("fraTanusitvanyKiadas");
  if (fraTanusitvanyKiadas == nullptr) fraTanusitvanyKiadas = this;
  dm_ = new TdmTanusitvanyKiadas(this, shared);
  BuildControls();
}

TfraTanusitvanyKiadas::~TfraTanusitvanyKiadas() {
  delete dm_;
  dm_ = nullptr;
  if (fraTanusitvanyKiadas == this) fraTanusitvanyKiadas = nullptr;
}

void TfraTanusitvanyKiadas::BuildControls() {
  vcl::SetHelpContext(this, 1100);
  vcl::SetHelpKeyword(this, "html\\Tanusitvany.htm");
  TdmTanusitvanyKiadas* dm = dm_;
  auto* main = new QVBoxLayout(this);

  ToolBar1 = new QWidget(this);
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setFocusPolicy(Qt::StrongFocus);
  auto* bar = new QHBoxLayout(ToolBar1);
  bar->setContentsMargins(0, 0, 0, 0);
  for (vcl::TAction* a : {dm->aRendszamKeres, dm->aAlvazszamKeres, static_cast<vcl::TAction*>(nullptr),
                          dm->aKeresTanusitvany, dm->aMent, dm->aNyomtat, dm->aMegsem}) {
    if (a == nullptr) {
      bar->addSpacing(8);
      continue;
    }
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(vcl::ToQt("tb" + a->Name()));
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    vcl::LinkButton(b, a);
    bar->addWidget(b);
  }
  bar->addStretch();
  main->addWidget(ToolBar1);

  auto caption = [](QWidget* parent, const char* text) { return new QLabel(vcl::ToQt(text), parent); };

  auto* gbHely = new QGroupBox(vcl::ToQt("A felülvizsgáló hely és a tulajdonos vagy üzembentartó adatai"), this);
  gbHely->setObjectName("gbHely");
  auto* hely = new QGridLayout(gbHely);
  lFHNeve = Value(gbHely, "lFHNeve");
  lFHCime = Value(gbHely, "lFHCime");
  lTULNeve = Value(gbHely, "lTULNeve");
  lTULCime = Value(gbHely, "lTULCime");
  hely->addWidget(caption(gbHely, "A kijelöltt felülvizsgáló hely neve:"), 0, 0);
  hely->addWidget(lFHNeve, 0, 1);
  hely->addWidget(caption(gbHely, "Címe:"), 0, 2);
  hely->addWidget(lFHCime, 0, 3);
  hely->addWidget(caption(gbHely, "Tulajdonos v. üzembentartó neve:"), 1, 0);
  hely->addWidget(lTULNeve, 1, 1);
  hely->addWidget(caption(gbHely, "Címe:"), 1, 2);
  hely->addWidget(lTULCime, 1, 3);
  main->addWidget(gbHely);

  auto* middle = new QHBoxLayout();
  auto* gbAzonositas = new QGroupBox(vcl::ToQt("Gépkocsi azonosítása"), this);
  gbAzonositas->setObjectName("gbAzonositas");
  auto* ident = new QGridLayout(gbAzonositas);
  lRendszam = Value(gbAzonositas, "lRendszam");
  lGyartmany = Value(gbAzonositas, "lGyartmany");
  lTipusKivitel = Value(gbAzonositas, "lTipusKivitel", true);
  lAlvazszam = Value(gbAzonositas, "lAlvazszam");
  lHajtoanyag = Value(gbAzonositas, "lHajtoanyag");
  lGyartmanyKodszam = Value(gbAzonositas, "lGyartmanyKodszam");
  lTipusKodszam = Value(gbAzonositas, "lTipusKodszam");
  lMotorTipusJel = Value(gbAzonositas, "lMotorTipusJel");
  lMotorKivitelKeverek = Value(gbAzonositas, "lMotorKivitelKeverek", true);
  lGyartasiEv = Value(gbAzonositas, "lGyartasiEv");
  meKMOraallas = Masked(gbAzonositas, "meKMOraallas", "99999999;1;_", 8);
  meForgHelyEv = Masked(gbAzonositas, "meForgHelyEv", "9999;1;_", 0);
  meForgHelyEv->SetReadOnly(true);
  meForgHelyEv->setFocusPolicy(Qt::ClickFocus);
  meForgHelyEv->setFrame(false);
  const struct {
    const char* text;
    QWidget* control;
  } identRows[] = {{"Rendszám:", lRendszam},
                   {"Gyártmány:", lGyartmany},
                   {"Típus és kivitel:", lTipusKivitel},
                   {"Alvázszám:", lAlvazszam},
                   {"Hajtóanyag:", lHajtoanyag},
                   {"Gyártmány kódszám:", lGyartmanyKodszam},
                   {"Típus kódszám:", lTipusKodszam},
                   {"Motortípus azonosító jel (szám):", lMotorTipusJel},
                   {"Motor kivitel és keverékképzés:", lMotorKivitelKeverek},
                   {"Gyártási év:", lGyartasiEv},
                   {"KM-számláló állás:", meKMOraallas},
                   {"Első forgalomba helyezés éve:", meForgHelyEv}};
  int row = 0;
  for (const auto& r : identRows) {
    ident->addWidget(caption(gbAzonositas, r.text), row, 0);
    ident->addWidget(r.control, row++, 1);
  }
  middle->addWidget(gbAzonositas, 1);

  auto* right = new QVBoxLayout();
  auto* gbMuszaki = new QGroupBox(vcl::ToQt("Műszaki, környezetvédelmi és üzemeltetési adatok"), this);
  gbMuszaki->setObjectName("gbMuszaki");
  auto* tech = new QGridLayout(gbMuszaki);
  lJarmufajta = Value(gbMuszaki, "lJarmufajta");
  lKornyOsztaly = Value(gbMuszaki, "lKornyOsztaly");
  lHasznalatModja = Value(gbMuszaki, "lHasznalatModja");
  laKelt = Value(gbMuszaki, "laKelt");
  laErv = Value(gbMuszaki, "laErv");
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
    tech->addWidget(caption(gbMuszaki, r.text), row, 0);
    tech->addWidget(r.control, row++, 1);
  }
  right->addWidget(gbMuszaki);

  auto* gbSzubjektiv = new QGroupBox(vcl::ToQt("Szubjektív vizsgálat"), this);
  gbSzubjektiv->setObjectName("gbSzubjektiv");
  auto* subj = new QVBoxLayout(gbSzubjektiv);
  lvSzemrevetelezes = new vcl::TListView(gbSzubjektiv, "lvSzemrevetelezes");
  if (shared_ != nullptr) lvSzemrevetelezes->SetSmallImages(shared_->ilLogicalButtons);
  // The items keep the order of their table.
  lvSzemrevetelezes->SetSorted(false);
  lvSzemrevetelezes->AddColumn("Szemrevételezéses ellenőzés", 400);
  lvSzemrevetelezes->AddColumn("Értékelés", 120);
  lvSzemrevetelezes->SetFixedColumnWidth(1, 120);
  lvSzemrevetelezes->OnDblClick = [this] { lvSzemrevetelezesDblClick(); };
  lvSzemrevetelezes->OnKeyPress = [this](char& key) { lvSzemrevetelezesKeyPress(key); };
  subj->addWidget(lvSzemrevetelezes);
  right->addWidget(gbSzubjektiv, 1);
  middle->addLayout(right, 1);
  main->addLayout(middle);

  auto* bottom = new QHBoxLayout();
  auto* gbTechnologia = new QGroupBox(vcl::ToQt("A felülvizsgálati technológiai adatok"), this);
  gbTechnologia->setObjectName("gbTechnologia");
  auto* techno = new QGridLayout(gbTechnologia);
  pOBD = new QWidget(gbTechnologia);
  pOBD->setObjectName("pOBD");
  auto* obd = new QHBoxLayout(pOBD);
  obd->setContentsMargins(0, 0, 0, 0);
  cbOBD = new QCheckBox(vcl::ToQt("OBD / EOBD"), pOBD);
  cbOBD->setObjectName("cbOBD");
  obd->addWidget(cbOBD);
  obd->addStretch();
  pOBD->hide();
  sgTechnikaiAdatok = new vcl::TStringGrid(gbTechnologia, "sgTechnikaiAdatok");
  sgTechnikaiAdatok->SetOptions(sgTechnikaiAdatok->Options() | vcl::goEditing | vcl::goAlwaysShowEditor | vcl::goTabs);
  sgTechnikaiAdatok->SetColCount(1);
  sgTechnikaiAdatok->SetRowCount(2);
  cbFelulvizsgalatMinositese = Combo(gbTechnologia, "cbFelulvizsgalatMinositese", false);
  ebFelulvizsgalatVegzo = ReadOnlyEdit(gbTechnologia, "ebFelulvizsgalatVegzo");
  bTanadKeres = new QPushButton(gbTechnologia);
  bTanadKeres->setObjectName("bTanadKeres");
  vcl::LinkButton(bTanadKeres, dm->aTanadKeres);
  cbPlakettSzin = Combo(gbTechnologia, "cbPlakettSzin", false);
  bibMent = new QPushButton(gbTechnologia);
  bibMent->setObjectName("bibMent");
  vcl::LinkButton(bibMent, dm->aNyomtat);
  techno->addWidget(pOBD, 0, 0, 1, 4);
  techno->addWidget(sgTechnikaiAdatok, 1, 0, 1, 4);
  techno->setRowStretch(1, 1);
  techno->addWidget(caption(gbTechnologia, "A felülvizsgálat minősítése:"), 2, 0);
  techno->addWidget(cbFelulvizsgalatMinositese, 2, 1);
  techno->addWidget(caption(gbTechnologia, "A felülvizsgálatot végezte:"), 3, 0);
  techno->addWidget(ebFelulvizsgalatVegzo, 3, 1);
  techno->addWidget(bTanadKeres, 3, 2);
  techno->addWidget(caption(gbTechnologia, "A plakett színe:"), 4, 0);
  techno->addWidget(cbPlakettSzin, 4, 1);
  techno->addWidget(bibMent, 4, 3);
  bottom->addWidget(gbTechnologia, 3);

  auto* gbMunkalap = new QGroupBox(vcl::ToQt("Munkalap és igazolólapszám"), this);
  gbMunkalap->setObjectName("gbMunkalap");
  auto* work = new QGridLayout(gbMunkalap);
  meMunkalapszam = Masked(gbMunkalap, "meMunkalapszam", "99999999;1;_", 8);
  cbNaplo = Combo(gbMunkalap, "cbNaplo", true);
  cbIgazololapSzam = Combo(gbMunkalap, "cbIgazololapSzam", true);
  ebUgyintezo = ReadOnlyEdit(gbMunkalap, "ebUgyintezo");
  bUgyintKeres = new QPushButton(gbMunkalap);
  bUgyintKeres->setObjectName("bUgyintKeres");
  vcl::LinkButton(bUgyintKeres, dm->aUgyintKeres);
  work->addWidget(caption(gbMunkalap, "Munkalapszám:"), 0, 0);
  work->addWidget(meMunkalapszam, 0, 1);
  work->addWidget(caption(gbMunkalap, "Vizsgálati napló:"), 1, 0);
  work->addWidget(cbNaplo, 1, 1);
  work->addWidget(caption(gbMunkalap, "Igazolólap száma:"), 2, 0);
  work->addWidget(cbIgazololapSzam, 2, 1);
  work->addWidget(caption(gbMunkalap, "Ügyintéző:"), 3, 0);
  work->addWidget(ebUgyintezo, 3, 1);
  work->addWidget(bUgyintKeres, 3, 2);
  work->setRowStretch(4, 1);
  bottom->addWidget(gbMunkalap, 1);
  main->addLayout(bottom, 1);

  // Every change recomputes the save actions.
  auto update = [this] { dm_->UpdateSaveActions(true); };
  meMunkalapszam->OnChange = update;
  meKMOraallas->OnChange = update;
  cbFelulvizsgalatMinositese->OnChange = update;
  ebFelulvizsgalatVegzo->OnChange = update;
  ebUgyintezo->OnChange = update;
  cbNaplo->OnChange = [this] { dm_->cbNaploChange(); };
  cbIgazololapSzam->OnChange = [this] { dm_->cbIgazololapSzamChange(); };
  cbPlakettSzin->OnChange = [this] { dm_->cbPlakettSzinChange(); };
  connect(cbOBD, &QCheckBox::clicked, this, [this] { cbOBDClick(); });

  vcl::TStringGrid* grid = sgTechnikaiAdatok;
  grid->OnGetEditMask = [this](int col, int row, std::string& mask) { mask = sgTechnikaiAdatokGetEditMask(col, row); };
  grid->OnSetEditText = [this](int col, int row, const std::string& text) { sgTechnikaiAdatokSetEditText(col, row, text); };
  grid->OnSelectCell = [this](int col, int row, bool&) { sgTechnikaiAdatokSelectCell(col, row); };
  grid->OnExit = [this] { sgTechnikaiAdatokExit(); };
  grid->OnKeyPress = [this](char& key) { sgTechnikaiAdatokKeyPress(key); };
}

void TfraTanusitvanyKiadas::FrameEnter() { ToolBar1->setFocus(); }

void TfraTanusitvanyKiadas::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  FrameEnter();
}

// --- The grid ---

std::string TfraTanusitvanyKiadas::sgTechnikaiAdatokGetEditMask(int col, int row) {
  return technical_grid::EditMask(*dm_->Context, technical_grid::RowType(dm_->MeresTipusok, row), col, row,
                                  cbOBD->isChecked());
}

void TfraTanusitvanyKiadas::sgTechnikaiAdatokSetEditText(int col, int row, const std::string& text) {
  technical_grid::PairLimits(*sgTechnikaiAdatok, col, row, text);
  dm_->UpdateSaveActions(true);
}

bool TfraTanusitvanyKiadas::ObdRow() const {
  const int row = sgTechnikaiAdatok->Row();
  return cbOBD->isChecked() && (row == 5 || row == 6);
}

void TfraTanusitvanyKiadas::NormalizeCurrentCell() {
  vcl::TStringGrid* grid = sgTechnikaiAdatok;
  if (ObdRow() || grid->RowCount() < 3) return;
  const int row = grid->Row(), col = grid->Col();
  if (row < 1 || row > static_cast<int>(dm_->MeresTipusok.size())) return;
  const std::string id = dm_->MeresTipusok[static_cast<size_t>(row - 1)].MTIP_ID;
  grid->SetCells(col, row, NormalizeGridCell(*dm_->Context, *grid, id));
}

void TfraTanusitvanyKiadas::sgTechnikaiAdatokSelectCell(int, int) { NormalizeCurrentCell(); }

void TfraTanusitvanyKiadas::sgTechnikaiAdatokExit() { NormalizeCurrentCell(); }

void TfraTanusitvanyKiadas::sgTechnikaiAdatokKeyPress(char& key) {
  if (cbOBD->isChecked()) technical_grid::ObdKey(*sgTechnikaiAdatok, key);
  dm_->UpdateSaveActions(true);
}

void TfraTanusitvanyKiadas::cbOBDClick() {
  // Back to what the build wrote when the box is cleared.
  technical_grid::ObdBox(*sgTechnikaiAdatok, cbOBD->isChecked(), dm_->BuiltRow5, dm_->BuiltRow6);
  dm_->UpdateSaveActions(true);
}

// --- The visual-inspection list ---

void TfraTanusitvanyKiadas::lvSzemrevetelezesDblClick() { technical_grid::CycleEvaluation(*lvSzemrevetelezes); }

void TfraTanusitvanyKiadas::lvSzemrevetelezesKeyPress(char& key) {
  if (key == ' ' || key == '\r') lvSzemrevetelezesDblClick();
}

certificate_page::VehicleLabels TfraTanusitvanyKiadas::VehicleLabels() const {
  return {lFHNeve,           lFHCime,        lTULNeve,             lTULCime,    lRendszam,
          lGyartmany,        lTipusKivitel,  lAlvazszam,           lHajtoanyag, lTipusKodszam,
          lGyartmanyKodszam, lMotorTipusJel, lMotorKivitelKeverek, lGyartasiEv, lJarmufajta,
          lKornyOsztaly,     lHasznalatModja, meForgHelyEv,        ebUgyintezo, ebFelulvizsgalatVegzo};
}
