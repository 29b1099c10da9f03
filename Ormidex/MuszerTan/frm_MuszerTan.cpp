// The instrument certificate frame: its controls built in one place, its lifecycle, its code
// lists, the copy of its header into the measurement map, the header and measurement-mode
// handlers, and the layout of the kind's measurement grids.
#include "frm_MuszerTan.h"

#include <algorithm>
#include <exception>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "DbIds/FixedIds.h"
#include "Ormidex/KvqExports.h"
#include "Ormidex/KvqFrames.h"
#include "Ormidex/KvqGlobals.h"
#include "MuszerTanRules.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/EditMask.h"
#include "Vcl/Exceptions.h"
#include "Vcl/Help.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/TQelActionList.h"
#include "Vcl/Text.h"
#include "Ormidex/dm_SharedModule.h"

namespace {

using muszertan::ModeList;
using muszertan::RecordList;

// Now() formats with this for both the start of the examination and DATUM, so either field is
// handed the time of day along with the day.
constexpr const char* kTimeFormat = "%Y.%m.%d. %H:%M:%S";

// The clock lives in a function-local static, so it exists from the first call whatever the order
// of static initialisation. It is handed out by reference because SetWorkstationClock assigns
// through it, and it serves the whole process rather than one frame. While the function is empty,
// Now() takes the system time.
std::function<std::time_t()>& Clock() {
  static std::function<std::time_t()> clock;
  return clock;
}

// A bare grid of one column and two rows. The fixed counts drop to 0 before the column count drops
// to 1, so a fixed column never takes up the only column. ClearGrid later gives it the heading row
// and column.
vcl::TStringGrid* Grid(QWidget* parent, const char* name) {
  auto* grid = measureframe::MeasureGrid(parent, name);
  grid->SetFixedRows(0);
  grid->SetFixedCols(0);
  grid->SetColCount(1);
  grid->SetRowCount(2);
  return grid;
}

std::string TextOf(const vcl::TEdit* edit) { return edit->Text(); }

}  // namespace

void TfrmMuszerTan::SetWorkstationClock(std::function<std::time_t()> clock) { Clock() = std::move(clock); }

// Builds the widgets and their handlers; the code lists are filled later. Before the frame is
// usable, SetDbHandler must open the tablespaces and then ClearForm must read the lists, in that
// order, as prepareOnCreate does at the end of the file.
TfrmMuszerTan::TfrmMuszerTan(QWidget* owner) : QWidget(owner) {
  setObjectName("frmMuszerTan");
  setWindowTitle("frmMuszerTan");
  setWindowFlags(Qt::FramelessWindowHint);
  resize(847, 719);
  setMinimumSize(706, 669);
  QFont small = font();
  small.setPixelSize(11);
  setFont(small);
  vcl::SetHelpContext(this, 4100);
  vcl::SetHelpKeyword(this, "IDH_A1");
  BuildActions();
  BuildControls();
}

TfrmMuszerTan::~TfrmMuszerTan() = default;

void TfrmMuszerTan::BuildActions() {
  ActionList1 = new TQelActionList("ActionList1", this);
  // Without the shared module the action list simply has no images; the actions work the same.
  if (dmSharedModule != nullptr) ActionList1->SetImages(dmSharedModule->ilSharedToolbar);
  AddActions({"Gépjármű keresés", "Mérés indítása", "Műszeres mérés indítása",
              "Rendeleti határértékek táblázata a jármű paramétereinek függvényében"});
  WireActions(this);
  aRendszam->OnUpdate = [this](vcl::TAction*) { aRendszamUpdate(); };
}

// Lays out the toolbar, the pages and the remark panel from top to bottom. The shared builders get
// the addresses of members and fill them in, so a member such as tsMuszer or gbMegjegyzesek may be
// used only after the builder that makes it. The handlers under Events come last because they
// reach into the grids, the memos and the boxes.
void TfrmMuszerTan::BuildControls() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  BuildToolBar(this, outer, {nullptr, false, true, true, &pmiVin, "pmiVin"});
  QVBoxLayout* measure =
      BuildPages(this, outer,
                 {&gbAlapadatok, "gbAlapadatok", &lTanAdo, &lTanFajta, &gbUgyfeladatok, "gbUgyfeladatok",
                  &gbGepjarmuadatok, "gbGepjarmuadatok", &gbAdatforras, "gbAdatforras", nullptr, &gbOsszesen,
                  "gbOsszesen", &gbSzubjektiv, "gbSzubjektiv", false, "9999999;0;_", 7});
  meGjKmSzamlalo->QelOnValidate = [this](const std::string& text, int& pos) {
    return meGjKmSzamlaloQelOnValidate(text, pos);
  };
  meGjKmSzamlalo->OnChange = [this] { meGjKmSzamlaloChange(); };
  qelsgAlap = Grid(tsMuszer, "qelsgAlap");
  qelsgLambda = Grid(tsMuszer, "qelsgLambda");
  // The grids whose left cells are read: numbers are typed freely and read when the cell is left.
  qelsgAlap->SetTypesNumbersFreely(true);
  qelsgLambda->SetTypesNumbersFreely(true);
  qelsgLambda->setFixedHeight(164);
  qelsgHiba = Grid(tsMuszer, "qelsgHiba");
  qelsgHiba->setFixedHeight(104);
  qelsgOBD = Grid(tsMuszer, "qelsgOBD");
  qelsgOBD->setFixedHeight(103);
  // Only the base grid has a stretch factor. The other three have fixed heights, so extra window
  // height goes to the base grid, and so does the space of a grid that FillGrid hides.
  measure->addWidget(qelsgAlap, 1);
  measure->addWidget(qelsgLambda);
  measure->addWidget(qelsgHiba);
  measure->addWidget(qelsgOBD);
  PageControl1->addTab(tsMuszer, vcl::ToQt("Műszeres mérés"));

  // The remarks below the pages.
  QHBoxLayout* memoBox = BuildRemarkPanel(this, outer, &pMegjegyzesek, "pMegjegyzesek", "Megjegyzések");
  Splitter1 = new QSplitter(Qt::Horizontal, gbMegjegyzesek);
  Splitter1->setObjectName("Splitter1");
  // Together with the minimum width of 200 on both memos, this keeps the clerk from dragging
  // either one out of sight.
  Splitter1->setChildrenCollapsible(false);
  mMegjegyzes = new QPlainTextEdit(Splitter1);
  mMegjegyzes->setObjectName("mMegjegyzes");
  mMegjegyzes->setMinimumWidth(200);
  mMuszeresMegjegyzes = new QPlainTextEdit(Splitter1);
  mMuszeresMegjegyzes->setObjectName("mMuszeresMegjegyzes");
  mMuszeresMegjegyzes->setReadOnly(true);
  mMuszeresMegjegyzes->setMinimumWidth(200);
  memoBox->addWidget(Splitter1);

  // Events.
  cbTanAdo->OnChange = [this] { cbTanAdoChange(); };
  cbTanFajta->OnChange = [this] { cbTanFajtaChange(); };
  cbTanFajta->installEventFilter(this);
  cbDbAzon->OnChange = [this] { cbDbAzonChange(); };
  eGk->OnChange = [this] { eGkChange(); };
  eMotorho->OnChange = [this] { eMotorhoChange(); };
  // These handlers hang directly on Qt signals, and Qt does not support exceptions thrown out of a
  // slot, so each is wrapped.
  connect(mMegjegyzes, &QPlainTextEdit::textChanged, this, vcl::Guarded([this] { mMegjegyzesChange(); }));
  connect(mMuszeresMegjegyzes, &QPlainTextEdit::textChanged, this, vcl::Guarded([this] { mMegjegyzesChange(); }));
  connect(PageControl1, &QTabWidget::currentChanged, this, vcl::Guarded([this] { PageControl1Change(); }));
  cbB1FustolesBes->OnChange = [this] { cbB1FustolesBesChange(); };
  cbB1SpecFord->OnChange = [this] { cbB1SpecFordChange(); };
  cbA4LambdaSzonda->OnChange = [this] { cbA4LambdaSzondaChange(); };
  cbVakuum->OnChange = [this] { cbVakuumChange(); };
  cbFHP->OnChange = [this] { cbFHPChange(); };
  qelsgAlap->OnSelectCell = [this](int c, int r, bool& can) { qelsgAlapSelectCellEx(c, r, can); };
  qelsgLambda->OnSelectCell = [this](int c, int r, bool& can) { qelsgLambdaSelectCellEx(c, r, can); };
  qelsgOBD->OnSelectCell = [this](int c, int r, bool& can) { qelsgOBDSelectCellEx(c, r, can); };
  qelsgHiba->OnSelectCell = [this](int c, int r, bool& can) { qelsgHibaSelectCellEx(c, r, can); };
  qelsgAlap->OnExit = [this] { qelsgAlapExit(); };
  qelsgLambda->OnExit = [this] { qelsgLambdaExit(); };
  qelsgAlap->OnGetEditMask = [this](int c, int r, std::string& v) { qelsgAlapGetEditMask(c, r, v); };
  qelsgLambda->OnGetEditMask = [this](int c, int r, std::string& v) { qelsgLambdaGetEditMask(c, r, v); };
  qelsgHiba->OnGetEditMask = [this](int c, int r, std::string& v) { qelsgHibaGetEditMask(c, r, v); };
  qelsgOBD->OnGetEditMask = [this](int c, int r, std::string& v) { qelsgOBDGetEditMask(c, r, v); };
  qelsgLambda->OnGetEditText = [this](int c, int r, std::string& v) { qelsgLambdaGetEditText(c, r, v); };
  qelsgAlap->OnKeyPress = [this](char& key) { qelsgAlapKeyPress(key); };
  qelsgLambda->OnKeyPress = [this](char& key) { qelsgLambdaKeyPress(key); };
  qelsgHiba->OnKeyPress = [this](char& key) { qelsgHibaKeyPress(key); };
  qelsgOBD->OnKeyPress = [this](char& key) { qelsgOBDKeyPress(key); };
  // A refused serial number leaves the grid's event as an exception: the kit reports it.
  qelsgAlap->OnSetEditText = [this](int c, int r, const std::string& v) {
    vcl::GuardedRun([&] { qelsgAlapSetEditText(c, r, v); });
  };
  qelsgLambda->OnSetEditText = [this](int c, int r, const std::string& v) {
    vcl::GuardedRun([&] { qelsgLambdaSetEditText(c, r, v); });
  };
  qelsgHiba->OnSetEditText = [this](int c, int r, const std::string& v) { qelsgHibaSetEditText(c, r, v); };
  qelsgOBD->OnSetEditText = [this](int c, int r, const std::string& v) { qelsgOBDSetEditText(c, r, v); };
  lvSzubjektiv->OnDblClick = [this] { lvSzubjektivDblClick(); };
  lvSzubjektiv->installEventFilter(this);
  cbSzubjEredmeny->OnChange = [this] { cbSzubjEredmenyChange(); };
}

// Turns two Qt key presses into the numeric key codes the handlers expect: Space on the subjective
// list becomes 32 and Return on the kind box becomes 13. Returning true swallows the key, so the
// widget does not also act on it. Other events go on to QWidget.
bool TfrmMuszerTan::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lvSzubjektiv && event->type() == QEvent::KeyPress) {
    int key = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space ? 32 : 0;
    if (key == 32) {
      lvSzubjektivKeyDown(key);
      return true;
    }
  }
  if (watched == cbTanFajta && event->type() == QEvent::KeyPress) {
    int key = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ? 13 : 0;
    if (key == 13) {
      cbTanFajtaKeyDown(key);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// --- Lifecycle ---

int TfrmMuszerTan::SetDbHandler(int connection) {
  FDbDescMap.SetConnection(connection);
  // A failed open returns before the descriptors are copied or the models initialised, so they
  // stay as they were.
  if (!FDbDescMap.OpenAllTablespaces()) return 10004;
  // The three descriptors serve different tables here: NOXKALAP has the employees (DOLGOZO),
  // NOXKNAPLO the vehicles (GEPJARMU), and NOXKMUSZER the mode tables and the subjective results.
  FDbAlap = *FDbDescMap.GetDescriptor("NOXKALAP");
  FDbNaplo = *FDbDescMap.GetDescriptor("NOXKNAPLO");
  FDbMuszer = *FDbDescMap.GetDescriptor("NOXKMUSZER");
  FMuszMap.Init(static_cast<int32_t>(connection));
  FTanusBase.Init(static_cast<int32_t>(connection));
  return 0;
}

// With keepVehicle true, as on a change of kind, the issuer list, the kind list, the owner and
// vehicle fields and the remarks survive. With false, as for a new certificate, they go too.
// Either way the odometer, the mode choices, the subjective list, the grids and the map are
// emptied. It reads the database lists, so SetDbHandler must have succeeded first.
void TfrmMuszerTan::ClearForm(bool keepVehicle) {
  vcl::SetHelpContext(this, 4100);
  if (!keepVehicle) {
    FillIssuers(cbTanAdo, ids::noxkalap::DOLGOZO_TIPUS::kIssuer, FIssuers);
    cbTanFajta->ClearItems();
    for (vcl::TEdit* edit : {eUfNev, eUfIrszam, eUfTelepules, eUfKozter, eUfHazszam}) edit->SetText("");
    cbUfJogiSzemely->setChecked(false);
    for (vcl::TEdit* edit :
         {eGjRendszam, eGjAlvazszam, eGjGyartmany, eGjTipus, eGjKivitel, eGjJarmuFajta, eGjHajtoanyag,
          eGjGyartmanyKodszam, eGjTipusKodszam, eGjMotorkod, eGjKVO, eGjMKK, eGjBES, eGjHasznalat, eGjGyartasiEv,
          eGjForgHelyezes, eGjTeljesitmeny, eGjHengerurtartalom, eGjMegengOsszesTomeg})
      edit->SetText("");
    mMegjegyzes->clear();
    mMuszeresMegjegyzes->clear();
  }
  meGjKmSzamlalo->SetText("");
  eMotorho->SetText("");
  FCanSaveAsPassed = false;
  // These ids mirror the choices in the mode boxes. They are cleared together with the refill
  // below, which leaves each box without a selection, so an id never outlives the choice it came
  // from.
  FSmokeClassId.clear();
  FLambdaModeId.clear();
  FIgnitionModeId.clear();
  FIgnitionPlaceId.clear();
  FSpecRpmId.clear();
  FillModeCombo(cbB1FustolesBes, "FUSTOLES_BESOROLAS", "FB", FSmokeClassList);
  FillModeCombo(cbA4LambdaSzonda, "LAMBDA_MERESI_MOD", "LMM", FLambdaModeList);
  FillModeCombo(cbVakuum, "ALAPELOGYUJTAS_ERTEK", "A_E", FIgnitionModeList);
  FillModeCombo(cbFHP, "ALAPELOGYUJTAS_FHP", "A_FHP", FIgnitionPlaceList);
  FillModeCombo(cbB1SpecFord, "SPEC_FORD", "SPEC_FORD", FSpecRpmList);
  FillSubjFinalResults(cbSzubjEredmeny, FSubjFinalResults);
  LoadSubjResults(FSubjResults);
  FillDataSources();
  // Controls that belong to particular kinds start hidden. ShowKindControls shows them again for a
  // kind it knows and changes nothing for one it does not, so after this step an unknown kind
  // leaves them hidden.
  for (QWidget* control : std::initializer_list<QWidget*>{cbA4LambdaSzonda, lA4LambdaSzonda, cbB1FustolesBes,
                                                          lB1FustolesBes, cbB1SpecFord, lB1SpecFord, gbVakuum})
    control->hide();
  lvSzubjektiv->ClearItems();
  for (vcl::TStringGrid* grid : {qelsgAlap, qelsgOBD, qelsgLambda, qelsgHiba}) ClearGrid(grid);
  FMuszMap.Clear();
  SetTabShown(tsSzubjektiv, false);
  SetTabShown(tsMuszer, false);
  aLimitShow->SetEnabled(false);
  aBegin->SetEnabled(false);
  // The limit view's action stays out of sight while the library has no such view.
  const kvq::FrameRow& limits = kvq::FrameRows()[kvq::kSlotLimitView];
  aLimitShow->SetVisible(frmLimitView != nullptr && static_cast<bool>(limits.showLimits));
  if (cbTanAdo->isVisible() && PageControl1->currentWidget() == tsMuszer) cbTanAdo->setFocus();
  // From here on UpdateMuszMap again copies the texts of the kind and issuer boxes into the map.
  FA3SwitchedSinceClear = false;
}

// Returns false when the clerk chooses to stay, and the frame then remains open. aBreakUpdate runs
// first so that aBreak's enabled state reflects the present moment; that state decides whether
// there is anything to lose and so whether to ask.
bool TfrmMuszerTan::HideFrame() {
  // The limit view is a stay-on-top window and would cover the question below.
  HideLimitView();
  aBreakUpdate();
  if (aBreak->Enabled()) {
    const int answer = vcl::MessageBox(this, "Az ablak bezárásával az eddig felvitt adatok elvesznek. Folytatja?",
                                       "Ablak bezárás", vcl::MB_YESNO | vcl::MB_ICONWARNING | vcl::MB_DEFBUTTON2);
    if (answer != vcl::IDYES) return false;
    // An error while interrupting is reported by Guarded and goes no further, so the frame is
    // still hidden and the vehicle's record lock still released.
    Guarded([this] { EditInterrupt(); });
  }
  hide();
  RdmTable vehicles(FDbNaplo, "GEPJARMU");
  // -1 means no lock is held. Setting it back afterwards keeps a second close from unlocking the
  // same record again.
  if (FVehicleLock != -1) vehicles.UnlockRecord(FVehicleLock);
  FVehicleLock = -1;
  return true;
}

void TfrmMuszerTan::SetLogLevel(int level) { FMuszMap.SetLogLevel(level); }

void TfrmMuszerTan::SetPlv6Kdb(Abs2kdb* link) { FMuszMap.CarDataLink = link; }

// --- Code lists ---

int TfrmMuszerTan::FillIssuers(vcl::TComboBox* combo, const std::string& group, RecordList& issuers) {
  // The box is emptied before the read, so when the read fails it stays empty and no old issuer
  // can be picked.
  combo->ClearItems();
  const int rc = muszertan::ReadIssuers(FTanusBase, group, issuers);
  if (rc != 0) return rc;
  for (const auto& [key, record] : issuers) {
    const auto name = record.find("DOL_NEV");
    // The item's object is the record's key in `issuers`; cbTanAdoChange goes back through it to
    // DOL_ID. A record without a name still gets an item, with an empty caption.
    combo->AddItem(name == record.end() ? std::string() : name->second, static_cast<int32_t>(key));
  }
  return 0;
}

// Refills the kind box for a fuel and environment class and forgets the earlier choice, since
// FTafId referred to the old list. Keys are handed out from 0 in reading order: three kinds get 0,
// 1 and 2, each stored both as the item's object and in FCertificateKinds. The kind is therefore
// found by key and not by its position in the box.
int TfrmMuszerTan::FillCertificateKinds(vcl::TComboBox* combo, const std::string& haId, const std::string& kvoId) {
  combo->ClearItems();
  FTafId.clear();
  FA3Switched = false;
  FCertificateKinds.clear();
  SetTabShown(tsSzubjektiv, false);
  std::vector<muszertan::KindItem> kinds;
  const int rc = muszertan::ReadCertificateKinds(FTanusBase, haId, kvoId, kinds);
  if (rc != 0) return rc;
  long key = 0;
  for (const muszertan::KindItem& kind : kinds) {
    combo->AddItem(kind.caption, static_cast<int32_t>(key));
    FCertificateKinds[key++] = kind.tafId;
  }
  return 0;
}

int TfrmMuszerTan::LoadSubjResults(RecordList& results) { return muszertan::ReadSubjResults(FDbMuszer, results); }

int TfrmMuszerTan::FillSubjFinalResults(vcl::TComboBox* combo, RecordList& results) {
  combo->ClearItems();
  const int rc = muszertan::ReadSubjFinalResults(FDbMuszer, results);
  // The loop is not const because operator[] adds an empty SZUV_NEV to a record that lacks it,
  // which then shows as an empty caption.
  for (auto& [key, record] : results) combo->AddItem(record["SZUV_NEV"], static_cast<int32_t>(key));
  return rc;
}

int TfrmMuszerTan::FillDataSources() {
  cbDbAzon->ClearItems();
  FDataSources.clear();
  eGk->SetText("");
  std::vector<muszertan::DataSourceItem> items;
  muszertan::ReadDataSources(FDbDescMap, items);
  for (const muszertan::DataSourceItem& item : items) {
    // Unlike the other boxes, this one is looked up by item index and not by the item's object.
    // The box must therefore keep its items in the order they were added: sorting would shift the
    // indexes and pair a caption with another source's version.
    const int index = cbDbAzon->AddItem(item.caption, 0);
    FDataSources[index] = {item.source, item.version};
  }
  return 0;
}

int TfrmMuszerTan::FillModeCombo(vcl::TComboBox* combo, const std::string& tableName, const std::string& prefix,
                                 ModeList& rowList) {
  combo->ClearItems();
  const int rc = muszertan::ReadModeTable(FDbMuszer, tableName, prefix, rowList);
  for (const auto& [key, row] : rowList) combo->AddItem(row.caption, static_cast<int32_t>(key));
  // No mode is preselected. The clerk has to choose one, and until then the completeness check
  // sees the box as unanswered.
  combo->SetItemIndex(-1);
  return rc;
}

// --- The header into the map ---

std::string TfrmMuszerTan::Now() const {
  const std::time_t now = Clock() ? Clock()() : std::time(nullptr);
  qelDate::QelDateTime stamp;
  stamp.FromUnixTime(now);
  return stamp.Format(kTimeFormat, true);
}

// The central step after a change in the header. With `reload` it first loads the kind's
// definition into the map, stamps the start time and fills the grids; without it the loaded kind
// stays. Both ways it then copies the whole header into the map and shows or hides the subjective
// page by completeness. A failed load returns early, leaving the header copy and the pages
// untouched.
void TfrmMuszerTan::UpdateMuszMap(bool reload) {
  std::string err;
  if (reload) {
    if (!FTafId.empty()) {
      // The model empties the map before it loads: a failed load gets the earlier map back.
      QelMuszMap before;
      before = FMuszMap;
      if (FMuszMap.LoadCertificateKind(FTafId, &err) != 0) {
        FMuszMap = before;
        if (frmLimitView != nullptr) frmLimitView->hide();
        vcl::ShowMessage(err);
        return;
      }
    }
    // The limits are applied before the grids are filled, so the grids show the map with them in
    // place.
    FMuszMap.ApplyLambdaCarDataLimits(false);
    FillAllGrids();
    // The times are set only on a reload; later header edits do not move the start of the
    // examination.
    FMuszMap.SetValue("FELULVIZSG_KEZDET", Now(), &err);
    FMuszMap.SetValue("DATUM", Now(), &err);
  }
  // Once the certificate has been switched to A3, the names already in the map must stand, so the
  // box texts no longer overwrite them until ClearForm resets the flag.
  if (!FA3SwitchedSinceClear) {
    FMuszMap.SetValue("MERESVEZERLO_PRG_SORSZAM", cbTanFajta->Text(), &err);
    FMuszMap.SetValue("TANUSITVANYADO_NEV", cbTanAdo->Text(), &err);
  }
  StoreIssuer();
  StoreDataSource();

  // A plain copy of what the frame shows, so that the choice of fields and their order can live in
  // HeaderFields without any widget. Ids and codes such as FHaId or FKvoKod come from members,
  // because the edits hold only the readable text.
  muszertan::HeaderTexts t;
  t.legalPerson = cbUfJogiSzemely->isChecked();
  t.odometer = meGjKmSzamlalo->Text();
  t.power = TextOf(eGjTeljesitmeny);
  t.displacement = TextOf(eGjHengerurtartalom);
  t.maxMass = TextOf(eGjMegengOsszesTomeg);
  t.ownerPostcode = TextOf(eUfIrszam);
  t.ownerCity = TextOf(eUfTelepules);
  t.ownerStreet = TextOf(eUfKozter);
  t.ownerHouse = TextOf(eUfHazszam);
  t.ownerName = TextOf(eUfNev);
  t.regNumber = TextOf(eGjRendszam);
  t.vin = TextOf(eGjAlvazszam);
  t.make = TextOf(eGjGyartmany);
  t.type = TextOf(eGjTipus);
  t.variant = TextOf(eGjKivitel);
  t.vehicleKind = TextOf(eGjJarmuFajta);
  t.vehicleKindId = FGjfId;
  t.fuel = TextOf(eGjHajtoanyag);
  t.fuelId = FHaId;
  t.makeCode = TextOf(eGjGyartmanyKodszam);
  t.typeCode = TextOf(eGjTipusKodszam);
  t.engineCode = TextOf(eGjMotorkod);
  t.engineNumber = FGjMotorszam;
  t.envClass = TextOf(eGjKVO);
  t.envClassId = FKvoId;
  t.envClassCode = FKvoKod;
  t.mixture = TextOf(eGjMKK);
  t.mixtureId = FMkkId;
  t.mixtureCode = FMkkKod;
  t.operation = TextOf(eGjBES);
  t.operationId = FBesId;
  t.use = TextOf(eGjHasznalat);
  t.useId = FSzhId;
  t.year = TextOf(eGjGyartasiEv);
  t.firstRegistration = TextOf(eGjForgHelyezes);
  t.remark = measureframe::MemoText(mMegjegyzes);
  t.visualResult = FSzuvNev;
  t.visualResultId = FSzuvId;
  for (const auto& [field, value] : muszertan::HeaderFields(t)) FMuszMap.SetValue(field.c_str(), value, &err);

  // Checked after the header is in the map, so the lists and grids filled below already see the
  // new values.
  const bool complete = IsHeaderComplete();
  SetTabShown(tsSzubjektiv, complete);
  if (complete) {
    FillSubjList();
    cbSzubjEredmenyChange();
    FillAllGrids();
  } else {
    SetTabShown(tsMuszer, false);
    aLimitShow->SetEnabled(false);
  }
}

// Looks up the chosen issuer's number by FDolId and stores it. An employee who is not found gives
// an empty number and counts as success. A database error is shown with its code and position and
// returns 1.
int TfrmMuszerTan::StoreIssuer() {
  std::string err;
  try {
    RdmTable employees(FDbAlap, "DOLGOZO");
    employees["DOL_ID"] = FDolId;
    const std::string number = employees.Find("DOL_ID") ? static_cast<std::string>(employees["DOL_AZONOSITO"]) : "";
    FMuszMap.SetValue("TANUSITVANYADO_AZON", number, &err);
    return 0;
  } catch (const QelExceptBase& e) {
    const std::string position = e.FormatPosition("Modul:\t%s\nEljárás:\t%s\nSor:\t%d");
    std::string text = std::string(e.what()) +
                       "\n-------------------------------------------------\n\nKiegészítő információk:\nHibakód:\t" +
                       std::to_string(e.GetCode()) + "\n" + position;
    // The box's buffer held 511 characters of the system's text.
    if (text.size() > 511) text.resize(511);
    vcl::MessageBox(nullptr, text, "Hiba történt!", vcl::MB_OK | vcl::MB_ICONERROR | vcl::MB_TOPMOST);
    // The number is blanked so that the map does not keep the one of a previously chosen issuer.
    FMuszMap.SetValue("TANUSITVANYADO_AZON", "", &err);
    return 1;
  }
}

// No selection is a valid state: both fields are blanked and the result is true. False is returned
// only when the selected index has no entry in FDataSources, and then nothing is written.
// cbDbAzonChange turns that into an error message, StoreDataSource into the code 10002.
bool TfrmMuszerTan::WriteDataSource() {
  std::string err;
  const int index = cbDbAzon->ItemIndex();
  if (index < 0) {
    FMuszMap.SetValue("ADATBAZIS", "", &err);
    FMuszMap.SetValue("VERZIOSZAM", "", &err);
    return true;
  }
  const auto entry = FDataSources.find(index);
  if (entry == FDataSources.end()) return false;
  FMuszMap.SetValue("ADATBAZIS", entry->second.first, &err);
  FMuszMap.SetValue("VERZIOSZAM", entry->second.second, &err);
  return true;
}

// Returns 1 when the source and the identifier are stored. With 10002 the identifier is not
// written either.
int TfrmMuszerTan::StoreDataSource() {
  if (!WriteDataSource()) return 10002;
  std::string err;
  FMuszMap.SetValue("GK_AZONOSITO_SZAM", eGk->Text(), &err);
  return 1;
}

// --- Header fields ---

void TfrmMuszerTan::Guarded(const std::function<void()>& handler) {
  // Exceptions from the handler end here, so code after a Guarded call still runs;
  // cbTanFajtaChange relies on that to restore the cursor. The specific types stand before
  // std::exception so that it cannot take them first.
  try {
    handler();
  } catch (const vcl::Exception& e) {
    if (frmLimitView != nullptr) frmLimitView->hide();
    vcl::Application::Instance().ShowException(e.Message());
  } catch (const QelExceptBase& e) {
    vcl::MessageBox(this, e.what(), "Hiba", vcl::MB_OK | vcl::MB_ICONERROR);
  } catch (const std::exception& e) {
    vcl::MessageBox(this, e.what(), "Hiba", vcl::MB_OK | vcl::MB_ICONERROR);
  } catch (...) {
    vcl::MessageBox(this, "Ismeretlen hiba!", "Hiba", vcl::MB_OK | vcl::MB_ICONERROR);
  }
}

void TfrmMuszerTan::cbTanAdoChange() {
  // Cleared up front, so that no selection, an unknown key or a record without DOL_ID leaves no
  // issuer instead of the previous one.
  FDolId.clear();
  const int index = cbTanAdo->ItemIndex();
  if (index >= 0) {
    const auto entry = FIssuers.find(cbTanAdo->ItemObject(index));
    if (entry != FIssuers.end()) {
      const auto id = entry->second.find("DOL_ID");
      if (id != entry->second.end()) FDolId = id->second;
    }
  }
  UpdateMuszMap(false);
}

// The box already shows the new kind when this runs. If a test is under way the clerk is asked
// first, and a refusal puts the former kind back. Otherwise the form is cleared around the kept
// vehicle, the kind is resolved through its key, its controls are shown and its definition is
// loaded.
void TfrmMuszerTan::cbTanFajtaChange() {
  // Qt stacks override cursors, so this call must be paired with exactly one restore. The early
  // return below leaves only the lambda, so the restore after Guarded is reached on that path too.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Guarded([this] {
    aBreakUpdate();
    if (aBreak->Enabled() && TabShown(tsSzubjektiv)) {
      HideLimitView();
      const bool yes = vcl::MessageBox(this, "Biztos, hogy megszakítja a vizsgálatot?", "Kérdés",
                                       vcl::MB_YESNO | vcl::MB_ICONQUESTION) == vcl::IDYES;
      // Without a certificate number the test stays open: the change is refused as after No.
      if (!(yes && InterruptForKindChange())) {
        if (RestoreKindChoice()) return;
        // The list lacks the kind under way: the test cannot stay open under another kind.
        if (!yes) InterruptForKindChange();
      }
    }
    // True keeps the kind box filled and its selection in place, which the lookup below depends
    // on. It must also come before ShowKindControls, because it hides the very controls that call
    // shows.
    ClearForm(true);
    FTafId.clear();
    const int index = cbTanFajta->ItemIndex();
    if (index >= 0) {
      const auto entry = FCertificateKinds.find(cbTanFajta->ItemObject(index));
      if (entry != FCertificateKinds.end()) FTafId = entry->second;
    }
    FA3Switched = false;
    ShowKindControls(FTafId);
    UpdateMuszMap(true);
  });
  QApplication::restoreOverrideCursor();
}

void TfrmMuszerTan::ShowKindControls(const std::string& tafId) {
  muszertan::KindControls c;
  if (!muszertan::KindControlsOf(tafId, c)) return;
  lA4LambdaSzonda->setVisible(c.lambdaProbe);
  cbA4LambdaSzonda->setVisible(c.lambdaProbe);
  for (QWidget* control : std::initializer_list<QWidget*>{lB1FustolesBes, cbB1FustolesBes, lB1SpecFord, cbB1SpecFord})
    control->setVisible(c.smokeAndRpm);
  gbVakuum->setVisible(c.ignitionBox);
  gbMotorolaj->setVisible(c.alternativeText);
  vcl::SetHelpContext(this, c.helpContext);
}

void TfrmMuszerTan::cbTanFajtaKeyDown(int& key) {
  if (key == 13) aRendszam->Execute();
}

void TfrmMuszerTan::PageControl1Change() {
  QWidget* page = PageControl1->currentWidget();
  if (page == tsAlap || page == tsSzubjektiv || page == tsMuszer) PageControl1->setFocus();
  // Read afresh from the map each time the page opens, since values may have changed while another
  // page was in front.
  if (page == tsMuszer) tsMuszerShow();
}

void TfrmMuszerTan::meGjKmSzamlaloChange() {
  std::string err;
  // UpdateMuszMap also reviews the pages, so typing or deleting the odometer can show or hide the
  // subjective page at once.
  FMuszMap.SetValue("KM_ALLAS", meGjKmSzamlalo->Text(), &err);
  UpdateMuszMap(false);
}

// The edit text still carries the mask's placeholders, so the mask first extracts the value and
// the rule then judges that. An empty odometer is accepted here, so the clerk can leave the field;
// only the completeness check waits for it.
bool TfrmMuszerTan::meGjKmSzamlaloQelOnValidate(const std::string& editText, int&) {
  return muszertan::IsOdometerText(meGjKmSzamlalo->Mask().ValueFromEditText(editText));
}

void TfrmMuszerTan::cbDbAzonChange() {
  Guarded([this] {
    // Checked here before UpdateMuszMap, which ignores StoreDataSource's result; otherwise an
    // unknown source would go unreported. The exception skips the update and Guarded shows it.
    if (!WriteDataSource())
      throw QelExceptBaseArg("Adatszinkronizációs hiba!",
                             QelErrPos(__FILE__, "TfrmMuszerTan::cbDbAzonChange", __LINE__), StrVector());
    UpdateMuszMap(false);
  });
}

void TfrmMuszerTan::eGkChange() {
  Guarded([this] {
    std::string err;
    FMuszMap.SetValue("GK_AZONOSITO_SZAM", eGk->Text(), &err);
  });
}

void TfrmMuszerTan::eMotorhoChange() {
  // Only the map field is written. The oil temperature text plays no part in header completeness,
  // so the pages need no review.
  std::string err;
  FMuszMap.SetValue("MOTORHOMERSEKLET_ALTERNATIV", eMotorho->Text(), &err);
}

void TfrmMuszerTan::mMegjegyzesChange() {
  std::string err;
  // Stored on every edit, so a remark typed after the last header change also reaches the map.
  FMuszMap.SetValue("MEGJEGYZES", measureframe::MemoText(mMegjegyzes), &err);
}

void TfrmMuszerTan::aLimitShowExecute() {
  if (frmLimitView == nullptr) return;
  const kvq::FrameRow& row = kvq::FrameRows()[kvq::kSlotLimitView];
  try {
    // In Qt, changing a window flag hides the window, so show() has to follow. The flag is also
    // why other places hide this view before they open a message box.
    frmLimitView->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (row.showLimits) row.showLimits(frmLimitView, FTafId);
    frmLimitView->show();
  } catch (const vcl::Exception& e) {
    frmLimitView->hide();
    vcl::ShowMessage(e.Message());
  } catch (const std::exception& e) {
    frmLimitView->hide();
    vcl::ShowMessage(e.what());
  }
}

// --- Measurement modes ---

bool TfrmMuszerTan::ApplyModeChoice(vcl::TComboBox* combo, const ModeList& rows, std::string& id, const char* codeField,
                                    const char* idField, const char* captionField) {
  // With nothing selected the id and the map are left alone, and the false result tells the caller
  // to skip its follow-up. If the key has no row, an empty id and code are stored next to the
  // caption shown in the box.
  const int index = combo->ItemIndex();
  if (index < 0) return false;
  // The item's object is its row's key: sorted boxes do not keep the rows' order.
  const auto found = rows.find(combo->ItemObject(index));
  const muszertan::ModeRow row = found == rows.end() ? muszertan::ModeRow() : found->second;
  id = row.id;
  std::string err;
  FMuszMap.SetValue(codeField, row.code, &err);
  FMuszMap.SetValue(idField, id, &err);
  FMuszMap.SetValue(captionField, combo->Text(), &err);
  return true;
}

void TfrmMuszerTan::cbB1FustolesBesChange() {
  if (ApplyModeChoice(cbB1FustolesBes, FSmokeClassList, FSmokeClassId, "FUSTOLES_SZERINTI_BESOROLAS_KOD",
                      "FUSTOLES_SZERINTI_BESOROLAS_ID", "FUSTOLES_SZERINTI_BESOROLAS"))
    UpdateMuszMap(false);
}

void TfrmMuszerTan::cbB1SpecFordChange() {
  if (ApplyModeChoice(cbB1SpecFord, FSpecRpmList, FSpecRpmId, "SPEC_FORDULATSZAM_KEZELES_KOD",
                      "SPEC_FORDULATSZAM_KEZELES_ID", "SPEC_FORDULATSZAM_KEZELES"))
    UpdateMuszMap(false);
}

void TfrmMuszerTan::cbA4LambdaSzondaChange() {
  if (!ApplyModeChoice(cbA4LambdaSzonda, FLambdaModeList, FLambdaModeId, "LAMBDA_SZONDA_MERESI_MOD_KOD",
                       "LAMBDA_SZONDA_MERESI_MOD_ID", "LAMBDA_SZONDA_MERESI_MOD"))
    return;
  // Needs the mode stored just above, and comes before UpdateMuszMap so that any grids filled
  // there show the adjusted limits.
  FMuszMap.ApplyLambdaCarDataLimits(true);
  UpdateMuszMap(false);
}

void TfrmMuszerTan::cbVakuumChange() {
  // The ignition-timing mode and place are not among the header choices, so neither handler calls
  // UpdateMuszMap. Whether the two agree is asked separately through CheckIgnitionModeAndPlace.
  ApplyModeChoice(cbVakuum, FIgnitionModeList, FIgnitionModeId, "ALAPELOGYUJTAS_MERESI_MOD_KOD",
                  "ALAPELOGYUJTAS_MERESI_MOD_ID", "ALAPELOGYUJTAS_MERESI_MOD");
}

void TfrmMuszerTan::cbFHPChange() {
  ApplyModeChoice(cbFHP, FIgnitionPlaceList, FIgnitionPlaceId, "ALAPELOGYUJTAS_FHP_KOD", "ALAPELOGYUJTAS_FHP_ID",
                  "ALAPELOGYUJTAS_FHP");
}

bool TfrmMuszerTan::CheckIgnitionModeAndPlace(std::string& message) {
  return muszertan::CheckIgnitionModeAndPlace(FIgnitionModeId, FIgnitionPlaceId, message);
}

// --- Grids ---

void TfrmMuszerTan::ClearGrid(vcl::TStringGrid* grid) {
  // The cells are emptied at the old size, before the grid shrinks, so that old texts cannot come
  // back when FillGrid enlarges it again. The counts go to 2 before the fixed counts go to 1,
  // which leaves one ordinary row and column beside the headings.
  const int height = grid->font().pointSize() + 16;
  for (int r = 0; r < grid->RowCount(); ++r) {
    for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, r, "");
    grid->SetRowHeights(r, height);
  }
  grid->SetColCount(2);
  grid->SetRowCount(2);
  grid->SetFixedRows(1);
  grid->SetFixedCols(1);
}

// Shows one group of the map. Row 0 and column 0 carry the captions, and the map counts its cells
// from 1, so grid coordinates go to it unchanged. A group of 3 rows and 2 columns becomes a grid
// of 4 rows and 3 columns, with values in rows 1 to 3 and columns 1 to 2.
int TfrmMuszerTan::FillGrid(QelMuszMap& map, vcl::TStringGrid* grid, std::string group) {
  ClearGrid(grid);
  const int rows = map.GetGroupRowCount(group) + 1;
  const int columns = map.GetGroupColCount(group) + 1;
  // At least 2 by 2, even for an empty group, so that a cell remains beside the fixed headings;
  // such a grid is hidden below.
  grid->SetColCount(columns < 2 ? 2 : columns);
  grid->SetRowCount(rows < 2 ? 2 : rows);
  for (int c = 0; c < grid->ColCount(); ++c) {
    grid->SetCells(c, 0, map.GetColumnCaption(group, c));
    for (int r = 1; r < grid->RowCount(); ++r) {
      if (c == 0) {
        grid->SetCells(0, r, map.GetRowCaption(group, r));
      } else {
        grid->SetCells(c, r, map.GetCellData(group, c, r));
        grid->DisableCell(c, r, !map.IsCellEditable(group, c, r));
      }
    }
  }
  // Every caption and value readable: each column as wide as its widest text.
  const QFontMetrics metrics(grid->font());
  for (int c = 0; c < grid->ColCount(); ++c) {
    // 64 pixels is the least width and 12 are added to the text: a widest text of 40 pixels gives
    // 64, one of 80 gives 92.
    int width = 64;
    for (int r = 0; r < grid->RowCount(); ++r)
      width = std::max(width, metrics.horizontalAdvance(vcl::ToQt(grid->Cells(c, r))) + 12);
    grid->SetColWidths(c, width);
  }
  grid->setVisible(map.GetGroupRowCount(group) > 0);
  grid->SetCol(1);
  const std::string kind = map.GetTanusitvanyTipus();
  const bool secondRow =
      grid == qelsgAlap && (kind == ids::noxkmuszer::TAN_FAJTA::kA2 || kind == ids::noxkmuszer::TAN_FAJTA::kA3 ||
                            kind == ids::noxkmuszer::TAN_FAJTA::kA4 || kind == ids::noxkmuszer::TAN_FAJTA::kB1);
  // A base group of fewer than two rows has no row 2: its one row is selected.
  grid->SetRow(secondRow && grid->RowCount() > 2 ? 2 : 1);
  return 0;
}

void TfrmMuszerTan::FillAllGrids() {
  // Each fill replaces the grid's content with the map's, so a text that exists only in a grid
  // cell is lost.
  FillGrid(FMuszMap, qelsgAlap, ids::noxkmuszer::MERES_TIPUS_CSOPORT::kBase);
  FillGrid(FMuszMap, qelsgOBD, ids::noxkmuszer::MERES_TIPUS_CSOPORT::kObd);
  FillGrid(FMuszMap, qelsgLambda, ids::noxkmuszer::MERES_TIPUS_CSOPORT::kLambda);
  FillGrid(FMuszMap, qelsgHiba, ids::noxkmuszer::MERES_TIPUS_CSOPORT::kFaultMemory);
}

bool TfrmMuszerTan::IsHeaderComplete() {
  muszertan::HeaderChoices c;
  c.odometer = meGjKmSzamlalo->Text();
  c.issuer = cbTanAdo->ItemIndex() >= 0;
  c.kind = cbTanFajta->ItemIndex() >= 0;
  c.dataSource = cbDbAzon->ItemIndex() >= 0;
  c.smokeClass = cbB1FustolesBes->ItemIndex() >= 0;
  c.specRpm = cbB1SpecFord->ItemIndex() >= 0;
  c.lambdaMode = cbA4LambdaSzonda->ItemIndex() >= 0;
  c.tafId = FTafId;
  return muszertan::IsHeaderComplete(c);
}

void TfrmMuszerTan::tsMuszerShow() { FillAllGrids(); }

// Works on the cell being left, which is still the grid's current one. It notes a hint if the
// number cannot be read, tidies the text and stores the tidied number in the map. Under the mask
// "9,99-9,99" the text "0,1-0,3" is readable, becomes "0,10-0,30" and differs from what was typed,
// so the grid and the map both get the new form. The result is false while a hint stands, which
// keeps the selection where it is.
bool TfrmMuszerTan::RewriteCurrentCell(vcl::TStringGrid* grid, const char* group) {
  const int col = grid->Col(), row = grid->Row();
  const std::string text = grid->Cells(col, row);
  const std::string mask = FMuszMap.GetCellEditMask(group, col, row);
  // A number the cell cannot read stays as typed and keeps the cell in edit with a hint.
  const bool editable = FMuszMap.IsCellEditable(group, col, row);
  // Called on every pass, because an empty hint is also what lifts an earlier refusal once the
  // text can be read.
  grid->RefuseEdit(editable && text != "---" ? vcl::EditMask(mask).ReadNumber(text).hint : std::string());
  const std::string tidied = NormalizeCellText(text, mask);
  grid->SetCells(col, row, tidied);
  // The map keeps what the grid shows, so the printout and the evaluation read the same.
  if (editable && tidied != text && vcl::EditMask(mask).IsNumberMask()) FMuszMap.SetData(group, col, row, tidied);
  return grid->RefusedHint().empty();
}

void TfrmMuszerTan::qelsgAlapSelectCellEx(int, int, bool& canSelect) {
  // The target cell's coordinates are ignored: what matters is whether the current cell may be
  // left.
  canSelect = RewriteCurrentCell(qelsgAlap, ids::noxkmuszer::MERES_TIPUS_CSOPORT::kBase);
}

void TfrmMuszerTan::qelsgLambdaSelectCellEx(int, int, bool& canSelect) {
  // While a lambda text is being set, nothing is rewritten and canSelect keeps the caller's value.
  // FLambdaCellRewrite is up only for the duration of the rewrite.
  if (FLambdaSetTextBusy) return;
  FLambdaCellRewrite = true;
  canSelect = RewriteCurrentCell(qelsgLambda, ids::noxkmuszer::MERES_TIPUS_CSOPORT::kLambda);
  FLambdaCellRewrite = false;
}

void TfrmMuszerTan::qelsgAlapExit() {
  // Leaving the grid must tidy the last cell just as moving to another one does. The answer is
  // dropped here, but RefuseEdit has already recorded any hint on the grid.
  bool canSelect = true;
  qelsgAlapSelectCellEx(qelsgAlap->Col(), qelsgAlap->Row(), canSelect);
}

void TfrmMuszerTan::qelsgLambdaExit() {
  bool canSelect = true;
  qelsgLambdaSelectCellEx(qelsgLambda->Col(), qelsgLambda->Row(), canSelect);
}

std::string TfrmMuszerTan::NormalizeCellText(std::string text, std::string mask) {
  return muszertan::NormalizeCellText(std::move(text), mask);
}

std::string TfrmMuszerTan::NormalizeNumberText(std::string text) {
  return muszertan::NormalizeNumberText(std::move(text));
}

void TfrmMuszerTan::ActionList1Execute(vcl::TAction*, bool&) {
  // Cell 1,1 is the first one beside the headings; ClearGrid and FillGrid keep at least two rows
  // and columns, so it exists even in an empty group.
  for (vcl::TStringGrid* grid : {qelsgAlap, qelsgLambda, qelsgHiba, qelsgOBD}) {
    grid->SetCol(1);
    grid->SetRow(1);
  }
}

std::string TfrmMuszerTan::MemoLines(const QPlainTextEdit* memo) { return measureframe::MemoText(memo); }

bool TfrmMuszerTan::TabShown(QWidget* page) const { return PageControl1->isTabVisible(PageControl1->indexOf(page)); }

void TfrmMuszerTan::HideLimitView() {
  if (frmLimitView != nullptr) frmLimitView->hide();
}

void TfrmMuszerTan::ShowPlain(const std::string& text) {
  // Hidden first, as a stay-on-top window could cover the message.
  HideLimitView();
  vcl::ShowMessage(text);
}

void TfrmMuszerTan::SetTabShown(QWidget* page, bool shown) {
  // A page whose tab goes is not left on the screen: the clerk goes back to the header.
  if (!shown && PageControl1->currentWidget() == page) PageControl1->setCurrentWidget(tsAlap);
  // Tabs are hidden and never taken out here, so indexOf keeps finding the page and TabShown can
  // ask about it at any time.
  PageControl1->setTabVisible(PageControl1->indexOf(page), shown);
}

// The cast is unchecked: it holds when the frame was made by the `construct` below, and gives null
// while there is no frame.
TfrmMuszerTan* MuszerTanFrame() { return static_cast<TfrmMuszerTan*>(frmMuszerTan); }

namespace {

// Frame type 0's row of the library's frame table.
struct RowFiller {
  // Runs during static initialisation, through the object defined with the struct, so the row is
  // filled before main starts. The host knows the frame only as a QWidget; the casts in the
  // callbacks are valid because this same row's `construct` makes a TfrmMuszerTan.
  RowFiller() {
    kvq::FrameRow& row = kvq::FrameRows()[KVQ_FRAME_MUSZERTAN];
    // A row another unit filled first (the tests' recording frames) is theirs.
    if (row.construct) return;
    row.construct = []() -> QWidget* { return new TfrmMuszerTan(); };
    row.prepareOnCreate = [](QWidget* frame) {
      auto* f = static_cast<TfrmMuszerTan*>(frame);
      // The frame fills its host's window until the host aligns it otherwise.
      KVQ_AlignToClient(KVQ_FRAME_MUSZERTAN, 1);
      // The connection has to come before ClearForm, which fills the boxes from the descriptors
      // and models set up here.
      f->SetDbHandler(gConnection);
      f->ClearForm(false);
    };
    // Showing frame 0 starts a new certificate: what was typed before is gone.
    row.refresh = [](QWidget* frame) { static_cast<TfrmMuszerTan*>(frame)->ClearForm(false); };
    // HideFrame's false, the clerk's choice to stay, is passed on as the answer to the close
    // request.
    row.closeRequest = [](QWidget* frame) { return static_cast<TfrmMuszerTan*>(frame)->HideFrame(); };
    row.setLogLevel = [](QWidget* frame, int level) { static_cast<TfrmMuszerTan*>(frame)->SetLogLevel(level); };
    row.setCarLink = [](QWidget* frame, Abs2kdb* link) { static_cast<TfrmMuszerTan*>(frame)->SetPlv6Kdb(link); };
  }
} g_rowFiller;

}  // namespace
