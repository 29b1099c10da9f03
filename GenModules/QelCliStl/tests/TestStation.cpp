// Test helpers: the library is chosen before anything binds it (the loader binds at first use),
// stations are made by the creation tool, the fake library is reached through its test hooks.
#include "TestStation.h"

#include <dlfcn.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "DbTestSchema/Databases.h"
#include "QelCliStl/FncLoader.h"
#include "UserBlock.h"

// Binds the test library, connects through the function pointers of FncLoader and builds the
// stations the tests work on. A station first calls Connect, which logs in and opens one database,
// and then Describe, which asks the library for that database's dictionary. ToolStation does this
// on a file made by a child process, FakeStation on the fake library. They share the process
// environment and the one loader, so settings must be in place before the first use of FncLoader.
extern char** environ;

namespace {

// Set during static initialisation; the comma drops setenv's result and leaves true. The last
// argument 1 replaces a value inherited from the shell.
const bool kLibraryChosen = (::setenv(FncLoader::kLibraryVariable, QELCLI_TEST_LIBRARY, 1), true);

// Fn must match the hook's real signature, since nothing checks the cast from void*.
template <typename Fn>
Fn FakeHook(const char* name) {
  FncLoader::Instance();  // the library is loaded at the loader's first use
  // RTLD_NOLOAD answers a handle only for a library already in the process, so this never loads a
  // second copy with a state of its own.
  void* lib = ::dlopen(QELCLI_TEST_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
  void* fn = lib ? ::dlsym(lib, name) : nullptr;
  if (fn == nullptr) throw std::runtime_error(std::string("no fake hook ") + name);
  return reinterpret_cast<Fn>(fn);
}

}  // namespace

namespace clitest {

// ToolStation copies the environment as it stands when it is built, so the pins reach the tool
// only if this ran earlier.
bool PinInstallationSettings() {
  ::setenv("STAVELO_CLIENTS", "/nonexistent/plvdbclients.ini", 1);
  ::setenv("STAVELO_SECURITY_CODE", kPinnedSecurityKey, 1);
  ::unsetenv("STAVELO_ACCESS_CODE");
  return true;
}

const std::string& QtestDictionary() {
  // Filled once, at the first call. Later calls answer the same string, so data() and size() taken
  // from two calls belong together.
  static const std::string bytes = [] {
    const dbstest::DatabaseInfo* info = dbstest::FindDatabase("QTEST");
    return std::string(reinterpret_cast<const char*>(info->dictionary), info->dictionarySize);
  }();
  return bytes;
}

DbDescription QtestDescription() {
  (void)kLibraryChosen;
  DbDescription desc;
  desc.Init(QtestDictionary().data(), static_cast<int>(QtestDictionary().size()), "qtest", 99);
  return desc;
}

std::vector<uint8_t> UserBlock(const std::string& server, const std::string& user, const std::string& password) {
  return qeltest::UserBlockBytes(server, user, password);
}

int32_t Connect(const std::string& server, const std::string& user, int32_t number, const std::string& name,
                int32_t* connection, const std::string& password) {
  const FncLoader& lib = FncLoader::Instance();
  // With one of the three functions absent the answer is 10038 and no handle has been created.
  if (!lib.pfCreateDbHandler || !lib.pfInitUserEx || !lib.pfOpenDbExA) return 10038;
  if (const int32_t rc = lib.pfCreateDbHandler(connection); rc != 0) return rc;
  const std::vector<uint8_t> block = UserBlock(server, user, password);
  if (const int32_t rc = lib.pfInitUserEx(*connection, block.data()); rc != 0) return rc;
  return lib.pfOpenDbExA(*connection, number, name.c_str(), 0);
}

int32_t Describe(int32_t connection, int32_t number, const std::string& name, DbDescription& desc) {
  const FncLoader& lib = FncLoader::Instance();
  void* dict = nullptr;
  int32_t size = 0;
  if (const int32_t rc = lib.pfGetDbDescription(connection, number, &dict, &size); rc != 0) return rc;
  desc.Init(static_cast<const char*>(dict), size, name, number);
  desc.SetConnection(connection);
  // The library allocated the dictionary, so it goes back through the library's own function, and
  // only after Init has read it.
  lib.pfFreePtr(dict);
  return 0;
}

TempDir::TempDir() {
  // mkdtemp writes the chosen name over the six X, hence a writable array. The folder takes 13
  // characters and "/s.db" makes 18, within the 31 a user block holds for the server.
  char pattern[] = "/tmp/qcXXXXXX";
  if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error_code a failed removal is reported there instead of thrown out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

#ifdef QELCLI_TEST_CREATE_TOOL
ToolStation::ToolStation() : file_(dir_.Path() + "/s.db") {
  const char* tool = QELCLI_TEST_CREATE_TOOL;
  char admin[] = "--admin";
  char* const argv[] = {const_cast<char*>(tool), admin, const_cast<char*>(kToolUser), const_cast<char*>(file_.c_str()),
                        nullptr};
  // The first user's password goes to the tool alone.
  std::vector<std::string> env{std::string("STAVELO_ADMIN_PASSWORD=") + kToolPassword};
  // The 23 characters compared include the equals sign, so a variable whose name merely begins the
  // same way is kept. Dropping the inherited entry leaves one password in the list.
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "STAVELO_ADMIN_PASSWORD=", 23) != 0) env.emplace_back(*e);
  std::vector<char*> envp;
  // Pointers are taken once env is complete; adding a string later could move the others and leave
  // them dangling.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn answers the error number itself, so anything but 0 means no child was started.
  if (::posix_spawn(&pid, tool, nullptr, nullptr, argv, envp.data()) != 0) throw std::runtime_error("spawn");
  int status = 0;
  ::waitpid(pid, &status, 0);
  // An exit status exists only after a normal exit; a tool ended by a signal counts as failed too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the creation tool failed");
  if (Connect(file_, kToolUser, 21, "NOXKALAP", &connection_, kToolPassword) != 0) throw std::runtime_error("connect");
  if (Describe(connection_, 21, "NOXKALAP", alap_) != 0) throw std::runtime_error("describe");
}

// The body runs before the members are destroyed, so the connection is released while the folder
// still exists.
ToolStation::~ToolStation() {
  if (FncLoader::Instance().pfFreeDbHandler) FncLoader::Instance().pfFreeDbHandler(connection_);
}
#endif

FakeStation::FakeStation(const std::string& user) {
  // The hooks act on one library per process, so a second FakeStation also empties what an earlier
  // one still uses.
  FakeHook<void (*)()>("FakeReset")();
  if (Connect("fake", user, 99, "QTEST", &connection_) != 0) throw std::runtime_error("connect");
  if (Describe(connection_, 99, "QTEST", desc_) != 0) throw std::runtime_error("describe");
}

FakeStation::~FakeStation() { FncLoader::Instance().pfFreeDbHandler(connection_); }

void FakeStation::FailNext(const char* function, int32_t code) {
  FakeHook<void (*)(const char*, int32_t)>("FakeFailNext")(function, code);
}
int32_t FakeStation::Calls(const char* function) { return FakeHook<int32_t (*)(const char*)>("FakeCalls")(function); }
void FakeStation::CutNextDescription(int32_t bytes) { FakeHook<void (*)(int32_t)>("FakeCutNextDescription")(bytes); }
int32_t FakeStation::BlobCount() { return FakeHook<int32_t (*)()>("FakeBlobCount")(); }
int32_t FakeStation::BookmarkCount() { return FakeHook<int32_t (*)()>("FakeBookmarkCount")(); }

}  // namespace clitest
