// The library's vehicle and client registries against another workplace: a child process that
// holds one record's lock of a NOXKNAPLO table, the checks both registries' edit and cancel
// share (refused while another holds the record, taken once the holder is gone, given back), and
// rows deleted behind the registry's back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "TestStation.h"
#include "UserStation.h"
#include "Vcl/MessageBox.h"

namespace registrytest {

// Another workplace, as the child role "hold-registry-lock": connects to the station file
// (argument 1), takes the lock of the record number (argument 3) of the NOXKNAPLO table (argument
// 2), says 'L' and holds it until told anything, or until it is killed; 4 when refused.
inline int HoldRegistryLock(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  int32_t connection = 0;
  if (clitest::Connect(args[0], clitest::kAdminName, 22, "NOXKNAPLO", &connection, clitest::kAdminPassword) != 0)
    return 2;
  DbDescMap map;
  map.SetConnection(connection);
  if (!map.OpenAllTablespaces()) return 3;
  RdmTable records(*map.GetDescriptor("NOXKNAPLO"), args[1]);
  std::string holder;
  if (!records.LockRecord(std::stoi(args[2]), holder)) return 4;
  self.Send('L');
  self.Receive();
  records.UnlockRecord(std::stoi(args[2]));
  return 0;
}
inline const bool kHoldRegistryLock = qeltest::RegisterChildRole("hold-registry-lock", HoldRegistryLock);

// One record of a registry: the station file, the table and the record's number.
struct Record {
  std::string file, table;
  int number;
  std::vector<std::string> Args() const { return {file, table, std::to_string(number)}; }
};

// Another workplace takes the record's lock now and gives it back.
inline void ExpectLockFree(const Record& r) {
  qeltest::ChildProcess other("hold-registry-lock", r.Args());
  EXPECT_EQ('L', other.Receive());
  other.Send('Q');
  EXPECT_EQ(0, other.Wait());
}

// `dm` (a registry module browsing the record) asked to edit while another workplace holds the
// record: refused with `refusal`, nothing taken and `editable` off; the holder killed, the edit
// takes the lock and the next workplace is refused.
template <class Dm>
void ExpectEditWaitsForTheHolder(Dm& dm, const Record& r, const std::string& refusal,
                                 const std::function<bool()>& editable) {
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  {
    qeltest::ChildProcess other("hold-registry-lock", r.Args());
    ASSERT_EQ('L', other.Receive()) << other.Wait();
    dm.DataSetEdit1->Execute();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(refusal, boxes[0].text);
    EXPECT_EQ(Dm::stBrowse, dm.state);
    EXPECT_EQ(-1, dm.lockNo);
    EXPECT_FALSE(editable());
    // The holder dies: its lock goes with it.
    other.Kill();
    other.Wait();
  }
  dm.DataSetEdit1->Execute();
  EXPECT_EQ(Dm::stEdit, dm.state);
  EXPECT_EQ(r.number, dm.lockNo);
  EXPECT_TRUE(editable());
  // While we hold it, the other workplace cannot take it.
  qeltest::ChildProcess other("hold-registry-lock", r.Args());
  EXPECT_EQ(4, other.Wait());
}

// Every row of `table` in database `db` deleted on `connection`, read in `index` order.
inline ::testing::AssertionResult EmptyTable(int32_t connection, const char* db, const char* table, const char* index) {
  DbDescMap map;
  map.SetConnection(connection);
  if (!map.OpenAllTablespaces()) return ::testing::AssertionFailure() << "the databases did not open";
  RdmTable t(*map.GetDescriptor(db), table);
  t.SetIndex(index);
  while (t.Go(0)) t.Delete(true);
  return ::testing::AssertionSuccess();
}

// The row of `table` in database `db` found by `index` on the `key` fields' values, deleted on
// `connection`.
inline ::testing::AssertionResult DeleteRow(int32_t connection, const char* db, const char* table, const char* index,
                                            const std::vector<std::pair<const char*, std::string>>& key) {
  DbDescMap map;
  map.SetConnection(connection);
  if (!map.OpenAllTablespaces()) return ::testing::AssertionFailure() << "the databases did not open";
  RdmTable t(*map.GetDescriptor(db), table);
  for (const auto& [field, value] : key) t[field] = value;
  if (!t.Find(index)) return ::testing::AssertionFailure() << "no such row of " << table;
  t.SetIndex(index);
  t.Delete(true);
  return ::testing::AssertionSuccess();
}

}  // namespace registrytest
