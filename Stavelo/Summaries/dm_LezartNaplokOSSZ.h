// The closed-logs summary's data module: the run that lists the logs settled in a period, what
// their certificates' receipts consumed and which of their stock went into the faulty stores,
// loads the station header and previews the report. It never writes to a database.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <QDate>

#include "SummaryModule.h"
#include "SummaryRows.h"

class RdmTable;

class TdmLezartNaplokOSSZ : public summaries::PeriodSummaryModule {
  Q_OBJECT
public:
  static constexpr const char* kTitle = "Lezárt naplók összesítő";

  explicit TdmLezartNaplokOSSZ(QObject* owner = nullptr);
  ~TdmLezartNaplokOSSZ() override;

  void aStartExecute();
  void aStartUpdate() {}
  void aCancelExecute() {}
  // The frame switch's leave callback.
  void FrameLeave(QObject*) {}

  // The settled logs and the pieces their receipts consumed; 0, or 1 after a shown failure.
  // Writes `Included`.
  int CollectUsedItems(const QDate& first, const QDate& last, summaries::SummaryRowMap& rows, int64_t& total);
  void AddUsedItemRow(const std::string& item, const std::string& price, summaries::SummaryRowMap& rows, int64_t& total,
                      const std::string& logNumber, const std::string& settled);
  // The signed quantities the settled logs' stock brought into the faulty stores.
  int CollectFaultyStock(const QDate& first, const QDate& last, summaries::SummaryRowMap& rows);
  void AddFaultyStockRow(const std::string& name, const std::string& store, int64_t quantity,
                         summaries::SummaryRowMap& rows);

private:
  // NAP_ID -> the local time text of the log's settlement event read last in the period.
  std::map<std::string, std::string> SettledLogs(RdmTable& events, const summaries::Period& period, size_t& pumped);
  // The certificate ids of the replacement marks that may belong to these logs' certificates.
  std::vector<std::string> ReplacementMarks(RdmTable& marks,
                                            const std::map<std::string, std::vector<std::string>>& logCertificates,
                                            size_t& pumped);
};

extern TdmLezartNaplokOSSZ* dmLezartNaplokOSSZ;
