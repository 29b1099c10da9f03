// The first start on an empty data folder: the folder and its private files, no trace of the
// password, the client section and installation keys, a login through them, the generated
// password shown once, refused passwords, and a later start that creates nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DemoFolder.h"
#include "FirstStart.h"
#include "QelUtils/IniHandler.h"
#include "TdmShared.h"
#include "Vcl/MessageBox.h"
#include "Win/Registry.h"

using demotest::DemoFolder;
using demotest::kPassword;
using demotest::Login;

namespace {

// Gives the caption and text of the boxes recorded since the last Reset(). A test that counts
// boxes after a second start, or inside a loop, therefore has to reset the service itself first.
std::vector<std::pair<std::string, std::string>> Boxes() {
  std::vector<std::pair<std::string, std::string>> boxes;
  for (const vcl::MessageBoxRecord& r : vcl::MessageBoxService::Instance().Records())
    boxes.emplace_back(r.caption, r.text);
  return boxes;
}

// A file that can't be opened reads as an empty string, so a missing file shows up as a failed
// comparison, not as an exception. Binary mode keeps line ends as they are on disk.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The parent folder is made first because an ofstream creates the file but not its folders. The
// temporary stream is closed at the end of its statement, so the text is on disk before the caller
// goes on.
void WriteAll(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Returns the permission bits with setuid, setgid and sticky, or 0 when the path can't be
// examined. The tests use that 0 to say that a file or folder was not made. Being lstat, it
// reports on a link itself and not on its target.
unsigned Mode(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// Standard output (or the stream `fd`) of `run` while it runs.
std::string CaptureStdout(const std::function<void()>& run, int fd = STDOUT_FILENO) {
  // Text buffered before the switch would otherwise be written into the capture file and be taken
  // for output of `run`.
  std::fflush(stdout);
  std::fflush(stderr);
  char name[] = "/tmp/stdoutXXXXXX";
  // mkstemp puts the real name into the array in place of the six X's, which is why `name` must be
  // writable and can serve for the unlink below.
  const int file = ::mkstemp(name);
  // This duplicate keeps the original stream open while `fd` points to the file, and is what `fd`
  // is set back to afterwards.
  const int saved = ::dup(fd);
  ::dup2(file, fd);
  run();
  // What `run` left in the stdio buffers has to reach the file before `fd` is set back, or it
  // would appear on the real stream and be missing from the result.
  std::fflush(stdout);
  std::fflush(stderr);
  ::dup2(saved, fd);
  ::close(saved);
  std::string out;
  char buffer[512];
  ::lseek(file, 0, SEEK_SET);
  // Writing through `fd` moved the offset that `file` shares with it to the end, hence the seek to
  // the start. The loop then appends pieces of up to 512 bytes and stops at the end of the file
  // (0) or at an error (-1).
  for (ssize_t n; (n = ::read(file, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
  ::close(file);
  ::unlink(name);
  return out;
}

class FirstStartTest : public ::testing::Test {
protected:
  // The message box service is a single instance for the whole process, so boxes of an earlier
  // test would otherwise be counted in the next one.
  void SetUp() override { vcl::MessageBoxService::Instance().Reset(); }
};

TEST_F(FirstStartTest, MakesAPrivateFolderWithPrivateFilesAndNoTraceOfThePassword) {
  DemoFolder demo;
  ASSERT_EQ(FirstStart::Outcome::Created, demo.Start());
  EXPECT_EQ(0700u, Mode(demo.DataDir()));
  const std::vector<std::pair<std::string, std::string>> files = demo.Files();
  std::vector<std::string> names;
  for (const auto& [path, content] : files) {
    SCOPED_TRACE(path);
    names.push_back(std::filesystem::path(path).filename().string());
    EXPECT_EQ(0600u, Mode(path));
    // The raw bytes are searched, so this finds the password where it was written as plain text.
    EXPECT_EQ(std::string::npos, content.find(kPassword));
  }
  for (const char* made : {"stavelo.db", "Stavelo.ini", "Edi.ini", "plvdbclients.ini"})
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), made)) << made;
  // A given password is not shown.
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(FirstStartTest, TheClientSectionAndTheInstallationKeysLetTheAdministratorLogInAndRefuseAWrongPassword) {
  DemoFolder demo;
  ASSERT_EQ(FirstStart::Outcome::Created, demo.Start());
  const win::ClientConfig config = win::ClientConfig::Read(demo.ClientsPath());
  // The station is entered by its bare file name, not by a full path.
  EXPECT_EQ(std::optional<std::string>("stavelo.db"), config.Value("STAVELO", "server"));
  for (const char* key :
       {"SecurityCode", "SettingsKey", "TokenKey", "TokenDigits", "CompanyDataKey", "XmlCredentialKey"})
    EXPECT_TRUE(config.Value("Installation", key).has_value()) << key;
  const std::string credentialKey = config.Value("Installation", "XmlCredentialKey").value_or("");
  // 64 lower-case hexadecimal digits, the text form of 32 bytes.
  EXPECT_EQ(64u, credentialKey.size());
  EXPECT_EQ(std::string::npos, credentialKey.find_first_not_of("0123456789abcdef"));
  EXPECT_FALSE(config.Value("Installation", "AccessCode").has_value());
  {
    // The inner scope ends the administrator's login before the one with the wrong password
    // begins.
    Login admin("ADMIN", kPassword);
    EXPECT_NE(0, admin.Connection());
    EXPECT_EQ(1, admin.UserId());
  }
  Login wrong("ADMIN", "DEMO.JELSZO-2");
  EXPECT_EQ(0, wrong.Connection());
}

TEST_F(FirstStartTest, TheSettingsFilesAreCodedAndHoldEveryKeySoNoneIsMissing) {
  DemoFolder demo;
  ASSERT_EQ(FirstStart::Outcome::Created, demo.Start());
  for (const char* file : {"Stavelo.ini", "Edi.ini"}) {
    SCOPED_TRACE(file);
    const std::string raw = ReadAll(demo.DataDir() + "/" + file);
    // Neither a key's name nor a line feed may be readable in the raw file, which shows that the
    // file is coded as a whole and not just its values.
    EXPECT_EQ(std::string::npos, raw.find("TelepitoKod"));
    EXPECT_EQ(std::string::npos, raw.find("\n"));
  }
  std::unique_ptr<IniHandler> stavelo(
      IniHandler::Create(demo.DataDir() + "/Stavelo.ini", IniHandler::DefaultOptions(), nullptr, true));
  // Only an exception fails this check, so a key that is there with an empty value passes.
  for (const char* key : TdmShared::kXmlKeys) EXPECT_NO_THROW(stavelo->GetValue("XML", key, "")) << key;
  for (const char* key :
       {"EdiPath", "NoxIn", "NoxOut", "FloppyIn", "FloppyOut", "EMailIn", "EMailOut", "BtnEMail", "BtnFloppy", "EMail"})
    EXPECT_NO_THROW(stavelo->GetValue("Edi", key, "")) << key;
  EXPECT_NO_THROW(stavelo->GetValue("MESSAGES", "EMail", ""));
  std::unique_ptr<IniHandler> edi(
      IniHandler::Create(demo.DataDir() + "/Edi.ini", IniHandler::DefaultOptions(), nullptr, true));
  const std::string code = edi->GetValue("common", "TelepitoKod", "");
  // Without this check, two empty values would satisfy the comparison of the two sections that
  // follows.
  EXPECT_FALSE(code.empty());
  EXPECT_EQ(code, edi->GetValue("EDI", "TelepitoKod", ""));
  EXPECT_EQ("0", edi->GetValue("Log", "Level", ""));
  for (const char* key : {"ELSOFORG_PAR", "PLAKETPOT_PAR", "IGLAPPOT_PAR"})
    EXPECT_EQ("0", edi->GetValue("MODE", key, ""));
}

TEST_F(FirstStartTest, TheEdiSectionNamesPrivateFoldersUnderTheDataFolderBothMediaSelectableAndNoRealAddress) {
  DemoFolder demo;
  ASSERT_EQ(FirstStart::Outcome::Created, demo.Start());
  std::unique_ptr<IniHandler> stavelo(
      IniHandler::Create(demo.DataDir() + "/Stavelo.ini", IniHandler::DefaultOptions(), nullptr, true));
  // The paths are relative. Compared with the folders checked at the end, `in` and `out` stand for
  // edi/in and edi/out, so they count from EdiPath, while the floppy and e-mail paths carry the
  // edi/ part themselves.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"EdiPath", "edi"},
      {"NoxIn", "in"},
      {"NoxOut", "out"},
      {"FloppyIn", "edi/lemez-be"},
      {"FloppyOut", "edi/lemez-ki"},
      {"EMailIn", "edi/email-be"},
      {"EMailOut", "edi/email-ki"},
      {"BtnEMail", "selectable"},
      {"BtnFloppy", "selectable"},
  };
  for (const auto& [key, value] : expected) EXPECT_EQ(value, stavelo->GetValue("Edi", key, "")) << key;
  // The top-level domain .invalid is reserved and never resolves, so mail sent with the untouched
  // defaults can't reach anyone.
  for (const std::string& address : {stavelo->GetValue("Edi", "EMail", ""), stavelo->GetValue("MESSAGES", "EMail", "")})
    EXPECT_TRUE(address.find('@') != std::string::npos && address.ends_with(".invalid")) << address;
  for (const char* folder :
       {"edi", "edi/in", "edi/out", "edi/lemez-be", "edi/lemez-ki", "edi/email-be", "edi/email-ki"})
    EXPECT_EQ(0700u, Mode(demo.DataDir() + "/" + folder)) << folder;
}

TEST_F(FirstStartTest, ASettingsFileAlreadyInTheFolderKeepsItsEdiSection) {
  DemoFolder kept;
  // Set before the settings file is written, so that the file made here and the start that reads
  // it later work under the same value.
  kept.Env().Set("STAVELO_SETTINGS_KEY", "kulcs a beallitasokhoz abc");
  // The folder has to be there before the file can be saved into it, and it is made with mode 0700
  // because a start refuses a data folder that group or others can write to.
  ASSERT_EQ(0, ::mkdir(kept.DataDir().c_str(), 0700));
  {
    IniOptions options = IniHandler::DefaultOptions();
    // The file does not exist yet, so the handler has to be allowed to begin without one. Its
    // scope ends before the start opens the same file.
    options << ihAllowMissingFile;
    std::unique_ptr<IniHandler> ini(IniHandler::Create(kept.DataDir() + "/Stavelo.ini", options, nullptr, true));
    ini->SetValue("Edi", "EdiPath", "sajat");
    ini->Save();
  }
  ASSERT_EQ(FirstStart::Outcome::Created, kept.Start());
  std::unique_ptr<IniHandler> again(
      IniHandler::Create(kept.DataDir() + "/Stavelo.ini", IniHandler::DefaultOptions(), nullptr, true));
  EXPECT_EQ("sajat", again->GetValue("Edi", "EdiPath", ""));
  // The kept section points to another folder, so the default edi folder must not appear.
  EXPECT_EQ(0u, Mode(kept.DataDir() + "/edi"));
}

TEST_F(FirstStartTest, AGeneratedPasswordIsShownOnceInABoxAndOnStandardOutputAndLogsIn) {
  // With a null password none is given, and the start has to generate one.
  DemoFolder demo(nullptr);
  // The outcome begins as Failed and is asserted after the capture. An ASSERT inside the lambda
  // would leave just the lambda, and its message would go into the captured text.
  FirstStart::Outcome outcome = FirstStart::Outcome::Failed;
  const std::string out = CaptureStdout([&] { outcome = demo.Start(); });
  ASSERT_EQ(FirstStart::Outcome::Created, outcome);
  const auto boxes = Boxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(FirstStart::kCaption, boxes[0].first);
  const std::string prefix = "A(z) ADMIN felhasználó jelszava: ";
  ASSERT_EQ(0u, boxes[0].second.find(prefix)) << boxes[0].second;
  // The password is cut out by its fixed length right after the prefix. This relies on the check
  // before it that the box text begins with the prefix.
  const std::string password = boxes[0].second.substr(prefix.size(), FirstStart::kPasswordLength);
  // A generated password must meet the same rule as a given one, or the user could not type it in
  // at login.
  EXPECT_TRUE(FirstStart::AcceptablePassword(password));
  // Digits, capitals and the dot, without the look-alikes 0/O and 1/I.
  for (char c : password) EXPECT_NE(std::string::npos, std::string("23456789ABCDEFGHJKLMNPQRSTUVWXYZ.").find(c));
  // Standard output carries it once, in UTF-8.
  EXPECT_EQ(out.find(password), out.rfind(password));
  // The first and last positions compared above would also agree if the password were absent, both
  // being npos. This search proves that it is there. The escapes fix the expected bytes whatever
  // the encoding of this source.
  EXPECT_NE(std::string::npos, out.find("A(z) ADMIN felhaszn\xC3\xA1l\xC3\xB3 jelszava: " + password));
  for (const auto& [path, content] : demo.Files()) EXPECT_EQ(std::string::npos, content.find(password)) << path;
  Login admin("ADMIN", password);
  EXPECT_NE(0, admin.Connection());
}

TEST_F(FirstStartTest, ALaterStartFindsTheDatabaseAndCreatesAndShowsNothing) {
  DemoFolder demo(nullptr);
  // The first start prints its generated password, and the capture keeps it out of the test's own
  // output.
  CaptureStdout([&] { ASSERT_EQ(FirstStart::Outcome::Created, demo.Start()); });
  // Holds paths together with contents, so the comparison at the end notices a file that was
  // added, removed or rewritten.
  const auto before = demo.Files();
  // The first start recorded the box with the password, which would otherwise be counted against
  // the second one.
  vcl::MessageBoxService::Instance().Reset();
  const std::string out = CaptureStdout([&] { EXPECT_EQ(FirstStart::Outcome::Found, demo.Start()); });
  EXPECT_EQ("", out);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(before, demo.Files());
}

// A workplace whose client section names a station on a server, or a station file of its own
// elsewhere: the first start makes nothing (no file station in its place) and leaves the
// configuration as it is.
TEST_F(FirstStartTest, AServerStationInTheConfigurationIsFoundAndNeverReplaced) {
  // A URL, a service name and an absolute path, of 29, 15 and 23 bytes. They stay within the 31
  // bytes allowed for the value, so the length check can't be what decides here.
  for (const char* server : {"postgresql://db.local/allomas", "service=allomas", "/srv/allomas/allomas.db"}) {
    SCOPED_TRACE(server);
    vcl::MessageBoxService::Instance().Reset();
    DemoFolder demo;
    const std::string config = std::string("[STAVELO]\nserver=") + server + "\ntimeout=30\n";
    WriteAll(demo.ClientsPath(), config);
    EXPECT_EQ(FirstStart::Outcome::Found, demo.Start());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(0u, Mode(demo.Station())) << "no station file";
    const win::ClientConfig read = win::ClientConfig::Read(demo.ClientsPath());
    EXPECT_EQ(std::optional<std::string>(server), read.Value("STAVELO", "server"));
  }
}

// A value longer than its field of the user block would be dropped, and a start without its
// server taken for a first one: the start stops, naming the value, the file and the limit, and
// makes and changes nothing.
TEST_F(FirstStartTest, AClientValueLongerThanItsFieldStopsTheStartAndChangesNothing) {
  struct Case {
    const char* name;
    const char* setting;
    const char* value;  // over 31 bytes
  };
  // The values are 40, 40 and 38 bytes long, all above the limit of 31. The last case shows that
  // the limit holds for the user name as well as for the server.
  const std::vector<Case> cases = {
      {"a station file's path", "server", "/home/allomas/adatok/stavelo-allomas1.db"},
      {"a server's service", "server", "service=allomas_2024_03_01_helyreallitva"},
      {"the default user", "defaultuser", "ADMINISZTRATOR_A_HELYREALLITAS_UTAN_IS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::MessageBoxService::Instance().Reset();
    DemoFolder demo;
    const std::string config = std::string("[STAVELO]\n") + c.setting + "=" + c.value + "\ntimeout=30\n";
    WriteAll(demo.ClientsPath(), config);
    EXPECT_EQ(FirstStart::Outcome::Failed, demo.Start());
    const auto boxes = Boxes();
    ASSERT_EQ(1u, boxes.size());
    for (const std::string& said : {std::string(c.setting), demo.ClientsPath(), std::string("31")})
      EXPECT_NE(std::string::npos, boxes[0].second.find(said)) << said << " in " << boxes[0].second;
    // The whole text is compared, so a file rewritten with the same settings but another layout
    // would fail too.
    EXPECT_EQ(config, ReadAll(demo.ClientsPath())) << "the file is untouched";
    EXPECT_EQ(0u, Mode(demo.Station())) << "no station file";
  }
}

TEST_F(FirstStartTest, APasswordTheLoginDialogCouldNotTakeIsRefusedAndNothingIsMade) {
  struct Case {
    const char* name;
    const char* password;
  };
  // Each case breaks one rule: 16 characters where 15 are the most, a blank, and a letter outside
  // ASCII. The last two are short (8 and 7 bytes), so length can't be the reason for their
  // refusal.
  const std::vector<Case> cases = {
      {"sixteen characters", "ABCDEFGHIJKLMNOP"},
      {"a blank", "JELSZO 1"},
      {"an accented letter", "JELSZ\xC3\x93"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::MessageBoxService::Instance().Reset();
    DemoFolder demo(c.password);
    EXPECT_EQ(FirstStart::Outcome::Failed, demo.Start());
    const auto boxes = Boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(FirstStart::kCaption, boxes[0].first);
    EXPECT_NE(std::string::npos, boxes[0].second.find("jelszó nem használható"));
    EXPECT_EQ(0u, Mode(demo.Station()));
  }
  // Exactly 15 characters is the longest password accepted, one less than the refused case above.
  EXPECT_TRUE(FirstStart::AcceptablePassword("ABCDEFGHIJKLMNO"));
  EXPECT_TRUE(FirstStart::AcceptablePassword("a.b-c_1!"));
  EXPECT_FALSE(FirstStart::AcceptablePassword(""));
}

TEST_F(FirstStartTest, KeysTheInstallationAlreadyHasAreKeptAndOtherSectionsStay) {
  DemoFolder demo;
  // The foreign section has a `server` of its own. It must not be taken for the station's, or the
  // start would report Found and create nothing.
  WriteAll(demo.ClientsPath(), "; mine\n[MASIK]\nserver=mas.db\n\n[Installation]\nSecurityCode=12345678\n");
  ASSERT_EQ(FirstStart::Outcome::Created, demo.Start());
  const win::ClientConfig config = win::ClientConfig::Read(demo.ClientsPath());
  EXPECT_EQ(std::optional<std::string>("12345678"), config.Value("Installation", "SecurityCode"));
  EXPECT_EQ(std::optional<std::string>("mas.db"), config.Value("MASIK", "server"));
  // Existing sections keep their order and the new one is added after them.
  EXPECT_EQ(std::vector<std::string>({"MASIK", "Installation", "STAVELO"}), config.SectionNames());
  // The name is in lower case here and in capitals elsewhere: the login does not distinguish them.
  Login admin("admin", kPassword);
  EXPECT_NE(0, admin.Connection());
}

// A home on another disk reached through a link: the data folder below it is made and used, the
// station is created there and its administrator logs in; only the data folder itself may not be
// a link.
TEST_F(FirstStartTest, ADataFolderUnderALinkedFolderMakesTheStationAndLogsIn) {
  struct Case {
    const char* name;
    const char* variable;  // where the linked folder enters
    const char* below;     // the data folder under the link
  };
  const std::vector<Case> cases = {
      {"STAVELO_DATA under a linked home", "STAVELO_DATA", "/stavelo"},
      {"HOME a link", "HOME", "/.local/share/stavelo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DemoFolder demo;
    qeltest::TempDir disk{"disk"};
    const std::string home = disk.Path("home");
    std::filesystem::create_directory(disk.Path("var-home"));
    // `home` is the link and `var-home` the real folder behind it, which stands for the other
    // disk.
    std::filesystem::create_directory_symlink(disk.Path("var-home"), home);
    // In the second case the variable gets a null pointer, so that the data folder is derived from
    // HOME. The temporary string lives until the end of the statement, long enough for its c_str()
    // to be used in the call.
    demo.Env().Set("STAVELO_DATA", std::string(c.variable) == "STAVELO_DATA" ? (home + c.below).c_str() : nullptr);
    demo.Env().Set("HOME", home.c_str());
    ASSERT_EQ(FirstStart::Outcome::Created, demo.Start());
    // Looks along the real path, not through the link. In the HOME case that is
    // var-home/.local/share/stavelo/stavelo.db, so the folders in between were made as well.
    EXPECT_TRUE(std::filesystem::is_regular_file(disk.Path("var-home") + c.below + "/stavelo.db"));
    Login admin("ADMIN", kPassword);
    EXPECT_NE(0, admin.Connection());
  }
}

// A data folder another account planted or can change: the program stops before anything is
// made, with a box and a line on standard error naming the folder and what is wrong.
TEST_F(FirstStartTest, ADataFolderOthersCouldHavePlantedOrCanChangeStopsTheStart) {
  struct Case {
    const char* name;
    std::function<void(const std::string& data, const std::string& aside)> make;
    const char* reason;  // UTF-8, as standard error carries it
  };
  // Some of the reasons are split into two literals after \xB3 because the next letter, d, is a
  // hexadecimal digit and would be read as part of the escape.
  const std::vector<Case> cases = {
      {"a link",
       [](const std::string& data, const std::string& aside) {
         // The target is an ordinary folder made by the same account, which leaves the link itself
         // as the reason for the refusal.
         std::filesystem::create_directory(aside);
         std::filesystem::create_directory_symlink(aside, data);
       },
       "szimbolikus link"},
      {"group-writable",
       [](const std::string& data, const std::string&) {
         // The mode is set with a separate chmod because the umask would take bits away from the
         // mode given at creation.
         std::filesystem::create_directory(data);
         ::chmod(data.c_str(), 0770);
       },
       "a csoport vagy m\xC3\xA1sok is \xC3\xADrhatj\xC3\xA1k (m\xC3\xB3"
       "d: 0770)"},
      {"world-writable",
       [](const std::string& data, const std::string&) {
         // The sticky bit, as on /tmp, does not make a folder writable by everyone acceptable.
         std::filesystem::create_directory(data);
         ::chmod(data.c_str(), 01777);
       },
       "(m\xC3\xB3"
       "d: 1777)"},
      {"another account's",
       [](const std::string& data, const std::string&) {
         std::filesystem::create_directory(data);
         ::chmod(data.c_str(), 0700);
         // Giving a folder to another account takes root's rights. Without them the loop below
         // passes over this case.
         if (::geteuid() == 0) {
           ASSERT_EQ(0, ::chown(data.c_str(), 65534, 65534));
         }
       },
       "m\xC3\xA1s felhaszn\xC3\xA1l\xC3\xB3\xC3\xA9 (tulajdonos: 65534)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) == "another account's" && ::geteuid() != 0) continue;  // needs a second account
    vcl::MessageBoxService::Instance().Reset();
    DemoFolder demo;
    const std::string aside = demo.DataDir() + "-aside";
    c.make(demo.DataDir(), aside);
    // Starts as the opposite of the expected result, so an outcome that was not assigned can't
    // pass.
    FirstStart::Outcome outcome = FirstStart::Outcome::Created;
    const std::string err = CaptureStdout([&] { outcome = demo.Start(); }, STDERR_FILENO);
    EXPECT_EQ(FirstStart::Outcome::Failed, outcome);
    EXPECT_NE(std::string::npos, err.find(demo.DataDir())) << err;
    EXPECT_NE(std::string::npos, err.find(c.reason)) << err;
    const auto boxes = Boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(FirstStart::kCaption, boxes[0].first);
    EXPECT_NE(std::string::npos, boxes[0].second.find(demo.DataDir())) << boxes[0].second;
    std::error_code ec;
    // For the link, the folder it points to is examined, which shows that nothing was written
    // through it. With the error code, a failed query gives false and fails the check instead of
    // throwing.
    EXPECT_TRUE(std::filesystem::is_empty(c.name == std::string("a link") ? aside : demo.DataDir(), ec));
    EXPECT_FALSE(std::filesystem::exists(demo.ClientsPath()));
  }
}

}  // namespace
