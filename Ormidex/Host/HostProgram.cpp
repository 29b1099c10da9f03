#include "HostProgram.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>

#include "HostWindow.h"
#include "Vcl/Application.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Signals.h"
#include "Win/CodePage.h"
#include "Win/DataFolder.h"

namespace ormidexhost {

namespace {

// A fault before the window: on standard error, and in a box once there is an application. The
// text is UTF-8, as every line the host prints; the box takes the system's code page.
int Fail(const std::string& text, bool box) {
  std::fputs(("ormidex-host: " + text + "\n").c_str(), stderr);
  if (box)
    vcl::MessageBox(nullptr, win1250::FromUtf8(text, win1250::OnUnmapped::QuestionMark), kWindowTitle,
                    vcl::MB_OK | vcl::MB_ICONERROR);
  return 2;
}

}  // namespace

int Run(int argc, char** argv) {
  HostOptions options;
  std::string error;
  if (!ParseOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), options, error))
    return Fail(error + "\n" + Usage(), false);
  if (options.help) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }
  HostScript script;
  if (!options.script.empty()) {
    ScriptError scriptError;
    if (!LoadScript(options.script, script, scriptError))
      return Fail(options.script + ": " + scriptError.Text(), false);
  }

  QApplication app(argc, argv);
  vcl::Application::Instance();
  vcl::EndLoopsOnSignals(&app);
  // The station's client section names its station file by name only: the database library finds
  // it in the data folder, as the station program tells it.
  if (const char* server = std::getenv("QELDB_SERVER_DIR"); server == nullptr || *server == '\0') {
    try {
      ::setenv("QELDB_SERVER_DIR", win::DataFolder().c_str(), 1);
    } catch (const std::exception& e) {
      return Fail(std::string("the data folder cannot be used: ") + e.what(), true);
    }
  }
  std::vector<std::string> missing;
  if (!ormidex::BindLibrary(error, &missing)) return Fail(error, true);
  missing = MissingNeeded(ormidex::Functions(), options.identify);
  if (!missing.empty()) {
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    return Fail("the library " + ormidex::LibraryPath() + " lacks " + names, true);
  }

  HostWindow window(options, script, ormidex::Functions());
  window.show();
  if (!window.Start()) {
    window.Shutdown();
    return 1;
  }
  // A signal during the start-up (in a box, say) ended its loops: the main loop is not started.
  if (!vcl::EndedBySignal()) QApplication::exec();
  // A termination signal ends the loop with the window still open: the library is let go,
  // whatever it answers, with the shown frame asked once.
  if (vcl::EndedBySignal())
    window.Terminate();
  else
    window.Shutdown();
  return 0;
}

}  // namespace ormidexhost
