// The station the database library makes itself, with no creation tool: the databases of a
// test's own schemas from their compiled dictionaries and a first user whose password is hashed
// with libsodium's smallest limits, so that each test makes one quickly (the library checks a
// hash of any cost). For the tests of the library and of the client layer on their test schemas;
// users build against the library's station making (StationFile.h) and link libsodium.
#pragma once

#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "StationFile.h"

namespace qeltest {

// The hash of `password` as it stands.
inline std::string QuickHash(const std::string& password) {
  if (sodium_init() < 0) throw std::runtime_error("sodium");
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_MIN,
                        crypto_pwhash_MEMLIMIT_MIN) != 0)
    throw std::runtime_error("hash");
  return out;
}

// A database of the station from its compiled dictionary, of that major version.
inline qeldb::DatabaseSource DictionarySource(const std::string& name, int32_t number, const uint8_t* dictionary,
                                              size_t size, int32_t version) {
  qeldb::DatabaseSource source;
  source.name = name;
  source.number = number;
  source.version[0] = version;
  source.dictionary.assign(dictionary, dictionary + size);
  return source;
}

// Makes the station at `path` (a file that does not exist yet, or with `server` the address of an
// empty server database) holding `databases` and the first user; throws what the library
// answered when it refused.
inline void MakeLibraryStation(const std::string& path, bool server,
                               const std::vector<qeldb::DatabaseSource>& databases, const qeldb::FirstUser& first) {
  const std::string failure =
      server ? qeldb::CreateServerStation(path, databases, &first) : qeldb::CreateStationFile(path, databases, &first);
  if (!failure.empty()) throw std::runtime_error(failure);
}

}  // namespace qeltest
