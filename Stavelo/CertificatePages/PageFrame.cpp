// The bodies of the certificate pages' frames: the toolbar's focus on entering, and the measuring
// frames' grid, OBD box and visual-inspection list handlers over the technical grid's rules.
#include "PageFrame.h"

#include <QCheckBox>
#include <QFocusEvent>

#include "CertificatePage.h"
#include "PageControls.h"
#include "TechnicalGrid.h"
#include "Vcl/Actions.h"
#include "Vcl/ListView.h"
#include "Vcl/StringGrid.h"

namespace certificate_page {

// Ties the widgets of a certificate page to the rules in technical_grid. A page first takes its
// controls over with TakeTechnology and then calls BindMeasuring, which dereferences the grid, the
// list and the OBD box. From then on a handler lets a technical_grid function read or change the
// controls, asking Measured() afresh where it needs the page's context, types or built rows. Edits
// of the grid and the OBD box end in ChangeMade, so the save actions follow them.
void PageFrame::FrameEnter() { ToolBar1->setFocus(); }

void PageFrame::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  FrameEnter();
}

QPushButton* MeasuringFrame::TakeTechnology(const page_controls::TechnologyControls& tc) {
  pOBD = tc.pOBD;
  cbOBD = tc.cbOBD;
  sgTechnikaiAdatok = tc.sgTechnikaiAdatok;
  cbFelulvizsgalatMinositese = tc.cbFelulvizsgalatMinositese;
  ebFelulvizsgalatVegzo = tc.ebFelulvizsgalatVegzo;
  cbPlakettSzin = tc.cbPlakettSzin;
  bibMent = tc.bibMent;
  return tc.issuerButton;
}

// lvSzemrevetelezes is not among the controls TakeTechnology sets, so the page must assign it
// before this call.
void MeasuringFrame::BindMeasuring(bool keyWithoutObd) {
  keyWithoutObd_ = keyWithoutObd;
  lvSzemrevetelezes->OnDblClick = [this] { lvSzemrevetelezesDblClick(); };
  lvSzemrevetelezes->OnKeyPress = [this](char& key) { lvSzemrevetelezesKeyPress(key); };
  // Qt emits clicked for the user's click but not for setChecked, so setting the box from code
  // leaves rows 5 and 6 as they are.
  connect(cbOBD, &QCheckBox::clicked, this, vcl::Guarded([this] { cbOBDClick(); }));
  using F = MeasuringFrame;
  page_controls::BindGrid<F>(this, sgTechnikaiAdatok, &F::sgTechnikaiAdatokGetEditMask,
                             &F::sgTechnikaiAdatokSetEditText, &F::sgTechnikaiAdatokSelectCell,
                             &F::sgTechnikaiAdatokExit, &F::sgTechnikaiAdatokKeyPress);
}

std::string MeasuringFrame::sgTechnikaiAdatokGetEditMask(int col, int row) {
  const Measuring m = Measured();
  return technical_grid::EditMask(m.context, technical_grid::RowType(m.types, row), col, row, cbOBD->isChecked());
}

void MeasuringFrame::sgTechnikaiAdatokSetEditText(int col, int row, const std::string& text) {
  technical_grid::PairLimits(*sgTechnikaiAdatok, col, row, text);
  ChangeMade();
}

void MeasuringFrame::NormalizeCurrentCell() {
  // The OBD rows keep what was typed.
  const Measuring m = Measured();
  technical_grid::NormalizeCurrentCell(*sgTechnikaiAdatok, m.context, m.types, cbOBD->isChecked());
}

void MeasuringFrame::sgTechnikaiAdatokSelectCell(int, int) { NormalizeCurrentCell(); }

void MeasuringFrame::sgTechnikaiAdatokExit() { NormalizeCurrentCell(); }

void MeasuringFrame::sgTechnikaiAdatokKeyPress(char& key) {
  const bool obd = cbOBD->isChecked();
  if (!obd && !keyWithoutObd_) return;
  // ObdKey may set `key` to 0, yet the change is reported whether or not the key was consumed.
  if (obd) technical_grid::ObdKey(*sgTechnikaiAdatok, key);
  ChangeMade();
}

void MeasuringFrame::cbOBDClick() {
  // Back to what the build wrote when the box is cleared.
  const Measuring m = Measured();
  // The rows are rewritten before ChangeMade, so the recomputation sees the new cells.
  technical_grid::ObdBox(*sgTechnikaiAdatok, cbOBD->isChecked(), m.builtRow5, m.builtRow6);
  ChangeMade();
}

void MeasuringFrame::lvSzemrevetelezesDblClick() { technical_grid::CycleEvaluation(*lvSzemrevetelezes); }

void MeasuringFrame::lvSzemrevetelezesKeyPress(char& key) {
  if (key == ' ' || key == '\r') lvSzemrevetelezesDblClick();
}

VehicleLabels MeasuringFrame::VehicleLabels() const { return PanelLabels(*this, ebUgyintezo, ebFelulvizsgalatVegzo); }

}  // namespace certificate_page
