// The controls the instrument-certificate frame (type 0) and the two-stroke frame (type 8) both
// show under the same names, and the one builder of their actions, tool bar, header pages and
// remark panel. What the two frames do differently there (group box names, the look of read-only
// fields, a few texts) is data the frame hands to the builder.
#pragma once

#include <string>

#include <QColor>

class QAction;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;
class QelCustomMaskEdit;
class TQelActionList;

namespace vcl {
class TAction;
class TComboBox;
class TEdit;
class TListView;
class TStringGrid;
}  // namespace vcl

namespace measureframe {

// The fields the clerk fills in are painted this green.
extern const QColor kMoneyGreen;

void Paint(QWidget* widget, const QColor& colour);
vcl::TComboBox* Combo(QWidget* parent, const char* name, bool sorted);
QLabel* Label(QWidget* parent, const char* name, const char* caption);
QGroupBox* Group(QWidget* parent, const char* name, const char* caption);
// A measurement grid, hidden until its kind is loaded.
vcl::TStringGrid* MeasureGrid(QWidget* parent, const char* name);
// A memo's text as the VCL gives it: lines joined by CR LF.
std::string MemoText(const QPlainTextEdit* memo);

}  // namespace measureframe

class MeasureFrameControls {
public:
  QWidget* ToolBar1 = nullptr;
  QToolButton* tbSearch = nullptr;
  QMenu* pmSearch = nullptr;
  QAction* pmiRegNum = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* tsAlap = nullptr;
  QWidget* tsSzubjektiv = nullptr;
  QWidget* tsMuszer = nullptr;
  vcl::TComboBox* cbTanAdo = nullptr;
  vcl::TComboBox* cbTanFajta = nullptr;
  QLabel* lA4LambdaSzonda = nullptr;
  vcl::TComboBox* cbA4LambdaSzonda = nullptr;
  QLabel* lB1FustolesBes = nullptr;
  vcl::TComboBox* cbB1FustolesBes = nullptr;
  QLabel* lB1SpecFord = nullptr;
  vcl::TComboBox* cbB1SpecFord = nullptr;
  vcl::TEdit* eUfNev = nullptr;
  vcl::TEdit* eUfIrszam = nullptr;
  vcl::TEdit* eUfTelepules = nullptr;
  vcl::TEdit* eUfKozter = nullptr;
  vcl::TEdit* eUfHazszam = nullptr;
  QCheckBox* cbUfJogiSzemely = nullptr;
  vcl::TEdit* eGjRendszam = nullptr;
  vcl::TEdit* eGjAlvazszam = nullptr;
  vcl::TEdit* eGjGyartmany = nullptr;
  vcl::TEdit* eGjTipus = nullptr;
  vcl::TEdit* eGjKivitel = nullptr;
  vcl::TEdit* eGjJarmuFajta = nullptr;
  vcl::TEdit* eGjHajtoanyag = nullptr;
  vcl::TEdit* eGjGyartmanyKodszam = nullptr;
  vcl::TEdit* eGjTipusKodszam = nullptr;
  vcl::TEdit* eGjMotorkod = nullptr;
  vcl::TEdit* eGjKVO = nullptr;
  vcl::TEdit* eGjMKK = nullptr;
  vcl::TEdit* eGjBES = nullptr;
  vcl::TEdit* eGjHasznalat = nullptr;
  vcl::TEdit* eGjGyartasiEv = nullptr;
  vcl::TEdit* eGjForgHelyezes = nullptr;
  vcl::TEdit* eGjTeljesitmeny = nullptr;
  vcl::TEdit* eGjHengerurtartalom = nullptr;
  vcl::TEdit* eGjMegengOsszesTomeg = nullptr;
  QelCustomMaskEdit* meGjKmSzamlalo = nullptr;
  vcl::TComboBox* cbDbAzon = nullptr;
  vcl::TEdit* eGk = nullptr;
  vcl::TComboBox* cbSzubjEredmeny = nullptr;
  vcl::TListView* lvSzubjektiv = nullptr;
  QGroupBox* gbMotorolaj = nullptr;
  vcl::TEdit* eMotorho = nullptr;
  QGroupBox* gbVakuum = nullptr;
  vcl::TComboBox* cbVakuum = nullptr;
  vcl::TComboBox* cbFHP = nullptr;
  vcl::TStringGrid* qelsgAlap = nullptr;
  QGroupBox* gbMegjegyzesek = nullptr;
  QPlainTextEdit* mMegjegyzes = nullptr;
  TQelActionList* ActionList1 = nullptr;
  vcl::TAction* aRendszam = nullptr;
  vcl::TAction* aBegin = nullptr;
  vcl::TAction* aClose = nullptr;
  vcl::TAction* aRepairClose = nullptr;
  vcl::TAction* aBadClose = nullptr;
  vcl::TAction* aBreak = nullptr;
  vcl::TAction* aLimitShow = nullptr;
  vcl::TAction* aRegNum = nullptr;
  vcl::TAction* aVin = nullptr;

protected:
  // The texts of the search, start and limit-table actions, which the two frames word differently.
  struct ActionTexts {
    const char* search;
    const char* begin;
    const char* beginHint;
    const char* limitHint;
  };
  // The nine actions in ActionList1, nothing under way and the close after repair hidden.
  void AddActions(const ActionTexts& texts);
  // The handlers both frames give their actions the same way.
  template <class Frame>
  static void WireActions(Frame* f);

  struct ToolBarLook {
    // The search button's own caption; null: the action's.
    const char* searchCaption;
    // The buttons with their own caption show it as their tip too.
    bool captionTips;
    bool sunkenSeparators;
    // The search menu drops from the button's arrow.
    bool searchMenuOnButton;
    // The menu item of the search by chassis number, which the frames name differently.
    QAction** vinItem;
    const char* vinName;
  };
  void BuildToolBar(QWidget* frame, QVBoxLayout* outer, const ToolBarLook& look);

  struct PagesLook {
    QGroupBox** base;
    const char* baseName;
    // The issuer's and the kind's labels, null where the frame keeps no member for them.
    QLabel** issuerLabel;
    QLabel** kindLabel;
    QGroupBox** client;
    const char* clientName;
    QGroupBox** vehicle;
    const char* vehicleName;
    QGroupBox** source;
    const char* sourceName;
    // The subjective page: an optional panel around the total, the total and the checks.
    QWidget** totalPanel;
    QGroupBox** total;
    const char* totalName;
    QGroupBox** checks;
    const char* checksName;
    // Read-only fields take no focus and are painted as buttons.
    bool quietReadOnly;
    const char* odometerMask;
    int odometerLength;
  };
  // The tab control with the header page and the subjective page, and the measurement page with
  // its mode boxes; answers the measurement page's layout, to which the frame adds its grids
  // before it adds the page as a tab.
  QVBoxLayout* BuildPages(QWidget* frame, QVBoxLayout* outer, const PagesLook& look);
  // The remark panel below the pages; answers the layout of its group box for the memos.
  QHBoxLayout* BuildRemarkPanel(QWidget* frame, QVBoxLayout* outer, QWidget** panel, const char* panelName,
                                const char* caption);

  ~MeasureFrameControls() = default;
};

template <class Frame>
void MeasureFrameControls::WireActions(Frame* f) {
  f->ActionList1->OnExecute = [f](vcl::TAction* action, bool& handled) { f->ActionList1Execute(action, handled); };
  f->aRendszam->OnExecute = [f](vcl::TAction*) { f->aRendszamExecute(); };
  f->aRegNum->OnExecute = [f](vcl::TAction*) { f->aRegNumExecute(); };
  f->aVin->OnExecute = [f](vcl::TAction*) { f->aVinExecute(); };
  f->aLimitShow->OnExecute = [f](vcl::TAction*) { f->aLimitShowExecute(); };
  f->aBegin->OnUpdate = [f](vcl::TAction*) { f->aBeginUpdate(); };
  f->aBegin->OnExecute = [f](vcl::TAction*) { f->aBeginExecute(); };
  f->aClose->OnUpdate = [f](vcl::TAction*) { f->aCloseUpdate(); };
  f->aClose->OnExecute = [f](vcl::TAction*) { f->aCloseExecute(); };
  f->aRepairClose->OnUpdate = [f](vcl::TAction*) { f->aRepairCloseUpdate(); };
  f->aBadClose->OnUpdate = [f](vcl::TAction*) { f->aBadCloseUpdate(); };
  f->aBadClose->OnExecute = [f](vcl::TAction*) { f->aBadCloseExecute(); };
  f->aBreak->OnUpdate = [f](vcl::TAction*) { f->aBreakUpdate(); };
  f->aBreak->OnExecute = [f](vcl::TAction*) { f->aBreakExecute(); };
}
