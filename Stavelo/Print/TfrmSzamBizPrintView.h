// The accounting voucher form: "Számviteli bizonylat" / "Átvételi elismervény", one 80 mm block
// per copy over its record table, filled through virtual steps that billing's receipt form
// overrides; that form reaches the report's bands and elements by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QObject>

#include "QelUtils/QelDateTime.h"
#include "Report/RecordTable.h"
#include "Report/Report.h"

namespace report {
class Element;
class Label;
class SubDetailBand;
}  // namespace report

struct CertifData {
  struct Head {
    std::string num;
    std::string numRef;  // the voucher a storno cancels; empty when none
    std::string sign1;
    std::string sign2;
    std::string text5;  // read by nothing
    qelDate::QelDateTime date;
  } CertifHead;
  struct Company {
    std::string name;
    std::string addr;
    std::string tax;
  } CertifCompany;
  struct Client {
    std::string name;
    std::string addr;
  } CertifClient;
  struct Item {
    std::string name;
    std::string brutto;      // the gross amount as printed
    std::string bruttoText;  // the same in words, given by the caller
  } CertifItem;
  int32_t copies = 0;
  uint8_t firstPrint = 1;
  uint8_t storno = 0;
  uint8_t newPage = 1;
};

class TfrmSzamBizPrintView : public QObject {
  Q_OBJECT
public:
  explicit TfrmSzamBizPrintView(QObject* owner = nullptr);
  // Parented to the window of that handle (none for 0 or an unknown handle).
  explicit TfrmSzamBizPrintView(uint32_t parentWindow);
  ~TfrmSzamBizPrintView() override;

  void SetCertifData(const CertifData& data);
  const CertifData& GetCertifData() const { return data_; }

  // One record per copy; false when a step refused a copy or there are no copies.
  virtual bool FillDataSet();
  // Each writes into the current, not yet posted record.
  virtual bool FillCompany();
  virtual bool FillClient();
  virtual bool FillCertifNumbers();
  virtual bool FillItem();
  virtual void ClearDataSet();
  virtual std::string GetTitle();

  report::RecordTable cdsCertif{"cdsCertif"};
  report::Report* qrSzamBizPrint;
  report::SubDetailBand* qrstClient;

  // The element of that name on the report; null when there is none.
  report::Element* Item(const std::string& name) const;
  report::Label* LabelOf(const std::string& name) const;

protected:
  CertifData data_;

private:
  void Build();

  std::unique_ptr<report::Report> report_;
};

// The program-wide instance made at start-up; nothing prints through it.
extern TfrmSzamBizPrintView* frmSzamBizPrintView;
