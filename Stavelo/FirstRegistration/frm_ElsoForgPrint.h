// The first-registration certificate printout: one A4 page with the certifying paragraph, the
// vehicle's identifiers, the factory and gas-operation data of the certificate's measurement types
// and the closing block, built in code on the report layer. It is never shown; the page's save
// and the print centre's reprint preview it.
#pragma once

#include <memory>
#include <string>

#include <QObject>

#include "Report/RecordTable.h"
#include "Report/Report.h"

class TdmShared;
class TTanusitvanyBase;

namespace report {
class Label;
class RichText;
}  // namespace report

class TfrmElsoForgPrint : public QObject {
  Q_OBJECT
public:
  explicit TfrmElsoForgPrint(TdmShared* shared, QObject* owner = nullptr);
  ~TfrmElsoForgPrint() override;

  // Prepares the report from the stored certificate, then previews or prints it; false when
  // nothing ran: the preparation or the print failed (a window said why), or there was neither a
  // printer nor the PDF target to print on.
  bool PrintCertificate(const std::string& certificateId, bool preview);
  // The preparation alone: false after the one window that says why nothing prints.
  bool Prepare(const std::string& certificateId);

  report::Report* qRep;
  report::RecordTable cdsList{"cdsList"};

  report::Label* LabelOf(const std::string& name) const;
  report::RichText* qrtRich;

private:
  void BuildReport();
  void cdsListAfterScroll(bool& print);
  void qRepPreview() {}
  int ReadTable(const std::string& certificateId);

  TdmShared* shared_;
  std::unique_ptr<report::Report> report_;
  TTanusitvanyBase* context_;
};

extern TfrmElsoForgPrint* frmElsoForgPrint;
