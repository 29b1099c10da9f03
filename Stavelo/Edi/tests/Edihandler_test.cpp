// The EDI file handler on a recording table of the library's eight functions and temporary
// data folders: the folder rule, the moves to and from a transfer folder, the bytes a send
// passes, library failures, the processing report and the archive.
#include "Edihandler.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "EdiLibrary.h"
#include "EdiSettings.h"
#include "QelTest.h"
#include "Vcl/MessageBox.h"
#include "Win/DataFolder.h"

namespace {

namespace fs = std::filesystem;

// What the recording library was asked and what it answers.
struct Recorder {
  int inits = 0;
  // Answered by both sending and receiving; the tests use 0 for success and other values for
  // failure.
  int32_t result = 0;
  std::string error = "A könyvtár hibája";
  std::string code;
  std::string bytes;
  // Tells a null buffer from an empty one, which would look alike in bytes.
  bool nullBuffer = false;
  std::vector<std::string> report;
  int clears = 0;
  std::vector<std::string> writes;  // files a send leaves in the output folder
  std::string out;
};
// The table holds plain function pointers, whose lambdas can't capture, so they reach the current
// test's recorder through this global. It is set in SetUp and null again after TearDown.
Recorder* rec = nullptr;

EdiFunctions RecordingTable() {
  EdiFunctions f;
  f.EdiInit = [](int32_t) -> int32_t { return ++rec->inits, 0; };
  f.EdiKuldes = [](const char* code, const char* data, int32_t length) -> int32_t {
    rec->code = code;
    rec->nullBuffer = data == nullptr;
    // Built from pointer and length, so zero bytes inside the data are kept.
    rec->bytes = data ? std::string(data, static_cast<size_t>(length)) : std::string();
    // The files appear during the call, as the result of this send, and give the handler something
    // to find in the output folder.
    for (const std::string& w : rec->writes) std::ofstream(rec->out + "/" + w) << "x";
    return rec->result;
  };
  f.EdiFogadas = []() -> int32_t { return rec->result; };
  f.EdiErrText = [](char* b, int32_t size) -> int32_t {
    // Cuts the text to the buffer size and terminates it.
    std::snprintf(b, static_cast<size_t>(size), "%s", rec->error.c_str());
    return 0;
  };
  f.GetReportLineCount = []() -> int32_t { return static_cast<int32_t>(rec->report.size()); };
  f.GetReportLine = [](char* b, int32_t size, int32_t i) -> int32_t {
    std::snprintf(b, static_cast<size_t>(size), "%s", rec->report.at(static_cast<size_t>(i)).c_str());
    return 0;
  };
  // Counts and empties in one go, so a following receive finds no report lines.
  f.ClearReport = []() -> int32_t { return ++rec->clears, rec->report.clear(), 0; };
  f.GetNaploszam = [](int32_t, char*, int32_t) -> int32_t { return 0; };
  return f;
}

// Gives each test a data folder, a settings file and a handler bound to the recording table. The
// tests change the files, the settings or the recorder, call the handler, and look at folders,
// message boxes and reports shown to the viewer.
class Handler : public ::testing::Test {
protected:
  // The order matters: data folder and function table must be in place before the handler is made,
  // because its construction already calls EdiInit.
  void SetUp() override {
    editest::UseDataFolder(env, data);
    rec = &recorder;
    recorder.out = data.Path("edi/out");
    edi::SetFunctions(RecordingTable());
    // The box records are shared by the whole process, so counting has to start from zero in each
    // test.
    vcl::MessageBoxService::Instance().Reset();
    Settings("[Edi]\r\nEdiPath=" + data.Path("edi") + "\r\nNoxIn=in\r\nNoxOut=out\r\nFloppyIn=" + data.Path("floppy") +
             "\r\n");
    fs::create_directories(data.Path("edi/in"));
    fs::create_directories(data.Path("edi/out"));
    fs::create_directories(data.Path("floppy"));
    handler.reset(NewEdiHandlerEx(ini.get(), 5));
    viewed.clear();
    // The viewer captures this fixture, so TearDown has to take it out before the fixture is gone.
    EdiHandlerEx::SetReportViewer([this](const std::string& t, const std::string& x) { viewed.push_back({t, x}); });
  }
  void TearDown() override {
    EdiHandlerEx::SetReportViewer(nullptr);
    edi::SetFunctions({});
    rec = nullptr;
    win::ResetDataFolder();
  }
  // Turns ini text into rows and has a fresh settings file written from them. On the first call,
  // from SetUp, there is no handler yet and the last step is skipped.
  void Settings(const std::string& plain) {
    IniSections sections;
    IniHandlerEx::ParseText(plain, false, sections);
    std::vector<std::vector<std::string>> rows;
    for (const auto& [section, keys] : sections)
      for (const auto& [key, value] : keys) rows.push_back({section, key, value});
    ini.reset(editest::WriteSettings(rows));
    // The handler was created with the settings object that the reset has just destroyed, so it is
    // replaced by one on the new object.
    if (handler) handler.reset(NewEdiHandlerEx(ini.get(), 5));
  }
  static std::vector<std::string> Files(const std::string& dir) {
    std::vector<std::string> names;
    // With the error code a missing folder gives an empty list instead of an exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting makes the lists comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
  const std::vector<vcl::MessageBoxRecord>& Boxes() { return vcl::MessageBoxService::Instance().Records(); }

  qeltest::TempDir data{"edihandler"};
  qeltest::EnvGuard env;
  Recorder recorder;
  // Declared before handler and therefore destroyed after it; the settings object is released
  // through its own Destroy.
  std::unique_ptr<IniHandler, void (*)(IniHandler*)> ini{nullptr, IniHandler::Destroy};
  std::unique_ptr<EdiHandler> handler;
  std::vector<std::pair<std::string, std::string>> viewed;
};

TEST_F(Handler, InitialisesTheLibraryOnConstruction) { EXPECT_EQ(1, recorder.inits); }

// Backslashes become slashes, trailing separators go and upper case stays. The data folder stands
// in for a missing root only if a folder is given: "" with "IN" lands below it, while two empty
// parts stay empty.
TEST_F(Handler, FolderRule) {
  struct Case {
    const char* name;
    std::string root, sub, expected;
  };
  const std::string d = data.Dir();
  const std::vector<Case> cases = {
      {"root and folder", "/srv/edi", "out", "/srv/edi/out"},
      {"backslashes separate", "\\srv\\edi", "OUT\\", "/srv/edi/OUT"},
      {"no root: under the data folder", "", "IN", d + "/IN"},
      {"no folder: the root itself", "/srv/edi", "", "/srv/edi"},
      {"trailing separator removed", "/srv/edi/", "out/", "/srv/edi/out"},
      {"both empty", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, EdiHandlerEx::ComposeFolder(c.root, c.sub));
  }
  // Built from the settings of SetUp: EdiPath, then NoxOut, then Archive.
  EXPECT_EQ(data.Path("edi/out/Archive"), handler->GetArchiveDir());
}

TEST_F(Handler, LoadFromDiskEdges) {
  // Empty FloppyIn present: refused.
  Settings("[Edi]\r\nEdiPath=" + data.Path("edi") + "\r\nNoxIn=in\r\nNoxOut=out\r\nFloppyIn=\r\n");
  // An empty argument makes the handler take FloppyIn from the settings, which is empty as well
  // here.
  EXPECT_FALSE(handler->LoadFromDisk(""));
  EXPECT_EQ("Konfigurációs adatok hiányosak!", handler->GetLastError());
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("Edi lemezbetöltés", Boxes()[0].caption);
  EXPECT_FALSE(Boxes()[0].hasOwner);
  // FloppyIn absent: the settings exception's text.
  Settings("[Edi]\r\nEdiPath=" + data.Path("edi") + "\r\nNoxIn=in\r\nNoxOut=out\r\n");
  EXPECT_FALSE(handler->LoadFromDisk(""));
  ASSERT_EQ(2u, Boxes().size());
  EXPECT_EQ("Edi lemezbetöltés", Boxes()[1].caption);
  // The exception's wording is left open; it just has to arrive as the last error.
  EXPECT_NE("", handler->GetLastError());
  // Nothing to move.
  EXPECT_TRUE(handler->LoadFromDisk(data.Path("floppy")));
  EXPECT_TRUE(Files(data.Path("edi/in")).empty());
  // A read-only namesake is replaced and the source is gone; a link named "*.dat" stays.
  data.Make("floppy/A.dat", "new");
  data.Make("edi/in/A.dat", "old");
  ::chmod(data.Path("edi/in/A.dat").c_str(), 0400);
  // Once A.dat has been moved the link points nowhere, but the listing still names it because it
  // reads entries without following them.
  fs::create_symlink(data.Path("floppy/A.dat"), data.Path("floppy/L.dat"));
  EXPECT_TRUE(handler->LoadFromDisk(data.Path("floppy") + "/"));
  EXPECT_EQ("new", data.Content("edi/in/A.dat"));
  EXPECT_EQ((std::vector<std::string>{"L.dat"}), Files(data.Path("floppy")));
  // Still the two boxes from the refusals: the successful loads show none.
  EXPECT_EQ(2u, Boxes().size());
}

TEST_F(Handler, WriteToDiskEdges) {
  EXPECT_FALSE(handler->WriteToDisk(data.Path("floppy")));
  EXPECT_EQ("Nincs kiküldhető adat!", handler->GetLastError());
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("Edi lemezre írás", Boxes()[0].caption);

  data.Make("edi/out/A.dat", "a");
  data.Make("edi/out/B.dat", "b");
  data.Make("floppy/A.dat", "old");
  ::chmod(data.Path("floppy/A.dat").c_str(), 0400);
  // With a name list only the listed file leaves the output folder, so A.dat stays there and its
  // namesake on the floppy keeps the old content.
  EXPECT_TRUE(handler->WriteToDisk(data.Path("floppy"), {"B.dat"}));
  EXPECT_EQ((std::vector<std::string>{"A.dat"}), Files(data.Path("edi/out")));
  EXPECT_EQ("old", data.Content("floppy/A.dat"));
  EXPECT_TRUE(handler->WriteToDisk(data.Path("floppy")));
  EXPECT_TRUE(Files(data.Path("edi/out")).empty());
  // The read-only namesake is replaced all the same: replacing a directory entry takes write
  // permission on the folder, not on the file.
  EXPECT_EQ("a", data.Content("floppy/A.dat"));
  EXPECT_EQ("b", data.Content("floppy/B.dat"));

  Settings("[Edi]\r\nEdiPath=" + data.Path("edi") + "\r\nNoxIn=in\r\n");
  EXPECT_FALSE(handler->WriteToDisk(data.Path("floppy")));
  EXPECT_EQ("Edi lemezre írás", Boxes().back().caption);
  // The same missing NoxOut is handled in two ways: WriteToDisk turns it into false and a box,
  // GetOutDir lets the exception through.
  EXPECT_THROW(handler->GetOutDir(), QelIniExcept);
}

TEST_F(Handler, SendPassesTheLinesAsNulTerminatedBytes) {
  const std::vector<std::string> lines = {"A", "", "BC"};
  recorder.writes = {"VORDAE_000000001.dat"};
  ASSERT_TRUE(handler->Send("VORDAE", &lines));
  EXPECT_EQ("VORDAE", recorder.code);
  // Each line is followed by one zero byte, an empty line being just that byte: 2 for "A", 1 for
  // "" and 3 for "BC" make 6.
  EXPECT_EQ(std::string("A\0\0BC\0", 6), recorder.bytes);
  EXPECT_EQ(recorder.writes, handler->GetSentFiles());
  // The file of the first send still lies in the output folder, so the empty list below shows that
  // sent files are those of the latest send, not all that are present.
  recorder.writes.clear();
  ASSERT_TRUE(handler->Send("VORDAT", nullptr));
  EXPECT_TRUE(recorder.nullBuffer);
  EXPECT_TRUE(handler->GetSentFiles().empty());
  const std::vector<std::string> none;
  // An empty list is passed like a missing one, as a null buffer.
  ASSERT_TRUE(handler->Send("VORDAT", &none));
  EXPECT_TRUE(recorder.nullBuffer);
}

TEST_F(Handler, LibraryFailuresGiveFalseTheTextAndNoBox) {
  recorder.result = 3;
  EXPECT_FALSE(handler->Send("VORDAE", nullptr));
  EXPECT_EQ(recorder.error, handler->GetLastError());
  // A changed text must come through, so the error is fetched again for each failure.
  recorder.error = "Másik hiba";
  EXPECT_FALSE(handler->Receive());
  EXPECT_EQ("Másik hiba", handler->GetLastError());
  // Send and Receive leave the telling to their caller, unlike the disk moves, which show a box.
  EXPECT_TRUE(Boxes().empty());
}

// The report is shown even though the call itself fails. Its lines are joined with CR LF and then
// cleared, so the second receive has nothing to show and neither views nor clears again.
TEST_F(Handler, ReceiveShowsTheReportAndClearsIt) {
  recorder.report = {"első sor", "második sor"};
  recorder.result = 1;
  EXPECT_FALSE(handler->Receive());
  ASSERT_EQ(1u, viewed.size());
  EXPECT_EQ("Üzenetek beolvasása", viewed[0].first);
  EXPECT_EQ("első sor\r\nmásodik sor", viewed[0].second);
  EXPECT_EQ(1, recorder.clears);
  recorder.result = 0;
  EXPECT_TRUE(handler->Receive());
  EXPECT_EQ(1u, viewed.size());
  EXPECT_EQ(1, recorder.clears);
}

TEST_F(Handler, ArchiveEdges) {
  // A zero date means no month folder: X.edi goes straight into Archive, while the March date
  // further down leads to 2024_03.
  TDateTime none(0);
  EXPECT_FALSE(handler->Archive(none));
  EXPECT_EQ("Nincs arhiválható adat!", handler->GetLastError());
  EXPECT_EQ("Edi archiválás", Boxes().back().caption);
  // An archive run without files must not leave an empty folder behind.
  EXPECT_FALSE(fs::exists(data.Path("edi/out/Archive")));

  data.Make("edi/out/X.dat", "x");
  EXPECT_TRUE(handler->Archive(none));
  EXPECT_EQ("x", data.Content("edi/out/Archive/X.edi"));

  data.Make("edi/out/Y.dat", "y");
  // Takes the archive folder away, so the next run has to create both it and the month folder
  // below it.
  fs::remove_all(data.Path("edi/out/Archive"));
  TDateTime march;
  ASSERT_TRUE(TryEncodeDateTime(2024, 3, 5, 9, 5, 7, 0, march));
  EXPECT_TRUE(handler->Archive(march));
  EXPECT_EQ("y", data.Content("edi/out/Archive/2024_03/Y.edi"));
  EXPECT_TRUE(Files(data.Path("edi/out")) == (std::vector<std::string>{"Archive"}));
}

// A hand-over folder another account can write (no sticky bit): what it planted at the message's
// name is never followed or written into, the box names the file and the message stays.
TEST_F(Handler, PlantedTargetsInTheHandOverFolderAreRefused) {
  // Write permission for all accounts and no sticky bit, so others could replace entries in the
  // folder.
  ASSERT_EQ(0, ::chmod(data.Path("floppy").c_str(), 0777));
  const std::string victim = data.Make("own/secret.txt", "mine");
  struct Case {
    const char* what;
    std::function<void(const std::string&)> plant;
    std::string expected;  // what the target reads afterwards
  };
  const std::vector<Case> cases = {
      {"link to an own file", [&](const std::string& t) { fs::create_symlink(victim, t); }, "mine"},
      {"dangling link", [&](const std::string& t) { fs::create_symlink(data.Path("own/new.txt"), t); }, ""},
      {"another account's file", [](const std::string& t) { ASSERT_NE(-1, qeltest::PlantForeignFile(t)); }, "planted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restarts the box count, as each round expects exactly one.
    vcl::MessageBoxService::Instance().Reset();
    const std::string target = data.Path("floppy/A.dat");
    fs::remove(target);
    c.plant(target);
    data.Make("edi/out/A.dat", "message");
    EXPECT_FALSE(handler->WriteToDisk(data.Path("floppy")));
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_NE(std::string::npos, Boxes()[0].text.find(target)) << Boxes()[0].text;
    EXPECT_EQ("message", data.Content("edi/out/A.dat"));
    // Reads through the link: the victim's text for the first case and nothing for the dangling
    // link, which has no file behind it.
    EXPECT_EQ(c.expected, data.Content("floppy/A.dat"));
    // Writing through the dangling link would have created this file.
    EXPECT_FALSE(fs::exists(data.Path("own/new.txt")));
    EXPECT_TRUE(handler->GetHandedFiles().empty());
    // Just the planted entry is left, so a refused hand-over leaves no helper file behind.
    EXPECT_EQ((std::vector<std::string>{"A.dat"}), Files(data.Path("floppy")));
  }
  EXPECT_EQ("mine", data.Content("own/secret.txt"));
}

// Tries to hit the moment between checking and writing: a second thread keeps putting the link
// back while 200 messages are handed over. Either outcome of a single hand-over is accepted, as
// long as the victim stays untouched and a refused message stays in the output folder.
TEST_F(Handler, ALinkReplantedWhileHandingOverIsNeverFollowed) {
  ASSERT_EQ(0, ::chmod(data.Path("floppy").c_str(), 0777));
  const std::string victim = data.Make("own/secret.txt", "mine");
  const std::string target = data.Path("floppy/A.dat");
  std::atomic<bool> stop{false};
  std::thread planter([&] {
    std::error_code ec;
    while (!stop) {
      ::unlink(target.c_str());
      // The error code keeps a collision with a file just handed over from throwing inside the
      // thread.
      fs::create_symlink(victim, target, ec);
    }
  });
  int handed = 0;
  for (int i = 0; i < 200; ++i) {
    // Written anew each time, because a successful hand-over moves the message away.
    data.Make("edi/out/A.dat", "message");
    if (handler->WriteToDisk(data.Path("floppy"))) {
      ++handed;
    } else {
      EXPECT_EQ("message", data.Content("edi/out/A.dat"));
    }
  }
  stop = true;
  // The thread must have ended before the folder is read, or the entries would still be changing.
  planter.join();
  EXPECT_EQ("mine", data.Content("own/secret.txt"));
  for (const std::string& name : Files(data.Path("floppy"))) EXPECT_EQ("A.dat", name);
  // The number of successes depends on timing, so it is recorded and not tested.
  RecordProperty("handed", handed);
}

TEST_F(Handler, AHandOverReplacesAnOwnFileWithAPrivateCopy) {
  data.Make("edi/out/A.dat", "new");
  data.Make("floppy/A.dat", "old");
  EXPECT_TRUE(handler->WriteToDisk(data.Path("floppy")));
  EXPECT_EQ("new", data.Content("floppy/A.dat"));
  EXPECT_TRUE(qeltest::IsPrivateFile(data.Path("floppy/A.dat")));
  // Handed files are listed by name, without the folder.
  EXPECT_EQ((std::vector<std::string>{"A.dat"}), handler->GetHandedFiles());
  EXPECT_EQ((std::vector<std::string>{"A.dat"}), Files(data.Path("floppy")));
}

}  // namespace
