// Print option mapping and printer look-ups over the system's printer list.
#include "PrintPreview/Qelprintutils.h"

#include <utility>

#include "Report/Printers.h"

namespace {

// One table pairs the print dialog's options with the form's, and both mapping functions walk it,
// so a pair added here works in both directions. The printer look-ups read the shared Printers
// list at each call.
const std::pair<report::PrintDialogOption, QelPrintOption> kDialogOptions[] = {
    {report::poDisablePrintToFile, qpoDisablePrintToFile},
    {report::poHelp, qpoHelp},
    {report::poPageNums, qpoPageNums},
    {report::poPrintToFile, qpoPrintToFile},
    {report::poSelection, qpoSelection},
    {report::poWarning, qpoWarning},
};

}  // namespace

QelPrintOptions& PrintDialogOptionsToSet(const report::PrintDialogOptions& dialogOptions, QelPrintOptions& options) {
  for (const auto& [dialog, option] : kDialogOptions) {
    if (dialogOptions.count(dialog)) {
      options << option;
    } else {
      // Only options in the table are removed; others, such as qpoHidePageSetup, keep their state.
      options.Remove(option);
    }
  }
  return options;
}

report::PrintDialogOptions SetToPrintDialogOptions(const QelPrintOptions& options) {
  report::PrintDialogOptions out;
  for (const auto& [dialog, option] : kDialogOptions) {
    if (options.Has(option)) out.insert(dialog);
  }
  return out;
}

std::string PrinterNameByIndex(int index) {
  const report::Printers& printers = report::Printers::Instance();
  if (index == -1) index = printers.Index();
  // This also covers a current index that is itself outside the list, so the name is empty then.
  if (index < 0 || index >= printers.Count()) return std::string();
  return printers.Names()[static_cast<size_t>(index)];
}

int PrinterIndexByName(const std::string& name) { return report::Printers::Instance().IndexOf(name); }
