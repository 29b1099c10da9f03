// The print dialog and the printer set-up dialog as the printouts use them: the dialog's options,
// page limits, copies, range, collation and print to file, read back after the user confirms.
// The chosen printer becomes the system's current printer. Tests answer the dialogs from code.
#pragma once

#include <cstdint>
#include <functional>
#include <set>

class QWidget;

namespace report {

enum PrintDialogOption { poDisablePrintToFile, poHelp, poPageNums, poPrintToFile, poSelection, poWarning };
using PrintDialogOptions = std::set<PrintDialogOption>;

enum class PrintRange { AllPages, Selection, PageNums };

class PrintDialog {
public:
  using Answerer = std::function<bool(PrintDialog& dialog)>;

  PrintDialogOptions Options;
  int32_t MinPage = 0;
  int32_t MaxPage = 0;
  int32_t Copies = 1;
  int32_t FromPage = 0;
  int32_t ToPage = 0;
  PrintRange Range = PrintRange::AllPages;
  bool Collate = false;
  bool PrintToFile = false;

  // True when the user confirmed; the fields then hold the choices.
  bool Execute(QWidget* parent = nullptr);

  // Test mode: instead of a window the answerer gets the dialog, may change its fields and the
  // system's current printer (Printers), and answers. Null leaves test mode.
  static void SetTestAnswerer(Answerer answerer);
  static int Executions();
};

class PrinterSetupDialog {
public:
  using Answerer = std::function<bool()>;
  bool Execute(QWidget* parent = nullptr);
  static void SetTestAnswerer(Answerer answerer);
  static int Executions();
};

}  // namespace report
