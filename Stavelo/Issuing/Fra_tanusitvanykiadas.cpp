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

// Builds the issuing page and ties it to a data module that the frame creates and owns. The
// module's actions go to the tool bar and the groups, and edits travel back through OnChange
// handlers and ChangeMade, which have the module recompute its save actions or run its handler for
// a log, sheet or plaque choice.
TfraTanusitvanyKiadas* fraTanusitvanyKiadas = nullptr;

// The module comes first because BuildControls passes its actions on. It receives this frame while
// no control exists yet, so its constructor must not touch the control pointers. A second frame
// leaves the global with the first.
TfraTanusitvanyKiadas::TfraTanusitvanyKiadas(QWidget* owner, TdmShared* shared)
    : MeasuringFrame(owner), shared_(shared) {
  setObjectName("fraTanusitvanyKiadas");
  if (fraTanusitvanyKiadas == nullptr) fraTanusitvanyKiadas = this;
  dm_ = new TdmTanusitvanyKiadas(this, shared);
  BuildControls();
}

// The module goes while the controls still stand, since Qt deletes child widgets only in the base
// destructor. The global is cleared only by the frame that registered itself.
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
  middle->addLayout(right, 1);
  main->addLayout(middle);

  auto* bottom = new QHBoxLayout();
  TechnologyControls tc;
  bottom->addWidget(TechnologyGroupBeside(this, "gbTechnologia", "bTanadKeres", dm->aTanadKeres, dm->aNyomtat, tc), 3);
  bTanadKeres = TakeTechnology(tc);

  QGroupBox* gbMunkalap = WorkGroup(this, "gbMunkalap", "bUgyintKeres", dm->aUgyintKeres, meMunkalapszam, cbNaplo,
                                    cbIgazololapSzam, ebUgyintezo, bUgyintKeres);
  bottom->addWidget(gbMunkalap, 1);
  main->addLayout(bottom, 1);

  // Every change recomputes the save actions.
  auto update = [this] { dm_->UpdateSaveActions(true); };
  // Handlers are attached after the groups because the group builders fill these pointers; moved
  // above them, the lines would use unset ones.
  meMunkalapszam->OnChange = update;
  meKMOraallas->OnChange = update;
  cbFelulvizsgalatMinositese->OnChange = update;
  ebFelulvizsgalatVegzo->OnChange = update;
  ebUgyintezo->OnChange = update;
  cbNaplo->OnChange = [this] { dm_->cbNaploChange(); };
  cbIgazololapSzam->OnChange = [this] { dm_->cbIgazololapSzamChange(); };
  cbPlakettSzin->OnChange = [this] { dm_->cbPlakettSzinChange(); };
  BindMeasuring(true);
}

// Put together from the module at each call, so Context must be set by then. The two built rows
// are the ones BuildTechnicalGrid clears and refills.
TfraTanusitvanyKiadas::Measuring TfraTanusitvanyKiadas::Measured() const {
  return {*dm_->Context, dm_->MeresTipusok, dm_->BuiltRow5, dm_->BuiltRow6};
}

void TfraTanusitvanyKiadas::ChangeMade() { dm_->UpdateSaveActions(true); }
