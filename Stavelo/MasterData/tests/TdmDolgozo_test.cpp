// The employee data module without a window, on a station seeded with employees: browsing past
// deleted rows in both directions and at both ends, empty tables, addresses and contacts that are
// missing, the browse order after another module's key, the code lists, the withdrawals' pairs of
// lists and the rights list; and the pages before the login.
#include "TdmDolgozo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbIds/FixedIds.h"
#include "MasterStation.h"
#include "TdmCegadatok.h"
#include "Vcl/Actions.h"

using masterdata::Text;

namespace {

// Drives the employee module on a seeded station: the fixture opens the station and builds the
// module, and tests that need other rows change them through Db() before opening the page. They
// then step from employee to employee and compare the address, contacts, withdrawals and rights
// that follow the current one. CodeLists starts without the employee seed to reach the empty
// lists, and the last test uses a shared module that was never connected.
class Employees : public mdtest::MasterStation {
protected:
  void SetUp() override {
    MasterStation::SetUp();
    Open({mdtest::kEmployees});
    dm = std::make_unique<TdmDolgozo>(shared.get());
  }
  // Opens the page as the shell does: once at start-up, then at the page's action.
  void OpenPage() {
    // The first refresh loads the code lists and leaves no employee current; the second reads one.
    // Browsing needs both.
    ASSERT_EQ(0, dm->Refresh(true));
    ASSERT_EQ(0, dm->Refresh(false));
  }
  std::string Id() const { return Text(dm->Current().DOL_ID); }
  // Steps forward until the employee is current.
  void GoTo(const std::string& id) {
    // Starting from the first employee also reaches one that lies before the current one.
    dm->ShowFirst();
    // Ten steps are enough for the eight seeded employees. The limit is needed because ShowNext
    // stays on the last one, so an identifier that is never reached would loop forever.
    for (int i = 0; i < 10 && Id() != id; ++i) dm->ShowNext();
    ASSERT_EQ(id, Id());
  }

  std::unique_ptr<TdmDolgozo> dm;
};

TEST_F(Employees, BrowsingSkipsDeletedEmployeesInBothDirectionsAndStopsAtTheEnds) {
  // These three include the first and the last row in name order, so skipping is tested at the
  // ends as well as between shown employees.
  MarkDeleted({"D00", "D04", "D06"});
  OpenPage();
  EXPECT_EQ("D01", Id()) << "the first row, Aaa, is deleted";

  std::vector<std::string> forward{Id()};
  // Five employees remain: four steps lead from D01 to D05, and the fifth has to stay there.
  for (int i = 0; i < 5; ++i) {
    dm->ShowNext();
    forward.push_back(Id());
  }
  EXPECT_EQ((std::vector<std::string>{"D01", "D02", "D07", "D03", "D05", "D05"}), forward)
      << "name order, equal names in stored order; next on the last shows the last again";

  // Begins at D05, where the forward run stopped, and must pass the same employees in reverse.
  std::vector<std::string> backward{Id()};
  for (int i = 0; i < 5; ++i) {
    dm->ShowPrior();
    backward.push_back(Id());
  }
  EXPECT_EQ((std::vector<std::string>{"D05", "D03", "D07", "D02", "D01", "D01"}), backward)
      << "prior on the first shows the first again";

  // The backward run ended on D01, so this has to jump to the end and then step back over the
  // deleted last row.
  dm->ShowLast();
  EXPECT_EQ("D05", Id()) << "the last row, Zrínyi, is deleted";
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Employees, AnEmptyOrAllDeletedTableShowsNoMessageAndDisablesStepping) {
  for (const char* name : {"every employee deleted", "empty table"}) {
    SCOPED_TRACE(name);
    std::vector<masterdata::Dolgozo> rows;
    ASSERT_EQ(0, Db().GetAllRec(masterdata::kAlap, rows, masterdata::Dolgozo::kRecNo));
    // Eight in both rounds: the first only sets the deleted flag, so its rows are still there for
    // the second to remove.
    ASSERT_EQ(8u, rows.size());
    for (masterdata::Dolgozo& r : rows) {
      if (std::string(name) == "empty table") {
        ASSERT_EQ(0, Db().DelRec(masterdata::kAlap, r, r.kRecNo, masterdata::Dolgozo::Fld::DOL_ID));
      } else {
        r.DOL_TOROLT = 1;
        ASSERT_EQ(0, Db().ModRec(masterdata::kAlap, r, r.kRecNo, masterdata::Dolgozo::Fld::DOL_ID));
      }
    }
    // A new module for each round, so that no employee or mode is carried over from the round
    // before.
    dm = std::make_unique<TdmDolgozo>(shared.get());
    OpenPage();
    EXPECT_FALSE(dm->HasCurrent());
    // Opening the page gives mode 1 even without an employee; after the first refresh alone the
    // mode is 0.
    EXPECT_EQ(1, dm->Mode());
    for (vcl::TAction* step : {dm->DataSetPrior, dm->DataSetNext}) {
      // The enabled state is worked out in the action's update, so it has to run before the state
      // is read.
      step->Update();
      EXPECT_FALSE(step->Enabled()) << step->Name();
    }
    dm->ShowNext();
    dm->ShowPrior();
    EXPECT_FALSE(dm->HasCurrent());
    EXPECT_TRUE(Boxes().empty());
  }
}

TEST_F(Employees, MissingAddressesAndContactsShowEmptyWithoutAMessage) {
  OpenPage();
  struct Case {
    const char* name;
    const char* employee;
    const char* addressId;
    const char* town;
    std::vector<std::string> contacts;
  };
  // One module goes through the cases in turn, so the empty lists of D02 also show that E1 and E2
  // of D01 are gone. For D03 the address buffer keeps the identifier that was looked for, C-NINCS,
  // while the town stays empty.
  const std::vector<Case> cases = {
      {"address and two contacts", "D01", "C01", "Budapest", {"E1", "E2"}},
      {"no address identifier, no link rows", "D02", "", "", {}},
      {"address not found; a missing contact ends the list", "D03", "C-NINCS", "", {"E3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GoTo(c.employee);
    EXPECT_EQ(c.addressId, Text(dm->Address().CIM_ID));
    EXPECT_EQ(c.town, Text(dm->Address().CIM_TELEPULES));
    std::vector<std::string> contacts;
    for (const auto& e : dm->Contacts()) contacts.push_back(Text(e.ELE_ID));
    EXPECT_EQ(c.contacts, contacts);
  }
  EXPECT_TRUE(Boxes().empty());
}

// The key defined on a table is shared by the modules of a connection, so the module can't rely on
// the one it set when the page was opened. Both stepping directions are tried against a foreign
// key.
TEST_F(Employees, TheBrowseOrderHoldsAfterAnotherModuleDefinedAnotherKey) {
  MarkDeleted({"D00", "D04", "D06"});
  OpenPage();
  dm->ShowNext();
  ASSERT_EQ("D02", Id());
  // Another module of the same connection orders the employees by identifier.
  ASSERT_EQ(0, Db().DefineKey(masterdata::kAlap, masterdata::Dolgozo::kRecNo, masterdata::Dolgozo::Fld::DOL_ID));
  dm->ShowNext();
  EXPECT_EQ("D07", Id()) << "by identifier it would be D03";
  // Defined again, because the step before may have put the name order back, and ShowPrior would
  // then not be tested against a foreign key.
  ASSERT_EQ(0, Db().DefineKey(masterdata::kAlap, masterdata::Dolgozo::kRecNo, masterdata::Dolgozo::Fld::DOL_ID));
  dm->ShowPrior();
  // By identifier it would be D05, as D06 is deleted.
  EXPECT_EQ("D02", Id());
}

TEST_F(Employees, TheFirstRefreshLoadsTheCodeListsFirstRowWinning) {
  ASSERT_EQ(0, dm->Refresh(true));
  std::vector<std::string> types;
  for (const auto& t : dm->EmployeeTypes()) types.push_back(Text(t.DGT_ID));
  EXPECT_EQ((std::vector<std::string>{ids::noxkalap::DOLGOZO_TIPUS::kIssuer, ids::noxkalap::DOLGOZO_TIPUS::kClerk}),
            types)
      << "only the issuer and the clerk, in read order";

  ASSERT_EQ(2u, dm->ContactTypes().size());
  EXPECT_EQ("Telefon", Text(dm->ContactTypes().at("00000000000000000000001").ELT_NEV));
  ASSERT_EQ(2u, dm->WithdrawalTypes().size());
  const auto& raw = dm->WithdrawalTypes().at("00000000000000000000001").DMT_ADAT;
  // The field is raw bytes; reading it as text relies on a zero byte at its end.
  EXPECT_EQ("Felfüggesztés", std::string(reinterpret_cast<const char*>(raw)));

  EXPECT_FALSE(dm->HasCurrent()) << "the first refresh reads no employee";
  EXPECT_EQ(0, dm->Mode());
  // The page only browses: the actions that change data are hidden, while the four stepping
  // actions stay visible.
  for (vcl::TAction* hidden :
       {dm->DataSetInsert, dm->DataSetDelete, dm->DataSetEdit, dm->DataSetPost, dm->DataSetCancel})
    EXPECT_FALSE(hidden->Visible()) << hidden->Name();
  for (vcl::TAction* shown : {dm->DataSetFirst, dm->DataSetPrior, dm->DataSetNext, dm->DataSetLast})
    EXPECT_TRUE(shown->Visible()) << shown->Name();
}

TEST_F(Employees, EachWithdrawalTakesTheListsOfItsPairAndItsReasonFromThePairsPlace) {
  OpenPage();
  struct Case {
    const char* name;
    const char* employee;
    const char* withdrawal;
    TdmDolgozo::WithdrawalPair pair;
    const char* reason;
    const char* time;
  };
  // Two questions choose the pair: is the employee an issuer, and is the withdrawal of type 1. W3
  // belongs to a clerk and is of type 1, which gives wpOtherType1 with OKA-10018 and IDO-10019.
  // Each list holds a single row with an identifier of its own, so a swapped list can't pass.
  const std::vector<Case> cases = {
      {"issuer, type 1", "D01", "W1", TdmDolgozo::wpIssuerType1, "OKA-10016", "IDO-10015"},
      {"issuer, other type", "D01", "W2", TdmDolgozo::wpIssuerOther, "OKA-10011", "IDO-10012"},
      {"clerk, type 1", "D02", "W3", TdmDolgozo::wpOtherType1, "OKA-10018", "IDO-10019"},
      {"clerk, other type", "D02", "W4", TdmDolgozo::wpOtherOther, "OKA-10009", "IDO-10010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GoTo(c.employee);
    const masterdata::Dolgozo_megvonas* found = nullptr;
    for (const auto& w : dm->Withdrawals())
      if (Text(w.DMV_ID) == c.withdrawal) found = &w;
    // Fatal, because the lines below dereference the pointer.
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(c.pair, dm->PairOf(*found));
    EXPECT_EQ(c.reason, dm->ReasonCode(*found));
    ASSERT_EQ(1u, dm->ReasonList(c.pair).size());
    EXPECT_EQ(c.reason, Text(dm->ReasonList(c.pair)[0].OKA_ID));
    ASSERT_EQ(1u, dm->TimeList(c.pair).size());
    EXPECT_EQ(c.time, Text(dm->TimeList(c.pair)[0].IDO_ID));
  }
  // The employee before was D02, who has withdrawals, so the empty list shows that they were
  // dropped.
  GoTo("D05");
  EXPECT_TRUE(dm->Withdrawals().empty());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Employees, TheRightsListShowsEveryCategoryInReadOrderWithItsImage) {
  OpenPage();
  struct Case {
    const char* name;
    const char* employee;
    std::vector<int> images;
  };
  // Image 0 stands for a category without a record: D03 has one category, which gives 1, 0, 0.
  for (const Case& c : std::vector<Case>{{"flag set, flag clear, no record", "D01", {0, 1, 2}},
                                         {"one category only", "D03", {1, 0, 0}}}) {
    SCOPED_TRACE(c.name);
    GoTo(c.employee);
    const std::vector<TdmDolgozo::RightItem> items = dm->FillRights(dm->Current());
    std::vector<std::string> captions;
    std::vector<int> images;
    for (const auto& i : items) captions.push_back(i.caption), images.push_back(i.image);
    // The captions are the same for both employees, since the list comes from the categories and
    // not from the employee's records.
    EXPECT_EQ((std::vector<std::string>{"O kategória", "M1 kategória", "N1 kategória"}), captions);
    EXPECT_EQ(c.images, images);
  }
}

class CodeLists : public mdtest::MasterStation {};

TEST_F(CodeLists, WithoutTheTwoTypesTheTypeListIsEmptyAndAnEmptyListFailsTheRefresh) {
  // The one type stored is neither the issuer nor the clerk, so the filtered list ends up empty
  // although the table has a row.
  ASSERT_TRUE(SeedText("database NOXKALAP\ntable DOLGOZO_TIPUS DGT_ID DGT_NEV\nrow 00000000000000000000003 Egyéb\n"));
  Open({});
  TdmDolgozo dm(shared.get());
  // An empty type list counts as success here, unlike the empty contact types that make the
  // refresh below fail.
  EXPECT_EQ(0, dm.LoadEmployeeTypes());
  EXPECT_TRUE(dm.EmployeeTypes().empty());

  const int rc = dm.Refresh(true);
  EXPECT_NE(0, rc) << "no contact types";
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("adatbázis hiba", Boxes()[0].caption);
  // The box has to carry the text of the same code that Refresh returned.
  EXPECT_EQ(DbHandler::GetErrorText(rc), Boxes()[0].text);
  // Masked, because the flags can hold button bits beside the icon.
  EXPECT_EQ(vcl::MB_ICONERROR, Boxes()[0].flags & vcl::MB_ICONMASK);
}

}  // namespace

namespace {

TEST(BeforeTheLogin, ThePagesRefuseEveryReadWithoutACrashOrABox) {
  // There is no fixture here to clear the boxes, so those of earlier tests in the process would be
  // counted below.
  vcl::MessageBoxService::Instance().Reset();
  TdmShared shared;
  TdmDolgozo employees(&shared);
  // Without a connection both kinds of refresh answer the same code, and the steps after them must
  // leave no employee current.
  EXPECT_EQ(10015, employees.Refresh(true));
  EXPECT_EQ(10015, employees.Refresh(false));
  employees.ShowNext();
  employees.ShowLast();
  EXPECT_FALSE(employees.HasCurrent());
  EXPECT_TRUE(employees.FillRights(employees.Current()).empty());

  TdmCegadatok company(&shared);
  // No code is checked for this page, so the refusal is judged by the empty rights and the absence
  // of a box.
  company.Refresh();
  company.SelectTab(TdmCegadatok::tabSite);
  EXPECT_TRUE(company.Rights().empty());
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
}

}  // namespace
