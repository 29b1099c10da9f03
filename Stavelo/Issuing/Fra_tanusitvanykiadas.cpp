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

  using namespace page_controls;
  ToolBar1 = ToolBar(this);
  ToolButtons(ToolBar1, {dm->aRendszamKeres, dm->aAlvazszamKeres, nullptr, dm->aKeresTanusitvany, dm->aMent,
                         dm->aNyomtat, dm->aMegsem});
  main->addWidget(ToolBar1);

  main->addWidget(SiteOwnerGroup(this, "gbHely", lFHNeve, lFHCime, lTULNeve, lTULCime));

  auto* middle = new QHBoxLayout();
  middle->addWidget(IdentityGroup(this, "gbAzonositas", {}, *this), 1);

  auto* right = new QVBoxLayout();
  right->addWidget(DataGroup(this, "gbMuszaki", *this, &laErv));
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

  QGroupBox* gbMunkalap = WorkGroup(this, "gbMunkalap", "bUgyintKeres", dm->aUgyintKeres, meMunkalapszam, cbNaplo,
                                    cbIgazololapSzam, ebUgyintezo, bUgyintKeres);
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

  using F = TfraTanusitvanyKiadas;
  BindGrid<F>(this, sgTechnikaiAdatok, &F::sgTechnikaiAdatokGetEditMask, &F::sgTechnikaiAdatokSetEditText,
              &F::sgTechnikaiAdatokSelectCell, &F::sgTechnikaiAdatokExit, &F::sgTechnikaiAdatokKeyPress);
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

void TfraTanusitvanyKiadas::NormalizeCurrentCell() {
  technical_grid::NormalizeCurrentCell(*sgTechnikaiAdatok, *dm_->Context, dm_->MeresTipusok, cbOBD->isChecked());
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
  return certificate_page::PanelLabels(*this, ebUgyintezo, ebFelulvizsgalatVegzo);
}
