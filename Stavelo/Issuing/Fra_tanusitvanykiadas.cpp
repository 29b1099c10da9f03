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
#include "PageControls.h"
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

  using namespace page_controls;
  main->addWidget(SiteOwnerGroup(this, "gbHely", lFHNeve, lFHCime, lTULNeve, lTULCime));

  auto* middle = new QHBoxLayout();
  lRendszam = ValueLabel(this, "lRendszam");
  lGyartmany = ValueLabel(this, "lGyartmany");
  lTipusKivitel = ValueLabel(this, "lTipusKivitel", true);
  lAlvazszam = ValueLabel(this, "lAlvazszam");
  lHajtoanyag = ValueLabel(this, "lHajtoanyag");
  lGyartmanyKodszam = ValueLabel(this, "lGyartmanyKodszam");
  lTipusKodszam = ValueLabel(this, "lTipusKodszam");
  lMotorTipusJel = ValueLabel(this, "lMotorTipusJel");
  lMotorKivitelKeverek = ValueLabel(this, "lMotorKivitelKeverek", true);
  lGyartasiEv = ValueLabel(this, "lGyartasiEv");
  meKMOraallas = MaskedEdit(this, "meKMOraallas", "99999999;1;_", 8);
  meForgHelyEv = MaskedEdit(this, "meForgHelyEv", "9999;1;_", 0);
  meForgHelyEv->SetReadOnly(true);
  meForgHelyEv->setFocusPolicy(Qt::ClickFocus);
  meForgHelyEv->setFrame(false);
  middle->addWidget(RowsGroup(this, "gbAzonositas", "Gépkocsi azonosítása",
                              {{"Rendszám:", lRendszam},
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
                               {"Első forgalomba helyezés éve:", meForgHelyEv}}),
                    1);

  auto* right = new QVBoxLayout();
  lJarmufajta = ValueLabel(this, "lJarmufajta");
  lKornyOsztaly = ValueLabel(this, "lKornyOsztaly");
  lHasznalatModja = ValueLabel(this, "lHasznalatModja");
  laKelt = ValueLabel(this, "laKelt");
  laErv = ValueLabel(this, "laErv");
  laKelt->setText("__.__.__");
  laErv->setText("__.__.__");
  right->addWidget(RowsGroup(this, "gbMuszaki", "Műszaki, környezetvédelmi és üzemeltetési adatok",
                             {{"Járműfajta:", lJarmufajta},
                              {"Környezetvédelmi osztály:", lKornyOsztaly},
                              {"Használat módja:", lHasznalatModja},
                              {"Kiállítás:", laKelt},
                              {"Érvényes:", laErv}}));
  right->addWidget(SubjectiveGroup(this, "gbSzubjektiv", shared_, lvSzemrevetelezes), 1);
  lvSzemrevetelezes->OnDblClick = [this] { lvSzemrevetelezesDblClick(); };
  lvSzemrevetelezes->OnKeyPress = [this](char& key) { lvSzemrevetelezesKeyPress(key); };
  middle->addLayout(right, 1);
  main->addLayout(middle);

  auto* bottom = new QHBoxLayout();
  TechnologyControls tc;
  bottom->addWidget(TechnologyGroup(this, "gbTechnologia", "bTanadKeres", dm->aTanadKeres, dm->aNyomtat, tc), 3);
  pOBD = tc.pOBD;
  cbOBD = tc.cbOBD;
  sgTechnikaiAdatok = tc.sgTechnikaiAdatok;
  cbFelulvizsgalatMinositese = tc.cbFelulvizsgalatMinositese;
  ebFelulvizsgalatVegzo = tc.ebFelulvizsgalatVegzo;
  bTanadKeres = tc.issuerButton;
  cbPlakettSzin = tc.cbPlakettSzin;
  bibMent = tc.bibMent;

  auto* gbMunkalap = new QGroupBox(vcl::ToQt("Munkalap és igazolólapszám"), this);
  gbMunkalap->setObjectName("gbMunkalap");
  auto* work = new QGridLayout(gbMunkalap);
  meMunkalapszam = MaskedEdit(gbMunkalap, "meMunkalapszam", "99999999;1;_", 8);
  cbNaplo = ListCombo(gbMunkalap, "cbNaplo", true);
  cbIgazololapSzam = ListCombo(gbMunkalap, "cbIgazololapSzam", true);
  ebUgyintezo = ReadOnlyEdit(gbMunkalap, "ebUgyintezo");
  bUgyintKeres = new QPushButton(gbMunkalap);
  bUgyintKeres->setObjectName("bUgyintKeres");
  vcl::LinkButton(bUgyintKeres, dm->aUgyintKeres);
  work->addWidget(Caption(gbMunkalap, "Munkalapszám:"), 0, 0);
  work->addWidget(meMunkalapszam, 0, 1);
  work->addWidget(Caption(gbMunkalap, "Vizsgálati napló:"), 1, 0);
  work->addWidget(cbNaplo, 1, 1);
  work->addWidget(Caption(gbMunkalap, "Igazolólap száma:"), 2, 0);
  work->addWidget(cbIgazololapSzam, 2, 1);
  work->addWidget(Caption(gbMunkalap, "Ügyintéző:"), 3, 0);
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
  grid->OnSelectCell = [this](int col, int row, bool& can) {
    sgTechnikaiAdatokSelectCell(col, row);
    can = sgTechnikaiAdatok->RefusedHint().empty();
  };
  grid->SetTypesNumbersFreely(true);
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
