// The station's settings file in the run's data folder: the [XML] values read at start-up, reads
// with missing names and defaults, writes saved coded at once and private, a failed save, and the
// version readers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QelTest.h"
#include "QelUtils/TextCoder.h"
#include "TdmShared.h"
#include "Vcl/MessageBox.h"
#include "Win/DataFolder.h"

namespace {

// Runs TdmShared against a settings file in a temporary folder that environment variables point
// to. Each test writes the file coded with kKey, calls Init, and then checks values read, values
// written or the message boxes recorded. The box recorder is shared by the whole process, so tests
// that count boxes reset it after Init where start-up may have shown some of its own.
const std::string kKey = "kulcs a beallitasokhoz abc";  // 26 characters a-z or blank

class Settings : public ::testing::Test {
protected:
  void SetUp() override {
    // The variables must be in place before the data folder is reset and before a test calls Init.
    env.Set("STAVELO_DATA", dir.Dir().c_str());
    env.Set("STAVELO_SETTINGS_KEY", kKey.c_str());
    env.Set("STAVELO_CLIENTS", dir.Path("no-clients.ini").c_str());
    // The EDI library path names a file that does not exist; the version test at the end relies on
    // this.
    env.Set(TdmShared::kEdiLibraryVariable, dir.Path("missing/libhalcor.so").c_str());
    win::ResetDataFolder();
    vcl::MessageBoxService::Instance().Reset();
  }
  void TearDown() override { win::ResetDataFolder(); }

  // Writes the settings file as the system stores it: coded.
  void WriteSettings(const std::string& plain) {
    xTextCoder coder(kKey);
    dir.Make(TdmShared::kSettingsFile, coder.Encode(plain));
  }
  std::string ReadSettingsPlain() {
    xTextCoder coder(kKey);
    std::string raw = dir.Content(TdmShared::kSettingsFile);
    // One zero byte at the end of the stored text is dropped before decoding, since it is not part
    // of the coded text.
    if (!raw.empty() && raw.back() == '\0') raw.pop_back();
    return coder.Decode(raw);
  }
  const std::vector<vcl::MessageBoxRecord>& Boxes() { return vcl::MessageBoxService::Instance().Records(); }

  // The folder is declared first and so is removed last, after dm and the environment guard are
  // gone.
  qeltest::TempDir dir{"tdmshared"};
  qeltest::EnvGuard env;
  TdmShared dm;
};

// Every value start-up is tested with except PROXY_PORT, which tests add themselves.
// RAS_CONNECTION_NAME is there but empty.
const char* const kAllXml =
    "[XML]\r\nURL=https://meres.example/fogad\r\nLOGFILE_NEED=1\r\nLOG_PATH=naplo\r\nLAN_CONNECTION=1\r\n"
    "RAS_CONNECTION_NAME=\r\nPROXY_ADDR=proxy.local\r\nPROXY_USER=ellenor\r\nPROXY_PSW=titkos-szo\r\n"
    "BASE_XML_PATH=xml\r\n";

TEST_F(Settings, StartUpReadsTheXmlValuesAndAMissingPortShowsOneBoxAndGivesZero) {
  WriteSettings(kAllXml);
  ASSERT_TRUE(dm.Init());
  ASSERT_NE(nullptr, dm.GetIniHandler());
  EXPECT_EQ(win::DataFile("Stavelo.ini"), dm.GetIniHandler()->GetFileName());
  EXPECT_EQ("https://meres.example/fogad", dm.GetXmlSetting(TdmShared::xmlUrl));
  EXPECT_EQ("proxy.local", dm.GetXmlSetting(TdmShared::xmlProxyAddr));
  EXPECT_EQ("titkos-szo", dm.GetXmlSetting(TdmShared::xmlProxyPsw));
  EXPECT_EQ("", dm.GetXmlSetting(TdmShared::xmlRasConnectionName));
  // The port is missing from the file, which gives 0 and the one box. The empty
  // RAS_CONNECTION_NAME adds no box, because the key itself exists.
  EXPECT_EQ(0, dm.GetProxyPort());
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("Inicializációs hiba", Boxes()[0].caption);
  EXPECT_NE(std::string::npos, Boxes()[0].text.find("PROXY_PORT")) << Boxes()[0].text;
  EXPECT_EQ(vcl::MB_OK | vcl::MB_ICONERROR, Boxes()[0].flags);
  EXPECT_FALSE(Boxes()[0].hasOwner);
  // The proxy password must not appear in a message.
  for (const auto& box : Boxes()) EXPECT_EQ(std::string::npos, box.text.find("titkos-szo"));
}

TEST_F(Settings, TheProxyPortIsADecimalNumberOrZero) {
  struct Case {
    const char* value;
    int port;
  };
  // The whole value has to be a number: "80a" gives 0, not 80.
  for (const Case& c : std::vector<Case>{{"8080", 8080}, {"", 0}, {"80a", 0}, {"x", 0}, {"-", 0}}) {
    SCOPED_TRACE(c.value);
    WriteSettings(std::string(kAllXml) + "PROXY_PORT=" + c.value + "\r\n");
    // Init runs again on the same object for each case and has to pick up the rewritten file.
    ASSERT_TRUE(dm.Init());
    EXPECT_EQ(c.port, dm.GetProxyPort());
  }
}

TEST_F(Settings, ReadsFindNamesInAnyCaseAndAMissingNameWithoutDefaultShowsABox) {
  WriteSettings("[xml]\r\nurl=cim\r\n[Edi]\r\nBtnFloppy=hide\r\n");
  ASSERT_TRUE(dm.Init());
  // This file lacks most [XML] values, so boxes from start-up are cleared before counting.
  vcl::MessageBoxService::Instance().Reset();
  struct Case {
    const char* name;
    const char* section;
    const char* key;
    const char* def;
    const char* value;
    size_t boxes;
  };
  // A box appears only when the name is missing and the default is empty. A default of one blank
  // counts as given: it is returned as it stands and no box is shown.
  const std::vector<Case> cases = {
      {"lower-case names in the file", "XML", "URL", "", "cim", 0},
      {"mixed-case names asked", "eDi", "btnfloppy", "disable", "hide", 0},
      {"missing key, non-empty default", "Edi", "BtnEMail", "disable", "disable", 0},
      {"missing key, empty default", "Edi", "EdiPath", "", "", 1},
      {"missing section, empty default", "MESSAGES", "EMail", "", "", 1},
      {"missing section, non-empty default", "MESSAGES", "EMail", " ", " ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::MessageBoxService::Instance().Reset();
    // Starts with a text no case expects, so a read that left the variable untouched would be
    // noticed.
    std::string value = "előző";
    dm.ReadSetting(c.section, c.key, value, c.def);
    EXPECT_EQ(c.value, value);
    ASSERT_EQ(c.boxes, Boxes().size());
    if (c.boxes) {
      EXPECT_EQ("Inicializációs hiba", Boxes()[0].caption);
    }
  }
}

TEST_F(Settings, AWriteIsSavedAtOnceCodedAndPrivate) {
  WriteSettings("[Edi]\r\nFloppyIn=a\r\n");
  ASSERT_TRUE(dm.Init());
  dm.WriteSetting("Edi", "EMailIn", "posta/be");
  // The key was written as "EMailIn" but is stored in capitals.
  EXPECT_NE(std::string::npos, ReadSettingsPlain().find("EMAILIN=posta/be")) << ReadSettingsPlain();
  const std::string raw = dir.Content(TdmShared::kSettingsFile);
  EXPECT_EQ(std::string::npos, raw.find("posta")) << "stored coded";
  struct stat st {};
  ASSERT_EQ(0, ::stat(dir.Path(TdmShared::kSettingsFile).c_str(), &st));
  // Read and write for the owner, nothing for group and others.
  EXPECT_EQ(0600u, st.st_mode & 0777u);
  // No temporary file may remain beside the settings after a save.
  EXPECT_FALSE(std::filesystem::exists(dir.Path("Stavelo.tmp")));

  // Another instance of the program sees the write at its next read.
  TdmShared second;
  ASSERT_TRUE(second.Init());
  vcl::MessageBoxService::Instance().Reset();
  std::string value;
  // Section and key are asked in capitals here, although they were written in mixed case.
  second.ReadSetting("EDI", "EMAILIN", value, "");
  EXPECT_EQ("posta/be", value);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Settings, AFailedSaveShowsABoxAndKeepsTheOldFile) {
  WriteSettings("[XML]\r\nPROXY_PSW=regi\r\n");
  ASSERT_TRUE(dm.Init());
  vcl::MessageBoxService::Instance().Reset();
  const std::string before = dir.Content(TdmShared::kSettingsFile);
  // A settings file that became a symbolic link is never written through.
  std::filesystem::rename(dir.Path(TdmShared::kSettingsFile), dir.Path("Stavelo.real"));
  std::filesystem::create_symlink(dir.Path("Stavelo.real"), dir.Path(TdmShared::kSettingsFile));
  dm.WriteSetting("XML", "PROXY_PSW", "uj-titok");
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("Inicializációs hiba", Boxes()[0].caption);
  // The value that could not be saved must not show up in the message.
  EXPECT_EQ(std::string::npos, Boxes()[0].text.find("uj-titok"));
  // The content is read through the link, so an unchanged text shows that the file behind it was
  // not written.
  EXPECT_EQ(before, dir.Content(TdmShared::kSettingsFile));
}

TEST_F(Settings, AMissingFileStopsTheStartWithABox) {
  // No settings file was written in this test, so Init finds none and returns false.
  EXPECT_FALSE(dm.Init());
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("Inicializációs hiba", Boxes()[0].caption);
}

TEST_F(Settings, TheVersionReadersReadTheProgramAndAMissingEdiLibraryIsEmpty) {
  WriteSettings(kAllXml);
  ASSERT_TRUE(dm.Init());
  ASSERT_NE(nullptr, dm.GetProgramVersion());
  // The reader object exists even though its library does not; it answers with an empty version
  // text and a major number of 0.
  ASSERT_NE(nullptr, dm.GetEdiVersion());
  EXPECT_FALSE(dm.GetProgramVersion()->GetFileName().empty());
  EXPECT_EQ("", dm.GetEdiVersion()->GetFileVersion());
  EXPECT_EQ(0, dm.GetEdiVersion()->GetFileVersionNumber().major);
}

}  // namespace
