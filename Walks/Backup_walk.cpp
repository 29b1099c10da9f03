// The backup of a file station as the README says: SQLite's `.backup` while the program is logged
// in and has written, or a copy of the station file and its companions once no workplace writes;
// each restored into a new data folder with the workplace's settings files and the installation's
// keys, where the administrator logs in through the dialog and finds what was written. A restore
// read with another SecurityCode knows none of its users.
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DbHandler/DbHandler.h"
#include "DbSchema/NOXKALAP.h"
#include "FieldText.h"
#include "RunTool.h"
#include "StationWalk.h"
#include "TdmShared.h"
#include "TfrmStaveloM.h"
#include "Win/DataFolder.h"
#include "Win/Registry.h"

namespace {

namespace fs = std::filesystem;
using Information = dbs::noxkalap::INFORMATION;

// A row the program writes before the backup and the restored station must hold.
int WriteProbe(const std::string& id, const std::string& text) {
  Information row{};
  fieldtext::SetText(row.INF_ID, id);
  fieldtext::SetText(row.INF_DATA, text);
  return dmShared->GetDbHandler()->NewRec(21, row, Information::kRecNo);
}

std::string ReadProbe(const std::string& id) {
  Information row{};
  fieldtext::SetText(row.INF_ID, id);
  const int rc = dmShared->GetDbHandler()->FindRec(21, row, Information::kRecNo, Information::Fld::INF_ID);
  return rc == 0 ? fieldtext::Text(row.INF_DATA) : "(" + std::to_string(rc) + ")";
}

class BackupWalk : public walk::StationWalk {
protected:
  // The program started on the data folder with its client configuration and logged in: its
  // first start finds the station there and makes nothing.
  void StartOn(const std::string& folder, const std::string& clients) {
    demo.Env().Set("STAVELO_DATA", folder.c_str());
    demo.Env().Set("STAVELO_CLIENTS", clients.c_str());
    win::ResetDataFolder();
    ASSERT_EQ(FirstStart::Outcome::Found,
              demo.Start(FirstStart::Sources{WALK_APP_DIR "/qeldb-create", WALK_APP_DIR "/demo"}))
        << "the station is found, nothing made in its place";
    LogIn();
  }
  // A new data folder (made first, private) holding the restored station and the workplace's
  // settings files, and a client configuration with the station's section and keys.
  void Restore(const std::string& backup, const std::string& from, const std::string& into) {
    ASSERT_EQ(0, ::mkdir(into.c_str(), 0700));
    for (const auto& entry : fs::directory_iterator(backup))
      fs::copy_file(entry.path(), into + "/" + entry.path().filename().string());
    for (const char* ini : {"Stavelo.ini", "Edi.ini"}) fs::copy_file(from + "/" + ini, into + "/" + ini);
    fs::copy_file(demo.ClientsPath(), into + "/plvdbclients.ini");
  }
  qeltest::TempDir copies{"mentes"};
};

TEST_F(BackupWalk, AFileStationBackedUpEitherWayIsRestoredAndLoggedInto) {
  struct Case {
    const char* name;
    bool whileLoggedIn;  // .backup with the program running; else a copy after it ended
  };
  const std::vector<Case> cases = {{"sqlite3 .backup while the program is logged in", true},
                                   {"a copy of the file and its companions once no one writes", false}};
  StartStation();
  ASSERT_FALSE(HasFatalFailure());
  // demo.DataDir() stays the original's folder whatever the settings point at later.
  const std::string station = demo.DataDir() + "/stavelo.db";
  const std::string original = demo.DataDir();
  const std::string clients = demo.ClientsPath();
  const std::map<std::string, std::string> plates = walk::CertificatePlates(Map());
  ASSERT_FALSE(plates.empty());
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string backup = copies.Path("backup" + std::to_string(++n));
    fs::create_directory(backup);
    StartOn(original, clients);
    ASSERT_FALSE(HasFatalFailure());
    const std::string probe = "MENTES-" + std::to_string(n);
    ASSERT_EQ(0, WriteProbe(probe, c.name));
    if (c.whileLoggedIn) {
      std::string out;
      ASSERT_EQ(0, qeltest::RunCapturing("/usr/bin/sqlite3", {station, ".backup '" + backup + "/stavelo.db'"}, out))
          << out;
    } else {
      entry->Finish();
      entry.reset();
      for (const char* suffix : {"", "-wal", "-shm"})
        if (fs::exists(station + suffix)) fs::copy_file(station + suffix, backup + "/stavelo.db" + suffix);
    }
    const std::string restored = copies.Path("restored" + std::to_string(n));
    Restore(backup, original, restored);
    ASSERT_FALSE(HasFatalFailure());
    StartOn(restored, restored + "/plvdbclients.ini");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(Stopped()) << Boxes();
    EXPECT_EQ(c.name, ReadProbe(probe));
    EXPECT_EQ(plates, walk::CertificatePlates(Map()));
    // The keys belong with the backup: under another SecurityCode no user is known.
    demo.Env().Set("STAVELO_SECURITY_CODE", "11223344");
    demotest::Login stranger("ADMIN", demotest::kPassword);
    EXPECT_EQ(0, stranger.Connection());
    demo.Env().Set("STAVELO_SECURITY_CODE", nullptr);
  }
}

}  // namespace
