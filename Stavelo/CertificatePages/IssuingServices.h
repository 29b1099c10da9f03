// What the issuing save uses of the certificate print, billing and the receipt print, as the
// shell binds them. While the certificate print or billing is missing the page hides both save
// actions; a missing receipt print prints nothing and answers 0.
#pragma once

#include <functional>
#include <string>

struct IssuingServices {
  // Shows the certificate in the print preview (or prints it); reports its own failures.
  std::function<void(const std::string& certificateId, bool preview)> PrintCertificate;
  // Records the certificate's bill in its own nested level; 0 or the failing code.
  std::function<int(std::string certificateId, bool marking, std::string* invoiceId)> RecordInvoice;
  // Binds the receipt print's tables and prints the certificate's receipts; 0 or a code with the
  // error text filled.
  std::function<int(const std::string& certificateId, std::string& errorText, bool firstOnly, bool second)>
      PrintForCertificate;

  bool CanSave() const { return PrintCertificate && RecordInvoice; }
};
