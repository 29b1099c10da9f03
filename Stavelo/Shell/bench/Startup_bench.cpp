// Start-up of the station program to its shown main window (modules and forms in the entry's
// order, the login answered in code, databases, rights, frames) on a demo station made once, on
// Qt's offscreen platform, against a bare Qt application showing an empty main window; once more
// with the instrument library bound, connected and its proof-sheet frame docked, against the
// start-up without it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QFrame>
#include <QMainWindow>

#include "DemoFolder.h"
#include "ModuleRows.h"
#include "ModuleTable.h"
#include "OrmidexBinding/OrmidexBinding.h"
#include "BenchRatios.h"
#include "QelCliStl/LoginDialogIface.h"
#include "StaveloEntry.h"
#include "TfrmStaveloM.h"
#include "dm_ETanKiad.h"
#include "fra_ETanKiad.h"
#include "Vcl/Application.h"
#include "Vcl/MessageBox.h"

namespace {

// The login dialog answered at once with the demo administrator.
class AnsweredDialog : public LoginDialogIface {
public:
  void SetUserName(const std::string&) override {}
  void SetPassword(const std::string&) override {}
  void SetDatabase(const std::string&) override {}
  void SetDatabases(const std::vector<std::string>&) override {}
  void SetTexts(const char*, const char*, const char*, const char*, const char*, const char*, bool) override {}
  bool Execute() override { return true; }
  std::string GetUserName() const override { return "ADMIN"; }
  std::string GetPassword() const override { return demotest::kPassword; }
  std::string GetDatabase() const override { return "STAVELO"; }
};

demotest::DemoFolder* demo = nullptr;

void StartUp(benchmark::State& state, bool library) {
  SetLoginDialogFactory([]() -> std::unique_ptr<LoginDialogIface> { return std::make_unique<AnsweredDialog>(); });
  ormidex::ResetBinding();
  std::string error;
  if (library && !ormidex::BindLibrary(error)) state.SkipWithError(error.c_str());
  for (auto _ : state) {
    ModuleTable::Instance().ClearAll();
    FillModuleTable();
    if (demo->Start() != FirstStart::Outcome::Found) state.SkipWithError("no demo station");
    StaveloEntry entry;
    entry.Start();
    TfrmStaveloM* main = entry.MainWindow();
    if (main == nullptr || main->Terminated()) {
      state.SkipWithError("the start-up stopped");
      break;
    }
    main->show();
    QApplication::processEvents();
    state.PauseTiming();
    if (library && (dmETanKiad == nullptr || !dmETanKiad->Connected() || fraETanKiad == nullptr ||
                    fraETanKiad->Panel1->findChildren<QWidget*>().isEmpty())) {
      state.SkipWithError("the library's frame is not docked");
      entry.Finish();
      break;
    }
    entry.Finish();
    state.ResumeTiming();
  }
  SetLoginDialogFactory(nullptr);
  ormidex::ResetBinding();
}

void BM_StaveloStartup(benchmark::State& state) { StartUp(state, false); }
BENCHMARK(BM_StaveloStartup)->Unit(benchmark::kMillisecond);

void BM_StaveloStartupWithLibrary(benchmark::State& state) { StartUp(state, true); }
BENCHMARK(BM_StaveloStartupWithLibrary)->Unit(benchmark::kMillisecond);

void BM_BareQtWindow(benchmark::State& state) {
  for (auto _ : state) {
    auto window = std::make_unique<QMainWindow>();
    window->resize(640, 480);
    window->show();
    QApplication::processEvents();
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BareQtWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::setenv("TZ", "Europe/Budapest", 1);
  QApplication app(argc, argv);
  vcl::Application::Instance();
  vcl::MessageBoxService::Instance().SetTestMode(true);
  demotest::DemoFolder folder;
  demo = &folder;
  if (folder.Start() != FirstStart::Outcome::Created) return 1;
  folder.Env().Set(ormidex::kLibraryVariable, ORMIDEX_TEST_LIBRARY);
  folder.Env().Set("STAVELO_TOKEN_KEY", "K3Y9CODE5X");
  folder.Env().Set("STAVELO_TOKEN_DIGITS", "Q7W2E9R4T1Y6U3I8O5P0ASDFGHJKLZXCVBNM");
  // The library adds its connection and its frame; the start-up still aims at one second.
  const int rc = qeltest::RunWithRatios(argc, argv, {{"BM_StaveloStartupWithLibrary", "BM_StaveloStartup", 0}});
  demo = nullptr;
  return rc;
}
