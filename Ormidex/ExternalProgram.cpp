// The external measuring program's mode switch, starter and hand-over.
#include "ExternalProgram.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QThread>

#include "KvqFrames.h"
#include "KvqGlobals.h"
#include "QelCliStl/DbDescError.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/Application.h"
#include "Vcl/MessageBox.h"
#include "Win/Registry.h"
#include "dm_SharedModule.h"

extern char** environ;

namespace kvq {

namespace {

constexpr const char* kUnit = "Ormidex/ExternalProgram";

// The class library's plain message: the application's title, one OK.
void Say(const std::string& text) {
  vcl::MessageBox(BoxOwner(), text, vcl::Application::Instance().Title(), vcl::MB_OK);
}

DbDescMap& SharedMap(const char* database, const char* function, int line) {
  return SharedModuleMap(database, kUnit, function, line);
}

}  // namespace

bool IsExternalMeasuringModule() {
  DbDescription alap =
      static_cast<const DbDescMap&>(SharedMap("NOXKALAP", "IsExternalMeasuringModule", __LINE__))["NOXKALAP"];
  RdmTable information(alap, "INFORMATION");
  information.SetIndex("INF_ID");
  information["INF_ID"] = "EXTERNAL_MODULE_ID";
  if (!information.Find("INF_ID")) return false;
  return std::string(information["INF_DATA"]) == "OVR";
}

int RunExternalProgram(int kind, const std::string& plate) {
  const char* homeValue = std::getenv("OVRA_HOME");
  if (homeValue == nullptr || *homeValue == '\0') {
    const char* text = "A OVRA_HOME környezeti változó nincs beállítva!";
    Say(text);
    throw QelExceptBase(text);
  }
  const std::string home = homeValue;
  const std::string program =
      home + "/" + win::InstallationSetting(kLauncherVariable, kLauncherSetting).value_or(kLauncherDefault);
  // argv[0] is the program's own path; its arguments follow: Transfer, the kind, the plate.
  std::vector<std::string> args = {program, "Transfer", std::to_string(kind), plate};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, home.c_str());
  pid_t pid = 0;
  const int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) {
    const std::string text =
        "Az mérőprogram Transfer funkciójának meghívása sikertelen!(" + std::to_string(started) + ")";
    Say(text);
    throw QelExceptBase(text.c_str());
  }

  // No limit: the host's windows keep painting, but take no input, until the program ends.
  int status = 0;
  for (;;) {
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) break;
    if (ended < 0 && errno != EINTR) {
      const int error = errno;
      Say(std::to_string(error));
      throw QelExceptSys(error, QelErrPos(kUnit, "RunExternalProgram", __LINE__), StrVector());
    }
    if (QCoreApplication::instance() != nullptr)
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    QThread::msleep(10);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void HandOverToExternalProgram() {
  FrameRow& search = FrameRows()[kSlotVehicleSearch];
  if (frmGepjarmuKereses == nullptr || !search.pick) throw QelExceptBaseArg(4, StrVector("TfrmGepjarmuKereses"));
  std::string vehicleId;
  if (!search.pick(frmGepjarmuKereses, "GJ_RENDSZAM", true, vehicleId)) return;
  DbDescription naplo =
      static_cast<const DbDescMap&>(SharedMap("NOXKNAPLO", "HandOverToExternalProgram", __LINE__))["noxknaplo"];
  RdmTable vehicles(naplo, "GEPJARMU");
  vehicles.SetIndex("GJ_ID");
  vehicles["GJ_ID"] = vehicleId.empty() ? std::string("-1") : vehicleId;
  if (!vehicles.Find("GJ_ID")) return;
  const std::string plate = vehicles["GJ_RENDSZAM"];
  if (RunExternalProgram(0, plate) == 0) Say("A rendszám átadva az mérőprogramnak!");
}

}  // namespace kvq
