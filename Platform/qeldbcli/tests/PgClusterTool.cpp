// The ctest fixture of the PostgreSQL test cluster: "start STATE" starts one and writes its state
// file (replacing a cluster an earlier run left behind), "stop STATE" stops it and removes its
// folder and the state file. Tests of the run attach to it through the state file.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "PgCluster.h"

using qeldbtest::PgCluster;

int main(int argc, char** argv) {
  if (argc != 3 || (std::string(argv[1]) != "start" && std::string(argv[1]) != "stop")) {
    std::fprintf(stderr, "usage: qeldb-test-cluster start|stop STATEFILE\n");
    return 2;
  }
  const std::string state = argv[2];
  try {
    PgCluster old;
    if (PgCluster::Attach(state, old)) old.Stop();
    std::filesystem::remove(state);
    if (std::string(argv[1]) == "stop") return 0;
    PgCluster c = PgCluster::Start();
    c.WriteState(state);
    std::printf("test server in %s, port %d\n", c.Dir().c_str(), c.Port());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qeldb-test-cluster: %s\n", e.what());
    return 1;
  }
}
