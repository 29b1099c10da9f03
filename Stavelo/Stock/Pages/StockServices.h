// What the stock pages use of billing, the receipt and log prints and the EDI manager, as the
// shell binds them. An empty entry is a service not built yet: the pages hide what needs it, and
// a missing receipt print prints nothing and answers 0.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct StockServices {
  // Billing: cancel an invoice by a storno invoice; record the invoice of a certificate (the
  // marking passes its flag set and asks for the new identifier).
  std::function<int(std::string invoiceId, std::string* stornoId)> Storno;
  std::function<int(std::string certificateId, bool marking, std::string* invoiceId)> RecordInvoice;
  // The receipt of one invoice: binds the print module's tables, prints; 0 or a code with the
  // error text filled.
  std::function<int(const std::string& invoiceId, std::string& errorText, int flag)> PrintById;
  // The inspection-log report of one log, previewed or printed; false when it failed.
  std::function<bool(const std::string& logId, bool preview)> PrintLog;
  // Has the settlement message of the listed logs written; false when no medium could be used
  // or a step failed (the manager reports why).
  std::function<bool(const std::vector<std::string>& logNumbers, bool flag)> SendSettlement;

  bool HasBilling() const { return Storno && RecordInvoice; }
  bool HasSettlement() const { return SendSettlement && PrintLog; }
};
