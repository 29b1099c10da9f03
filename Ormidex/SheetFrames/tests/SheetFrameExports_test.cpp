// Frame types 5 and 6 driven as a host drives them: libormidex.so bound by the hosts' binder on
// the demo station, each frame made, shown, used and closed through the KVQ_ exports.
#include <gtest/gtest.h>

#include <QWidget>

#include "FrameHostFixture.h"
#include "OrmidexTestHost.h"
#include "SheetFrameStation.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"

namespace {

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

INSTANTIATE_TEST_SUITE_P(Frames, SheetExports, ::testing::Values(5, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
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

}  // namespace
