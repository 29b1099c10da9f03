// The proof-sheet issue data module: binding and resetting, the vehicle's choice under its lock
// (the new lock before the old one goes, the external program only after the lock), closing, the
// vehicle search, the log, sheet and clerk lists with the sheet's lock, and the stored
// measurements of the vehicle.
//
// Locks: GepjLockNo and IglapLockNo are -1 or a number this connection holds in GEPJARMU and in
// TANUSITVANY of NOXKNAPLO. Moves: a choice takes the new number first; only a granted lock
// releases the previous one; closing releases both. A refusal leaves both members as they were.
#include "Dm_iglapkiadas.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "ExternalProgram.h"
#include "Frm_iglapkiadas.h"
#include "KvqFrames.h"
#include "KvqGlobals.h"
#include "KvqHost.h"
#include "LockRefusal.h"
#include "QelCliStl/DbDescError.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Exceptions.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/ModalLoops.h"
#include "Vcl/RichView.h"
#include "Vcl/RtfReader.h"
#include "Vcl/SoftCheck.h"
#include "Vcl/Text.h"
#include "dm_SharedModule.h"

TdmIglapKiadas* dmIglapKiadas = nullptr;

namespace {

constexpr char kCloseQuestion[] = "Az ablak bezárásával az eddig felvitt adatok elvesznek. Folytatja?";

// The class library's plain message: the application's title, one OK.
void Say(const std::string& text) {
  vcl::MessageBox(kvq::BoxOwner(), text, vcl::Application::Instance().Title(), vcl::MB_OK);
}

void ShowError(const std::string& text) {
  vcl::MessageBox(kvq::BoxOwner(), text, "Hiba", vcl::MB_OK | vcl::MB_ICONERROR);
}

// The digits of a stored yyyymmddhhmmss number; empty for 0.
std::string Digits(double number) {
  // Written as a negated comparison so that a NaN counts as nothing, like 0 and negative numbers.
  // %.0f prints no exponent, and a fourteen-digit number lies below 2^53, so 20240305143000 comes
  // back digit for digit.
  if (!(number > 0)) return {};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", number);
  return buf;
}

// The fields of the fourteen digits of a yyyymmddhhmmss number.
std::tm StampFields(const std::string& digits) {
  // Expects fourteen digits, which both callers check first: substr past the end or stoi on an
  // empty text would throw. 20240305143000 gives tm_year 124, tm_mon 2, tm_mday 5 and 14:30:00,
  // since tm counts years from 1900 and months from 0.
  std::tm t{};
  t.tm_year = std::stoi(digits.substr(0, 4)) - 1900;
  t.tm_mon = std::stoi(digits.substr(4, 2)) - 1;
  t.tm_mday = std::stoi(digits.substr(6, 2));
  t.tm_hour = std::stoi(digits.substr(8, 2));
  t.tm_min = std::stoi(digits.substr(10, 2));
  t.tm_sec = std::stoi(digits.substr(12, 2));
  return t;
}

// "%Y.%m.%d. %H:%M:%S" of a yyyymmddhhmmss number, converted from UTC to local time when asked;
// empty for 0 or a number that is no date.
std::string DateText(double number, bool fromUtc) {
  const std::string d = Digits(number);
  if (d.size() != 14) return {};
  std::tm t = StampFields(d);
  // timegm reads the fields as UTC and localtime_r then overwrites them with local time. One hour
  // ahead of UTC, 20240305143000 is shown as 2024.03.05. 15:30:00. If the conversion fails the
  // text is empty.
  if (fromUtc) {
    const time_t at = timegm(&t);
    if (localtime_r(&at, &t) == nullptr) return {};
  }
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y.%m.%d. %H:%M:%S", &t);
  return buf;
}

std::string ResultText(const std::string& code) {
  if (code == ids::noxkmuszer::VEGEREDMENY::kPassed) return "Megfelelt";
  if (code == ids::noxkmuszer::VEGEREDMENY::kPassedWithRepair) return "Javítással megfelelt";
  if (code == ids::noxkmuszer::VEGEREDMENY::kFailed) return "Nem felelt meg";
  // A code of none of the three results is shown as it is stored.
  return code;
}

std::string Value(const std::map<std::string, std::string>& row, const char* key) {
  const auto it = row.find(key);
  return it != row.end() ? it->second : std::string();
}

// The hourglass for the time of a handler, back to normal however it ends.
class WaitCursor {
public:
  // Qt keeps override cursors on a stack, so each set needs exactly one restore. A copied object
  // would restore twice, hence the deleted copies.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

TdmIglapKiadas::TdmIglapKiadas(TfrmIglapKiadas* owner) : QObject(owner), frame_(owner) {
  setObjectName("dmIglapKiadas");
  // The library's tool-bar pictures, where the shared module has made them.
  ImageList1 = dmSharedModule != nullptr ? dmSharedModule->ilSharedToolbar : new vcl::TImageList(this);
  ActionList1 = new vcl::TActionList("ActionList1", this);
  ActionList1->SetImages(ImageList1);
  // RefreshActions names its actions one by one, so an action added here with an OnUpdate has to
  // be added there too.
  const auto make = [this](const char* name, const char* caption, int image) {
    auto* action = new vcl::TAction(ActionList1, name);
    action->SetCaption(caption);
    action->SetImageIndex(image);
    return action;
  };
  aJarmuKeres = make("aJarmuKeres", "Gépjármű keresés", 9);
  aJarmuKeres->SetHint("Jármű keresése");
  aSaveTan = make("aSaveTan", "Tanúsítvány kiállítása", 10);
  aPrePrint = make("aPrePrint", "BIVO nyomtatás", 10);
  aCsakMeres = make("aCsakMeres", "Csak mérés nyomtatása", 10);
  aCancel = make("aCancel", "Mégsem", 11);
  aCancel->SetVisible(false);
  aJarmuKeres->OnExecute = [this](vcl::TAction*) { aJarmuKeresExecute(); };
  aJarmuKeres->OnUpdate = [this](vcl::TAction*) { aJarmuKeresUpdate(); };
  aCancel->OnExecute = [this](vcl::TAction*) { aCancelExecute(); };
  aCancel->OnUpdate = [this](vcl::TAction*) { aCancelUpdate(); };
  aPrePrint->OnUpdate = [this](vcl::TAction*) { aPrePrintUpdate(); };
  aSaveTan->OnExecute = [this](vcl::TAction*) { aSaveTanExecute(); };
  aSaveTan->OnUpdate = [this](vcl::TAction*) { aSaveTanUpdate(); };
  aCsakMeres->OnExecute = [this](vcl::TAction*) { aCsakMeresExecute(); };
  aCsakMeres->OnUpdate = [this](vcl::TAction*) { aCsakMeresUpdate(); };

  // A QMenu takes only a widget as its parent and this module is none, so the menu has no owner
  // and the destructor deletes it. The two search actions belong to the menu and go with it.
  mnTool = new QMenu();
  mnTool->setObjectName("mnTool");
  Rendszmszerintikeress1 = mnTool->addAction(vcl::ToQt("Rendszám szerinti keresés"));
  Rendszmszerintikeress1->setObjectName("Rendszmszerintikeress1");
  Rendszmszerintikeress1->setToolTip(vcl::ToQt("Rendszám szerinti keresés"));
  Rendszmszerintikeress1->setStatusTip(vcl::ToQt("Rendszám szerinti keresés"));
  Alvzszmszerintikeress1 = mnTool->addAction(vcl::ToQt("Alvázszám szerinti keresés"));
  Alvzszmszerintikeress1->setObjectName("Alvzszmszerintikeress1");
  Alvzszmszerintikeress1->setToolTip(vcl::ToQt("Alvázszám szerinti keresés"));
  Alvzszmszerintikeress1->setStatusTip(vcl::ToQt("Alvázszám szerinti keresés"));
  connect(Rendszmszerintikeress1, &QAction::triggered, this, vcl::Guarded([this] { Rendszmszerintikeress1Click(); }));
  connect(Alvzszmszerintikeress1, &QAction::triggered, this, vcl::Guarded([this] { Alvzszmszerintikeress1Click(); }));
}

TdmIglapKiadas::~TdmIglapKiadas() { delete mnTool; }

// Chooses the box by the exception's type: the class library's own exceptions go through the
// application's handler, the rest are shown in the error box.
void TdmIglapKiadas::Failed(const std::exception& e) {
  if (dynamic_cast<const vcl::Exception*>(&e) != nullptr)
    vcl::Application::Instance().ShowException(e.what());
  else
    ShowError(e.what());
}

// lockNo is a reference so that it becomes -1 here and a second release sends nothing. The address
// comparison singles out the member for the chosen sheet: its remembered number must go with the
// lock, because aSaveTanUpdate compares against it. Releasing issueSheetLockNo_ on the same table
// leaves that number alone.
void TdmIglapKiadas::Release(const char* table, int32_t& lockNo) {
  // A release of -1 (nothing held) is not sent.
  if (lockNo != -1) {
    RdmTable locks(NaploDb, table);
    locks.UnlockRecord(lockNo);
  }
  if (&lockNo == &IglapLockNo) lockedIglapSzam_.clear();
  lockNo = -1;
}

// Puts the frame back to its start state, also after an issue. It does not touch GepjLockNo or
// IglapLockNo, so locks survive a reset and the caller releases them where they should go. With a
// preset vehicle it ends by choosing that vehicle again, which needs no new lock while its number
// is still held.
void TdmIglapKiadas::Init(bool first) {
  TfrmIglapKiadas* f = Frame();
  // Every KVQ_Init asks for the first-time binding; the module binds once.
  if (first && !bound_) {
    VCL_SOFT_CHECK(dmSharedModule != nullptr, return);
    DbDescMap& map = *dmSharedModule->GetDbDescMap();
    CarView.Init(map, "CarView", DbDescription::DefaultTableOptions());
    CarView.AddTable("GEPJARMU", "NOXKNAPLO", "GEPJARMU")
        .AddTable("HAJT_IGLAP", "NOXKNAPLO", "HAJT_IGLAP", "HA_ID", "GEPJARMU", "HA_ID");
    MuszerDb = map["NOXKMUSZER"];
    NaploDb = map["NOXKNAPLO"];
    XmlBlobHeaderTable = RdmTable(MuszerDb, "XML_BLOB_HEADER");
    MttTable = RdmTable(NaploDb, "MUSZER_TANUSITVANY");
    TanMezoTable = RdmTable(NaploDb, "MUSZERTAN_TAN_MEZO");
    // The model stores its dumps compressed.
    XmlBlobFld = RdmFileBlobFld(TanMezoTable, "NOXMUSZER", "", "", true);
    MuszMap.Init(map.GetConnection());
    TanusBase.Init(map.GetConnection());
    // Without the attachments the preview stays empty; the frame works on.
    Attachments.Init(map);
    // Set only after all the bindings, so an exception on the way lets the next first-time call
    // bind again. HideFrame also looks at it before it clears the view's buffers.
    bound_ = true;
  }
  MeresRows.clear();
  NaploRows.clear();
  IglapRows.clear();
  UgyintezoRows.clear();
  MuszMap.Clear();

  f->meRendszam->SetText("");
  f->eAlvazszam->SetText("");
  f->ResetIssueFields();
  f->lvMeresek->ClearItems();
  f->SelectedMeresId.clear();
  f->cbLambdaNeeded->setVisible(false);
  f->cbLambdaNeeded->setChecked(false);
  f->RichEdit1->clear();
  for (const char* line : {"Figyelem!", "Munkalapra csak az először kiállított tanúsítvány kerül.",
                           "A többi mérés nyomtatásához, számlázásához másik munkalapot kell nyitnia!"})
    f->RichEdit1->appendPlainText(vcl::ToQt(line));

  // An identified host always gets the work-sheet, clerk and expired-sheet fields; the log, sheet
  // and plaque boxes follow the sheet layout alone.
  const bool issueFields = !CsakMeresParam || gHostCheck == 0;
  for (QWidget* w :
       std::initializer_list<QWidget*>{f->Label3, f->eMunkalap, f->Label4, f->cbUgyintezo, f->Label6, f->meLejartIglap})
    w->setVisible(issueFields);
  aSaveTan->SetVisible(issueFields);
  aCsakMeres->SetVisible(issueFields);

  f->SetMunkalapEditable(true);
  CsakMeres = false;

  if (PresetGjId.empty()) {
    aJarmuKeres->SetVisible(true);
    f->pKorveltInfo->setVisible(false);
  } else {
    SetGepj(PresetGjId);
    aJarmuKeres->SetVisible(false);
    f->pKorveltInfo->setVisible(true);
  }
  RefreshActions();
}

// Chooses a vehicle by its id: finds it, gets its lock, starts the external program where there is
// one, and only then overwrites the members and the frame. Until the grant the old choice keeps
// its members and its lock; only the view has moved, and a refusal puts it back on GjId. An id
// that is not found changes neither members nor locks.
void TdmIglapKiadas::SetGepj(const std::string& gjId) {
  try {
    RdmTable& vehicle = *CarView["GEPJARMU"];
    vehicle.ClearRecBuffer();
    vehicle["GJ_ID"] = gjId;
    if (CarView.Find("GJ_ID", 5)) {
      const std::string id = vehicle["GJ_ID"];
      // The lock number is derived from the record id. At -1 no lock is asked for, no refusal box
      // appears, and the vehicle counts as not granted.
      const int32_t number = DbHandler::RecordCounter(id);
      RdmTable locks(NaploDb, "GEPJARMU");
      std::string holder;
      // Choosing the vehicle already held, as Init does for a preset one, must not lock it a
      // second time. held skips the request here and, further down, both the release of the old
      // lock and the undo after a failed program start; either of those would give up the lock
      // still in use.
      const bool held = number != -1 && number == GepjLockNo;
      bool granted = held || (number != -1 && locks.LockRecord(number, holder));
      if (!granted && number != -1) {
        Say(kvq::LockRefusal(locks, number, "Az gépjármű nem választható ki, mert %s már használatba vette!"));
      }
      if (granted && kvq::IsExternalMeasuringModule()) {
        // The program gets the vehicle only once this workplace holds it.
        try {
          kvq::RunExternalProgram(1, vehicle["GJ_RENDSZAM"]);
        } catch (...) {
          // A lock taken just now goes back if the program cannot be started. The previous
          // vehicle's lock has not been released yet, so that choice still stands. The rethrow
          // hands the message to the outer catch.
          if (!held) locks.UnlockRecord(number);
          granted = false;
          if (!GjId.empty()) {
            vehicle["GJ_ID"] = GjId;
            CarView.Find("GJ_ID", 5);
          }
          throw;
        }
      }
      if (!granted) {
        // The previous vehicle stays chosen, and the view stands on it again.
        if (!GjId.empty()) {
          vehicle.ClearRecBuffer();
          vehicle["GJ_ID"] = GjId;
          CarView.Find("GJ_ID", 5);
        }
      } else {
        // The old lock goes only here, with the new one granted; releasing it earlier would leave
        // neither vehicle held after a refusal. It must also go before GepjLockNo takes the new
        // number, or the new lock would be the one released.
        if (!held) Release("GEPJARMU", GepjLockNo);
        GepjLockNo = number;
        GjId = id;
        MkkId = std::string(vehicle["MKK_ID"]);
        GjfId = std::string(vehicle["GJF_ID"]);
        HaId = std::string(vehicle["HA_ID"]);
        SzhId = std::string(vehicle["SZH_ID"]);
        KvoId = std::string(vehicle["KVO_ID"]);
        BesId = std::string(vehicle["BES_ID"]);
        GjRendszam = std::string(vehicle["GJ_RENDSZAM"]);
        GjGyartmany = std::string(vehicle["GJ_GYARTMANY"]);
        GjTipuskod = std::string(vehicle["GJ_TIPUSKOD"]);
        GjGyartmanykod = std::string(vehicle["GJ_GYARTMANYKOD"]);
        GjKivitelkod = std::string(vehicle["GJ_KIVITELKOD"]);
        GjTipus = std::string(vehicle["GJ_TIPUS"]);
        GjKivitel = std::string(vehicle["GJ_KIVITEL"]);
        GjAlvazszam = std::string(vehicle["GJ_ALVAZSZAM"]);
        GjMotorszam = std::string(vehicle["GJ_MOTORSZAM"]);
        GjMotorkod = std::string(vehicle["GJ_MOTORKOD"]);
        GjGyartasiev = static_cast<long>(vehicle["GJ_GYARTASIEV"]);
        GjForgalomba = static_cast<long>(vehicle["GJ_FORGALOMBA"]);
        KdbId = std::string(vehicle["KDB_ID"]);
        GjTurbo = std::string(vehicle["GJ_TURBO"]);
        Frame()->meRendszam->SetText(GjRendszam);
        Frame()->eAlvazszam->SetText(GjAlvazszam);
        LoadMeresek();
      }
    }
  } catch (const std::exception& e) {
    Failed(e);
  } catch (...) {
    ShowError("Ismeretlen hiba!");
  }
  RefreshActions();
}

// Returns whether the frame is closed, and true at once if it was hidden already. A clerk who
// answers anything but yes keeps the frame, its entries and its locks. Only a closing that goes
// ahead releases both locks and forgets the preset vehicle, here and in the host, so an Init
// without a new preset offers the search again.
bool TdmIglapKiadas::HideFrame() {
  TfrmIglapKiadas* f = Frame();
  if (f->isHidden()) return true;
  std::string munkalap, iglap;
  MuszMap.GetValue("MUNKALAP_SZAM", &munkalap);
  MuszMap.GetValue("IGAZOLOLAP_SZAM", &iglap);
  // The work-sheet box's mask keeps its blanks: a number of blanks only is nothing entered.
  const auto blank = [](const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; };
  const bool nothingEntered = blank(munkalap) && blank(iglap) && UgyintezoId.empty() && f->cbUgyintezo->ItemIndex() < 0;
  if (!nothingEntered) {
    VCL_SOFT_CHECK(dmSharedModule != nullptr, return false);
    if (dmSharedModule->ConfirmClose(kCloseQuestion) != vcl::IDYES) return false;
  }
  f->hide();
  FrameClosedCallback = nullptr;
  kvq::CallFrameClosed();
  Release("GEPJARMU", GepjLockNo);
  Release("TANUSITVANY", IglapLockNo);
  PresetGjId.clear();
  kvq::Host().presetVehicle.clear();
  if (bound_) CarView.ClearBuffers();
  return true;
}

// When pick returns false SetGepj is not called and the current vehicle stays. A missing window or
// handler is thrown to this method's own catch, so the user is told and callers need not handle
// it.
void TdmIglapKiadas::SearchVehicle(const std::string& fieldName) {
  try {
    kvq::FrameRow& search = kvq::FrameRows()[kvq::kSlotVehicleSearch];
    if (frmGepjarmuKereses == nullptr || !search.pick) throw QelExceptBaseArg(4, StrVector("TfrmGepjarmuKereses"));
    std::string id;
    if (search.pick(frmGepjarmuKereses, fieldName, true, id)) SetGepj(id);
  } catch (const std::exception& e) {
    Failed(e);
  } catch (...) {
    ShowError("Ismeretlen hiba!");
  }
  RefreshActions();
}

void TdmIglapKiadas::SetLogLevel(int level) {
  MuszMap.SetLogLevel(level);
  RefreshActions();
}

// Runs the update handlers at once, so the actions follow each change of state. The handlers must
// not call RefreshActions, directly or through a method that does, or the two would call each
// other without end; those here only read state and set their action.
void TdmIglapKiadas::RefreshActions() {
  for (vcl::TAction* action : {aSaveTan, aPrePrint, aCsakMeres, aCancel, aJarmuKeres})
    if (action->OnUpdate) action->OnUpdate(action);
}

void TdmIglapKiadas::aJarmuKeresExecute() {
  QToolButton* button = Frame()->tbSearch;
  mnTool->popup(button->mapToGlobal(QPoint(0, button->height() + 1)));
  RefreshActions();
}

void TdmIglapKiadas::aJarmuKeresUpdate() { aJarmuKeres->SetVisible(PresetGjId.empty()); }

void TdmIglapKiadas::aCancelExecute() {
  HideFrame();
  RefreshActions();
}

void TdmIglapKiadas::aCancelUpdate() { aCancel->SetVisible(SubWin); }

void TdmIglapKiadas::aPrePrintUpdate() {
  aPrePrint->SetEnabled(false);
  aPrePrint->SetVisible(false);
}

void TdmIglapKiadas::SearchFromMenu(const std::string& fieldName) {
  try {
    WaitCursor wait;
    // SearchVehicle reports its own errors, so the issue fields are reset whether a vehicle was
    // chosen, refused or not picked at all.
    SearchVehicle(fieldName);
    Frame()->ResetIssueFields();
  } catch (const std::exception& e) {
    Failed(e);
  }
  RefreshActions();
}

void TdmIglapKiadas::Rendszmszerintikeress1Click() { SearchFromMenu("GJ_RENDSZAM"); }

void TdmIglapKiadas::Alvzszmszerintikeress1Click() { SearchFromMenu("GJ_ALVAZSZAM"); }

// NaploRows keeps each log under the key that FillIglapCombo later hands to the sheet query, while
// the box shows only NAPLOSZAM. With CsakMeres set, or without a kind of certificate, the box is
// just emptied.
void TdmIglapKiadas::FillNaploCombo() {
  vcl::TComboBox* box = Frame()->cbNaploSzam;
  box->ClearItems();
  const std::string kind = MuszMap.GetTanusitvanyTipus();
  if (kind.empty()) return;
  if (!CsakMeres) {
    std::string error;
    NaploRows.clear();
    if (TanusBase.GetLogForKind(kind, false, &NaploRows, &error) != 0)
      Say(error);
    else
      for (const auto& [key, row] : NaploRows) box->AddItem(Value(row, "NAPLOSZAM"));
    box->SetItemIndex(-1);
  }
  RefreshActions();
}

void TdmIglapKiadas::FillIglapCombo(const std::string& naploSzam) {
  vcl::TComboBox* box = Frame()->cbIglapSzam;
  box->ClearItems();
  // The caller knows only the number shown in the box, so the log is searched by value to get its
  // key. The keys of IglapRows filled below are the certificate ids that SelectIglap locks and the
  // issue sends as TAN_ID.
  const std::map<std::string, Row>::const_iterator log =
      std::find_if(NaploRows.begin(), NaploRows.end(),
                   [&naploSzam](const auto& entry) { return Value(entry.second, "NAPLOSZAM") == naploSzam; });
  if (log == NaploRows.end()) {
    Say("Kritikus programhiba történt. (TdmIglapKiadas::FillIglapCombo)");
  } else {
    std::string error;
    IglapRows.clear();
    if (TanusBase.GetCertificateStockItem(log->first, &IglapRows, &error) != 0)
      Say(error);
    else
      for (const auto& [key, row] : IglapRows) box->AddItem(Value(row, "IGLAPSZAM"));
    box->SetItemIndex(-1);
  }
  RefreshActions();
}

// Without reload the list and the chosen clerk stay. With it the choice is dropped before the
// query, so a failed load leaves no clerk chosen and both issue actions disabled.
void TdmIglapKiadas::FillUgyintezoCombo(bool reload) {
  if (reload) {
    vcl::TComboBox* box = Frame()->cbUgyintezo;
    box->ClearItems();
    SelectUgyintezo(-1);
    if (TanusBase.GetDolgozok(ids::noxkalap::DOLGOZO_TIPUS::kClerk, UgyintezoRows) != 0) {
      Say("Kritikus programhiba történt. (TdmIglapKiadas::FillUgyintezoCombo)");
    } else {
      int position = 0;
      for (const auto& [at, row] : UgyintezoRows) box->AddItem(Value(row, "DOL_NEV"), position++);
      box->SetItemIndex(-1);
    }
  }
  RefreshActions();
}

// -1 clears only the id: the clerk's values in MuszMap stay until the next choice, and it is the
// empty id that bars issuing. An index without a row gives an empty row, so the id and both values
// become empty and issuing is barred as well.
void TdmIglapKiadas::SelectUgyintezo(int index) {
  if (index == -1) {
    UgyintezoId.clear();
  } else {
    const auto it = UgyintezoRows.find(index);
    const Row row = it != UgyintezoRows.end() ? it->second : Row();
    UgyintezoId = Value(row, "DOL_ID");
    MuszMap.SetValue("UGYINTEZO_NEV", Value(row, "DOL_NEV"), nullptr);
    MuszMap.SetValue("UGYINTEZO_AZON", Value(row, "DOL_AZON"), nullptr);
  }
  RefreshActions();
}

// A sheet number ends in one of three ways: held here already, newly locked, or refused. The first
// two write the same number to IGAZOLOLAP_SZAM and lockedIglapSzam_, and aSaveTanUpdate enables a
// certificate only while those agree. An empty number chooses nothing and releases nothing.
void TdmIglapKiadas::SelectIglap(const std::string& iglapSzam) {
  if (!iglapSzam.empty()) {
    // The sheet is held through the certificate that carries it, as the station's issuing page
    // holds it, so every workplace excludes every other.
    std::string tanId;
    for (const auto& [key, row] : IglapRows)
      if (Value(row, "IGLAPSZAM") == iglapSzam) {
        tanId = key;
        break;
      }
    const int32_t number = DbHandler::RecordCounter(tanId);
    VCL_SOFT_CHECK(number != -1, RefreshActions(); return);
    // A sheet this workplace holds already (kept through a reset of the frame) is chosen again
    // as a granted lock is: the reset emptied the map.
    if (number == IglapLockNo) {
      lockedIglapSzam_ = iglapSzam;
      MuszMap.SetValue("IGAZOLOLAP_SZAM", iglapSzam, nullptr);
      RefreshPreview();
    } else {
      RdmTable locks(NaploDb, "TANUSITVANY");
      std::string holder;
      if (locks.LockRecord(number, holder)) {
        // Release sets IglapLockNo to -1 and empties lockedIglapSzam_, so both are filled after
        // it, not before.
        Release("TANUSITVANY", IglapLockNo);
        IglapLockNo = number;
        lockedIglapSzam_ = iglapSzam;
        MuszMap.SetValue("IGAZOLOLAP_SZAM", iglapSzam, nullptr);
        RefreshPreview();
      } else {
        Say(kvq::LockRefusal(locks, number, "Az igazololap nem választható, mert %s már használatba vette!"));
        // The held sheet stays the chosen one.
        std::string held;
        MuszMap.GetValue("IGAZOLOLAP_SZAM", &held);
        vcl::TComboBox* box = Frame()->cbIglapSzam;
        int at = -1;
        // The test of IglapLockNo ends the loop at once when no sheet is held: at stays -1 and the
        // box shows no choice. Otherwise the box goes back to the number that is still in MuszMap.
        for (int i = 0; IglapLockNo != -1 && i < box->ItemCount(); ++i)
          if (box->ItemText(i) == held) at = i;
        box->SetItemIndex(at);
      }
    }
  }
  RefreshActions();
}

void TdmIglapKiadas::SetMunkalapSzam(const std::string& munkalapSzam) {
  MuszMap.SetValue("MUNKALAP_SZAM", munkalapSzam, nullptr);
  if (Frame()->eMunkalap->Text() != munkalapSzam) Frame()->eMunkalap->SetText(munkalapSzam);
  RefreshActions();
}

void TdmIglapKiadas::LoadMeresek() {
  TfrmIglapKiadas* f = Frame();
  MeresRows.clear();
  f->lvMeresek->ClearItems();
  int counter = 0;
  // The model's writers store both closing times in UTC; the list shows local time, so both kinds
  // of rows order by one clock.
  const auto add = [&](Row row) {
    // The list item carries counter, the key of its row in MeresRows, so a row is found through
    // the item's data and not through its place in the list. The row is moved into the map last,
    // after its texts have been read.
    const int at = f->lvMeresek->AddItem(row["DATUM"]);
    f->lvMeresek->AddSubItem(at, row["EREDMENY"]);
    f->lvMeresek->SetItemData(at, counter);
    MeresRows[counter++] = std::move(row);
  };
  try {
    MttTable.ClearRecBuffer();
    MttTable["GJ_ID"] = GjId;
    MttTable["MTT_STATUS"] = 1L;
    if (MttTable.Select("GJ_ID_MTT_STATUS"))
      while (MttTable.Fetch())
        add(Row{{"MTT_ID", MttTable["MTT_ID"]},
                {"EREDMENY", ResultText(MttTable["MTT_RESULT"])},
                {"DATUM", DateText(static_cast<double>(MttTable["MTT_CLOSED"]), true)},
                {"ZARAS_UTC", Digits(static_cast<double>(MttTable["MTT_CLOSED"]))}});
    XmlBlobHeaderTable.ClearRecBuffer();
    XmlBlobHeaderTable["GJ_ID"] = GjId;
    if (XmlBlobHeaderTable.Select("GJ_ID"))
      while (XmlBlobHeaderTable.Fetch()) {
        // Only type 1 is listed. The issue sets the type to 2, so an interrupted measurement that
        // has been issued no longer appears at the next load.
        if (static_cast<long>(XmlBlobHeaderTable["XBH_TYPE"]) != 1) continue;
        add(Row{{"XBH_ID", std::to_string(static_cast<long>(XmlBlobHeaderTable["XBH_ID"]))},
                {"EREDMENY", "Megszakított"},
                {"DATUM", DateText(static_cast<double>(XmlBlobHeaderTable["XBH_DATUM"]), true)},
                {"ZARAS_UTC", Digits(static_cast<double>(XmlBlobHeaderTable["XBH_DATUM"]))}});
      }
  } catch (const vcl::Exception& e) {
    vcl::Application::Instance().ShowException(e.what());
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
  RefreshActions();
}

// A row with an MTT_ID is a stored measurement; anything else is taken as an interrupted one. A
// row that is not in the map therefore also gives isXbh true, with an empty id, so callers must
// look at the id before they rely on the flag.
std::string TdmIglapKiadas::GetMeresRowId(int row, bool& isXbh) {
  RefreshActions();
  const auto it = MeresRows.find(row);
  const Row entry = it != MeresRows.end() ? it->second : Row();
  const std::string mttId = Value(entry, "MTT_ID");
  isXbh = mttId.empty();
  return isXbh ? Value(entry, "XBH_ID") : mttId;
}

// XbhMeres is cleared first because it decides which branch the issue takes and whether aCsakMeres
// is enabled. If the load fails the map is emptied, so no values of an earlier measurement are
// left behind.
bool TdmIglapKiadas::LoadMtt(const std::string& mttId, std::string& error) {
  XbhMeres = false;
  if (MuszMap.LoadCertificate(mttId, &error) != 0) {
    MuszMap.Clear();
    RefreshActions();
    return false;
  }
  Frame()->cbCsakMeresClick();
  RefreshActions();
  return true;
}

// Finds the header, reads the block it points to and loads the text into MuszMap. Each step that
// fails sets its own message in error, and the common tail then takes back XbhMeres and XbhId,
// which were set before the outcome was known.
bool TdmIglapKiadas::LoadXbh(long xbhId, std::string& error) {
  XbhMeres = true;
  XbhId = xbhId;
  bool loaded = false;
  XmlBlobHeaderTable.ClearRecBuffer();
  XmlBlobHeaderTable["XBH_ID"] = xbhId;
  if (!XmlBlobHeaderTable.Find("XBH_ID")) {
    error = "A keresett XBH_ID nem található!";
  } else {
    const long address = XmlBlobHeaderTable["XBH_BLOB_ADDR"];
    const long size = XmlBlobHeaderTable["XBH_BLOB_SIZE"];
    if (size == 0) {
      error = "Érvénytelen blobheader bejegyzés!";
    } else {
      const char* bytes = XmlBlobFld.ReadBlob(static_cast<int32_t>(address), static_cast<int>(size), false);
      // A compressed block reads back longer than stored: up to its first zero byte, within what was read.
      const int read = XmlBlobFld.GetSize();
      std::string text;
      // strnlen does not look past read, so a block without a zero byte is taken whole, while 4096
      // bytes with the first zero at offset 1200 give 1200 characters. A null pointer, no bytes or
      // a leading zero all leave text empty and end in the same message.
      if (bytes != nullptr && read > 0) text.assign(bytes, strnlen(bytes, static_cast<size_t>(read)));
      if (text.empty()) {
        error = "Üres blob bejegyzés!";
      } else {
        MuszMap.LoadFromText(text);
        Frame()->cbCsakMeresClick();
        loaded = true;
      }
    }
  }
  if (!loaded) {
    // Nothing of a measurement that did not load stays to be issued.
    MuszMap.Clear();
    XbhMeres = false;
    XbhId = 0;
  }
  RefreshActions();
  return loaded;
}

bool TdmIglapKiadas::HasLambdaCheck() {
  RefreshActions();
  return MuszMap.HasLambdaCheck();
}

void TdmIglapKiadas::SetNaploSzam(const std::string& number) {
  MuszMap.SetValue("VIZSGALATI_NAPLOSZAM", number, nullptr);
  RefreshActions();
}

void TdmIglapKiadas::SetLejartIglap(const std::string& number) {
  MuszMap.SetValue("LEJART_IGLAP_SORSZAM", number, nullptr);
  RefreshActions();
}

// The order matters. The old logs, sheets and sheet number go first, SetPlakettSzin then puts the
// colour into the map, and RefreshPreview comes last because it prints that colour and the sheet
// number. The sheet's lock is not released here; choosing the same sheet again goes through the
// held branch of SelectIglap.
void TdmIglapKiadas::SetCsakMeres(bool on, bool reloadClerks) {
  CsakMeres = on;
  NaploRows.clear();
  IglapRows.clear();
  MuszMap.SetValue("IGAZOLOLAP_SZAM", "", nullptr);
  FillNaploCombo();
  SetPlakettSzin();
  FillUgyintezoCombo(reloadClerks);
  RefreshPreview();
  RefreshActions();
}

std::string TdmIglapKiadas::GetOsszesenEredmeny() {
  RefreshActions();
  std::string result;
  if (MuszMap.GetValue("OSSZESEN_EREDMENY_ID", &result) && !result.empty()) return result;
  // A measurement without an overall result counts as failed, so a missing value is not taken for
  // a pass.
  return ids::noxkmuszer::VEGEREDMENY::kFailed;
}

// ---- Validity, plaque colour and the certificate preview ----

namespace {

constexpr char kIglapNoValidity[] = "Az érvényességi idő nem meghatározható!";
constexpr char kIglapNoColour[] = "A plakettszín nem meghatározható!";

// kinds holds up to five codes. Shorter rows are filled up with null pointers by the aggregate
// initialisation, which is why IglapKindOf tests for null before it compares. A null preview marks
// a kind whose sheet type is known but which has no template to show.
struct IglapKindRow {
  const char* kinds[5];
  const char* sheetType;
  const char* preview;  // nullptr: none
};

namespace tafids = ids::noxkmuszer::TAN_FAJTA;
namespace igtids = ids::noxknaplo::IGAZOLOLAP_TIPUS;

// Certificate kind to sheet-type code and preview template.
const IglapKindRow kIglapKinds[] = {
    {{tafids::kA1, tafids::kA2, tafids::kA3, tafids::kA4, tafids::k2U}, igtids::kPetrol, "IGPREV_B"},
    {{tafids::kIB, tafids::kPB, tafids::kEB, tafids::kE3, tafids::kE4}, igtids::kPetrol, nullptr},
    {{tafids::kB1}, igtids::kDiesel, "IGPREV_D"},
    {{tafids::kID, tafids::kPD, tafids::kED, tafids::kE1}, igtids::kDiesel, nullptr},
};

const IglapKindRow* IglapKindOf(const std::string& kind) {
  for (const IglapKindRow& row : kIglapKinds)
    for (const char* k : row.kinds)
      if (k != nullptr && kind == k) return &row;
  return nullptr;
}

// Each entry is at once the exact text looked for in the template and the name of the MuszMap
// field that replaces it, or two names joined by +. Template and list have to agree letter for
// letter: one entry not found leaves the whole preview empty.
const char* const kIglapPlaceholdersB[] = {
    "GY_ALAPJARATI_FORDULATSZAM_MIN+F_ALAPJARATI_FORDULATSZAM_MIN",
    "GY_ALAPJARATI_FORDULATSZAM_MAX+F_ALAPJARATI_FORDULATSZAM_MAX",
    "N_ALAPJARATI_FORDULATSZAM",
    "G_ALAPJARATI_FORDULATSZAM",
    "GY_ALAPJARATI_CO_MIN+F_ALAPJARATI_CO_MIN",
    "GY_ALAPJARATI_CO_MAX+F_ALAPJARATI_CO_MAX",
    "N_ALAPJARATI_CO",
    "G_ALAPJARATI_CO",
    "GY_ALAPJARATI_CH_MAX+F_ALAPJARATI_CH_MAX",
    "N_ALAPJARATI_CH",
    "G_ALAPJARATI_CH",
    "GY_EMELT_URESJARATI_FORDULATSZAM_MIN+F_EMELT_URESJARATI_FORDULATSZAM_MIN",
    "GY_EMELT_URESJARATI_FORDULATSZAM_MAX+F_EMELT_URESJARATI_FORDULATSZAM_MAX",
    "N_EMELT_URESJARATI_FORDULATSZAM",
    "G_EMELT_URESJARATI_FORDULATSZAM",
    "GY_EMELT_URESJARATI_CO_MIN+F_EMELT_URESJARATI_CO_MIN",
    "GY_EMELT_URESJARATI_CO_MAX+F_EMELT_URESJARATI_CO_MAX",
    "N_EMELT_URESJARATI_CO",
    "G_EMELT_URESJARATI_CO",
    "GY_LAMBDA_LEGVISZONY_MIN+F_LAMBDA_LEGVISZONY_MIN",
    "GY_LAMBDA_LEGVISZONY_MAX+F_LAMBDA_LEGVISZONY_MAX",
    "N_LAMBDA_LEGVISZONY",
    "G_LAMBDA_LEGVISZONY",
};
const char* const kIglapPlaceholdersD[] = {
    "GY_LESZABALYOZAS_MIN+F_LESZABALYOZAS_MIN", "GY_LESZABALYOZAS_MAX+F_LESZABALYOZAS_MAX",
    "N_LESZABALYOZAS_N+G_LESZABALYOZAS_N",      "GY_FENYELNYELES_MIN+F_FENYELNYELES_MIN",
    "GY_FENYELNYELES_MAX+F_FENYELNYELES_MAX",   "N_JELLEMZO_FUSTOLES+G_JELLEMZO_FUSTOLES",
};
const char* const kIglapPlaceholdersCommon[] = {
    "RENDSZAM",
    "ALVAZSZAM",
    "MOTORKOD",
    "TANUSITVANYADO_AZON",
    "IGAZOLOLAP_SZAM",
    "KIVITEL_KEVEREKKEPZES_KOD",
    "PLAKETT_SZIN",
    "ERVENYESSEG_IDO",
    "KORNYEZETVEDELMI_OSZTALY_KOD",
};

}  // namespace

// The age check and the validity date go by the server's clock, so a wrong clock at the workplace
// does not shift them. A failed query throws; a returned 0 would put the age limit before 1970 and
// let any dated measurement pass.
int64_t TdmIglapKiadas::ServerSeconds() {
  int64_t seconds = 0;
  if (const int rc = MuszMap.trans.ServerSeconds(&seconds); rc != 0)
    throw DbDescError(rc, QelErrPos("dm_IglapKiadas", "TdmIglapKiadas::ServerSeconds", __LINE__), StrVector());
  return seconds;
}

void TdmIglapKiadas::ClearPreview() {
  PreviewText.clear();
  RefreshActions();
}

// Does two things: stores a missing ERVENYESSEG_IDO and builds the picture of the sheet. Without a
// loaded measurement or a kind of certificate it does neither and leaves the view alone. The date
// comes first because the common placeholders print it.
void TdmIglapKiadas::RefreshPreview() {
  TfrmIglapKiadas* f = Frame();
  const std::string kind = MuszMap.GetTanusitvanyTipus();
  if (MuszMap.IsMeresIdEmpty() || kind.empty()) return;
  const std::string result = GetOsszesenEredmeny();
  const IglapKindRow* row = IglapKindOf(kind);

  if (!(CsakMeres && result == ids::noxkmuszer::VEGEREDMENY::kFailed)) {
    std::string validity;
    if (!MuszMap.GetValue("ERVENYESSEG_IDO", &validity) || validity.empty()) {
      // The year is the first four digits of the stored number: 20150612 gives 2015. CalcValidity
      // returns a number of years, which is added to the server's date. If it fails the user is
      // told and an empty text is stored, so the next refresh calculates again.
      const std::string year = std::to_string(GjForgalomba).substr(0, 4);
      int years = 0;
      const int rc = TanusBase.CalcValidity(std::atoi(year.c_str()), HaId, KvoId, SzhId,
                                            row != nullptr ? row->sheetType : "", MkkId, &years);
      validity.clear();
      if (rc != 0) {
        Say(kIglapNoValidity);
      } else {
        qelDate::QelDateTime at;
        at.FromUnixTime(static_cast<time_t>(ServerSeconds()), false, true);
        if (at.AddYears(years)) validity = at.Format("%Y.%m.%d.", true);
      }
      MuszMap.SetValue("ERVENYESSEG_IDO", validity, nullptr);
    }
  }

  // Every refresh starts from an empty view: what it shows is this measurement's or nothing.
  f->rvIglapPreview->Clear();
  f->rvIglapPreview->Format();
  if (CsakMeres || row == nullptr || row->preview == nullptr) return;

  PreviewText.clear();
  Attachments.GetAttachment("RTF", row->preview, PreviewText, false);
  // Counts the placeholders that could not be filled. The view is loaded only at 0, so a single
  // missing one leaves it empty.
  int missing = 0;
  if (std::strcmp(row->preview, "IGPREV_B") == 0)
    for (const char* p : kIglapPlaceholdersB) missing += ReplacePreviewField(p);
  else
    for (const char* p : kIglapPlaceholdersD) missing += ReplacePreviewField(p);
  for (const char* p : kIglapPlaceholdersCommon) missing += ReplacePreviewField(p);
  if (missing == 0 && !PreviewText.empty()) {
    f->rvIglapPreview->LoadRTFFromText(PreviewText);
    f->rvIglapPreview->Format();
  }
  RefreshActions();
}

// Replaces the first occurrence only and returns 0, or 1 if the placeholder or a required value is
// missing. The search is by substring, so a new placeholder whose name is part of a longer one
// could hit that one instead.
int TdmIglapKiadas::ReplacePreviewField(const std::string& placeholder) {
  const size_t at = PreviewText.find(placeholder);
  if (at == std::string::npos) return 1;
  PreviewText.erase(at, placeholder.size());
  const size_t plus = placeholder.find('+');
  const std::string first = placeholder.substr(0, plus);
  // GY_ALAPJARATI_CO_MIN+F_ALAPJARATI_CO_MIN gives two fields, and the second is printed when the
  // first is empty. A name without + leaves plus at npos, so first is the whole text and second is
  // empty.
  const std::string second = plus == std::string::npos ? std::string() : placeholder.substr(plus + 1);
  std::string firstValue, secondValue;
  const bool hasFirst = MuszMap.GetValue(first, &firstValue);
  const bool hasSecond = !second.empty() && MuszMap.GetValue(second, &secondValue);
  std::string value;
  if (hasFirst || hasSecond) {
    value = !firstValue.empty() ? firstValue : secondValue;
  } else if (MuszMap.IsInCheckedFieldList(first) || (!second.empty() && MuszMap.IsInCheckedFieldList(second))) {
    // Neither field is in the map. One that is on the checked list counts as missing; any other is
    // simply printed as nothing.
    return 1;
  }
  // A value is text of the document, never its markup.
  PreviewText.insert(at, vcl::RtfEscape(value));
  RefreshActions();
  return 0;
}

void TdmIglapKiadas::SetPlakettSzin() {
  if (CsakMeres && GetOsszesenEredmeny() == ids::noxkmuszer::VEGEREDMENY::kFailed) {
    RefreshActions();
    return;
  }
  std::string fuel, envClass, colour;
  bool failed = !MuszMap.GetValue("HAJTOANYAG_ID", &fuel);
  // The call stands before the || so that it runs even after an earlier failure; written the other
  // way round it would be skipped. All failures end in the one box below.
  failed = !MuszMap.GetValue("KORNYEZETVEDELMI_OSZTALY_ID", &envClass) || failed;
  failed = TanusBase.GetPlakettSzinId(fuel, envClass, &colour) != 0 || failed;
  if (failed) {
    Say(kIglapNoColour);
    RefreshActions();
    return;
  }
  MuszMap.SetValue("PLAKETT_SZIN_ID", colour, nullptr);
  const char* name = colour == ids::noxknaplo::PLAKETT_SZIN::kGreen    ? "Zöld"
                     : colour == ids::noxknaplo::PLAKETT_SZIN::kYellow ? "Sárga"
                                                                       : nullptr;
  vcl::TComboBox* box = Frame()->cbPlakettSzin;
  box->ClearItems();
  if (name != nullptr) {
    box->AddItem(name);
    box->SetItemIndex(0);
    MuszMap.SetValue("PLAKETT_SZIN", name, nullptr);
  } else {
    // A colour the program does not name shows none, and the sheet carries no stale name.
    MuszMap.SetValue("PLAKETT_SZIN", "", nullptr);
  }
  RefreshActions();
}

// ---- Issuing and printing ----

namespace {

constexpr char kIglapClockWrong[] =
    "A szerver rendszer ideje hibásan van beállítva!\r\nKérem állítsa be a pontos időt a szerveren!";
constexpr char kIglapTooOld[] = "A mérés befejezési ideje túl régi, ezért \"Csak mérés\" nyomtatható!";
constexpr char kIglapSaveFailed[] = "A tanúsítvány mentése sikertelen!\r\n";
constexpr char kIglapWorkSheetTaken[] =
    "A tanúsítvány nem kerülhet munkalapra, mert már a munkalap tartalmaz egy tanúsítványt!\r\n"
    "Mégis kiállítja a tanúsítványt?";
constexpr char kIglapTransaction[] = "TdmIglapKiadas::aSaveTanExecute";
constexpr int64_t kIglapMaxAgeSeconds = 7 * 86400;
// The answer of SaveCallback that becomes a question to the clerk. Any other answer but 0 rolls
// the issue back.
constexpr int32_t kIglapWorkSheetHolds = 9000;

std::string IglapTrim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Seconds since 1970 of a yyyymmddhhmmss UTC number's digits; -1 for none.
int64_t IglapUtcSeconds(const std::string& digits) {
  if (digits.size() != 14) return -1;
  std::tm t = StampFields(digits);
  return static_cast<int64_t>(timegm(&t));
}

// The text of a database code, with the code.
std::string IglapCodeText(int code) { return DbHandler::GetErrorText(code) + " (" + std::to_string(code) + ")"; }

}  // namespace

void TdmIglapKiadas::aSaveTanUpdate() {
  TfrmIglapKiadas* f = Frame();
  std::string sheet;
  if (!CsakMeres) MuszMap.GetValue("IGAZOLOLAP_SZAM", &sheet);
  // Needs a listed measurement, a work-sheet number that is more than blanks, and a clerk both
  // shown in the box and kept in UgyintezoId. The sheet is then compared with the locked number,
  // because a reset empties the map while the lock stays.
  bool on = f->lvMeresek->ItemIndex() >= 0 && !IglapTrim(f->eMunkalap->Text()).empty() && !UgyintezoId.empty() &&
            f->cbUgyintezo->ItemIndex() >= 0;
  // A certificate goes only on a sheet this workplace holds.
  if (!CsakMeres) on = on && !sheet.empty() && IglapLockNo != -1 && sheet == lockedIglapSzam_;
  aSaveTan->SetEnabled(on);
}

// Unlike aSaveTanUpdate this asks for no work-sheet number and no sheet, but it excludes an
// interrupted measurement.
void TdmIglapKiadas::aCsakMeresUpdate() {
  TfrmIglapKiadas* f = Frame();
  aCsakMeres->SetEnabled(f->lvMeresek->ItemIndex() >= 0 && !UgyintezoId.empty() && f->cbUgyintezo->ItemIndex() >= 0 &&
                         !XbhMeres);
}

void TdmIglapKiadas::aCsakMeresExecute() {
  Frame()->ShowSheetFields(true, false);
  aSaveTanExecute();
  RefreshActions();
}

// Asks for the vehicle's and the sheet's lock again inside the issue's transaction, before
// anything is saved. A number of -1 passes without a lock, and without TAN_ID in SaveParams there
// is no sheet to lock. The refusal's text is handed back, not shown here, because the caller rolls
// back before it opens a box.
bool TdmIglapKiadas::RelockForIssue(std::string& refusal) {
  const auto take = [this, &refusal](const char* table, int32_t number, const char* format) {
    RdmTable locks(NaploDb, table);
    std::string holder;
    if (number == -1 || locks.LockRecord(number, holder)) return true;
    refusal = kvq::LockRefusal(locks, number, format);
    return false;
  };
  if (!take("GEPJARMU", GepjLockNo, "Az gépjármű nem választható ki, mert %s már használatba vette!")) return false;
  const auto tanId = SaveParams.find("TAN_ID");
  if (tanId == SaveParams.end()) return true;
  const int32_t number = DbHandler::RecordCounter(tanId->second);
  if (!take("TANUSITVANY", number, "Az igazololap nem választható, mert %s már használatba vette!")) return false;
  // Kept apart only when it is another sheet than the chosen one. Were the chosen sheet's number
  // stored here as well, the caller's release after a refusal or a No would give up the sheet that
  // the frame still holds.
  if (number != IglapLockNo) issueSheetLockNo_ = number;
  return true;
}

// Issues the chosen measurement as a certificate or, with CsakMeres set, as a measurement alone.
// The clock and age checks come before BeginTransaction, where a refusal has nothing to undo; from
// there on each early return ends the transaction first. Printing and PrintCallback wait for a
// successful commit.
void TdmIglapKiadas::aSaveTanExecute() {
  TfrmIglapKiadas* f = Frame();
  // Tells the catch blocks whether there is a transaction to roll back; it turns true only once
  // BeginTransaction has succeeded.
  bool open = false;
  bool handOver = false;
  std::string plate;
  try {
    auto wait = std::make_unique<WaitCursor>();
    VCL_SOFT_CHECK(dmSharedModule != nullptr, return);
    bool clockValid = false;
    try {
      clockValid = dmSharedModule->IsServerTimeValid();
    } catch (const std::exception&) {
      // A clock query that throws is treated as a wrong clock, so nothing is issued without a
      // confirmed server time.
      clockValid = false;
    }
    if (!clockValid) {
      wait.reset();
      Say(kIglapClockWrong);
      return;
    }
    const int chosen = f->lvMeresek->ItemIndex();
    if (!CsakMeres && chosen >= 0) {
      const auto row = MeresRows.find(f->lvMeresek->ItemData(chosen));
      // The limit is 7 * 86400 = 604800 seconds. With the server at 1000000000, a measurement
      // closed at 999395200 passes and one closed at 999395199 is refused. A row without a usable
      // time gives -1 and is refused as well. With CsakMeres set there is no age limit.
      const int64_t closed = row != MeresRows.end() ? IglapUtcSeconds(Value(row->second, "ZARAS_UTC")) : -1;
      // Exactly seven days is still in time; one second more is not.
      if (closed < ServerSeconds() - kIglapMaxAgeSeconds) {
        wait.reset();
        Say(kIglapTooOld);
        return;
      }
    }
    // The tick and the plate are read now because Init further down unticks the box and empties
    // MuszMap, while the printing and the external program need them afterwards.
    const bool lambda = f->cbLambdaNeeded->isChecked();
    MuszMap.GetValue("RENDSZAM", &plate);
    if (const int begun = MuszMap.BeginTransaction(kIglapTransaction); begun != 0) {
      wait.reset();
      ShowError(kIglapSaveFailed + IglapCodeText(begun));
      RefreshActions();
      return;
    }
    open = true;
    issueSheetLockNo_ = -1;

    MuszMap.SetValue("MUNKALAP_SZAM", f->eMunkalap->Text(), nullptr);
    std::string sheet, colour;
    MuszMap.GetValue("IGAZOLOLAP_SZAM", &sheet);
    MuszMap.GetValue("PLAKETT_SZIN_ID", &colour);
    SaveParams.clear();
    // The sheet type of the vehicle's fuel: the view's joined row of the chosen vehicle.
    std::string sheetType;
    RdmTable& vehicle = *CarView["GEPJARMU"];
    vehicle.ClearRecBuffer();
    vehicle["GJ_ID"] = GjId;
    if (CarView.Find("GJ_ID", 5) && CarView.Next()) sheetType = std::string((*CarView["HAJT_IGLAP"])["IGT_ID"]);
    SaveParams["IGT_ID"] = sheetType;
    SaveParams["ELSOFORG"] = "0";
    SaveParams["MUNKALAPSZAM"] = "";
    SaveParams["IGAZOLOLAPSZAM"] = sheet;
    SaveParams["UGYINTEZO_ID"] = UgyintezoId;
    SaveParams["PLASZ_ID"] = colour;
    SaveParams["PLAKETT_SZIN_ID"] = colour;
    SaveParams["CSAK_MERES"] = CsakMeres ? "1" : "0";
    SaveParams["GJ_ID"] = GjId;
    for (const auto& [key, row] : IglapRows)
      if (Value(row, "IGLAPSZAM") == sheet) {
        SaveParams["TAN_ID"] = key;
        break;
      }
    // The certificate of the chosen sheet, as the host is told it; the save may write its own
    // ids into the parameters.
    const std::string chosenTanId = SaveParams.count("TAN_ID") != 0 ? SaveParams["TAN_ID"] : std::string();
    const auto tanIdOf = [&chosenTanId] { return chosenTanId; };

    std::string refusal;
    if (!RelockForIssue(refusal)) {
      MuszMap.EndTransaction(false);
      open = false;
      Release("TANUSITVANY", issueSheetLockNo_);
      wait.reset();
      Say(refusal);
      RefreshActions();
      return;
    }

    int32_t answer = 0;
    bool saveFailed = false;
    std::string saveError;
    long printXbh = -1;  // the library prints this measurement once the transaction has ended
    if (XbhMeres) {
      XmlBlobHeaderTable.SetIndex("XBH_ID");
      XmlBlobHeaderTable["XBH_ID"] = XbhId;
      if (XmlBlobHeaderTable.Find("XBH_ID")) {
        XmlBlobHeaderTable["XBH_TYPE"] = 2L;
        XmlBlobHeaderTable.Update();
      }
      if (SaveCallback != nullptr && static_cast<long>(XmlBlobHeaderTable["XBH_TYPE"]) != 2)
        answer = SaveCallback(tanIdOf().c_str(), SaveUserData);
      else
        printXbh = XbhId;
    } else {
      // With a SaveCallback the host decides and printXbh stays -1, so PrintIssuedCertificate is
      // not called. Without one the id that CallMoveToBlob gives back is kept for printing. After
      // a failed move the host is not asked at all.
      int xbhId = 0;
      if (MuszMap.CallMoveToBlob(SaveParams, &xbhId, &saveError, true) != 0) {
        saveFailed = true;
      } else if (SaveCallback != nullptr) {
        answer = SaveCallback(tanIdOf().c_str(), SaveUserData);
      } else {
        printXbh = xbhId;
      }
    }

    if (answer == kIglapWorkSheetHolds) {
      int yes = vcl::IDNO;
      {
        // The answer decides the commit: asked inside the transaction.
        const vcl::CommitQuestion decidesCommit;
        yes = vcl::MessageBox(kvq::BoxOwner(), kIglapWorkSheetTaken, "Kérdés", vcl::MB_YESNO | vcl::MB_ICONQUESTION);
      }
      if (yes == vcl::IDYES) {
        answer = 0;
      } else {
        // Nothing of the issue stays; this workplace keeps the vehicle and the sheet.
        MuszMap.EndTransaction(false);
        open = false;
        Release("TANUSITVANY", issueSheetLockNo_);
        Init(false);
        wait.reset();
        RefreshActions();
        return;
      }
    }

    if (saveFailed || answer != 0) {
      // Rolled back before the box: no other workplace waits on the clerk.
      MuszMap.EndTransaction(false);
      open = false;
      wait.reset();
      if (saveFailed) {
        Say(kIglapSaveFailed + saveError);
      } else {
        char text[256];
        std::snprintf(text, sizeof text,
                      "A tanúsítvány mentése sikertelen.\nA kiválasztott méréshez nem található tanúsítvány! (%d)",
                      answer);
        Say(text);
      }
      wait = std::make_unique<WaitCursor>();
      if (!saveFailed) Init(false);
    } else {
      const int committed = MuszMap.EndTransaction(true);
      open = false;
      if (committed != 0) {
        // Nothing was stored: no printout, no callback, no hand-over; the frame keeps its choice
        // and its locks.
        Release("TANUSITVANY", issueSheetLockNo_);
        wait.reset();
        ShowError(kIglapSaveFailed + IglapCodeText(committed));
        RefreshActions();
        return;
      }
      // The reset waits for the commit, because after a failed one the frame has to keep its
      // entries. What the steps below need is already in locals: printXbh, lambda and chosenTanId.
      Init(false);
      if (printXbh != -1) {
        std::string printError;
        MuszMap.PrintIssuedCertificate(static_cast<int>(printXbh), lambda, &printError, true);
      }
      if (PrintCallback != nullptr) PrintCallback(tanIdOf().c_str(), PrintUserData);
    }

    // The early returns above do not come here, so they keep the two member locks.
    // issueSheetLockNo_ is -1 unless RelockForIssue locked another sheet than the chosen one, and
    // its release then does nothing for -1.
    Release("GEPJARMU", GepjLockNo);
    Release("TANUSITVANY", IglapLockNo);
    Release("TANUSITVANY", issueSheetLockNo_);
    handOver = true;
  } catch (const std::exception& e) {
    if (open) MuszMap.EndTransaction(false);
    Failed(e);
  } catch (...) {
    if (open) MuszMap.EndTransaction(false);
    ShowError("Ismeretlen hiba!");
  }
  // Stands outside the first try because the transaction has ended by now: a program that cannot
  // be started is reported and undoes nothing.
  if (handOver) {
    try {
      if (kvq::IsExternalMeasuringModule()) kvq::RunExternalProgram(2, plate);
    } catch (const std::exception& e) {
      Failed(e);
    } catch (...) {
      ShowError("Ismeretlen hiba!");
    }
  }
  RefreshActions();
}
