// Frame type 4 driven as a host drives it: libormidex.so bound by the hosts' binder on a seeded
// station, the frame made, parameterised, shown and closed through the KVQ_ exports and used as
// a clerk would, observed through its widgets, the recorded boxes and the station's locks.
#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>
#include <QWidget>

#include "DbHandler/KeyCoder.h"
#include "Frame4Station.h"
#include "ExportsTest.h"
#include "FrameHostFixture.h"
#include "OrmidexTestHost.h"
#include "ShownTexts.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"

namespace {

using frame4test::kAbc;

int g_closed = 0;
void Closed() { ++g_closed; }

class Exports : public ormidextest::ExportsTest<frame4test::Frame4Station> {
protected:
  void SetUp() override {
    ExportsTest::SetUp();
    g_closed = 0;
  }
  void TearDown() override {
    lib->KVQ_SetFrameClosedCallbackFn(nullptr);
    ExportsTest::TearDown();
  }
  int32_t Init() { return InitFrame(KVQ_FRAME_IGLAP_KIADAS); }
  QWidget* Frame() { return host.parent->findChild<QWidget*>("frmIglapKiadas"); }
  template <class W>
  W* Control(const char* name) {
    QWidget* frame = Frame();
    return frame != nullptr ? frame->findChild<W*>(name) : nullptr;
  }
  bool Seen(const char* name) {
    QWidget* w = Control<QWidget>(name);
    return w != nullptr && w->isVisibleTo(Frame());
  }
  std::vector<std::string> Boxes() { return qeltest::TakeBoxTexts(); }
};

TEST_F(Exports, TheFrameIsMadeShownAndClosedAndReleasesItsVehicle) {
  ASSERT_EQ(KVQ_OK, Init()) << lib->KVQ_GetErrorText();
  ASSERT_NE(nullptr, Frame());
  EXPECT_TRUE(Frame()->isHidden());
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(KVQ_FRAME_IGLAP_KIADAS));
  EXPECT_FALSE(Frame()->isHidden());
  EXPECT_TRUE(Seen("tbSearch"));
  EXPECT_FALSE(Seen("pKorveltInfo"));
  // A second KVQ_Init makes no second frame.
  QWidget* first = Frame();
  ASSERT_EQ(KVQ_OK, Init());
  EXPECT_EQ(first, Frame());
  EXPECT_EQ(1, host.parent->findChildren<QWidget*>("frmIglapKiadas").size());

  // Nothing entered: closed without a question, the callback once per registration.
  lib->KVQ_SetFrameClosedCallbackFn(&Closed);
  EXPECT_EQ(KVQ_OK, lib->KVQ_HideFrame(KVQ_FRAME_IGLAP_KIADAS));
  EXPECT_TRUE(Frame()->isHidden());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(1, g_closed);
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(KVQ_FRAME_IGLAP_KIADAS));
  EXPECT_EQ(KVQ_OK, lib->KVQ_HideFrame(KVQ_FRAME_IGLAP_KIADAS));
  EXPECT_EQ(1, g_closed);
}

TEST_F(Exports, APresetVehicleIsChosenWithoutTheSearchAndGoesWithTheClosing) {
  ASSERT_EQ(KVQ_OK, Init());
  ASSERT_EQ(KVQ_OK, lib->KVQ_SetGepjmID(kAbc.c_str()));
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(KVQ_FRAME_IGLAP_KIADAS));
  EXPECT_EQ("ABC123 ", Control<QelCustomMaskEdit>("meRendszam")->Text());
  EXPECT_FALSE(Seen("tbSearch"));
  EXPECT_TRUE(Seen("pKorveltInfo"));
  EXPECT_FALSE(frame4test::Lockable(host.station, "GEPJARMU", 41));
  EXPECT_EQ(KVQ_OK, lib->KVQ_HideFrame(KVQ_FRAME_IGLAP_KIADAS));
  EXPECT_TRUE(frame4test::Lockable(host.station, "GEPJARMU", 41));
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(KVQ_FRAME_IGLAP_KIADAS));
  EXPECT_TRUE(Seen("tbSearch")) << "the preset went with the closing";
  EXPECT_EQ("       ", Control<QelCustomMaskEdit>("meRendszam")->Text());
  // Kind 3 chooses the vehicle at once.
  ASSERT_EQ(KVQ_OK, lib->KVQ_SetFrameParam(KVQ_FRAME_IGLAP_KIADAS, 3, kAbc.c_str()));
  EXPECT_EQ("ABC123 ", Control<QelCustomMaskEdit>("meRendszam")->Text());
}

TEST_F(Exports, TheParametersReachTheFrame) {
  ASSERT_EQ(KVQ_OK, Init());
  EXPECT_EQ(KVQ_OK, lib->KVQ_SetFrameParam(KVQ_FRAME_IGLAP_KIADAS, 2, "bármi"));
  EXPECT_EQ(KVQ_MISSING_VALUE, lib->KVQ_SetFrameParam(KVQ_FRAME_IGLAP_KIADAS, 7, "1"));
  EXPECT_EQ(KVQ_MISSING_VALUE, lib->KVQ_SetFrameParam(KVQ_FRAME_IGLAP_KIADAS, 1, nullptr));

  // Kind 4 and the host's identity decide the issue fields at the next showing: only exactly "1"
  // hides them, and an identified host sees them all the same.
  KeyCoder coder;
  ASSERT_TRUE(coder.IsValid());
  struct Case {
    const char* value;
    bool identified;
    bool fields;
  };
  for (const Case& c : {Case{nullptr, false, false}, Case{"0", false, true}, Case{"x", false, true},
                        Case{"1", false, false}, Case{"1", true, true}}) {
    SCOPED_TRACE(std::string(c.value ? c.value : "none") + (c.identified ? " identified" : ""));
    if (c.value != nullptr) {
      ASSERT_EQ(KVQ_OK, lib->KVQ_SetFrameParam(KVQ_FRAME_IGLAP_KIADAS, 4, c.value));
    }
    char token[21] = {};
    if (c.identified) {
      ASSERT_EQ(0, coder.MakeToken(token, 20));
    }
    lib->KVQ_SetKey(token);
    ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(KVQ_FRAME_IGLAP_KIADAS));
    for (const char* name : {"Label3", "eMunkalap", "Label4", "cbUgyintezo", "Label6", "meLejartIglap"})
      EXPECT_EQ(c.fields, Seen(name)) << name;
    // The log, sheet and plaque boxes wait for a chosen measurement.
    for (const char* name : {"cbNaploSzam", "cbIglapSzam", "cbPlakettSzin"}) EXPECT_FALSE(Seen(name)) << name;
    EXPECT_EQ(KVQ_OK, lib->KVQ_HideFrame(KVQ_FRAME_IGLAP_KIADAS));
  }

  // Kind 1: the work-sheet number read-only, kept by the next showing, editable again.
  lib->KVQ_SetKey("");
  ASSERT_EQ(KVQ_OK, lib->KVQ_SetFrameParam(KVQ_FRAME_IGLAP_KIADAS, 4, "0"));
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(KVQ_FRAME_IGLAP_KIADAS));
  ASSERT_EQ(KVQ_OK, lib->KVQ_SetFrameParam(KVQ_FRAME_IGLAP_KIADAS, 1, "12345678"));
  auto* sheet = Control<QelCustomMaskEdit>("eMunkalap");
  EXPECT_EQ("12345678", sheet->Text());
  EXPECT_TRUE(sheet->ReadOnly());
  vcl::MessageBoxService::Instance().Script({vcl::IDYES});
  EXPECT_EQ(KVQ_OK, lib->KVQ_HideFrame(KVQ_FRAME_IGLAP_KIADAS));
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(KVQ_FRAME_IGLAP_KIADAS));
  EXPECT_EQ("12345678", sheet->Text());
  EXPECT_FALSE(sheet->ReadOnly());
}

TEST_F(Exports, TheSubWindowModeOffersCancelByItsLowByte) {
  ASSERT_EQ(KVQ_OK, Init());
  for (const auto& [flag, shown] : {std::pair{256, false}, std::pair{1, true}, std::pair{0, false}}) {
    SCOPED_TRACE(flag);
    EXPECT_EQ(KVQ_OK, lib->KVQ_SetSubWin(flag));
    ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(KVQ_FRAME_IGLAP_KIADAS));
    EXPECT_EQ(shown, Seen("ToolButton3"));
    EXPECT_EQ(KVQ_OK, lib->KVQ_HideFrame(KVQ_FRAME_IGLAP_KIADAS));
  }
}

TEST_F(Exports, AVehicleThatAnotherWorkplaceHoldsIsRefusedThroughTheExports) {
  ASSERT_EQ(KVQ_OK, Init());
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(KVQ_FRAME_IGLAP_KIADAS));
  qeltest::ChildProcess other("hold-record", {"GEPJARMU", "41"});
  ASSERT_EQ('L', other.Receive());
  ASSERT_EQ(KVQ_OK, lib->KVQ_SetFrameParam(KVQ_FRAME_IGLAP_KIADAS, 3, kAbc.c_str()));
  EXPECT_EQ(std::vector<std::string>({"Az gépjármű nem választható ki, mert ADMIN már használatba vette!"}), Boxes());
  EXPECT_EQ("       ", Control<QelCustomMaskEdit>("meRendszam")->Text());
  other.Send('R');
  ASSERT_EQ('U', other.Receive());
  ASSERT_EQ(KVQ_OK, lib->KVQ_SetFrameParam(KVQ_FRAME_IGLAP_KIADAS, 3, kAbc.c_str()));
  EXPECT_EQ("ABC123 ", Control<QelCustomMaskEdit>("meRendszam")->Text());
  // Now this workplace holds it: the other one is refused.
  other.Send('X');
  other.Wait();
  qeltest::ChildProcess third("hold-record", {"GEPJARMU", "41"});
  EXPECT_EQ('N', third.Receive());
}

}  // namespace
