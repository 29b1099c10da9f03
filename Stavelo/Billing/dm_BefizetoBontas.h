// The payer-type breakdown's data module: its four actions, the payer-type list of the page's
// grid, the count of ordinary receipts per payer type over a period of local days, and the
// report with the station's header, printed or previewed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "Vcl/DateEdit.h"
#include "Vcl/StringGrid.h"

class TdmShared;
class TfrmBefizPrint;

namespace vcl {
class TAction;
class TActionList;
}  // namespace vcl

class TdmBefizetoBontas : public QObject {
  Q_OBJECT
public:
  TdmBefizetoBontas(TdmShared* shared, QObject* owner = nullptr);
  ~TdmBefizetoBontas() override;

  // The page's controls, handed over by its frame.
  void SetControls(vcl::TDateEdit* begin, vcl::TDateEdit* end, vcl::TStringGrid* grid);

  // true once after the frame is made: binds the tables; false at every opening of the page:
  // lists the payer types anew and sets both dates to today.
  void Init(bool first);

  void aCancelExecute() {}
  void aSelectExecute();
  void aSelectUpdate();
  void aPrintExecute();
  void aPrintUpdate();
  void aPreviewExecute();
  void aPreviewUpdate();

  // Fills the report's table from the grid, the period the counts were selected for and the
  // station's header.
  void FillReport(TfrmBefizPrint& form);

  // The local day's start as the stored UTC number yyyymmddhhmmss; days + 1 gives the next day.
  static double DayStartNumber(double vclDate, int addDays = 0);

  vcl::TActionList* ActionList1;
  vcl::TAction* aCancel;
  vcl::TAction* aSelect;
  vcl::TAction* aPrint;
  vcl::TAction* aPreview;

  const std::map<std::string, int32_t>& Counts() const { return counts_; }

private:
  void ShowFailure(const char* where);

  TdmShared* shared_;
  DbDescription alap_;
  DbDescription naplo_;
  RdmTable ugyfbefiztip_;
  RdmTable szamlaFej_;
  std::map<std::string, int32_t> counts_;
  std::vector<std::string> ids_;
  QPointer<vcl::TDateEdit> dtmBegin_;
  QPointer<vcl::TDateEdit> dtmEnd_;
  // The period of the last selection: the dates may change afterwards, the counts do not.
  TDateTime selectedBegin_{0.0};
  TDateTime selectedEnd_{0.0};
  QPointer<vcl::TStringGrid> sgResult_;
};

extern TdmBefizetoBontas* dmBefizetoBontas;
