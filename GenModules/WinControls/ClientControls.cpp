// The client controls of both deliverables, built in one place.
#include "ClientControls.h"

#include <QColor>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "Named.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/StringGrid.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/Text.h"

namespace wincontrols {

namespace {

// Creates the widgets for the client page, the client search and the contact dialog, wires the
// behaviour they share, and hands back structs of plain pointers. The widgets belong to the Qt
// parents they are built under, so a struct is usable only as long as its owner lives. Both grids
// start with a title row and one data row, and the clearing functions return to that state.
// Handlers capture widget pointers rather than the structs, because the structs are returned by
// value.
const QColor kMoneyGreen(192, 220, 192);

// The kit's edit: what goes beyond the length is refused, never cut.
QLineEdit* ReadOnlyField(QWidget* parent, const char* name, int maxLength) {
  auto* edit = new vcl::TEdit(parent, name);
  edit->setMaxLength(maxLength);
  edit->setReadOnly(true);
  QPalette palette = edit->palette();
  // palette() gives a read-only reference, so a changed copy is set back. The colour does not
  // depend on the read-only state and stays when SetClientFieldsEditable opens the field.
  palette.setColor(QPalette::Base, kMoneyGreen);
  edit->setPalette(palette);
  return edit;
}

}  // namespace

ClientFields BuildClientFields(QWidget* owner, QVBoxLayout* main) {
  ClientFields f{};
  f.Panel1 = Named(new QWidget(owner), "Panel1");
  auto* fields = new QFormLayout(f.Panel1);
  f.eName = ReadOnlyField(f.Panel1, "eName", 80);
  f.eIranyitoszam = ReadOnlyField(f.Panel1, "eIranyitoszam", 30);
  f.eTelepules = ReadOnlyField(f.Panel1, "eTelepules", 30);
  f.eKozter = ReadOnlyField(f.Panel1, "eKozter", 80);
  f.eHazszam = ReadOnlyField(f.Panel1, "eHazszam", 30);
  f.cdBefTip = new vcl::TComboBox(f.Panel1, "cdBefTip");
  f.cdBefTip->SetStyle(vcl::csDropDownList);
  // A combo box has no read-only mode like the edits, so it is locked by disabling it.
  f.cdBefTip->setEnabled(false);
  QPalette palette = f.cdBefTip->palette();
  palette.setColor(QPalette::Base, kMoneyGreen);
  f.cdBefTip->setPalette(palette);
  const struct {
    const char* label;
    QWidget* field;
  } rows[] = {{"Név:", f.eName},           {"Irányítószám:", f.eIranyitoszam},      {"Település:", f.eTelepules},
              {"Út/utca/tér:", f.eKozter}, {"Házszám/helyrajzi szám:", f.eHazszam}, {"Ügyfél státusza:", f.cdBefTip}};
  for (const auto& row : rows) fields->addRow(new QLabel(vcl::ToQt(row.label), f.Panel1), row.field);
  main->addWidget(f.Panel1);

  auto* lower = new QHBoxLayout;
  f.gElerhetoseg = new vcl::TStringGrid(owner, "gElerhetoseg");
  f.gElerhetoseg->SetColCount(2);
  f.gElerhetoseg->SetRowCount(2);
  f.gElerhetoseg->SetFixedRows(1);
  f.gElerhetoseg->SetFixedCols(0);
  f.gElerhetoseg->SetColWidths(0, 158);
  f.gElerhetoseg->SetColWidths(1, 294);
  f.gElerhetoseg->SetDefaultRowHeight(21);
  // Added to the present options, so the grid's defaults stay on.
  f.gElerhetoseg->SetOptions(f.gElerhetoseg->Options() | vcl::goRowSelect);
  f.gElerhetoseg->SetCells(0, 0, "Elérhetőség módja");
  f.gElerhetoseg->SetCells(1, 0, "Adat");
  // The stretch gives the grid the width that the fixed 107-pixel button panel leaves.
  lower->addWidget(f.gElerhetoseg, 1);
  f.Panel2 = Named(new QWidget(owner), "Panel2");
  f.Panel2->setFixedWidth(107);
  auto* buttons = new QVBoxLayout(f.Panel2);
  f.bNew = Named(new QPushButton(vcl::ToQt("Új"), f.Panel2), "bNew");
  f.bMod = Named(new QPushButton(vcl::ToQt("Módosít"), f.Panel2), "bMod");
  f.bDel = Named(new QPushButton(vcl::ToQt("Töröl"), f.Panel2), "bDel");
  for (QPushButton* b : {f.bNew, f.bMod, f.bDel}) {
    // They stay off until the module sends contactButtonsChanged.
    b->setEnabled(false);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  lower->addWidget(f.Panel2);
  main->addLayout(lower, 1);
  return f;
}

// With the frame as context, the connections end when it is destroyed. `clear` must hold a
// function, since calling an empty std::function throws.
void FollowClientModule(QWidget* frame, ClientFields& f, ClientModuleSignals* module, std::function<void()> clear) {
  QLineEdit* name = f.eName;
  // The pointer is captured by value because `f` may be gone by the time the signal comes.
  // Clearing runs before the focus moves.
  QObject::connect(module, &ClientModuleSignals::newClientStarted, frame, [clear = std::move(clear), name] {
    clear();
    name->setFocus();
  });
  QObject::connect(module, &ClientModuleSignals::editStarted, frame, [name] { name->setFocus(); });
  QObject::connect(module, &ClientModuleSignals::contactButtonsChanged, frame,
                   [bNew = f.bNew, bMod = f.bMod, bDel = f.bDel](bool canNew, bool canChange) {
                     bNew->setEnabled(canNew);
                     bMod->setEnabled(canChange);
                     bDel->setEnabled(canChange);
                   });
}

// Leaves the contact grid and its buttons alone; the buttons follow the module's signal.
void SetClientFieldsEditable(ClientFields& f, bool on) {
  for (QLineEdit* edit : {f.eName, f.eIranyitoszam, f.eTelepules, f.eKozter, f.eHazszam}) edit->setReadOnly(!on);
  f.cdBefTip->setEnabled(on);
}

void ClearClientFields(ClientFields& f) {
  for (QLineEdit* edit : {f.eName, f.eIranyitoszam, f.eTelepules, f.eKozter, f.eHazszam}) edit->clear();
  f.cdBefTip->SetItemIndex(-1);
  // Starts at 1 to keep the titles. Row 1 survives the cut to two rows, so cutting alone would
  // leave the first contact on show.
  for (int row = 1; row < f.gElerhetoseg->RowCount(); ++row)
    for (int col = 0; col < 2; ++col) f.gElerhetoseg->SetCells(col, row, "");
  f.gElerhetoseg->SetRowCount(2);
}

std::string FieldText(const QLineEdit* edit) { return vcl::FromQt(edit->text()); }

ClientSearchControls BuildClientSearch(QDialog* dialog) {
  ClientSearchControls c{};
  dialog->setWindowTitle(vcl::ToQt("Ügyfél keresés"));
  // Replaces the whole set of flags, which leaves out the minimise, maximise and help buttons. Qt
  // hides a visible window when its flags are set, so this belongs before the dialog is shown.
  dialog->setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  dialog->resize(650, 363);
  auto* main = new QVBoxLayout(dialog);

  c.ActionList1 = new vcl::TActionList("ActionList1", dialog);
  const auto action = [&](const char* name, const char* caption, const char* hint, int image) {
    auto* a = new vcl::TAction(c.ActionList1, name);
    a->SetCaption(caption);
    a->SetHint(hint);
    a->SetImageIndex(image);
    return a;
  };
  c.aNew = action("aNew", "Új ügyfél", "Új ügyfél rögzítés", 1);
  c.aNew->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_N));
  c.aCancel = action("aCancel", "Mégsem", "Kilépés a keresésből", 0);
  c.aOk = action("aOk", "Rendben", "Kijelölt elem választása", 18);
  // A Qt shortcut works only through a widget that holds the action; the dialog holds it, so
  // Ctrl+N works wherever the focus is inside.
  dialog->addAction(c.aNew);

  c.ToolBar1 = Named(new QWidget(dialog), "ToolBar1");
  auto* bar = new QHBoxLayout(c.ToolBar1);
  bar->setContentsMargins(0, 0, 0, 0);
  for (vcl::TAction* a : {c.aCancel, c.aOk, c.aNew}) {
    auto* b = new QToolButton(c.ToolBar1);
    // Gives names such as "tbaOk".
    b->setObjectName(QString::fromLatin1("tb") + a->objectName());
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setMinimumWidth(71);
    vcl::LinkButton(b, a);
    bar->addWidget(b);
  }
  bar->addStretch();
  main->addWidget(c.ToolBar1);

  c.Panel1 = Named(new QWidget(dialog), "Panel1");
  auto* head = new QHBoxLayout(c.Panel1);
  head->addWidget(new QLabel(vcl::ToQt("Név:"), c.Panel1));
  c.eName = new vcl::TEdit(c.Panel1, "eName");
  c.eName->setMaxLength(80);
  head->addWidget(c.eName, 1);
  main->addWidget(c.Panel1);
  // The search opens ready for the name.
  c.eName->setFocus();

  c.sgNames = new vcl::TStringGrid(dialog, "sgNames");
  c.sgNames->SetColCount(2);
  c.sgNames->SetRowCount(2);
  c.sgNames->SetFixedRows(1);
  c.sgNames->SetFixedCols(0);
  c.sgNames->SetColWidths(0, 287);
  c.sgNames->SetColWidths(1, 318);
  c.sgNames->SetDefaultRowHeight(17);
  c.sgNames->SetOptions(c.sgNames->Options() | vcl::goColSizing | vcl::goRowSelect);
  main->addWidget(c.sgNames, 1);

  // Copies for the lambdas below, which outlive the local struct.
  vcl::TAction* ok = c.aOk;
  vcl::TAction* cancel = c.aCancel;
  vcl::TStringGrid* grid = c.sgNames;
  // Cell (0, 1) is column 0 of the first data row, so "Rendben" follows the listing without a call
  // from the search code. The row has to exist, which clearing ensures by leaving two rows.
  ok->OnUpdate = [grid](vcl::TAction* a) { a->SetEnabled(!grid->Cells(0, 1).empty()); };
  grid->OnDblClick = [ok] { ok->Execute(); };
  // Setting the key to 0 marks it as handled, as usual in the VCL; other keys pass through
  // unchanged.
  grid->OnKeyPress = [ok, cancel](char& key) {
    if (key == '\r') {
      key = 0;
      ok->Execute();
    } else if (key == 27) {
      key = 0;
      cancel->Execute();
    }
  };
  return c;
}

bool SearchKeyPress(ClientSearchControls& controls, int key) {
  // Qt tells the main Enter key (Key_Return) from the keypad's (Key_Enter); both count.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    controls.aOk->Execute();
    return true;
  }
  if (key == Qt::Key_Escape) {
    controls.aCancel->Execute();
    return true;
  }
  return false;
}

ContactControls BuildContactDialog(QDialog* dialog, int maxData) {
  ContactControls c{};
  dialog->setWindowTitle(vcl::ToQt("Elérhetőség"));
  dialog->setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  dialog->resize(352, 141);
  auto* main = new QVBoxLayout(dialog);
  auto* grid = new QGridLayout;
  c.Label1 = Named(new QLabel(vcl::ToQt("Elérhetőség típusa:"), dialog), "Label1");
  c.cbTipus = new vcl::TComboBox(dialog, "cbTipus");
  c.cbTipus->SetStyle(vcl::csDropDownList);
  c.Label2 = Named(new QLabel(vcl::ToQt("Adat:"), dialog), "Label2");
  c.eAdat = new vcl::TEdit(dialog, "eAdat");
  c.eAdat->setMaxLength(maxData);
  grid->addWidget(c.Label1, 0, 0);
  grid->addWidget(c.cbTipus, 0, 1);
  grid->addWidget(c.Label2, 1, 0);
  grid->addWidget(c.eAdat, 1, 1);
  main->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  c.bOk = Named(new QPushButton(vcl::ToQt("Ment"), dialog), "bOk");
  c.bOk->setDefault(true);
  // A disabled default button ignores Enter, so the key cannot save anything until the caller
  // enables the button.
  c.bOk->setEnabled(false);
  c.bCancel = Named(new QPushButton(vcl::ToQt("Mégse"), dialog), "bCancel");
  buttons->addWidget(c.bOk);
  buttons->addWidget(c.bCancel);
  main->addLayout(buttons);
  return c;
}

void SetSearchColumns(ClientSearchControls& controls) {
  vcl::TStringGrid* grid = controls.sgNames;
  // Must come first, so that columns 2 to 4 exist before their cells and widths are set. The
  // widths add up to 590 of the dialog's initial 650 pixels.
  grid->SetColCount(5);
  const struct {
    const char* title;
    int width;
  } columns[] = {{"Név", 160}, {"Irsz", 30}, {"Település", 160}, {"Köztér", 160}, {"Hsz", 80}};
  for (int col = 0; col < 5; ++col) {
    grid->SetCells(col, 0, columns[col].title);
    grid->SetColWidths(col, columns[col].width);
  }
}

void ClearSearchGrid(ClientSearchControls& controls) {
  vcl::TStringGrid* grid = controls.sgNames;
  // Runs over the current column count, as the grid has two columns at first and five after
  // SetSearchColumns.
  for (int row = 1; row < grid->RowCount(); ++row)
    for (int col = 0; col < grid->ColCount(); ++col) grid->SetCells(col, row, "");
  grid->SetRowCount(2);
}

void ClearSearchResults(ClientSearchControls& controls, std::vector<std::string>& ids) {
  // Ids and rows are emptied together, so that no id outlasts its row.
  ids.clear();
  // SetSearchColumns sets this width to 160 again.
  controls.sgNames->SetColWidths(0, 180);
  ClearSearchGrid(controls);
}

}  // namespace wincontrols
