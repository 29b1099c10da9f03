// What every summary run shares: the "Hiba történt!" box of a read failure, the no-data window,
// and the run guard that keeps one run at a time, shows and hides the please-wait window and
// frees the report however the run ends, while the shell's close and log-out wait for it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QDate>
#include <QObject>

#include "QelUtils/QelDateTime.h"

class DbDescMap;
class DbDescription;
class QelExceptBase;
class RdmTable;

namespace vcl {
class TAction;
class TActionList;
}  // namespace vcl

namespace summaries {

inline constexpr const char* kErrorCaption = "Hiba történt!";
inline constexpr const char* kNoDataHeading = "Hiba";
inline constexpr const char* kNoDataText = "A megadott paraméterek alapján nem található adat!";
// The box text is formatted into a buffer of this size, so it holds one byte less.
inline constexpr size_t kErrorTextSize = 512;

// The box text of a library failure: its text, code and source position (none without a file),
// cut at 511 bytes.
std::string ErrorText(const QelExceptBase& e);
// The box without owner, on top, OK only, no icon.
void ShowError(const QelExceptBase& e);
// The shared information window: the summary's title as caption, "Hiba", the no-data text,
// "&Rendben" alone, 600 by 300, modal.
void ShowNoData(const std::string& caption);

// The workstation's date, which the date pickers start from; tests set their own clock.
QDate WorkstationToday();
void SetWorkstationClock(std::function<QDate()> clock);
// The server's clock; a clock that cannot be read raises the handler's code as a library failure.
qelDate::QelDateTime ServerNow();
// 00:00:00 local time of a day, moved on by whole days.
qelDate::QelDateTime LocalDayStart(const QDate& day, int addDays = 0);
// A period of whole local days [start, end) as stored UTC numbers, its end clipped at the
// server's clock.
struct Period {
  qelDate::QelDateTime start;
  qelDate::QelDateTime end;
  double from = 0;
  double to = 0;
  // "2004.08.01. 00:00:00 - 2004.08.05. 00:00:00", both ends in local time.
  std::string Text() const;
  bool Holds(double at) const { return at >= from && at < to; }
};
Period PeriodOf(const QDate& first, const QDate& last);

// The four stores whose stock is faulty: lost, damaged, spoiled, returned.
bool FaultyStore(const std::string& store);
// +1 for an intake type (any flag byte but NUL), -1 otherwise and for a type without its row.
int64_t MovementSign(RdmTable& types, const std::string& type);
// The text of the current row's `field`.
std::string FieldText(RdmTable& table, const char* field);
// The `field` of every row whose `key` equals `value`, read whole before the caller selects below.
std::vector<std::string> KeyColumn(RdmTable& table, const char* key, const std::string& value, const char* field);
// The name of a code row found by its key, else the identifier itself.
std::string NameOrId(RdmTable& table, const char* key, const std::string& id, const char* nameField);

// Walks call it per record: every so many records the pending events are processed.
void PumpEvents(size_t& counter);

// A collector's reads under the error box: 0, or 1 after a library failure was shown.
int Guarded(const std::function<void()>& read);
// A receipt counts unless it is a storno or cancelled.
bool CountedReceipt(const std::string& state);
// The ending of a used item's label: a replacement's, else a plain use's.
const char* UseEnding(bool replacement);

// A piece a receipt item sold: its article's name, its store and its unit value text.
struct SoldPiece {
  std::string article;
  std::string store;
  std::string price;
};
// The pieces of the receipt item `item` in link order, each link's stock row and article found; a
// link without either is passed over. Each link read is counted by `pumped` when given.
std::vector<SoldPiece> SoldPieces(RdmTable& links, RdmTable& stock, RdmTable& articles, const std::string& item,
                                  size_t* pumped);

// The current movement item as a faulty-stock row: its article's and store's names (the ids where
// they have no row) and its quantity without sign; false for an item outside the faulty stores.
struct FaultyItem {
  std::string name;
  std::string store;
  int64_t quantity = 0;
};
bool ReadFaultyItem(RdmTable& movementItems, RdmTable& articles, RdmTable& stores, FaultyItem& item);

// A summary module's start-up: its log (22) and stock (23) databases bound over the shared
// connection into `map`, their descriptions taken, `cancel` hidden.
void OpenSummaryDatabases(DbDescMap& map, DbDescription& naplo, DbDescription& rakt, vcl::TAction* cancel);

// A summary module's action list (images from the shared tool-bar list) with "Mégsem" (image
// 0), "Lekérdezés" / "Statisztika indítása" (image 9) running `start`, and "Partner keresése"
// (image 11, with `partnerHint`); the other two do nothing.
struct SummaryActions {
  vcl::TActionList* list = nullptr;
  vcl::TAction* cancel = nullptr;
  vcl::TAction* start = nullptr;
  vcl::TAction* searchPartner = nullptr;
};
SummaryActions MakeSummaryActions(QObject* owner, std::function<void()> start, const std::string& partnerHint);

class SummaryRun {
public:
  // Takes the module's busy flag; a run under way already leaves it and the new run is not entered.
  explicit SummaryRun(bool& busy);
  ~SummaryRun();
  SummaryRun(const SummaryRun&) = delete;
  SummaryRun& operator=(const SummaryRun&) = delete;

  bool Entered() const { return busy_ != nullptr; }
  // The shared please-wait window (it pumps events, so a second start may arrive meanwhile).
  void ShowWait();
  void HideWait();
  // A report owned by the run until FreeReport or its end.
  template <class T, class... Args>
  T& MakeReport(Args&&... args) {
    auto report = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *report;
    report_ = std::move(report);
    return ref;
  }
  void FreeReport() { report_.reset(); }

  // Runs under way in the process.
  static int Active();
  // Runs `after` at once when no run is under way, else from the event loop after the last ends.
  static void WhenIdle(std::function<void()> after);
  // Pumps events until no run is under way.
  static void WaitIdle();

private:
  bool* busy_ = nullptr;
  bool waitShown_ = false;
  std::unique_ptr<QObject> report_;
};

}  // namespace summaries
