// The creation tool makes a station file from the compiled schema of db/: private to its owner,
// every own database openable, the system database listing every database by number from its
// seed, the first user with a password that was never built in, and an existing file never
// overwritten.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "DbSchema/NOXKALAP.h"
#include "QelTest.h"
#include "TestStation.h"
#include "qeldbcli.h"

// Starts the creation tool as a child process and judges it by its exit status, its messages and
// the station file it leaves. RunTool collects both output streams through pipes, while
// RunToolOnTerminal gives the tool a terminal, so that its password prompts can be answered. The
// child inherits this process's environment, so a test sets the password variable before the
// start. Afterwards the tests log in through the library or read the file directly with SQLite.
// Here status 2 goes with refused arguments, passwords or input files, and 1 with a station that
// exists already or a seed record that is refused.
extern char** environ;

namespace {

// Runs the tool with the arguments, input from /dev/null; its exit status, its output in `out`
// and its messages in `err`.
int RunTool(std::vector<std::string> args, std::string* out = nullptr, std::string* err = nullptr) {
  std::string tool = QELDB_CREATE_TOOL;
  // The pointers refer into tool and args, so both must live, unchanged, until the spawn has
  // returned. The closing null pointer ends the list, as the call requires.
  std::vector<char*> argv{tool.data()};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int outFds[2], errFds[2];
  if (pipe(outFds) != 0) return -1;
  if (pipe(errFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With an empty input the tool can't wait for typing, so a run that unexpectedly asks for
  // something ends instead of hanging the test.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errFds[1], 2);
  posix_spawn_file_actions_addclose(&actions, outFds[0]);
  posix_spawn_file_actions_addclose(&actions, errFds[0]);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to give up its write ends before it reads. A pipe reports its end only when no
  // writer is left, so with these still open the reads below would wait forever.
  close(outFds[1]);
  close(errFds[1]);
  // The tool says little, so reading one pipe to its end before the other cannot block it.
  auto drain = [](int fd) {
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(fd);
    return text;
  };
  const std::string outText = drain(outFds[0]);
  const std::string errText = drain(errFds[0]);
  // The result of the spawn is looked at only here, after both pipes are read and closed. If no
  // child was started, no writer exists, the reads end at once with empty text, and there is no
  // process to wait for.
  if (spawned != 0) return -1;
  if (out) *out = outText;
  if (err) *err = errText;
  int status = 0;
  waitpid(pid, &status, 0);
  // A tool ended by a signal has no exit status. It gives -1, which can't be mistaken for the
  // tool's own 0, 1 or 2.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Names the test user as the first user but gives no password, so the caller must set
// STAVELO_ADMIN_PASSWORD first.
int RunToolOn(const std::string& file) { return RunTool({"--admin", qeldbtest::kUser, file}); }

}  // namespace

// Goes through the whole life of one file: created, checked for its mode, opened through the
// library, its database list read back, and then offered to the tool a second time.
TEST(StationFile, TheToolCreatesAStationOnceAndPrivately) {
  qeltest::EnvGuard env;
  env.Set("STAVELO_ADMIN_PASSWORD", qeldbtest::kPassword);
  char dir[] = "/tmp/qdbXXXXXX";
  ASSERT_NE(nullptr, mkdtemp(dir));
  const std::string file = std::string(dir) + "/st.db";
  ASSERT_EQ(0, RunToolOn(file));
  struct stat st {};
  ASSERT_EQ(0, stat(file.c_str(), &st));
  // Only the permission bits are compared. The mask drops the file type that st_mode also carries.
  EXPECT_EQ(0600u, st.st_mode & 0777);

  int32_t conn = 0;
  ASSERT_EQ(0, CreateDbHandler(&conn));
  const std::vector<uint8_t> block = qeldbtest::UserBlock(file);
  ASSERT_EQ(0, InitUserEx(conn, block.data()));
  EXPECT_EQ(0, OpenDbEx(conn, 19, "SYSDB"));
  EXPECT_EQ(0, OpenDbEx(conn, 21, "NoxKAlap"));
  EXPECT_EQ(10003, OpenDbEx(conn, 0, "AutoData"));  // another product's database

  // TABLESPACE is record 10000 of SYSDB: NAME c31, DBID l, then the four version numbers.
  void* rows = nullptr;
  // The records come back as one packed block of size bytes. A record takes 31 bytes of name, 4 of
  // number and four version numbers of 4 bytes, so 31 + 4 + 16 = 51, and the loop stops before an
  // incomplete record.
  int32_t size = 0;
  ASSERT_EQ(0, GetAllRec(conn, 19, 10000, &size, &rows));
  std::map<std::string, int32_t> listed;
  for (int32_t off = 0; off + 51 <= size; off += 51) {
    const char* rec = static_cast<const char*>(rows) + off;
    int32_t id = 0;
    // The number starts at offset 31, which is not a multiple of four, so it is copied out rather
    // than read through an int32_t pointer.
    std::memcpy(&id, rec + 31, 4);
    // The name fills up to 31 bytes and needs no closing zero, hence strnlen with the field's
    // width.
    listed[std::string(rec, strnlen(rec, 31))] = id;
  }
  FreePtr(rows);
  EXPECT_EQ(19, listed["SYSDB"]);
  EXPECT_EQ(21, listed["NOXKALAP"]);
  // Reading a missing key with [] would insert it with 0, the very value expected here. The count
  // makes a missing entry show as -1, so the check passes only if the database is listed with
  // number 0.
  EXPECT_EQ(0, listed.count("AUTODATA") ? listed["AUTODATA"] : -1);
  FreeDbHandler(conn);

  // A second run refuses the existing file and leaves it alone.
  const auto before = std::filesystem::file_size(file);
  // The size is taken after the handle is freed, so the library's own writes can't fall between
  // the two measurements.
  EXPECT_EQ(1, RunToolOn(file));
  EXPECT_EQ(before, std::filesystem::file_size(file));
  std::filesystem::remove_all(dir);
}

// Runs the tool on a terminal of its own, typing the lines as a person would; its exit status and
// everything it wrote to the terminal.
int RunToolOnTerminal(std::vector<std::string> args, const std::vector<std::string>& lines, std::string* screen) {
  std::string tool = QELDB_CREATE_TOOL;
  std::vector<char*> argv{tool.data()};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int master = -1;
  // The child gets the new terminal as its input, output and error output, so the screen text
  // holds prompts and messages together, in the order they were written.
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) return -1;
  if (pid == 0) {
    execve(tool.c_str(), argv.data(), environ);
    // If the tool can't be started, the child must leave here at once. Returning would let a
    // second copy of the test program run on.
    _exit(127);
  }
  size_t next = 0;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    // Ten seconds without output end the loop, so a silent tool can't hold up the test without
    // limit. The usual end is the read below, which fails or returns 0 once the tool has closed
    // the terminal.
    if (poll(&p, 1, 10000) <= 0) break;
    char buf[256];
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    screen->append(buf, static_cast<size_t>(n));
    // Each prompt ends with ": "; answer it with the next line.
    if (next < lines.size() && screen->size() >= 2 && screen->compare(screen->size() - 2, 2, ": ") == 0) {
      // The tool turns echo off after its prompt and drops what was typed before that.
      termios mode{};
      // Waits until echo is off, looking every 10 ms up to 500 times, so about five seconds at
      // most. A line sent earlier would be dropped by the tool, and the terminal would show the
      // password on the screen.
      for (int i = 0; i < 500 && tcgetattr(master, &mode) == 0 && (mode.c_lflag & ECHO) != 0; ++i) usleep(10000);
      const std::string line = lines[next++] + "\n";
      if (write(master, line.data(), line.size()) < 0) break;
    }
  }
  // Closing the master side hangs up the terminal. A tool still waiting for input after a timeout
  // gets that signal, so the wait below doesn't normally last.
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Covers both outcomes of the double prompt on the same path. The first run must leave no file, or
// the second would be refused because the file exists.
TEST(StationFile, TwoDifferentPasswordsAtTheTerminalAreReportedOnce) {
  qeltest::TempDir dir("qdb");
  qeltest::EnvGuard env;
  // The variable has to be absent, since a password given there would leave nothing to ask for at
  // the terminal.
  env.Set("STAVELO_ADMIN_PASSWORD", nullptr);
  std::string screen;
  EXPECT_EQ(2, RunToolOnTerminal({dir.Path("s.db")}, {"Egyik-1", "Masik-2"}, &screen));
  EXPECT_NE(std::string::npos, screen.find("the two passwords differ")) << screen;
  EXPECT_EQ(std::string::npos, screen.find("the password must have")) << screen;
  EXPECT_EQ(std::string::npos, screen.find("Egyik-1")) << "typed without echo";
  EXPECT_FALSE(std::filesystem::exists(dir.Path("s.db")));

  screen.clear();
  EXPECT_EQ(0, RunToolOnTerminal({dir.Path("s.db")}, {"Egyik-1", "Egyik-1"}, &screen)) << screen;
  int32_t c = 0;
  // Without --admin the first user is ADMIN. The password was typed as Egyik-1 and is given here
  // in capitals, the way the login dialog would send it.
  EXPECT_EQ(0, qeldbtest::Login(dir.Path("s.db"), "ADMIN", "EGYIK-1", &c));
  FreeDbHandler(c);
}

// The first half reads the usage text that a run without arguments prints. The second gives a
// valid password with an unusable security code, so the code alone is the reason for the refusal.
TEST(StationFile, TheUsageSaysHowThePasswordIsGivenAndUnusableCodesAreNamed) {
  std::string err;
  EXPECT_EQ(2, RunTool({}, nullptr, &err));
  for (const char* said : {"STAVELO_ADMIN_PASSWORD", "typed twice", "made up and printed once"})
    EXPECT_NE(std::string::npos, err.find(said)) << said << " in " << err;

  qeltest::TempDir dir("qdb");
  qeltest::EnvGuard env;
  env.Set("STAVELO_ADMIN_PASSWORD", "Jelszo-1");
  env.Set("STAVELO_SECURITY_CODE", "abc");
  EXPECT_EQ(2, RunTool({dir.Path("s.db")}, nullptr, &err));
  EXPECT_NE(std::string::npos, err.find("SecurityCode")) << err;
  EXPECT_EQ(std::string::npos, err.find("abc")) << "the value is never shown";
  EXPECT_FALSE(std::filesystem::exists(dir.Path("s.db")));
}

// Compares the two sources of the first password: given in the variable, where nothing is printed,
// and made up by the tool, where the output is the only place to learn it.
TEST(StationFile, TheFirstUsersPasswordIsGivenOrMadeUpAndShownOnce) {
  qeltest::TempDir dir("qdb");
  qeltest::EnvGuard env;
  // Returns the library's login code, 0 for a good password and 10068 for a wrong one. The handle
  // is freed in either case.
  auto login = [&](const std::string& file, const std::string& user, const std::string& password) {
    int32_t c = 0;
    const int32_t rc = qeldbtest::Login(file, user, password, &c);
    FreeDbHandler(c);
    return rc;
  };

  env.Set("STAVELO_ADMIN_PASSWORD", "Adott-Jelszo");
  std::string out;
  ASSERT_EQ(0, RunTool({dir.Path("given.db")}, &out));
  EXPECT_EQ("", out) << "a given password is never printed";
  EXPECT_EQ(0, login(dir.Path("given.db"), "ADMIN", "ADOTT-JELSZO"));
  EXPECT_EQ(10068, login(dir.Path("given.db"), "ADMIN", "MAS"));

  env.Set("STAVELO_ADMIN_PASSWORD", nullptr);
  ASSERT_EQ(0, RunTool({"--admin", "Fonok", dir.Path("made.db")}, &out));
  const std::string prefix = "The password of Fonok: ";
  ASSERT_EQ(0u, out.rfind(prefix, 0)) << out;
  // Cuts the fixed prefix and the line end. For Fonok the prefix has 23 characters, so an output
  // of 36 gives 36 - 23 - 1 = 12 characters of password.
  const std::string password = out.substr(prefix.size(), out.size() - prefix.size() - 1);
  EXPECT_EQ(12u, password.size());
  EXPECT_EQ(std::string::npos, password.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"));
  EXPECT_EQ(0, login(dir.Path("made.db"), "FONOK", password));

  // One byte over the limit of 31, so this is the shortest name that must be refused.
  EXPECT_EQ(2, RunTool({"--admin", std::string(32, 'N'), dir.Path("long.db")})) << "a name over 31 bytes";
  EXPECT_FALSE(std::filesystem::exists(dir.Path("long.db")));
}

// The login dialog takes 15 characters and types every letter as a capital: a first password it
// could not take would keep the first user out of the new station for good.
TEST(StationFile, AFirstPasswordTheLoginDialogCannotTakeIsRefusedWithTheDialogsRule) {
  qeltest::TempDir dir("qdb");
  qeltest::EnvGuard env;
  struct Case {
    const char* name;
    std::string password;  // UTF-8, as the environment gives it
  };
  const std::vector<Case> cases = {
      {"sixteen characters", "ABCDEFGHIJKLMNOP"},
      {"thirty-one characters", std::string(31, 'A')},
      {"a small accented letter", "jelsz\xC3\xB3"},
      {"a tab", "JELSZO\t1"},
  };
  // All cases use the same path, which works because each refusal must leave no file there.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    env.Set("STAVELO_ADMIN_PASSWORD", c.password.c_str());
    std::string err;
    EXPECT_EQ(2, RunTool({dir.Path("s.db")}, nullptr, &err));
    EXPECT_NE(std::string::npos, err.find("login dialog")) << err;
    EXPECT_NE(std::string::npos, err.find("15 characters")) << err;
    EXPECT_EQ(std::string::npos, err.find(c.password)) << "the password is never shown";
    EXPECT_FALSE(std::filesystem::exists(dir.Path("s.db")));
  }
  // What the dialog takes: 15 characters, small letters a-z, capitals with accents, blanks.
  env.Set("STAVELO_ADMIN_PASSWORD", "kis \xC3\x81 NAGY-12");
  ASSERT_EQ(0, RunTool({dir.Path("s.db")}));
  int32_t c = 0;
  // The variable held the accented capital as the two UTF-8 bytes C3 81, while the library is
  // given the single Windows-1250 byte C1. The login succeeds only if the tool converted the
  // password before storing it, and raised kis to KIS.
  EXPECT_EQ(0, qeldbtest::Login(dir.Path("s.db"), "ADMIN", "KIS \xC1 NAGY-12", &c));
  FreeDbHandler(c);
}

// A home on another disk, reached through a link (/home -> /var/home): the folders above the
// station may be links; only the files the library makes beside it, and the station file
// itself, may not.
TEST(StationFile, AStationUnderALinkedFolderIsCreatedAndOpened) {
  struct Case {
    const char* name;
    std::vector<const char*> links;  // each a link to the folder made before it
  };
  const std::vector<Case> cases = {
      {"the folder reached through a link", {"link"}},
      {"through a link to a link", {"link", "link2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qeltest::TempDir dir("qdb");
    qeltest::EnvGuard env;
    env.Set("STAVELO_ADMIN_PASSWORD", qeldbtest::kPassword);
    std::filesystem::create_directory(dir.Path("real"));
    std::string target = dir.Path("real");
    // Each link points to the previous target, so the second case gives link2 -> link -> real, and
    // the station is addressed through the last one.
    for (const char* link : c.links) {
      std::filesystem::create_directory_symlink(target, dir.Path(link));
      target = dir.Path(link);
    }
    const std::string file = target + "/st.db";
    std::string err;
    ASSERT_EQ(0, RunTool({"--admin", qeldbtest::kUser, file}, nullptr, &err)) << err;
    int32_t conn = 0;
    EXPECT_EQ(0, qeldbtest::Login(file, qeldbtest::kUser, qeldbtest::kPassword, &conn));
    EXPECT_EQ(0, OpenDbEx(conn, 21, "NoxKAlap"));
    // Taking a record lock makes the library use its files beside the station, whose modes are
    // checked below.
    EXPECT_EQ(0, LockRecord(conn, 21, 10001, 7)) << "the lock files beside it work";
    FreeDbHandler(conn);
    // The files are looked up in the real folder, not through the link, which shows that they were
    // created where the links lead.
    for (const char* side : {"/st.db", "/st.db-locks", "/st.db-lockowners"})
      EXPECT_TRUE(qeltest::IsPrivateFile(dir.Path("real") + side)) << side;
  }
}

// A link where the library makes its own file is refused, naming the file and why.
TEST(StationFile, ALinkInPlaceOfAFileTheLibraryMakesIsRefusedByName) {
  struct Case {
    const char* name;
    const char* suffix;
  };
  const std::vector<Case> cases = {{"the lock table", "-locks"}, {"the owners file", "-lockowners"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qeldbtest::TempStation station;
    // Making the station may have left these files behind. They must go first, because a symbolic
    // link can't be created under a name that is taken.
    for (const char* s : {"-locks", "-locks-wal", "-locks-shm", "-lockowners"})
      std::remove((station.Path() + s).c_str());
    const std::string side = station.Path() + c.suffix;
    // The link gets an existing target, so the refusal is due to the link itself and not to a
    // target that is missing.
    std::ofstream(station.Dir() + "/elsewhere").flush();
    std::filesystem::create_symlink(station.Dir() + "/elsewhere", side);
    int32_t conn = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(10006, qeldbtest::Connect(station.Path(), &conn));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find(side)) << err;
    EXPECT_NE(std::string::npos, err.find("symbolic link")) << err;
    // The handle was created before the refusal, so it has to be freed although the connection
    // failed.
    FreeDbHandler(conn);
  }
}

// Reads the schema straight from the file with plain SQLite, without the library, and compares
// names, types and indexes with what the test DDL declares.
TEST(StationFile, TablesAndIndexesFollowTheDictionary) {
  qeldbtest::TempStation station;
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(station.Path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr));
  // Returns the first column of every row as text. A statement that can't be prepared gives an
  // empty list, which fails the comparisons with expected rows.
  auto column = [&](const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return rows;
    while (sqlite3_step(s) == SQLITE_ROW) rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return rows;
  };
  // The row id first; groups and compound keys are no columns; raw text is a blob.
  EXPECT_EQ((std::vector<std::string>{"$REC", "N_ID", "N_ROVID", "N_UROVID", "N_UHOSSZU", "N_CIM", "N_VALOS", "N_DUPLA",
                                      "N_JEL", "N_NYERS", "N_MEGJ"}),
            column("SELECT name FROM pragma_table_info('QDBTEST$SZAMOK')"));
  EXPECT_EQ((std::vector<std::string>{"INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "REAL", "REAL",
                                      "TEXT", "BLOB", "TEXT"}),
            column("SELECT type FROM pragma_table_info('QDBTEST$SZAMOK')"));
  EXPECT_EQ((std::vector<std::string>{"$REC", "E_ID", "E_A", "E_B"}),
            column("SELECT name FROM pragma_table_info('QDBTEST$EGYEDI')"));
  struct Index {
    const char* name;
    const char* unique;
    std::vector<std::string> columns;
  };
  const std::vector<Index> indexes = {
      {"QDBTEST$SZOVEG$SZ_ID", "1", {"SZ_ID"}},
      {"QDBTEST$SZOVEG$SZ_NEV", "0", {"SZ_NEV"}},
      {"QDBTEST$TETEL$T_PAR", "0", {"T_CSOP", "T_NEV"}},
      {"QDBTEST$EGYEDI$E_AB", "1", {"E_A", "E_B"}},
  };
  for (const Index& i : indexes) {
    SCOPED_TRACE(i.name);
    // The expected list has one entry, so this checks two things: the index exists exactly once,
    // and its unique flag is right.
    EXPECT_EQ(std::vector<std::string>{i.unique},
              column(std::string("SELECT l.\"unique\" FROM sqlite_master m, pragma_index_list(m.name) l "
                                 "WHERE m.type='table' AND l.name='") +
                     i.name + "'"));
    // The columns come in index order. For T_PAR that means T_CSOP before T_NEV, so a compound key
    // with its parts swapped would fail.
    EXPECT_EQ(i.columns, column(std::string("SELECT name FROM pragma_index_info('") + i.name + "')"));
  }
  EXPECT_TRUE(column("SELECT name FROM sqlite_master WHERE type='index' AND name LIKE '%T_MENNY%'").empty())
      << "a field that is no key has no index";
  sqlite3_close(db);
}

TEST(StationFile, TheToolLoadsEachSeedFileWholeOrNotAtAll) {
  qeltest::TempDir dir("qdb");
  qeltest::EnvGuard env;
  env.Set("STAVELO_ADMIN_PASSWORD", qeldbtest::kPassword);
  const std::string good = QELDB_TEST_SEEDS "/NOXKALAP.cimek.seed";
  const std::string repeating = QELDB_TEST_SEEDS "/NOXKALAP.cim-ismetles.seed";
  const std::string file = dir.Path("st.db");
  ASSERT_EQ(0, RunToolOn(file));

  // Into an existing station: the first file goes in, the second is refused whole.
  std::string err;
  // Status 1 covers the run as a whole, although the first seed file stays loaded. The rows read
  // below prove both halves: C1 and C2 from the first file are there and nothing from the second.
  EXPECT_EQ(1, RunTool({"--admin", qeldbtest::kUser, "--seed", good, "--seed", repeating, file}, nullptr, &err));
  EXPECT_NE(std::string::npos, err.find(repeating + ":5: CIM_ID: the value of a unique key is taken already")) << err;
  int32_t conn = 0;
  ASSERT_EQ(0, qeldbtest::Login(file, qeldbtest::kUser, qeldbtest::kPassword, &conn));
  ASSERT_EQ(0, OpenDbEx(conn, dbs::noxkalap::kDbNumber, "NOXKALAP"));
  void* rows = nullptr;
  int32_t size = 0;
  ASSERT_EQ(0, GetAllRec(conn, dbs::noxkalap::kDbNumber, dbs::noxkalap::CIMEK::kRecNo, &size, &rows));
  std::map<std::string, std::string> towns;
  for (int32_t off = 0; off + static_cast<int32_t>(sizeof(dbs::noxkalap::CIMEK)) <= size;
       off += static_cast<int32_t>(sizeof(dbs::noxkalap::CIMEK))) {
    dbs::noxkalap::CIMEK rec;
    // Copying into a local record avoids relying on the alignment of the returned buffer.
    std::memcpy(&rec, static_cast<const char*>(rows) + off, sizeof rec);
    towns[rec.CIM_ID] = rec.CIM_TELEPULES;
  }
  FreePtr(rows);
  FreeDbHandler(conn);
  EXPECT_EQ((std::map<std::string, std::string>{{"C1", "Győr"}, {"C2", "Budapest"}}), towns);

  // A new station whose seed is refused is not left behind, nor anything beside it.
  EXPECT_EQ(1,
            RunTool({"--admin", qeldbtest::kUser, "--seed", good, "--seed", good, dir.Path("new.db")}, nullptr, &err));
  EXPECT_NE(std::string::npos, err.find(good + ":5: CIM_ID: the value of a unique key is taken already")) << err;
  // The search for the prefix at position 0 also catches companion files whose names begin with
  // the station's, such as new.db-locks.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Dir()))
    EXPECT_NE(0u, entry.path().filename().string().rfind("new.db", 0)) << entry.path();

  EXPECT_EQ(2, RunTool({"--seed", dir.Path("nincs.seed"), file})) << "a seed file that cannot be read";
  EXPECT_EQ(1, RunToolOn(file)) << "an existing station without seed files";
}

TEST(StationFile, AWorkshopStationGetsACompanyRecordAndFaultyCarDataAreRefusedBeforeAnything) {
  qeltest::TempDir dir("qdb");
  qeltest::EnvGuard env;
  env.Set("STAVELO_ADMIN_PASSWORD", qeldbtest::kPassword);
  // Gives -1 if the file can't be opened or the query fails, so neither is taken for a station
  // with no company record. The callback ends in 0 because any other value would make SQLite stop
  // with an error.
  auto companyRows = [](const std::string& file) {
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
      sqlite3_exec(
          db, "SELECT count(*) FROM qeldb_company WHERE second = 1 AND text1 <> ''",
          [](void* n, int, char** v, char**) { return *static_cast<int*>(n) = std::atoi(v[0]), 0; }, &rows, nullptr);
    sqlite3_close(db);
    return rows;
  };
  ASSERT_EQ(0, RunTool({"--admin", qeldbtest::kUser, "--workshop=6", dir.Path("w.db")}));
  EXPECT_EQ(1, companyRows(dir.Path("w.db")));
  ASSERT_EQ(0, RunToolOn(dir.Path("plain.db")));
  EXPECT_EQ(0, companyRows(dir.Path("plain.db"))) << "a station without the workshop keeps none";

  // The third line has fewer values than the line above it. The comment counts as a line too,
  // which is why the message must say values.txt:3:.
  dir.Make("bad/values.txt", "# a comment\nfactory 1 2 3 80\nown 1 2\n");
  dir.Make("novalues/x.seed", "database AUTODATA\n");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {"without the workshop", {"--car-data", dir.Path("bad")}, "usage"},
      {"version 7 has no catalogue", {"--workshop=7", "--car-data", dir.Path("bad")}, "usage"},
      {"a line without its value", {"--workshop", "--car-data", dir.Path("bad")}, "values.txt:3:"},
      {"no values file", {"--workshop", "--car-data", dir.Path("novalues")}, "cannot read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    args.push_back(dir.Path("cd.db"));
    std::string err;
    // Status 2 and the missing file together show that the car data are checked before the station
    // is created.
    EXPECT_EQ(2, RunTool(args, nullptr, &err));
    EXPECT_NE(std::string::npos, err.find(c.says)) << err;
    EXPECT_FALSE(std::filesystem::exists(dir.Path("cd.db")));
  }
}
