// The two-stroke frame: its controls built in one place, the copy between the controls and the
// core's picture, the handlers, and the frame's row in the library's frame table.
#include "frm_TwoStroke.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QCheckBox>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "Ormidex/KvqExports.h"
#include "Ormidex/KvqFrames.h"
#include "Ormidex/KvqGlobals.h"
#include "Ormidex/LimitView/frm_LimitView.h"
#include "Ormidex/MuszerTan/MuszerTanRules.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Exceptions.h"
#include "Vcl/Help.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/TQelActionList.h"
#include "Vcl/Text.h"
#include "QelCliStl/DbDescError.h"

namespace {

// The static sits inside the function, so it is built at first use and a clock can be set before a
// frame exists. An empty function stands for the system time.
std::function<std::time_t()>& TwoStrokeClock() {
  static std::function<std::time_t()> clock;
  return clock;
}

// Drops carriage returns: "a\r\nb" becomes "a\nb". Line feeds stay, so the breaks between lines
// survive.
QString TwoStrokeMemoQt(const std::string& text) {
  std::string plain;
  for (char c : text)
    if (c != '\r') plain += c;
  return vcl::ToQt(plain);
}

}  // namespace

// What was last shown of the picture's item lists and grid.
struct TfrmTwoStroke::Pushed {
  // The key is the address of the list inside Form, so an entry stays valid as long as the frame
  // does. A list not yet entered reads as version 0 and counts as shown already while its own
  // version is 0 too.
  std::map<const twostroke::ListState*, int> listVersions;
  // A full copy, because Push finds changes in the subjective list by comparing the items
  // themselves and not by a version number.
  std::vector<twostroke::SubjItem> checks;
  // Starts at -1 so that a grid whose version is 0 still counts as not yet shown.
  int gridVersion = -1;
};

// Reaches frames that already exist as well, because their clock service looks the function up at
// each call. Passing an empty function goes back to the system time.
void TfrmTwoStroke::SetWorkstationClock(std::function<std::time_t()> clock) { TwoStrokeClock() = std::move(clock); }

// MakeServices only stores callbacks that hold this, so it can run before there are controls. Push
// has to come last: it writes to the controls and to the actions, and both must exist by then.
TfrmTwoStroke::TfrmTwoStroke(QWidget* owner) : QWidget(owner), Core(Form, MakeServices()), pushed_(new Pushed) {
  setObjectName("frmTwoStroke");
  setWindowTitle("frmTwoStroke");
  setWindowFlags(Qt::FramelessWindowHint);
  resize(862, 703);
  setMinimumSize(706, 669);
  QFont small = font();
  small.setPixelSize(11);
  setFont(small);
  vcl::SetHelpContext(this, 5200);
  BuildActions();
  BuildControls();
  Push();
}

// Stands in this file because deleting pushed_ needs the full definition of Pushed. Controls and
// actions created with the frame as their parent are freed by Qt.
TfrmTwoStroke::~TfrmTwoStroke() { delete pushed_; }

// The callbacks that open a window push first. Run pushes only once its step is over, so without
// this the clerk would face a question above outdated controls. It also protects the core's work:
// a handler that runs while the window is open starts with a Pull, which would otherwise copy the
// old control contents over what the core has just written.
twostroke::Services TfrmTwoStroke::MakeServices() {
  twostroke::Services s;
  s.box = [this](const std::string& text, const std::string& caption, uint32_t flags) {
    Push();
    // The error box of the issuer's identifier stays on top with no owner.
    return vcl::MessageBox((flags & vcl::MB_TOPMOST) != 0 ? nullptr : this, text, caption, flags);
  };
  s.showMessage = [this](const std::string& text) {
    Push();
    vcl::ShowMessage(text);
  };
  // Needs the search frame to exist and its row to offer a pick function. If either is missing the
  // exception passes up through the core, and a search begun in SelectVehicle ends in a message
  // from Guarded.
  s.pickVehicle = [this](const std::string& field, bool workOrders, std::string& id) {
    Push();
    kvq::FrameRow& search = kvq::FrameRows()[kvq::kSlotVehicleSearch];
    if (frmGepjarmuKereses == nullptr || !search.pick) throw QelExceptBaseArg(4, StrVector("TfrmGepjarmuKereses"));
    return search.pick(frmGepjarmuKereses, field, workOrders, id);
  };
  // Asks for the clock at each call instead of keeping a copy, so a later SetWorkstationClock
  // takes effect at once.
  s.clock = [] { return TwoStrokeClock() ? TwoStrokeClock()() : std::time(nullptr); };
  // Qt stacks override cursors, so each call with true needs one with false. A missing one leaves
  // the wait cursor on for the whole application.
  s.busy = [](bool on) {
    if (on)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  };
  // Gives the core the comparison of the control library. Push depends on the agreed order: it
  // adds items one after the other and then selects by index, so a different order in the control
  // would select the wrong item.
  s.sortsBefore = [](const std::string& a, const std::string& b) { return vcl::SortsBefore(a, b); };
  return s;
}

void TfrmTwoStroke::BuildActions() {
  ImageList1 = new vcl::TImageList(this);
  for (QStyle::StandardPixmap icon :
       {QStyle::SP_FileDialogContentsView, QStyle::SP_MediaPlay, QStyle::SP_DialogSaveButton,
        QStyle::SP_DialogCancelButton, QStyle::SP_BrowserStop, QStyle::SP_DialogApplyButton,
        QStyle::SP_FileDialogDetailedView})
    ImageList1->Add(QApplication::style()->standardIcon(icon));
  ActionList1 = new TQelActionList("ActionList1", this);
  ActionList1->SetImages(ImageList1);
  AddActions({"Gépjármű keresése", "Ellenőrzés", "Ellenőrzés indítása", "Határérték táblázat"});
  // The limit table waits for a loaded kind too; a close after repair is never offered here.
  aLimitShow->SetEnabled(false);
  WireActions(this);
  aRepairClose->OnExecute = [this](vcl::TAction*) { aRepairCloseExecute(); };
  // The search is open while no kind is chosen: a kind fixes the vehicle until the frame is reset.
  aRendszam->OnUpdate = [this](vcl::TAction*) { aRendszam->SetEnabled(cbTanFajta->ItemIndex() == -1); };
}

// The handlers are attached at the end, after the first texts are set, the tabs added and the
// current page chosen, so none of these steps reaches the core while the frame is half built.
void TfrmTwoStroke::BuildControls() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  BuildToolBar(this, outer, {"Gépjármű keresés", true, false, false, &pmVin, "pmVin"});
  // The odometer's mask takes up to eight digits, each optional, and shows an empty position as an
  // underscore.
  QVBoxLayout* measure = BuildPages(
      this, outer,
      {&GroupBox3, "GroupBox3", nullptr, nullptr, &GroupBox1, "GroupBox1", &GroupBox2, "GroupBox2", &GroupBox5,
       "GroupBox5", &Panel1, &GroupBox6, "GroupBox6", &GroupBox4, "GroupBox4", true, "99999999;0;_", 8});
  measureframe::Paint(meGjKmSzamlalo, measureframe::kMoneyGreen);
  // Typing starts at the first position of the empty mask.
  meGjKmSzamlalo->SetText("");
  // A check's result is not typed into the list. It is stepped by the core, on a double click or
  // the space bar, and comes back through Push.
  lvSzubjektiv->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvSzubjektiv->setSelectionBehavior(QAbstractItemView::SelectRows);
  measureframe::Paint(lvSzubjektiv, measureframe::kMoneyGreen);
  qelsgAlap = measureframe::MeasureGrid(tsMuszer, "qelsgAlap");
  qelsgAlap->SetTypesNumbersFreely(true);
  measure->addWidget(qelsgAlap, 1);
  PageControl1->addTab(tsMuszer, vcl::ToQt("Mérési adatok"));
  // This page does not stay in front if Form hides it: the first Push then goes through
  // SetTabShown, which turns to tsAlap before it takes the tab away.
  PageControl1->setCurrentWidget(tsMuszer);

  // The remark below the pages.
  QHBoxLayout* memo = BuildRemarkPanel(this, outer, &pMegjegyzes, "pMegjegyzes", "Megjegyzés");
  mMegjegyzes = new QPlainTextEdit(gbMegjegyzesek);
  mMegjegyzes->setObjectName("mMegjegyzes");
  mMegjegyzes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mMegjegyzes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->addWidget(mMegjegyzes);

  // Events.
  cbTanAdo->OnChange = [this] { cbTanAdoChange(); };
  cbTanFajta->OnChange = [this] { cbTanFajtaChange(); };
  cbTanFajta->installEventFilter(this);
  cbDbAzon->OnChange = [this] { cbDbAzonChange(); };
  eGk->OnChange = [this] { eGkChange(); };
  meGjKmSzamlalo->OnChange = [this] { meGjKmSzamlaloChange(); };
  meGjKmSzamlalo->QelOnValidate = [this](const std::string& text, int& pos) {
    return meGjKmSzamlaloQelOnValidate(text, pos);
  };
  cbB1FustolesBes->OnChange = [this] { cbB1FustolesBesChange(); };
  cbA4LambdaSzonda->OnChange = [this] { cbA4LambdaSzondaChange(); };
  cbVakuum->OnChange = [this] { cbVakuumChange(); };
  cbFHP->OnChange = [this] { cbFHPChange(); };
  cbB1SpecFord->OnChange = [this] { cbB1SpecFordChange(); };
  cbSzubjEredmeny->OnChange = [this] { cbSzubjEredmenyChange(); };
  qelsgAlap->OnGetEditMask = [this](int c, int r, std::string& mask) { qelsgAlapGetEditMask(c, r, mask); };
  // The grid's handlers work without Run. A full Pull leaves the grid out anyway, and they copy
  // the one cell they need themselves.
  qelsgAlap->OnSetEditText = [this](int c, int r, const std::string& text) {
    vcl::GuardedRun([&] { qelsgAlapSetEditText(c, r, text); });
  };
  qelsgAlap->OnKeyPress = [this](char& key) { vcl::GuardedRun([&] { qelsgAlapKeyPress(key); }); };
  qelsgAlap->OnSelectCell = [this](int c, int r, bool& can) {
    vcl::GuardedRun([&] { qelsgAlapSelectCellEx(c, r, can); });
  };
  qelsgAlap->OnExit = [this] { vcl::GuardedRun([&] { qelsgAlapExit(); }); };
  connect(mMegjegyzes, &QPlainTextEdit::textChanged, this, [this] {
    if (!pushing_) vcl::GuardedRun([&] { mMegjegyzesChange(); });
  });
  eMotorho->OnChange = [this] { vcl::GuardedRun([&] { eMotorhoChange(); }); };
  lvSzubjektiv->OnDblClick = [this] { lvSzubjektivDblClick(); };
  lvSzubjektiv->OnKeyPress = [this](char& key) {
    if (key == ' ') {
      lvSzubjektivKeyDown(32);
      // Setting the key to 0 uses it up, so the list does not handle the space a second time.
      key = 0;
    }
  };
  // The test of pushing_ matters when Push itself changes the page. Building the grid at that
  // moment would start a Run inside Push, and its Pull would read controls that are only partly
  // written.
  connect(PageControl1, &QTabWidget::currentChanged, this, vcl::Guarded([this] {
            PageControl1Change();
            if (PageControl1->currentWidget() == tsMuszer && !pushing_) tsMuszerShow();
          }));
}

// Turns Enter, on the main block or the keypad, into key code 13 for cbTanFajtaKeyDown. Returning
// true keeps the key from the combo box; other keys and other controls go on to the base class.
bool TfrmTwoStroke::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cbTanFajta && event->type() == QEvent::KeyPress) {
    const int qtKey = static_cast<QKeyEvent*>(event)->key();
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) {
      int key = 13;
      cbTanFajtaKeyDown(key);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// --- The picture and the controls ---

std::array<TfrmTwoStroke::ListBox, 9> TfrmTwoStroke::Lists() {
  // clang-format off
  return {{{&Form.cbTanAdo, cbTanAdo}, {&Form.cbTanFajta, cbTanFajta}, {&Form.cbA4LambdaSzonda, cbA4LambdaSzonda},
           {&Form.cbB1FustolesBes, cbB1FustolesBes}, {&Form.cbB1SpecFord, cbB1SpecFord}, {&Form.cbDbAzon, cbDbAzon},
           {&Form.cbSzubjEredmeny, cbSzubjEredmeny}, {&Form.cbVakuum, cbVakuum}, {&Form.cbFHP, cbFHP}}};
  // clang-format on
}

// Copies into Form what the clerk can change, together with the visibility and enabled states
// listed here. The grid's cells are left out; PullCurrentCell fetches the current one where it is
// needed. The two combo boxes are asked with isHidden because isVisible would also be false when
// merely the page around them is not showing.
void TfrmTwoStroke::Pull() {
  for (const auto& [list, combo] : Lists()) list->index = combo->ItemIndex();
  Form.meGjKmSzamlalo = meGjKmSzamlalo->Text();
  Form.eGk = eGk->Text();
  Form.eMotorho = eMotorho->Text();
  Form.mMegjegyzes = measureframe::MemoText(mMegjegyzes);
  Form.lvSzubjektivIndex = lvSzubjektiv->ItemIndex();
  Form.aBreakEnabled = aBreak->Enabled();
  Form.tsMuszerTabVisible = PageControl1->isTabVisible(PageControl1->indexOf(tsMuszer));
  Form.cbVakuumVisible = !cbVakuum->isHidden();
  Form.cbFHPVisible = !cbFHP->isHidden();
}

// Must run while the grid still stands on the cell in question. It leaves the version alone, so
// typed text by itself does not make the next Push rebuild the grid.
void TfrmTwoStroke::PullCurrentCell() {
  twostroke::GridState& g = Form.qelsgAlap;
  g.col = qelsgAlap->Col();
  g.row = qelsgAlap->Row();
  g.cells[{g.col, g.row}] = qelsgAlap->Cells(g.col, g.row);
}

// Copies Form to the controls and rebuilds only what differs from the last showing. The signal
// blockers quieten the control being written, and pushing_ tells the handlers that remain
// reachable, such as those of the page control and the grid, that the change is not the clerk's.
void TfrmTwoStroke::Push() {
  pushing_ = true;
  for (const auto& [list, combo] : Lists()) {
    const QSignalBlocker block(combo);
    // A reference into the map, so the assignment after the refill records the version now shown.
    int& shown = pushed_->listVersions[list];
    if (shown != list->version) {
      combo->ClearItems();
      // The picture keeps a sorted list's order already: every item lands after the ones before.
      for (const auto& [text, number] : list->items) combo->AddItem(text, static_cast<int32_t>(number));
      shown = list->version;
    }
    // Set at each Push, even if the items are unchanged: a refill loses the selection, and the
    // core can move the index without a new version.
    combo->SetItemIndex(list->index);
  }
  // clang-format off
  const std::pair<vcl::TEdit*, const std::string*> edits[] = {
      {eUfNev, &Form.eUfNev}, {eUfIrszam, &Form.eUfIrszam}, {eUfTelepules, &Form.eUfTelepules},
      {eUfKozter, &Form.eUfKozter}, {eUfHazszam, &Form.eUfHazszam}, {eGjRendszam, &Form.eGjRendszam},
      {eGjAlvazszam, &Form.eGjAlvazszam}, {eGjGyartmany, &Form.eGjGyartmany}, {eGjTipus, &Form.eGjTipus},
      {eGjKivitel, &Form.eGjKivitel}, {eGjJarmuFajta, &Form.eGjJarmuFajta}, {eGjHajtoanyag, &Form.eGjHajtoanyag},
      {eGjGyartmanyKodszam, &Form.eGjGyartmanyKodszam}, {eGjTipusKodszam, &Form.eGjTipusKodszam},
      {eGjMotorkod, &Form.eGjMotorkod}, {eGjKVO, &Form.eGjKVO}, {eGjMKK, &Form.eGjMKK}, {eGjBES, &Form.eGjBES},
      {eGjHasznalat, &Form.eGjHasznalat}, {eGjGyartasiEv, &Form.eGjGyartasiEv},
      {eGjForgHelyezes, &Form.eGjForgHelyezes}, {eGjTeljesitmeny, &Form.eGjTeljesitmeny},
      {eGjHengerurtartalom, &Form.eGjHengerurtartalom}, {eGjMegengOsszesTomeg, &Form.eGjMegengOsszesTomeg},
      {meGjKmSzamlalo, &Form.meGjKmSzamlalo}, {eGk, &Form.eGk}, {eMotorho, &Form.eMotorho}};
  // clang-format on
  for (const auto& [edit, text] : edits) {
    const QSignalBlocker block(edit);
    // Writing only a differing text protects the field being typed in. After a keystroke in the
    // odometer, Pull has already copied the new text to Form, so the two are equal and the caret
    // stays put unless the core altered the value.
    if (edit->Text() != *text) edit->SetText(*text);
  }
  {
    const QSignalBlocker block(mMegjegyzes);
    // Setting the whole text again would move the caret to the start and drop the undo history, so
    // it is done only for a real difference.
    if (measureframe::MemoText(mMegjegyzes) != Form.mMegjegyzes)
      mMegjegyzes->setPlainText(TwoStrokeMemoQt(Form.mMegjegyzes));
  }
  cbUfJogiSzemely->setChecked(Form.cbUfJogiSzemely);
  for (QWidget* w : std::initializer_list<QWidget*>{cbA4LambdaSzonda, lA4LambdaSzonda, cbB1FustolesBes, lB1FustolesBes,
                                                    cbB1SpecFord, lB1SpecFord})
    w->setVisible(Form.otherModesShown);
  gbVakuum->setVisible(Form.gbVakuumShown);

  // The sizes must be compared first: std::equal in this form reads as many items from the second
  // list as the first one holds, and would run past the end of a shorter one.
  if (pushed_->checks.size() != Form.lvSzubjektiv.size() ||
      !std::equal(pushed_->checks.begin(), pushed_->checks.end(), Form.lvSzubjektiv.begin(),
                  [](const twostroke::SubjItem& a, const twostroke::SubjItem& b) {
                    return a.caption == b.caption && a.result == b.result && a.stateIndex == b.stateIndex &&
                           a.data == b.data;
                  })) {
    const QSignalBlocker block(lvSzubjektiv);
    lvSzubjektiv->ClearItems();
    for (const twostroke::SubjItem& item : Form.lvSzubjektiv) {
      const int at = lvSzubjektiv->AddItem(item.caption);
      lvSzubjektiv->AddSubItem(at, item.result);
      lvSzubjektiv->SetItemStateIndex(at, item.stateIndex);
      lvSzubjektiv->SetItemData(at, item.data);
    }
    pushed_->checks = Form.lvSzubjektiv;
  }
  // Comes after the refill, which loses the selection. The comparison leaves an unchanged
  // selection alone.
  if (lvSzubjektiv->ItemIndex() != Form.lvSzubjektivIndex) {
    const QSignalBlocker block(lvSzubjektiv);
    lvSzubjektiv->SetItemIndex(Form.lvSzubjektivIndex);
  }

  const twostroke::GridState& g = Form.qelsgAlap;
  // A new version means a full rebuild, in which the control's cells are replaced by those of
  // Form.
  if (pushed_->gridVersion != g.version) {
    const QSignalBlocker block(qelsgAlap);
    // Runs over the old dimensions, before the new counts are set, so that no text or disabled
    // mark of the former grid carries over into the new one.
    for (int r = 0; r < qelsgAlap->RowCount(); ++r)
      for (int c = 0; c < qelsgAlap->ColCount(); ++c) {
        qelsgAlap->SetCells(c, r, "");
        qelsgAlap->DisableCell(c, r, false);
      }
    // The counts come first because the fixed rows and columns, the cells and the current position
    // all have to lie within them.
    qelsgAlap->SetColCount(g.colCount);
    qelsgAlap->SetRowCount(g.rowCount);
    qelsgAlap->SetFixedRows(g.fixedRows);
    qelsgAlap->SetFixedCols(g.fixedCols);
    // The frame's font is set in pixels, and for such a font QFont::pointSize gives -1. QFontInfo
    // gives the size actually in use: 8 points make rows 24 pixels high.
    const int height = QFontInfo(qelsgAlap->font()).pointSize() + 16;
    for (int r = 0; r < g.rowCount; ++r) qelsgAlap->SetRowHeights(r, height);
    for (const auto& [cell, text] : g.cells) qelsgAlap->SetCells(cell.first, cell.second, text);
    for (const auto& cell : g.disabled) qelsgAlap->DisableCell(cell.first, cell.second, true);
    // Each column as wide as its widest text, so captions read whole.
    const QFontMetrics metrics(qelsgAlap->font());
    // A text 80 pixels wide gives its column 92, while one of 30 gives 42 and is raised to the
    // minimum of 64. A column without an entry in cells keeps the width it had.
    std::map<int, int> widths;
    for (const auto& [cell, text] : g.cells)
      widths[cell.first] = std::max(widths[cell.first], metrics.horizontalAdvance(vcl::ToQt(text)) + 12);
    for (const auto& [col, width] : widths) qelsgAlap->SetColWidths(col, std::max(width, 64));
    qelsgAlap->setVisible(g.visible);
    qelsgAlap->SetCol(g.col);
    qelsgAlap->SetRow(g.row);
    // Recorded only when the rebuild is complete, so one broken off by an exception is done again
    // at the next Push.
    pushed_->gridVersion = g.version;
  }

  // The tabs are settled before the focus below, since a control on a page still hidden could not
  // take it.
  SetTabShown(tsSzubjektiv, Form.tsSzubjektivShown);
  SetTabShown(tsMuszer, Form.tsMuszerShown);
  aLimitShow->SetEnabled(Form.aLimitShowEnabled);
  aBegin->SetEnabled(Form.aBeginEnabled);
  // The core asks for the focus by object name, and the request holds for one Push. Clearing it
  // keeps later refreshes from pulling the clerk back to that control. A name that matches no
  // control is dropped silently.
  if (!Form.focus.empty()) {
    if (auto* target = findChild<QWidget*>(QString::fromLatin1(Form.focus.c_str()))) target->setFocus();
    Form.focus.clear();
  }
  pushing_ = false;
}

void TfrmTwoStroke::SetTabShown(QWidget* page, bool shown) {
  const int index = PageControl1->indexOf(page);
  if (PageControl1->isTabVisible(index) == shown) return;
  // A page whose tab goes is not left on the screen: the clerk goes back to the base data.
  if (!shown && PageControl1->currentWidget() == page) PageControl1->setCurrentWidget(tsAlap);
  PageControl1->setTabVisible(index, shown);
}

// The frame's basic cycle: controls to Form, the step on the core, Form to controls. Push also
// runs when the step throws, so the controls show whatever the core changed before it failed, and
// the exception then goes on to the caller. A step should call the core and not another Run, whose
// Pull would overwrite the core's unpushed changes with the old control contents.
void TfrmTwoStroke::Run(const std::function<void()>& step) {
  Pull();
  try {
    step();
  } catch (...) {
    Push();
    throw;
  }
  Push();
}

// For handlers called from the event loop, which an exception must not leave. Run has already
// pushed when a message appears, so the clerk reads it above current controls. vcl::Exception is
// caught first to go through the application's own display; the others get the frame's error box.
void TfrmTwoStroke::Guarded(const std::function<void()>& step) {
  try {
    Run(step);
  } catch (const vcl::Exception& e) {
    vcl::Application::Instance().ShowException(e.Message());
  } catch (const std::exception& e) {
    vcl::MessageBox(this, e.what(), "Hiba", vcl::MB_OK | vcl::MB_ICONERROR);
  } catch (...) {
    vcl::MessageBox(this, "Ismeretlen hiba!", "Hiba", vcl::MB_OK | vcl::MB_ICONERROR);
  }
}

// --- Lifecycle ---

int TfrmTwoStroke::SetDbHandler(int connection) { return Core.SetDbHandler(connection); }

// Not guarded: a failure reaches the caller, which may be the frame table and not a handler.
void TfrmTwoStroke::ClearForm(bool keepVehicle) {
  Run([&] { Core.ClearForm(keepVehicle); });
}

// False means the frame stays open. An enabled aBreak stands for a test that would be lost, so the
// clerk is asked first, with No as the default. Only after a successful interrupt, or with nothing
// to interrupt, is the frame hidden and then the vehicle released.
bool TfrmTwoStroke::HideFrame() {
  if (aBreak->Enabled()) {
    const int answer = vcl::MessageBox(this, "Az ablak bezárásával az eddig felvitt adatok elvesznek. Folytatja?",
                                       "Ablak bezárás", vcl::MB_YESNO | vcl::MB_ICONWARNING | vcl::MB_DEFBUTTON2);
    if (answer != vcl::IDYES) return false;
    // An interrupt the model refuses keeps the frame with its test and the vehicle's lock.
    if (!EditInterrupt()) return false;
  }
  hide();
  Core.ReleaseVehicle();
  return true;
}

void TfrmTwoStroke::SetLogLevel(int level) { Core.SetLogLevel(level); }

void TfrmTwoStroke::SetPlv6Kdb(Abs2kdb* link) { Core.SetPlv6Kdb(link); }

// The frame has a single measurement grid; a call with another one does nothing.
void TfrmTwoStroke::ResetGrid(vcl::TStringGrid* grid) {
  if (grid == qelsgAlap) Run([&] { Core.ResetGrid(); });
}

void TfrmTwoStroke::PageControl1Change() { PageControl1->setFocus(); }

void TfrmTwoStroke::tsMuszerShow() {
  vcl::GuardedRun([&] { Run([&] { Core.BuildGrid(); }); });
}

// Pull does not read the grid's position, so it is set in the control and in Form alike. With only
// the control moved, the core would go on working with the old cell.
void TfrmTwoStroke::ActionList1Execute(vcl::TAction*, bool&) {
  qelsgAlap->SetCol(1);
  qelsgAlap->SetRow(1);
  Form.qelsgAlap.col = 1;
  Form.qelsgAlap.row = 1;
}

// --- Vehicle choice ---

void TfrmTwoStroke::aRendszamExecute() {
  Guarded([&] {
    const QPoint at = tbSearch->mapToGlobal(QPoint(0, 0));
    // Opens the menu just below the button: with its top at 100 on the screen and a height of 22,
    // the menu starts at 123.
    pmSearch->popup(QPoint(at.x(), at.y() + tbSearch->height() + 1));
  });
}

void TfrmTwoStroke::aRegNumExecute() {
  tbSearch->setDown(false);
  SelectVehicle("GJ_RENDSZAM");
}

void TfrmTwoStroke::aVinExecute() {
  tbSearch->setDown(false);
  SelectVehicle("GJ_ALVAZSZAM");
}

void TfrmTwoStroke::SelectVehicle(const std::string& searchField) {
  Guarded([&] { Core.SelectVehicle(searchField); });
}

bool TfrmTwoStroke::IsTwoStroke(const std::string& vehicleId) { return Core.IsTwoStroke(vehicleId); }

// Run's step returns nothing, so the core's code is carried out through rc. If the load throws,
// the exception leaves and no code is returned.
int TfrmTwoStroke::LoadVehicle(const std::string& vehicleId) {
  int rc = 0;
  Run([&] { rc = Core.LoadVehicle(vehicleId); });
  return rc;
}

void TfrmTwoStroke::meGjKmSzamlaloChange() {
  vcl::GuardedRun([&] { Run([&] { Core.meGjKmSzamlaloChange(); }); });
}

// Judges the whole text of the control and not the one passed in. The position is left as it came,
// so a refusal points to no particular character.
bool TfrmTwoStroke::meGjKmSzamlaloQelOnValidate(const std::string&, int&) {
  return muszertan::IsOdometerText(meGjKmSzamlalo->Text());
}

// --- Issuer, kind and data source ---

void TfrmTwoStroke::cbTanAdoChange() {
  vcl::GuardedRun([&] { Run([&] { Core.cbTanAdoChange(); }); });
}

void TfrmTwoStroke::cbTanFajtaChange() {
  vcl::GuardedRun([&] { Run([&] { Core.cbTanFajtaChange(); }); });
}

void TfrmTwoStroke::cbTanFajtaKeyDown(int& key) {
  if (key != 13) return;
  // Update must come before Execute. It runs the OnUpdate rule that opens the search only while no
  // kind is chosen, and Enter may arrive just after the clerk picked one.
  aRendszam->Update();
  aRendszam->Execute();
}

void TfrmTwoStroke::cbDbAzonChange() {
  Guarded([&] { Core.cbDbAzonChange(); });
}

void TfrmTwoStroke::eGkChange() {
  Guarded([&] { Core.eGkChange(); });
}

void TfrmTwoStroke::RefreshMap(bool reload) {
  Run([&] { Core.RefreshMap(reload); });
}

// Pulls because it can be asked outside a Run, when Form may lag behind the controls.
bool TfrmTwoStroke::IsBaseDataComplete() {
  Pull();
  return Core.IsBaseDataComplete();
}

// --- Modes ---

void TfrmTwoStroke::cbB1FustolesBesChange() {
  vcl::GuardedRun([&] { Run([&] { Core.cbB1FustolesBesChange(); }); });
}

void TfrmTwoStroke::cbA4LambdaSzondaChange() {
  vcl::GuardedRun([&] { Run([&] { Core.cbA4LambdaSzondaChange(); }); });
}

void TfrmTwoStroke::cbVakuumChange() {
  vcl::GuardedRun([&] { Run([&] { Core.cbVakuumChange(); }); });
}

void TfrmTwoStroke::cbFHPChange() {
  vcl::GuardedRun([&] { Run([&] { Core.cbFHPChange(); }); });
}

void TfrmTwoStroke::cbB1SpecFordChange() {
  vcl::GuardedRun([&] { Run([&] { Core.cbB1SpecFordChange(); }); });
}

bool TfrmTwoStroke::CheckIgnitionModes(std::string& message) { return Core.CheckIgnitionModes(message); }

// --- Subjective checks ---

void TfrmTwoStroke::lvSzubjektivDblClick() {
  vcl::GuardedRun([&] { Run([&] { Core.StepSubjResult(); }); });
}

void TfrmTwoStroke::lvSzubjektivKeyDown(int key) {
  if (key == 32) lvSzubjektivDblClick();
}

void TfrmTwoStroke::cbSzubjEredmenyChange() {
  vcl::GuardedRun([&] { Run([&] { Core.cbSzubjEredmenyChange(); }); });
}

// --- The measurement grid and the free-text fields ---

void TfrmTwoStroke::qelsgAlapGetEditMask(int col, int row, std::string& mask) {
  mask = Core.qelsgAlapGetEditMask(col, row);
}

// Called while the clerk types, so there is no Push that could disturb the open editor.
// PartnerColumn gives 0 for a column without a partner; otherwise the partner cell in the same row
// is emptied, so the two do not keep typed values side by side.
void TfrmTwoStroke::qelsgAlapSetEditText(int col, int row, const std::string& text) {
  Core.qelsgAlapSetEditText(col, row, text);
  // Only the partner is rewritten: the edited cell is the editor's.
  if (const int partner = twostroke::PartnerColumn(col); partner != 0) qelsgAlap->SetCells(partner, row, "");
}

void TfrmTwoStroke::qelsgAlapKeyPress(char& key) {
  // The core judges the key by Form, so the cell's position and text have to be brought up to date
  // first.
  PullCurrentCell();
  Core.qelsgAlapKeyPress(key);
}

// The target column and row go unused, because the check concerns the cell being left. The core
// tidies its text in Form, a changed text is written back to the control, and the hint decides
// whether the move is allowed.
void TfrmTwoStroke::qelsgAlapSelectCellEx(int, int, bool& canSelect) {
  // A rebuilt grid going to its first cell leaves nothing the clerk typed.
  if (pushing_) return;
  // The grid's current cell is still the one being left.
  PullCurrentCell();
  Core.TidyCurrentCell();
  const twostroke::GridState& g = Form.qelsgAlap;
  const std::string& tidied = g.Cell(g.col, g.row);
  if (qelsgAlap->Cells(g.col, g.row) != tidied) qelsgAlap->SetCells(g.col, g.row, tidied);
  // A text that cannot be read keeps its cell in edit.
  qelsgAlap->RefuseEdit(g.refusedHint);
  // An empty hint means the text was accepted. With a hint the move is refused and the current
  // cell stays where it is.
  canSelect = g.refusedHint.empty();
}

// Leaving the grid has no target cell, so the current one is passed and the answer dropped. What
// counts is that the last typed text gets the same tidying as on a move between cells.
void TfrmTwoStroke::qelsgAlapExit() {
  bool canSelect = true;
  qelsgAlapSelectCellEx(qelsgAlap->Col(), qelsgAlap->Row(), canSelect);
}

std::string TfrmTwoStroke::NormaliseCellText(std::string text, std::string mask) {
  return twostroke::NormaliseCellText(std::move(text), mask);
}

std::string TfrmTwoStroke::FillZeros(std::string part) { return twostroke::FillZeros(std::move(part)); }

// Copies just the remark and pushes nothing back, so typing here neither refreshes the other
// controls nor disturbs the caret.
void TfrmTwoStroke::mMegjegyzesChange() {
  Form.mMegjegyzes = measureframe::MemoText(mMegjegyzes);
  Core.mMegjegyzesChange();
}

void TfrmTwoStroke::mMegjegyzesDblClick() {}

void TfrmTwoStroke::eMotorhoChange() {
  Form.eMotorho = eMotorho->Text();
  Core.eMotorhoChange();
}

// --- Starting, closing and interrupting ---

void TfrmTwoStroke::aBeginExecute() {
  Guarded([&] { Core.aBeginExecute(); });
}

// Pulls first so that the core decides on the present contents of the controls. The result goes
// straight to the action, without a Push.
void TfrmTwoStroke::aBeginUpdate() {
  Pull();
  aBegin->SetEnabled(Core.aBeginAllowed());
}

void TfrmTwoStroke::aCloseExecute() {
  Guarded([&] { Core.aCloseExecute(); });
}

void TfrmTwoStroke::aCloseUpdate() {
  Pull();
  aClose->SetEnabled(Core.aCloseAllowed());
}

// Never reached: the action is never enabled.
void TfrmTwoStroke::aRepairCloseExecute() {}

void TfrmTwoStroke::aRepairCloseUpdate() {
  aRepairClose->SetEnabled(false);
  aRepairClose->SetVisible(false);
}

void TfrmTwoStroke::aBadCloseExecute() {
  Guarded([&] { Core.aBadCloseExecute(); });
}

void TfrmTwoStroke::aBadCloseUpdate() {
  Pull();
  aBadClose->SetEnabled(Core.aBadCloseAllowed());
}

// Whether the close went through comes back in done, which stays false until the core has
// answered.
bool TfrmTwoStroke::EditBadClose(bool resetAfter) {
  bool done = false;
  Run([&] { done = Core.EditBadClose(resetAfter); });
  return done;
}

void TfrmTwoStroke::aBreakExecute() {
  Run([&] { Core.aBreakExecute(); });
}

void TfrmTwoStroke::aBreakUpdate() { aBreak->SetEnabled(Core.aBreakAllowed()); }

// HideFrame relies on this answer: false keeps the frame open and the vehicle held.
bool TfrmTwoStroke::EditInterrupt() {
  bool done = false;
  Run([&] { done = Core.EditInterrupt(); });
  return done;
}

void TfrmTwoStroke::aLimitShowExecute() {
  // A view of its own for each showing, freed once closed.
  std::unique_ptr<TfrmLimitView> view;
  // Covers building the view, loading the limits of the current kind and showing it. A failure in
  // any of them ends in a message, and the frame itself carries on unchanged.
  try {
    view = std::make_unique<TfrmLimitView>();
    view->ShowLimits(Core.TanFajtaId);
    view->exec();
  } catch (const vcl::Exception& e) {
    vcl::ShowMessage(e.Message());
  } catch (const std::exception& e) {
    vcl::ShowMessage(e.what());
  }
}

// The cast checks nothing, so it holds only while frmTwoStroke points to a TfrmTwoStroke. A null
// pointer stays null.
TfrmTwoStroke* TwoStrokeFrame() { return static_cast<TfrmTwoStroke*>(frmTwoStroke); }

namespace {

// Frame type 8's row of the library's frame table.
struct TwoStrokeRowFiller {
  // Runs while the library is loading, through the static object below, so the row is filled
  // before a host can ask for the frame. The functions capture nothing and are handed the frame at
  // each call.
  TwoStrokeRowFiller() {
    kvq::FrameRow& row = kvq::FrameRows()[KVQ_FRAME_TWO_STROKE];
    // A row another unit filled first (the tests' recording frames) is theirs.
    if (row.construct) return;
    // Created without a parent, so its lifetime is in the hands of the caller.
    row.construct = []() -> QWidget* { return new TfrmTwoStroke(); };
    row.prepareOnCreate = [](QWidget* frame) {
      auto* f = static_cast<TfrmTwoStroke*>(frame);
      KVQ_AlignToClient(KVQ_FRAME_TWO_STROKE, 1);
      // A frame that cannot bind is not kept (KVQ_Init), and the host learns why.
      if (const int rc = f->SetDbHandler(gConnection); rc != 0)
        DbDescError::RaiseCall(gConnection, rc, QelErrPos("frm_TwoStroke", "TfrmTwoStroke::SetDbHandler", __LINE__));
      f->ClearForm(false);
    };
    // Every showing starts a new certificate.
    row.refresh = [](QWidget* frame) { static_cast<TfrmTwoStroke*>(frame)->ClearForm(false); };
    // Hands on HideFrame's answer, so a clerk who says No, or an interrupt that is refused, also
    // stops the host's request to close.
    row.closeRequest = [](QWidget* frame) { return static_cast<TfrmTwoStroke*>(frame)->HideFrame(); };
    row.setLogLevel = [](QWidget* frame, int level) { static_cast<TfrmTwoStroke*>(frame)->SetLogLevel(level); };
    row.setCarLink = [](QWidget* frame, Abs2kdb* link) { static_cast<TfrmTwoStroke*>(frame)->SetPlv6Kdb(link); };
  }
} g_twoStrokeRowFiller;

}  // namespace
