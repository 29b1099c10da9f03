// Print options of the preview form and their mapping to the print dialog's options; printers
// found by name and by index in the system's printer list.
#pragma once

#include <string>

#include "QelUtils/plvString.h"
#include "Report/PrintDialog.h"

enum QelPrintOption {
  qpoCloseAfterPrint = 0,     // close the preview with the result OK after printing
  qpoCopiesFromReport = 1,    // after the print dialog the copies come from the report
  qpoHidePageSetup = 2,       // no page set-up action
  qpoDisablePrintToFile = 3,  // the print dialog's options, one each
  qpoHelp = 4,
  qpoPageNums = 5,
  qpoPrintToFile = 6,
  qpoSelection = 7,
  qpoWarning = 8,
  qpoOrientationToReport = 9,  // the dialog's orientation goes to the report (else the other way)
};

using QelPrintOptions = PlvSet<QelPrintOption>;

// Adds the option of each print dialog option present and removes those absent; returns `options`.
QelPrintOptions& PrintDialogOptionsToSet(const report::PrintDialogOptions& dialogOptions, QelPrintOptions& options);
report::PrintDialogOptions SetToPrintDialogOptions(const QelPrintOptions& options);

// -1 means the current printer; empty for an index outside the list.
std::string PrinterNameByIndex(int index);
// -1 for an empty name or a name not in the list.
int PrinterIndexByName(const std::string& name);
