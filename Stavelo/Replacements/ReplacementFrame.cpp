// The replacement pages' controls in the groups of the page (the plaque page without log and new
// sheet, with the replacement log's number), and the grid's key, select, exit and OBD handlers.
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

#include "ReplacementPage.h"
#include "Utanusitvanybase.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/DateEdit.h"
#include "Vcl/Help.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

namespace {

constexpr char kBadEntry[] = "A megadott adat nem megfelelő!";

QLabel* PotValue(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setStyleSheet("color: blue;");
  return label;
}

QelCustomMaskEdit* PotMasked(QWidget* parent, const char* name, const char* mask, int maxLength) {
  auto* edit = new QelCustomMaskEdit(parent, name);
  edit->SetEditMask(mask);
  if (maxLength > 0) edit->SetMaxLength(maxLength);
  edit->QelErrorText = kBadEntry;
  return edit;
}

vcl::TComboBox* PotCombo(QWidget* parent, const char* name, bool sorted) {
  auto* combo = new vcl::TComboBox(parent, name);
  combo->SetStyle(vcl::csDropDownList);
  combo->SetSorted(sorted);
  return combo;
}

vcl::TEdit* PotReadOnly(QWidget* parent, const char* name) {
  auto* edit = new vcl::TEdit(parent, name);
  edit->SetReadOnly(true);
  edit->setFocusPolicy(Qt::ClickFocus);
  return edit;
}

void PotPut(vcl::TStringGrid* grid, int col, int row, const std::string& text) {
  if (col < grid->ColCount() && row < grid->RowCount()) grid->SetCells(col, row, text);
}

}  // namespace

TfraPotlasBase::TfraPotlasBase(const PotlasProfile& profile, QWidget* owner, TdmPotlasBase* module)
    : QWidget(owner), profile_(profile), dm_(module) {
  setObjectName(profile.frameName);
  dm_->AttachFrame(this);
  BuildControls();
}

TfraPotlasBase::~TfraPotlasBase() {
  if (dm_ != nullptr && dm_->Frame() == this) dm_->AttachFrame(nullptr);
}

void TfraPotlasBase::BuildControls() {
  vcl::SetHelpContext(this, profile_.helpContext);
  vcl::SetHelpKeyword(this, profile_.helpKeyword);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);

  ToolBar1 = new QWidget(this);
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setFocusPolicy(Qt::StrongFocus);
  auto* bar = new QHBoxLayout(ToolBar1);
  bar->setContentsMargins(0, 0, 0, 0);
  for (vcl::TAction* a : {dm_->aMegsem, dm_->aRendszamKereses, dm_->aAlvazszamKereses,
                          static_cast<vcl::TAction*>(nullptr), dm_->aMent, dm_->aNyomtat}) {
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
  outer->addWidget(ToolBar1);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("sbPage");
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  auto* page = new QWidget(scroll_);
  scroll_->setWidget(page);
  outer->addWidget(scroll_, 1);
  auto* main = new QVBoxLayout(page);
  auto caption = [](QWidget* parent, const char* text) { return new QLabel(vcl::ToQt(text), parent); };

  auto* gbHely = new QGroupBox(vcl::ToQt("A felülvizsgáló hely és a tulajdonos vagy üzembentartó adatai"), page);
  gbHely->setObjectName("gbHely");
  auto* hely = new QGridLayout(gbHely);
  lFHNeve = PotValue(gbHely, "lFHNeve");
  lFHCime = PotValue(gbHely, "lFHCime");
  lTULNeve = PotValue(gbHely, "lTULNeve");
  lTULCime = PotValue(gbHely, "lTULCime");
  hely->addWidget(caption(gbHely, "A felülvizsgáló hely neve:"), 0, 0);
  hely->addWidget(lFHNeve, 0, 1);
  hely->addWidget(caption(gbHely, "Címe:"), 0, 2);
  hely->addWidget(lFHCime, 0, 3);
  hely->addWidget(caption(gbHely, "Tulajdonos v. üzembentartó neve:"), 1, 0);
  hely->addWidget(lTULNeve, 1, 1);
  hely->addWidget(caption(gbHely, "Címe:"), 1, 2);
  hely->addWidget(lTULCime, 1, 3);
  main->addWidget(gbHely);

  auto* middle = new QHBoxLayout();
  auto* gbAzonositas = new QGroupBox(vcl::ToQt("Gépkocsi azonosítása"), page);
  gbAzonositas->setObjectName("gbAzonositas");
  auto* ident = new QGridLayout(gbAzonositas);
  lRendszam = PotValue(gbAzonositas, "lRendszam");
  lGyartmany = PotValue(gbAzonositas, "lGyartmany");
  lTipusKivitel = PotValue(gbAzonositas, "lTipusKivitel");
  lAlvazszam = PotValue(gbAzonositas, "lAlvazszam");
  lHajtoanyag = PotValue(gbAzonositas, "lHajtoanyag");
  lTipusKodszam = PotValue(gbAzonositas, "lTipusKodszam");
  lGyartmanyKodszam = PotValue(gbAzonositas, "lGyartmanyKodszam");
  lMotorTipusJel = PotValue(gbAzonositas, "lMotorTipusJel");
  lMotorKivitelKeverek = PotValue(gbAzonositas, "lMotorKivitelKeverek");
  lGyartasiEv = PotValue(gbAzonositas, "lGyartasiEv");
  meKMOraallas = PotMasked(gbAzonositas, "meKMOraallas", "99999999;1;_", 8);
  meForgHelyEv = PotMasked(gbAzonositas, "meForgHelyEv", "9999;1;_", 0);
  meForgHelyEv->SetReadOnly(true);
  meForgHelyEv->setFocusPolicy(Qt::ClickFocus);
  const struct {
    const char* text;
    QWidget* control;
  } identRows[] = {{"Rendszám:", lRendszam},
                   {"Gyártmány:", lGyartmany},
                   {"Típus és kivitel:", lTipusKivitel},
                   {"Alvázszám:", lAlvazszam},
                   {"Hajtóanyag:", lHajtoanyag},
                   {"Típus kódszám:", lTipusKodszam},
                   {"Gyártmány kódszám:", lGyartmanyKodszam},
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
  auto* gbMuszaki = new QGroupBox(vcl::ToQt("Műszaki, környezetvédelmi és üzemeltetési adatok"), page);
  gbMuszaki->setObjectName("gbMuszaki");
  auto* tech = new QGridLayout(gbMuszaki);
  lJarmufajta = PotValue(gbMuszaki, "lJarmufajta");
  lKornyOsztaly = PotValue(gbMuszaki, "lKornyOsztaly");
  lHasznalatModja = PotValue(gbMuszaki, "lHasznalatModja");
  laKelt = PotValue(gbMuszaki, "laKelt");
  bibMent = new QPushButton(gbMuszaki);
  bibMent->setObjectName(profile_.plaque ? "BitBtn2" : "bibMent");
  vcl::LinkButton(bibMent, dm_->aNyomtat);
  tech->addWidget(caption(gbMuszaki, "Járműfajta:"), 0, 0);
  tech->addWidget(lJarmufajta, 0, 1);
  tech->addWidget(caption(gbMuszaki, "Környezetvédelmi osztály:"), 1, 0);
  tech->addWidget(lKornyOsztaly, 1, 1);
  tech->addWidget(caption(gbMuszaki, "Használat módja:"), 2, 0);
  tech->addWidget(lHasznalatModja, 2, 1);
  tech->addWidget(caption(gbMuszaki, "Kiállítás:"), 3, 0);
  tech->addWidget(laKelt, 3, 1);
  tech->addWidget(bibMent, 4, 1);
  right->addWidget(gbMuszaki);

  auto* gbMunkalap = new QGroupBox(vcl::ToQt("Munkalap és igazolólapszám"), page);
  gbMunkalap->setObjectName("gbMunkalap");
  auto* work = new QGridLayout(gbMunkalap);
  meMunkalapszam = PotMasked(gbMunkalap, "meMunkalapszam", "99999999;1;_", 8);
  meRegIglSzam = PotMasked(gbMunkalap, "meRegIglSzam", "L-00-0000000;0;_", 12);
  meRegIglSzam->SetCharCase(vcl::ecUpperCase);
  ebUgyintezo = PotReadOnly(gbMunkalap, "ebUgyintezo");
  bUgyintKeres = new QPushButton(gbMunkalap);
  bUgyintKeres->setObjectName("bUgyintKeres");
  vcl::LinkButton(bUgyintKeres, dm_->aUgyintKeres);
  cbPotlasOka = PotCombo(gbMunkalap, "cbPotlasOka", true);
  cbPlakettSzin = PotCombo(gbMunkalap, "cbPlakettSzin", !profile_.plaque);
  cbPlakettSzin->setEnabled(profile_.plaque);
  dtErvenyesseg = new vcl::TDateEdit(gbMunkalap, "dtErvenyesseg");
  row = 0;
  auto add = [&](const char* text, QWidget* control, QWidget* extra = nullptr) {
    work->addWidget(caption(gbMunkalap, text), row, 0);
    work->addWidget(control, row, 1);
    if (extra != nullptr) work->addWidget(extra, row, 2);
    ++row;
  };
  add("Munkalapszám:", meMunkalapszam);
  add(profile_.sheetCaption, meRegIglSzam);
  if (!profile_.plaque) {
    cbNaplo = PotCombo(gbMunkalap, "cbNaplo", true);
    cbIgazololapSzam = PotCombo(gbMunkalap, "cbIgazololapSzam", true);
    add("Vizsgálati napló:", cbNaplo);
    add("Igazolólap száma:", cbIgazololapSzam);
  } else {
    ebPotlasiNaploszam = PotReadOnly(gbMunkalap, "ebPotlasiNaploszam");
    add("Pótlási naplószám:", ebPotlasiNaploszam);
  }
  add("Pótlás oka:", cbPotlasOka);
  add("Ügyintéző:", ebUgyintezo, bUgyintKeres);
  add("A plakett színe:", cbPlakettSzin);
  add("Érvényesség:", dtErvenyesseg);
  right->addWidget(gbMunkalap);
  right->addStretch();
  middle->addLayout(right, 1);
  main->addLayout(middle);

  auto* gbTechnologia = new QGroupBox(vcl::ToQt("A felülvizsgálati technológiai adatok"), page);
  gbTechnologia->setObjectName("gbTechnologia");
  auto* techno = new QVBoxLayout(gbTechnologia);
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
  sgTechnikaiAdatok->SetOptions(sgTechnikaiAdatok->Options() | vcl::goEditing | vcl::goTabs);
  sgTechnikaiAdatok->SetDefaultRowHeight(16);
  sgTechnikaiAdatok->SetColCount(1);
  sgTechnikaiAdatok->SetRowCount(2);
  sgTechnikaiAdatok->setMinimumHeight(220);
  techno->addWidget(pOBD);
  techno->addWidget(sgTechnikaiAdatok, 1);
  main->addWidget(gbTechnologia, 1);

  auto update = [this] { dm_->UpdateActions(true); };
  meMunkalapszam->OnChange = update;
  meKMOraallas->OnChange = update;
  ebUgyintezo->OnChange = update;
  cbPotlasOka->OnChange = update;
  dtErvenyesseg->OnChange = update;
  meRegIglSzam->OnChange = [this] { dm_->meRegIglSzamChange(); };
  cbPlakettSzin->OnChange = [this] { dm_->cbPlakettSzinChange(); };
  if (cbNaplo != nullptr) {
    cbNaplo->OnChange = [this] { dm_->cbNaploChange(); };
    cbIgazololapSzam->OnChange = [this] { dm_->cbIgazololapSzamChange(); };
  }
  connect(cbOBD, &QCheckBox::clicked, this, [this] { cbOBDClick(); });
  vcl::TStringGrid* grid = sgTechnikaiAdatok;
  grid->OnGetEditMask = [this](int col, int r, std::string& mask) { mask = sgTechnikaiAdatokGetEditMask(col, r); };
  grid->OnSetEditText = [this](int, int, const std::string&) { dm_->UpdateActions(true); };
  grid->OnSelectCell = [this](int col, int r, bool& can) {
    sgTechnikaiAdatokSelectCell(col, r);
    can = sgTechnikaiAdatok->RefusedHint().empty();
  };
  grid->SetTypesNumbersFreely(true);
  grid->OnExit = [this] { sgTechnikaiAdatokExit(); };
  grid->OnKeyPress = [this](char& key) { sgTechnikaiAdatokKeyPress(key); };
}

void TfraPotlasBase::FrameEnter() { ToolBar1->setFocus(); }

void TfraPotlasBase::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  FrameEnter();
}

void TfraPotlasBase::ScrollToTop() {
  if (scroll_ != nullptr && scroll_->verticalScrollBar()->isVisible()) scroll_->verticalScrollBar()->setValue(0);
}

void TfraPotlasBase::NormalizeCurrentCell() {
  vcl::TStringGrid* grid = sgTechnikaiAdatok;
  const int r = grid->Row();
  if (cbOBD->isChecked() && (r == 5 || r == 6)) return;
  if (grid->RowCount() < 3 || r < 1 || r > static_cast<int>(dm_->MeresTipusok.size())) return;
  const std::string id(dm_->MeresTipusok[static_cast<size_t>(r - 1)].MTIP_ID);
  grid->SetCells(grid->Col(), r, NormalizeGridCell(*dm_->Context, *grid, id.c_str()));
}

void TfraPotlasBase::sgTechnikaiAdatokSelectCell(int, int) { NormalizeCurrentCell(); }

void TfraPotlasBase::sgTechnikaiAdatokExit() { NormalizeCurrentCell(); }

void TfraPotlasBase::sgTechnikaiAdatokKeyPress(char& key) {
  if (!cbOBD->isChecked()) return;
  vcl::TStringGrid* grid = sgTechnikaiAdatok;
  const int r = grid->Row(), c = grid->Col();
  if (r == 5 && c == 2) {
    PotPut(grid, 2, 5, key == 'e' || key == 'E' ? "EOBD" : "OBD");
    PotPut(grid, 1, 5, "---");
    PotPut(grid, 3, 5, "---");
    key = 0;
  } else if (r == 5) {
    PotPut(grid, 3, 5, "---");
    PotPut(grid, 1, 5, "---");
  } else if (r == 6) {
    for (int col = 1; col <= 3; ++col) PotPut(grid, col, 6, "---");
    key = 0;
  }
}

void TfraPotlasBase::cbOBDClick() {
  for (int r : {5, 6})
    for (int c = 1; c <= 4; ++c) PotPut(sgTechnikaiAdatok, c, r, "");
  dm_->UpdateActions(true);
}

certificate_page::VehicleLabels TfraPotlasBase::VehicleLabels() const {
  return {lFHNeve,       lFHCime,         lTULNeve,          lTULCime,       lRendszam,
          lGyartmany,    lTipusKivitel,   lAlvazszam,        lHajtoanyag,    lTipusKodszam,
          lGyartmanyKodszam, lMotorTipusJel, lMotorKivitelKeverek, lGyartasiEv, lJarmufajta,
          lKornyOsztaly, lHasznalatModja, meForgHelyEv,      ebUgyintezo,    nullptr};
}
