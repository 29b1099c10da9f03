// The QTEST station: the system database and QTEST from their compiled dictionaries, made by the
// library itself.
#include "QtestStation.h"

#include <stdlib.h>

#include <stdexcept>

#include "DbSchema/Databases.h"
#include "DbTestSchema/Databases.h"
#include "LibraryStation.h"
#include "QelCliStl/FncLoader.h"

namespace clitest {

namespace {

constexpr const char* kPassword = "QTEST-JELSZO";
constexpr const char* kSecurityKey = kPinnedSecurityKey;

const bool kSettingsPinned = PinInstallationSettings();

}  // namespace

QtestStation::QtestStation(const std::string& user) {
  (void)kSettingsPinned;
  file_ = dir_.Path() + "/qtest.db";
  const dbs::DatabaseInfo* sys = dbs::FindDatabase("SYSDB");
  const dbstest::DatabaseInfo* qtest = dbstest::FindDatabase("QTEST");
  static const std::string hash = qeltest::QuickHash(kPassword);
  qeltest::MakeLibraryStation(file_, false,
                              {qeltest::DictionarySource("SYSDB", 19, sys->dictionary, sys->dictionarySize, 1),
                               qeltest::DictionarySource("QTEST", 99, qtest->dictionary, qtest->dictionarySize, 1)},
                              {user, hash, kSecurityKey});
  if (Connect(file_, user, 99, "QTEST", &connection_, kPassword) != 0) throw std::runtime_error("connect");
  if (Describe(connection_, 99, "QTEST", desc_) != 0) throw std::runtime_error("describe");
}

QtestStation::~QtestStation() { FncLoader::Instance().pfFreeDbHandler(connection_); }

}  // namespace clitest
