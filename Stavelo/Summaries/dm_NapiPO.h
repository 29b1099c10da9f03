// The itemised day summary's data module: its three actions, the run over one chosen day that
// reads the day's invoice heads, follows their items through the stock links to the stock items
// and articles, numbers the rows by article and previews the report. It never writes.
#pragma once

#include <cstdint>
#include <string>

#include <QPointer>

#include "SummaryModule.h"
#include "SummaryRows.h"

namespace vcl {
class TDateTimePicker;
}

class RdmTable;

class TdmNapiPO : public summaries::SummaryModule {
  Q_OBJECT
public:
  static constexpr const char* kTitle = "Tételes összesítő";
  // Invoice heads by SZF_ID; rows by row key.
  using HeadTable = std::map<std::string, summaries::TextMap, summaries::TextOrder>;
  using RowTable = summaries::SummaryRowMap;

  explicit TdmNapiPO(QObject* owner = nullptr);
  ~TdmNapiPO() override;

  void SetPicker(vcl::TDateTimePicker* day);
  // true once at start-up: the picker to the workstation's date, the databases bound, aCancel
  // hidden; false does nothing.
  int Init(bool first);
  void aStartExecute();
  void aStartUpdate() {}
  void aCancelExecute() {}
  void aSearchPartnerExecute() {}
  void FrameLeave(QObject*) {}

  // The table's current record as texts; 1 after a shown failure (the fields read so far stay).
  int ReadRecord(RdmTable& table, summaries::TextMap& record);
  // The heads issued on the local day; NumberIndex keys number and SZF_ID. Returns the heads' count.
  int LoadInvoiceHeads(int16_t year, int16_t month, int16_t day, HeadTable& heads, summaries::TextMap& numberIndex);
  // One row per stock link of the head's items; OrderIndex keys the article and the row key.
  int LoadInvoiceRows(summaries::TextMap head, RowTable& rows, summaries::SummaryOrder& orderIndex);

  vcl::TAction* aSearchPartner;

private:
  QPointer<vcl::TDateTimePicker> day_;
};

extern TdmNapiPO* dmNapiPO;
