// The first start on an empty data folder, as a newcomer meets it: the generated password shown
// once, the files written, the login with that password through the dialog and the main window
// with every navigation header; and leaving a new vehicle being typed asks first.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QApplication>
#include <QTest>
#include <QToolButton>

#include "FirstStart.h"
#include "StationWalk.h"
#include "TdmShared.h"
#include "TfrGepjarmu.h"
#include "TfrmStaveloM.h"
#include "Vcl/Actions.h"
#include "Vcl/MessageBox.h"
#include "Vcl/OutlookBar.h"
#include "Vcl/Text.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FirstStartWalk : public walk::StationWalk {};

TEST_F(FirstStartWalk, TheGeneratedPasswordShownOnceLogsInAndTheMainWindowShowsEveryHeader) {
  demo.Env().Set(FirstStart::kPasswordVariable, nullptr);
  MakeStation();
  ASSERT_EQ(1u, vcl::MessageBoxService::Instance().Records().size()) << Boxes();
  const std::string box = vcl::MessageBoxService::Instance().Records()[0].text;
  const std::string prefix = "A(z) ADMIN felhasználó jelszava: ";
  ASSERT_EQ(0u, box.find(prefix)) << box;
  const std::string password = box.substr(prefix.size(), FirstStart::kPasswordLength);

  // What the first start wrote: the station, both settings files coded, the EDI folders private,
  // the client section and the installation's keys.
  for (const char* file : {"stavelo.db", "Stavelo.ini", "Edi.ini"})
    EXPECT_TRUE(fs::is_regular_file(demo.DataDir() + "/" + file)) << file;
  EXPECT_EQ(std::string::npos, ReadAll(demo.DataDir() + "/Stavelo.ini").find("[Edi]")) << "written coded";
  for (const char* folder : {"edi/in", "edi/out", "edi/lemez-be", "edi/lemez-ki", "edi/email-be", "edi/email-ki"}) {
    const fs::path path = demo.DataDir() + "/" + folder;
    ASSERT_TRUE(fs::is_directory(path)) << folder;
    EXPECT_EQ(fs::perms::owner_all, fs::status(path).permissions() & fs::perms::all) << folder;
  }
  const std::string clients = ReadAll(demo.ClientsPath());
  for (const char* text :
       {"[STAVELO]", "[Installation]", "SecurityCode=", "SettingsKey=", "TokenKey=", "TokenDigits=", "CompanyDataKey="})
    EXPECT_NE(std::string::npos, clients.find(text)) << text;
  for (const auto& [path, content] : demo.Files()) EXPECT_EQ(std::string::npos, content.find(password)) << path;

  vcl::MessageBoxService::Instance().Reset();
  LogIn("admin", password);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(main->Terminated());
  EXPECT_EQ("", Boxes());
  EXPECT_EQ(" Igazolólap és plakett kiadás", vcl::FromQt(main->pTitle->text()));
  for (vcl::TmxOutlookHeader* header : {main->hdKiadas, main->hdTorzsadat, main->hdNaplokezeles, main->hdStatisztika})
    EXPECT_TRUE(header->Visible()) << header->Caption();
}

TEST_F(FirstStartWalk, LeavingANewVehicleBeingTypedAsksTheUnsavedDataQuestion) {
  StartStation();
  ASSERT_FALSE(HasFatalFailure());
  Open("aGepjarmu");
  ASSERT_NE(nullptr, frGepjarmu);
  auto* insert = frGepjarmu->findChild<QToolButton*>("tbDataSetInsert1");
  ASSERT_NE(nullptr, insert);
  QTest::mouseClick(insert, Qt::LeftButton);
  EXPECT_TRUE(dmShared->UnsavedData);

  // No keeps the page and what was typed; Yes leaves it.
  vcl::MessageBoxService::Instance().Reset();
  vcl::MessageBoxService::Instance().Script({vcl::IDNO});
  Open("aUgyfel");
  ASSERT_EQ(1u, vcl::MessageBoxService::Instance().Records().size()) << Boxes();
  EXPECT_EQ("Ablakváltás", vcl::MessageBoxService::Instance().Records()[0].caption);
  EXPECT_EQ(frGepjarmu, dmShared->CurrentFrame());
  vcl::MessageBoxService::Instance().Script({vcl::IDYES});
  Open("aUgyfel");
  EXPECT_NE(frGepjarmu, dmShared->CurrentFrame());
  EXPECT_FALSE(dmShared->UnsavedData);
}

}  // namespace
