// What the print centre calls of the first-registration printout and of billing's receipt print.
// Their units implement these and put their instance into their module-table rows
// ("TfrmElsoForgPrint", "TdmNoxBizPrint"); while a row is empty the centre offers no action
// that would reach it.
#pragma once

#include <string>

class DbDescMap;

class FirstRegistrationPrint {
public:
  virtual ~FirstRegistrationPrint() = default;
  // Prints a stored certificate of first registration.
  virtual void PrintCertificate(const std::string& certificateId, bool preview) = 0;
};

class ReceiptPrint {
public:
  virtual ~ReceiptPrint() = default;
  // Binds the print to the databases of the map.
  virtual void OpenTables(DbDescMap& databases) = 0;
  // 0 when the voucher of that number printed; otherwise the code that stopped it, with its text.
  // The centre reprints: `original` false.
  virtual int PrintByNumber(const std::string& number, std::string& errorText, bool original) = 0;
};
