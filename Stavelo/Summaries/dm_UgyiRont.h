// The clerks' report of spoiled forms: a run that rates every clerk by the forms spoiled on the
// clerk's certificates issued in the last six months, then previews the report. It has no page
// and no parameters, and never writes to a database.
#pragma once

#include <cstdint>
#include <string>

#include <QDate>
#include <QObject>

#include "Printheader.h"
#include "QelCliStl/DbDescMap.h"
#include "SummaryRows.h"

namespace qelDate {
class QelDateTime;
}

namespace vcl {
class TAction;
class TActionList;
}  // namespace vcl

class TdmUgyiRont : public QObject {
  Q_OBJECT
public:
  static constexpr const char* kAdequate = "Megfelelő";
  static constexpr const char* kInadequate = "Nem megfelelő";
  // The rate and rating of spoiled forms counted against no issue.
  static constexpr const char* kNoRate = "—";

  // The six months before a run: whole local days, both ends included, as yyyymmdd numbers.
  struct ClerkPeriod {
    int32_t lower = 0;
    int32_t upper = 0;
    // "2004.02.29. - 2004.08.31."
    std::string text;
    bool Holds(int64_t issued) const { return issued >= lower && issued <= upper; }
  };

  explicit TdmUgyiRont(QObject* owner = nullptr);
  ~TdmUgyiRont() override;

  // true once at start-up: the log, stock and master-data databases bound over the shared
  // connection; false does nothing.
  int Init(bool first);
  void aStartExecute();
  // The run's reading: the header's site, one row per clerk with issues, spoiled forms, rate and
  // rating into m_Rows, the period into PeriodText. Database errors raise.
  void GatherRows();

  // The period ending on the local day of `now`, starting six calendar months earlier (the last
  // day of a shorter month where the day is missing).
  static ClerkPeriod PeriodAt(const qelDate::QelDateTime& now);
  // One more spoiled form in a clerk's row: count, rate against the row's issues, rating.
  static void CountSpoiledForm(summaries::SummaryRow& row);
  // "12.50%": two decimals and a point whatever the process locale.
  static std::string RateText(double rate);

  vcl::TActionList* ActionList1;
  vcl::TAction* aStart;

  DbDescMap m_DbMap;
  DbDescription m_NaploDesc;
  DbDescription m_RaktDesc;
  DbDescription m_AlapDesc;
  summaries::SummaryRowMap m_Rows;
  TPrintHeader m_Header;
  bool m_Running = false;
  // The last run's subtitle.
  std::string PeriodText;
};

extern TdmUgyiRont* dmUgyiRont;
