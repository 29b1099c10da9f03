// One sheet frame in the test's own process on a station of SheetFrameStation.h, driven as the clerk
// drives it: the frame each fixture makes, the boxes it showed, the vehicle chosen from the search
// menu, lists picked by caption, and the checks every frame's tests share (the map's fields in their
// order, the store's writes failed one by one).
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "DbHandler/DbHandler.h"
#include "FailureLoop.h"
#include "Frame4Station.h"
#include "PrintServices.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "QelUtils/QelExcept.h"
#include "RunTool.h"
#include "SheetFrameCore.h"
#include "SheetFrameForm.h"
#include "SheetFrameHarness.h"
#include "SheetFrameStation.h"
#include "ShownTexts.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

namespace sheettest {

using Golden = std::vector<std::pair<std::string, std::string>>;

using qeltest::ComboItems;

inline int Rows(DbDescription& db, const char* table) {
  RdmTable t(db, table);
  t.Select("", 5);
  int n = 0;
  while (t.Fetch()) ++n;
  return n;
}

// The demo's petrol vehicle as the frames' map holds it, from the make to the greatest mass.
inline Golden PetrolVehicleFields() {
  return {
      {"GYARTMANY", "SÓLYOM"},
      {"TIPUS", "Sólyom S1"},
      {"KIVITEL", "S1 1.6"},
      {"HASZNALAT_MODJA", "Magáncélú"},
      {"HASZNALAT_MODJA_ID", Code(1)},
      {"ALVAZSZAM", "DEMO0000000000001"},
      {"UZEMBESOROLAS", "Benzines, szabályozott katalizátoros"},
      {"UZEMBESOROLAS_ID", Code(1)},
      {"KORNYEZETVEDELMI_OSZTALY", "Szabályozott katalizátoros"},
      {"KORNYEZETVEDELMI_OSZTALY_ID", Code(4)},
      {"KORNYEZETVEDELMI_OSZTALY_KOD", "4"},
      {"GYARTASI_EV", "2019"},
      {"HAJTOANYAG", "Benzin"},
      {"HAJTOANYAG_ID", Code(1)},
      {"GYARTO_KOD", "SOL"},
      {"TIPUS_KOD", "S1"},
      {"KIVITEL_KEVEREKKEPZES", "Négyütemű, külső keverékképzésű"},
      {"KIVITEL_KEVEREKKEPZES_ID", Code(1)},
      {"KIVITEL_KEVEREKKEPZES_KOD", "1"},
      {"MOTORKOD", "SM16"},
      {"MOTORSZAM", "M100001"},
      {"JARMUFAJTA", "Személygépkocsi"},
      {"JARMUFAJTA_ID", Code(1)},
      {"ELSO_FORG_HELYEZES", "2019.03.15"},
      {"MOTOR_TELJESITMENY", "77"},
      {"HENGERURTARTALOM", "1598"},
      {"LEGNAGYOBB_OSSZES_TOMEG", "1450"},
  };
}

// The petrol vehicle's owner as the map's last fields hold it.
inline Golden PetrolOwnerFields() {
  return {
      {"TULAJ_NEV", "Fehér Ilona"},      {"TULAJ_IRSZAM", "1191"}, {"TULAJ_VAROS", "Budapest"},
      {"TULAJ_KOZTERULET", "Nyár utca"}, {"TULAJ_HAZSZAM", "40."},
  };
}

// The rows one after the other.
inline Golden Joined(std::initializer_list<Golden> parts) {
  Golden all;
  for (const Golden& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Another workplace: a connection of its own that takes a lock and keeps it.
struct OtherWorkplace {
  explicit OtherWorkplace(clitest::UserStation& station) {
    connection = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
    map.SetConnection(connection);
    map.OpenAllTablespaces();
  }
  bool Lock(const char* table, int32_t number) {
    RdmTable t(map["NOXKNAPLO"], table);
    std::string holder;
    return t.LockRecord(number, holder);
  }
  int32_t connection = 0;
  DbDescMap map;
};

// GetParam() picks the frame; Station is SheetStation or one made from it.
template <class Param, class Station>
class SheetFrameFixture : public ::testing::TestWithParam<Param>, protected FrameHarness {
protected:
  explicit SheetFrameFixture(const char* folder) : FrameHarness(folder) {}
  void SetUp() override {
    Install(station.connection);
    Make();
  }
  void TearDown() override {
    frame.reset();
    Uninstall();
  }
  virtual std::unique_ptr<sheetframe::SheetFrameForm> NewFrame() = 0;
  void Make() {
    frame.reset();
    frame = NewFrame();
    frame->Init(true);
    frame->show();
  }
  sheetframe::SheetFrameCore& Core() { return frame->Core(); }

  // The boxes shown since the last call, forgotten then.
  std::vector<vcl::MessageBoxRecord> Records() {
    std::vector<vcl::MessageBoxRecord> records = vcl::MessageBoxService::Instance().Records();
    vcl::MessageBoxService::Instance().Reset();
    return records;
  }
  std::vector<std::string> Boxes() { return qeltest::TakeBoxTexts(); }
  void NoBoxes() {
    const std::vector<std::string> boxes = Boxes();
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? std::string() : boxes.front());
  }
  // The clerk picks the vehicle from the search menu by registration number.
  void Choose(const std::string& carId) {
    pickedId = carId;
    pickAnswer = true;
    frame->pmiRegNum->trigger();
  }
  // The clerk picks an item of a list by its caption.
  void Pick(vcl::TComboBox* box, const std::string& caption) {
    const int at = box->findText(vcl::ToQt(caption));
    ASSERT_GE(at, 0) << caption;
    box->setCurrentIndex(at);
    emit box->activated(at);
  }
  void Type(QelCustomMaskEdit* edit, const std::string& text) { edit->SetText(text); }
  bool Lockable(const char* table, const std::string& id) {
    return frame4test::Lockable(station, table, DbHandler::RecordCounter(id));
  }
  bool GridLaidOut() { return frame->sgTech->RowCount() > 2; }
  // Another odometer reading keeps the held sheet B10 held throughout: another workplace cannot
  // take it meanwhile, and nothing is shown.
  void ExpectTypingKeepsTheSheetHeld() {
    qeltest::ChildProcess grabber("hold-record", {"TANUSITVANY", std::to_string(DbHandler::RecordCounter(kSheetB10))});
    EXPECT_EQ('N', grabber.Receive());
    Type(frame->meKm, "120001");
    EXPECT_EQ(DbHandler::RecordCounter(kSheetB10), Core().FSheetLock);
    NoBoxes();
  }
  std::string Value(const char* field) {
    std::string v;
    Core().FMuszMap.GetValue(field, &v);
    return v;
  }

  // Picks each clerk the frame read in turn from the list, as the clerk does, and gives `check` the
  // save's parameters and the clerk's row with the map filled. Whether the list showed the clerks
  // in another order than they were read.
  bool PickEachClerk(const std::function<void(sheetframe::SheetFrameCore::Params&,
                                              const std::map<std::string, std::string>&)>& check) {
    bool reordered = false;
    size_t index = 0;
    for (const auto& [read, clerk] : Core().FAdmins) {
      SCOPED_TRACE(clerk.at("DOL_NEV"));
      reordered = reordered || Core().form.admin.items[index++].id != clerk.at("DOL_ID");
      Pick(frame->cbAdmin, clerk.at("DOL_NEV"));
      sheetframe::SheetFrameCore::Params params;
      Core().SetParams(params);
      Core().FillMap(params);
      check(params, clerk);
    }
    return reordered;
  }
  // The map's value and owner rules are the golden rows, name by name and in their order.
  void ExpectMapInOrder(const Golden& golden) {
    std::vector<sheetframe::ValueRule> rules = Core().Profile().fields;
    rules.insert(rules.end(), Core().Profile().owner.begin(), Core().Profile().owner.end());
    ASSERT_EQ(golden.size(), rules.size());
    for (size_t i = 0; i < golden.size(); ++i) {
      SCOPED_TRACE(golden[i].first);
      EXPECT_EQ(golden[i].first, rules[i].name);
      EXPECT_EQ(golden[i].second, Value(golden[i].first.c_str()));
    }
  }
  // The save's parameters are the golden rows, key by key and in their order.
  void ExpectParamsInOrder(const Golden& golden, sheetframe::SheetFrameCore::Params& params) {
    ASSERT_EQ(golden.size(), Core().Profile().params.size());
    for (size_t i = 0; i < golden.size(); ++i) {
      SCOPED_TRACE(golden[i].first);
      EXPECT_EQ(golden[i].first, Core().Profile().params[i].name);
      EXPECT_EQ(golden[i].second, params[golden[i].first]);
    }
  }

  void Press() { frame->aSavePrint->Execute(); }
  // The certificates sent so far: one XML header each.
  int Headers() { return Rows(station.Db("NOXKMUSZER"), "XML_BLOB_HEADER"); }

  // The printouts go to the fixture in place of the printer until StopRecordingPrints.
  void RecordPrints(const CertificatePrintServices& recording) {
    saved = PrintServices();
    SetPrintServices(recording);
  }
  void StopRecordingPrints() { SetPrintServices(saved); }
  // A printout recorded: the plate and `what`, the transaction's depth at that moment; printError,
  // when set, fails it.
  void Printed(QelMuszMap& printed, const std::string& what) {
    std::string plate;
    printed.GetValue("RENDSZAM", &plate);
    prints.push_back(plate + " " + what);
    depthAtPrint = Core().FMuszMap.trans.Depth();
    if (!printError.empty()) throw QelExceptBase(printError.c_str());
  }
  // The save pressed with the printer failing: its text is shown after the question and the
  // certificate is stored all the same.
  void ExpectAFailedPrintShownAndStored() {
    const int headers = Headers();
    printError = "A nyomtató nem elérhető.";
    Press();
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_NE(std::string::npos, boxes[1].find("A nyomtató nem elérhető.")) << boxes[1];
    EXPECT_EQ(headers + 1, Headers());
  }
  // The frame's lock of `number` in `table` taken meanwhile by another workplace, then the save
  // pressed: the boxes it showed. The other workplace lets the record go afterwards.
  std::vector<std::string> PressWithTheLockTaken(const char* table, int32_t number) {
    RdmTable(station.Db("NOXKNAPLO"), table).UnlockRecord(number);
    OtherWorkplace other(station);
    EXPECT_TRUE(other.Lock(table, number));
    Press();
    std::vector<std::string> boxes = Boxes();
    RdmTable(other.map["NOXKNAPLO"], table).UnlockRecord(number);
    return boxes;
  }

  // Every write of the store after the `serialWrites` of the serial (a failed serial lets the save go
  // on: the store takes one itself) failed in turn: `save` runs the save and says whether it
  // stored; after each run the station file is sound, no transaction is left open and `check`
  // looks at the rest. The runs the loop made.
  int EachFailingWrite(int serialWrites, const std::function<bool()>& save,
                       const std::function<void(bool completed, int failed)>& check) {
    auto* fail = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
    if (fail == nullptr) {
      ADD_FAILURE() << "the library has no QelDbFailNthWrite";
      return 0;
    }
    qeltest::FailureLoop loop;
    loop.failNth = [&](int nth) { ASSERT_EQ(0, fail(station.connection, nth > 0 ? nth + serialWrites : 0, 10054)); };
    loop.operation = save;
    loop.check = [&](bool completed, int failed) {
      EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", station.File()})) << "write " << failed;
      EXPECT_EQ(0, Core().FMuszMap.trans.Depth());
      check(completed, failed);
    };
    return loop.Run();
  }
  // EachFailingWrite of the save pressed, its boxes dismissed; it stored where a header was added.
  int EachFailingSave(int serialWrites, const std::function<void(bool completed, int failed)>& check) {
    const int headers = Headers();
    return EachFailingWrite(
        serialWrites,
        [&] {
          Press();
          Boxes();
          return Headers() != headers;
        },
        check);
  }

  Station station;
  std::unique_ptr<sheetframe::SheetFrameForm> frame;
  CertificatePrintServices saved;
  std::vector<std::string> prints;
  int depthAtPrint = -1;
  std::string printError;
};

}  // namespace sheettest
