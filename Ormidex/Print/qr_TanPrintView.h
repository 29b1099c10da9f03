// The instrument certificate printout of one page kind: its form (A4, 6 mm side margins, the
// bands, sub-details and their in-memory record tables) and the build that lays every section out
// in code from the report's own copy of the print data, once per report.
#pragma once

#include <string>
#include <vector>

#include "Report/RecordTable.h"
#include "TanPrintData.h"
#include "qr_BlocksView.h"

class TqrTanPrintView : public TqrBlocksView<TanMainDataType> {
public:
  explicit TqrTanPrintView(QObject* owner = nullptr);
  ~TqrTanPrintView() override;

  // Copies the data and builds every band; once per report, before it is previewed. A kind index
  // outside 0..11 raises code 13 with the report half built.
  void SetTanData(const TanMainDataType& data);
  // Makes `band` current; with closeCurrent the band that was current first gets its side rules.
  report::Band* SetBand(report::Band* band, bool closeCurrent);

  void BuildHead();
  void BuildCarDatas();

  long double BuildTechTable(long double top);
  long double BuildTechTableSeries(long double top);
  long double BuildTechTableObd(long double top);
  void FillTechTable(const std::vector<TechDataType>& rows, report::RecordTable* dataSet);
  void FillTechTableSeries(const std::vector<TechDataType>& rows, report::RecordTable* dataSet);
  void FillTechTableObd(const std::vector<TechDataType>& rows, report::RecordTable* dataSet);

  void BuildTechDatas();
  void BuildObdDatas();
  void BuildObdErrDatas(long double top);
  void BuildMerDatas();
  long double BuildMerTail(long double top);
  void BuildMegjDatas();
  void BuildSignature();
  void FillErrDatas(const std::vector<std::string>& lines, report::RecordTable* dataSet);
  void FillMerDatas(const std::vector<MerDataType>& rows, report::RecordTable* dataSet, bool hasValue);
  void FillMegjDatas(const std::string& text, report::RecordTable* dataSet);

  // Events of the form.
  void QuickRepStartPage(report::Report& sender);
  void qrsdMerDatasBeforePrint(report::Band& sender, bool& printBand);
  void qrbMegjSummaryBeforePrint(report::Band& sender, bool& printBand);
  void qrbPgFooterBeforePrint(report::Band& sender, bool& printBand);
  void qrbMegjSummaryAfterPrint(report::Band& sender, bool bandPrinted);
  void qrbPgFooterAfterPrint(report::Band& sender, bool bandPrinted);

  // The form's record tables (declared before the bands whose texts read them).
  report::RecordTable cdsTechDatas{"cdsTechDatas"};
  report::RecordTable cdsTechDatasL{"cdsTechDatasL"};
  report::RecordTable cdsTechDatasLErr{"cdsTechDatasLErr"};
  report::RecordTable cdsMer{"cdsMer"};
  report::RecordTable cdsMegj{"cdsMegj"};

  // The form's bands, in their order on paper.
  report::Band* qrbHead;
  report::Band* qrbCarDatas;
  report::Band* qrbTechHead;
  report::SubDetailBand* qrsdTechDatas;
  report::Band* qrbTechTail;
  report::Band* qrbTechHeadL;
  report::SubDetailBand* qrsdTechDatasL;
  report::Band* qrbTechTailL;
  report::SubDetailBand* qrsdErrDatas;
  report::Band* qrbMerHead;
  report::SubDetailBand* qrsdMerDatas;
  report::Band* qrbMerTail;
  report::Band* qrbMegjHead;
  report::SubDetailBand* qrsdMegjDatas;
  report::Band* qrbPgFooter;
  report::Band* qrbMegjSummary;
  report::Band* qrbTail;

  TanMainDataType m_TanMainData;
};
