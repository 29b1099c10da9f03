// The program entry: creation in the table's order, the loop, the exception reports and the
// order of the ending (modules release the connection, log-out, destruction last made first).
// The first start on an empty data folder comes before all of it; a termination signal ends every
// loop, so the program leaves through the same ending.
#include "StaveloEntry.h"

#include <QApplication>
#include <QPointer>

#include "FirstStart.h"

#include "EdiLibrary.h"
#include "ModuleRows.h"
#include "ModuleTable.h"
#include "OrmidexBinding/OrmidexBinding.h"
#include "QelUtils/QelExcept.h"
#include "TdmShared.h"
#include "TfrmStaveloM.h"
#include "Vcl/Application.h"
#include "Vcl/Exceptions.h"
#include "Vcl/Help.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Signals.h"
#include "Vcl/TRdmLogin.h"
#include "Vcl/Text.h"

namespace {

const char* const kHelpFile = "stavelo.chm";
constexpr int kMainHelpContext = 1000;

// The exports of the instrument library the station calls, by number.
constexpr int kInstrumentExports[] = {1, 2, 3, 4, 5, 6, 8, 10, 11, 14, 18, 19, 23, 24, 28, 29};
// The name of an export number in the library's contract.
const char* ExportName(int number) {
#define KVQ_EXPORT_NAME(n, name) \
  if (number == n) return #name;
  KVQ_EXPORTS(KVQ_EXPORT_NAME)
#undef KVQ_EXPORT_NAME
  return "";
}

}  // namespace

StaveloEntry::~StaveloEntry() { Finish(); }

void StaveloEntry::Start() {
  vcl::Application::Instance();
  // The help file beside the program, never in the working folder.
  const std::string helpFolder = vcl::FromQt(QCoreApplication::applicationDirPath()) + "/Help";
  helpFile_ = helpFolder + "/" + kHelpFile;
  vcl::HelpSystem& help = vcl::HelpSystem::Instance();
  help.SetHelpFolder(helpFolder);
  help.MapContext(kMainHelpContext, kHelpFile);
  for (ModuleRow* row : ModuleTable::Instance().Rows(ModuleTable::Walk::Entry)) {
    if (!row->create || row->instance) continue;
    QObject* made = row->create(nullptr);
    row->instance = made;
    made_.push_back(made);
    if (row->name == "TdmShared" && dmShared != nullptr) dmShared->SetHelpFile(helpFile_);
  }
}

TfrmStaveloM* StaveloEntry::MainWindow() const { return frmStaveloM; }

void StaveloEntry::Run() {
  TfrmStaveloM* main = frmStaveloM;
  if (main == nullptr || main->Terminated()) return;
  main->showMaximized();
  // The first show processes pending events; a close handled there leaves no loop to run.
  if (!main->isVisible()) return;
  QApplication::exec();
  // The last window's close posts a quit of its own after ours ended the loop; it is dropped
  // so that no later event processing closes windows.
  QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
}

void StaveloEntry::Finish() {
  if (finished_) return;
  finished_ = true;
  ModuleTable& table = ModuleTable::Instance();
  // Every module gives back its use of the connection before it goes.
  std::vector<ModuleRow>& rows = table.All();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (it->release && it->Filled()) it->release();
  if (frmStaveloM != nullptr) frmStaveloM->Logout();
  // What the frames and the first show made belongs to the main window; the rest goes here.
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) delete it->data();
  made_.clear();
  for (ModuleRow& row : rows) row.instance = nullptr;
}

bool StaveloEntry::BindEdiLibrary() {
  std::string error;
  if (edi::BindLibrary(error)) return true;
  vcl::MessageBox(nullptr, error, "Inicializációs hiba", vcl::MB_OK | vcl::MB_ICONERROR);
  return false;
}

bool StaveloEntry::BindInstrumentLibrary() {
  std::string error;
  if (ormidex::BindLibrary(error)) {
    const OrmidexFunctions& fn = ormidex::Functions();
    for (int number : kInstrumentExports) {
      if (fn.ByNumber(number) != nullptr) continue;
      error = std::string("A műszerkönyvtárból hiányzik a függvény: ") + ExportName(number) + " (" +
              ormidex::LibraryPath() + ")";
      break;
    }
    if (error.empty()) return true;
  }
  vcl::MessageBox(nullptr, error, "Inicializációs hiba", vcl::MB_OK | vcl::MB_ICONERROR);
  return false;
}

int StaveloEntry::WinMain(int argc, char** argv) {
  QApplication app(argc, argv);
  vcl::Application::Instance();
  TRdmLogin::Register();
  vcl::EndLoopsOnSignals(&app);
  if (FirstStart::Run(FirstStart::ProgramSources()) == FirstStart::Outcome::Failed) return 1;
  if (!BindEdiLibrary()) return 1;
  if (!BindInstrumentLibrary()) return 1;
  StaveloEntry entry;
  FillModuleTable();
  try {
    entry.Start();
    entry.Run();
  } catch (const vcl::Exception& e) {
    vcl::Application::Instance().ShowException(e.Message());
  } catch (const QelExceptBase& e) {
    vcl::MessageBox(nullptr, e.what(), "Kezeletlen hiba", vcl::MB_OK);
  } catch (const std::exception& e) {
    vcl::MessageBox(nullptr, e.what(), "Kezeletlen hiba", vcl::MB_OK);
  } catch (...) {
    vcl::Application::Instance().ShowException("");
  }
  entry.Finish();
  return 0;
}
