// The master-data tests' station: a fresh station file made by the creation tool, filled from
// the seed files of this folder (and seed texts of one test), with the first user logged in and
// a shared data module whose handler has the master-data and stock databases open. Boxes are
// recorded from a clean start.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "DbHandler/DbHandler.h"
#include "MasterData.h"
#include "QelTest.h"
#include "TdmShared.h"
#include "UserStation.h"
#include "Vcl/MessageBox.h"

namespace mdtest {

// Seed files of this folder.
inline constexpr const char* kEmployees = "NOXKALAP.employees.seed";
inline constexpr const char* kCompany = "NOXKALAP.company.seed";
inline constexpr const char* kStock = "NOXKRAKT.stock.seed";

// Another workplace in a child process: logged in to the station file as the first user, the
// shared module on its connection with the master-data database open. 0, or the child's exit
// code for what failed: 2 the login, 3 the database.
int OpenOtherWorkplace(const std::string& file, TdmShared& shared);

class MasterStation : public ::testing::Test {
protected:
  // Loads the named seed files of this folder into the new station before the login.
  void Open(std::initializer_list<const char*> seedFiles);
  // Loads a seed text of the test itself; false when the tool refused it.
  bool SeedText(const std::string& text);
  // Marks employees deleted, as the authority's data arrive.
  void MarkDeleted(std::initializer_list<const char*> ids);

  DbHandler& Db() { return *shared->GetDbHandler(); }
  static const std::vector<vcl::MessageBoxRecord>& Boxes() { return vcl::MessageBoxService::Instance().Records(); }

  void SetUp() override { vcl::MessageBoxService::Instance().Reset(); }
  void TearDown() override { vcl::MessageBoxService::Instance().Reset(); }

  clitest::UserStation station;
  qeltest::TempDir seeds{"mdseed"};
  std::unique_ptr<TdmShared> shared;
  int32_t connection = 0;
};

}  // namespace mdtest
