// The whole read road on any bytes: the session lock, the query front with its parse, key choice
// and answer, and the call log's row, on a station with vehicles, owners, certificates and a
// catalogue that the creation tool makes once per run.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Pellix/Pellix.h"
#include "RunTool.h"

namespace {

std::string g_folder;

void RemoveStation() {
  std::error_code ec;
  std::filesystem::remove_all(g_folder, ec);
}

PellixLibrary* MakeLibrary() {
  char pattern[] = "/tmp/pellixreadfuzzXXXXXX";
  if (mkdtemp(pattern) == nullptr) abort();
  g_folder = pattern;
  std::atexit(RemoveStation);
  const std::string clients = g_folder + "/plvdbclients.ini";
  std::ofstream(clients) << "[STAVELO]\nserver=station.db\ntimeout=5\n";
  const char* tool = std::getenv("PELLIX_FUZZ_CREATE_TOOL");
  const char* client = std::getenv("QELDBCLI_LIBRARY");
  if (tool == nullptr || client == nullptr) {
    std::fprintf(stderr, "PELLIX_FUZZ_CREATE_TOOL and QELDBCLI_LIBRARY name the creation tool and its library\n");
    abort();
  }
  setenv("QELDB_SERVER_DIR", g_folder.c_str(), 1);
  setenv("QELDB_PASSWORD_HASH_COST", "min", 1);
  setenv("STAVELO_DATA", g_folder.c_str(), 1);
  setenv("STAVELO_CLIENTS", clients.c_str(), 1);
  setenv("STAVELO_ADMIN_PASSWORD", "FUZZ-123", 1);
  setenv("PELLIX_SCHEMA_DIR", PELLIX_FUZZ_SCHEMAS, 1);
  unsetenv("STAVELO_SECURITY_CODE");
  unsetenv("STAVELO_ACCESS_CODE");
  const std::string seeds = PELLIX_FUZZ_READ_SEEDS;
  if (!qeltest::RunQuietly(tool, {"--seed", PELLIX_FUZZ_SEED, "--seed", seeds + "/NOXKNAPLO.reader.seed", "--seed",
                                  seeds + "/NOXKALAP.reader.seed", "--seed", seeds + "/NOXKRAKT.reader.seed", "--seed",
                                  seeds + "/KDB.reader.seed", g_folder + "/station.db"}))
    abort();
  auto* library = new PellixLibrary();
  if (library->Initialize("ADMIN", "FUZZ-123", "STAVELO", 0, "") != 0) {
    std::fprintf(stderr, "Pellix_Initialize: %s\n", library->GetErrorText());
    abort();
  }
  return library;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PellixLibrary* library = MakeLibrary();
  const std::string text(reinterpret_cast<const char*>(data), size);
  char* result = nullptr;
  library->Read("fuzz.xml", text.c_str(), &result);
  return 0;
}
