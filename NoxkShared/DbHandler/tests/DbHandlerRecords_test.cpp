// The record templates on the address table: what a failed find or step leaves in the caller's
// record, whole rows in lists, a joined list of listed fields, the key argument 1, and a key
// definition that fails first.
#include "DbHandler/DbHandler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HandlerStation.h"

using handlertest::Address;
using handlertest::Cimek;
using handlertest::kAlap;
using handlertest::kCimek;

namespace {

constexpr int kById = Cimek::Fld::CIM_ID;
// A plain field: lists may use it, keys may not.
constexpr int kByPostcode = Cimek::Fld::CIM_IRSZAM;

class Records : public handlertest::HandlerStation {
protected:
  void SetUp() override {
    HandlerStation::SetUp();
    // Insertion order B, A, C; identifier order A, B, C.
    for (const auto& [id, postcode] :
         std::vector<std::pair<std::string, std::string>>{{"REC-B", "3000"}, {"REC-A", "2000"}, {"REC-C", "1000"}}) {
      Cimek rec = Address(id, postcode);
      ASSERT_EQ(0, handler->NewRec(kAlap, rec, kCimek));
    }
  }
  static std::vector<std::string> Ids(const std::vector<Cimek>& rows) {
    std::vector<std::string> ids;
    for (const Cimek& r : rows) ids.emplace_back(r.CIM_ID);
    return ids;
  }
  static bool Same(const Cimek& a, const Cimek& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
};

TEST_F(Records, AFailedFindKeepsTheCallersRecordAndAFoundOneFillsIt) {
  Cimek missing = Address("REC-X", "9999");
  const Cimek before = missing;
  EXPECT_EQ(10002, handler->FindRec(kAlap, missing, kCimek, kById));
  EXPECT_TRUE(Same(before, missing));

  Cimek found{};
  std::strcpy(found.CIM_ID, "REC-A");
  EXPECT_EQ(0, handler->FindRec(kAlap, found, kCimek, kById));
  EXPECT_STREQ("2000", found.CIM_IRSZAM);
}

TEST_F(Records, AFailedFirstKeepsTheRecordAndAFailedLastZeroFillsIt) {
  Cimek rec = Address("KEEP");
  const Cimek before = rec;
  Cimek zero{};
  std::vector<Cimek> all;
  ASSERT_EQ(0, handler->GetAllRec(kAlap, all, kCimek));
  for (Cimek& r : all) ASSERT_EQ(0, handler->DelRec(kAlap, r, kCimek, kById));

  EXPECT_EQ(10002, handler->FirstRec(kAlap, rec, kCimek, kById));
  EXPECT_TRUE(Same(before, rec));
  EXPECT_EQ(10002, handler->LastRec(kAlap, rec, kCimek, kById));
  EXPECT_TRUE(Same(zero, rec));
}

TEST_F(Records, StepsFollowTheKeyAndKeyOneKeepsTheLastDefined) {
  Cimek rec{};
  ASSERT_EQ(0, handler->FirstRec(kAlap, rec, kCimek, kById));
  EXPECT_STREQ("REC-A", rec.CIM_ID);
  ASSERT_EQ(0, handler->NextRec(kAlap, rec, kCimek));
  EXPECT_STREQ("REC-B", rec.CIM_ID);
  ASSERT_EQ(0, handler->LastRec(kAlap, rec, kCimek, kById));
  EXPECT_STREQ("REC-C", rec.CIM_ID);
  ASSERT_EQ(0, handler->PrevRec(kAlap, rec, kCimek));
  EXPECT_STREQ("REC-B", rec.CIM_ID);

  // Key 1 defines nothing: the order defined last holds (insertion order, then identifiers).
  ASSERT_EQ(0, handler->DefineKey(kAlap, kCimek, 1));
  ASSERT_EQ(0, handler->FirstRec(kAlap, rec, kCimek, 1));
  EXPECT_STREQ("REC-B", rec.CIM_ID);
  ASSERT_EQ(0, handler->DefineKey(kAlap, kCimek, kById));
  ASSERT_EQ(0, handler->FirstRec(kAlap, rec, kCimek, 1));
  EXPECT_STREQ("REC-A", rec.CIM_ID);
}

TEST_F(Records, AFailingKeyDefinitionIsReturnedBeforeTheCall) {
  Cimek rec = Address("REC-A");
  const Cimek before = rec;
  // Not a key of the table: the definition's code comes back unchecked.
  EXPECT_EQ(10013, handler->FindRec(kAlap, rec, kCimek, 2002));
  EXPECT_EQ(10013, handler->LastRec(kAlap, rec, kCimek, 2002));
  EXPECT_FALSE(handler->IsDisabled());
  rec = before;
  EXPECT_EQ(10013, handler->ModRec(kAlap, rec, kCimek, 2002));
  EXPECT_EQ(10013, handler->DelRec(kAlap, rec, kCimek, 2002));
  Cimek check = Address("REC-A");
  EXPECT_EQ(0, handler->FindRec(kAlap, check, kCimek, kById)) << "nothing was deleted";
}

TEST_F(Records, ListsHandBackWholeRowsAndAFailureLeavesThemEmpty) {
  std::vector<Cimek> rows(5);
  ASSERT_EQ(0, handler->GetAllRec(kAlap, rows, kCimek));
  EXPECT_EQ((std::vector<std::string>{"REC-B", "REC-A", "REC-C"}), Ids(rows));

  Cimek from = Address("REC-B");
  ASSERT_EQ(0, handler->FindGreater(kAlap, from, rows, kCimek, kById));
  EXPECT_EQ((std::vector<std::string>{"REC-B", "REC-C"}), Ids(rows));

  Cimek postcode = Address("", "2000");
  ASSERT_EQ(0, handler->FindList(kAlap, postcode, rows, kCimek, kByPostcode));
  EXPECT_EQ((std::vector<std::string>{"REC-A"}), Ids(rows));
  EXPECT_STREQ("Budapest", rows[0].CIM_TELEPULES);

  Cimek none = Address("", "0000");
  EXPECT_EQ(10002, handler->FindList(kAlap, none, rows, kCimek, kByPostcode));
  EXPECT_TRUE(rows.empty());

  // Both ends are included; a band holding no key is 10002 and no rows.
  Cimek upTo = Address("REC-B");
  ASSERT_EQ(0, handler->FindBetween(kAlap, Address("REC-A"), upTo, rows, kCimek, kById));
  EXPECT_EQ((std::vector<std::string>{"REC-A", "REC-B"}), Ids(rows));
  EXPECT_EQ(10002, handler->FindBetween(kAlap, Address("REC-D"), Address("REC-Z"), rows, kCimek, kById));
  EXPECT_TRUE(rows.empty());
}

TEST_F(Records, ChangesAndDeletionsGoByTheKey) {
  Cimek rec = Address("REC-B", "3999");
  ASSERT_EQ(0, handler->ModRec(kAlap, rec, kCimek, kById));
  Cimek read = Address("REC-B");
  ASSERT_EQ(0, other->FindRec(kAlap, read, kCimek, kById));
  EXPECT_STREQ("3999", read.CIM_IRSZAM);
  ASSERT_EQ(0, handler->DelRec(kAlap, rec, kCimek, kById));
  EXPECT_EQ(10002, other->FindRec(kAlap, read, kCimek, kById));
  Cimek twin = Address("REC-A");
  EXPECT_EQ(10005, handler->NewRec(kAlap, twin, kCimek)) << "a taken identifier is refused, not fatal";
  EXPECT_FALSE(handler->IsDisabled());
}

}  // namespace

// A joined list in one read: each row hands the listed fields where the library lays them, the
// linked rows in insertion order under each listed one, and a member without a linked row stands
// on none.
TEST_F(Records, AJoinedListHandsEachRowsListedFieldsUnderItsListedRow) {
  Cimek shared = Address("REC-D", "2000");
  ASSERT_EQ(0, handler->NewRec(kAlap, shared, kCimek));
  const std::vector<DbHandler::JoinMember> members = {
      {kAlap, kCimek, kById, -1, 0, {{kById, sizeof(Cimek::CIM_ID)}, {kByPostcode, sizeof(Cimek::CIM_IRSZAM)}}},
      {kAlap, kCimek, kByPostcode, 0, kByPostcode, {{kById, sizeof(Cimek::CIM_ID)}}},
      {kAlap, kCimek, kById, 1, Cimek::Fld::CIM_KOZTER, {{Cimek::Fld::CIM_TELEPULES, sizeof(Cimek::CIM_TELEPULES)}}}};
  std::vector<std::string> rows;
  const auto each = [&rows](const DbHandler::JoinedRow& row) {
    rows.push_back(row.Text(0, 0) + " " + row.Text(0, 1) + " | " + row.Text(1, 0) + (row.Present(2) ? " | ?" : " | -"));
  };
  ASSERT_EQ(0, handler->FindJoined(QELDB_JOIN_AT_LEAST, Address("REC-A"), members, each));
  EXPECT_EQ((std::vector<std::string>{"REC-A 2000 | REC-A | -", "REC-A 2000 | REC-D | -", "REC-B 3000 | REC-B | -",
                                      "REC-C 1000 | REC-C | -", "REC-D 2000 | REC-A | -", "REC-D 2000 | REC-D | -"}),
            rows);
  rows.clear();
  EXPECT_EQ(10002, handler->FindJoined(QELDB_JOIN_EQUAL, Address("REC-X"), members, each));
  EXPECT_TRUE(rows.empty());
  // A member under a later one is a fault of the caller: raised, and the connection goes on.
  std::vector<DbHandler::JoinMember> bad = members;
  bad[1].master = 2;
  EXPECT_THROW(handler->FindJoined(QELDB_JOIN_EQUAL, Address("REC-A"), bad, each), DbHandlerError);
  EXPECT_FALSE(handler->IsDisabled());
  EXPECT_EQ(0, handler->FindJoined(QELDB_JOIN_EQUAL, Address("REC-A"), members, each));
}
