// Helpers of the library's tests: libpellix.so bound once per test program as a caller binds it
// (its data folder fixed for the run), a fresh station per test with the library's seed, and the
// call log's rows and blobs read back past the library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DbSchema/EXPIMP.h"
#include "QelCliStl/DbDescMap.h"
#include "PellixBinding/PellixBinding.h"
#include "SeededStation.h"

namespace pellixtest {

// The library, loaded on first use; the run's data folder (the session lock's file) is set first.
PellixBinding& Library();
// The data folder the library's session lock lives in.
const std::string& RunData();

struct Traffic {
  dbs::expimp::XMLTRAFFIC row;
  std::string request;  // inflated, with its zero byte; empty when not stored
  std::string answer;
};

// Loads the library before the station is made, so that every station of a program is made and
// seeded with the library's settings in place.
struct LibraryLoaded {
  LibraryLoaded() { Library(); }
};

// A station made by the creation tool with the library's seed (unless `seeded` is false), its
// client configuration and settings, and the library's test schemas. The library is terminated
// when it goes.
class PellixStation : private LibraryLoaded, public qeltest::SeededStation {
public:
  explicit PellixStation(bool seeded = true);
  ~PellixStation();

  // Pellix_Initialize of the first user (or the given credentials) on this station.
  int Initialize(const char* user = clitest::kAdminName, const char* password = clitest::kAdminPassword,
                 const char* prefix = "");
  // A write call; the result pointer starts as `start`.
  int Write(const std::string& name, const std::string& text, const char** result, const char* start = nullptr);
  // A read call; the answer pointer starts as `start`.
  int Read(const std::string& name, const std::string& text, const char** answer, const char* start = nullptr);
  std::string ErrorText() { return Library().GetErrorText(); }

  // The call log's rows, with their blobs inflated.
  std::vector<Traffic> Log();
  // Loads more seed files into the station.
  void Seed(const std::vector<std::string>& files);
  // A connection of the first user for reading past the library.
  int32_t Reader();

private:
  int32_t reader = 0;
};

// A text file of the tests' data folder.
std::string Data(const std::string& name);

#ifdef PELLIX_DEMO_SEED_DIR
// The demo station's seed files with the kinds' field sets and the end results.
inline std::vector<std::string> DemoSeeds() {
  std::vector<std::string> seeds;
  for (const char* db : {"NOXKALAP", "NOXKNAPLO", "NOXKMUSZER", "NOXKRAKT"})
    seeds.push_back(std::string(PELLIX_DEMO_SEED_DIR) + "/" + db + ".demo.seed");
  for (const char* db : {"NOXKNAPLO", "NOXKMUSZER"})
    seeds.push_back(std::string(PELLIX_DEMO_SEED_DIR) + "/" + db + ".kinds.demo.seed");
  // The end results a certificate is closed with.
  seeds.push_back(std::string(PELLIX_DEMO_SEED_DIR) + "/NOXKMUSZER.results.demo.seed");
  return seeds;
}
#endif

// Every row of a table as "field|field|...", in stored order.
std::vector<std::string> TableRows(DbDescMap& databases, const char* database, const char* table,
                                   const std::vector<const char*>& fields);

}  // namespace pellixtest

namespace pellixtest {

struct Item {
  std::string code, text, plate;
  bool hasPlate = false;
};
// The items of a result document (the encoding it declares), texts in Windows-1250; the schema
// location of its root in `location`.
std::vector<Item> ReadResult(const char* document, std::string* location = nullptr);

}  // namespace pellixtest
