// The vehicle data module against seeded stations: the save's checks, the owner history, the
// dependent code lists, the fill from a catalogue model, browsing and the enabling of its actions.
#include "TdmGepjarmu.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VehicleNarrowingCases.h"
#include "VehicleStation.h"

using masterdata::Text;

namespace {

// The message texts are compared in full and in order with what the boxes recorded, so a reworded
// or reordered box in the save breaks the tests that name it.
constexpr char kOwnerQuestion[] = "Menti tulajdonos adatok nélkül a jármű adatokat?";
constexpr char kChassisBad[] = "Az alvázszám nem megengedett karaktereket tartalmaz!";
constexpr char kEngineBad[] = "A motorszám nem megengedett karaktereket tartalmaz!";
constexpr char kNoModel[] = "Nem található a hozzárendelt modell.";
constexpr char kFuelQuestion[] =
    "A jármű beállított hajtóanyaga nem azonos a hozzárendelt autóadat hajtóanyagával!\nFolytatja a mentést?";
constexpr char kAfterToday[] = "A forgalomba helyezés nem lehet nagyobb az aktuális dátumnál.";
constexpr char kYearAfter[] = "A gyártási év nem lehet nagyobb az első forgalomba helyezés événél.";

// Gives each test a module that has already read a seeded station and stands in browse mode with
// every right held. Tests drive the module as a window would and compare its state with the rows
// read back from the station.
class VehicleModule : public mdtest::VehicleStation {
protected:
  // A failed ASSERT inside a helper only leaves that helper, so the fatal failure is checked here
  // before Start uses the station that OpenVehicles should have opened.
  void SetUp() override {
    VehicleStation::SetUp();
    OpenVehicles();
    if (HasFatalFailure()) return;
    Start();
  }
  // Rights and the right check are in place before the first Refresh. The text of the first box is
  // evaluated just when the assertion fails, so indexing an empty box list cannot happen on
  // success.
  void Start() {
    HoldAllVehicleRights();
    dm = std::make_unique<TdmGepjarmu>(shared.get());
    dm->SetRightCheck(VehicleRights());
    dm->Refresh(true);
    ASSERT_TRUE(Boxes().empty()) << Boxes()[0].text;
  }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const auto& box : Boxes()) texts.push_back(box.text);
    return texts;
  }
  // Plays the clerk choosing an owner in the dialog: the opener hands back the id and returns true
  // for a choice. The id is captured by value because the module keeps the opener after this
  // helper has returned.
  void PickOwner(const std::string& id) {
    dm->SetOwnerOpener([id](std::string& out) {
      out = id;
      return true;
    });
    dm->PickOwner();
  }
  // Edits the first vehicle (G1): the change, then "Mentés".
  void EditFirst(const std::function<void(TdmGepjarmu::FrameInput&)>& change) {
    // Going to the first record makes the helper independent of where the last case left the
    // position. It ends with the module still in edit mode and nothing saved, so the caller has to
    // post or cancel before the next edit.
    dm->GoFirst();
    ASSERT_EQ("G1", Text(dm->Vehicle().GJ_ID));
    dm->DataSetEdit1Execute();
    // The input is read after the edit was opened and handed back whole, so a change that sets one
    // field leaves the others as stored.
    TdmGepjarmu::FrameInput in = dm->Input();
    change(in);
    dm->SetInput(in);
  }
  // A link counts as open while its end, GJUF_VEGE, is 0. For the seeded G1 that is L1 alone,
  // since L0 already ended at 1000000000.
  std::vector<masterdata::Gepj_ugyfel> OpenLinks(const char* vehicle) {
    std::vector<masterdata::Gepj_ugyfel> open;
    for (const auto& l : StoredLinks(vehicle))
      if (l.GJUF_VEGE == 0) open.push_back(l);
    return open;
  }

  // Built on a raw pointer to the base's shared object; as a member of the derived fixture it is
  // destroyed before the members of the base.
  std::unique_ptr<TdmGepjarmu> dm;
};

// All cases run on the same stored G1, so a case that saves leaves its values for the next ones.
// The order of the table is therefore part of the test.
TEST_F(VehicleModule, SaveChecksRefuseOrPassAsTheRulesSay) {
  struct Case {
    const char* name;
    std::function<void(TdmGepjarmu::FrameInput&)> change;
    // Replies queued for the message boxes, in the order the boxes come up; empty where a case
    // expects no question.
    std::vector<int> answers;
    std::vector<std::string> boxes;
    // Stands for two things at once: the row was written and the module went back to browse mode.
    // A refused save must do neither.
    bool saved;
  };
  const std::vector<Case> cases = {
      {"digits and capitals pass",
       [](auto& in) {
         in.chassis = "VIN0001AZ9";
         in.engineNumber = "M0TOR9";
       },
       {},
       {},
       true},
      {"chassis with a trailing blank", [](auto& in) { in.chassis = "VIN0001 "; }, {}, {kChassisBad}, false},
      {"chassis with a hyphen", [](auto& in) { in.chassis = "VIN-0001"; }, {}, {kChassisBad}, false},
      {"chassis with an accented capital", [](auto& in) { in.chassis = "VINÖ001"; }, {}, {kChassisBad}, false},
      {"engine number with a hyphen", [](auto& in) { in.engineNumber = "MOT-1"; }, {}, {kEngineBad}, false},
      {"engine number with a small letter", [](auto& in) { in.engineNumber = "mot1"; }, {}, {kEngineBad}, false},
      {"petrol fuel for a petrol make asks nothing", [](auto& in) { in.fuel = 0; }, {}, {}, true},
      {"first registration today", [](auto& in) { in.firstRegistration = "20240615"; }, {}, {}, true},
      {"first registration tomorrow", [](auto& in) { in.firstRegistration = "20240616"; }, {}, {kAfterToday}, false},
      {"made 2004, registered 2003.12.31",
       [](auto& in) {
         // The year of make is compared with the year of the registration date: 2004 is greater
         // than 2003, so one day before the new year is already refused.
         in.year = "2004";
         in.firstRegistration = "20031231";
       },
       {},
       {kYearAfter},
       false},
      {"made 2004, registered 2004.01.01",
       [](auto& in) {
         // The boundary that passes: 2004 is not greater than 2004, even for the first day of that
         // year.
         in.year = "2004";
         in.firstRegistration = "20040101";
       },
       {},
       {},
       true},
      // Last: a saved diesel-only fuel leaves the vehicle without classes for that fuel.
      {"diesel-only fuel for a petrol make, No", [](auto& in) { in.fuel = 2; }, {vcl::IDNO}, {kFuelQuestion}, false},
      {"diesel-only fuel for a petrol make, Yes", [](auto& in) { in.fuel = 2; }, {vcl::IDYES}, {kFuelQuestion}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the boxes and answers of the previous case, so BoxTexts returns the messages of this
    // save alone.
    vcl::MessageBoxService::Instance().Reset();
    for (int a : c.answers) vcl::MessageBoxService::Instance().Answer(a);
    // The index comes from the distance between addresses, which works because c is a reference
    // into the contiguous vector; a copy would break it. The first case gets M0, the second M1, so
    // a stored model tells which case wrote it.
    const std::string mark = std::string("M") + std::to_string(&c - &cases[0]);
    // The mark is set after the case's own change, so no case can overwrite it.
    EditFirst([&](TdmGepjarmu::FrameInput& in) {
      c.change(in);
      in.model = mark;
    });
    // The save must be enabled even for the cases that are refused: the refusal has to come from
    // the checks inside the save and its message, not from a disabled action.
    ASSERT_TRUE(dm->CanPost());
    dm->DataSetPost1Execute();
    EXPECT_EQ(c.boxes, BoxTexts());
    EXPECT_EQ(c.saved, Text(StoredVehicle("G1").GJ_MODELL) == mark);
    EXPECT_EQ(c.saved ? TdmGepjarmu::mdBrowse : TdmGepjarmu::mdEdit, dm->GetMode());
    // A refused save stays in edit mode, and the next EditFirst begins with a browse step, so the
    // edit is closed here.
    if (!c.saved) dm->DataSetCancel1Execute();
  }
}

TEST_F(VehicleModule, AVehicleWithoutCatalogueModelIsSavedAfterTheMessage) {
  dm->GoNext();
  ASSERT_EQ("G2", Text(dm->Vehicle().GJ_ID));
  dm->DataSetEdit1Execute();
  TdmGepjarmu::FrameInput in = dm->Input();
  in.model = "Mentett";
  dm->SetInput(in);
  // No answer is queued for the owner question, and the save still goes through. The owner
  // question comes before the message about the model.
  dm->DataSetPost1Execute();
  // G2 has no owner; the model is missing; no fuel question follows.
  EXPECT_EQ(std::vector<std::string>({kOwnerQuestion, kNoModel}), BoxTexts());
  EXPECT_EQ("Mentett", Text(StoredVehicle("G2").GJ_MODELL));
  EXPECT_TRUE(StoredLinks("G2").empty());
}

// The date decides through CanPost, before any save is tried. 29 February passes in 2004 but not
// in 2005, and month 13 and day 00 are refused.
TEST_F(VehicleModule, SaveIsEnabledOnlyForAValidFirstRegistrationDate) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {"20040229", true}, {"20050229", false}, {"20041301", false}, {"20040100", false}, {"20041231", true}};
  for (const auto& [date, enabled] : cases) {
    SCOPED_TRACE(date);
    // The date is captured with an initializer because C++17 does not let a lambda capture a
    // structured binding directly.
    EditFirst([date = date](TdmGepjarmu::FrameInput& in) { in.firstRegistration = date; });
    EXPECT_EQ(enabled, dm->CanPost());
    dm->DataSetCancel1Execute();
  }
  // The century rule: 2000 divides by 400 and is a leap year, while 1900 divides by 100 but not by
  // 400 and is none.
  EXPECT_TRUE(TdmGepjarmu::IsValidDate(2000, 2, 29));
  EXPECT_FALSE(TdmGepjarmu::IsValidDate(1900, 2, 29));
}

TEST_F(VehicleModule, AnOwnerChangeClosesTheOpenLinkAndOpensOne) {
  // The two clocks are set to different moments, 100 and 5000 after the seeded time, so the stored
  // times show which clock the save read.
  SetWorkplaceNow(mdtest::kNow + 100);
  // The server clock differs: the owner history keeps the workplace clock.
  SetServerNow(mdtest::kNow + 5000);
  // Nothing but the owner changes here, so the links checked below come from the owner change
  // alone.
  EditFirst([](TdmGepjarmu::FrameInput&) {});
  PickOwner("U02");
  EXPECT_TRUE(dm->OwnerChanged());
  dm->DataSetPost1Execute();
  EXPECT_TRUE(Boxes().empty()) << Boxes()[0].text;
  const auto links = StoredLinks("G1");
  ASSERT_EQ(3u, links.size());
  const auto open = OpenLinks("G1");
  ASSERT_EQ(1u, open.size());
  EXPECT_EQ("U02", Text(open[0].UF_ID));
  // The new link starts at the same moment at which the old one ends, leaving neither gap nor
  // overlap in the owner history.
  EXPECT_EQ(uint32_t(mdtest::kNow + 100), open[0].GJUF_KEZDET);
  for (const auto& l : links) {
    if (Text(l.GJUF_ID) == "L1") {
      EXPECT_EQ(uint32_t(mdtest::kNow + 100), l.GJUF_VEGE);
    }
    if (Text(l.GJUF_ID) == "L0") {
      // A link closed earlier keeps its own end; closing must touch just the open one.
      EXPECT_EQ(1000000000u, l.GJUF_VEGE);
    }
  }
  EXPECT_EQ("U02", Text(dm->Owner().UF_ID));
  EXPECT_EQ("Béta Bt.", Text(dm->Owner().UF_NEV));
}

TEST_F(VehicleModule, TheSameOwnerOrNoOwnerWritesNoLink) {
  const std::vector<std::pair<const char*, const char*>> cases = {{"no owner picked", ""}, {"the same owner", "U01"}};
  for (const auto& [name, owner] : cases) {
    SCOPED_TRACE(name);
    EditFirst([](TdmGepjarmu::FrameInput& in) { in.model = "Más"; });
    // An empty owner means that the dialog is not opened at all, which is a different path from
    // picking U01 again.
    if (*owner != '\0') PickOwner(owner);
    dm->DataSetPost1Execute();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ("Más", Text(StoredVehicle("G1").GJ_MODELL));
    EXPECT_EQ(2u, StoredLinks("G1").size());
    ASSERT_EQ(1u, OpenLinks("G1").size());
    // The open link is still L1 itself. Closing it and opening another for the same owner would
    // also leave one open link, but under a new id.
    EXPECT_EQ("L1", Text(OpenLinks("G1")[0].GJUF_ID));
  }
}

TEST_F(VehicleModule, ANewVehicleWithoutOwnerGetsNoLinkAndOneWithOwnerGetsOne) {
  dm->GoFirst();
  // Taken from G1 before the insert clears the fields, to give the new vehicle a complete and
  // valid set of inputs.
  const TdmGepjarmu::FrameInput g1 = dm->Input();
  for (const bool withOwner : {false, true}) {
    SCOPED_TRACE(withOwner ? "with owner" : "without owner");
    vcl::MessageBoxService::Instance().Reset();
    dm->DataSetInsert1Execute();
    EXPECT_EQ(TdmGepjarmu::mdNew, dm->GetMode());
    EXPECT_TRUE(dm->Input().plate.empty());
    if (withOwner) PickOwner("U04");
    // Replaces all inputs at once, after the owner was picked. The owner is not lost by this, as
    // the link to U04 shows after the save.
    TdmGepjarmu::FrameInput in = g1;
    in.plate = withOwner ? "NEW002" : "NEW001";
    dm->SetInput(in);
    const size_t before = StoredVehicles().size();
    dm->DataSetPost1Execute();
    // A new vehicle has no catalogue model unless one was chosen.
    const std::vector<std::string> expected =
        withOwner ? std::vector<std::string>{kNoModel} : std::vector<std::string>{kOwnerQuestion, kNoModel};
    EXPECT_EQ(expected, BoxTexts());
    ASSERT_EQ(before + 1, StoredVehicles().size());
    // The identifier is drawn during the save, so it is read from the record the module shows
    // afterwards and then used to find the stored row and its links.
    const std::string id = Text(dm->Vehicle().GJ_ID);
    EXPECT_EQ(23u, id.size());
    EXPECT_EQ(in.plate, Text(StoredVehicle(id.c_str()).GJ_RENDSZAM));
    const auto links = StoredLinks(id.c_str());
    ASSERT_EQ(withOwner ? 1u : 0u, links.size());
    if (withOwner) {
      EXPECT_EQ("U04", Text(links[0].UF_ID));
    }
  }
}

// Deleting a vehicle here means deleting its owner links: the row of G1 stays and can still be
// read by its plate.
TEST_F(VehicleModule, DeleteRemovesEveryLinkAndKeepsTheVehicle) {
  dm->GoFirst();
  ASSERT_TRUE(dm->CanDelete());
  dm->DataSetDelete1Execute();
  EXPECT_EQ(std::vector<std::string>({"Biztos, hogy törölni akarja a gépjárművet?"}), BoxTexts());
  EXPECT_TRUE(StoredLinks("G1").empty());
  EXPECT_EQ("ABC123", Text(StoredVehicle("G1").GJ_RENDSZAM));
  // The link of another vehicle must survive, which shows that the deletion is bound to G1.
  EXPECT_EQ(1u, StoredLinks("G3").size());
  EXPECT_EQ(TdmGepjarmu::mdBrowse, dm->GetMode());

  // Cancel deletes nothing; without every right the action is refused.
  dm->GoLast();
  vcl::MessageBoxService::Instance().Script({vcl::IDCANCEL});
  dm->DataSetDelete1Execute();
  EXPECT_EQ(1u, StoredLinks("G3").size());
  // Taking out the single entry -1 is enough to switch the deletion off, although the other rights
  // are still held.
  held.erase(-1);
  EXPECT_FALSE(dm->CanDelete());
}

TEST_F(VehicleModule, CancelBringsBackTheStoredValuesAndOwner) {
  EditFirst([](TdmGepjarmu::FrameInput& in) {
    in.model = "Eldobott";
    in.plate = "ZZZ000";
  });
  PickOwner("U02");
  // The picked owner is shown at once, before any save, so the cancel below has something to take
  // back.
  EXPECT_EQ("U02", Text(dm->Owner().UF_ID));
  dm->DataSetCancel1Execute();
  EXPECT_EQ(TdmGepjarmu::mdBrowse, dm->GetMode());
  EXPECT_EQ("Kombi", dm->Input().model);
  EXPECT_EQ("ABC123", dm->Input().plate);
  EXPECT_EQ("U01", Text(dm->Owner().UF_ID));
  EXPECT_EQ("Alfa Kft.", Text(dm->Owner().UF_NEV));
  EXPECT_EQ("Budapest", Text(dm->Address().CIM_TELEPULES));
  // Picking an owner writes no link by itself; the station still holds the two seeded ones.
  EXPECT_EQ(2u, StoredLinks("G1").size());
  EXPECT_FALSE(dm->Editable());
}

TEST_F(VehicleModule, DependentListsFollowTheValidityConnections) {
  // The arguments are positions in the filled lists, not codes: 0 is the first fuel. The lists
  // shown depend on the last call, so the order of the calls in this test matters.
  dm->FillClassList(0);  // Benzin
  // Each class once, in the order of the connections; K9 is missing from OSZTALY.
  EXPECT_EQ(std::vector<std::string>({"4 Euro 4", "3 Euro 3"}), dm->ItemTexts(masterdata::Osztaly::kRecNo));
  dm->FillEngineAndClassificationLists(0, 0);  // Euro 4, Benzin
  EXPECT_EQ(std::vector<std::string>({"11 Befecskendezéses", "12 Karburátoros"}),
            dm->ItemTexts(masterdata::Motorkiv_keverek::kRecNo));
  EXPECT_EQ(std::vector<std::string>({"Normál", "Különleges"}), dm->ItemTexts(masterdata::Besorolas::kRecNo));

  // No class chosen: the engine list stays, the classification list is emptied.
  dm->FillEngineAndClassificationLists(-1, 0);
  EXPECT_EQ(2u, dm->ItemTexts(masterdata::Motorkiv_keverek::kRecNo).size());
  EXPECT_TRUE(dm->ItemTexts(masterdata::Besorolas::kRecNo).empty());
  // Without a fuel the class list is left as it was, with the two classes of the first call.
  dm->FillClassList(-1);
  EXPECT_EQ(2u, dm->ItemTexts(masterdata::Osztaly::kRecNo).size());

  dm->FillClassList(1);  // Dízel
  EXPECT_EQ(std::vector<std::string>({"5 Euro 5"}), dm->ItemTexts(masterdata::Osztaly::kRecNo));
  // Lookups answer what is absent with a value instead of an error: K2 is not among the diesel
  // classes and gives -1, position 5 of a list with one entry gives an empty id, and an unknown
  // list number gives -1.
  EXPECT_EQ(-1, dm->IndexOfCode(masterdata::Osztaly::kRecNo, "K2"));
  EXPECT_EQ("", dm->CodeIdAt(masterdata::Osztaly::kRecNo, 5));
  EXPECT_EQ(-1, dm->IndexOfCode(12345, "K3"));
}

TEST_F(VehicleModule, NarrowingPassesTheTableItSharesWithTheLibrary) {
  // Turns a displayed text into its position, because the fill methods take positions. A missing
  // text gives -1, which those methods treat as nothing chosen.
  const auto position = [](const std::vector<std::string>& items, const std::string& text) {
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i] == text) return static_cast<int>(i);
    return -1;
  };
  for (const mdtest::VehicleNarrowingCase& c : mdtest::VehicleNarrowingCases()) {
    SCOPED_TRACE(c.name);
    const int fuel = position(dm->ItemTexts(masterdata::Hajtoanyag::kRecNo), c.fuel);
    ASSERT_GE(fuel, 0);
    dm->FillClassList(fuel);
    EXPECT_EQ(c.classes, dm->ItemTexts(masterdata::Osztaly::kRecNo));
    // A case without a class checks the class list alone.
    if (c.cls == nullptr) continue;
    // The class position is looked up in the list filled just above for this fuel; with another
    // fuel's list the same position could mean another class.
    dm->FillEngineAndClassificationLists(position(dm->ItemTexts(masterdata::Osztaly::kRecNo), c.cls), fuel);
    EXPECT_EQ(c.mixtures, dm->ItemTexts(masterdata::Motorkiv_keverek::kRecNo));
    EXPECT_EQ(c.classifications, dm->ItemTexts(masterdata::Besorolas::kRecNo));
  }
}

TEST_F(VehicleModule, AChosenModelFillsTheVehicleWithTheCuts) {
  struct Case {
    const char* model;
    bool filled;
    const char* make;
    const char* type;
    // For MO3 the expected code is exactly 20 letters long, A to T.
    const char* engineCode;
    const char* power;
    const char* volume;
  };
  const std::vector<Case> cases = {
      {"MO1", true, "Opelka", "Astrella", "Z16XEP", "74", "1598"},
      {"SMO1", true, "Sajátgyártó", "Sajáttípus", "S20", "81", "1900"},
      {"MO3", true, "Hosszúnevű Gyár", "Hosszú", "ABCDEFGHIJKLMNOPQRST", "100", "2500"},
      {"MO9", false, "", "", "", "", ""},
      {"NINCS", false, "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    // Each model is chosen on a fresh new vehicle, so values left by the previous case cannot make
    // an unfilled one look filled.
    dm->DataSetInsert1Execute();
    EXPECT_EQ(c.filled, dm->FillFromModel(c.model));
    EXPECT_EQ(c.make, dm->Input().make);
    EXPECT_EQ(c.type, dm->Input().type);
    EXPECT_EQ(c.engineCode, dm->Input().engineCode);
    EXPECT_EQ(c.power, dm->Input().power);
    EXPECT_EQ(c.volume, dm->Input().volume);
    // The vehicle keeps the model's id only after a successful fill. A model that cannot be filled
    // leaves the id and the fields empty, without a message.
    EXPECT_EQ(c.filled ? c.model : "", Text(dm->Vehicle().KDB_ID));
    EXPECT_EQ(c.make, Text(dm->Vehicle().GJ_GYARTMANY));
    dm->DataSetCancel1Execute();
  }
  EXPECT_TRUE(Boxes().empty());
  // Without a picker the catalogue action is hidden.
  EXPECT_FALSE(dm->aJarmukeres->Visible());
}

TEST_F(VehicleModule, BrowsingStaysAtTheEndsAndShowsOwners) {
  EXPECT_EQ(0, dm->GoFirst());
  EXPECT_EQ("G1", Text(dm->Vehicle().GJ_ID));
  EXPECT_EQ("Alfa Kft.", Text(dm->Owner().UF_NEV));
  // A step before the first record is no error: it returns 0 and the first vehicle stays shown.
  EXPECT_EQ(0, dm->GoPrior());
  EXPECT_EQ("G1", Text(dm->Vehicle().GJ_ID));
  dm->GoNext();
  EXPECT_EQ("G2", Text(dm->Vehicle().GJ_ID));
  EXPECT_TRUE(Text(dm->Owner().UF_NEV).empty());
  dm->GoNext();
  // The open link names a client that does not exist: empty owner, no error.
  EXPECT_EQ("G3", Text(dm->Vehicle().GJ_ID));
  EXPECT_TRUE(Text(dm->Owner().UF_NEV).empty());
  EXPECT_EQ(0, dm->LastResult());
  dm->GoNext();
  // The step past the last record keeps G3 and the edit action enabled, so reaching the end does
  // not count as a failed read.
  EXPECT_EQ("G3", Text(dm->Vehicle().GJ_ID));
  EXPECT_TRUE(dm->CanEdit());
}

TEST_F(VehicleModule, AChassisSearchLeavesThePlateOrderForBrowsing) {
  int asked = 0;
  std::string answer = "G1";
  // The answer is captured by reference, so assigning it later changes what the same opener
  // returns.
  dm->SetSearchOpener([&](int key, std::string& id) {
    asked = key;
    id = answer;
    return true;
  });
  // Starts at the other end, so that G1 below can only have come from the search.
  dm->GoLast();
  dm->SearchVehicle(TdmGepjarmu::kVehicleByChassis);
  EXPECT_EQ(28014, asked);
  EXPECT_EQ("G1", Text(dm->Vehicle().GJ_ID));
  // From G1 the next vehicle is still G2, so the search key did not stay behind as the browsing
  // order.
  dm->GoNext();
  EXPECT_EQ("G2", Text(dm->Vehicle().GJ_ID));
  // An empty list's "-1" is no vehicle: the shown one stays.
  answer = "-1";
  dm->SearchVehicle(TdmGepjarmu::kVehicleByPlate);
  EXPECT_EQ("G2", Text(dm->Vehicle().GJ_ID));
  EXPECT_EQ(0, dm->LastResult());
}

TEST_F(VehicleModule, ActionsFollowModeAndRights) {
  dm->GoFirst();
  EXPECT_TRUE(dm->CanFirst() && dm->CanInsert() && dm->CanEdit() && dm->CanFind());
  EXPECT_FALSE(dm->CanPost() || dm->CanCancel() || dm->CanPickOwner());
  // Taken away while browsing: right 54 guards the save, so the edit itself still opens.
  held.erase(54);
  dm->DataSetEdit1Execute();
  EXPECT_EQ(TdmGepjarmu::mdEdit, dm->GetMode());
  EXPECT_FALSE(dm->CanPost()) << "no right 54: the modification opens but cannot be saved";
  EXPECT_TRUE(dm->CanCancel());
  EXPECT_TRUE(dm->CanPickOwner());
  EXPECT_FALSE(dm->CanFirst() || dm->CanFind() || dm->CanInsert());
  held.erase(55);
  EXPECT_FALSE(dm->CanCancel());
  // Given back because the cancel on the next line depends on right 55, and the edit right is
  // tested from browse mode.
  held.insert(55);
  dm->DataSetCancel1Execute();
  held.erase(53);
  EXPECT_FALSE(dm->CanEdit());
}

// A fixture of its own, because VehicleModule reads the station in SetUp and demands that no box
// came up.
class EmptyVehicleTable : public mdtest::VehicleStation {};

TEST_F(EmptyVehicleTable, AFailedReadShowsAnEmptyVehicleAndOffersOnlyANewOne) {
  OpenVehicles(false);
  // All rights are held, so the actions found disabled below are disabled by the failed read and
  // not by a missing right.
  HoldAllVehicleRights();
  TdmGepjarmu dm(shared.get());
  dm.SetRightCheck(VehicleRights());
  dm.Refresh(true);
  EXPECT_NE(0, dm.LastResult());
  EXPECT_TRUE(Text(dm.Vehicle().GJ_ID).empty());
  EXPECT_FALSE(dm.CanEdit());
  EXPECT_FALSE(dm.CanDelete());
  EXPECT_TRUE(dm.CanInsert());
}

}  // namespace
