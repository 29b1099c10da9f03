// The billing data module: records the invoice of a certificate inside the caller's save, cancels
// an invoice by a storno invoice, and finds the payer type of a vehicle's owner. No state between
// calls; no message of its own (callers report the returned code).
#pragma once

#include <cstdint>
#include <string>

#include <QObject>

#include "stSzamla.h"

class DbHandler;
class TdmShared;

class TdmBill : public QObject {
  Q_OBJECT
public:
  explicit TdmBill(TdmShared* shared, QObject* owner = nullptr);
  ~TdmBill() override;

  // 0, or a database result code (10002 for a missing record); `invoiceId` (may be null) gets the
  // new invoice's identifier on success.
  int RecordInvoice(std::string certificateId, bool ownUse, std::string* invoiceId);
  // 0, or a database result code (10002 also for an invoice that is not ordinary); `stornoId`
  // (may be null) gets the storno invoice's identifier on success.
  int Storno(std::string invoiceId, std::string* stornoId);
  // The payer type of the owner of the certificate's vehicle on its date; the default type when
  // none is found.
  std::string GetPayerType(const billing::Tanusitvany& certificate);
  // Empty when nothing is found; `date` is yyyymmdd.
  std::string FindOwnerPayerType(const char* plate, const char* chassis, int date);

private:
  DbHandler& Db() const;
  int Record(const std::string& certificateId, bool ownUse, std::string* invoiceId);
  int Cancel(const std::string& invoiceId, std::string* stornoId);

  TdmShared* shared_;
};

// The program-wide instance.
extern TdmBill* dmBill;
