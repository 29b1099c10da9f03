// libhalcor.so loaded as the station loads it, on a fresh station file and a temporary data
// folder: sends stored and written, refused sends leaving nothing, the authority tool's reply
// installing the station, refused received files kept aside, and the bounded texts.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DbSchema/NOXKALAP.h"
#include "DbSchema/NOXKNAPLO.h"
#include "HalcorApi/HalcorApi.h"
#include "DataFolders.h"
#include "Halcor_p.h"
#include "MessageFile.h"
#include "QelCliStl/FncLoader.h"
#include "QelTest.h"
#include "QelUtils/TextCoder.h"
#include "RunTool.h"
#include "UserStation.h"
#include "Win/DataFolder.h"

namespace {

namespace fs = std::filesystem;
using dbs::noxkalap::CIMEK;
using dbs::noxkalap::PARTNER;
using dbs::noxknaplo::MEGYEKOD;
using dbs::noxknaplo::MESSAGESTORE;

// Drives the shared library through its C functions and checks the three places where a call
// leaves traces: the in and out folders, the message and partner tables, and the error and report
// texts. The fixture builds a temporary data folder with coded settings, opens a station with two
// databases and hands its connection to the library before each test. Replies come from running
// the authority's tool on a request the library has just written, so both sides of the format are
// exercised. The library is loaded once per process, so its report is cleared around every test.
const std::string kKey = "kulcs a beallitasokhoz abc";
const std::string kInstallation = "TK-0601";

// The field order must follow the initializer list in Halcor(), which fills the struct by
// position.
struct Lib {
  HalcorFn_EdiInit* init;
  HalcorFn_EdiKuldes* send;
  HalcorFn_EdiFogadas* receive;
  HalcorFn_EdiErrText* errText;
  HalcorFn_GetReportLineCount* lineCount;
  HalcorFn_GetReportLine* line;
  HalcorFn_ClearReport* clear;
  HalcorFn_GetNaploszam* logNumbers;
};

// The static local loads the library on first use and keeps it: the handle is never closed, so the
// function pointers stay valid for the whole run. All tests therefore share one library state.
const Lib& Halcor() {
  static const Lib lib = [] {
    // The sanitizer's copy of the library where the test run names it.
    const char* chosen = std::getenv("HALCOR_TEST_LIBRARY_UNDER_TEST");
    // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a test. A variable
    // that is set but empty falls back to the built-in path.
    void* h = dlopen(chosen != nullptr && *chosen != '\0' ? chosen : HALCOR_TEST_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) throw std::runtime_error(dlerror());
    auto bind = [&](const char* name) {
      void* p = dlsym(h, name);
      if (p == nullptr) throw std::runtime_error(name);
      return p;
    };
    return Lib{reinterpret_cast<HalcorFn_EdiInit*>(bind("EdiInit")),
               reinterpret_cast<HalcorFn_EdiKuldes*>(bind("EdiKuldes")),
               reinterpret_cast<HalcorFn_EdiFogadas*>(bind("EdiFogadas")),
               reinterpret_cast<HalcorFn_EdiErrText*>(bind("EdiErrText")),
               reinterpret_cast<HalcorFn_GetReportLineCount*>(bind("GetReportLineCount")),
               reinterpret_cast<HalcorFn_GetReportLine*>(bind("GetReportLine")),
               reinterpret_cast<HalcorFn_ClearReport*>(bind("ClearReport")),
               reinterpret_cast<HalcorFn_GetNaploszam*>(bind("GetNaploszam"))};
  }();
  return lib;
}

// Ends each line with a zero byte, the last one too: {"1234", "90"} becomes 8 bytes.
std::string Buffer(const std::vector<std::string>& lines) {
  std::string b;
  for (const std::string& l : lines) b.append(l).push_back('\0');
  return b;
}

using halcor::Get;
using halcor::Put;

// Fixture of one station: folders, settings, databases and connection, plus helpers that read back
// what the library wrote.
class HalcorStation : public ::testing::Test {
protected:
  void SetUp() override {
    qeltest::UseDataFolder(env, data.Dir(), kKey);
    WriteCoded("Stavelo.ini", "[Edi]\r\nEdiPath=" + data.Dir() + "/edi\r\nNoxIn=in\r\nNoxOut=out\r\n");
    WriteCoded("Edi.ini", "[common]\r\nTelepitoKod=" + kInstallation + "\r\n");
    fs::create_directories(Out());
    fs::create_directories(In());
    connection = station.Connection();
    // The county that the reply is resolved against: the installing test expects both new partners
    // to carry this row's MEK_ID.
    MEGYEKOD county{};
    Put(county.MEK_ID, "00000000000000000000006");
    Put(county.MEK_NEV, "Csongrád");
    Put(county.MEK_KOD, "06");
    ASSERT_EQ(0, New(22, MEGYEKOD::kRecNo, county));
    // Comes after the settings, folders and connection exist; the tests call the library right
    // after this.
    ASSERT_EQ(0, Halcor().init(connection));
    Halcor().clear();
  }
  void TearDown() override {
    // The report lives in the library, not in the fixture, and would otherwise reach the next
    // test.
    Halcor().clear();
    win::ResetDataFolder();
  }

  void WriteCoded(const std::string& name, const std::string& plain) {
    // Uses the same key as the data folder set up in SetUp.
    xTextCoder coder(kKey);
    data.Make(name, coder.Encode(plain));
  }
  std::string Out() const { return data.Path("edi/out"); }
  std::string In() const { return data.Path("edi/in"); }

  template <typename T>
  int32_t New(int32_t db, int32_t table, T& row) {
    void* p = &row;
    return FncLoader::Instance().pfNewRec(connection, db, table, sizeof(T), &p);
  }
  // Any code other than 0 gives an empty vector. The block belongs to the client, so it is copied
  // and then freed.
  template <typename T>
  std::vector<T> All(int32_t db, int32_t table) {
    int32_t size = 0;
    void* result = nullptr;
    std::vector<T> rows;
    if (FncLoader::Instance().pfGetAllRec(connection, db, table, &size, &result) == 0) {
      rows.resize(size / sizeof(T));
      std::memcpy(static_cast<void*>(rows.data()), result, rows.size() * sizeof(T));
    }
    if (result) FncLoader::Instance().pfFreePtr(result);
    return rows;
  }
  std::vector<MESSAGESTORE> Messages() { return All<MESSAGESTORE>(22, MESSAGESTORE::kRecNo); }
  std::vector<PARTNER> Partners() { return All<PARTNER>(21, PARTNER::kRecNo); }
  std::string Blob(const MESSAGESTORE& row) {
    int32_t size = 0;
    void* block = nullptr;
    std::string bytes;
    // Passes the blob kind directly, while the library finds it by alias; the final 2 is the mode
    // the library stores with.
    if (FncLoader::Instance().pfFindData(connection, &size, &block, row.MS_SIZE, row.MS_ADDR, 2, 2) == 0)
      bytes.assign(static_cast<const char*>(block), size);
    if (block) FncLoader::Instance().pfFreePtr(block);
    return bytes;
  }
  // No lines are sent as a null pointer with length 0, the form an installation request needs.
  int32_t Send(const char* code, const std::vector<std::string>& lines) {
    const std::string b = Buffer(lines);
    return Halcor().send(code, lines.empty() ? nullptr : b.data(), static_cast<int32_t>(b.size()));
  }
  std::string ErrText() {
    // Room for the longest text the library writes, 259 bytes and a zero.
    char buffer[260] = {};
    Halcor().errText(buffer, sizeof buffer);
    return buffer;
  }
  std::vector<std::string> Report() {
    std::vector<std::string> lines;
    for (int i = 0; i < Halcor().lineCount(); ++i) {
      char buffer[260] = {};
      Halcor().line(buffer, sizeof buffer, i);
      lines.push_back(buffer);
    }
    return lines;
  }
  static std::vector<std::string> Files(const std::string& dir) { return qeltest::FileNames(dir); }
  static std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The inspection station's partner row, as an installed station has it.
  void Install() {
    PARTNER p{};
    Put(p.PAR_ID, "00000000000000000000099");
    // This PAT_ID marks the inspection station's own row; the installing test tells the two
    // partners apart by it.
    Put(p.PAT_ID, "00000000000000000000002");
    Put(p.PAR_NEV, "Vizsgálóállomás");
    Put(p.PAR_AZONOSITO, "F0601");
    ASSERT_EQ(0, New(21, PARTNER::kRecNo, p));
  }
  // An installation request answered by the authority's tool; the reply's path.
  std::string PeerReply() {
    // Must be the first send of a test, since the out folder is expected to hold exactly one file
    // afterwards. The request gets number 1, so the reply is TELVAL_000000001.dat.
    EXPECT_EQ(0, Halcor().send("VORDAT", nullptr, 0));
    const std::vector<std::string> out = Files(Out());
    EXPECT_EQ(1u, out.size());
    const std::string replies = data.Path("authority");
    fs::create_directories(replies);
    std::string printed;
    EXPECT_EQ(0, qeltest::RunCapturing(HALCOR_TEST_PEER,
                                       {"reply", Out() + "/" + out.at(0), "--card", HALCOR_TEST_CARD, "--out", replies},
                                       printed))
        << printed;
    const std::vector<std::string> made = Files(replies);
    EXPECT_EQ(1u, made.size());
    return replies + "/" + made.at(0);
  }

  // Members are destroyed in reverse order, so the station goes first and the temporary folder
  // last.
  qeltest::TempDir data{"halcor"};
  qeltest::EnvGuard env;
  // The numbers must equal kAlapDb and kNaploDb, under which the library addresses these
  // databases.
  clitest::OpenStation station{{{"NOXKALAP", 21}, {"NOXKNAPLO", 22}}};
  int32_t connection = 0;
};

TEST_F(HalcorStation, SettlementsWriteFilesThePeerReadsBackAndStoreNumberedRows) {
  Install();
  ASSERT_EQ(0, Send("VORDAE", {"2024/000001", "2024/000002", "2024/000003"})) << ErrText();
  ASSERT_EQ(0, Send("VORDAE", {"2024/000004"})) << ErrText();
  const std::vector<std::string> files = Files(Out());
  // Both sends draw from one counter, so the file numbers run on without a gap.
  ASSERT_EQ((std::vector<std::string>{"VORDAE_000000001.dat", "VORDAE_000000002.dat"}), files);
  const std::string first = Out() + "/" + files[0];
  struct stat st {};
  ASSERT_EQ(0, ::stat(first.c_str(), &st));
  // Only the owner may read or write a message file.
  EXPECT_EQ(0600u, st.st_mode & 0777);

  std::string printed;
  ASSERT_EQ(0, qeltest::RunCapturing(HALCOR_TEST_PEER, {"show", first}, printed)) << printed;
  EXPECT_NE(std::string::npos, printed.find("KOD VORDAE"));
  EXPECT_NE(std::string::npos, printed.find("ALLOMAS F0601"));
  EXPECT_NE(std::string::npos, printed.find("  2024/000001\n  2024/000002\n  2024/000003\n"));

  const std::vector<MESSAGESTORE> rows = Messages();
  ASSERT_EQ(2u, rows.size());
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(i + 1, rows[i].MS_ID);
    EXPECT_EQ(i + 1, rows[i].MS_NUM);
    // Settlements are stored as 'E'; the installation request test expects 'T'.
    EXPECT_EQ('E', rows[i].MS_MSGTYPE);
    EXPECT_EQ('A', rows[i].MS_PROCESS);
    EXPECT_EQ('O', rows[i].MS_DIRECTION);
    EXPECT_EQ(1, rows[i].MS_VERNUM);
    EXPECT_EQ(files[i], Get(rows[i].MS_FILENAME));
    // The length of yyyymmddhhmmss.
    EXPECT_EQ(14u, Get(rows[i].MS_CREATE).size());
    // The stored blob must be the file byte for byte, checksum included.
    EXPECT_EQ(Content(Out() + "/" + files[i]), Blob(rows[i]));
  }
}

TEST_F(HalcorStation, InstallationRequestWithoutDataIsStoredAsT) {
  ASSERT_EQ(0, Halcor().send("VORDAT", nullptr, 0)) << ErrText();
  const std::vector<MESSAGESTORE> rows = Messages();
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ('T', rows[0].MS_MSGTYPE);
  EXPECT_EQ((std::vector<std::string>{"VORDAT_000000001.dat"}), Files(Out()));
  halcor::Message m;
  // Parses the database copy, which shows that the stored blob is a complete message file by
  // itself.
  ASSERT_EQ("", halcor::ParseFile(Blob(rows[0]), m));
  EXPECT_EQ(kInstallation, m.installation);
  EXPECT_TRUE(m.lines.empty());
}

TEST_F(HalcorStation, AnOuterRollbackLeavesNoRowAndGivesTheNumberBack) {
  Install();
  const FncLoader& db = FncLoader::Instance();
  // With a transaction already active on the connection, the library joins it and leaves the
  // ending to this test.
  ASSERT_EQ(0, db.pfBeginTransaction(connection, "settlement", 0, nullptr));
  ASSERT_EQ(0, Send("VORDAE", {"2024/000001"})) << ErrText();
  // Ends with 0, a rollback. The counter row was changed inside the same transaction, so the drawn
  // number is undone together with the message row.
  ASSERT_EQ(0, db.pfEndTransaction(connection, 0));
  EXPECT_TRUE(Messages().empty());
  // The file it left is the caller's to delete.
  fs::remove_all(Out());
  // The next send draws number 1 again and so produces the same file name as the file just
  // deleted.
  fs::create_directories(Out());
  ASSERT_EQ(0, Send("VORDAE", {"2024/000001"})) << ErrText();
  ASSERT_EQ(1u, Messages().size());
  EXPECT_EQ(1, Messages()[0].MS_NUM);
}

TEST_F(HalcorStation, RefusedSendsLeaveNoFileAndNoRow) {
  // install tells whether the station must have its partner row before the send.
  struct Case {
    const char* name;
    const char* code;
    std::string buffer;
    bool install;
  };
  const std::vector<Case> cases = {
      {"settlement before installation", "VORDAE", Buffer({"2024/000001"}), false},
      {"installation request with data", "VORDAT", Buffer({"x"}), false},
      {"unknown code", "VORDAX", Buffer({"2024/000001"}), true},
      {"no final NUL", "VORDAE", std::string("2024/000001"), true},
      {"15 characters", "VORDAE", Buffer({"2024/0000000001"}), true},
  };
  // The order of the cases matters: once Install has run, its row stays for the rest of the loop,
  // so the cases without installation have to come first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.install && Partners().empty()) Install();
    // Calls the library directly, because Send would add the final zero that one case leaves out.
    // The 15-character case is one over kMaxLogNumber.
    EXPECT_NE(0, Halcor().send(c.code, c.buffer.data(), static_cast<int32_t>(c.buffer.size())));
    EXPECT_NE("", ErrText());
    EXPECT_TRUE(Files(Out()).empty());
    EXPECT_TRUE(Messages().empty());
  }
}

TEST_F(HalcorStation, ThePeersReplyInstallsTheStation) {
  const std::string reply = PeerReply();
  fs::copy_file(reply, In() + "/" + fs::path(reply).filename().string());
  ASSERT_EQ(0, Halcor().receive()) << ErrText();
  EXPECT_TRUE(Files(In()).empty());
  const std::vector<std::string> report = Report();
  ASSERT_EQ(1u, report.size());
  EXPECT_NE(std::string::npos, report[0].find("TELVAL_000000001.dat"));

  const std::vector<PARTNER> partners = Partners();
  // One reply creates two partners, the station and its site, each with an address of its own.
  ASSERT_EQ(2u, partners.size());
  const std::vector<CIMEK> addresses = All<CIMEK>(21, CIMEK::kRecNo);
  ASSERT_EQ(2u, addresses.size());
  for (const PARTNER& p : partners) {
    SCOPED_TRACE(Get(p.PAR_NEV));
    EXPECT_EQ("00000000000000000000006", Get(p.MEK_ID));
    const bool station = Get(p.PAT_ID) == "00000000000000000000002";
    // The codes and postcodes below come from the card given to the tool.
    EXPECT_EQ(station ? "F0601" : "T0601", Get(p.PAR_AZONOSITO));
    // Follows the partner's CIM_ID to its address, so a crossed link between the two pairs would
    // show in the postcode.
    const auto address = std::find_if(addresses.begin(), addresses.end(),
                                      [&](const CIMEK& a) { return Get(a.CIM_ID) == Get(p.CIM_ID); });
    ASSERT_NE(addresses.end(), address);
    EXPECT_EQ(station ? "6720" : "6728", Get(address->CIM_IRSZAM));
    EXPECT_EQ("Szeged", Get(address->CIM_TELEPULES));
  }
  const std::vector<MESSAGESTORE> rows = Messages();
  // Row 0 is the outgoing request from PeerReply, row 1 the received reply.
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ('I', rows[1].MS_DIRECTION);
  EXPECT_EQ('A', rows[1].MS_PROCESS);
  EXPECT_EQ(Content(reply), Blob(rows[1]));
  // Installed now: a settlement goes.
  EXPECT_EQ(0, Send("VORDAE", {"2024/000001"})) << ErrText();
}

TEST_F(HalcorStation, RefusedFilesAreMovedAsideAndImportNothing) {
  const std::string reply = PeerReply();
  const std::string good = Content(reply);
  halcor::Message m;
  ASSERT_EQ("", halcor::ParseFile(good, m));
  halcor::Message otherStation = m;
  // BuildFile makes a new, matching checksum, so this file is well formed and can only be refused
  // for its installation code. The unknown code below works the same way.
  otherStation.installation = "TK-9999";
  halcor::Message unknown = m;
  unknown.code = "VALAMI";
  std::string changed = good;
  // Replaces one letter and keeps the length, so the layout stays intact and the old checksum no
  // longer fits.
  changed[good.find("Szeged")] = 'T';
  struct Case {
    const char* name;
    std::string file;
    std::string bytes;  // empty: a link
  };
  const std::vector<Case> cases = {
      {"one changed byte", "a1.dat", changed},
      {"another installation code", "a2.dat", halcor::BuildFile(otherStation)},
      {"two mebibytes", "a3.dat", std::string(2 * 1024 * 1024, 'A')},
      {"an unknown code", "a4.dat", halcor::BuildFile(unknown)},
      {"a link", "x.dat", ""},
  };
  // The link points to a reply that would be accepted, so a reader that followed it would create
  // partners and fail the case.
  const std::string target = data.Path("elsewhere.dat");
  data.Make("elsewhere.dat", good);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case expects exactly one report line, so the lines of the case before must go.
    Halcor().clear();
    const std::string path = In() + "/" + c.file;
    if (c.bytes.empty()) {
      ASSERT_EQ(0, ::symlink(target.c_str(), path.c_str()));
    } else {
      std::ofstream(path, std::ios::binary) << c.bytes;
    }
    EXPECT_NE(0, Halcor().receive());
    EXPECT_NE("", ErrText());
    EXPECT_EQ(1u, Report().size());
    EXPECT_TRUE(Partners().empty());
    // The refused file has left the input folder; only the subfolder for refused files remains
    // there.
    EXPECT_EQ((std::vector<std::string>{"hibas"}), Files(In()));
    EXPECT_TRUE(fs::is_symlink(In() + "/hibas/" + c.file) || fs::is_regular_file(In() + "/hibas/" + c.file));
    // The newest row belongs to this case: a refusal is also stored, with process 'H'.
    EXPECT_EQ('H', Messages().back().MS_PROCESS);
    EXPECT_EQ('I', Messages().back().MS_DIRECTION);
  }
  // Setting the link aside must not have touched the file it points to.
  EXPECT_EQ(good, Content(target));

  // Accepted once, the same reply again is refused.
  Halcor().clear();
  fs::copy_file(reply, In() + "/r1.dat");
  ASSERT_EQ(0, Halcor().receive()) << ErrText();
  // The earlier refusals of damaged variants do not block the genuine reply.
  ASSERT_EQ(2u, Partners().size());
  // A different file name with the same content, so the refusal cannot rest on the name.
  fs::copy_file(reply, In() + "/r2.dat");
  EXPECT_NE(0, Halcor().receive());
  EXPECT_EQ(2u, Partners().size());
  EXPECT_TRUE(fs::exists(In() + "/hibas/r2.dat"));
}

// A second refused file of a name already set aside keeps the first one and lands beside it.
TEST_F(HalcorStation, RefusedFilesOfOneNameAreAllKept) {
  const std::vector<std::string> contents = {"első", "második", "harmadik"};
  for (const std::string& bytes : contents) {
    std::ofstream(In() + "/v.dat", std::ios::binary) << bytes;
    EXPECT_NE(0, Halcor().receive());
  }
  std::vector<std::string> kept;
  for (const std::string& name : Files(In() + "/hibas")) kept.push_back(Content(In() + "/hibas/" + name));
  // Sorted because only the first file's name is fixed; the names given to the later ones are left
  // open.
  std::sort(kept.begin(), kept.end());
  std::vector<std::string> expected = contents;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, kept);
  EXPECT_EQ("első", Content(In() + "/hibas/v.dat")) << "the first keeps its name";
  EXPECT_EQ((std::vector<std::string>{"hibas"}), Files(In()));
  // Every refusal adds its own row, even when the file names are equal.
  EXPECT_EQ(3u, Messages().size());
}

TEST_F(HalcorStation, NoFileGivesZeroAndNoReportLine) {
  EXPECT_EQ(0, Halcor().receive());
  EXPECT_EQ(0, Halcor().lineCount());
}

TEST_F(HalcorStation, TextsStayWithin259BytesAndAZero) {
  // A folder name of 300 characters exceeds the 255 bytes Linux file systems usually allow, so the
  // send must fail with a path long enough to need cutting.
  const std::string deep = data.Path(std::string(300, 'k'));
  WriteCoded("Stavelo.ini", "[Edi]\r\nEdiPath=" + deep + "\r\nNoxIn=in\r\nNoxOut=out\r\n");
  ASSERT_NE(0, Halcor().send("VORDAT", nullptr, 0));
  // Filled with 'x' so that a missing zero would show as a longer text.
  std::vector<char> big(1000, 'x');
  Halcor().errText(big.data(), static_cast<int32_t>(big.size()));
  // The limit is 259 bytes even in a buffer of 1000; the small buffer below gets 9 bytes and the
  // zero.
  EXPECT_EQ(259u, strnlen(big.data(), big.size()));
  char small[10];
  std::memset(small, 'x', sizeof small);
  Halcor().errText(small, sizeof small);
  EXPECT_EQ(9u, strnlen(small, sizeof small));
}

TEST_F(HalcorStation, LogNumbersOfStoredMessages) {
  Install();
  // Sent first so that the ids are known: 1 for the request, 2 for the settlement.
  ASSERT_EQ(0, Halcor().send("VORDAT", nullptr, 0));
  ASSERT_EQ(0, Send("VORDAE", {"1234", "5678", "90"}));
  struct Case {
    const char* name;
    int32_t id;
    int32_t size;
    int32_t rc;  // -1: not zero
    std::string text;
  };
  // "1234%5678" takes 9 bytes and a zero, so it just fits in 10. With 9 the second number no
  // longer fits and is dropped whole, leaving "1234" instead of a cut number.
  const std::vector<Case> cases = {
      {"settlement", 2, 1000, 0, "1234%5678%90"},
      {"installation request", 1, 1000, 0, ""},
      {"unknown id", 77, 1000, -1, ""},
      {"cut at a whole number", 2, 10, 0, "1234%5678"},
      {"room for one number only", 2, 9, 0, "1234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char> buffer(static_cast<size_t>(c.size), 'x');
    const int32_t rc = Halcor().logNumbers(c.id, buffer.data(), c.size);
    if (c.rc == 0) {
      EXPECT_EQ(0, rc);
    } else {
      EXPECT_NE(0, rc);
    }
    // Checked for failures too: an unknown id must still leave an empty, terminated text in the
    // buffer.
    EXPECT_EQ(c.text, std::string(buffer.data()));
  }
}

}  // namespace
