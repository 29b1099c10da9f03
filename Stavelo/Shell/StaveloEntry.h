// The program entry of the station program: the help file, the modules and forms created in the
// table's order (the main window's creation runs the start-up), the message loop, the report of
// an exception that escapes it, and the log-out after every module let go of the connection.
#pragma once

#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

class TfrmStaveloM;

class StaveloEntry {
public:
  StaveloEntry() = default;
  ~StaveloEntry();
  StaveloEntry(const StaveloEntry&) = delete;
  StaveloEntry& operator=(const StaveloEntry&) = delete;

  // Steps 1-3: the help file from the program's folder and every filled row of the creation
  // order; the QApplication must exist.
  void Start();
  // Shows the main window and runs the message loop, unless the start-up ended the program.
  void Run();
  // The modules release the connection, the main window logs out, then everything made is
  // destroyed, the last made first. Runs once; the destructor runs it when nobody did.
  void Finish();

  TfrmStaveloM* MainWindow() const;
  const std::string& HelpFile() const { return helpFile_; }

  // The whole program: Start, Run and Finish with the reports of escaping exceptions; 0. 1 when
  // the first start failed or the EDI or the instrument library could not be bound.
  static int WinMain(int argc, char** argv);
  // The EDI library must be present: without it or one of its functions "Inicializációs hiba"
  // names it and the result is false.
  static bool BindEdiLibrary();
  // The instrument library the same way: loaded from the program's folder with every export the
  // station calls, or "Inicializációs hiba" names what is missing and the result is false.
  static bool BindInstrumentLibrary();

private:
  std::vector<QPointer<QObject>> made_;
  std::string helpFile_;
  bool finished_ = false;
};
