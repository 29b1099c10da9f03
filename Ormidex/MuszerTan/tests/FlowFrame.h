// Frame 0 on the demo station as a clerk uses it: made by the library's exports in the test host,
// the vehicle search scripted, the boxes recorded; helpers that pick a vehicle, fill the header
// for kind A1, start a test through the map's own writer, and read the station back.
#pragma once

#include <gtest/gtest.h>

#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "DbHandler/DbHandler.h"
#include "FrameZeroHere.h"
#include "SeededStation.h"
#include "Frame4Station.h"
#include "FrameZeroOnHost.h"
#include "KindStation.h"
#include "Ormidex/KvqExports.h"
#include "Ormidex/KvqFrames.h"
#include "Ormidex/KvqGlobals.h"
#include "OrmidexTestHost.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "ShownTexts.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/Text.h"
#include "frm_MuszerTan.h"

namespace muszertanflow {

// Demo vehicles: a petrol car in class 4 owned by a private person, and one owned by a company.
inline const std::string kCar = "00000000000000000000501";
inline const std::string kCompanyCar = "00000000000000000000504";
inline const std::string kKindA1 = "00000000000000000000001";
inline const std::string kDemoInstrument = "GA-1001";

// Another workplace of the station: it appends an open test row of the demo car and holds it
// locked until released.
class OpenRowHolder {
public:
  template <class Station>
  explicit OpenRowHolder(Station& station) {
    map_.SetConnection(station.Connect(clitest::kAdminName, clitest::kAdminPassword));
    open = map_.OpenAllTablespaces();
  }
  // False when the row could not be locked.
  bool Hold(const std::string& mttId) {
    RdmTable rows(map_["NOXKNAPLO"], "MUSZER_TANUSITVANY");
    rows.ClearRecBuffer();
    rows["MTT_ID"] = mttId;
    rows["GJ_ID"] = kCar;
    rows["MTT_STATUS"] = 0L;
    rows.Append();
    std::string holder;
    return rows.LockRecord(DbHandler::RecordCounter(mttId), holder);
  }
  void Release(const std::string& mttId) {
    RdmTable(map_["NOXKNAPLO"], "MUSZER_TANUSITVANY").UnlockRecord(DbHandler::RecordCounter(mttId));
  }
  bool open = false;

private:
  DbDescMap map_;
};

class FlowFrame : public ::testing::Test {
public:
  void SetUp() override {
    kvq::ResetState();
    Boxes().Reset();
    ASSERT_TRUE(ormidextest::RunFrameZeroHere(host.connection));
    f = ormidextest::OpenFrameZero(host);
    ASSERT_NE(nullptr, f);
    kvq::FrameRow& search = kvq::FrameRows()[kvq::kSlotVehicleSearch];
    savedPick = search.pick;
    savedDialog = frmGepjarmuKereses;
    if (frmGepjarmuKereses == nullptr) frmGepjarmuKereses = &searchDialog;
    search.pick = [this](QWidget*, const std::string& field, bool workOrders, std::string& id) {
      picks.push_back(field + (workOrders ? " 1" : " 0"));
      id = pickedId;
      return pickAnswer;
    };
    host.parent->resize(900, 760);
    host.parent->show();
  }
  void TearDown() override {
    kvq::FrameRows()[kvq::kSlotVehicleSearch].pick = savedPick;
    if (frmGepjarmuKereses == &searchDialog) frmGepjarmuKereses = savedDialog;
    // No certificate left under way, so closing the frame asks nothing.
    if (MuszerTanFrame() != nullptr) MuszerTanFrame()->GetMuszMap()->Clear();
    EXPECT_EQ(KVQ_OK, KVQ_DeInit()) << KVQ_GetErrorText();
    KVQ_CloseConnection();
    KVQ_GetErrorText();
    kvq::ResetState();
    Boxes().Reset();
  }

  static vcl::MessageBoxService& Boxes() { return vcl::MessageBoxService::Instance(); }
  // The texts of the boxes shown so far, and the record emptied.
  std::vector<std::string> TakeBoxes() { return qeltest::TakeBoxTexts(); }
  std::string Map(const std::string& field) {
    std::string value;
    return f->GetMuszMap()->GetValue(field, &value) ? value : "<nincs>";
  }
  bool TabShown(QWidget* page) { return f->PageControl1->isTabVisible(f->PageControl1->indexOf(page)); }
  void Choose(vcl::TComboBox* combo, int index) {
    ASSERT_GE(index, 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  // The clerk picks the vehicle by its registration number.
  void Pick(const std::string& id) {
    pickedId = id;
    pickAnswer = true;
    f->aRegNum->Execute();
  }
  // The demo car picked and the header of a certificate of the kind (A1 unless said) filled in.
  void PrepareA1(const std::string& kind = kKindA1) {
    Pick(kCar);
    ASSERT_EQ(kCar, f->FGjId);
    Choose(f->cbTanAdo, 0);
    int item = -1;
    for (const auto& [key, tafId] : f->FCertificateKinds)
      for (int i = 0; i < f->cbTanFajta->ItemCount(); ++i)
        if (tafId == kind && f->cbTanFajta->ItemObject(i) == key) item = i;
    Choose(f->cbTanFajta, item);
    ASSERT_EQ(kind, f->FTafId);
    QTest::keyClicks(f->meGjKmSzamlalo, "123456");
    Choose(f->cbDbAzon, 0);
    ASSERT_TRUE(TabShown(f->tsSzubjektiv));
  }
  // A test started the way the start of a measurement leaves it: the test's row made by the
  // map's own writer and the internal measurement id set.
  void StartTest() {
    std::string err;
    ASSERT_TRUE(f->FMuszMap.SetValue("MUSZER_GYARISZAM", kDemoInstrument, &err)) << err;
    ASSERT_EQ(0, f->FMuszMap.CreateMtt(f->FGjId, f->FDolId));
    ASSERT_FALSE(f->FMuszMap.GetMeresId().empty());
    ASSERT_TRUE(f->FMuszMap.SetValue("BELSO_MERESAZON", "N-1", &err)) << err;
    f->FCanSaveAsPassed = true;
  }
  // Every visual check passed, so the measuring page opens.
  void PassVisualChecks() {
    for (int i = 0; i < f->lvSzubjektiv->ItemCount(); ++i) {
      f->lvSzubjektiv->SetItemIndex(i);
      while (f->lvSzubjektiv->ItemStateIndex(i) == 1) f->lvSzubjektivDblClick();
    }
  }
  DbDescription& Db(const char* name) {
    if (!station.HasTablespace(name)) {
      station.SetConnection(host.connection);
      station.OpenAllTablespaces();
    }
    return *station.GetDescriptor(name);
  }
  // The test's row: status and result; empty when there is none.
  std::string TestRow(const std::string& mttId) {
    RdmTable t(Db("NOXKNAPLO"), "MUSZER_TANUSITVANY");
    t.ClearRecBuffer();
    t["MTT_ID"] = mttId;
    if (!t.Find("MTT_ID")) return "";
    return static_cast<std::string>(t["MTT_STATUS"]) + "|" + static_cast<std::string>(t["MTT_RESULT"]);
  }
  long SiteCounter() {
    RdmTable t(Db("NOXKALAP"), "PARTNER");
    t.ClearRecBuffer();
    t["PAR_ID"] = "00000000000000000000102";
    return t.Find("PAR_ID") ? static_cast<long>(t["PAR_TANSZAM"]) : -1;
  }
  int Rows(const char* db, const char* table) {
    RdmTable t(Db(db), table);
    t.Select("", 5);
    int n = 0;
    while (t.Fetch()) ++n;
    return n;
  }
  bool VehicleLockable(const std::string& id) {
    return frame4test::Lockable(host.station, "GEPJARMU", DbHandler::RecordCounter(id));
  }

  ormidextest::OrmidexTestHost<qeltest::DemoStation> host;
  DbDescMap station;
  TfrmMuszerTan* f = nullptr;
  QWidget searchDialog;
  QWidget* savedDialog = nullptr;
  std::function<bool(QWidget*, const std::string&, bool, std::string&)> savedPick;
  std::vector<std::string> picks;
  std::string pickedId;
  bool pickAnswer = true;
};

}  // namespace muszertanflow
