// The receipt summary's printout: title, the partner block, one numbered row per receipt with a
// grand total, then one line per issue kind.
#pragma once

#include <memory>
#include <string>

#include <QObject>

#include "BizOssz.h"
#include "Report/RecordTable.h"
#include "Report/Report.h"

namespace report {
class Label;
class SubDetailBand;
}  // namespace report

class TqrBizOssz : public QObject {
  Q_OBJECT
public:
  explicit TqrBizOssz(QObject* owner = nullptr);
  ~TqrBizOssz() override;

  // Copies the head and fills labels and both record tables; neither previews nor prints.
  void SetData(const BizOsszHead& head);
  void QuickRepStartPage();

  // Amounts in the shortest general form, decimal comma, no grouping: "1234,5", "-1500".
  static std::string Amount(double value);

  report::RecordTable cdsDatas{"cdsDatas"};
  report::RecordTable cdsSubTot{"cdsSubTot"};
  report::Report* QuickRep = nullptr;
  report::Band* qrbPageHeader = nullptr;
  report::Band* qrbTitle = nullptr;
  report::Band* cbTitleChild = nullptr;
  report::Band* qrbDataHeader = nullptr;
  report::SubDetailBand* qrsdDatas = nullptr;
  report::Band* qrbDataFooter = nullptr;
  report::Band* qrbSubTotHeader = nullptr;
  report::SubDetailBand* qrsdSubTot = nullptr;
  report::Band* QRBand1 = nullptr;
  report::Label* qrlPageTitle = nullptr;
  report::Label* qrlTitle = nullptr;
  report::Label* qrlFromTo = nullptr;
  report::Label* qrlPartnerNev = nullptr;
  report::Label* qrlPartnerAzon = nullptr;
  report::Label* qrlPartnerCim = nullptr;
  report::Label* qrlTotal = nullptr;

private:
  BizOsszHead head_;
  std::unique_ptr<report::Report> report_;
};
