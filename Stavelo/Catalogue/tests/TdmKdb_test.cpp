// The catalogue module: the tree of makes, the model grid, selecting a model, the station's
// identifiers and the rights of the four actions.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <fstream>

#include "ChildProcess.h"
#include "KdbStation.h"
#include "TestStation.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "Vcl/Actions.h"

namespace kdbtest {
namespace {

using Texts = std::vector<std::string>;

// Another workplace: logs in, opens the catalogue without a window, waits for the go and draws
// args[1] identifiers of "S_MODEL" into the file args[0], one a line.
int DrawIds(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  // The exit code tells the parent which step failed: 2 login, 3 opening the catalogue, 4 a wrong
  // go signal, 5 drawing an identifier, 6 writing the file. 0 means that all identifiers are in
  // the file.
  int32_t connection = 0;
  if (clitest::Connect(clitest::kStationFile, clitest::kAdminName, 21, "NOXKALAP", &connection,
                       clitest::kAdminPassword) != 0)
    return 2;
  TdmShared shared;
  shared.SetConnection(connection);
  TdmKdb dm(&shared);
  dm.Init(true);
  if (!dm.IsOpen()) return 3;
  std::ofstream out(args[0]);
  // Reports ready only once the catalogue is open, so that the parent can release both workplaces
  // together and their draws overlap.
  self.Send('R');
  if (self.Receive() != 'g') return 4;
  const int count = std::stoi(args[1]);
  for (int i = 0; i < count; ++i) {
    std::string id;
    if (dm.GetUniqueRecId("S_MODEL", id) != 0) return 5;
    out << id << "\n";
  }
  // Closed before the stream is tested, so that an error in writing out the last buffered lines
  // also ends in 6.
  out.close();
  return out ? 0 : 6;
}
// Initialising this constant registers the role under the name by which ChildProcess starts it.
const bool kDrawIds = qeltest::RegisterChildRole("draw-kdb-ids", DrawIds);

// Has no SetUp of its own: each test calls Open itself, because one of them needs the catalogue
// without its seed.
class Catalogue : public KdbStation {};

TEST_F(Catalogue, TreePlacesMakesByCategoryAndDecreeIdAndSortsEveryLevel) {
  Open();
  dm->Init(false);
  std::vector<std::string> roots;
  for (int i = 0; i < frame->trGyartok->topLevelItemCount(); ++i)
    roots.push_back(vcl::FromQt(frame->trGyartok->topLevelItem(i)->text(0)));
  EXPECT_EQ((Texts{"Dízel motor", "Dízel motor (rendeleti)", "Ottó motor", "Ottó motor (rendeleti)"}), roots);
  // "paar3" and "XPAAR4" are no decree makes; the station's "G" make is a diesel one.
  EXPECT_EQ((Texts{"Benzines", "Charlie", "Opelka", "Üres", "Vegyes"}), Children("Ottó motor"));
  // "Közös" stands twice because a factory and a station make of the same name and category each
  // keep their own node.
  EXPECT_EQ((Texts{"Delta", "Dieselwerk", "Gázos", "Közös", "Közös", "Sajátgyártó"}), Children("Dízel motor"));
  EXPECT_EQ((Texts{"Alfa"}), Children("Ottó motor (rendeleti)"));
  EXPECT_EQ((Texts{"Bravo"}), Children("Dízel motor (rendeleti)"));
  ASSERT_NE(nullptr, frame->trGyartok->currentItem());
  EXPECT_EQ("Dízel motor", vcl::FromQt(frame->trGyartok->currentItem()->text(0)));
  // A grid without models keeps one blank row under its header, hence two rows and a single empty
  // text.
  EXPECT_EQ(2, frame->sgModel->RowCount());
  EXPECT_EQ(Texts{""}, ModelColumn());
  EXPECT_EQ(2, frame->sgData->RowCount());
  EXPECT_EQ("", frame->sgData->Cells(0, 1));
  EXPECT_FALSE(frame->sgData->isHidden());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Catalogue, AccentedMakesStandAmongTheirLetter) {
  Open();
  {
    // The makes are written straight into the table, past the module, so the tree knows nothing of
    // them until FillTree reads the makes again.
    DbDescMap map;
    map.SetConnection(connection);
    map.OpenTablespace("kdb", 41);
    RdmTable t(*map.GetDescriptor("kdb"), "S_company");
    int n = 0;
    for (const char* name : {"Zastava", "Suzuki", "Škoda", "Ázsia", "Audi"}) {
      t.ClearRecBuffer();
      t["co_id"] = "SORT" + std::to_string(++n);
      t["co_name"] = std::string(name);
      t["co_cat"] = std::string("O");
      t.Append();
    }
  }
  dm->FillTree();
  // The seeded makes stand under the same node, so only the five added names are kept, in the
  // order of the tree.
  const std::set<std::string> added = {"Zastava", "Suzuki", "Škoda", "Ázsia", "Audi"};
  Texts order;
  for (const std::string& name : Children("Ottó motor"))
    if (added.count(name) != 0) order.push_back(name);
  // Comparing bytes would put "Ázsia" and "Škoda" after "Zastava", since accented letters begin
  // above "Z" in UTF-8. Here Á sorts as A and Š as S, so the second letters decide: "Au" before
  // "Áz", "Šk" before "Su".
  EXPECT_EQ((Texts{"Audi", "Ázsia", "Škoda", "Suzuki", "Zastava"}), order);
}

TEST_F(Catalogue, DataGridStaysHiddenWithoutLineNames) {
  Open(false);
  EXPECT_TRUE(frame->sgData->isHidden());
  // Without the seed there is no "Opelka" either, so the grid is hidden in a truly empty
  // catalogue.
  EXPECT_EQ(0, Make("Ottó motor", "Opelka") == nullptr ? 0 : 1);
}

TEST_F(Catalogue, GridListsFactoryModelsBeforeStationModelsEachByName) {
  Open();
  struct Case {
    const char* name;
    const char* root;
    const char* make;
    int rows;
    Texts names;
    std::vector<int> numbers;
  };
  // Each number is the last nine digits of the model's id, with 1000000000 added for a station
  // model: id ...000000033 gives 1000000033. Under "Vegyes" the factory model "Mmm" precedes "Aaa"
  // although it sorts later, and 33 precedes 32 because names decide, not numbers.
  const std::vector<Case> cases = {
      {"no model", "Ottó motor", "Üres", 2, {""}, {0}},
      {"one model", "Dízel motor", "Dieselwerk", 2, {"Furgon"}, {21}},
      {"three models", "Ottó motor", "Opelka", 4, {"Astra", "Corsa", "Zafira"}, {11, 12, 13}},
      {"factory and station models", "Ottó motor", "Vegyes", 4, {"Mmm", "Aaa", "Bbb"}, {31, 1000000033, 1000000032}},
      {"a station make without models", "Dízel motor", "Gázos", 2, {""}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectMake(c.root, c.make);
    EXPECT_EQ(c.rows, frame->sgModel->RowCount());
    EXPECT_EQ(c.names, ModelColumn());
    std::vector<int> numbers;
    for (int r = 1; r < frame->sgModel->RowCount(); ++r) numbers.push_back(frame->sgModel->Objects(0, r));
    EXPECT_EQ(c.numbers, numbers);
    // The blank row of an empty grid is no model, so the id list is empty while the grid still has
    // two rows.
    EXPECT_EQ(c.names.front().empty() ? 0u : c.names.size(), dm->GetModelIds().size());
  }
  // A make of one name and category in both tables lists the factory make's models only.
  QTreeWidgetItem* root = Root("Dízel motor");
  // Goes through the children by index because the name is not unique here; both "Közös" nodes
  // have to give the same list.
  for (int i = 0; i < root->childCount(); ++i) {
    if (vcl::FromQt(root->child(i)->text(0)) != "Közös") continue;
    frame->trGyartok->setCurrentItem(root->child(i));
    EXPECT_EQ(Texts{"Közös1"}, ModelColumn());
  }
}

TEST_F(Catalogue, SelectedModelIdFollowsTheGridRow) {
  Open();
  SelectMake("Ottó motor", "Üres");
  EXPECT_EQ("", dm->GetSelectedModelId());
  SelectMake("Ottó motor", "Opelka");
  EXPECT_EQ("FACTORY-ASTRA000000011", dm->GetSelectedModelId());
  // Row 0 is the header, so row 3 is the third model. Until then the first model was selected, as
  // it is after choosing any make that has models.
  frame->sgModel->SetRow(3);
  EXPECT_EQ("FACTORY-ZAFIR000000013", dm->GetSelectedModelId());
  // Selecting a category node empties both grids.
  frame->trGyartok->setCurrentItem(Root("Ottó motor"));
  EXPECT_EQ("", dm->GetSelectedModelId());
  EXPECT_EQ(Texts{""}, ModelColumn());
}

TEST_F(Catalogue, SelectModelFindsTheMakeNodeAndPutsTheRowAtTheTop) {
  Open();
  struct Case {
    const char* name;
    const char* id;
    const char* root;
    const char* make;
    int row;
  };
  const std::vector<Case> cases = {
      {"a decree make's model", "FACTORY-ALFA1000000041", "Ottó motor (rendeleti)", "Alfa", 1},
      {"the third model of a factory make", "FACTORY-ZAFIR000000013", "Ottó motor", "Opelka", 3},
      {"a station model of a factory make", "ZZZSSS-------000000032", "Ottó motor", "Vegyes", 3},
      {"a station model of a station make", "ZZZSSS-------000000061", "Dízel motor", "Sajátgyártó", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filling the tree again returns the selection to the first category, so each case starts away
    // from its make and SelectModel has to find the node itself.
    dm->Init(false);
    dm->SelectModel(c.id);
    EXPECT_EQ(Make(c.root, c.make), frame->trGyartok->currentItem());
    EXPECT_EQ(c.row, frame->sgModel->Selection().Top);
    EXPECT_EQ(c.row, frame->sgModel->TopRow());
    EXPECT_EQ(c.id, dm->GetSelectedModelId());
  }
  // An unknown model, and one whose make is missing, change nothing.
  SelectMake("Ottó motor", "Opelka");
  // Row 2 is not where a newly filled grid would stand, so even choosing the same make again would
  // be noticed.
  frame->sgModel->SetRow(2);
  for (const char* id : {"NINCS", "FACTORY-ARVAX000000071"}) {
    SCOPED_TRACE(id);
    dm->SelectModel(id);
    EXPECT_EQ(Make("Ottó motor", "Opelka"), frame->trGyartok->currentItem());
    EXPECT_EQ("FACTORY-CORSA000000012", dm->GetSelectedModelId());
  }
}

TEST_F(Catalogue, UniqueIdsCountFromOneInTheirUpperCaseRow) {
  Open();
  EXPECT_EQ(0, Counter("S_COMPANY"));
  std::string first, second;
  // Both spellings draw from the one "S_COMPANY" row: the second call gets 2 and does not start
  // its own count at 1.
  ASSERT_EQ(0, dm->GetUniqueRecId("S_Company", first));
  ASSERT_EQ(0, dm->GetUniqueRecId("s_company", second));
  // 2024-06-15 12:00:00 in Budapest: 32 + 1, 32 + 24, 32 + 5, 32 + 15, 32 + 12, 32 + 0, 32 + 0.
  EXPECT_EQ("ZZZSSS!8%/,  000000001", first);
  EXPECT_EQ("ZZZSSS!8%/,  000000002", second);
  // Six characters of station prefix, seven for the time and nine digits for the counter.
  EXPECT_EQ(22u, first.size());
  // Two draws handed out 1 and 2, so the row holds 3, the next number.
  EXPECT_EQ(3, Counter("S_COMPANY"));
  SetWorkplaceNow(kNow + 86400 * 200 + 3661);  // 2025-01-01 12:01:01 in winter time
  std::string third;
  ASSERT_EQ(0, dm->GetUniqueRecId("S_model", third));
  // The year is counted from 1900 and split in two: 125 gives 1 and 25, that is "!" and "9".
  // Months count from 0, so January is a space; day 1 is "!", hour 12 is ",", and minute and
  // second 1 are "!" each. "S_model" has a counter of its own and begins at 1.
  EXPECT_EQ("ZZZSSS!9 !,!!000000001", third);
}

TEST_F(Catalogue, TwoWorkplacesDrawDistinctIds) {
  Open();
  qeltest::TempDir dir("kdbids");
  qeltest::ChildProcess first("draw-kdb-ids", {dir.Path("a.txt"), "500"});
  qeltest::ChildProcess second("draw-kdb-ids", {dir.Path("b.txt"), "500"});
  // Both must be ready before either is released; otherwise the first could finish its 500 draws
  // before the second begins, and nothing would be contended.
  ASSERT_EQ('R', first.Receive());
  ASSERT_EQ('R', second.Receive());
  first.Send('g');
  second.Send('g');
  EXPECT_EQ(0, first.Wait());
  EXPECT_EQ(0, second.Wait());
  std::set<std::string> counters;
  size_t lines = 0;
  for (const char* name : {"a.txt", "b.txt"}) {
    std::ifstream in(dir.Path(name));
    // Only the nine digits after the 13 characters of prefix and time are compared. Whole
    // identifiers could differ by their time alone and hide a number handed out twice.
    for (std::string line; std::getline(in, line); ++lines) counters.insert(line.substr(13));
  }
  EXPECT_EQ(1000u, lines);
  EXPECT_EQ(1000u, counters.size());
  // The numbers are padded with zeros, so text order is number order. A thousand distinct values
  // from 1 to 1000 leave no gap and no repeat.
  EXPECT_EQ("000000001", *counters.begin());
  EXPECT_EQ("000001000", *counters.rbegin());
  EXPECT_EQ(1001, Counter("S_MODEL"));
}

// The counter step belongs to the caller's transaction. Rolling back returns number 2 to the
// counter, so an identifier drawn inside must not be used once that transaction has been undone.
TEST_F(Catalogue, ARolledBackDrawIsHandedOutAgain) {
  Open();
  std::string id;
  ASSERT_EQ(0, dm->GetUniqueRecId("S_MODEL", id));
  ASSERT_TRUE(dm->Map().BeginTrans(""));
  std::string inside;
  ASSERT_EQ(0, dm->GetUniqueRecId("S_MODEL", inside));
  EXPECT_EQ("000000002", inside.substr(13));
  ASSERT_EQ(0, dm->Map().TransactionEnd(false));
  std::string again;
  ASSERT_EQ(0, dm->GetUniqueRecId("S_MODEL", again));
  EXPECT_EQ("000000002", again.substr(13));
}

TEST_F(Catalogue, CountersPastTheIdRangeAreRefused) {
  Open();
  std::string id = "unchanged";
  // The first draw creates the counter row, which the search below needs in order to find
  // something to change.
  ASSERT_EQ(0, dm->GetUniqueRecId("S_MODEL", id));
  // Move the counter to its last value by hand.
  {
    DbDescMap map;
    map.SetConnection(connection);
    map.OpenTablespace("kdb", 41);
    RdmTable t(*map.GetDescriptor("kdb"), "kdbssys");
    t["table_name"] = "S_MODEL";
    ASSERT_TRUE(t.Find("table_name"));
    t["nextid"] = 999999999;
    ASSERT_TRUE(t.Update());
  }
  // 999999999 still fits the nine digits and is handed out; the counter then stands at 1000000000,
  // which no longer fits.
  ASSERT_EQ(0, dm->GetUniqueRecId("S_MODEL", id));
  EXPECT_EQ("999999999", id.substr(13));
  std::string refused = "unchanged";
  EXPECT_EQ(TdmKdb::kCounterRefused, dm->GetUniqueRecId("S_MODEL", refused));
  // A refusal leaves the caller's string alone and, as the next check shows, does not move the
  // counter on.
  EXPECT_EQ("unchanged", refused);
  EXPECT_EQ(1000000000, Counter("S_MODEL"));
}

TEST_F(Catalogue, RightsEnableTheFourActions) {
  Open();
  // A make with models is selected, so nothing but the rights can keep an action disabled in the
  // cases below.
  SelectMake("Ottó motor", "Opelka");
  struct Case {
    const char* name;
    std::set<long> rights;
    bool newCompany, newModel, ok, engine;
  };
  const std::vector<Case> cases = {
      {"none", {}, false, false, false, false}, {"59", {59}, true, false, false, false},
      {"60", {60}, false, true, false, false},  {"82", {82}, false, false, true, false},
      {"83", {83}, false, false, false, true},  {"all", {59, 60, 82, 83}, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    held = c.rights;
    // Changing `held` alone does nothing to the actions; they take up the new rights when Update
    // runs.
    for (vcl::TAction* a : {dm->aNewCompany, dm->aNewModel, dm->aOk, dm->aMotorkodkereso}) a->Update();
    EXPECT_EQ(c.newCompany, dm->aNewCompany->Enabled());
    EXPECT_EQ(c.newModel, dm->aNewModel->Enabled());
    EXPECT_EQ(c.ok, dm->aOk->Enabled());
    EXPECT_EQ(c.engine, dm->aMotorkodkereso->Enabled());
  }
  // With every right: no new model on a category node, no OK on an empty grid.
  HoldAll();
  frame->trGyartok->setCurrentItem(Root("Ottó motor"));
  // The node was changed after the last Update, so both actions have to be brought up to date
  // before they are read.
  dm->aNewModel->Update();
  dm->aOk->Update();
  EXPECT_FALSE(dm->aNewModel->Enabled());
  EXPECT_FALSE(dm->aOk->Enabled());
}

}  // namespace
}  // namespace kdbtest
