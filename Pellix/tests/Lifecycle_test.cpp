// The library's lifecycle through its exports: codes and texts before, during and after an
// initialisation, failed initialisations that leave nothing behind, the export list and the
// library's exception text.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <sstream>

#include "Pellix/PellixException.h"
#include "PellixStation.h"
#include "RunTool.h"

namespace {

using pellixtest::Library;
using pellixtest::PellixStation;

// Drives the library through one process-wide binding and a new station per lifecycle test, with a
// document of unknown type as the probe: writing it gives 3 while the library is not initialised
// and 9 once it is. Error texts are taken after the call that caused them, since reading a text
// also clears it. The station's destructor terminates the library, so a test does not inherit the
// session of the one before it.
const std::string kUnknown = pellixtest::Data("ismeretlen.xml");

// The count includes ".", ".." and the descriptor opendir itself holds, so three open files give
// 6. Only the difference between two calls means anything.
size_t OpenDescriptors() {
  size_t n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d) != nullptr) ++n;
    closedir(d);
  }
  return n;
}

TEST(PellixExports, AreExactlyTheFiveFunctions) {
  std::string out;
  ASSERT_EQ(0, qeltest::RunCapturing("/usr/bin/nm", {"-D", "--defined-only", PELLIX_TEST_LIBRARY}, out));
  std::set<std::string> names;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    // nm puts the name last, so the text after the last space is taken: "0000 T Pellix_Initialize"
    // gives "Pellix_Initialize".
    const std::string name = line.substr(line.rfind(' ') + 1);
    // The version script's node.
    if (name.find('@') == std::string::npos && line.find(" A ") == std::string::npos) names.insert(name);
  }
  // Comparing whole sets fails on an extra export as well as on a missing one.
  EXPECT_EQ((std::set<std::string>{"PellixGetErrorText", "PellixReadXmlStream", "PellixWriteXmlStream",
                                   "Pellix_Initialize", "Pellix_Terminate"}),
            names);
}

TEST(PellixBinding, NamesAMissingExportAndRefusesARelativePath) {
  try {
    // Another library, without the expected exports; reaching the next line means the constructor
    // did not throw.
    PellixBinding other(QELCLI_TEST_LIBRARY);
    ADD_FAILURE() << "bound";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string::npos, std::string(e.what()).find("missing export Pellix_Initialize")) << e.what();
  }
  EXPECT_THROW(PellixBinding("libpellix.so"), std::runtime_error);
  EXPECT_THROW(PellixBinding("/nincs/ilyen/libpellix.so"), std::runtime_error);
}

TEST(PellixException, NamesTheMessageAndAPositionWithoutFunction) {
  const PellixException e("Ismeretlen műszerfajta!", QelErrPos("Xml2Jarmu.cpp", "NULL", 662));
  EXPECT_STREQ("Ismeretlen műszerfajta!\nfile: Xml2Jarmu.cpp, function: NULL, line: 662", e.what());
  EXPECT_EQ(662, e.Line());
}

TEST(PellixLifecycle, CallsBeforeDuringAndAfterAnInitialisation) {
  PellixStation station;
  const char* sentinel = "előző";
  const char* result = nullptr;

  // Before: 3, the caller's variable untouched, nothing logged; the text once.
  EXPECT_EQ(0, Library().Terminate());
  EXPECT_EQ(3, station.Write("a.xml", kUnknown, &result, sentinel));
  // Compares the addresses, not the characters, so it shows that the pointer itself was not
  // written.
  EXPECT_EQ(sentinel, result);
  EXPECT_EQ("Használat előtt meg kell hívni az Pellix_Initialize függvényt!", station.ErrorText());
  EXPECT_EQ("", station.ErrorText());

  ASSERT_EQ(0, station.Initialize()) << station.ErrorText();
  // A second initialisation changes nothing, whatever it is given.
  EXPECT_EQ(0, station.Initialize("NINCS", "ROSSZ"));
  EXPECT_EQ(9, station.Write("a.xml", kUnknown, &result));
  ASSERT_NE(nullptr, result);
  EXPECT_EQ("Ismeretlen dokumentumtípus!", station.ErrorText());
  EXPECT_EQ(1u, station.Log().size());

  // After: 3 again until the next initialisation, which binds the library anew.
  EXPECT_EQ(0, Library().Terminate());
  EXPECT_EQ(3, station.Write("a.xml", kUnknown, &result));
  // The log is read over the station's own connection, so it can be looked at while the library is
  // terminated. The refused call added no row.
  EXPECT_EQ(1u, station.Log().size());
  ASSERT_EQ(0, station.Initialize()) << station.ErrorText();
  EXPECT_EQ(9, station.Write("a.xml", kUnknown, &result));
  EXPECT_EQ(2u, station.Log().size());
}

TEST(PellixLifecycle, RefusedLoginsLeaveNothingBehind) {
  PellixStation station;
  // One full cycle and one refused login come before the count, so whatever is opened once and
  // then kept is already in it.
  ASSERT_EQ(0, station.Initialize()) << station.ErrorText();
  Library().Terminate();
  ASSERT_EQ(6, station.Initialize(clitest::kAdminName, "ROSSZ-JELSZO"));
  station.ErrorText();
  const size_t before = OpenDescriptors();
  // One descriptor left open per attempt would raise the count by 20.
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(6, station.Initialize(clitest::kAdminName, "ROSSZ-JELSZO"));
    ASSERT_EQ("A felhasználó nem jelentkezett be az adatbázisba!", station.ErrorText());
  }
  EXPECT_EQ(before, OpenDescriptors());
  EXPECT_EQ(0, station.Initialize()) << station.ErrorText();
}

TEST(PellixLifecycle, AStationWithoutTheModuleRowRefusesThenServes) {
  PellixStation station(false);
  ASSERT_EQ(17, station.Initialize());
  const std::string text = station.ErrorText();
  // rfind with position 0 matches only at the start, so this tests the prefix.
  EXPECT_EQ(0u, text.rfind("Adatfeldolgozási hiba történt!\nTovábbi információk:\n", 0)) << text;
  EXPECT_NE(std::string::npos, text.find("A csatlakozó rendszer nem azonosítható")) << text;
  const char* result = nullptr;
  // A failed initialisation counts as none: the answer is 3, not 9.
  EXPECT_EQ(3, station.Write("a.xml", kUnknown, &result));
  station.ErrorText();

  station.Seed({PELLIX_TEST_SEED});
  EXPECT_EQ(0, station.Initialize()) << station.ErrorText();
  EXPECT_EQ(9, station.Write("a.xml", kUnknown, &result));
}

TEST(PellixLifecycle, AStationWithoutTheLogDatabaseRefusesThenServes) {
  PellixStation station;
  // The station file renamed past the library, with the text keys' collation loaded.
  auto rename = [&](const char* from, const char* to) {
    std::string out;
    // -cmd loads the collation before the UPDATE runs. The tool prints nothing for a successful
    // UPDATE, so any output counts as a failure too.
    return qeltest::RunCapturing(
               "/usr/bin/sqlite3",
               {"-cmd", std::string(".load ") + PELLIX_TEST_COLLATION, station.File(),
                std::string("UPDATE \"SYSDB$TABLESPACE\" SET NAME='") + to + "' WHERE NAME='" + from + "';"},
               out) == 0 &&
           out.empty();
  };
  ASSERT_TRUE(rename("EXPIMP", "EXPIMPX"));
  ASSERT_EQ(17, station.Initialize());
  EXPECT_NE(std::string::npos, station.ErrorText().find("Adatfeldolgozási hiba történt!"));

  ASSERT_TRUE(rename("EXPIMPX", "EXPIMP"));
  EXPECT_EQ(0, station.Initialize()) << station.ErrorText();
}

TEST(PellixLifecycle, APlantedLockFileIsRefused) {
  PellixStation station;
  const std::string lock = pellixtest::RunData() + "/pellix_mutex_sess20081";
  unlink(lock.c_str());
  const int fd = open(lock.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  // The mode given to open is cut by the umask: under 077 the file would get 0600, the very mode
  // the library gives its own lock file.
  fchmod(fd, 0644);
  close(fd);
  EXPECT_EQ(4, station.Initialize());
  EXPECT_EQ("Szinkronizációs objektum létrehozása nem sikerült!", station.ErrorText());
  unlink(lock.c_str());
  symlink("/tmp", lock.c_str());
  EXPECT_EQ(4, station.Initialize());
  station.ErrorText();
  unlink(lock.c_str());
  EXPECT_EQ(0, station.Initialize()) << station.ErrorText();
  struct stat st {};
  // lstat does not follow links, so the mode read here is that of the entry itself and not of a
  // link's target.
  ASSERT_EQ(0, lstat(lock.c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 07777);
}

}  // namespace
