// A station file holding the small test schema QTEST (database 99) beside the system database,
// made by the library's own station creation, with one connection of its first user and the
// description of QTEST: the real library's side of the contract tests the fake also runs.
#pragma once

#include <cstdint>
#include <string>

#include "QelCliStl/DbDesc.h"
#include "TestStation.h"

namespace clitest {

class QtestStation {
public:
  explicit QtestStation(const std::string& user = "TESZT");
  ~QtestStation();
  QtestStation(const QtestStation&) = delete;
  QtestStation& operator=(const QtestStation&) = delete;
  int32_t Connection() const { return connection_; }
  DbDescription& Desc() { return desc_; }
  const std::string& File() const { return file_; }

private:
  TempDir dir_;
  std::string file_;
  int32_t connection_ = 10014;
  DbDescription desc_;
};

}  // namespace clitest
