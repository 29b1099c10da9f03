// The instrument register's form: its controls built in one place, the list with its display and
// navigation, the switch between browsing and editing, and the row of frame type 10.
#include "frm_Muszerek.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <ctime>
#include <QToolButton>
#include <QVBoxLayout>

#include "KvqFrames.h"
#include "KvqGlobals.h"
#include "QelUtils/QelExcept.h"
#include "RegisterGuard.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/DateEdit.h"
#include "Vcl/Exceptions.h"
#include "Vcl/Help.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"
#include "Win/TDateTime.h"
#include "dm_SharedModule.h"
#include "QelCliStl/DbDescError.h"

namespace {

// The green that marks a control as live: the fields while editing, the instrument list while
// browsing.
const QColor kRegisterMoneyGreen(192, 220, 192);

// Both the Base and the Button role take the colour, since text fields and combo boxes or lists do
// not draw their background from the same role. The non-editable colour is read from the
// application's palette, not the widget's own, because the widget's may still hold the green from
// an earlier call.
void RegisterPaint(QWidget* widget, bool editable) {
  QPalette palette = widget->palette();
  const QColor colour = editable ? kRegisterMoneyGreen : QApplication::palette().color(QPalette::Button);
  palette.setColor(QPalette::Base, colour);
  palette.setColor(QPalette::Button, colour);
  widget->setPalette(palette);
}

// "yyyy.mm.dd." as the picker's day; an empty or malformed text empties the picker.
void RegisterShowDay(vcl::TDateEdit* picker, const std::string& text) {
  TDateTime day(0);
  // Ten characters reach the last digit of the day at index 9, so the reads below stay inside the
  // text; the closing dot is not required.
  if (text.size() >= 10) {
    // Reads a fixed-width run of digits and gives -1 at the first character that is not one. In
    // "2024.03.15." the calls below take 2024 from index 0, 3 from index 5 and 15 from index 8.
    // The separators at 4 and 7 are skipped without being looked at.
    const auto number = [&](size_t from, size_t count) {
      int n = 0;
      for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        n = n * 10 + (text[i] - '0');
      }
      return n;
    };
    const int year = number(0, 4), month = number(5, 2), dayOfMonth = number(8, 2);
    // Digits alone do not make a day: "2024.02.31." passes the digit test and is refused by the
    // encoding. The day is then put back to 0, whatever the failed call left in it.
    if (year < 0 || month < 0 || dayOfMonth < 0 || !TryEncodeDateTime(year, month, dayOfMonth, 0, 0, 0, 0, day))
      day = TDateTime(0);
  }
  picker->SetDate(day);
}

// The picker's day as yyyymmdd; 0 for an empty picker.
long RegisterDayValue(const vcl::TDateEdit* picker) {
  // The empty picker is told apart before decoding, so that a missing day becomes 0 and not the
  // calendar day that a zero date stands for.
  if (picker->IsEmpty()) return 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  if (!DecodeDateTime(picker->Date(), year, month, day, hour, minute, second, msec)) return 0;
  // Decimal places hold the parts: 2024, 3 and 15 give 20240000 + 300 + 15 = 20240315. Such values
  // compare in calendar order.
  return year * 10000L + month * 100L + day;
}

}  // namespace

// The order matters: BuildControls links its buttons to actions that must already exist, and
// SetEditMode touches nearly every control and then runs the actions' updates, one of which reads
// ebMus_Gyarisz. No data is read here; the form stays empty until SetDbHandler and then Init have
// run.
TfrmMuszerek::TfrmMuszerek(QWidget* owner) : QWidget(owner) {
  setObjectName("frmMuszerek");
  vcl::SetHelpContext(this, 6100);
  BuildActions();
  BuildControls();
  SetEditMode(false);
}

TfrmMuszerek::~TfrmMuszerek() = default;

void TfrmMuszerek::BuildActions() {
  ActionList1 = new vcl::TActionList("ActionList1", this);
  if (dmSharedModule != nullptr) ActionList1->SetImages(dmSharedModule->ilSharedToolbar);
  // Each row holds the address of the member pointer, so one loop can both create the action and
  // store it in the form.
  struct ActionRow {
    vcl::TAction** member;
    const char* name;
    const char* category;
    const char* caption;
    int image;
  };
  const ActionRow rows[] = {
      {&aFirst, "aFirst", "1Navig", "Első", 7},    {&aPrev, "aPrev", "1Navig", "Elöző", 5},
      {&aNext, "aNext", "1Navig", "Következő", 6}, {&aLast, "aLast", "1Navig", "Utolsó", 8},
      {&aNew, "aNew", "1Edit", "Új", 1},           {&aModify, "aModify", "1Edit", "Módosítás", 2},
      {&aSave, "aSave", "1Edit", "Mentés", 4},     {&aCancel, "aCancel", "1Edit", "Mégsem", 0},
  };
  for (const ActionRow& r : rows) {
    auto* action = new vcl::TAction(ActionList1, r.name);
    action->SetCaption(r.caption);
    action->SetHint(r.caption);
    action->SetCategory(r.category);
    action->SetImageIndex(r.image);
    *r.member = action;
  }
  // The handlers reach the form's methods through Guarded, as do those of the list, the check
  // boxes and the two combo boxes below.
  aFirst->OnExecute = [this](vcl::TAction*) { Guarded([this] { aFirstExecute(); }); };
  aPrev->OnExecute = [this](vcl::TAction*) { Guarded([this] { aPrevExecute(); }); };
  aNext->OnExecute = [this](vcl::TAction*) { Guarded([this] { aNextExecute(); }); };
  aLast->OnExecute = [this](vcl::TAction*) { Guarded([this] { aLastExecute(); }); };
  aNew->OnExecute = [this](vcl::TAction*) { Guarded([this] { aNewExecute(); }); };
  aModify->OnExecute = [this](vcl::TAction*) { Guarded([this] { aModifyExecute(); }); };
  aSave->OnExecute = [this](vcl::TAction*) { Guarded([this] { aSaveExecute(); }); };
  aCancel->OnExecute = [this](vcl::TAction*) { Guarded([this] { aCancelExecute(); }); };
  // Browsing stays possible in a view-only form; these four are blocked only during editing, when
  // moving to another row would overwrite the typed values.
  for (vcl::TAction* nav : {aFirst, aPrev, aNext, aLast})
    nav->OnUpdate = [this, nav](vcl::TAction*) { nav->SetEnabled(!FEditing); };
  // Gives an editing action its update rule: a view-only form hides and disables it, otherwise the
  // given condition decides. The condition is captured by value because the stored handler
  // outlives this method.
  const auto edit = [this](vcl::TAction* action, const std::function<bool()>& enabled) {
    action->OnUpdate = [this, action, enabled](vcl::TAction*) {
      action->SetEnabled(!FViewOnly && enabled());
      action->SetVisible(!FViewOnly);
    };
  };
  edit(aNew, [this] { return !FEditing; });
  // The placeholder instrument cannot be modified.
  edit(aModify, [this] { return !FEditing && ebMus_Gyarisz->Text() != "1111111"; });
  edit(aSave, [this] { return FEditing; });
  edit(aCancel, [this] { return FEditing; });
}

void TfrmMuszerek::BuildControls() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(2);

  ToolBar1 = new QFrame(this);
  ToolBar1->setObjectName("ToolBar1");
  auto* tools = new QHBoxLayout(ToolBar1);
  tools->setContentsMargins(2, 2, 2, 2);
  tools->setSpacing(0);
  const auto button = [&](const char* name, vcl::TAction* action) {
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setMinimumWidth(78);
    vcl::LinkButton(b, action);
    tools->addWidget(b);
  };
  button("tbFirst", aFirst);
  button("tbPrev", aPrev);
  button("tbNext", aNext);
  button("tbLast", aLast);
  auto* line = new QFrame(ToolBar1);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  tools->addWidget(line);
  button("tbNew", aNew);
  button("tbModify", aModify);
  button("tbSave", aSave);
  button("tbCancel", aCancel);
  tools->addStretch(1);
  outer->addWidget(ToolBar1);

  const auto label = [](QWidget* parent, const char* text) { return new QLabel(vcl::ToQt(text), parent); };
  const auto editBox = [](QWidget* parent, const char* name) { return new vcl::TEdit(parent, name); };

  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  auto* panel = new QHBoxLayout(Panel1);
  panel->setContentsMargins(0, 0, 0, 0);
  lvItems = new vcl::TListView(Panel1, "lvItems");
  lvItems->AddColumn("Gyártmány", 150);
  lvItems->AddColumn("Típus", 120);
  lvItems->AddColumn("Gyáriszám", 150);
  // The displayed order is the list's own, not that of FItems. A list position therefore says
  // nothing about the row's key, which FillList stores as the item's data.
  lvItems->SetSorted(true);
  lvItems->OnSelectItem = [this](int index, bool selected) {
    Guarded([=, this] { lvItemsChanging(index, selected); });
  };
  panel->addWidget(lvItems, 1);

  gbMuszerAdatok = new QGroupBox(vcl::ToQt("Műszeradatok"), Panel1);
  gbMuszerAdatok->setObjectName("gbMuszerAdatok");
  gbMuszerAdatok->setFixedWidth(412);
  auto* data = new QGridLayout(gbMuszerAdatok);
  // Pairs each member's address with its object name and its label; the order here is the order of
  // the rows on the form.
  const std::pair<vcl::TEdit**, std::pair<const char*, const char*>> dataEdits[] = {
      {&ebMus_Gyart, {"ebMus_Gyart", "Gyártmány"}},
      {&ebMus_Tip, {"ebMus_Tip", "Típus"}},
      {&ebMus_Chk, {"ebMus_Chk", "Checksumma"}},
      {&ebMus_Gyarisz, {"ebMus_Gyarisz", "Gyáriszám"}},
      {&ebMus_Jovhsz, {"ebMus_Jovhsz", "Jóváhagyási szám"}},
      {&ebMus_Kffengsz, {"ebMus_Kffengsz", "KFF engedély szám"}},
  };
  int row = 0;
  for (const auto& [member, names] : dataEdits) {
    data->addWidget(label(gbMuszerAdatok, names.second), row, 0);
    *member = editBox(gbMuszerAdatok, names.first);
    // The label above and the edit share one grid row, so the counter moves on only here.
    data->addWidget(*member, row++, 1);
  }
  data->addWidget(label(gbMuszerAdatok, "Műszerfajta"), row, 0);
  cbMuf = new vcl::TComboBox(gbMuszerAdatok, "cbMuf");
  cbMuf->SetStyle(vcl::csDropDownList);
  cbMuf->SetSorted(true);
  data->addWidget(cbMuf, row++, 1);
  cbAktiv = new QCheckBox(vcl::ToQt("Aktív műszer"), gbMuszerAdatok);
  cbAktiv->setObjectName("cbAktiv");
  cbAktiv->setLayoutDirection(Qt::RightToLeft);
  data->addWidget(cbAktiv, row++, 0, 1, 2);
  // The empty row after the last control takes the spare height and keeps the fields together at
  // the top.
  data->setRowStretch(row, 1);
  panel->addWidget(gbMuszerAdatok);
  outer->addWidget(Panel1, 1);

  gb = new QGroupBox(vcl::ToQt("Alkalasság"), this);
  gb->setObjectName("gb");
  auto* suit = new QGridLayout(gb);
  // Captions, boxes and muszerek::kSuitabilityBoxes are read with the same index, and
  // SuitabilityBox repeats the order. A change of order in one must be made in all of them, or a
  // box would show and set another box's position in the suitability text.
  const char* captions[muszerek::kSuitabilityCount] = {"A1", "A2", "A3", "A4", "A5", "B1", "B2", "Adminisztratív"};
  QCheckBox** boxes[muszerek::kSuitabilityCount] = {&cbA1, &cbA2, &cbA3, &cbA4, &cbA5, &cbB1, &cbB2, &cbAdmin};
  for (int i = 0; i < muszerek::kSuitabilityCount; ++i) {
    auto* box = new QCheckBox(vcl::ToQt(captions[i]), gb);
    box->setObjectName(muszerek::kSuitabilityBoxes[i]);
    box->setLayoutDirection(Qt::RightToLeft);
    // Suitability positions count from 1 while the arrays count from 0. The constant is captured
    // by value, so each handler keeps its own position.
    const int position = i + 1;
    // The toggled signal also comes when the program changes a box, not just on a click;
    // FSettingBoxes lets the handler tell the two apart.
    connect(box, &QCheckBox::toggled, this, [this, position] { Guarded([=, this] { cbSuitabilityClick(position); }); });
    suit->addWidget(box, 0, i);
    *boxes[i] = box;
  }
  ebMus_Alk = editBox(gb, "ebMus_Alk");
  // The text is never typed: it follows the boxes through cbSuitabilityClick. SetEditMode leaves
  // this edit out for the same reason, so it stays read-only and grey during editing too.
  ebMus_Alk->SetReadOnly(true);
  RegisterPaint(ebMus_Alk, false);
  suit->addWidget(ebMus_Alk, 1, 0, 1, 3);
  outer->addWidget(gb);

  // The verification's and the accuracy check's groups are built alike.
  const auto addressGroup = [&](QGroupBox*& group, const char* name, const char* caption, vcl::TComboBox*& combo,
                                const char* comboName, const char* comboLabel, vcl::TEdit** edits,
                                const char* const* editNames, vcl::TEdit*& person, const char* personName,
                                const char* personLabel, vcl::TDateEdit*& picker, const char* pickerName,
                                const char* pickerLabel) {
    group = new QGroupBox(vcl::ToQt(caption), this);
    group->setObjectName(name);
    auto* grid = new QGridLayout(group);
    grid->addWidget(label(group, comboLabel), 0, 0);
    combo = new vcl::TComboBox(group, comboName);
    combo->SetStyle(vcl::csDropDown);
    grid->addWidget(combo, 0, 1, 1, 3);
    const char* addressLabels[4] = {"Irányítószám", "Település", "Közterület", "Házszám"};
    for (int i = 0; i < 4; ++i) {
      // Two label and edit pairs go on each line: i = 0 and 1 fall on grid row 1 with labels in
      // columns 0 and 2, i = 2 and 3 on row 2 in the same columns. Each edit sits one column to
      // the right of its label.
      grid->addWidget(label(group, addressLabels[i]), 1 + i / 2, (i % 2) * 2);
      edits[i] = editBox(group, editNames[i]);
      grid->addWidget(edits[i], 1 + i / 2, (i % 2) * 2 + 1);
    }
    grid->addWidget(label(group, personLabel), 3, 0);
    person = editBox(group, personName);
    grid->addWidget(person, 3, 1);
    grid->addWidget(label(group, pickerLabel), 3, 2);
    picker = new vcl::TDateEdit(group, pickerName);
    grid->addWidget(picker, 3, 3);
    outer->addWidget(group);
  };
  // The shared builder fills an array, while the form keeps the four edits as separate members;
  // they are copied over right after the call, in the order of the names.
  vcl::TEdit* hitEdits[4];
  const char* const hitNames[4] = {"ebHirsz", "ebHTelep", "ebHKozter", "ebHHsz"};
  addressGroup(GroupBox3, "GroupBox3", "Hitelesítés", cbHitIntezet, "cbHitIntezet", "Hitelesítő intézet neve", hitEdits,
               hitNames, ebMus_Hitvegzo, "ebMus_Hitvegzo", "Hitelesítő személy", dtpMus_Hitelerv, "dtpMus_Hitelerv",
               "Évényesség");
  ebHirsz = hitEdits[0], ebHTelep = hitEdits[1], ebHKozter = hitEdits[2], ebHHsz = hitEdits[3];
  vcl::TEdit* firmEdits[4];
  const char* const firmNames[4] = {"ebPirsz", "ebPTelep", "ebPKozter", "ebPHsz"};
  addressGroup(GroupBox4, "GroupBox4", "Kalibrálás", cbKalibraloCeg, "cbKalibraloCeg", "Ellenőrző cég", firmEdits,
               firmNames, ebMus_Pontvegzo, "ebMus_Pontvegzo", "Ellenőrzést végző személy", dtpMus_Kalib_Veg,
               "dtpMus_Kalib_Veg", "Érvényesség");
  ebPirsz = firmEdits[0], ebPTelep = firmEdits[1], ebPKozter = firmEdits[2], ebPHsz = firmEdits[3];

  // The names are added in table order and the combo boxes are not set to sort, because the change
  // handlers use the item index as the index into kInstitutes and kFirms. The handlers are
  // attached after the filling, so adding names cannot start them.
  for (const muszerek::FixedAddress& office : muszerek::kInstitutes) cbHitIntezet->AddItem(office.name);
  for (const muszerek::FixedAddress& firm : muszerek::kFirms) cbKalibraloCeg->AddItem(firm.name);
  cbHitIntezet->OnChange = [this] { Guarded([this] { cbHitIntezetChange(); }); };
  cbKalibraloCeg->OnChange = [this] { Guarded([this] { cbKalibraloCegChange(); }); };
}

void TfrmMuszerek::Guarded(const std::function<void()>& handler) { registerguard::Run(this, handler); }

// Must succeed before Init, which reads through the table handles set here. The result is 0 on
// success, 10004 when the tablespaces do not open, or the code of the exception caught; FTrans is
// prepared only once the tables are bound.
int TfrmMuszerek::SetDbHandler(int connection) {
  try {
    FDbMap.SetConnection(connection);
    if (!FDbMap.OpenAllTablespaces()) return 10004;
    const DbDescMap& map = FDbMap;
    FAlap = map["NOXKALAP"];
    FNaplo = map["NOXKNAPLO"];
    FMuszer = map["NOXKMUSZER"];
    FTrans.Init(connection);
    return 0;
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
}

// Runs at creation and again at each show, so it starts from a clean state: any unfinished edit is
// dropped and the register is read anew. FViewOnly is set first because SetEditMode already
// updates the actions from it.
void TfrmMuszerek::Init(bool viewOnly) {
  FViewOnly = viewOnly;
  SetEditMode(false);
  // Must be cleared before the list is filled, since lvItemsChanging and ShowItem do nothing while
  // the form counts as hidden.
  FHidden = false;
  // A register that could not be read whole says why; the rows read are listed.
  if (LoadItems() != 0 && !FLoadFailure.empty())
    vcl::MessageBox(this, FLoadFailure, "Hiba", vcl::MB_OK | vcl::MB_ICONERROR);
  FillList();
  // SetEditMode refreshed the actions before any instrument was shown. aModify depends on the
  // serial number on display, so it is judged again now that the first row is selected.
  RefreshActions();
  // The typed lengths are the register's, never beyond what the columns keep.
  const std::pair<vcl::TEdit*, int> limits[] = {
      {ebMus_Gyart, 50},    {ebMus_Tip, 50}, {ebMus_Chk, 20},      {ebMus_Gyarisz, 30},   {ebMus_Jovhsz, 20},
      {ebMus_Kffengsz, 20}, {ebMus_Alk, 20}, {ebMus_Hitvegzo, 80}, {ebMus_Pontvegzo, 80}, {ebHirsz, 30},
      {ebHTelep, 30},       {ebHKozter, 80}, {ebHHsz, 30},         {ebPirsz, 30},         {ebPTelep, 30},
      {ebPKozter, 80},      {ebPHsz, 30},
  };
  for (const auto& [edit, length] : limits) edit->SetMaxLength(length);
  // Only an editable combo box has a line edit; for any other the pointer is null and there is no
  // length to set.
  for (vcl::TComboBox* combo : {cbHitIntezet, cbKalibraloCeg})
    if (QLineEdit* typed = combo->lineEdit()) typed->setMaxLength(80);
}

bool TfrmMuszerek::HideFrame() {
  // From here until the next Init, selection events from the list no longer change the fields.
  FHidden = true;
  hide();
  return true;
}

// The one place that switches between browsing and editing. The fields and the list are opposites:
// one side is open and green while the other is locked and grey.
void TfrmMuszerek::SetEditMode(bool on) {
  FEditing = on;
  for (vcl::TEdit* edit :
       {ebMus_Gyart, ebMus_Tip, ebMus_Chk, ebMus_Gyarisz, ebMus_Jovhsz, ebMus_Kffengsz, ebHirsz, ebHTelep, ebHKozter,
        ebHHsz, ebMus_Hitvegzo, ebPirsz, ebPTelep, ebPKozter, ebPHsz, ebMus_Pontvegzo}) {
    edit->SetReadOnly(!on);
    RegisterPaint(edit, on);
  }
  for (QWidget* control :
       std::initializer_list<QWidget*>{cbMuf, cbAktiv, cbA1, cbA2, cbA3, cbA4, cbA5, cbB1, cbB2, cbAdmin,
                                       dtpMus_Hitelerv, cbHitIntezet, cbKalibraloCeg, dtpMus_Kalib_Veg})
    control->setEnabled(on);
  for (QWidget* control :
       std::initializer_list<QWidget*>{cbMuf, cbHitIntezet, cbKalibraloCeg, dtpMus_Hitelerv, dtpMus_Kalib_Veg})
    RegisterPaint(control, on);
  // The list is locked during editing because selecting a row would run ShowItem over the typed
  // values, and because SaveItem takes the selected row as the one being modified.
  lvItems->setEnabled(!on);
  RegisterPaint(lvItems, !on);
  RefreshActions();
}

// A hidden action has no visible client for the idle update to reach: the frame's state moves
// its actions at once.
void TfrmMuszerek::RefreshActions() {
  for (vcl::TAction* action : {aFirst, aPrev, aNext, aLast, aNew, aModify, aSave, aCancel})
    if (action->OnUpdate) action->OnUpdate(action);
}

int TfrmMuszerek::LoadItems() {
  FLoadFailure.clear();
  // The kinds are read only after the instruments were read without error. LoadKinds clears
  // FLoadFailure again, which loses nothing, as it is not reached when the first read has failed.
  if (const int rc = muszerek::ReadInstruments(FNaplo, FAlap, FItems, &FLoadFailure); rc != 0) return rc;
  return LoadKinds();
}

int TfrmMuszerek::LoadKinds() {
  FLoadFailure.clear();
  return muszerek::ReadKinds(FNaplo, FKinds, &FLoadFailure);
}

int TfrmMuszerek::FillKindCombo() {
  cbMuf->ClearItems();
  // The key in FKinds travels with the name, so TypedValues can find the kind from the selected
  // item although the combo box sorts its items.
  for (const auto& [row, kind] : FKinds) cbMuf->AddItem(muszerek::Value(kind, "MUF_NEV"), row);
  return 0;
}

int TfrmMuszerek::FillList() {
  // The kinds come first: selecting the first row below runs ShowItem, which looks for the
  // instrument's kind among the combo box's items.
  FillKindCombo();
  lvItems->ClearItems();
  for (const auto& [row, item] : FItems) {
    // The index returned by AddItem is used for the other columns and the key, since a sorted list
    // need not put the new item last.
    const int index = lvItems->AddItem(muszerek::Value(item, "MUS_GYART"));
    lvItems->AddSubItem(index, muszerek::Value(item, "MUS_TIP"));
    lvItems->AddSubItem(index, muszerek::Value(item, "MUS_GYARISZ"));
    lvItems->SetItemData(index, row);
  }
  if (lvItems->ItemCount() > 0) SelectPosition(0);
  return 0;
}

void TfrmMuszerek::lvItemsChanging(int index, bool selected) {
  // A change of selection also reports the row that loses it; only the row gained is shown.
  if (FHidden || !selected || index < 0) return;
  ShowItem(lvItems->ItemData(index));
}

// Moves the selection and leaves the showing to the list's own select event. A position outside
// the list, as with an empty one, is ignored.
void TfrmMuszerek::SelectPosition(int position) {
  if (position < 0 || position >= lvItems->ItemCount()) return;
  if (lvItems->ItemIndex() == position) {
    // Selecting the selected row again shows it again.
    lvItemsChanging(position, true);
    return;
  }
  lvItems->SetItemIndex(position);
}

QCheckBox* TfrmMuszerek::SuitabilityBox(int position) const {
  QCheckBox* const boxes[muszerek::kSuitabilityCount] = {cbA1, cbA2, cbA3, cbA4, cbA5, cbB1, cbB2, cbAdmin};
  // Positions run from 1, so 1 is cbA1, 6 is cbB1 and 8 is cbAdmin; a position out of range gives
  // null.
  return position >= 1 && position <= muszerek::kSuitabilityCount ? boxes[position - 1] : nullptr;
}

// A text shorter than eight reads '0' where it has no character.
void TfrmMuszerek::SetSuitabilityBoxes(const std::string& text) {
  // Each setChecked that changes a box fires its toggled handler. Without the flag those handlers
  // would rewrite ebMus_Alk while the boxes are still being brought into line with the text.
  FSettingBoxes = true;
  for (int position = 1; position <= muszerek::kSuitabilityCount; ++position)
    SuitabilityBox(position)->setChecked(muszerek::Suitable(text, position));
  FSettingBoxes = false;
}

// Takes the row's key in FItems, not its position in the list. It works from the rows already in
// memory, so aCancelExecute can use it to drop typed values without reading the database.
int TfrmMuszerek::ShowItem(int row) {
  if (FHidden) return 0;
  const auto found = FItems.find(row);
  if (found == FItems.end()) return 0;
  const muszerek::Item& item = found->second;
  const auto value = [&item](const char* key) { return muszerek::Value(item, key); };
  ebMus_Gyart->SetText(value("MUS_GYART"));
  ebMus_Tip->SetText(value("MUS_TIP"));
  ebMus_Chk->SetText(value("MUS_CHK"));
  ebMus_Gyarisz->SetText(value("MUS_GYARISZ"));
  ebMus_Jovhsz->SetText(value("MUS_JOVHSZ"));
  ebMus_Kffengsz->SetText(value("MUS_KFFENGSZ"));
  // A kind that matches none leaves the box empty, never the previous instrument's kind.
  int kindIndex = -1;
  // The instrument holds only the kind's MUF_ID, and the sorted combo box does not follow the
  // order of FKinds. The search therefore goes from the identifier to the kind's name and from the
  // name to the item's index.
  for (const auto& [kindRow, kind] : FKinds) {
    if (muszerek::Value(kind, "MUF_ID") != value("MUF_ID")) continue;
    const std::string name = muszerek::Value(kind, "MUF_NEV");
    for (int i = 0; i < cbMuf->ItemCount() && kindIndex < 0; ++i)
      if (cbMuf->ItemText(i) == name) kindIndex = i;
    break;
  }
  cbMuf->SetItemIndex(kindIndex);
  cbAktiv->setChecked(value("MUS_AKTIV") == "1");
  ebMus_Alk->SetText(value("MUS_ALK"));
  SetSuitabilityBoxes(value("MUS_ALK"));
  try {
    RegisterShowDay(dtpMus_Hitelerv, value("MUS_HITELERV"));
    // The name goes in before the address fields, so the address stored with the instrument is
    // written last and stands even if setting the name filled in an institute's fixed address. The
    // same order is kept for the firm below.
    cbHitIntezet->SetText(value("MUS_HITINTEZET"));
    ebHirsz->SetText(value("HIRSZ"));
    ebHTelep->SetText(value("HTELEP"));
    ebHKozter->SetText(value("HKOZTER"));
    ebHHsz->SetText(value("HHSZ"));
    ebMus_Hitvegzo->SetText(value("MUS_HITVEGZO"));
    cbKalibraloCeg->SetText(value("MUS_PONTCEG"));
    ebMus_Pontvegzo->SetText(value("MUS_PONTVEGZO"));
    RegisterShowDay(dtpMus_Kalib_Veg, value("MUS_KALIB_VEG"));
    ebPirsz->SetText(value("PIRSZ"));
    ebPTelep->SetText(value("PTELEP"));
    ebPKozter->SetText(value("PKOZTER"));
    ebPHsz->SetText(value("PHSZ"));
  } catch (...) {
    // A control that cannot take its value leaves the rest as they were.
  }
  return 0;
}

// Sets the starting values of a new instrument: the first kind in the list, active, suitable for
// nothing, and today in both date pickers. The other fields are emptied.
int TfrmMuszerek::ClearItem() {
  for (vcl::TEdit* edit : {ebMus_Gyart, ebMus_Tip, ebMus_Chk, ebMus_Gyarisz, ebMus_Jovhsz, ebMus_Kffengsz})
    edit->SetText("");
  if (cbMuf->ItemCount() > 0) cbMuf->SetItemIndex(0);
  cbAktiv->setChecked(true);
  ebMus_Alk->SetText("00000000");
  SetSuitabilityBoxes("00000000");
  try {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    TDateTime today(0);
    // The C library counts years from 1900 and months from 0: for March 2024 it gives 124 and 2,
    // which become 2024 and 3. The time parts stay 0, as the pickers deal in whole days.
    TryEncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0, 0, 0, 0, today);
    dtpMus_Hitelerv->SetDate(today);
    cbHitIntezet->SetText("");
    for (vcl::TEdit* edit : {ebHirsz, ebHTelep, ebHKozter, ebHHsz, ebMus_Hitvegzo}) edit->SetText("");
    cbKalibraloCeg->SetText("");
    ebMus_Pontvegzo->SetText("");
    dtpMus_Kalib_Veg->SetDate(today);
    for (vcl::TEdit* edit : {ebPirsz, ebPTelep, ebPKozter, ebPHsz}) edit->SetText("");
  } catch (...) {
    // As in ShowItem: the controls set so far keep their new values.
  }
  return 0;
}

void TfrmMuszerek::cbSuitabilityClick(int position) {
  if (FSettingBoxes) return;
  QCheckBox* box = SuitabilityBox(position);
  if (box == nullptr) return;
  // Only the clicked position is passed on together with the current text, so the edit itself
  // carries the state from one click to the next and is what TypedValues later reads.
  ebMus_Alk->SetText(muszerek::SetSuitability(ebMus_Alk->Text(), position, box->isChecked()));
}

void TfrmMuszerek::cbHitIntezetChange() {
  const int index = cbHitIntezet->ItemIndex();
  // The combo box also accepts typed names. The fixed address is filled in only when the index is
  // within the table and the text equals that entry's name; for any other name the address fields
  // keep what the clerk entered.
  if (index < 0 || index >= muszerek::kInstituteCount || cbHitIntezet->Text() != muszerek::kInstitutes[index].name)
    return;
  const muszerek::FixedAddress& a = muszerek::kInstitutes[index];
  ebHirsz->SetText(a.postalCode);
  ebHTelep->SetText(a.town);
  ebHKozter->SetText(a.street);
  ebHHsz->SetText(a.houseNumber);
}

void TfrmMuszerek::cbKalibraloCegChange() {
  const int index = cbKalibraloCeg->ItemIndex();
  // The same rule as for the institutes, against the table of firms.
  if (index < 0 || index >= muszerek::kFirmCount || cbKalibraloCeg->Text() != muszerek::kFirms[index].name) return;
  const muszerek::FixedAddress& a = muszerek::kFirms[index];
  ebPirsz->SetText(a.postalCode);
  ebPTelep->SetText(a.town);
  ebPKozter->SetText(a.street);
  ebPHsz->SetText(a.houseNumber);
}

bool TfrmMuszerek::CheckItem() {
  // An empty message means that the values pass. The check works on what the controls hold now,
  // not on the stored row.
  const std::string message = muszerek::CheckInstrument(TypedValues());
  if (message.empty()) return true;
  vcl::ShowMessage(message);
  return false;
}

// Collects the controls' contents for both the check and the save. Nothing is cached, so each call
// sees the current state of the form.
muszerek::InstrumentValues TfrmMuszerek::TypedValues() const {
  muszerek::InstrumentValues v;
  v.gyart = ebMus_Gyart->Text();
  v.tip = ebMus_Tip->Text();
  v.chk = ebMus_Chk->Text();
  v.gyarisz = ebMus_Gyarisz->Text();
  v.jovhsz = ebMus_Jovhsz->Text();
  v.kffengsz = ebMus_Kffengsz->Text();
  v.aktiv = cbAktiv->isChecked();
  v.alk = ebMus_Alk->Text();
  v.hitIntezet = cbHitIntezet->Text();
  v.hitvegzo = ebMus_Hitvegzo->Text();
  v.pontCeg = cbKalibraloCeg->Text();
  v.pontvegzo = ebMus_Pontvegzo->Text();
  v.hirsz = ebHirsz->Text();
  v.htelep = ebHTelep->Text();
  v.hkozter = ebHKozter->Text();
  v.hhsz = ebHHsz->Text();
  v.pirsz = ebPirsz->Text();
  v.ptelep = ebPTelep->Text();
  v.pkozter = ebPKozter->Text();
  v.phsz = ebPHsz->Text();
  // An empty picker arrives as 0, a filled one as yyyymmdd.
  v.hitelerv = RegisterDayValue(dtpMus_Hitelerv);
  v.kalibVeg = RegisterDayValue(dtpMus_Kalib_Veg);
  const int kind = cbMuf->ItemIndex();
  // With no kind selected, or a key no longer in FKinds, mufId keeps its initial value.
  if (kind >= 0) {
    const auto found = FKinds.find(cbMuf->ItemObject(kind));
    if (found != FKinds.end()) v.mufId = muszerek::Value(found->second, "MUF_ID");
  }
  return v;
}

bool TfrmMuszerek::SaveItem() {
  // Stays null for a new instrument; for a modified one it points at the row as last read. The
  // pointer leads into FItems, so it may be used only until LoadItems reads the register again.
  const muszerek::Item* existing = nullptr;
  if (!FNewItem) {
    const int index = lvItems->ItemIndex();
    if (index < 0) {
      vcl::ShowMessage("Nincs kiválasztott műszer!");
      return false;
    }
    const auto found = FItems.find(lvItems->ItemData(index));
    if (found == FItems.end()) return false;
    existing = &found->second;
  }
  const muszerek::SaveOutcome outcome = muszerek::SaveInstrument(FTrans, FNaplo, FAlap, TypedValues(), existing);
  // A refused save leaves the form in edit mode with everything typed still in place, so the clerk
  // can correct it and try again. A message is shown only if the outcome brings one.
  if (!outcome.stored) {
    if (!outcome.message.empty()) vcl::MessageBox(this, outcome.message, "Hiba", vcl::MB_OK | vcl::MB_ICONERROR);
    return false;
  }
  SetEditMode(false);
  // The list is rebuilt from the database rather than patched, so it shows what was really stored.
  // FillList then selects the first row, not the one just saved.
  LoadItems();
  FillList();
  return true;
}

void TfrmMuszerek::aFirstExecute() {
  if (lvItems->ItemCount() > 0) SelectPosition(0);
}

void TfrmMuszerek::aPrevExecute() {
  const int index = lvItems->ItemIndex();
  // Covers both the first row and no selection at all, where the index is negative.
  if (index > 0) SelectPosition(index - 1);
}

void TfrmMuszerek::aNextExecute() {
  const int index = lvItems->ItemIndex();
  // Without a selection there is no next row, so the negative index is refused as well as the last
  // one.
  if (index >= 0 && index < lvItems->ItemCount() - 1) SelectPosition(index + 1);
}

void TfrmMuszerek::aLastExecute() {
  if (lvItems->ItemCount() > 0) SelectPosition(lvItems->ItemCount() - 1);
}

void TfrmMuszerek::aNewExecute() {
  // Tells SaveItem to ignore the selected row. The list keeps its selection meanwhile, which lets
  // aCancelExecute bring that instrument back.
  FNewItem = true;
  ClearItem();
  SetEditMode(true);
}

void TfrmMuszerek::aModifyExecute() {
  // The fields already show the selected instrument, so they only need to be opened for typing.
  FNewItem = false;
  SetEditMode(true);
}

void TfrmMuszerek::aSaveExecute() {
  // The save is tried only when the check passes; if either fails, editing goes on.
  if (CheckItem() && SaveItem()) SetEditMode(false);
}

void TfrmMuszerek::aCancelExecute() {
  SetEditMode(false);
  const int index = lvItems->ItemIndex();
  // Puts the selected row's stored values back over the typed ones, after a modification and after
  // a new instrument alike.
  if (index >= 0) ShowItem(lvItems->ItemData(index));
}

namespace {

// Frame type 10's row: bound and shown view-only at creation and at every show; its close never
// asks.
const bool kMuszerekRowFilled = [] {
  kvq::FrameRow& row = kvq::FrameRows()[KVQ_FRAME_MUSZEREK];
  // A row that already has a constructor is left as it is.
  if (row.construct) return false;
  row.construct = []() -> QWidget* { return new TfrmMuszerek(); };
  row.prepareOnCreate = [](QWidget* frame) {
    auto* f = static_cast<TfrmMuszerek*>(frame);
    // A frame that cannot bind is not kept (KVQ_Init), and the host learns why.
    if (const int rc = f->SetDbHandler(gConnection); rc != 0)
      DbDescError::RaiseCall(gConnection, rc, QelErrPos("frm_Muszerek", "TfrmMuszerek::SetDbHandler", __LINE__));
    f->Init(true);
  };
  row.refresh = [](QWidget* frame) { static_cast<TfrmMuszerek*>(frame)->Init(true); };
  // Closing only hides the form, and HideFrame's result is always true; the next refresh makes it
  // react to the list again.
  row.closeRequest = [](QWidget* frame) { return static_cast<TfrmMuszerek*>(frame)->HideFrame(); };
  return true;
}();

}  // namespace
