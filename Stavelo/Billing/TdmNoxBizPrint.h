// Receipt printing: finds an invoice by its certificate, identifier or number, gathers the
// receipt record from the invoice header, items, linked stock items, plaque colours and the
// receipt settings row, and shows the receipt form in the print preview. Reads only; opens no
// transaction, so callers print after theirs ended.
#pragma once

#include <string>

#include <QObject>

#include "NoxBizData.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "TfrmSzamBizPrintView.h"

// The shell binds it as the receipt print of the pages that print receipts.
class TdmNoxBizPrint : public QObject {
  Q_OBJECT
public:
  explicit TdmNoxBizPrint(QObject* owner = nullptr);
  ~TdmNoxBizPrint() override;

  // Own copies of "NoxkAlap", "NoxkNaplo" and "NoxkRakt" and every plaque-colour row; an unknown
  // name raises the client layer's error.
  void OpenTables(DbDescMap& map);

  // 0 on success, else the failure's code with its text. Client-layer and this module's
  // failures are caught; failures of the window layer pass.
  int PrintForCertificate(const std::string& certificateId, std::string& errorText, bool storno, bool original);
  int PrintById(const std::string& invoiceId, std::string& errorText, bool original);
  // Opens the tables itself over the program's shared map first.
  int PrintByNumber(const std::string& number, std::string& errorText, bool original);

  // Gathers the invoice the header stands on, then previews its receipt; raises on failure. No
  // copies to print: no preview.
  void PrintInvoice(RdmTable& header, bool original, bool storno);
  // The gathering alone: both records reset and refilled.
  void GatherInvoice(RdmTable& header, bool original, bool storno);

  const CertifData& GetCertifData() const { return certif_; }
  const NoxBizData& GetNoxBizData() const { return noxBiz_; }

private:
  void ReadSettings();

  DbDescription alap_;
  DbDescription naplo_;
  DbDescription naplo2_;  // the cancelled invoice, so the printed header keeps its buffer
  DbDescription rakt_;
  RdmTable plakettSzin_;
  CertifData certif_;
  NoxBizData noxBiz_;
};

// The program's single instance, made at start-up.
extern TdmNoxBizPrint* dmNoxBizPrint;
