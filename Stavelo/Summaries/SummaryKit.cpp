// The summaries' shared boxes and run guard.
#include "SummaryKit.h"

#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "DbIds/FixedIds.h"
#include "QelCliStl/DbDescError.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelExcept.h"
#include "DbHandler/DbHandler.h"
#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/MessageBox.h"

namespace summaries {

namespace {

// Gives the summary modules their common services: start-up and actions, period bounds, readers
// over the record tables, message boxes and the guard around a run. A run constructs SummaryRun on
// its module's busy flag, goes on only if it was entered, and can wrap its reads in Guarded. The
// runs of all modules share this count and the waiting list, through which other work is held back
// until the last run ends. Both are plain data without a lock, so runs belong on one thread. The
// shared data module may be null and is checked before each use.
int activeRuns = 0;
std::function<QDate()> workstationClock;
std::vector<std::function<void()>>& Waiting() {
  static std::vector<std::function<void()>> waiting;
  return waiting;
}

}  // namespace

std::string ErrorText(const QelExceptBase& e) {
  const std::string position =
      e.GetPosition().file.empty() ? std::string() : e.FormatPosition("Modul:\t%s\nEljárás:\t%s\nSor:\t%d");
  const std::string what = e.what();
  char text[kErrorTextSize];
  // The failure's own text comes first, so a long one pushes out the code and position: after 500
  // bytes of it only 11 are left for the rest.
  std::snprintf(text, sizeof text,
                "%s\n-------------------------------------------------\nKiegészítő információk:\nHibakód:\t%d\n%s",
                what.c_str(), e.GetCode(), position.c_str());
  return text;
}

void ShowError(const QelExceptBase& e) {
  // Such a failure gets no box here, but Guarded still answers 1 for it.
  if (vcl::ReportedAsLost(e)) return;
  vcl::MessageBox(nullptr, ErrorText(e), kErrorCaption, vcl::MB_OK | vcl::MB_TOPMOST);
}

void ShowNoData(const std::string& caption) {
  if (dmShared != nullptr) dmShared->ShowInfo(caption, kNoDataHeading, kNoDataText);
}

// Setting an empty clock brings back the system date.
QDate WorkstationToday() { return workstationClock ? workstationClock() : QDate::currentDate(); }

void SetWorkstationClock(std::function<QDate()> clock) { workstationClock = std::move(clock); }

qelDate::QelDateTime ServerNow() {
  DbHandler* handler = dmShared != nullptr ? dmShared->GetDbHandler() : nullptr;
  uint32_t seconds = 0;
  // Without a handler 10038 serves as the result code, so this case raises through the same check
  // as a failed call.
  const int rc = handler != nullptr ? handler->GetServerTime(seconds) : 10038;
  if (rc != 0) DbDescError::RaiseCall(handler != nullptr ? handler->GetConnection() : 0, rc, QelErrPos());
  qelDate::QelDateTime now;
  now.FromUnixTime(static_cast<time_t>(seconds));
  return now;
}

// `addDays` may cross a month: 31 August with 1 gives 1 September at 00:00.
qelDate::QelDateTime LocalDayStart(const QDate& day, int addDays) {
  // Moved on the calendar, not by 24 hours: a day of a clock change lasts 23 or 25 hours.
  const QDate moved = day.addDays(addDays);
  qelDate::QelDateTime start;
  start.Set(static_cast<short>(moved.year()), static_cast<short>(moved.month()), static_cast<short>(moved.day()), 0, 0,
            0, true);
  return start;
}

std::string Period::Text() const {
  return start.DateToString(true) + " " + start.TimeToString(true) + " - " + end.DateToString(true) + " " +
         end.TimeToString(true);
}

// The last day counts whole, so the end is the start of the day after: 1 to 4 August ends at 5
// August 00:00, or at 15:30 on the 4th if that is the server's time. A first day still ahead of
// the server's clock puts the end before the start, and Holds is then false for every time. A
// failure of ServerNow passes to the caller.
Period PeriodOf(const QDate& first, const QDate& last) {
  Period p;
  p.start = LocalDayStart(first);
  p.end = LocalDayStart(last, 1);
  const qelDate::QelDateTime now = ServerNow();
  if (now < p.end) p.end = now;
  p.from = p.start.ToNumber(false);
  p.to = p.end.ToNumber(false);
  return p;
}

bool FaultyStore(const std::string& store) {
  namespace stores = ids::noxkrakt::RAKTAR;
  static constexpr const char* kFaultyStores[] = {stores::kLost, stores::kDamaged, stores::kSpoiled, stores::kReturned};
  for (const char* id : kFaultyStores)
    if (store == id) return true;
  return false;
}

int64_t MovementSign(RdmTable& types, const std::string& type) {
  types["MTI_ID"] = type;
  // The && binds before the ?:, so the flag is read only from a row that was found, and either
  // miss gives -1.
  return types.Find("MTI_ID") && static_cast<char>(types["MTI_BEVET"]) != '\0' ? 1 : -1;
}

std::string FieldText(RdmTable& table, const char* field) { return static_cast<std::string>(table[field]); }

std::vector<std::string> KeyColumn(RdmTable& table, const char* key, const std::string& value, const char* field) {
  std::vector<std::string> values;
  table[key] = value;
  if (table.Select(key))
    while (table.Fetch()) values.push_back(FieldText(table, field));
  return values;
}

std::string NameOrId(RdmTable& table, const char* key, const std::string& id, const char* nameField) {
  table[key] = id;
  return table.Find(key) ? static_cast<std::string>(table[nameField]) : id;
}

void PumpEvents(size_t& counter) {
  // Pumps on the 64th, 128th and each further 64th call, so the counter has to live as long as the
  // walk. User events can run inside a walk here, which is why a run needs its busy flag.
  if (++counter % 64 == 0) vcl::Application::ProcessMessages();
}

int Guarded(const std::function<void()>& read) {
  try {
    read();
  } catch (const QelExceptBase& e) {
    ShowError(e);
    return 1;
  }
  return 0;
}

bool CountedReceipt(const std::string& state) {
  return state != ids::noxknaplo::SZAMLA_FEJ::kStateStorno && state != ids::noxknaplo::SZAMLA_FEJ::kStateCancelled;
}

const char* UseEnding(bool replacement) { return replacement ? " pótlás" : " felhasználás"; }

std::vector<SoldPiece> SoldPieces(RdmTable& links, RdmTable& stock, RdmTable& articles, const std::string& item,
                                  size_t* pumped) {
  std::vector<SoldPiece> pieces;
  links["SZE_ID"] = item;
  if (!links.Select("SZE_ID")) return pieces;
  // The links are read to their end before the first lookup, so no stock or article search runs
  // while this selection is still being fetched.
  std::vector<std::pair<std::string, std::string>> sold;  // KEL_ID, unit value text
  while (links.Fetch()) {
    if (pumped != nullptr) PumpEvents(*pumped);
    sold.emplace_back(static_cast<std::string>(links["KEL_ID"]), static_cast<std::string>(links["KLST_ERTEK"]));
  }
  for (const auto& [piece, price] : sold) {
    stock["KEL_ID"] = piece;
    // A missing row drops only its own piece: three links of which one has no stock row give two
    // pieces.
    if (!stock.Find("KEL_ID")) continue;
    const std::string store = static_cast<std::string>(stock["RAK_ID"]);
    articles["CIK_ID"] = static_cast<std::string>(stock["CIK_ID"]);
    if (!articles.Find("CIK_ID")) continue;
    pieces.push_back({static_cast<std::string>(articles["CIK_NEV"]), store, price});
  }
  return pieces;
}

bool ReadFaultyItem(RdmTable& movementItems, RdmTable& articles, RdmTable& stores, FaultyItem& item) {
  const std::string store = static_cast<std::string>(movementItems["RAK_ID"]);
  // On false `item` is left untouched.
  if (!FaultyStore(store)) return false;
  // The cast drops the fraction toward zero: 2.75 becomes 2. No sign for the movement's type is
  // applied here.
  item.quantity = static_cast<int64_t>(static_cast<double>(movementItems["MZT_MENNYI"]));
  const std::string article = static_cast<std::string>(movementItems["CIK_ID"]);
  item.name = NameOrId(articles, "CIK_ID", article, "CIK_NEV");
  item.store = NameOrId(stores, "RAK_ID", store, "RAK_NEV");
  return true;
}

void OpenSummaryDatabases(DbDescMap& map, DbDescription& naplo, DbDescription& rakt, vcl::TAction* cancel) {
  map.SetConnection(dmShared != nullptr ? dmShared->GetConnection() : 0);
  map.OpenTablespace("NOXKNAPLO", 22, 0, true);
  map.OpenTablespace("NOXKRAKT", 23, 0, true);
  naplo = map["NoxKNaplo"];
  rakt = map["NoxKRakt"];
  // `cancel` is used without a check, so the actions have to exist before this call.
  cancel->SetVisible(false);
}

SummaryActions MakeSummaryActions(QObject* owner, std::function<void()> start, const std::string& partnerHint) {
  SummaryActions actions;
  actions.list = new vcl::TActionList("ActionList1", owner);
  if (dmShared != nullptr) actions.list->SetImages(dmShared->ilSharedToolbar);
  actions.cancel = new vcl::TAction(actions.list, "aCancel");
  actions.cancel->SetCaption("Mégsem");
  actions.cancel->SetImageIndex(0);
  actions.cancel->OnExecute = [](vcl::TAction*) {};
  actions.start = new vcl::TAction(actions.list, "aStart");
  actions.start->SetCaption("Lekérdezés");
  actions.start->SetHint("Statisztika indítása");
  actions.start->SetImageIndex(9);
  // `start` must hold a function, since calling an empty one throws, and whatever it captures has
  // to outlive the action.
  actions.start->OnExecute = [start = std::move(start)](vcl::TAction*) { start(); };
  actions.start->OnUpdate = [](vcl::TAction*) {};
  actions.searchPartner = new vcl::TAction(actions.list, "aSearchPartner");
  actions.searchPartner->SetCaption("Partner keresése");
  actions.searchPartner->SetHint(partnerHint);
  actions.searchPartner->SetImageIndex(11);
  actions.searchPartner->OnExecute = [](vcl::TAction*) {};
  return actions;
}

SummaryRun::SummaryRun(bool& busy) {
  // A refused run keeps busy_ null, so its destructor changes neither the flag nor the count of
  // the run under way. The flag itself has to outlive the run.
  if (busy) return;
  busy = true;
  busy_ = &busy;
  ++activeRuns;
}

SummaryRun::~SummaryRun() {
  if (busy_ == nullptr) return;
  // The report goes first, while the busy flag is still up, so no new run of this module can begin
  // before it is freed.
  report_.reset();
  // Still under the busy flag: a start that arrives while the window is being hidden is refused.
  if (waitShown_) {
    try {
      HideWait();
    } catch (...) {
      // Hiding the window pumps events; nothing may leave a destructor.
    }
  }
  *busy_ = false;
  if (--activeRuns == 0 && !Waiting().empty()) {
    std::vector<std::function<void()>> waiting;
    // Swapped out before posting, so each callback is posted once and later registrations go into
    // an empty list.
    waiting.swap(Waiting());
    // Posted: the run's caller is still on the stack.
    for (auto& after : waiting) QTimer::singleShot(0, QCoreApplication::instance(), std::move(after));
  }
}

void SummaryRun::ShowWait() {
  // Set before the call, so that the destructor hides the window even if showing it throws.
  waitShown_ = true;
  if (dmShared != nullptr) dmShared->ShowBusy(true);
}

void SummaryRun::HideWait() {
  // Cleared before the call, so that a throw from hiding does not make the destructor hide it a
  // second time.
  waitShown_ = false;
  if (dmShared != nullptr) dmShared->ShowBusy(false);
}

int SummaryRun::Active() { return activeRuns; }

void SummaryRun::WhenIdle(std::function<void()> after) {
  if (activeRuns == 0) {
    // Here `after` runs inside the caller, before WhenIdle returns.
    after();
    return;
  }
  Waiting().push_back(std::move(after));
}

// Must not be called from inside a run: that run cannot end while this loop is on its stack, so
// the count would never reach 0.
void SummaryRun::WaitIdle() {
  while (activeRuns > 0) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

}  // namespace summaries
