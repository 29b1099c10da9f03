// Frame types 5, 6 and 7 driven as a host drives them: libormidex.so bound by the hosts' binder on
// the demo station, each frame made, shown, used and closed through the KVQ_ exports.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "DbHandler/KeyCoder.h"
#include "FirstRegistrationStation.h"
#include "FrameHostFixture.h"
#include "OrmidexTestHost.h"
#include "SheetFrameStation.h"
#include "Vcl/ComboBox.h"
#include "Vcl/DateEdit.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"

namespace {

TDateTime Day(int y, int m, int d) {
  TDateTime date;
  EXPECT_TRUE(TryEncodeDateTime(y, m, d, 0, 0, 0, 0, date));
  return date;
}

class SheetExports : public ::testing::TestWithParam<int> {
protected:
  void SetUp() override {
    ASSERT_TRUE(ormidextest::kTokenSettings);
    lib = &host.Library();
    vcl::MessageBoxService::Instance().Reset();
    ASSERT_EQ(KVQ_OK, lib->KVQ_ConnectToConnection(host.connection)) << lib->KVQ_GetErrorText();
  }
  void TearDown() override {
    vcl::MessageBoxService::Instance().Script({vcl::IDYES});
    EXPECT_EQ(KVQ_OK, lib->KVQ_DeInit()) << lib->KVQ_GetErrorText();
    lib->KVQ_CloseConnection();
    vcl::MessageBoxService::Instance().Reset();
  }
  KvqFrameType Type() const { return static_cast<KvqFrameType>(GetParam()); }
  const char* Name() const { return GetParam() == 5 ? "frmIglapPot" : "frmPlakettPot"; }
  QWidget* Frame() { return host.parent->findChild<QWidget*>(Name()); }

  ormidextest::OrmidexTestHost<sheettest::SheetStation> host;
  const OrmidexFunctions* lib = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Frames, SheetExports, ::testing::Values(5, 6), [](const ::testing::TestParamInfo<int>& info) {
  return info.param == 5 ? std::string("IglapPot") : std::string("PlakettPot");
});

TEST_P(SheetExports, TheFrameIsMadeOnceShownClearedAndClosed) {
  // Shown before it was made: nothing to show, no failure.
  EXPECT_EQ(KVQ_OK, lib->KVQ_ShowFrame(Type()));
  ASSERT_EQ(KVQ_OK, lib->KVQ_Init(0, static_cast<int32_t>(host.parentHandle), Type())) << lib->KVQ_GetErrorText();
  QWidget* first = Frame();
  ASSERT_NE(nullptr, first);
  EXPECT_TRUE(first->isHidden());
  ASSERT_EQ(KVQ_OK, lib->KVQ_Init(0, static_cast<int32_t>(host.parentHandle), Type())) << lib->KVQ_GetErrorText();
  EXPECT_EQ(1, host.parent->findChildren<QWidget*>(Name()).size());
  const int32_t shown = lib->KVQ_ShowFrame(Type());
  for (const vcl::MessageBoxRecord& r : vcl::MessageBoxService::Instance().Records()) ADD_FAILURE() << r.text;
  ASSERT_EQ(KVQ_OK, shown) << lib->KVQ_GetErrorText();
  EXPECT_FALSE(Frame()->isHidden());
  // Something typed: the host's close is refused on No (40000) and done on Yes.
  auto* sheet = Frame()->findChild<QelCustomMaskEdit*>("meSheetNum");
  ASSERT_NE(nullptr, sheet);
  sheet->SetText("12345678");
  vcl::MessageBoxService::Instance().Script({vcl::IDNO});
  EXPECT_EQ(KVQ_KEPT_OPEN, lib->KVQ_HideFrame(Type()));
  EXPECT_FALSE(Frame()->isHidden());
  vcl::MessageBoxService::Instance().Script({vcl::IDYES});
  EXPECT_EQ(KVQ_OK, lib->KVQ_HideFrame(Type()));
  EXPECT_TRUE(Frame()->isHidden());
  // Shown again: a frame closed already is not asked again, and it is cleared.
  vcl::MessageBoxService::Instance().Reset();
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(Type()));
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
  EXPECT_TRUE(sheet->Text().find_first_not_of(' ') == std::string::npos);
}

// The validity typed by keys as a clerk types it: a text that is no date (half-typed or impossible)
// never leaves the library as an exception and is never read as another date; it is the kit's
// Hungarian box when the clerk leaves the picker, the picker gets back the date it held, and the
// frame goes on. A day typed over the old one is the new day.
TEST_P(SheetExports, ADateTypedByKeysThatIsNoDateIsAHungarianBoxAndTheFrameGoesOn) {
  ASSERT_EQ(KVQ_OK, lib->KVQ_Init(0, static_cast<int32_t>(host.parentHandle), Type())) << lib->KVQ_GetErrorText();
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(Type())) << lib->KVQ_GetErrorText();
  host.parent->window()->show();
  host.parent->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(host.parent->window()));
  auto* valid = Frame()->findChild<vcl::TDateEdit*>("dtpValid");
  auto* km = Frame()->findChild<QelCustomMaskEdit*>("meKm");
  ASSERT_NE(nullptr, valid);
  ASSERT_NE(nullptr, km);
  auto& boxes = vcl::MessageBoxService::Instance();
  struct Case {
    const char* name;
    std::vector<Qt::Key> keys;  // after a click into the picker and End
    const char* text;           // typed after the keys
    std::string box;            // the box shown on leaving; empty: none
    std::string shown;          // the picker's text after leaving
  };
  const Case cases[] = {
      {"the last digit taken away", {Qt::Key_Backspace}, "", "'2026.12.1 ' nem érvényes dátum", "2026.12.10"},
      {"the day taken away",
       {Qt::Key_Backspace, Qt::Key_Backspace},
       "",
       "'2026.12.  ' nem érvényes dátum",
       "2026.12.10"},
      {"a new day of two digits", {Qt::Key_Left, Qt::Key_Left}, "31", "", "2026.12.31"},
      {"a new day over the old one", {Qt::Key_Left, Qt::Key_Left}, "5", "", "2026.12.05"},
      {"the fortieth", {Qt::Key_Left, Qt::Key_Left}, "40", "'2026.12.40' nem érvényes dátum", "2026.12.10"},
      {"a month that is not in the year",
       {Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left},
       "13",
       "'2026.13.10' nem érvényes dátum",
       "2026.12.10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    valid->SetDate(Day(2026, 12, 10));
    boxes.Reset();
    QTest::mouseClick(valid->Edit(), Qt::LeftButton);
    ASSERT_TRUE(valid->Edit()->hasFocus());
    QTest::keyClick(valid->Edit(), Qt::Key_End);
    for (Qt::Key key : c.keys) QTest::keyClick(valid->Edit(), key);
    QTest::keyClicks(valid->Edit(), c.text);
    EXPECT_TRUE(boxes.Records().empty()) << "typing shows nothing";
    km->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    if (c.box.empty()) {
      EXPECT_TRUE(boxes.Records().empty()) << (boxes.Records().empty() ? "" : boxes.Records()[0].text);
      EXPECT_EQ(c.shown, valid->Text());
    } else {
      ASSERT_EQ(1u, boxes.Records().size()) << valid->Edit()->EditText();
      EXPECT_EQ(c.box, boxes.Records()[0].text);
      EXPECT_EQ(vcl::MB_ICONSTOP, boxes.Records()[0].flags & vcl::MB_ICONSTOP);
      EXPECT_EQ(c.shown, valid->Text()) << "the date it held";
      EXPECT_TRUE(km->hasFocus()) << "the clerk goes where he went";
    }
    EXPECT_FALSE(Frame()->isHidden()) << "the frame goes on";
  }
  // The host's frame still answers: it is closed as a host closes it.
  boxes.Reset();
  boxes.Script({vcl::IDYES});
  valid->SetDate(Day(2026, 12, 10));
  EXPECT_EQ(KVQ_OK, lib->KVQ_HideFrame(Type())) << lib->KVQ_GetErrorText();
}

// Frame type 7: both variants made by one KVQ_Init, the one shown chosen at each show and hide by
// the settings' mode, the host's token and the frame parameter.
class FirstRegistrationExports : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(ormidextest::kTokenSettings);
    lib = &host.Library();
    vcl::MessageBoxService::Instance().Reset();
  }
  void TearDown() override {
    vcl::MessageBoxService::Instance().Script({vcl::IDYES});
    lib->KVQ_DeInit();
    lib->KVQ_CloseConnection();
    vcl::MessageBoxService::Instance().Reset();
  }
  QWidget* Frame(const char* name) { return host.parent->findChild<QWidget*>(name); }
  bool Shown(const char* name) {
    QWidget* frame = Frame(name);
    return frame != nullptr && !frame->isHidden();
  }
  void Start(const std::string& ini, bool identified) {
    host.WriteEdiIni("[Log]\r\nLevel=0\r\n" + ini);
    ASSERT_EQ(KVQ_OK, lib->KVQ_ConnectToConnection(host.connection)) << lib->KVQ_GetErrorText();
    ASSERT_EQ(KVQ_OK, lib->KVQ_Init(0, static_cast<int32_t>(host.parentHandle), KVQ_FRAME_ELSO_FORG))
        << lib->KVQ_GetErrorText();
    char token[21] = {};
    if (identified) {
      KeyCoder coder;
      ASSERT_TRUE(coder.IsValid());
      ASSERT_EQ(0, coder.MakeToken(token, 20));
    }
    EXPECT_EQ(identified ? 0 : 2, lib->KVQ_SetKey(token));
  }

  ormidextest::OrmidexTestHost<sheettest::FirstRegistrationStation> host;
  const OrmidexFunctions* lib = nullptr;
};

TEST_F(FirstRegistrationExports, TheVariantFollowsModeTokenAndFrameParameter) {
  struct Case {
    const char* ini;
    bool identified;
    const char* param;  // KVQ_SetFrameParam(7, 5, …) after the connection; null: none
    const char* shown;  // null: neither
  };
  const std::vector<Case> cases = {
      {"", false, nullptr, "frmElsoForg"},
      {"[MODE]\r\nELSOFORG_PAR=0\r\n", false, nullptr, "frmElsoForg"},
      {"[MODE]\r\nELSOFORG_PAR=1\r\n", true, nullptr, "frmElsoForg"},
      {"[MODE]\r\nELSOFORG_PAR=1\r\n", false, nullptr, "frmElsoForgPar"},
      {"[MODE]\r\nELSOFORG_PAR=2\r\n", false, nullptr, nullptr},
      {"[MODE]\r\nELSOFORG_PAR=2\r\n", true, nullptr, "frmElsoForg"},
      {"[MODE]\r\nELSOFORG_PAR=0\r\n", false, "1", "frmElsoForgPar"},
      {"[MODE]\r\nELSOFORG_PAR=1\r\n", false, "0", "frmElsoForg"},
      {"[MODE]\r\nELSOFORG_PAR=1\r\n", false, "yes", "frmElsoForg"},
      {"[MODE]\r\nELSOFORG_PAR=0\r\n", true, "1", "frmElsoForg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ini) + (c.identified ? " identified" : "") +
                 (c.param ? std::string(" param ") + c.param : ""));
    Start(c.ini, c.identified);
    ASSERT_NE(nullptr, Frame("frmElsoForg"));
    ASSERT_NE(nullptr, Frame("frmElsoForgPar"));
    if (c.param != nullptr) {
      EXPECT_EQ(KVQ_OK, lib->KVQ_SetFrameParam(KVQ_FRAME_ELSO_FORG, 5, c.param));
    }
    EXPECT_EQ(KVQ_OK, lib->KVQ_ShowFrame(KVQ_FRAME_ELSO_FORG)) << lib->KVQ_GetErrorText();
    for (const char* name : {"frmElsoForg", "frmElsoForgPar"})
      EXPECT_EQ(c.shown != nullptr && std::string(c.shown) == name, Shown(name)) << name;
    EXPECT_EQ(KVQ_OK, lib->KVQ_HideFrame(KVQ_FRAME_ELSO_FORG));
    EXPECT_FALSE(Shown("frmElsoForg"));
    EXPECT_FALSE(Shown("frmElsoForgPar"));
    EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
    EXPECT_EQ(KVQ_OK, lib->KVQ_DeInit());
    lib->KVQ_CloseConnection();
  }
}

TEST_F(FirstRegistrationExports, AClerksNoKeepsTheShownVariantOpen) {
  Start("[MODE]\r\nELSOFORG_PAR=1\r\n", false);
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(KVQ_FRAME_ELSO_FORG));
  auto* sheet = Frame("frmElsoForgPar")->findChild<QelCustomMaskEdit*>("meSheetNum");
  ASSERT_NE(nullptr, sheet);
  sheet->SetText("12345678");
  vcl::MessageBoxService::Instance().Script({vcl::IDNO});
  EXPECT_EQ(KVQ_KEPT_OPEN, lib->KVQ_HideFrame(KVQ_FRAME_ELSO_FORG));
  EXPECT_TRUE(Shown("frmElsoForgPar"));
  // Shown again: closed first (Yes), then cleared.
  vcl::MessageBoxService::Instance().Script({vcl::IDYES});
  EXPECT_EQ(KVQ_OK, lib->KVQ_ShowFrame(KVQ_FRAME_ELSO_FORG));
  EXPECT_TRUE(Shown("frmElsoForgPar"));
  EXPECT_TRUE(sheet->Text().find_first_not_of(' ') == std::string::npos);
}

}  // namespace
