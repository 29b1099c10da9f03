// The first-registration page's controls in the groups of the page and the grid's mask, edit,
// select and exit handlers.
#include "fra_ElsoForg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "PageControls.h"
#include "TechnicalGrid.h"
#include "TdmShared.h"
#include "Utanusitvanybase.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Help.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "dm_ElsoForg.h"

// Builds the page from the shared page_controls groups and passes what the user does on to the
// data module. The constructor makes the module first, because BuildControls binds the module's
// actions to buttons and its methods to lists. Afterwards an edit in a field or cell asks
// UpdateSaveState again whether the save may run, and selecting a cell or leaving the grid
// normalises the current cell. The global pointer takes a frame only while it is null, and only
// the frame it holds clears it.
TfraElsoForg* fraElsoForg = nullptr;

namespace {

const QColor kEfMoneyGreen(192, 220, 192);

// Sets two palette roles because text fields paint their background from Base and buttons from
// Button, so one helper serves both the edits and the combo boxes.
void EfGreen(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, kEfMoneyGreen);
  palette.setColor(QPalette::Button, kEfMoneyGreen);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace

TfraElsoForg::TfraElsoForg(QWidget* owner, TdmShared* shared) : PageFrame(owner), shared_(shared) {
  setObjectName("fraElsoForg");
  if (fraElsoForg == nullptr) fraElsoForg = this;
  dm_ = new TdmElsoForg(this, shared);
  BuildControls();
  tbSep->hide();
}

TfraElsoForg::~TfraElsoForg() {
  // The module goes while the page's controls still exist: QWidget deletes its children in its own
  // destructor, which runs after this body.
  delete dm_;
  dm_ = nullptr;
  if (fraElsoForg == this) fraElsoForg = nullptr;
}

void TfraElsoForg::BuildControls() {
  vcl::SetHelpContext(this, 1500);
  vcl::SetHelpKeyword(this, "html\\elso_forg.htm");
  TdmElsoForg* dm = dm_;
  auto* main = new QVBoxLayout(this);

  ToolBar1 = page_controls::ToolBar(this);
  auto tool = [this](const char* name, vcl::TAction* action) {
    return page_controls::ToolButton(ToolBar1, name, action, 123);
  };
  // The cast is not checked at run time, so page_controls::ToolBar has to give the bar a
  // horizontal box layout. The separators need it, as they are added to the layout directly.
  auto* bar = static_cast<QHBoxLayout*>(ToolBar1->layout());
  auto separator = [this, bar](const char* name) {
    auto* s = new QWidget(ToolBar1);
    s->setObjectName(name);
    s->setFixedWidth(8);
    bar->addWidget(s);
    return s;
  };
  ToolButton4 = tool("ToolButton4", dm->aMegsem);
  tbSep = separator("tbSep");
  ToolButton1 = tool("ToolButton1", dm->aFindRsz);
  ToolButton2 = tool("ToolButton2", dm->aFindAlvsz);
  ToolButton5 = separator("ToolButton5");
  ToolButton3 = tool("ToolButton3", dm->aNyomtat);
  bar->addStretch();
  main->addWidget(ToolBar1);

  using namespace page_controls;
  main->addWidget(
      SiteOwnerGroup(this, "GroupBox1", lFHNeve, lFHCime, lTULNeve, lTULCime, "A felülvizsgáló hely neve:"));

  auto* middle = new QHBoxLayout();
  // WorkGroup receives the member pointers and sets them, so the colouring loop must come after
  // it: the list there copies the pointers as they are at that moment.
  QGroupBox* GroupBox6 = WorkGroup(this, "GroupBox6", "BitBtn1", dm->aUgyintKeres, meMunkalapszam, cbNaplo,
                                   cbIgazololapSzam, ebUgyintezo, BitBtn1);
  for (QWidget* control : std::initializer_list<QWidget*>{meMunkalapszam, cbNaplo, cbIgazololapSzam, ebUgyintezo})
    EfGreen(control);

  IdentityLayout identity;
  identity.wrap = false;
  identity.typeCodeFirst = true;
  identity.engineCaption = "Motortípus azonosító jel:";
  identity.yearMaxLength = 4;
  QGroupBox* GroupBox2 = IdentityGroup(this, "GroupBox2", identity, *this);
  // IdentityGroup gets the frame itself to fill in, so the odometer field can be coloured only
  // after that call.
  EfGreen(meKMOraallas);

  QGroupBox* GroupBox3 = DataGroup(this, "GroupBox3", *this, &laErv, "Kiállítás dátuma:", "Érvényesség:");
  // Row 5 takes the spare height, which keeps the rows above it together when the group grows.
  // This cast too relies on the layout the helper made.
  static_cast<QGridLayout*>(GroupBox3->layout())->setRowStretch(5, 1);

  auto* left = new QVBoxLayout();
  left->addWidget(GroupBox6);
  left->addWidget(GroupBox3, 1);
  middle->addLayout(left, 1);
  middle->addWidget(GroupBox2, 1);
  main->addLayout(middle);

  auto* GroupBox5 = new QGroupBox(vcl::ToQt("A felülvizsgálati technológiai adatok"), this);
  GroupBox5->setObjectName("GroupBox5");
  auto* techno = new QGridLayout(GroupBox5);
  auto* Panel1 = new QWidget(GroupBox5);
  Panel1->setObjectName("Panel1");
  auto* panel = new QVBoxLayout(Panel1);
  panel->setContentsMargins(0, 0, 0, 0);
  sgTechnikaiAdatok = new vcl::TStringGrid(Panel1, "sgTechnikaiAdatok");
  // Adds editing to the options the grid already has instead of replacing them.
  sgTechnikaiAdatok->SetOptions(sgTechnikaiAdatok->Options() | vcl::goEditing);
  sgTechnikaiAdatok->SetDefaultRowHeight(16);
  // Starts with one column, a header row and one empty row. The save's loops begin at row 1 and
  // also stop at the number of measurement types, so this empty row is skipped while no types are
  // loaded.
  sgTechnikaiAdatok->SetColCount(1);
  sgTechnikaiAdatok->SetRowCount(2);
  panel->addWidget(sgTechnikaiAdatok);
  techno->addWidget(Panel1, 0, 0, 1, 4);
  techno->setRowStretch(0, 1);
  TechnologyControls tc;
  TechnologyRows(GroupBox5, techno, 1, "BitBtn2", dm->aTanadKeres, dm->aNyomtat, tc);
  // TechnologyRows hands its controls back in a local struct; they must be copied to the members
  // before the colouring and the handlers below use them.
  cbFelulvizsgalatMinositese = tc.cbFelulvizsgalatMinositese;
  ebFelulvizsgalatVegzo = tc.ebFelulvizsgalatVegzo;
  BitBtn2 = tc.issuerButton;
  cbPlakettSzin = tc.cbPlakettSzin;
  bibMent = tc.bibMent;
  for (QWidget* control :
       std::initializer_list<QWidget*>{cbFelulvizsgalatMinositese, ebFelulvizsgalatVegzo, cbPlakettSzin})
    EfGreen(control);
  // The qualification is the table's first row; the clerk does not choose it.
  cbFelulvizsgalatMinositese->setEnabled(false);
  main->addWidget(GroupBox5, 1);

  // The handlers are bound last, so setting up the controls above does not call the module while
  // part of the page is still missing. The three lists go straight to the module, the text fields
  // through the frame's own methods.
  meMunkalapszam->OnChange = [this] { meMunkalapszamChange(); };
  meKMOraallas->OnChange = [this] { meKMOraallasChange(); };
  ebUgyintezo->OnChange = [this] { ebUgyintezoChange(); };
  ebFelulvizsgalatVegzo->OnChange = [this] { ebFelulvizsgalatVegzoChange(); };
  cbNaplo->OnChange = [this] { dm_->cbNaploChange(); };
  cbIgazololapSzam->OnChange = [this] { dm_->cbIgazololapSzamChange(); };
  cbPlakettSzin->OnChange = [this] { dm_->cbPlakettSzinChange(); };
  using F = TfraElsoForg;
  page_controls::BindGrid<F>(this, sgTechnikaiAdatok, &F::sgTechnikaiAdatokGetEditMask,
                             &F::sgTechnikaiAdatokSetEditText, &F::sgTechnikaiAdatokSelectCell,
                             &F::sgTechnikaiAdatokExit, nullptr);
}

void TfraElsoForg::meMunkalapszamChange() { dm_->UpdateSaveState(true); }

void TfraElsoForg::ebUgyintezoChange() { dm_->UpdateSaveState(true); }

void TfraElsoForg::meKMOraallasChange() { dm_->UpdateSaveState(true); }

void TfraElsoForg::ebFelulvizsgalatVegzoChange() { dm_->UpdateSaveState(true); }

std::string TfraElsoForg::sgTechnikaiAdatokGetEditMask(int col, int row) { return dm_->CellMask(col, row); }

// The cell and its text are not passed on: UpdateSaveState takes no cell and decides for the page
// as a whole.
void TfraElsoForg::sgTechnikaiAdatokSetEditText(int, int, const std::string&) { dm_->UpdateSaveState(true); }

// Shared by the select and exit handlers, so a typed cell is brought to its form whether the user
// moves within the grid or leaves it. It works on the grid's current cell, not on the column and
// row the select handler receives.
void TfraElsoForg::NormalizeCurrentCell() {
  technical_grid::NormalizeCurrentCell(*sgTechnikaiAdatok, *dm_->Context, dm_->MeresTipusok, false);
}

void TfraElsoForg::sgTechnikaiAdatokSelectCell(int, int) { NormalizeCurrentCell(); }

void TfraElsoForg::sgTechnikaiAdatokExit() { NormalizeCurrentCell(); }

// Passes the clerk and issuer fields separately, next to the frame that holds the other controls
// of the vehicle panel.
certificate_page::VehicleLabels TfraElsoForg::VehicleLabels() const {
  return certificate_page::PanelLabels(*this, ebUgyintezo, ebFelulvizsgalatVegzo);
}
