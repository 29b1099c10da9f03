// The kit is one per process: a second module with hidden symbols finds the program's widgets by
// handle, its boxes are the program's records, and its actions update in the program's idle moment.
#include <gtest/gtest.h>

#include <QWidget>

#include "Vcl/Application.h"
#include "Vcl/HandleTable.h"
#include "Vcl/MessageBox.h"

extern "C" {
const char* KitProbe_NameOf(uint32_t handle);
int KitProbe_Ask(const char* text);
void KitProbe_AddCountingAction(uint32_t handle, int* updates);
}

TEST(OneKit, ASecondModuleSharesHandlesBoxesAndIdleUpdates) {
  QWidget panel;
  panel.setObjectName("hostPanel");
  const uint32_t handle = vcl::HandleTable::Instance().HandleOf(&panel);
  EXPECT_STREQ("hostPanel", KitProbe_NameOf(handle));
  EXPECT_STREQ("", KitProbe_NameOf(handle + 1));

  vcl::MessageBoxService& boxes = vcl::MessageBoxService::Instance();
  boxes.Reset();
  vcl::Application::Instance().SetMainForm(&panel);
  boxes.Script({vcl::IDNO});
  EXPECT_EQ(vcl::IDNO, KitProbe_Ask("Folytatja?"));
  ASSERT_EQ(1u, boxes.Records().size());
  EXPECT_EQ("Folytatja?", boxes.Records()[0].text);
  EXPECT_EQ("hostPanel", boxes.Records()[0].owner);
  vcl::Application::Instance().SetMainForm(nullptr);
  boxes.Reset();

  int updates = 0;
  KitProbe_AddCountingAction(handle, &updates);
  panel.show();
  vcl::Application::Instance().Idle();
  EXPECT_EQ(1, updates);
}
