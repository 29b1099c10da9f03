// The summaries' module base: its actions, its start-up and the period summaries' run.
#include "SummaryModule.h"

#include "SummaryFrame.h"
#include "Vcl/DateEdit.h"

namespace summaries {

// Holds the steps the summaries share. MakeActions has to run before OpenDatabases, which passes
// on the aCancel set there. In a period run Gather hands the pickers' days to the collectors,
// which can read through WalkPeriod, and loads Header from what they gathered.
SummaryModule::SummaryModule(QObject* owner, const char* name) : QObject(owner) { setObjectName(name); }

vcl::TAction* SummaryModule::MakeActions(std::function<void()> start, const std::string& partnerHint) {
  const SummaryActions actions = MakeSummaryActions(this, std::move(start), partnerHint);
  ActionList1 = actions.list;
  aCancel = actions.cancel;
  aStart = actions.start;
  return actions.searchPartner;
}

void SummaryModule::OpenDatabases() { OpenSummaryDatabases(DbMap, NaploDesc, RaktDesc, aCancel); }

void PeriodSummaryModule::SetPickers(vcl::TDateTimePicker* first, vcl::TDateTimePicker* last) {
  first_ = first;
  last_ = last;
}

int PeriodSummaryModule::Init(bool first) {
  if (!first) return 0;
  const QDate today = WorkstationToday();
  // A QPointer turns null when its widget is destroyed, so a picker that is unset or gone is
  // skipped.
  if (first_) first_->setDate(today);
  if (last_) last_->setDate(today);
  OpenDatabases();
  return 0;
}

int PeriodSummaryModule::WalkPeriod(const DbDescription& database, const QDate& first, const QDate& last,
                                    bool writesIncluded, const std::function<void(const Period& period)>& walk) {
  // The snapshot outlives the walk, so the walk's reads on this connection see one state.
  const DbDescMap::ReadSnapshot snapshot(database.GetConnection());
  return Guarded([&] {
    const Period period = PeriodOf(first, last);
    if (writesIncluded) Included = period.Text();
    walk(period);
  });
}

bool PeriodSummaryModule::Gather(SummaryRun& run, const char* title, const Collect& collect, SummaryRowMap& rows) {
  run.ShowWait();
  int64_t total = 0;
  // A non-zero answer ends the run without the no-data window.
  if (collect(PickerDay(first_), PickerDay(last_), rows, total) != 0) return false;
  if (rows.empty()) {
    ShowNoData(title);
    return false;
  }
  // The run's values are set after Load, so loading cannot replace them.
  Header.Load(Title);
  Header.SetValue("TITLE", title);
  Header.SetValue("INCLUDED", Included);
  Header.SetValue("ERTEK_SUM", IntText(total));
  run.HideWait();
  return true;
}

}  // namespace summaries
