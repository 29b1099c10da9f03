// The instrument host's window hosting libormidex.so on a seeded station: frame 4 issues a
// stored measurement as a clerk does it, and the host's [save] script writes its receipt row on
// its own connection inside the issue, so the row stays with an accepted issue and goes with a
// refused one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QToolButton>

#include "CloseStation.h"
#include "ClosedTest.h"
#include "Frame4Station.h"
#include "HostWindow.h"
#include "OrmidexTestHost.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap2Xml.h"
#include "QelTest.h"
#include "Typing.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"

namespace {

using frame4test::Id;
using mtttest::kComplete;

class HostWalk : public ::testing::Test {
protected:
  void SetUp() override {
    vcl::MessageBoxService::Instance().Reset();
    QelMuszMap2Xml::SetCurrent(&sender);
  }
  void TearDown() override {
    QelMuszMap2Xml::SetCurrent(nullptr);
    vcl::MessageBoxService::Instance().Reset();
  }

  // A closed instrument test of the complete vehicle, stored by the model at the server's own
  // time (the library's clock is the server's).
  void Closed() { frame4test::CloseCompleteTest(host.connection); }
  int Count(const char* db, const char* table, const char* key, const std::string& value) {
    DbDescMap map;
    map.SetConnection(host.connection);
    if (!map.OpenAllTablespaces()) return -1;
    return frame4test::CountRows(map[db], table, key, value);
  }
  template <class W>
  W* Control(ormidexhost::HostWindow& window, const char* name) {
    return window.Panel()->findChild<W*>(name);
  }
  // The clerk's choices: the vehicle handed over, its measurement, the log, the sheet, the clerk
  // and the work sheet; then "Tanúsítvány kiállítása".
  void Issue(ormidexhost::HostWindow& window) {
    const OrmidexFunctions& fn = window.Calls().Fn();
    ASSERT_EQ(KVQ_OK, fn.KVQ_SetFrameParam(KVQ_FRAME_IGLAP_KIADAS, 3, kComplete.c_str())) << fn.KVQ_GetErrorText();
    auto* list = Control<vcl::TListView>(window, "lvMeresek");
    ASSERT_NE(nullptr, list);
    ASSERT_GT(list->ItemCount(), 0);
    list->SetItemIndex(0);
    for (const char* name : {"cbNaploSzam", "cbIglapSzam", "cbUgyintezo"}) {
      auto* box = Control<vcl::TComboBox>(window, name);
      ASSERT_NE(nullptr, box) << name;
      ASSERT_GT(box->ItemCount(), 0) << name;
      box->SetItemIndex(0);
      emit box->activated(0);
    }
    auto* workSheet = Control<QelCustomMaskEdit>(window, "eMunkalap");
    ASSERT_NE(nullptr, workSheet);
    workSheet->setFocus();
    mdtest::TypeText(workSheet, "4711");
    auto* button = Control<QToolButton>(window, "tbSavePrint");
    ASSERT_NE(nullptr, button);
    QApplication::processEvents();
    ASSERT_TRUE(button->isEnabled());
    button->click();
  }

  ormidextest::OrmidexTestHost<frame4test::Frame4Station> host;
  savetest::RecordingSender sender;
};

TEST_F(HostWalk, TheHostsReceiptRowStaysWithTheAcceptedIssueAndGoesWithTheRefusedOne) {
  Closed();
  qeltest::EnvGuard env;
  env.Set(ormidexhost::kPasswordVariable, clitest::kAdminPassword);
  ormidexhost::HostScript script;
  ormidexhost::ScriptError error;
  ASSERT_TRUE(
      ormidexhost::ParseScript("[save]\nwrite NOXKALAP INFORMATION INF_ID HOST_REFUSED INF_DATA x\nresult 5\n"
                               "[save]\nwrite NOXKALAP INFORMATION INF_ID HOST_ACCEPTED INF_DATA y\n",
                               script, error))
      << error.Text();
  ormidexhost::HostOptions options;
  options.frame = KVQ_FRAME_IGLAP_KIADAS;
  options.client = ormidextest::kClientName;
  options.user = clitest::kAdminName;
  options.params = {{4, "0"}};
  const OrmidexFunctions& fn = host.Library();
  ormidexhost::HostWindow window(options, script, fn);
  window.show();
  ASSERT_TRUE(window.Start()) << window.Status()->toPlainText().toStdString();
  const auto headers = [&] { return Count("NOXKMUSZER", "XML_BLOB_HEADER", "GJ_ID", kComplete); };
  const int before = headers();

  Issue(window);
  EXPECT_EQ(before, headers()) << "refused by the host";
  EXPECT_EQ(0, Count("NOXKALAP", "INFORMATION", "INF_ID", "HOST_REFUSED")) << "the host's row went with the issue";
  vcl::MessageBoxService::Instance().Reset();

  Issue(window);
  const std::string log = window.Status()->toPlainText().toStdString();
  EXPECT_EQ(before + 1, headers()) << log;
  EXPECT_EQ(1, Count("NOXKALAP", "INFORMATION", "INF_ID", "HOST_ACCEPTED")) << log;
  EXPECT_NE(std::string::npos, log.find("save callback answered 5")) << log;
  EXPECT_NE(std::string::npos, log.find("print callback")) << log;

  vcl::MessageBoxService::Instance().Script({vcl::IDYES});
  EXPECT_TRUE(window.close()) << window.Status()->toPlainText().toStdString();
}

}  // namespace
