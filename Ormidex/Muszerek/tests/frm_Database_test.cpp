// The data-source catalogue made directly on fresh stations with the library's shared data module,
// used as a clerk would: the tree, new names and versions, the one-enabled-version rule (also
// against another workplace), the counters and a save failing at every write.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "FailureLoop.h"
#include "KvqGlobals.h"
#include "Ormidex/dm_SharedModule.h"
#include "RegisterStation.h"
#include "Vcl/Actions.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"
#include "frm_Database.h"

namespace {

using registertest::RegisterStation;

class Catalogue : public ::testing::Test {
protected:
  void SetUp() override {
    vcl::MessageBoxService::Instance().Reset();
    module = std::make_unique<TdmSharedModule>();
    int handle = station.connection;
    ASSERT_NO_THROW(module->SetDbHandler(handle));
    dmSharedModule = module.get();
    frame = std::make_unique<TfrmDatabase>();
    frame->show();
    frame->Init(true);
  }
  void TearDown() override {
    frame.reset();
    dmSharedModule = nullptr;
    vcl::MessageBoxService::Instance().Reset();
  }
  std::vector<vcl::MessageBoxRecord> Boxes() {
    std::vector<vcl::MessageBoxRecord> boxes = vcl::MessageBoxService::Instance().Records();
    vcl::MessageBoxService::Instance().Reset();
    return boxes;
  }
  // The node under the root at the captions' path.
  QTreeWidgetItem* Node(const std::vector<std::string>& path) {
    QTreeWidgetItem* node = frame->tvDbData->topLevelItem(0);
    for (const std::string& caption : path) {
      QTreeWidgetItem* next = nullptr;
      for (int i = 0; node != nullptr && i < node->childCount(); ++i)
        if (vcl::FromQt(node->child(i)->text(0)) == caption) next = node->child(i);
      node = next;
    }
    return node;
  }
  std::vector<std::string> Children(const std::vector<std::string>& path) {
    std::vector<std::string> captions;
    QTreeWidgetItem* node = Node(path);
    for (int i = 0; node != nullptr && i < node->childCount(); ++i)
      captions.push_back(vcl::FromQt(node->child(i)->text(0)));
    return captions;
  }
  void Select(const std::vector<std::string>& path) {
    QTreeWidgetItem* node = Node(path);
    ASSERT_NE(nullptr, node);
    frame->tvDbData->setCurrentItem(node);
  }
  // Selects the node, starts an entry, types the text and presses Enter.
  void Enter(const std::vector<std::string>& path, const char* typed) {
    // Choosing another node first leaves any entry, as a clerk's click does.
    frame->tvDbData->setCurrentItem(frame->tvDbData->topLevelItem(0));
    Select(path);
    frame->aNew->Execute();
    registertest::Type(frame->leAdd, typed);
    QTest::keyClick(frame->leAdd, Qt::Key_Return);
  }
  // (DBV_NEV, DBV_AKTIV as 0/1) of a name's versions in the database.
  std::vector<std::pair<std::string, int>> Versions(long nameId) {
    std::vector<std::pair<std::string, int>> versions;
    for (const auto& row : station.Rows("NOXKALAP", "DBVERZIO", {"DBN_ID", "DBV_NEV", "DBV_AKTIV"}))
      if (row[0] == std::to_string(nameId)) versions.emplace_back(row[1], row[2] == "\x01" ? 1 : 0);
    return versions;
  }

  RegisterStation station;
  std::unique_ptr<TdmSharedModule> module;
  std::unique_ptr<TfrmDatabase> frame;
};

TEST_F(Catalogue, TheTreeHoldsTypesNamesAndVersionsWithTheRootChosen) {
  EXPECT_EQ("Adatok", vcl::FromQt(frame->tvDbData->topLevelItem(0)->text(0)));
  EXPECT_EQ((std::vector<std::string>{"C", "P", "A"}), Children({}));
  EXPECT_EQ((std::vector<std::string>{"07", "08"}), Children({"C", "____AUTO"}));
  EXPECT_EQ(21, TfrmDatabase::NodeId(Node({"C", "____AUTO"})));
  EXPECT_EQ((std::map<long, bool>{{31, true}, {32, false}}), frame->Versions());
  EXPECT_EQ(frame->tvDbData->topLevelItem(0), frame->tvDbData->currentItem());
  EXPECT_TRUE(frame->aNew->Enabled());
  EXPECT_FALSE(frame->cbEnabled->isEnabled());
  Select({"C", "____AUTO", "07"});
  EXPECT_FALSE(frame->aNew->Enabled());
  EXPECT_TRUE(frame->cbEnabled->isEnabled());
  EXPECT_TRUE(frame->cbEnabled->isChecked());
  Select({"C", "____AUTO", "08"});
  EXPECT_FALSE(frame->cbEnabled->isChecked());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Catalogue, NoTypeCanBeAdded) {
  frame->aNew->Execute();
  const auto boxes = Boxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(
      "Nem vehet fel új típust! Válasszon az alábbiak közül (C = CD, P = nyomtatott, A = egyéb formátumú adattár).",
      boxes[0].text);
  EXPECT_FALSE(frame->leAdd->isEnabled());
}

TEST_F(Catalogue, NamesAreStoredUpperCasedInEightCharactersWithUnderscores) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"abc", "_____ABC"},
      {"a b", "_____A_B"},
      {"abcdefgh", "ABCDEFGH"},
      {"árvíztű", "_ÁRVÍZTŰ"},
  };
  long id = 10000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Enter({"P"}, c.typed);
    EXPECT_TRUE(Boxes().empty());
    ASSERT_NE(nullptr, frame->tvDbData->currentItem());
    EXPECT_EQ(c.stored, vcl::FromQt(frame->tvDbData->currentItem()->text(0))) << "the new node is chosen";
    EXPECT_EQ(id, TfrmDatabase::NodeId(frame->tvDbData->currentItem()));
    EXPECT_FALSE(frame->aSave->Enabled());
    bool stored = false;
    for (const auto& row : station.Rows("NOXKALAP", "DBNEV", {"DBN_ID", "DBT_ID", "DBN_NEV"}))
      if (row[0] == std::to_string(id)) stored = row[1] == "2" && row[2] == c.stored;
    EXPECT_TRUE(stored);
    ++id;
  }
  EXPECT_EQ(10003, station.Counter("NOXKALAP", "DBNEV"));
}

TEST_F(Catalogue, VersionsAreTwoCharactersAndTheFirstOfANameIsEnabled) {
  Enter({"A"}, "uj");
  const long name = TfrmDatabase::NodeId(frame->tvDbData->currentItem());
  for (const char* refused : {"1", " 5"}) {
    SCOPED_TRACE(refused);
    Enter({"A", "______UJ"}, refused);
    const auto boxes = Boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Az adatforrás verziója csak 2 karakter lehet! (évjárat)", boxes[0].text);
    EXPECT_TRUE(frame->leAdd->isEnabled()) << "the entry stays";
    EXPECT_TRUE(Versions(name).empty());
  }
  Enter({"A", "______UJ"}, "05");
  Enter({"A", "______UJ"}, "06");
  EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"05", 1}, {"06", 0}}), Versions(name));
  EXPECT_EQ((std::vector<std::string>{"05", "06"}), Children({"A", "______UJ"}));
  EXPECT_FALSE(frame->cbEnabled->isChecked()) << "the second version is chosen, not enabled";
  EXPECT_EQ(10000, station.Counter("NOXKALAP", "DBVERZIO") - 1);
}

TEST_F(Catalogue, OnlyOneVersionOfANameIsEnabled) {
  Select({"C", "____AUTO", "08"});
  frame->cbEnabled->click();
  auto boxes = Boxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Adott név alatt csak egy verzió lehet engedélyezett!", boxes[0].text);
  EXPECT_EQ("Figyelmeztetés", boxes[0].caption);
  EXPECT_FALSE(frame->cbEnabled->isChecked());
  EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"07", 1}, {"08", 0}}), Versions(21));

  Select({"C", "____AUTO", "07"});
  frame->cbEnabled->click();
  Select({"C", "____AUTO", "08"});
  frame->cbEnabled->click();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"07", 0}, {"08", 1}}), Versions(21));
}

TEST_F(Catalogue, AVersionAnotherWorkplaceEnabledMeanwhileIsRespected) {
  Select({"C", "____AUTO", "07"});
  frame->cbEnabled->click();
  ASSERT_EQ((std::vector<std::pair<std::string, int>>{{"07", 0}, {"08", 0}}), Versions(21));
  // Another workplace enables 08; this frame's map still has it disabled.
  {
    DbDescMap other;
    other.SetConnection(station.Connect(clitest::kAdminName, clitest::kAdminPassword));
    ASSERT_TRUE(other.OpenAllTablespaces());
    DbDescription alap = static_cast<const DbDescMap&>(other)["NOXKALAP"];
    RdmTable versions(alap, "DBVERZIO");
    versions["DBV_ID"] = 32L;
    ASSERT_TRUE(versions.Find("DBV_ID"));
    versions["DBV_AKTIV"] = static_cast<char>(1);
    ASSERT_TRUE(versions.Update(true));
  }
  frame->cbEnabled->click();
  const auto boxes = Boxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Adott név alatt csak egy verzió lehet engedélyezett!", boxes[0].text);
  EXPECT_FALSE(frame->cbEnabled->isChecked());
  EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"07", 0}, {"08", 1}}), Versions(21));
  // A new version of that name is stored disabled as well.
  Enter({"C", "____AUTO"}, "09");
  EXPECT_EQ(0, Versions(21).back().second);
}

TEST_F(Catalogue, SlowAFailingSaveLeavesNoRowNodeOrCounterStep) {
  qeltest::FailureLoop loop;
  loop.failNth = [&](int nth) { registertest::FailNthWrite(station.connection, nth, 10009); };
  loop.operation = [&] {
    Enter({"C"}, "uj");
    return Node({"C", "______UJ"}) != nullptr;
  };
  loop.check = [&](bool completed, int) {
    const size_t names = station.Count("NOXKALAP", "DBNEV");
    if (completed) {
      EXPECT_EQ(2u, names);
      EXPECT_EQ(10000, TfrmDatabase::NodeId(Node({"C", "______UJ"})));
      return;
    }
    EXPECT_EQ(1u, names);
    EXPECT_EQ(-1, station.Counter("NOXKALAP", "DBNEV"));
    EXPECT_EQ((std::vector<std::string>{"____AUTO"}), Children({"C"}));
    EXPECT_FALSE(Boxes().empty()) << "the failure is shown";
  };
  EXPECT_GT(loop.Run(), 1);
}

TEST_F(Catalogue, LeavingWithUnsavedTextAsks) {
  EXPECT_TRUE(frame->HideFrame()) << "nothing typed";
  EXPECT_TRUE(Boxes().empty());
  Select({"P"});
  frame->aNew->Execute();
  registertest::Type(frame->leAdd, "x");
  vcl::MessageBoxService::Instance().Script({vcl::IDNO});
  EXPECT_FALSE(frame->HideFrame());
  auto boxes = Boxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Az ablak bezárásával az eddig felvitt adatok elvesznek. Folytatja?", boxes[0].text);
  EXPECT_EQ("Ablak bezárás", boxes[0].caption);
  vcl::MessageBoxService::Instance().Script({vcl::IDYES});
  EXPECT_TRUE(frame->HideFrame());
  frame->aCancel->Execute();
  EXPECT_FALSE(frame->leAdd->isEnabled());
  EXPECT_EQ("", frame->leAdd->Text());
}

}  // namespace
