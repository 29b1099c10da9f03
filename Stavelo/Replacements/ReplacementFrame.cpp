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

#include "PageControls.h"
#include "TechnicalGrid.h"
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

// A cell outside the current grid is skipped without a word. The grid starts with one column and
// two rows, so the OBD handlers can write to rows 5 and 6 without first asking whether the
// technical grid has been built.
void PotPut(vcl::TStringGrid* grid, int col, int row, const std::string& text) {
  if (col < grid->ColCount() && row < grid->RowCount()) grid->SetCells(col, row, text);
}

}  // namespace

// The module has to exist with its actions made before the frame does, because BuildControls links
// the toolbar and buttons to them.
TfraPotlasBase::TfraPotlasBase(const PotlasProfile& profile, QWidget* owner, TdmPotlasBase* module)
    : PageFrame(owner), profile_(profile), dm_(module) {
  setObjectName(profile.frameName);
  dm_->AttachFrame(this);
  BuildControls();
}

// Detaches only when the module still points at this frame. If another frame has been attached in
// the meantime, its link is left alone.
TfraPotlasBase::~TfraPotlasBase() {
  if (dm_ != nullptr && dm_->Frame() == this) dm_->AttachFrame(nullptr);
}

void TfraPotlasBase::BuildControls() {
  vcl::SetHelpContext(this, profile_.helpContext);
  vcl::SetHelpKeyword(this, profile_.helpKeyword);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);

  ToolBar1 = page_controls::ToolBar(this);
  page_controls::ToolButtons(
      ToolBar1, {dm_->aMegsem, dm_->aRendszamKereses, dm_->aAlvazszamKereses, nullptr, dm_->aMent, dm_->aNyomtat});
  outer->addWidget(ToolBar1);
  QWidget* page = page_controls::ScrollPage(this, outer, scroll_);
  auto* main = new QVBoxLayout(page);
  using namespace page_controls;

  main->addWidget(SiteOwnerGroup(page, "gbHely", lFHNeve, lFHCime, lTULNeve, lTULCime, "A felülvizsgáló hely neve:"));

  auto* middle = new QHBoxLayout();
  IdentityLayout identity;
  identity.wrap = false;
  identity.typeCodeFirst = true;
  identity.yearFrame = true;
  middle->addWidget(IdentityGroup(page, "gbAzonositas", identity, *this), 1);

  auto* right = new QVBoxLayout();
  QGroupBox* gbMuszaki = DataGroup(page, "gbMuszaki", *this, nullptr);
  // Despite its name the button runs aNyomtat, the combined save and print action. aMent is linked
  // only through the toolbar, and the module keeps it invisible.
  bibMent = new QPushButton(gbMuszaki);
  bibMent->setObjectName(profile_.plaque ? "BitBtn2" : "bibMent");
  vcl::LinkButton(bibMent, dm_->aNyomtat);
  // The cast is not checked at run time, so DataGroup must go on giving the group a QGridLayout,
  // with row 4, column 1 free for this button.
  static_cast<QGridLayout*>(gbMuszaki->layout())->addWidget(bibMent, 4, 1);
  right->addWidget(gbMuszaki);

  auto* gbMunkalap = new QGroupBox(vcl::ToQt("Munkalap és igazolólapszám"), page);
  gbMunkalap->setObjectName("gbMunkalap");
  auto* work = new QGridLayout(gbMunkalap);
  meMunkalapszam = MaskedEdit(gbMunkalap, "meMunkalapszam", "99999999;1;_", 8);
  meRegIglSzam = MaskedEdit(gbMunkalap, "meRegIglSzam", "L-00-0000000;0;_", 12);
  meRegIglSzam->SetCharCase(vcl::ecUpperCase);
  ebUgyintezo = ReadOnlyEdit(gbMunkalap, "ebUgyintezo");
  bUgyintKeres = new QPushButton(gbMunkalap);
  bUgyintKeres->setObjectName("bUgyintKeres");
  vcl::LinkButton(bUgyintKeres, dm_->aUgyintKeres);
  cbPotlasOka = ListCombo(gbMunkalap, "cbPotlasOka", true);
  cbPlakettSzin = ListCombo(gbMunkalap, "cbPlakettSzin", !profile_.plaque);
  cbPlakettSzin->setEnabled(profile_.plaque);
  dtErvenyesseg = new vcl::TDateEdit(gbMunkalap, "dtErvenyesseg");
  // The counter lets the two profiles share the rows after the branch. The reason for the
  // replacement lands in row 4 on the proof sheet page, after two combos, and in row 3 on the
  // plaque page, after the single log number.
  int row = 0;
  auto add = [&](const char* text, QWidget* control, QWidget* extra = nullptr) {
    CaptionRow(work, gbMunkalap, row, text, control);
    if (extra != nullptr) work->addWidget(extra, row, 2);
    ++row;
  };
  add("Munkalapszám:", meMunkalapszam);
  add(profile_.sheetCaption, meRegIglSzam);
  // cbNaplo and cbIgazololapSzam are made only for the proof sheet, ebPotlasiNaploszam only for
  // the plaque. Code shared by both pages must test the profile or the pointer before it uses
  // them.
  if (!profile_.plaque) {
    cbNaplo = ListCombo(gbMunkalap, "cbNaplo", true);
    cbIgazololapSzam = ListCombo(gbMunkalap, "cbIgazololapSzam", true);
    add("Vizsgálati napló:", cbNaplo);
    add("Igazolólap száma:", cbIgazololapSzam);
  } else {
    ebPotlasiNaploszam = ReadOnlyEdit(gbMunkalap, "ebPotlasiNaploszam");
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
  pOBD = ObdPanel(gbTechnologia, cbOBD);
  sgTechnikaiAdatok = new vcl::TStringGrid(gbTechnologia, "sgTechnikaiAdatok");
  sgTechnikaiAdatok->SetOptions(sgTechnikaiAdatok->Options() | vcl::goEditing | vcl::goTabs);
  sgTechnikaiAdatok->SetDefaultRowHeight(16);
  // One column and two rows are only a placeholder. The module gives the grid its real shape once
  // the fuel kind is known from the old sheet's number or the chosen log.
  sgTechnikaiAdatok->SetColCount(1);
  sgTechnikaiAdatok->SetRowCount(2);
  sgTechnikaiAdatok->setMinimumHeight(220);
  techno->addWidget(pOBD);
  techno->addWidget(sgTechnikaiAdatok, 1);
  main->addWidget(gbTechnologia, 1);

  // The handlers are assigned after the controls are made, because UpdateActions reads nearly all
  // of them and must not run on a half-built page. The fields sharing this lambda only affect the
  // enabling; the sheet number, colour, log and sheet combos have module handlers that do more.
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
  // The clicked signal comes from the user and not from setChecked, so Init and VehicleSearch can
  // untick the box without running cbOBDClick.
  connect(cbOBD, &QCheckBox::clicked, this, vcl::Guarded([this] { cbOBDClick(); }));
  using F = TfraPotlasBase;
  page_controls::BindGrid<F>(this, sgTechnikaiAdatok, &F::sgTechnikaiAdatokGetEditMask, nullptr,
                             &F::sgTechnikaiAdatokSelectCell, &F::sgTechnikaiAdatokExit, &F::sgTechnikaiAdatokKeyPress);
  sgTechnikaiAdatok->OnSetEditText = [this](int, int, const std::string&) { dm_->UpdateActions(true); };
}

// Does nothing when the page fits and the scroll bar is hidden.
void TfraPotlasBase::ScrollToTop() {
  if (scroll_ != nullptr && scroll_->verticalScrollBar()->isVisible()) scroll_->verticalScrollBar()->setValue(0);
}

// The module's MeresTipusok and the OBD tick decide how the cell is read, so both must match the
// grid shown. The module clears the list whenever it drops the grid.
void TfraPotlasBase::NormalizeCurrentCell() {
  technical_grid::NormalizeCurrentCell(*sgTechnikaiAdatok, *dm_->Context, dm_->MeresTipusok, cbOBD->isChecked());
}

// The event's coordinates are ignored: the work is done on the grid's current cell.
void TfraPotlasBase::sgTechnikaiAdatokSelectCell(int, int) { NormalizeCurrentCell(); }

void TfraPotlasBase::sgTechnikaiAdatokExit() { NormalizeCurrentCell(); }

// With OBD ticked, rows 5 and 6 hold fixed texts instead of measured numbers. Without the tick the
// key goes through untouched.
void TfraPotlasBase::sgTechnikaiAdatokKeyPress(char& key) {
  if (!cbOBD->isChecked()) return;
  vcl::TStringGrid* grid = sgTechnikaiAdatok;
  const int r = grid->Row(), c = grid->Col();
  // One key fills the whole cell: 'e' or 'E' writes EOBD, another key such as 'x' writes OBD.
  // Setting the key to 0 keeps the character itself from being typed after the text.
  if (r == 5 && c == 2) {
    PotPut(grid, 2, 5, key == 'e' || key == 'E' ? "EOBD" : "OBD");
    PotPut(grid, 1, 5, "---");
    PotPut(grid, 3, 5, "---");
    // Elsewhere in row 5 the dashes are put back in columns 1 and 3, but the key is passed on and
    // column 2 keeps its text.
    key = 0;
  } else if (r == 5) {
    PotPut(grid, 3, 5, "---");
    PotPut(grid, 1, 5, "---");
  } else if (r == 6) {
    for (int col = 1; col <= 3; ++col) PotPut(grid, col, 6, "---");
    // The key is swallowed in column 4 as well, although only columns 1 to 3 get dashes.
    key = 0;
  }
}

// Runs on ticking and on unticking, so neither OBD texts nor measured values survive a change of
// meaning in these rows. The buttons are then worked out again, since the emptied cells can make
// the grid incomplete.
void TfraPotlasBase::cbOBDClick() {
  for (int r : {5, 6})
    for (int c = 1; c <= 4; ++c) PotPut(sgTechnikaiAdatok, c, r, "");
  dm_->UpdateActions(true);
}

certificate_page::VehicleLabels TfraPotlasBase::VehicleLabels() const {
  return certificate_page::PanelLabels(*this, ebUgyintezo, nullptr);
}
