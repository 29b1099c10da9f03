// The base of the summaries' data modules over the log and stock databases: the action list of
// "Mégsem" and the start action, the station's header, the busy flag of a run and the two
// databases bound over the shared connection; and the period summaries' two date pickers with the
// run they share. Each summary keeps only its own collectors and report.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QDate>
#include <QObject>
#include <QPointer>

#include "Printheader.h"
#include "QelCliStl/DbDescMap.h"
#include "SummaryKit.h"
#include "SummaryRows.h"

namespace vcl {
class TDateTimePicker;
}

namespace summaries {

class SummaryModule : public QObject {
  Q_OBJECT
public:
  vcl::TActionList* ActionList1 = nullptr;
  vcl::TAction* aCancel = nullptr;
  vcl::TAction* aStart = nullptr;

  TPrintHeader Header;
  bool Busy = false;
  std::string Title;
  DbDescMap DbMap;
  DbDescription NaploDesc;
  DbDescription RaktDesc;

protected:
  SummaryModule(QObject* owner, const char* name);
  // The action list (MakeSummaryActions) into ActionList1, aCancel and aStart; answers its partner
  // search action, which the module keeps or drops.
  vcl::TAction* MakeActions(std::function<void()> start, const std::string& partnerHint);
  // The start-up's binding of the two databases, aCancel hidden.
  void OpenDatabases();
};

// A summary of the whole local days from the first picker's day to the last one's.
class PeriodSummaryModule : public SummaryModule {
  Q_OBJECT
public:
  // The frame's two date pickers (first and last day of the period).
  void SetPickers(vcl::TDateTimePicker* first, vcl::TDateTimePicker* last);
  // true once at start-up: pickers to the workstation's date, the log and stock databases bound
  // over the shared connection, aCancel hidden; false does nothing.
  int Init(bool first);

  std::string Included;

protected:
  using SummaryModule::SummaryModule;
  // What a run gathers for the pickers' days: rows and their total, `Included` written; 0, or 1
  // after a shown failure.
  using Collect = std::function<int(const QDate& first, const QDate& last, SummaryRowMap& rows, int64_t& total)>;
  // A period summary's two collectors: its used items with their total (writing `Included`), then
  // its faulty stock.
  template <class Module>
  using UsedItems = int (Module::*)(const QDate& first, const QDate& last, SummaryRowMap& rows, int64_t& total);
  template <class Module>
  using FaultyStock = int (Module::*)(const QDate& first, const QDate& last, SummaryRowMap& rows);

  // The run: one at a time behind the please-wait window, the no-data window when nothing was
  // gathered, else the header loaded with `title`, the period and the total, and `Report` previewed.
  // The faulty stock is not read once the used items failed.
  template <class Report, class Module>
  void RunPeriod(const char* title, UsedItems<Module> used, FaultyStock<Module> faulty) {
    SummaryRun run(Busy);
    if (!run.Entered()) return;
    Module& self = static_cast<Module&>(*this);
    const Collect collect = [&self, used, faulty](const QDate& first, const QDate& last, SummaryRowMap& gathered,
                                                  int64_t& total) {
      if ((self.*used)(first, last, gathered, total) != 0) return 1;
      return (self.*faulty)(first, last, gathered);
    };
    SummaryRowMap rows;
    if (!Gather(run, title, collect, rows)) return;
    run.MakeReport<Report>().ShowSummary(Header, rows);
  }

  // A collector's walk of the local days `first`..`last` (PeriodOf) in one read snapshot of
  // `database`'s connection, under the error box: 0, or 1 after a shown failure. `Included` is
  // written with the period's text when `writesIncluded`. The walk's tables are made before.
  int WalkPeriod(const DbDescription& database, const QDate& first, const QDate& last, bool writesIncluded,
                 const std::function<void(const Period& period)>& walk);

private:
  // The run's steps before the preview; false when it ends there.
  bool Gather(SummaryRun& run, const char* title, const Collect& collect, SummaryRowMap& rows);

  QPointer<vcl::TDateTimePicker> first_;
  QPointer<vcl::TDateTimePicker> last_;
};

}  // namespace summaries
