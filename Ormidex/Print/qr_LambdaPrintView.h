// The lambda-calculation check printout: the certificate's title and vehicle blocks, the measured
// data and the calculation constants as ruled tables, the instrument's calibration and accuracy
// check, and the instrument's signature block; built in code from the report's own copy.
#pragma once

#include <vector>

#include "LambdaPrintData.h"
#include "Report/RecordTable.h"
#include "qr_BlocksView.h"

class TqrLambdaPrintView : public TqrBlocksView<LambdaMainDataType> {
public:
  explicit TqrLambdaPrintView(QObject* owner = nullptr);
  ~TqrLambdaPrintView() override;

  // Copies the data (unless it is the report's own copy) and builds every band; once per report.
  void SetLambdaData(const LambdaMainDataType& data);
  // Gives the band that was current its side rules and makes `band` (possibly none) current.
  report::Band* SetBand(report::Band* band);

  void BuildHead();
  void BuildCarDatas();
  void BuildMeasureDatas();
  void BuildConstDatas();
  void BuildCheckDatas();
  void BuildSignature();
  void FillMeasureDataSet(const std::vector<LambdaMeasureType>& rows, report::RecordTable* dataSet);
  void FillConstDataSet(const std::vector<CaptionValue>& rows, report::RecordTable* dataSet);

  report::RecordTable cdsLambdaMeasure{"cdsLambdaMeasure"};
  report::RecordTable cdsLambdaConst{"cdsLambdaConst"};

  report::Band* qrbHead;
  report::Band* qrbCarDatas;
  report::Band* qrbLambdaHeader;
  report::SubDetailBand* qrsdLambda;
  report::Band* qrbLambdaConstHeader;
  report::SubDetailBand* qrsdLambdaConst;
  report::SubDetailBand* qrsdLambdaCheck;
  report::Band* qrbTail;

  LambdaMainDataType m_LambdaMainData;
};
