// Helpers of the client layer's tests: the library each test program binds, descriptions of the
// small test schema, connections with a user block, a station file made by the creation tool,
// and the code (with arguments and position) of what an operation raised.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescError.h"
#include "RaisedFailure.h"

namespace clitest {

// The test schema QTEST (database 99) as the DDL compiler made it.
const std::string& QtestDictionary();
// A description of QTEST without a connection; its tables are MINTA and TETEL.
DbDescription QtestDescription();

using qeltest::Catch;
using qeltest::Raised;

// Pins the installation settings of this program and of the tool and children it starts: no
// client list, kPinnedSecurityKey as the security code, no access code. Answers true, so that a
// static of the test program can hold that it ran before the first test.
inline constexpr const char* kPinnedSecurityKey = "27182818";
bool PinInstallationSettings();

// The user and password the creation tool gives a ToolStation.
inline constexpr const char* kToolUser = "TESZT";
inline constexpr const char* kToolPassword = "TESZT-JELSZO";

// The 251-byte user block of a login, naming the station file as its server.
std::vector<uint8_t> UserBlock(const std::string& server, const std::string& user, const std::string& password = "");
// A connection of `user` with database `number` open; answers the first failing code.
int32_t Connect(const std::string& server, const std::string& user, int32_t number, const std::string& name,
                int32_t* connection, const std::string& password = "");
// Fills `desc` from the library's dictionary of an open database.
int32_t Describe(int32_t connection, int32_t number, const std::string& name, DbDescription& desc);

// A temporary folder, removed with everything in it.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }

private:
  std::string path_;
};

// A new station file made by the creation tool with kToolUser as its first user, one connection
// of that user to it and the description of NOXKALAP (database 21).
class ToolStation {
public:
  ToolStation();
  ~ToolStation();
  ToolStation(const ToolStation&) = delete;
  ToolStation& operator=(const ToolStation&) = delete;
  const std::string& File() const { return file_; }
  int32_t Connection() const { return connection_; }
  DbDescription& Alap() { return alap_; }

private:
  TempDir dir_;
  std::string file_;
  int32_t connection_ = 10014;
  DbDescription alap_;
};

// The in-memory fake library: emptied, with a connection of `user` and the description of QTEST.
class FakeStation {
public:
  explicit FakeStation(const std::string& user = "TESZT");
  ~FakeStation();
  FakeStation(const FakeStation&) = delete;
  FakeStation& operator=(const FakeStation&) = delete;
  int32_t Connection() const { return connection_; }
  DbDescription& Desc() { return desc_; }

  // Hooks of the fake (see FakeQelDbCli.cpp).
  static void FailNext(const char* function, int32_t code);
  static int32_t Calls(const char* function);
  static int32_t BlobCount();
  // The next database description the fake hands out is cut to that many bytes.
  static void CutNextDescription(int32_t bytes);
  static int32_t BookmarkCount();

private:
  int32_t connection_ = 10014;
  DbDescription desc_;
};

}  // namespace clitest
