// The message store's read access on a station made by the creation tool: listing order and
// appending, rows with an empty character, stored files written back byte for byte, folder
// forms, read-only targets, names that are no plain base name and empty stored files.
#include "EdiFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "DbSchema/NOXKNAPLO.h"
#include "QelCliStl/FncLoader.h"
#include "QelTest.h"
#include "QelUtils/QelExcept.h"
#include "UserStation.h"

namespace {

namespace fs = std::filesystem;
using dbs::noxknaplo::MESSAGESTORE;

// Checks how EdiFiles lists stored messages and writes their files out, on a database made for
// each test. Store puts rows and file contents in directly through the client library, past the
// class under test, so the tests can also create rows with empty columns or odd names. The tests
// then call ListMessages, ReadMessage and SaveMessageFile and compare the results with the folder
// under out.
class MessageStore : public ::testing::Test {
protected:
  void SetUp() override { files.Open(nullptr, station.Map()); }

  // A stored row with its file; type, state or direction '\0' leaves that column empty.
  void Store(int32_t id, int32_t num, const std::string& name, const std::string& bytes, char type = 'E',
             char state = 'A', char direction = 'O') {
    // All fields start as zero, so the name copied below, at most one character short of its
    // field, stays terminated.
    MESSAGESTORE row{};
    row.MS_ID = id;
    row.MS_NUM = num;
    std::strncpy(row.MS_FILENAME, name.c_str(), sizeof row.MS_FILENAME - 1);
    row.MS_MSGTYPE = type;
    // Fourteen digits without a terminator: 5 March 2024, 08:05:07.
    std::memcpy(row.MS_CREATE, "20240305080507", 14);
    row.MS_PROCESS = state;
    row.MS_DIRECTION = direction;
    row.MS_VERNUM = 1;
    row.MS_SIZE = static_cast<int32_t>(bytes.size());
    const FncLoader& lib = FncLoader::Instance();
    // An empty file gets no data block: its row keeps size 0 and address 0. A failed assertion
    // here leaves Store but not the calling test.
    if (!bytes.empty()) {
      const void* data = bytes.data();
      ASSERT_EQ(0, lib.pfWriteData(station.Connection(), row.MS_SIZE, &data, &row.MS_ADDR, 2, 2));
    }
    void* p = &row;
    // The 22 is the same number the station member below is opened with.
    ASSERT_EQ(0, lib.pfNewRec(station.Connection(), 22, MESSAGESTORE::kRecNo, sizeof row, &p));
  }

  // Declared before files, so it is destroyed after it; files was opened on this station's map.
  clitest::OpenStation station{{{"NOXKNAPLO", 22}}};
  qeltest::TempDir out{"edifiles"};
  EdiFiles files;
};

// The rows go in as 7, 3, 5 and must come out as 3, 5, 7. The fourth row has number 1 but
// direction I, so it must not show up.
TEST_F(MessageStore, ListsByNumberAfterWhatTheVectorHeld) {
  Store(1, 7, "A_7.dat", "7");
  Store(2, 3, "A_3.dat", "3");
  Store(3, 5, "A_5.dat", "5");
  Store(4, 1, "I_1.dat", "1", 'T', 'A', 'I');
  // One default entry is there beforehand; its Id of -1 must still be first after the call.
  std::vector<MsgStoreType> list(1);
  ASSERT_TRUE(files.ListMessages('A', 'O', list));
  ASSERT_EQ(4u, list.size());
  EXPECT_EQ(-1, list[0].Id);
  EXPECT_EQ(3, list[1].Num);
  EXPECT_EQ(5, list[2].Num);
  EXPECT_EQ(7, list[3].Num);
  EXPECT_EQ("A_3.dat", list[1].FileName);
  EXPECT_EQ('E', list[1].MsgType);
  EXPECT_EQ(1, list[1].VerNum);
  std::vector<MsgStoreType> none;
  EXPECT_FALSE(files.ListMessages('H', 'O', none));
  EXPECT_TRUE(none.empty());
}

TEST_F(MessageStore, ARowWithAnEmptyTypeIsListedAndTheListingGoesOn) {
  Store(1, 1, "A_1.dat", "1", '\0');
  Store(2, 2, "A_2.dat", "2");
  std::vector<MsgStoreType> list;
  ASSERT_TRUE(files.ListMessages('A', 'O', list));
  ASSERT_EQ(2u, list.size());
  EXPECT_EQ('\0', list[0].MsgType);
  // Being listed and being valid are separate: the row without a type is returned, yet reports
  // itself as not valid.
  EXPECT_FALSE(list[0].IsValid());
  EXPECT_TRUE(list[1].IsValid());
  MsgStoreType one;
  EXPECT_TRUE(files.ReadMessage(1, one, nullptr));
  EXPECT_EQ('\0', one.MsgType);
}

TEST_F(MessageStore, StoredFilesAreWrittenBackExactly) {
  // The length is given because the text contains zero bytes: 6 letters, a zero, CR, LF, another
  // zero and x make 11. Without it the string would end after HALCOR.
  const std::string bytes("HALCOR\0\r\n\0x", 11);
  Store(1, 1, "VORDAE_000000001.dat", bytes);
  struct Case {
    const char* name;
    std::string folder;
  };
  for (const Case& c : std::vector<Case>{{"dir", out.Dir()}, {"dir/", out.Dir() + "/"}}) {
    SCOPED_TRACE(c.name);
    // Removes the previous round's file, so the content read below must come from this round.
    fs::remove(out.Path("VORDAE_000000001.dat"));
    ASSERT_TRUE(files.SaveMessageFile(1, c.folder));
    EXPECT_EQ(bytes, out.Content("VORDAE_000000001.dat"));
  }
  // A read-only namesake is replaced.
  ::chmod(out.Path("VORDAE_000000001.dat").c_str(), 0400);
  ASSERT_TRUE(files.SaveMessageFile(1, out.Dir()));
  EXPECT_EQ(bytes, out.Content("VORDAE_000000001.dat"));
  // An unknown id is answered with false, not with an exception.
  EXPECT_FALSE(files.SaveMessageFile(99, out.Dir()));
}

// The resend's folder may be one others write: what they planted at the name stays as it was.
TEST_F(MessageStore, AResendNeverWritesThroughALinkOrIntoAnotherAccountsFile) {
  Store(1, 1, "VORDAE_000000001.dat", "uzenet");
  const std::string victim = out.Make("own/secret.txt", "mine");
  const std::string target = out.Path("VORDAE_000000001.dat");
  struct Case {
    const char* name;
    std::function<void()> plant;
    const char* left;
  };
  const std::vector<Case> cases = {
      {"link", [&] { fs::create_symlink(victim, target); }, "mine"},
      {"another account's file", [&] { ASSERT_NE(-1, qeltest::PlantForeignFile(target)); }, "planted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the link itself and not the file it points to, so the victim survives into the next
    // round.
    fs::remove(target);
    c.plant();
    try {
      files.SaveMessageFile(1, out.Dir());
      ADD_FAILURE() << "written";
    } catch (const QelExceptBase& e) {
      // A refusal arrives as an exception whose text names the full target path.
      EXPECT_NE(std::string::npos, std::string(e.what()).find(target)) << e.what();
    }
    // Reading follows the link, so the first case expects the victim's own content.
    EXPECT_EQ(c.left, out.Content("VORDAE_000000001.dat"));
  }
  EXPECT_EQ("mine", out.Content("own/secret.txt"));
}

TEST_F(MessageStore, NamesThatAreNoBaseNameAndEmptyFilesWriteNothing) {
  const std::vector<std::string> names = {"../x", "a/b", "", "..", "a\\b"};
  // Ids run from 1 to 5 in the order of the names, which leaves 10 free for the empty file.
  for (size_t i = 0; i < names.size(); ++i) Store(int32_t(i) + 1, int32_t(i) + 1, names[i], "data");
  Store(10, 10, "empty.dat", "");
  fs::create_directories(out.Path("sub"));
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_FALSE(files.SaveMessageFile(int32_t(i) + 1, out.Path("sub")));
  }
  EXPECT_FALSE(files.SaveMessageFile(10, out.Path("sub")));
  EXPECT_TRUE(fs::is_empty(out.Path("sub")));
  // The parent folder is checked too, because "../x" written from sub would land there.
  EXPECT_EQ((std::vector<std::string>{"sub"}), [&] {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(out.Dir())) n.push_back(e.path().filename().string());
    return n;
  }());
}

}  // namespace
