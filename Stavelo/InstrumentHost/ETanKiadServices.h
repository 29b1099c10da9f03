// What the instrument-certificate page's callbacks use of billing, the certificate print and the
// receipt print, as the shell binds them from the filled rows. A missing receipt print prints no
// receipt.
#pragma once

#include <functional>
#include <string>

struct ETanKiadServices {
  // Records the certificate's bill in its own nested level (which joins an open transaction of
  // the connection); 0 or the failing code.
  std::function<int(std::string certificateId, bool marking, std::string* invoiceId)> RecordInvoice;
  // Opens the certificate's printout (in the preview when asked).
  std::function<void(const std::string& certificateId, bool preview)> PrintCertificate;
  // Binds the receipt print's tables and prints the certificate's receipts; 0 or a code with the
  // error text filled.
  std::function<int(const std::string& certificateId, std::string& errorText, bool firstOnly, bool last)>
      PrintForCertificate;
};
