// Frame types 10 and 9 driven as a host drives them: libormidex.so bound by the hosts' binder on
// a seeded station, the frames made, shown and hidden through the KVQ_ exports, observed through
// their widgets and the recorded boxes.
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

#include "ExportsTest.h"
#include "OrmidexTestHost.h"
#include "RegisterStation.h"
#include "Vcl/Application.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"

namespace {

class RegisterExports : public ormidextest::ExportsTest<registertest::RegisterStation> {
protected:
  int32_t Init(KvqFrameType type) { return InitFrame(type); }
  template <class W>
  W* Control(const char* frame, const char* name) {
    QWidget* f = host.parent->findChild<QWidget*>(frame);
    return f != nullptr ? f->findChild<W*>(name) : nullptr;
  }
};

TEST_F(RegisterExports, TheRegisterIsViewOnlyAndReadAgainAtEveryShow) {
  ASSERT_EQ(KVQ_OK, Init(KVQ_FRAME_MUSZEREK)) << lib->KVQ_GetErrorText();
  QWidget* frame = host.parent->findChild<QWidget*>("frmMuszerek");
  ASSERT_NE(nullptr, frame);
  auto* list = Control<vcl::TListView>("frmMuszerek", "lvItems");
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(3, list->ItemCount());
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(KVQ_FRAME_MUSZEREK));
  EXPECT_FALSE(frame->isHidden());
  vcl::Application::Instance().Idle();
  for (const char* button : {"tbNew", "tbModify", "tbSave", "tbCancel"})
    EXPECT_FALSE(Control<QToolButton>("frmMuszerek", button)->isVisibleTo(frame)) << button;
  EXPECT_TRUE(Control<QToolButton>("frmMuszerek", "tbNext")->isVisibleTo(frame));
  EXPECT_EQ("Alfa", Control<vcl::TEdit>("frmMuszerek", "ebMus_Gyart")->Text());

  // An instrument another workplace adds is there at the next show.
  {
    DbDescription naplo = static_cast<const DbDescMap&>(host.station.reader)["NOXKNAPLO"];
    RdmTable muszer(naplo, "MUSZER");
    muszer.ClearRecBuffer();
    muszer["MUS_ID"] = std::string("00000000000000000000019");
    muszer["MUS_GYART"] = std::string("Aaron");
    muszer.Append();
  }
  ASSERT_EQ(KVQ_OK, lib->KVQ_HideFrame(KVQ_FRAME_MUSZEREK));
  EXPECT_TRUE(frame->isHidden());
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(KVQ_FRAME_MUSZEREK));
  EXPECT_EQ(4, list->ItemCount());
  EXPECT_EQ("Aaron", Control<vcl::TEdit>("frmMuszerek", "ebMus_Gyart")->Text());
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
}

TEST_F(RegisterExports, TheCatalogueIsReadAtEveryShowAndKeepsAnUnsavedEntryWhenAsked) {
  ASSERT_EQ(KVQ_OK, Init(KVQ_FRAME_DATABASE)) << lib->KVQ_GetErrorText();
  auto* tree = Control<QTreeWidget>("frmDatabase", "tvDbData");
  ASSERT_NE(nullptr, tree);
  ASSERT_EQ(3, tree->topLevelItem(0)->childCount());
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(KVQ_FRAME_DATABASE));
  QTreeWidgetItem* printed = tree->topLevelItem(0)->child(1);
  tree->setCurrentItem(printed);
  Control<QToolButton>("frmDatabase", "tbNew")->click();
  registertest::Type(Control<vcl::TEdit>("frmDatabase", "leAdd"), "uj");
  ASSERT_EQ("uj", Control<vcl::TEdit>("frmDatabase", "leAdd")->Text());

  vcl::MessageBoxService::Instance().Script({vcl::IDNO});
  EXPECT_EQ(KVQ_KEPT_OPEN, lib->KVQ_HideFrame(KVQ_FRAME_DATABASE));
  EXPECT_FALSE(host.parent->findChild<QWidget*>("frmDatabase")->isHidden());
  vcl::MessageBoxService::Instance().Script({vcl::IDYES});
  EXPECT_EQ(KVQ_OK, lib->KVQ_HideFrame(KVQ_FRAME_DATABASE));
  EXPECT_TRUE(host.parent->findChild<QWidget*>("frmDatabase")->isHidden());

  // The next show reads the tree again and leaves the entry.
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(KVQ_FRAME_DATABASE));
  EXPECT_EQ("", Control<vcl::TEdit>("frmDatabase", "leAdd")->Text());
  EXPECT_EQ(tree->topLevelItem(0), tree->currentItem());
  vcl::MessageBoxService::Instance().Reset();
  EXPECT_EQ(KVQ_OK, lib->KVQ_HideFrame(KVQ_FRAME_DATABASE));
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
}

}  // namespace
