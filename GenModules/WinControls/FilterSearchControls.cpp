// The filter search dialogs' shared layout.
#include "FilterSearchControls.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/Exceptions.h"
#include "Vcl/MessageBox.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

namespace wincontrols {

// Fills the pointers of `c` and puts the three parts into one column layout, where only the grid
// takes spare height. The buttons are not connected here: the dialog has to wire both and enable
// bOk once there is something to accept.
vcl::TStringGrid* BuildFilterSearch(QDialog* dialog, FilterSearchControls& c, const char* gridName, int columns,
                                    int panelHeight) {
  auto* main = new QVBoxLayout(dialog);
  c.Panel1 = new QWidget(dialog);
  c.Panel1->setObjectName("Panel1");
  if (panelHeight > 0) c.Panel1->setFixedHeight(panelHeight);
  auto* head = new QHBoxLayout(c.Panel1);
  c.lbFilterName = new QLabel(c.Panel1);
  c.lbFilterName->setObjectName("lbFilterName");
  c.eFilter = new QLineEdit(c.Panel1);
  c.eFilter->setObjectName("eFilter");
  head->addWidget(c.lbFilterName);
  head->addWidget(c.eFilter, 1);
  main->addWidget(c.Panel1);

  auto* grid = new vcl::TStringGrid(dialog, gridName);
  grid->SetColCount(columns);
  // Two rows with one fixed make the title row and a single empty data row, the same shape
  // EmptySearchGrid returns to.
  grid->SetRowCount(2);
  grid->SetFixedRows(1);
  grid->SetFixedCols(0);
  grid->SetDefaultRowHeight(17);
  grid->SetOptions(grid->Options() | vcl::goColSizing | vcl::goRowSelect);
  main->addWidget(grid, 1);

  c.Panel2 = new QWidget(dialog);
  c.Panel2->setObjectName("Panel2");
  if (panelHeight > 0) c.Panel2->setFixedHeight(panelHeight);
  auto* buttons = new QHBoxLayout(c.Panel2);
  buttons->addStretch();
  c.bOk = new QPushButton(vcl::ToQt("Rendben"), c.Panel2);
  c.bOk->setObjectName("bOk");
  c.bOk->setDefault(true);
  // As the default button it answers Enter, so it starts disabled to keep Enter from accepting
  // before a row can be chosen.
  c.bOk->setEnabled(false);
  c.bCancel = new QPushButton(vcl::ToQt("Mégse"), c.Panel2);
  c.bCancel->setObjectName("bCancel");
  buttons->addWidget(c.bOk);
  buttons->addWidget(c.bCancel);
  main->addWidget(c.Panel2);
  return grid;
}

// Row 1 survives the shrinking, so its cells must be blanked and not just cut off. With 10 rows,
// rows 1 to 9 are emptied and then 2 rows remain; the titles in row 0 are not touched.
void EmptySearchGrid(vcl::TStringGrid* grid) {
  for (int row = 1; row < grid->RowCount(); ++row)
    for (int col = 0; col < grid->ColCount(); ++col) grid->SetCells(col, row, "");
  grid->SetRowCount(2);
}

VehicleSearchDialog::VehicleSearchDialog(QWidget* owner, int height, int panelHeight) : QDialog(owner) {
  setWindowTitle(vcl::ToQt("Gépjarmű keresés"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedWidth(580);
  setMinimumHeight(300);
  resize(580, height);
  gGepjarmu = BuildFilterSearch(this, *this, "gGepjarmu", 3, panelHeight);
  // Three columns of 180 take 540 of the fixed 580 width.
  for (int col = 0; col < 3; ++col) gGepjarmu->SetColWidths(col, 180);
}

int VehicleSearchDialog::exec() {
  // The flag is not reset here, so once it is set, later calls answer Rejected as well.
  if (closeAsked_) return QDialog::Rejected;
  return QDialog::exec();
}

void VehicleSearchDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  eFilter->setFocus();
}

bool RunSearchBusy(QWidget* parent, const std::function<void()>& search) {
  // Override cursors stack in Qt, so the one set below needs exactly one restore on each way out.
  // It comes before the message box, or the user would face the box with a wait cursor. A null
  // text means no box.
  const auto fail = [parent](const char* text) {
    QApplication::restoreOverrideCursor();
    if (text != nullptr) vcl::MessageBox(parent, text, "Hiba", vcl::MB_OK | vcl::MB_ICONERROR);
    return false;
  };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    search();
  } catch (const vcl::Exception& e) {
    QApplication::restoreOverrideCursor();
    vcl::Application::Instance().ShowException(e.what());
    return false;
  } catch (const std::exception& e) {
    // A lost connection that ReportedAsLost has dealt with gets no second box, but the search
    // still counts as failed.
    return fail(vcl::ReportedAsLost(e) ? nullptr : e.what());
  } catch (...) {
    return fail("Ismeretlen hiba!");
  }
  QApplication::restoreOverrideCursor();
  return true;
}

}  // namespace wincontrols
