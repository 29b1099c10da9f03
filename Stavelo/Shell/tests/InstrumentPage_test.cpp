// The instrument-certificate page in the station program on a demo folder, with libormidex.so
// bound as the program entry binds it: the library's frame 4 docked in the page's panel and sized
// with it, the page shown and left, a frame the user keeps keeping the page, and the library
// letting go of the connection before the log-out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QTest>

#include "DemoFolder.h"
#include "InstrumentDemo.h"
#include "ModuleTable.h"
#include "OrmidexBinding/OrmidexBinding.h"
#include "ShellStation.h"
#include "StaveloEntry.h"
#include "TdmShared.h"
#include "TfrmStaveloM.h"
#include "Vcl/Actions.h"
#include "Vcl/MessageBox.h"
#include "dm_ETanKiad.h"
#include "fra_ETanKiad.h"

using demotest::DemoFolder;
using demotest::kPassword;

namespace {

// The library's real exports, with the leave and the end watched.
OrmidexFunctions gReal;
int gHideAnswer = -1;
std::vector<std::string> gEnd;

int32_t WatchedHide(KvqFrameType type) {
  gEnd.push_back("KVQ_HideFrame(" + std::to_string(type) + ")");
  const int32_t real = gReal.KVQ_HideFrame(type);
  return gHideAnswer >= 0 ? gHideAnswer : real;
}
// Whether the station is still logged in to the database.
const char* LoginState() {
  if (frmStaveloM == nullptr) return " logged out";
  const int32_t connection = frmStaveloM->GetLogin().GetConnection();
  return connection != 0 && connection != TPlvLogin::kNoConnection ? " logged in" : " logged out";
}
int32_t WatchedDeInit() {
  gEnd.push_back(std::string("KVQ_DeInit") + LoginState());
  return gReal.KVQ_DeInit();
}
int32_t WatchedClose() {
  gEnd.push_back(std::string("KVQ_CloseConnection") + LoginState());
  return gReal.KVQ_CloseConnection();
}

QWidget* DockedFrame() {
  if (fraETanKiad == nullptr) return nullptr;
  const QList<QWidget*> children = fraETanKiad->Panel1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  return children.isEmpty() ? nullptr : children.first();
}

TEST(InstrumentPage, TheLibrarysFrameIsDockedShownLeftAndKeptAndTheLibraryEndsBeforeTheLogOut) {
  vcl::MessageBoxService::Instance().Reset();
  demotest::SetTokenSettings();
  DemoFolder demo;
  ASSERT_NO_FATAL_FAILURE(demotest::StartWithInstruments(demo, gReal));
  OrmidexFunctions watched = gReal;
  watched.KVQ_HideFrame = WatchedHide;
  watched.KVQ_DeInit = WatchedDeInit;
  watched.KVQ_CloseConnection = WatchedClose;
  {
    StaveloEntry entry;
    TfrmStaveloM* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(demotest::ShowMainWindow(watched, entry, main));
    for (const vcl::MessageBoxRecord& r : vcl::MessageBoxService::Instance().Records())
      ADD_FAILURE() << r.caption << ": " << r.text;
    ASSERT_NE(nullptr, dmETanKiad);
    EXPECT_TRUE(dmETanKiad->Connected());
    EXPECT_TRUE(dmETanKiad->Initialised());
    QWidget* frame = DockedFrame();
    ASSERT_NE(nullptr, frame) << "frame 4 is not docked in Panel1";

    // The administrator holds every right: the library's four actions show.
    for (const char* action : {"aETan", "aBIVOUtanny", "aLambdaNyomtat", "aToMerolta"})
      EXPECT_TRUE(dmShared->Action(action)->Visible()) << action;
    vcl::TAction* page = dmShared->Action("aETan");
    ASSERT_TRUE(page->Visible());
    page->Execute();
    QApplication::processEvents();
    EXPECT_EQ(fraETanKiad, dmShared->CurrentFrame());
    EXPECT_FALSE(frame->isHidden());
    // The panel's size goes to the library's frame.
    main->resize(1100, 820);
    QApplication::processEvents();
    EXPECT_EQ(fraETanKiad->Panel1->size(), frame->size());

    // The user keeps the library's frame: the page stays, and is asked again next time.
    gHideAnswer = TdmETanKiad::kFrameKept;
    dmShared->Action("aTanusitvany")->Execute();
    QApplication::processEvents();
    EXPECT_EQ(fraETanKiad, dmShared->CurrentFrame());
    gHideAnswer = -1;
    dmShared->Action("aTanusitvany")->Execute();
    QApplication::processEvents();
    EXPECT_NE(fraETanKiad, dmShared->CurrentFrame());
    EXPECT_EQ((std::vector<std::string>{"KVQ_HideFrame(4)", "KVQ_HideFrame(4)"}), gEnd);
    gEnd.clear();
    entry.Finish();
  }
  EXPECT_EQ((std::vector<std::string>{"KVQ_DeInit logged in", "KVQ_CloseConnection logged in"}), gEnd);
  ormidex::ResetBinding();
  shelltest::ResetModuleTable();
}

}  // namespace
