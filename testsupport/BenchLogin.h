// A connection of the client layer logged in as a bench station's first user.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "BenchStation.h"
#include "QelCliStl/FncLoader.h"

namespace qeltest {

inline int32_t LoggedInConnection(const BenchStation& station) {
  const FncLoader& lib = FncLoader::Instance();
  int32_t connection = 0;
  if (lib.pfCreateDbHandler(&connection) != 0) throw std::runtime_error("connection");
  const std::vector<uint8_t> block = station.LoginBlock();
  if (lib.pfInitUserEx(connection, block.data()) != 0) throw std::runtime_error("login");
  return connection;
}

}  // namespace qeltest
