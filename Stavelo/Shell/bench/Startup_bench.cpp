// Start-up of the station program to its shown main window (modules and forms in the entry's
// order, the login answered in code, databases, rights, frames) on a demo station made once, on
// Qt's offscreen platform, against a bare Qt application showing an empty main window.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QMainWindow>

#include "DemoFolder.h"
#include "ModuleRows.h"
#include "ModuleTable.h"
#include "QelCliStl/LoginDialogIface.h"
#include "StaveloEntry.h"
#include "TfrmStaveloM.h"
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

void BM_StaveloStartup(benchmark::State& state) {
  SetLoginDialogFactory([]() -> std::unique_ptr<LoginDialogIface> { return std::make_unique<AnsweredDialog>(); });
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
    entry.Finish();
    state.ResumeTiming();
  }
  SetLoginDialogFactory(nullptr);
}
BENCHMARK(BM_StaveloStartup)->Unit(benchmark::kMillisecond);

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
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  demo = nullptr;
  return 0;
}
