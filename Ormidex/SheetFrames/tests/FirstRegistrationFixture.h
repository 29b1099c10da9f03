// The fixtures of the first-registration frames' tests: both frames (frame type 7) in the test's
// own process on the station of FirstRegistrationStation.h, as one table over the two profiles
// (GetParam(): the parameter frame), and the same ready to save with its printouts recorded.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QLabel>

#include "DbHandler/DbHandler.h"
#include "FailureLoop.h"
#include "FirstRegistrationStation.h"
#include "Frame4Station.h"
#include "KvqFrames.h"
#include "KvqGlobals.h"
#include "PrintServices.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "QelTest.h"
#include "SheetFrameFixture.h"
#include "SheetFrameHarness.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/EditMask.h"
#include "Vcl/Help.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "Win/DataFolder.h"
#include "dm_SharedModule.h"
#include "frm_ElsoForg.h"
#include "frm_ElsoForgPar.h"

namespace firstreg {

using sheetframe::SheetFrameCore;
using sheetframe::SheetFrameForm;
using sheettest::Code;
using sheettest::kDiesel;
using sheettest::kPetrol;

using sheettest::ComboItems;
using sheettest::Golden;
using sheettest::Rows;

inline std::string ProfileName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? std::string("ElsoForgPar") : std::string("ElsoForg");
}

// GetParam(): the parameter frame.
class FirstRegistration : public sheettest::SheetFrameFixture<bool, sheettest::FirstRegistrationStation> {
protected:
  FirstRegistration() : SheetFrameFixture("firstreg") {}
  std::unique_ptr<SheetFrameForm> NewFrame() override {
    if (Par()) return std::make_unique<TfrmElsoForgPar>();
    return std::make_unique<TfrmElsoForg>();
  }
  bool Par() const { return GetParam(); }
  std::string Group() const { return Par() ? Code(11) : Code(7); }
  std::string Text(QLabel* label) { return vcl::FromQt(label->text()); }

  // Everything the header asks for, on the petrol vehicle's first sheet.
  void FillAll() { FillHeader(kPetrol, "B0501231000126", "B0000010", "120000"); }
  // Everything the header asks for, on `car` with that log, sheet and odometer reading.
  void FillHeader(const std::string& car, const char* agenda, const char* sheet, const char* km) {
    Choose(car);
    Type(frame->meSheetNum, "12345678");
    Pick(frame->cbAgenda, agenda);
    Pick(frame->cbVerifNum, sheet);
    Pick(frame->cbAdmin, "Szabó Júlia");
    Type(frame->meKm, km);
  }
  // The server's clock as the frame reads it, fixed at noon of the day.
  void ServerDay(double yyyymmdd) {
    Core().services.serverDateTime = [yyyymmdd] { return yyyymmdd * 1000000 + 120000; };
  }
  // What the server's day is with `years` added, as lValidDate shows it.
  std::string InYears(int years) {
    const std::string now = std::to_string(static_cast<long long>(dmSharedModule->GetServerDateTime()));
    return std::to_string(std::stoi(now.substr(0, 4)) + years) + "." + now.substr(4, 2) + "." + now.substr(6, 2) + ".";
  }
};

using sheettest::OtherWorkplace;

// A first registration with its header and grid filled, saved as the clerk saves it, both
// printouts recorded: the first-registration form and the certificate's pages.
class FirstRegistrationSave : public FirstRegistration {
protected:
  void SetUp() override {
    FirstRegistration::SetUp();
    CertificatePrintServices recording;
    recording.CertificatePage = [this](QelMuszMap& printed, int page, int) {
      Printed(printed, "lap " + std::to_string(page));
    };
    recording.FirstRegistration = [this](QelMuszMap& printed) { Printed(printed, "első forgalomba helyezés"); };
    RecordPrints(recording);
    FillAll();
    FillRows();
    ASSERT_TRUE(frame->aSavePrint->Enabled());
    Boxes();
  }
  void TearDown() override {
    StopRecordingPrints();
    FirstRegistration::TearDown();
  }
  void Edit(int col, int row, const std::string& text) {
    frame->sgTech->SetCells(col, row, text);
    frame->sgTechSetEditText(col, row, text);
  }
  void FillRows() {
    for (int r = 1; r < frame->sgTech->RowCount(); ++r)
      if (!frame->sgTech->DisabledCell(2, r)) Edit(2, r, "1234");
  }
  std::string SheetField(const char* field) {
    RdmTable t(station.Db("NOXKNAPLO"), "TANUSITVANY");
    t["TAN_ID"] = sheettest::kSheetB10;
    return t.Find("TAN_ID") ? static_cast<std::string>(t[field]) : std::string("?");
  }
  // Nothing stored, the form and both locks kept.
  void NothingStored(int headers) {
    EXPECT_EQ(headers, Headers());
    EXPECT_TRUE(prints.empty());
    EXPECT_EQ("ABC123", Text(frame->lRegNum));
    EXPECT_NE(-1, Core().FCarLock);
    EXPECT_NE(-1, Core().FSheetLock);
    EXPECT_TRUE(GridLaidOut());
    EXPECT_EQ(0, Core().FMuszMap.trans.Depth());
  }
  // The right printout for the frame, after the commit.
  std::vector<std::string> ExpectedPrints() { return {Par() ? "ABC123 lap 3" : "ABC123 első forgalomba helyezés"}; }
};

}  // namespace firstreg
