// Settings files: how the text is read and written, the coded file on disk, where the coder key
// comes from, missing and unreadable files, and saving that never loses the old file.
#include "QelUtils/IniHandler.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QelUtils/Files.h"
#include "QelTest.h"
#include "RaisedFailure.h"

namespace fs = std::filesystem;

namespace {

using qeltest::Catch;

// The tests treat this 26-character value, small letters and blanks, as well formed. Capitals or a
// shorter text in its place are refused with 554.
const std::string kKey = "qwertyuiop asdfghjkl zxcvb";

using qeltest::EnvGuard;

// Handlers come from IniHandler::Create and go back through Destroy, so the smart pointer must not
// fall back on a plain delete.
struct HandlerDeleter {
  void operator()(IniHandler* h) const { IniHandler::Destroy(h); }
};
using Handler = std::unique_ptr<IniHandler, HandlerDeleter>;

// Handlers are locals of the tests, so they are gone before the fixture's members. That matters
// for plain_, whose address Plain hands to them.
class IniTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Points at a file that does not exist, so a test gets its key from the environment variable
    // below and never from a configuration file on the machine.
    env_.Set("STAVELO_CLIENTS", Path("no-clients.ini").c_str());
    env_.Set("STAVELO_SETTINGS_KEY", kKey.c_str());
  }
  std::string Path(const std::string& name) const { return tmp_.Path(name); }
  void WriteRaw(const std::string& name, const std::string& bytes) const {
    // An ofstream does not create folders and would fail here without a word, so the parent folder
    // is made first.
    fs::create_directories(fs::path(Path(name)).parent_path());
    // The stream is a temporary: it is flushed and closed at the end of this statement, before a
    // handler opens the file. Binary mode keeps CR, LF and zero bytes as given.
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // A file that cannot be opened also reads as an empty string, so comparing with "" would not
  // prove that a file exists.
  std::string Raw(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A handler that keeps its file as plain text.
  Handler Plain(const std::string& name, const IniOptions& options) {
    return Handler(IniHandler::Create(Path(name), options, &plain_, true));
  }
  // With a null coder and the flag on, the handler uses a coder of its own, and for that it has to
  // find the settings key.
  Handler Coded(const std::string& name, const IniOptions& options) {
    return Handler(IniHandler::Create(Path(name), options, nullptr, true));
  }

  qeltest::TempDir tmp_{"qelini"};
  // Bound to tmp_, so it must stay declared after it: members are initialised in the order of
  // declaration.
  const std::string& dir_ = tmp_.Dir();
  EnvGuard env_;
  BaseTextCoder plain_;
};

TEST_F(IniTest, TextIsParsedAndWrittenBackInItsOwnForm) {
  struct Case {
    const char* name;
    bool upperCase;
    std::string file;
    // The text without the closing zero byte. ToText gives exactly this, while the saved file has
    // one zero more.
    std::string written;
  };
  // A line is split at its first "=", so "c=d=e" is the name c with the value "d=e", and "=b" is
  // dropped for its empty name. In the last case the explicit length 11 (5 + 1 + 5) keeps the zero
  // byte in the string; without it the literal would end after "a=1\r\n" and the case would test
  // nothing.
  const std::vector<Case> cases = {
      {"sections and keys sorted, CRLF, blank line between sections", false, "[b]\nz=1\ny=2\n[a]\nx=3\n",
       "[a]\r\nx=3\r\n\r\n[b]\r\ny=2\r\nz=1\r\n"},
      {"keys before any section come first, without a section line", false, "k=v\n[s]\na=b\n",
       "k=v\r\n\r\n[s]\r\na=b\r\n"},
      {"comments, empty lines and sections without keys are dropped", false,
       "; c\r\n\r\n[empty]\r\n[s]\r\n  ;x=1\r\na=1\r\n", "[s]\r\na=1\r\n"},
      {"blanks and tabs around names and values", false, " \t key \t=\t value with  blanks \t\r\n",
       "key=value with  blanks\r\n"},
      {"empty value, leading \"=\", two \"=\"", false, "a=\n=b\nc=d=e\n", "a=\r\nc=d=e\r\n"},
      {"a later duplicate wins and sections merge", false, "[s]\na=1\n[t]\nb=2\n[s]\na=3\nc=4\n",
       "[s]\r\na=3\r\nc=4\r\n\r\n[t]\r\nb=2\r\n"},
      {"brackets inside a value stay in the value", false, "[s]\nurl=http://x/[a]/y\n",
       "[s]\r\nurl=http://x/[a]/y\r\n"},
      {"text after a CR is dropped", false, "[s]\na=1\rjunk\n", "[s]\r\na=1\r\n"},
      {"without upper-casing names keep their case", false, "[Xml]\nKey=V\n[xml]\nkey=v\n",
       "[Xml]\r\nKey=V\r\n\r\n[xml]\r\nkey=v\r\n"},
      {"upper-casing folds names, never values", true, "[xml]\nKey=Value\n[XML]\nother=x\n",
       "[XML]\r\nKEY=Value\r\nOTHER=x\r\n"},
      {"only a-z are upper-cased", true, "[árvíz]\nkéy=á\n", "[áRVíZ]\r\nKéY=á\r\n"},
      {"the zero byte ends the text", false, std::string("a=1\r\n\0b=2\r\n", 11), "a=1\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRaw("s.ini", c.file);
    IniOptions options;
    // Without this flag the options stay empty, which also means that nothing is written until
    // Save is called below.
    if (c.upperCase) options << ihUpperCase;
    Handler h = Plain("s.ini", options);
    std::string text;
    h->ToText(text);
    EXPECT_EQ(c.written, text);
    h->Save();
    // The zero is added as a character. Adding the literal "\0" would append nothing, because a C
    // string ends at its first zero.
    EXPECT_EQ(c.written + '\0', Raw("s.ini"));
  }
}

TEST_F(IniTest, CodedFileHoldsTwoLettersPerByteAndAZero) {
  Handler h = Coded("c.ini", IniOptions() << ihAllowMissingFile);
  h->SetValue("A", "B", "1");
  h->Save();
  // The text is "[A]\r\nB=1\r\n", 10 bytes, so 20 letters are expected. The closing zero is added
  // after coding and stays a single plain byte.
  EXPECT_EQ(std::string("MCECPCJHDHHDEFOFNHLH") + '\0', Raw("c.ini"));
  Handler again = Coded("c.ini", IniHandler::DefaultOptions());
  // The small "a" and "b" find the entry because the default options fold names to capitals.
  EXPECT_EQ("1", again->GetValue("a", "b", ""));
  again->SetFlag(false);
  again->SetValue("A", "C", "2");  // saved at once, now as plain text
  EXPECT_EQ(std::string("[A]\r\nB=1\r\nC=2\r\n") + '\0', Raw("c.ini"));
}

TEST_F(IniTest, CoderKeyComesFromTheInstallationAndMustBeWellFormed) {
  // The key is taken from SettingsKey under [Installation]. The blanks around "=" are trimmed,
  // while those inside the key belong to it and must survive.
  WriteRaw("clients.ini", "[STAVELO]\nserver=x\n[Installation]\nSettingsKey = " + kKey + "\n");
  WriteRaw("bad-clients.ini", "[Installation]\nSettingsKey=too short\n");
  struct Case {
    const char* name;
    const char* envKey;
    const char* clients;
    // 0 means that the handler opens the file and reads the value; any other number is the failure
    // expected from creating it.
    int code;
  };
  // In the third case the file holds a good key, so 554 can only come from the environment's
  // value: a bad key there is an error and does not fall through to the file.
  const std::vector<Case> cases = {
      {"environment", kKey.c_str(), "none.ini", 0},
      {"client configuration file", nullptr, "clients.ini", 0},
      {"environment wins over the file", "abcdefghijklmnopqrstuvwxy!", "clients.ini", 554},
      {"upper-case letters are refused", "QWERTYUIOP ASDFGHJKL ZXCVB", "none.ini", 554},
      {"a short key is refused", nullptr, "bad-clients.ini", 554},
      {"no key anywhere", nullptr, "none.ini", 553},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    env_.Set("STAVELO_SETTINGS_KEY", c.envKey);
    env_.Set("STAVELO_CLIENTS", Path(c.clients).c_str());
    // Coded with the right key each time, whichever source the case uses, so reading "v" back
    // proves that the handler found that same key.
    WriteRaw("k.ini", xTextCoder(kKey).Encode("[S]\r\nK=v\r\n") + '\0');
    try {
      Handler h = Coded("k.ini", IniHandler::DefaultOptions());
      // Reached only when creation did not raise, so a case that expects a failure and gets none
      // fails here instead of passing unnoticed.
      EXPECT_EQ(0, c.code);
      EXPECT_EQ("v", h->GetValue("S", "K", ""));
    } catch (const QelIniExcept& e) {
      EXPECT_EQ(c.code, e.GetCode());
      EXPECT_TRUE(e.IsFatal());
      // Refused keys must not be quoted in the message. "short" is part of the bad key in the file
      // and "QWERTY" part of the bad one in the environment.
      EXPECT_EQ(std::string::npos, std::string(e.what()).find("short"));
      EXPECT_EQ(std::string::npos, std::string(e.what()).find("QWERTY"));
    }
  }
}

TEST_F(IniTest, APlainFileNeedsNoKeyUntilCodingIsTurnedOn) {
  env_.Set("STAVELO_SETTINGS_KEY", nullptr);
  WriteRaw("plain.ini", std::string("[S]\r\nK=v\r\n") + '\0');
  // Null coder and flag off: no key is looked up, although neither the environment nor the clients
  // file could supply one.
  Handler h(IniHandler::Create(Path("plain.ini"), IniHandler::DefaultOptions(), nullptr, false));
  EXPECT_EQ("v", h->GetValue("S", "K", ""));
  h->SetValue("S", "L", "w");
  EXPECT_EQ(std::string("[S]\r\nK=v\r\nL=w\r\n") + '\0', Raw("plain.ini"));
  // Coding on: the handler's own coder now needs the key.
  h->SetFlag(true);
  // The key is looked up only when the text has to be coded, so turning the flag on raises nothing
  // by itself and the failure comes from Save.
  EXPECT_EQ(553, Catch([&] { h->Save(); }).code);
  env_.Set("STAVELO_SETTINGS_KEY", kKey.c_str());
  // The same handler succeeds once the key is there: the earlier failure is not remembered, and
  // the entries in memory were not lost by it.
  h->Save();
  EXPECT_EQ(xTextCoder(kKey).Encode("[S]\r\nK=v\r\nL=w\r\n") + '\0', Raw("plain.ini"));
  // A coder taken away leaves the text plain whatever the flag says.
  h->SetCoder(nullptr);
  h->Save();
  EXPECT_EQ(std::string("[S]\r\nK=v\r\nL=w\r\n") + '\0', Raw("plain.ini"));
}

TEST_F(IniTest, MissingAndEmptyFiles) {
  struct Case {
    const char* name;
    IniOptions options;
    const char* file;
    std::optional<std::string> content;  // none: the file is absent
    int code;
  };
  // Tolerating a missing file does not cover one of length 0, which raises 2. An empty settings
  // file is valid only with its closing zero, as in the last case.
  const std::vector<Case> cases = {
      {"missing file", IniHandler::DefaultOptions(), "m.ini", std::nullopt, 550},
      {"missing file tolerated beside an existing directory", IniOptions() << ihAllowMissingFile, "m.ini", std::nullopt,
       0},
      {"missing directory is not tolerated alone", IniOptions() << ihAllowMissingFile, "no/m.ini", std::nullopt, 550},
      {"missing directory tolerated with directory creation", IniOptions() << ihAllowMissingFile << ihCreateDirs,
       "no/m.ini", std::nullopt, 0},
      {"file of length 0", IniOptions() << ihAllowMissingFile, "e.ini", std::string(), 2},
      {"file holding only the zero byte", IniOptions(), "z.ini", std::string(1, '\0'), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what an earlier case left under the same name. Removing a file that is not there is
    // no error, even when its folder is missing too.
    fs::remove(Path(c.file));
    if (c.content) WriteRaw(c.file, *c.content);
    int code = 0;
    try {
      Handler h = Plain(c.file, c.options);
      EXPECT_TRUE(h->GetSections().empty());
    } catch (const QelExceptBase& e) {
      code = e.GetCode();
      if (code == 550) {
        // The cast is to a reference, so an exception of another class would throw std::bad_cast
        // and fail the test. The path must be the failure's only argument.
        EXPECT_EQ(StrVector(Path(c.file)), dynamic_cast<const QelExceptBaseArg&>(e).GetArgs());
      }
    }
    EXPECT_EQ(c.code, code);
  }
  // Two folder levels are missing here. They have to exist by the time Save has written the file.
  Handler h = Plain("deep/er/m.ini", IniOptions() << ihAllowMissingFile << ihCreateDirs);
  h->SetValue("s", "k", "v");
  h->Save();
  EXPECT_EQ(std::string("[s]\r\nk=v\r\n") + '\0', Raw("deep/er/m.ini"));
}

TEST_F(IniTest, ValuesMissingEntriesAndDefaults) {
  WriteRaw("v.ini", "[s]\r\nk=v\r\nempty=\r\n");
  Handler strict = Plain("v.ini", IniHandler::DefaultOptions());
  // Names are still folded, but nothing asks for sections or keys to exist, so a missing key gives
  // an empty value and no failure.
  Handler lenient = Plain("v.ini", IniOptions() << ihUpperCase);
  struct Case {
    const char* name;
    // Borrowed from strict and lenient above, which outlive the table.
    IniHandler* handler;
    const char *section, *key, *def;
    std::string value;
    int code;
  };
  // An empty default counts as no default: the missing key "none" gives "d" with the default "d",
  // but raises 552 with "". A key that is present with an empty value is no failure.
  const std::vector<Case> cases = {
      {"present", strict.get(), "s", "k", "", "v", 0},
      {"names in any case", strict.get(), "S", "K", "", "v", 0},
      {"present but empty", strict.get(), "s", "empty", "", "", 0},
      {"missing key with default", strict.get(), "s", "none", "d", "d", 0},
      {"missing section with default", strict.get(), "none", "k", "d", "d", 0},
      {"missing section without default", strict.get(), "none", "k", "", "", 551},
      {"missing key without default", strict.get(), "s", "none", "", "", 552},
      {"missing key, not required", lenient.get(), "s", "none", "", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string value;
    EXPECT_EQ(c.code, Catch([&] { value = c.handler->GetValue(c.section, c.key, c.def); }).code);
    EXPECT_EQ(c.value, value);
  }
  IniKeyValues pairs;
  // The mask is folded like the names, so "e*" matches the stored EMPTY and leaves K out.
  EXPECT_TRUE(strict->GetKeys("s", "e*", pairs));
  EXPECT_EQ((IniKeyValues{{"EMPTY", ""}}), pairs);
  EXPECT_EQ(551, Catch([&] { strict->GetKeys("none", "*", pairs); }).code);
  // The map still held EMPTY from the call before, so this shows that the failing call cleared it.
  EXPECT_TRUE(pairs.empty());
  EXPECT_FALSE(lenient->GetKeys("none", "*", pairs));
  EXPECT_TRUE(strict->HasKey("s", "K"));
  EXPECT_FALSE(strict->HasSection("none"));
}

TEST_F(IniTest, AutoSyncReadsAndWritesTheFileEveryTime) {
  WriteRaw("a.ini", "; comment\r\n[s]\r\nk=1\r\n");
  Handler h = Plain("a.ini", IniHandler::DefaultOptions());
  WriteRaw("a.ini", "[s]\r\nk=2\r\n");  // changed behind the handler's back
  // The handler loaded 1 when it was created. Getting 2 means that GetValue read the file again.
  EXPECT_EQ("2", h->GetValue("s", "k", ""));
  // The comment line and the small letters are put back so that a rewrite can be seen: it drops
  // the first and capitalises the names.
  WriteRaw("a.ini", "; comment\r\n[s]\r\nk=2\r\n");
  h->Load();
  h->DeleteSection("missing");  // still rewrites the file
  EXPECT_EQ(std::string("[S]\r\nK=2\r\n") + '\0', Raw("a.ini"));
  h->DeleteKey("s", "k");
  // A section that loses its last key here is still written as a bare section line, unlike a
  // section without keys met while reading.
  EXPECT_EQ(std::string("[S]\r\n") + '\0', Raw("a.ini"));
}

TEST_F(IniTest, ValuesWithLineBreaksAreRefused) {
  WriteRaw("b.ini", "[s]\r\nk=1\r\n");
  Handler h = Plain("b.ini", IniHandler::DefaultOptions());
  EXPECT_EQ(12, Catch([&] { h->SetValue("s", "k", "two\r\nlines"); }).code);
  EXPECT_EQ(12, Catch([&] { h->SetValue("s", "k", "x\ny"); }).code);
  // Byte for byte what was written above. Any rewrite would show as capital names and a closing
  // zero, so the refusal came before the file was touched.
  EXPECT_EQ("[s]\r\nk=1\r\n", Raw("b.ini"));
}

TEST_F(IniTest, ALockedOrShortReadIsAnErrorNeverAnEmptyFile) {
  WriteRaw("l.ini", "[s]\r\nk=keep\r\n");
  const uint32_t length = uint32_t(Raw("l.ini").size());
  // No automatic reading here, so the value checked after the failed Load comes from memory. The
  // missing-file option is on to show that a failed read is not taken for a missing file.
  Handler h = Plain("l.ini", IniOptions() << ihAllowMissingFile << ihMustExist);
  // Sharing for reading and writing lets the handler open the file, so that it fails at reading
  // the locked bytes and not at opening.
  win::HANDLE locker = win::CreateFileA(Path("l.ini").c_str(), win::GENERIC_READ,
                                        win::FILE_SHARE_READ | win::FILE_SHARE_WRITE, win::OPEN_EXISTING, 0);
  ASSERT_TRUE(win::LockFile(locker, 0, length));
  EXPECT_EQ(701, Catch([&] { h->Load(); }).code);
  EXPECT_EQ("keep", h->GetValue("s", "k", ""));  // content untouched
  Handler autoSync(nullptr);
  EXPECT_EQ(701, Catch([&] { autoSync = Plain("l.ini", IniHandler::DefaultOptions()); }).code);
  // Closing the handle ends the lock, which has to happen before the raw read below.
  win::CloseHandle(locker);
  EXPECT_EQ("[s]\r\nk=keep\r\n", Raw("l.ini"));
}

TEST_F(IniTest, SaveReplacesTheFileAtomicallyAndPrivately) {
  struct Case {
    const char* file;
    const char* temp;
  };
  // The ending is cut at the last dot of the whole path, so "/a.d/Stavelo" becomes "/a.tmp"; a
  // path without a dot just gets ".tmp" added.
  const std::vector<Case> names = {
      {".\\Stavelo.ini", ".\\Stavelo.tmp"},
      {"/a.d/Stavelo", "/a.tmp"},
      {"noext", "noext.tmp"},
  };
  for (const auto& n : names) EXPECT_EQ(n.temp, IniHandlerEx::TempName(n.file)) << n.file;

  Handler h = Coded("Stavelo.ini", IniOptions() << ihAllowMissingFile);
  h->SetValue("s", "k", "first");
  h->Save();
  struct stat st {};
  ASSERT_EQ(0, stat(Path("Stavelo.ini").c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);

  // Another account that can write the folder planted the temporary name, and the settings file
  // itself: neither is written into, and the saved file is ours and private.
  ASSERT_NE(-1, qeltest::PlantForeignFile(Path("Stavelo.tmp")));
  h->SetValue("s", "k", "second");
  h->Save();
  // The planted bytes are unchanged, so Save wrote to some other temporary name instead of opening
  // this one.
  EXPECT_EQ("planted", Raw("Stavelo.tmp"));
  EXPECT_TRUE(qeltest::IsPrivateFile(Path("Stavelo.ini")));
  EXPECT_EQ("second", Coded("Stavelo.ini", IniHandler::DefaultOptions())->GetValue("s", "k", ""));
  // Must go before the check at the end of the test, which accepts no name with ".tmp" in the
  // folder.
  fs::remove(Path("Stavelo.tmp"));
  ASSERT_NE(-1, qeltest::PlantForeignFile(Path("Stavelo.ini")));
  h->Save();
  EXPECT_TRUE(qeltest::IsPrivateFile(Path("Stavelo.ini")));
  EXPECT_EQ("second", Coded("Stavelo.ini", IniHandler::DefaultOptions())->GetValue("s", "k", ""));
  // A read-only settings file is replaced all the same.
  ASSERT_TRUE(win::SetFileAttributesA(Path("Stavelo.ini").c_str(), win::FILE_ATTRIBUTE_READONLY));
  h->Save();
  EXPECT_EQ("second", Coded("Stavelo.ini", IniHandler::DefaultOptions())->GetValue("s", "k", ""));
  // No temporary file stays behind.
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".tmp")) << entry.path();
}

TEST_F(IniTest, SymbolicLinksAreNotFollowed) {
  WriteRaw("real.ini", "[s]\r\nk=v\r\n");
  fs::create_symlink(Path("real.ini"), Path("link.ini"));
  // The link's target exists and is readable, so 550 comes from the link itself, and the
  // missing-file option does not soften it.
  EXPECT_EQ(550, Catch([&] { Plain("link.ini", IniOptions() << ihAllowMissingFile); }).code);
  Handler h = Plain("fresh.ini", IniOptions() << ihAllowMissingFile);
  fs::create_symlink(Path("elsewhere2"), Path("fresh.tmp"));
  h->SetValue("s", "k", "v");
  h->Save();  // the temporary file is a new one of its own
  // Writing through the link at the temporary name would have created its target.
  EXPECT_FALSE(fs::exists(Path("elsewhere2")));
  EXPECT_TRUE(qeltest::IsPrivateFile(Path("fresh.ini")));
  // Created before the link exists, so that opening succeeds and only Save meets the link.
  Handler linked = Plain("saved-link.ini", IniOptions() << ihAllowMissingFile);
  fs::create_symlink(Path("elsewhere3"), Path("saved-link.ini"));
  linked->SetValue("s", "k", "v");
  EXPECT_EQ(702, Catch([&] { linked->Save(); }).code);
  EXPECT_FALSE(fs::exists(Path("elsewhere3")));
}

// A process killed in the middle of saving leaves the old or the new file, never none.
TEST_F(IniTest, KilledSaverLeavesAWholeFile) {
  // Padding of 200000 bytes makes each save take longer, so that the kill has a better chance to
  // fall inside one.
  const std::string big(200000, 'x');
  {
    Handler h = Coded("k.ini", IniOptions() << ihAllowMissingFile);
    h->SetValue("s", "v", "0");
    h->SetValue("s", "pad", big);
    h->Save();
  }
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    int up[2];
    ASSERT_EQ(0, pipe(up));
    const pid_t pid = fork();
    if (pid == 0) {
      Handler h = Coded("k.ini", IniOptions());
      // The loop has no end, so the child never returns into the test framework; the parent's
      // SIGKILL is what stops it.
      for (int i = 1;; ++i) {
        h->SetValue("s", "v", std::to_string(i % 2));
        h->Save();
        // One byte after the first complete save tells the parent that the child is now saving
        // over and over.
        if (i == 1) (void)!write(up[1], "s", 1);
      }
    }
    char started = 0;
    ASSERT_EQ(1, read(up[0], &started, 1));
    // The kill comes 0 to 7500 microseconds after that signal, 1500 later each round, to hit
    // different moments of a save.
    usleep(useconds_t(round * 1500));
    kill(pid, SIGKILL);
    // The child must be gone before the file is checked, or the check could race with a save still
    // running.
    waitpid(pid, nullptr, 0);
    close(up[0]);
    close(up[1]);
    Handler check = Coded("k.ini", IniHandler::DefaultOptions());
    const std::string v = check->GetValue("s", "v", "");
    EXPECT_TRUE(v == "0" || v == "1") << v;
    // The value alone could survive in a cut file. The full padding shows that the whole file is
    // from one save.
    EXPECT_EQ(big, check->GetValue("s", "pad", ""));
  }
}

}  // namespace
