// A certificate page's save killed at its nth write in a workplace of its own, as the pages' kill
// tests run it: the page's test fixture set up in the child, filled as its save tests fill it, its
// station handed over, then saved and printed with the kill armed; and the test's side, the kill
// loop over every write with the completed run's count of writes noted as a test property.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HandedStation.h"

namespace qeltest {

// `Page` is the page's fixture: `server` and `station` to work on, its `connection`, the page's
// module `dm` and the `printed` certificates. Run answers 0 when the save printed once, else the
// step that failed.
template <class Page>
class KilledPage : public Page {
public:
  void TestBody() override {}
  int Run(ChildProcess& self, int nth, const std::string& address) {
    this->server = address;
    this->SetUp();
    if (this->HasFatalFailure()) return 2;
    const bool ready = FillForTheSave();
    if (this->HasFatalFailure() || !ready) return 3;
    // On a server station the workplace's own folder (its client settings) is handed over too, for
    // the test to remove: a killed workplace removes nothing.
    const bool onServer = !this->server.empty();
    const std::string ownFolder = std::filesystem::path(this->station.File()).parent_path().string();
    if (!HandOverStation(self, onServer ? this->server : this->station.File(),
                         onServer ? std::vector<std::string>{ownFolder} : std::vector<std::string>{}))
      return 4;
    if (!KillAtWrite(this->connection, nth)) return 5;
    SaveAndPrint();
    return this->printed.size() == 1 ? 0 : 6;
  }

protected:
  // Fills the page as its save tests do; false when the save cannot go ahead.
  virtual bool FillForTheSave() = 0;
  // Saves and prints.
  virtual void SaveAndPrint() { this->dm->aNyomtatExecute(); }
};

// Kills `role` at each write of its save on the stations `stations` makes; the completed run made
// more than `moreThan` writes, noted as the test's property `property`.
template <class Stations>
void KillEachWriteOfTheSave(const std::string& role, const std::vector<std::string>& args, const Stations& stations,
                            const HandedKillChecks& checks, int moreThan, const std::string& property) {
  const int writes = KillAtEachWriteOfAHandedStation(role, args, stations, checks);
  EXPECT_LT(moreThan, writes);
  ::testing::Test::RecordProperty(property, writes);
}

}  // namespace qeltest
