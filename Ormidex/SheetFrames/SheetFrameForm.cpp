// The sheet frames' form: builds the controls as the profile lays them out, lends the core the
// library's boxes, search dialog and server clock, and moves values between the controls and the
// core's form around every handler.
#include "SheetFrameForm.h"

#include <cmath>

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "KvqFrames.h"
#include "KvqGlobals.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/DateEdit.h"
#include "Vcl/Exceptions.h"
#include "Vcl/Help.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "WinControls/RegistryToolBar.h"
#include "dm_SharedModule.h"

namespace sheetframe {

namespace {

// SheetInputColour gives this colour to every input the helpers make and to the technology grid;
// the value labels keep the background of their group.
const QColor kSheetMoneyGreen(0xC0, 0xDC, 0xC0);
constexpr char kSheetBadInput[] = "A megadott adat nem megfelelő!";

// Changes only two roles in a copy of the widget's own palette, so its text and selection colours
// stay. Both roles are set because Qt draws a text field's background from Base and a button-like
// face from Button.
void SheetInputColour(QWidget* w) {
  QPalette palette = w->palette();
  palette.setColor(QPalette::Base, kSheetMoneyGreen);
  palette.setColor(QPalette::Button, kSheetMoneyGreen);
  w->setPalette(palette);
}

QLabel* SheetCaption(QWidget* parent, const char* name, const char* caption) {
  auto* label = new QLabel(vcl::ToQt(caption), parent);
  label->setObjectName(name);
  return label;
}

// A value label: blue text.
QLabel* SheetValueLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setStyleSheet("color: blue;");
  return label;
}

// A drop-down list takes no typed text, so the item index alone describes the choice; ReadForm and
// ShowForm exchange nothing else about it.
vcl::TComboBox* SheetCombo(QWidget* parent, const char* name) {
  auto* box = new vcl::TComboBox(parent, name);
  box->SetStyle(vcl::csDropDownList);
  box->SetDropDownCount(50);
  SheetInputColour(box);
  return box;
}

// The length must agree with the mask, its literals included: "L-00-0000000" is 1 + 1 + 2 + 1 + 7
// = 12 characters, while the masks of eight and seven nines take 8 and 7.
QelCustomMaskEdit* SheetMaskEdit(QWidget* parent, const char* name, const char* mask, int maxLength) {
  auto* edit = new QelCustomMaskEdit(parent, name);
  edit->SetEditMask(mask);
  edit->SetMaxLength(maxLength);
  edit->QelErrorText = kSheetBadInput;
  SheetInputColour(edit);
  return edit;
}

void SheetShowError(const std::string& text) {
  vcl::MessageBox(kvq::BoxOwner(), text, "Hiba", vcl::MB_OK | vcl::MB_ICONERROR);
}

// A TDateTime counts days, with the time of day in the fraction, so 45000.75 gives 45000.
// Comparing whole days lets the picker, which knows only the day, be matched with the core's
// value.
double SheetWholeDays(TDateTime value) { return std::floor(static_cast<double>(value)); }

}  // namespace

// The order matters: the services are in place before anything can call the core, and ShowForm
// needs the controls BuildControls has made. The core keeps a reference to the profile, not a
// copy, so the profile must outlive the form.
SheetFrameForm::SheetFrameForm(const SheetFrameProfile& profile, QWidget* owner) : QWidget(owner), core_(profile) {
  SheetServices& s = core_.services;
  // The shared module is looked up at each call, not once here, so the form can be built before
  // the module exists. Until then the core gets a null map, and the clock services below return 0.
  s.descMap = []() -> DbDescMap* { return dmSharedModule != nullptr ? dmSharedModule->GetDbDescMap() : nullptr; };
  s.showMessage = [](const std::string& text) {
    vcl::MessageBox(kvq::BoxOwner(), text, vcl::Application::Instance().Title(), vcl::MB_OK);
  };
  // Without the module the answer is 0, which is not the 6 that stands for Yes, so the question
  // counts as not confirmed.
  s.confirmClose = [](const std::string& question) {
    return dmSharedModule != nullptr ? dmSharedModule->ConfirmClose(question) : 0;
  };
  // The search row is read at the moment of the search. When no dialog is there the call raises
  // instead of returning false, so the clerk gets an error and not what looks like a cancelled
  // search.
  s.pickVehicle = [](const std::string& field, std::string& carId) {
    kvq::FrameRow& search = kvq::FrameRows()[kvq::kSlotVehicleSearch];
    if (frmGepjarmuKereses == nullptr || !search.pick) throw QelExceptBaseArg(4, StrVector("TfrmGepjarmuKereses"));
    return search.pick(frmGepjarmuKereses, field, false, carId);
  };
  s.serverDateTime = []() { return dmSharedModule != nullptr ? dmSharedModule->GetServerDateTime() : 0.0; };
  s.setDayTime = [](double number, int mode) {
    return dmSharedModule != nullptr ? dmSharedModule->SetDayTime(number, mode) : TDateTime(0);
  };
  s.warn = [](const std::string& text, const std::string& caption) {
    vcl::MessageBox(kvq::BoxOwner(), text, caption, vcl::MB_OK | vcl::MB_ICONWARNING);
  };
  s.ask = [](const std::string& question, const std::string& caption) {
    return vcl::MessageBox(kvq::BoxOwner(), question, caption, vcl::MB_YESNO | vcl::MB_ICONQUESTION);
  };
  s.hide = [this]() { hide(); };
  // isHidden reports only an explicit hide of this widget. A frame whose parent window is not
  // showing still counts as not hidden, which isVisible would not tell apart.
  s.hidden = [this]() { return isHidden(); };
  // Qt stacks override cursors, so each call with true needs its own call with false, on failing
  // paths too; a missing one leaves the wait cursor on for the whole application.
  s.busy = [](bool on) {
    if (on)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  };
  BuildControls();
  ShowForm();
}

// The menu is made without a parent, and setMenu does not take ownership, so Qt would not delete
// it. The other widgets built here are children of the form and go with it.
SheetFrameForm::~SheetFrameForm() { delete pmSearch; }

// Makes only the controls the profile has. Those left out must remain null pointers, because the
// layout below, ListOf, EditOf, ReadForm and ShowForm use null as the sign that the frame lacks
// the input.
void SheetFrameForm::BuildControls() {
  const SheetFrameProfile& p = core_.Profile();
  setWindowTitle(vcl::ToQt(p.caption));
  vcl::SetHelpContext(this, p.helpContext);
  resize(862, 643);
  setMinimumWidth(706);
  if (p.minHeight > 0) setMinimumHeight(p.minHeight);
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);

  alActions = new vcl::TActionList("alActions", this);
  if (dmSharedModule != nullptr) alActions->SetImages(dmSharedModule->ilSharedToolbar);
  // An image index of -1 leaves the action without an icon, as for the two searches, which appear
  // only as menu entries.
  const auto action = [this](const char* name, const char* caption, int image) {
    auto* a = new vcl::TAction(alActions, name);
    a->SetCaption(caption);
    a->SetImageIndex(image);
    return a;
  };
  aRegNum = action("aRegNum", "Rendszám szerint", -1);
  aRegNum->SetCategory("Menu");
  aVin = action("aVin", "Alvázszám szerint", -1);
  aVin->SetCategory("Menu");
  aPopup = action("aPopup", "Gépjármű keresés", 15);
  aPopup->SetHint("Keresés");
  aSavePrint = action("aSavePrint", "Mentés/Nyomtatás", 10);
  aRegNum->OnExecute = [this](vcl::TAction*) { aRegNumExecute(); };
  aVin->OnExecute = [this](vcl::TAction*) { aVinExecute(); };
  aPopup->OnExecute = [this](vcl::TAction*) { aPopupExecute(); };
  aSavePrint->OnExecute = [this](vcl::TAction*) { aSavePrintExecute(); };

  pmSearch = new QMenu();
  pmSearch->setObjectName("pmSearch");
  pmiRegNum = pmSearch->addAction(vcl::ToQt("Rendszám szerint"));
  pmiRegNum->setObjectName("pmiRegNum");
  pmiVin = pmSearch->addAction(vcl::ToQt("Alvázszám szerint"));
  pmiVin->setObjectName("pmiVin");
  // The menu entries run the actions and not the handlers directly, so a search started from the
  // menu goes through the same OnExecute as any other use of the action.
  connect(pmiRegNum, &QAction::triggered, this, [this] { aRegNum->Execute(); });
  connect(pmiVin, &QAction::triggered, this, [this] { aVin->Execute(); });

  const wincontrols::RegistryBar bar = wincontrols::BuildRegistryBar(this, 1);
  ToolBar1 = bar.bar;
  ToolBar1->setFixedHeight(29);
  QHBoxLayout* tools = bar.rows[0];
  tools->setSpacing(0);
  // The button's face runs aPopup, which opens the same menu that the arrow beside it opens; both
  // ways lead to the choice between the two search fields.
  tbSearch = wincontrols::AddRegistryButton(bar, 0, aPopup, 117, "tbSearch");
  tbSearch->setPopupMode(QToolButton::MenuButtonPopup);
  tbSearch->setMenu(pmSearch);
  ToolButton1 = new QWidget(ToolBar1);
  ToolButton1->setObjectName("ToolButton1");
  ToolButton1->setFixedWidth(8);
  tools->addWidget(ToolButton1);
  tbSavePrint = wincontrols::AddRegistryButton(bar, 0, aSavePrint, 117, "tbSavePrint");
  tools->addStretch();
  main->addWidget(ToolBar1);

  // The data group: a left and a right column of captioned inputs.
  gbData = new QGroupBox(vcl::ToQt("Munkalap és igazolólap adatok"), this);
  gbData->setObjectName("gbData");
  gbData->setFixedHeight(p.dataHeight);
  auto* data = new QGridLayout(gbData);
  lType = SheetCaption(gbData, "lType", "Tanusítványfajta:");
  cbType = SheetCombo(gbData, "cbType");
  if (p.typeHelpContext) vcl::SetHelpContext(cbType, p.helpContext);
  lSheetNum = SheetCaption(gbData, "lSheetNum", "Munkalapszám:");
  // The 1 in the mask's middle part keeps blanks in the value, so an empty sheet number reads as
  // eight spaces; the masks with 0 there read as an empty string. The core's form starts from
  // these same values.
  meSheetNum = SheetMaskEdit(gbData, "meSheetNum", "99999999;1;_", 8);
  if (p.Has(Control::OldNum)) {
    lOldNum = SheetCaption(gbData, "lOldNum", p.oldNumCaption);
    meOldNum = SheetMaskEdit(gbData, "meOldNum", "L-00-0000000;0;_", 12);
    meOldNum->SetCharCase(vcl::ecUpperCase);
    // Its refusal says the form a sheet's number has (its series letter B or D).
    meOldNum->QelFormText = "B-00-0000000";
  }
  // The agenda input decides for both lists: cbVerifNum exists exactly when cbAgenda does, so
  // later code tests cbAgenda alone before using either.
  if (p.Has(Control::Agenda)) {
    lAgenda = SheetCaption(gbData, "lAgenda", "Vizsgálati naplószám:");
    cbAgenda = SheetCombo(gbData, "cbAgenda");
    lVerifNum = SheetCaption(gbData, "lVerifNum", "Igazolólapszám:");
    cbVerifNum = SheetCombo(gbData, "cbVerifNum");
  }
  lAdmin = SheetCaption(gbData, "lAdmin", "Ügyintéző:");
  cbAdmin = SheetCombo(gbData, "cbAdmin");
  if (p.Has(Control::Cause)) {
    lCause = SheetCaption(gbData, "lCause", "Pótlás oka:");
    cbCause = SheetCombo(gbData, "cbCause");
  }
  lPlColor = SheetCaption(gbData, "lPlColor", "Plakett színe:");
  cbPlColor = SheetCombo(gbData, "cbPlColor");
  if (p.Has(Control::Valid)) {
    lValid = SheetCaption(gbData, "lValid", "Érvényesség:");
    dtpValid = new vcl::TDateEdit(gbData, "dtpValid");
    SheetInputColour(dtpValid);
  }
  // A pair's position in its list is its grid row. The right list may hold pairs of null pointers,
  // which the loop skips while keeping their row; the left list is laid out unchecked, so its
  // pairs must exist.
  std::vector<std::pair<QLabel*, QWidget*>> left = {{lType, cbType}, {lSheetNum, meSheetNum}};
  std::vector<std::pair<QLabel*, QWidget*>> right = {{lCause, cbCause}, {lPlColor, cbPlColor}, {lValid, dtpValid}};
  if (meOldNum != nullptr) left.push_back({lOldNum, meOldNum});
  // This branch uses the agenda pair without a test, so a profile without the old number has to
  // have the agenda input.
  if (!p.Has(Control::OldNum)) {
    // The first-registration header: the clerk beside the log, the colour beside the sheet.
    left.insert(left.end(), {{lAgenda, cbAgenda}, {lVerifNum, cbVerifNum}});
    // The left rows 0 to 3 are type, sheet number, log and certificate number. The two empty pairs
    // hold rows 0 and 1 free, which puts the clerk in row 2 and the colour in row 3.
    right = {{nullptr, nullptr}, {nullptr, nullptr}, {lAdmin, cbAdmin}, {lPlColor, cbPlColor}};
  } else if (cbAgenda != nullptr) {
    left.insert(left.end(), {{lAgenda, cbAgenda}, {lVerifNum, cbVerifNum}});
    right.insert(right.begin(), {lAdmin, cbAdmin});
  } else {
    // Without the agenda lists the left column is short, so the clerk goes there, into row 3 after
    // the old number.
    left.push_back({lAdmin, cbAdmin});
  }
  for (size_t i = 0; i < left.size(); ++i) {
    data->addWidget(left[i].first, static_cast<int>(i), 0);
    data->addWidget(left[i].second, static_cast<int>(i), 1);
  }
  for (size_t i = 0; i < right.size(); ++i) {
    if (right[i].first == nullptr) continue;
    data->addWidget(right[i].first, static_cast<int>(i), 2);
    data->addWidget(right[i].second, static_cast<int>(i), 3);
  }
  data->setColumnStretch(1, 1);
  data->setColumnStretch(3, 1);
  main->addWidget(gbData);

  gbCar = new QGroupBox(vcl::ToQt("Gépjármű adatok"), this);
  gbCar->setObjectName("gbCar");
  auto* car = new QGridLayout(gbCar);
  gbUse = new QGroupBox(vcl::ToQt("Műszaki, környezetvédelmi és üzemeltetési adatok"), this);
  gbUse->setObjectName("gbUse");
  auto* use = new QGridLayout(gbUse);
  // Each group lays its captions and values out two pairs to a row.
  struct Rows {
    QGroupBox* box;
    QGridLayout* grid;
    int at = 0;
  };
  Rows carRows{gbCar, car}, useRows{gbUse, use};
  // Turns the running count into a place: count 3 gives row 3 / 2 = 1 and caption column (3 % 2) *
  // 2 = 2, with the value in column 3. The order of the calls is therefore the order on the
  // screen.
  const auto row = [](Rows& rows, QLabel*& caption, const char* captionName, const char* text, QWidget* value) {
    caption = SheetCaption(rows.box, captionName, text);
    rows.grid->addWidget(caption, rows.at / 2, (rows.at % 2) * 2);
    rows.grid->addWidget(value, rows.at / 2, (rows.at % 2) * 2 + 1);
    ++rows.at;
  };
  // The value label's object name doubles as its key: ShowForm looks up each entry of the core's
  // label map by that name. Renaming a label here without its key in the core leaves it without
  // its text.
  const auto valueRow = [&row](Rows& rows, QLabel*& caption, const char* captionName, const char* text, QLabel*& value,
                               const char* valueName) {
    value = SheetValueLabel(rows.box, valueName);
    row(rows, caption, captionName, text, value);
  };
  valueRow(carRows, Label1, "Label1", "Rendszám:", lRegNum, "lRegNum");
  valueRow(carRows, Label2, "Label2", "Gyártmány:", lProd, "lProd");
  valueRow(carRows, Label3, "Label3", "Típus:", lCarType, "lCarType");
  valueRow(carRows, Label4, "Label4", "Kivitel:", lCarKiv, "lCarKiv");
  valueRow(carRows, lFuelL, "lFuelL", "Hajtóanyag:", lFuel, "lFuel");
  valueRow(carRows, Label6, "Label6", "Gyártmánykód:", lProdCode, "lProdCode");
  valueRow(carRows, Label7, "Label7", "Típuskód:", lCarTypeCode, "lCarTypeCode");
  valueRow(carRows, Label8, "Label8", "Kivitelkód:", lCarKivCode, "lCarKivCode");
  valueRow(carRows, Label9, "Label9", "Alvázszám:", lVin, "lVin");
  // The odometer is an edit among labels, so it goes through `row` directly. Nine values come
  // before it, which gives row 4 and columns 2 and 3.
  meKm = SheetMaskEdit(gbCar, "meKm", "9999999;0;_", 7);
  row(carRows, Label10, "Label10", "Km óra állás:", meKm);
  valueRow(carRows, Label11, "Label11", "Motor típus azonosítójel (szám):", lEngine, "lEngine");
  valueRow(carRows, Label12, "Label12", "Motor kivitel és keverékképzés:", lEngineMode, "lEngineMode");
  lEngineMode->setWordWrap(true);
  valueRow(carRows, Label13, "Label13", "Gyártási év:", lProdDate, "lProdDate");
  valueRow(carRows, Label14, "Label14", "Első forgalomba helyezés:", lUseDate, "lUseDate");
  valueRow(useRows, Label15, "Label15", "Járműfajta:", lVehicle, "lVehicle");
  valueRow(useRows, Label16, "Label16", "Használat módja:", lUseMode, "lUseMode");
  valueRow(useRows, Label17, "Label17", "Környezetvédelmi osztály:", lEco, "lEco");
  valueRow(useRows, Label18, "Label18", "Kiállítás dátuma:", lDate, "lDate");
  // The four values above fill rows 0 and 1 up to column 3, so the computed validity follows the
  // issue date in the same row. It is placed by hand because `row` knows only two pairs to a row.
  if (p.computedValidity) {
    Label5 = SheetCaption(gbUse, "Label5", "Érvényesség:");
    lValidDate = SheetValueLabel(gbUse, "lValidDate");
    use->addWidget(Label5, 1, 4);
    use->addWidget(lValidDate, 1, 5);
  }
  // The values share the room beside their captions, each column at least as wide as its texts.
  for (QGridLayout* grid : {car, use})
    for (int column = 1; column < grid->columnCount(); column += 2) grid->setColumnStretch(column, 1);
  main->addWidget(gbCar);
  main->addWidget(gbUse);

  gbTech = new QGroupBox(vcl::ToQt("A felülvizsgálati technológiai adatok"), this);
  gbTech->setObjectName("gbTech");
  auto* tech = new QVBoxLayout(gbTech);
  sgTech = new vcl::TStringGrid(gbTech, "sgTech");
  sgTech->SetDefaultColWidth(120);
  sgTech->SetOptions(vcl::goFixedVertLine | vcl::goFixedHorzLine | vcl::goVertLine | vcl::goHorzLine |
                     vcl::goColSizing | vcl::goEditing);
  sgTech->SetSelectedCellColors(Qt::blue, Qt::yellow);
  // The colour comes from the form's palette, not the grid's, so disabled cells keep the ordinary
  // button colour and stand out from the green given to the grid on the next line.
  sgTech->SetDisabledCellBackColor(palette().color(QPalette::Button));
  SheetInputColour(sgTech);
  tech->addWidget(sgTech);
  // The stretch of 1 gives the grid the height left over when the window grows; the groups above
  // have none.
  main->addWidget(gbTech, 1);

  // Events as the profile binds them.
  cbType->OnChange = [this] { Changed(Control::Type); };
  if (cbAgenda != nullptr) {
    cbAgenda->OnChange = [this] { cbAgendaChange(); };
    cbVerifNum->OnChange = [this] { Changed(Control::VerifNum); };
  }
  // ListOf returns null for an input the profile leaves out, so the handler is bound only where
  // there is a box.
  for (Control c : {Control::Admin, Control::Cause, Control::PlColor})
    if (vcl::TComboBox* box = ListOf(c)) box->OnChange = [this, c] { Changed(c); };
  // A text that ShowForm writes into an edit is not the clerk's change. Without the test of
  // showing_ such a write could start a handler while the controls are only half filled.
  for (Control c : {Control::SheetNum, Control::OldNum, Control::Km})
    if (QelCustomMaskEdit* edit = EditOf(c))
      edit->OnChange = [this, c] {
        if (!showing_) Changed(c);
      };
  if (dtpValid != nullptr)
    dtpValid->OnChange = [this] {
      if (!showing_) Changed(Control::Valid);
    };
  // The event's own arguments are ignored: the validators read the edit's text themselves and pass
  // it to the core's static checks, which need no form state.
  meSheetNum->QelOnValidate = [this](const std::string&, int&) { return meSheetNumQelOnValidate(); };
  if (meOldNum != nullptr)
    meOldNum->QelOnValidate = [this](const std::string&, int&) { return meOldNumQelOnValidate(); };
  meKm->QelOnValidate = [this](const std::string&, int&) { return meKmQelOnValidate(); };
  sgTech->OnSelectCell = [this](int col, int row, bool& select) { sgTechSelectCellEx(col, row, select); };
  // Numbers are typed freely and read when their cell is left.
  sgTech->SetTypesNumbersFreely(true);
  sgTech->OnGetEditMask = [this](int col, int row, std::string& mask) { sgTechGetEditMask(col, row, mask); };
  sgTech->OnExit = [this] { sgTechExit(); };
  sgTech->OnKeyPress = [this](char& key) { sgTechKeyPress(key); };
  sgTech->OnDblClick = [this] { sgTechDblClick(); };
  sgTech->OnSetEditText = [this](int col, int row, const std::string& text) { sgTechSetEditText(col, row, text); };
}

// Null means either that the input is not a drop-down list or that this profile does not have it,
// so callers test the result.
vcl::TComboBox* SheetFrameForm::ListOf(Control c) const {
  switch (c) {
    case Control::Type: return cbType;
    case Control::Agenda: return cbAgenda;
    case Control::VerifNum: return cbVerifNum;
    case Control::Admin: return cbAdmin;
    case Control::Cause: return cbCause;
    case Control::PlColor: return cbPlColor;
    default: return nullptr;
  }
}

QelCustomMaskEdit* SheetFrameForm::EditOf(Control c) const {
  switch (c) {
    case Control::SheetNum: return meSheetNum;
    case Control::OldNum: return meOldNum;
    case Control::Km: return meKm;
    default: return nullptr;
  }
}

// findChild searches the whole tree below the form, which is needed because the value labels are
// children of the group boxes. An unknown name gives null.
QLabel* SheetFrameForm::LabelNamed(const std::string& name) const {
  return findChild<QLabel*>(QString::fromLatin1(name.c_str()));
}

// Carries the clerk's input into the core before a handler runs. The grid is not read here; its
// cells reach the core through sgTechSelectCellEx and sgTechSetEditText. Frames without a picker
// leave at the date test, so anything every frame needs must be read before it.
void SheetFrameForm::ReadForm() {
  SheetForm& f = core_.form;
  for (Control c :
       {Control::Type, Control::Agenda, Control::VerifNum, Control::Admin, Control::Cause, Control::PlColor}) {
    vcl::TComboBox* box = ListOf(c);
    SheetList* list = f.List(c);
    // A differing item count means the box does not show the core's present list, so its index
    // could point to another item or past the end. The core's own choice is kept then.
    if (box == nullptr || box->ItemCount() != static_cast<int>(list->items.size())) continue;
    list->index = box->ItemIndex();
  }
  f.sheetNum = meSheetNum->Text();
  if (meOldNum != nullptr) f.oldNum = meOldNum->Text();
  f.km = meKm->Text();
  // A date still being typed keeps the core's; the picker reports it when the clerk leaves it.
  if (dtpValid == nullptr || !dtpValid->IsValid()) return;
  // The picker holds the day; the time of day stays the core's.
  const double day = static_cast<double>(dtpValid->Date());
  // The new day is joined to the old fraction: 45000.75 with the picker at 45001 becomes 45001.75.
  // An unchanged day leaves the value untouched.
  if (day != SheetWholeDays(f.valid))
    f.valid = TDateTime(day + (static_cast<double>(f.valid) - SheetWholeDays(f.valid)));
}

// Brings the controls in line with the core's form. Since it runs after every handler, even during
// typing, it writes texts, items and cells only where they differ, and showing_ keeps its own
// writes from being taken for input.
void SheetFrameForm::ShowForm() {
  showing_ = true;
  SheetForm& f = core_.form;
  for (Control c :
       {Control::Type, Control::Agenda, Control::VerifNum, Control::Admin, Control::Cause, Control::PlColor}) {
    vcl::TComboBox* box = ListOf(c);
    if (box == nullptr) continue;
    const SheetList& list = *f.List(c);
    // Comparing captions is enough. The identifiers stay in the core's list and are found by
    // index, so two lists with equal captions can share the items already in the box.
    bool same = box->ItemCount() == static_cast<int>(list.items.size());
    for (int i = 0; same && i < box->ItemCount(); ++i)
      same = box->ItemText(i) == list.items[static_cast<size_t>(i)].caption;
    if (!same) {
      box->ClearItems();
      for (size_t i = 0; i < list.items.size(); ++i) box->AddItem(list.items[i].caption, static_cast<int32_t>(i));
    }
    // Set after the items, because refilling the box loses its choice; -1 shows none chosen.
    box->SetItemIndex(list.index);
    box->setEnabled(list.enabled);
  }
  // The mask goes in before the text, so that the value written below is laid out by the mask the
  // core wants now.
  if (meOldNum != nullptr && meOldNum->EditMask() != f.oldNumMask) meOldNum->SetEditMask(f.oldNumMask);
  for (Control c : {Control::SheetNum, Control::OldNum, Control::Km}) {
    QelCustomMaskEdit* edit = EditOf(c);
    if (edit == nullptr) continue;
    const std::string& value = *f.Edit(c);
    // An equal text is not written again, since setting it could move the caret under the clerk's
    // typing.
    if (edit->Text() != value) edit->SetText(value);
  }
  // A date being typed is the clerk's until he leaves the picker.
  if (dtpValid != nullptr && dtpValid->IsValid() && static_cast<double>(dtpValid->Date()) != SheetWholeDays(f.valid))
    dtpValid->SetDate(f.valid);
  if (lValidDate != nullptr) lValidDate->setText(vcl::ToQt(f.validText));
  // An entry of the map with no label of its name is passed over, and a label with no entry keeps
  // the text it has.
  for (const auto& [name, text] : f.labels)
    if (QLabel* label = LabelNamed(name)) label->setText(vcl::ToQt(text));
  lDate->setText(vcl::ToQt(f.date));
  // The core raises the version at every layout or reset, and only then are the size, headings,
  // disabled marks and visibility set anew. Otherwise the branch below updates single cells and
  // leaves the current cell and column widths alone.
  if (f.grid.version != shownGrid_) {
    const SheetGrid& g = f.grid;
    // The cleared grid is recognised by its content: two by two with four empty cells. It gets its
    // default sizes back, while a laid-out grid gets its current column.
    const bool reset = g.cells.size() == 4 && g.cols == 2 && g.rows == 2 && g.cells[0].empty() && g.cells[1].empty() &&
                       g.cells[2].empty() && g.cells[3].empty();
    sgTech->SetColCount(g.cols);
    sgTech->SetRowCount(g.rows);
    // The counts are set first because a VCL-style grid must have more rows and columns than fixed
    // ones.
    sgTech->SetFixedRows(1);
    sgTech->SetFixedCols(1);
    for (int c = 0; c < g.cols; ++c)
      for (int r = 0; r < g.rows; ++r) {
        sgTech->SetCells(c, r, g.Cell(c, r));
        if (c > 0 && r > 0) sgTech->DisableCell(c, r, g.Disabled(c, r));
      }
    if (reset) {
      // The height follows the font: a size of 9 points gives rows of 25.
      for (int r = 0; r < g.rows; ++r) sgTech->SetRowHeights(r, sgTech->font().pointSize() + 16);
      sgTech->SetColWidths(0, 200);
    } else {
      // If moving the column raises the select event, showing_ makes sgTechSelectCellEx return at
      // once, so no cell counts as left.
      sgTech->SetCol(g.col);
    }
    sgTech->setVisible(g.visible);
    shownGrid_ = g.version;
  } else {
    // Cells the core changed since: an emptied alternative, derived values, a refused text.
    const SheetGrid& g = f.grid;
    // Row 0 and column 0 are headings, which change only with a layout, so the comparison starts
    // at 1. Grids of different sizes are not compared, as their cells would not correspond.
    if (sgTech->ColCount() == g.cols && sgTech->RowCount() == g.rows)
      for (int c = 1; c < g.cols; ++c)
        for (int r = 1; r < g.rows; ++r)
          if (sgTech->Cells(c, r) != g.Cell(c, r)) sgTech->SetCells(c, r, g.Cell(c, r));
  }
  aSavePrint->SetEnabled(f.savePrint);
  // A request for one time: the flag is cleared as it is served, or each later ShowForm would pull
  // the focus back to the sheet number.
  if (f.focusSheetNum) {
    f.focusSheetNum = false;
    meSheetNum->setFocus();
  }
  showing_ = false;
}

// The frame around the handlers: controls to core, the core's work, core to controls. Exceptions
// end here, since Qt does not support them passing through its event loop. The controls are
// refreshed before the message, so the clerk sees the core's state behind the box. Callers cannot
// tell a failure from success, and their code after the call runs in both cases.
template <typename Body>
void SheetFrameForm::Handle(Body&& body) {
  ReadForm();
  try {
    body();
  } catch (const vcl::Exception& e) {
    ShowForm();
    vcl::Application::Instance().ShowException(e.what());
    return;
  } catch (const std::exception& e) {
    ShowForm();
    SheetShowError(e.what());
    return;
  } catch (...) {
    ShowForm();
    SheetShowError("Ismeretlen hiba!");
    return;
  }
  ShowForm();
}

// Works like Handle but passes the exception on once the controls are refreshed, so whoever opens
// the frame learns of the failure.
void SheetFrameForm::Init(bool open) {
  ReadForm();
  try {
    core_.Init(open);
  } catch (...) {
    ShowForm();
    throw;
  }
  ShowForm();
}

// The controls are read first so that the core decides about closing on the latest input. They are
// shown again on both paths, and a failure goes on to the caller instead of being reported as not
// closed.
bool SheetFrameForm::HideFrame() {
  ReadForm();
  try {
    const bool closed = core_.HideFrame();
    ShowForm();
    return closed;
  } catch (...) {
    ShowForm();
    throw;
  }
}

void SheetFrameForm::SetLogLevel(int level) { core_.SetLogLevel(level); }

void SheetFrameForm::Changed(Control c) {
  if (showing_) return;
  // Where the profile gives cbType its own handler the change goes straight to TypeChange; every
  // other change is routed by the core.
  if (c == Control::Type && core_.Profile().typeChangeLoadsLogs) return cbTypeChange();
  Handle([this, c] { core_.Changed(c); });
}

void SheetFrameForm::cbTypeChange() {
  Handle([this] { core_.TypeChange(); });
}

void SheetFrameForm::cbAgendaChange() {
  Handle([this] { core_.AgendaChange(); });
}

void SheetFrameForm::ControlChange() {
  Handle([this] { core_.ControlChange(); });
}

void SheetFrameForm::aPopupExecute() { pmSearch->popup(tbSearch->mapToGlobal(QPoint(0, tbSearch->height() + 1))); }

// The button is raised before the core starts the search, so it does not stay drawn as pressed
// meanwhile.
void SheetFrameForm::SelectCar(const char* field) {
  tbSearch->setDown(false);
  Handle([this, field] { core_.SelectCar(field); });
}

void SheetFrameForm::aRegNumExecute() { SelectCar("GJ_RENDSZAM"); }

void SheetFrameForm::aVinExecute() { SelectCar("GJ_ALVAZSZAM"); }

bool SheetFrameForm::meSheetNumQelOnValidate() { return SheetFrameCore::SheetNumValid(meSheetNum->Text()); }

bool SheetFrameForm::meOldNumQelOnValidate() {
  return meOldNum == nullptr || SheetFrameCore::OldNumValid(meOldNum->Text());
}

bool SheetFrameForm::meKmQelOnValidate() { return SheetFrameCore::KmValid(meKm->Text()); }

// The arguments name the cell being entered and are ignored; the work concerns the cell being
// left. sgTechExit uses the same path when the focus leaves the grid.
void SheetFrameForm::sgTechSelectCellEx(int, int, bool& canSelect) {
  if (showing_) return;
  // The cell being left: the grid's current cell while the event runs.
  const int col = sgTech->Col(), row = sgTech->Row();
  SheetForm& f = core_.form;
  // TidyCell works on the core's copy, so the text on the screen is stored there first. The bounds
  // leave out the headings and any cell the core's grid does not have.
  if (col >= 1 && row >= 1 && col < f.grid.cols && row < f.grid.rows) f.grid.SetCell(col, row, sgTech->Cells(col, row));
  Handle([this, col, row] { core_.TidyCell(col, row); });
  // A text that cannot be read keeps its cell in edit.
  sgTech->RefuseEdit(f.grid.refusedHint);
  // An empty hint means the text could be read, and the grid may move on.
  canSelect = f.grid.refusedHint.empty();
}

// On failure the mask stays as the grid passed it. Handle is not used, because its ShowForm could
// rewrite cells while the grid is still preparing its editor.
void SheetFrameForm::sgTechGetEditMask(int col, int row, std::string& mask) {
  try {
    mask = core_.GridEditMask(col, row);
  } catch (const std::exception& e) {
    SheetShowError(e.what());
  } catch (...) {
    SheetShowError("Ismeretlen hiba!");
  }
}

// The focus is already leaving, so the answer whether the move is allowed has no use here; the
// cell is still stored and tidied.
void SheetFrameForm::sgTechExit() {
  bool ignored = true;
  sgTechSelectCellEx(sgTech->Col(), sgTech->Row(), ignored);
}

void SheetFrameForm::sgTechKeyPress(char& key) {
  // A failure here is shown, never let out of the key event.
  try {
    // The core takes the key by value, so the keystroke goes on to the grid as typed.
    core_.GridKeyPress(sgTech->Col(), sgTech->Row(), key);
  } catch (const std::exception& e) {
    SheetShowError(e.what());
  } catch (...) {
    SheetShowError("Ismeretlen hiba!");
  }
}

void SheetFrameForm::sgTechDblClick() {}

// ShowForm then displays what the core changed in other cells, such as an emptied alternative or
// derived values. Capturing the text by reference is sound because Handle runs the body before it
// returns.
void SheetFrameForm::sgTechSetEditText(int col, int row, const std::string& text) {
  if (showing_) return;
  Handle([this, col, row, &text] { core_.SetEditText(col, row, text); });
}

// A save that raises is reported by Handle after the controls have been set to what the core kept,
// so the clerk can correct the input and try again.
void SheetFrameForm::aSavePrintExecute() {
  Handle([this] { core_.SavePrintExecute(); });
}

}  // namespace sheetframe
