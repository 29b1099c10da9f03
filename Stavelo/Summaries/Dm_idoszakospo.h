// The consolidated period summary's data module: its three actions, the run that gathers the
// period's billed items and faulty stock, loads the station header and previews the report, and
// the four collectors over the log and stock databases. It never writes to a database.
#pragma once

#include <cstdint>
#include <string>

#include <QDate>

#include "SummaryModule.h"
#include "SummaryRows.h"

namespace vcl {
class TAction;
}  // namespace vcl

class TdmIdoszakosPO : public summaries::PeriodSummaryModule {
  Q_OBJECT
public:
  static constexpr const char* kTitle = "Összevont összesítő";

  explicit TdmIdoszakosPO(QObject* owner = nullptr);
  ~TdmIdoszakosPO() override;

  void aStartExecute();
  void aStartUpdate() {}
  void aCancelExecute() {}
  void aSearchPartnerExecute() {}
  // The frame switch's leave callback.
  void FrameLeave(QObject*) {}

  // The period's used items, one unit per stock link of each invoice item; 0, or 1 after a
  // shown failure. Writes `Included`.
  int CollectInvoiceItems(const QDate& first, const QDate& last, summaries::SummaryRowMap& rows, int64_t& total);
  void AddUsedItem(const std::string& label, const std::string& price, summaries::SummaryRowMap& rows, int64_t& total);
  // The signed quantities the period's movements brought into the faulty-stock stores.
  int CollectDefectiveStock(const QDate& first, const QDate& last, summaries::SummaryRowMap& rows);
  void AddDefectiveItem(const std::string& name, const std::string& store, int64_t quantity,
                        summaries::SummaryRowMap& rows);

  vcl::TAction* aSearchPartner;
};

extern TdmIdoszakosPO* dmIdoszakosPO;
