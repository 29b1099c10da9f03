// What the print centre uses of the first-registration printout and of billing's receipt print,
// as the shell binds them. An empty entry is a service not built yet: the centre offers no action
// that would reach it.
#pragma once

#include <functional>
#include <string>

struct PrintCentreServices {
  // Prints a stored certificate of first registration, or shows it in the print preview.
  std::function<void(const std::string& certificateId, bool preview)> PrintFirstRegistration;
  // Binds the receipt print's tables and reprints the voucher of that number; 0 when it printed,
  // otherwise the code that stopped it with its text.
  std::function<int(const std::string& number, std::string& errorText)> ReprintReceipt;
};
