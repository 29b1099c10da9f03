// The QTEST station: the system database and QTEST from their compiled dictionaries, the first
// user's password hashed with libsodium's smallest limits so that each test makes one quickly.
#include "QtestStation.h"

#include <sodium.h>
#include <stdlib.h>

#include <stdexcept>

#include "DbSchema/Databases.h"
#include "DbTestSchema/Databases.h"
#include "QelCliStl/FncLoader.h"
#include "StationFile.h"

namespace clitest {

namespace {

constexpr const char* kPassword = "QTEST-JELSZO";
constexpr const char* kSecurityKey = kPinnedSecurityKey;

const bool kSettingsPinned = PinInstallationSettings();

std::string QuickHash(const std::string& password) {
  if (sodium_init() < 0) throw std::runtime_error("sodium");
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_MIN,
                        crypto_pwhash_MEMLIMIT_MIN) != 0)
    throw std::runtime_error("hash");
  return out;
}

qeldb::DatabaseSource Source(const char* name, int32_t number, const uint8_t* dictionary, size_t size) {
  qeldb::DatabaseSource src;
  src.name = name;
  src.number = number;
  src.version[0] = 1;
  src.dictionary.assign(dictionary, dictionary + size);
  return src;
}

}  // namespace

QtestStation::QtestStation(const std::string& user) {
  (void)kSettingsPinned;
  file_ = dir_.Path() + "/qtest.db";
  const dbs::DatabaseInfo* sys = dbs::FindDatabase("SYSDB");
  const dbstest::DatabaseInfo* qtest = dbstest::FindDatabase("QTEST");
  static const std::string hash = QuickHash(kPassword);
  const qeldb::FirstUser first{user, hash, kSecurityKey};
  const std::string failure = qeldb::CreateStationFile(file_,
                                                       {Source("SYSDB", 19, sys->dictionary, sys->dictionarySize),
                                                        Source("QTEST", 99, qtest->dictionary, qtest->dictionarySize)},
                                                       &first);
  if (!failure.empty()) throw std::runtime_error(failure);
  if (Connect(file_, user, 99, "QTEST", &connection_, kPassword) != 0) throw std::runtime_error("connect");
  if (Describe(connection_, 99, "QTEST", desc_) != 0) throw std::runtime_error("describe");
}

QtestStation::~QtestStation() { FncLoader::Instance().pfFreeDbHandler(connection_); }

}  // namespace clitest
