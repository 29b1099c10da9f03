// A station file made by the creation tool with two logged-in connections (two workplaces) and
// a handler on the first, NOXKALAP open on both; rows of the address table for the tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DbHandler/DbHandler.h"
#include "DbSchema/NOXKALAP.h"
#include "UserStation.h"

namespace handlertest {

using Cimek = dbs::noxkalap::CIMEK;
inline constexpr int kAlap = 21;
inline constexpr int kCimek = Cimek::kRecNo;

inline Cimek Address(const std::string& id, const std::string& postcode = "1111") {
  Cimek rec{};
  std::strncpy(rec.CIM_ID, id.c_str(), sizeof rec.CIM_ID - 1);
  std::strncpy(rec.CIM_IRSZAM, postcode.c_str(), sizeof rec.CIM_IRSZAM - 1);
  std::strncpy(rec.CIM_TELEPULES, "Budapest", sizeof rec.CIM_TELEPULES - 1);
  return rec;
}

class HandlerStation : public ::testing::Test {
protected:
  void SetUp() override {
    first = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
    second = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
    ASSERT_NE(0, first);
    ASSERT_NE(0, second);
    handler = std::make_unique<DbHandler>(first);
    other = std::make_unique<DbHandler>(second);
    ASSERT_EQ(0, handler->OpenDb(kAlap));
    ASSERT_EQ(0, other->OpenDb(kAlap));
  }

  // The rows whose identifier begins with `prefix`, as the second workplace sees them.
  int Seen(const std::string& prefix) {
    std::vector<Cimek> rows;
    other->GetAllRec(kAlap, rows, kCimek);
    int n = 0;
    for (const Cimek& r : rows) n += std::string(r.CIM_ID).rfind(prefix, 0) == 0;
    return n;
  }

  clitest::UserStation station;
  int32_t first = 0, second = 0;
  std::unique_ptr<DbHandler> handler, other;
};

}  // namespace handlertest
