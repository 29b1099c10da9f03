// The make and version picker: its result from "Rendben", "Bezár" and the close box, the frame
// given back to the main window's area, and the vehicle page's "Kivitelek" through it.
#include <gtest/gtest.h>

#include <string>

#include <QTest>
#include <QToolButton>

#include "KdbStation.h"
#include "TdmGepjarmu.h"
#include "TfraKdb.h"
#include "TfrmGepjarmuKivitel.h"
#include "VehicleStation.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/FrameHost.h"
#include "Vcl/Text.h"

namespace kdbtest {
namespace {

class Picker : public KdbStation {
protected:
  void SetUp() override {
    KdbStation::SetUp();
    Open();
    HoldAll();
    host.AddFrame(frame.get());
  }
  void TearDown() override {
    frame->setParent(nullptr);
    KdbStation::TearDown();
  }
  // Shows the picker; `act` runs inside it.
  bool Pick(std::function<void(TfrmGepjarmuKivitel*)> act, std::string& id) {
    OnModal([this, act](QWidget* w) {
      auto* picker = qobject_cast<TfrmGepjarmuKivitel*>(w);
      ASSERT_NE(nullptr, picker);
      EXPECT_EQ(picker, frame->parentWidget());
      EXPECT_TRUE(dm->aOk->Visible());
      EXPECT_TRUE(dm->aExit->Visible());
      act(picker);
    });
    return TfrmGepjarmuKivitel::Pick(frame.get(), &host, nullptr, id);
  }
  // The clerk's choice; the idle moment then updates the tool bar's actions.
  void ChooseCorsa() {
    SelectMake("Ottó motor", "Opelka");
    frame->sgModel->SetRow(2);
    vcl::Application::Instance().Idle();
  }
  vcl::FrameHost host;
};

TEST_F(Picker, RendbenAnswersOkWithTheSelectedModel) {
  std::string id;
  EXPECT_TRUE(Pick(
      [this](TfrmGepjarmuKivitel*) {
        ChooseCorsa();
        QTest::mouseClick(frame->tbOk, Qt::LeftButton);
      },
      id));
  EXPECT_EQ("FACTORY-CORSA000000012", id);
}

TEST_F(Picker, BezarAndTheCloseBoxAnswerCancel) {
  std::string id;
  EXPECT_FALSE(Pick(
      [this](TfrmGepjarmuKivitel*) {
        ChooseCorsa();
        QTest::mouseClick(frame->tbExit, Qt::LeftButton);
      },
      id));
  EXPECT_EQ("", id);
  // "Rendben" in one showing does not make the close box of the next answer OK.
  EXPECT_TRUE(Pick(
      [this](TfrmGepjarmuKivitel*) {
        ChooseCorsa();
        dm->aOk->Execute();
      },
      id));
  id.clear();
  EXPECT_FALSE(Pick(
      [this](TfrmGepjarmuKivitel* picker) {
        ChooseCorsa();
        picker->close();
      },
      id));
  EXPECT_EQ("", id);
}

TEST_F(Picker, TheFrameGoesBackToTheMainAreaWithoutThePickerButtons) {
  std::string id;
  Pick([](TfrmGepjarmuKivitel* picker) { picker->close(); }, id);
  EXPECT_EQ(&host, frame->parentWidget());
  EXPECT_TRUE(frame->isHidden());
  EXPECT_FALSE(dm->aOk->Visible());
  EXPECT_FALSE(dm->aExit->Visible());
  EXPECT_TRUE(dm->aMotorkodkereso->Visible());
  host.ShowFrame(frame.get());
  EXPECT_FALSE(frame->isHidden());
  EXPECT_TRUE(frame->tbOk->isHidden());
  EXPECT_TRUE(frame->tbExit->isHidden());
  EXPECT_FALSE(frame->ToolButton1->isHidden());
}

// The vehicle page with the catalogue beside it: "Kivitelek" fills the vehicle from the pick.
class VehiclePicker : public mdtest::VehicleStation {};

TEST_F(VehiclePicker, KivitelekFillsTheVehicleFromThePick) {
  OpenVehicles();
  HoldAllVehicleRights();
  TfraKdb catalogue(nullptr, shared.get());
  catalogue.Module()->SetRightCheck([](long) { return true; });
  catalogue.Module()->Init(true);
  TdmGepjarmu vehicles(shared.get());
  vehicles.SetRightCheck(VehicleRights());
  vehicles.SetModelPicker([&](std::string& id) { return TfrmGepjarmuKivitel::Pick(&catalogue, nullptr, nullptr, id); });
  vehicles.Refresh(true);
  ASSERT_EQ(0, vehicles.GoFirst());
  vehicles.DataSetEdit1Execute();
  vehicles.aJarmukeres->Update();
  ASSERT_TRUE(vehicles.aJarmukeres->Visible());
  ASSERT_TRUE(vehicles.aJarmukeres->Enabled());
  OnModal([&](QWidget*) {
    QTreeWidgetItem* root = nullptr;
    for (int i = 0; i < catalogue.trGyartok->topLevelItemCount(); ++i)
      if (catalogue.trGyartok->topLevelItem(i)->text(0) == vcl::ToQt("Dízel motor"))
        root = catalogue.trGyartok->topLevelItem(i);
    ASSERT_NE(nullptr, root);
    for (int i = 0; i < root->childCount(); ++i)
      if (root->child(i)->text(0) == vcl::ToQt("Dieselwerk")) catalogue.trGyartok->setCurrentItem(root->child(i));
    catalogue.Module()->aOk->Execute();
  });
  vehicles.aJarmukeres->Execute();
  EXPECT_EQ("MO2", masterdata::Text(vehicles.Vehicle().KDB_ID));
  EXPECT_EQ("Dieselwerk", masterdata::Text(vehicles.Vehicle().GJ_GYARTMANY));
  EXPECT_EQ("D20", vehicles.Input().engineCode);
}

}  // namespace
}  // namespace kdbtest
