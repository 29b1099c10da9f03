// The station's receipt form: the accounting voucher form with the receipt's own band (plate,
// quantity and unit price, proof sheet and plaque colour, copy label, the legal lines), six more
// fields per copy, and the layout changes made while each copy is filled.
#pragma once

#include <cstdint>
#include <string>

#include "NoxBizData.h"
#include "TfrmSzamBizPrintView.h"

class TfrmNoxBizPrintView : public TfrmSzamBizPrintView {
  Q_OBJECT
public:
  explicit TfrmNoxBizPrintView(QObject* owner = nullptr);
  // Parented to the window of that handle (none for 0 or an unknown handle).
  explicit TfrmNoxBizPrintView(uint32_t parentWindow);

  // Copies the record; handing the view its own record changes nothing.
  void SetNoxBizData(const NoxBizData& data);
  const NoxBizData& GetNoxBizData() const { return biz_; }

  bool FillClient() override;
  bool FillCertifNumbers() override;
  bool FillItem() override;
  std::string GetTitle() override;

private:
  void BuildReceipt();

  NoxBizData biz_;
};
