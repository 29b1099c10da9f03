// The closed-logs summary's data module: the run that lists the logs settled in a period, what
// their certificates' receipts consumed and which of their stock went into the faulty stores,
// loads the station header and previews the report. It never writes to a database.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <QDate>
#include <QObject>
#include <QPointer>

#include "Printheader.h"
#include "QelCliStl/DbDescMap.h"
#include "SummaryRows.h"

class QDateEdit;
class RdmTable;

namespace summaries {
struct Period;
}

namespace vcl {
class TAction;
class TActionList;
}  // namespace vcl

class TdmLezartNaplokOSSZ : public QObject {
  Q_OBJECT
public:
  static constexpr const char* kTitle = "Lezárt naplók összesítő";

  explicit TdmLezartNaplokOSSZ(QObject* owner = nullptr);
  ~TdmLezartNaplokOSSZ() override;

  // The frame's two date pickers (first and last day of the period).
  void SetPickers(QDateEdit* first, QDateEdit* last);
  // true once at start-up: pickers to the workstation's date, the log and stock databases bound
  // over the shared connection, aCancel hidden; false does nothing.
  int Init(bool first);
  void aStartExecute();
  void aStartUpdate() {}
  void aCancelExecute() {}
  // The frame switch's leave callback.
  void FrameLeave(QObject*) {}

  // The settled logs and the pieces their receipts consumed; 0, or 1 after a shown failure.
  // Writes `Included`.
  int CollectUsedItems(const QDate& first, const QDate& last, summaries::SummaryRowMap& rows, int64_t& total);
  void AddUsedItemRow(const std::string& item, const std::string& price, summaries::SummaryRowMap& rows,
                      int64_t& total, const std::string& logNumber, const std::string& settled);
  // The signed quantities the settled logs' stock brought into the faulty stores.
  int CollectFaultyStock(const QDate& first, const QDate& last, summaries::SummaryRowMap& rows);
  void AddFaultyStockRow(const std::string& name, const std::string& store, int64_t quantity,
                         summaries::SummaryRowMap& rows);

  vcl::TActionList* ActionList1;
  vcl::TAction* aCancel;
  vcl::TAction* aStart;

  TPrintHeader Header;
  bool Busy = false;
  std::string Included;
  std::string Title;
  DbDescMap DbMap;
  DbDescription NaploDesc;
  DbDescription RaktDesc;

private:
  // NAP_ID -> the local time text of the log's settlement event read last in the period.
  std::map<std::string, std::string> SettledLogs(RdmTable& events, const summaries::Period& period, size_t& pumped);
  // The certificate ids of the replacement marks that may belong to these logs' certificates.
  std::vector<std::string> ReplacementMarks(RdmTable& marks,
                                            const std::map<std::string, std::vector<std::string>>& logCertificates,
                                            size_t& pumped);

  QPointer<QDateEdit> first_;
  QPointer<QDateEdit> last_;
};

extern TdmLezartNaplokOSSZ* dmLezartNaplokOSSZ;
