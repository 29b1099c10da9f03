// The log summary's data module: the search of logs by the beginning of their number, and the
// run that gathers one log's proof sheets and receipts (or a replacement log's receipts), numbers
// them, loads the station header and previews the report. It never writes to a database.
#pragma once

#include <string>
#include <vector>

#include <QPointer>
#include <QTimer>

#include "DbSchema/NOXKNAPLO.h"
#include "SummaryModule.h"
#include "SummaryRows.h"

class QelCustomMaskEdit;

namespace vcl {
class TAction;
class TListView;
}  // namespace vcl

class TdmNapiOSSZ : public summaries::SummaryModule {
  Q_OBJECT
public:
  static constexpr const char* kTitle = "Napló összesítő";
  static constexpr const char* kNormalGroup = "Normál napló";
  static constexpr const char* kReplacementGroup = "Pótlónapló";
  using Naplo = dbs::noxknaplo::NAPLO;

  explicit TdmNapiOSSZ(QObject* owner = nullptr);
  ~TdmNapiOSSZ() override;

  // The frame's search text and log list.
  void SetControls(QelCustomMaskEdit* number, vcl::TListView* logs);
  // true once at start-up: the log and stock databases bound over the shared connection, aCancel
  // hidden; false does nothing.
  int Init(bool first);
  // Every change of the search text starts the delay again.
  void meNaploszamChange();
  // The search: the logs whose number begins with the trimmed text, in the database's order.
  void Timer1Timer();
  void aStartUpdate();
  void aStartExecute();
  void aCancelExecute() {}
  void lvNaplokDblClick();
  void FrameLeave(QObject*) {}

  // The rows of log `n` and their print order; the number of rows (0: no such log or nothing).
  int GatherLogRows(const std::string& n, summaries::SummaryRowMap& rows, summaries::SummaryOrder& order);
  // "Sorszám": per row on a replacement log ("P..."), per proof sheet in print order otherwise.
  static void NumberRows(const std::string& n, summaries::SummaryRowMap& rows, const summaries::SummaryOrder& order);
  // The group caption of a log number's first letter.
  static std::string Caption(const std::string& n);

  vcl::TAction* aSep;
  QTimer Timer1;

  // The logs the last search listed, in the list's order.
  std::vector<Naplo> Logs;

private:
  std::string SelectedLog() const;

  QPointer<QelCustomMaskEdit> number_;
  QPointer<vcl::TListView> logs_;
};

extern TdmNapiOSSZ* dmNapiOSSZ;
