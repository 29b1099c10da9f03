// The parameter log: which lines each level writes, their exact bytes, appending to
// "Ormidex.log" of the data folder (0600, never through a link), a line dropped while another
// process holds its range, and silence when the file cannot be opened.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "ChildProcess.h"
#include "ModelBuilder.h"
#include "QelMuszMap.h"
#include "QelTest.h"
#include "TarnMgLogger.h"
#include "Win/DataFolder.h"
#include "Win/FileApi.h"

namespace {

class LoggerTest : public ::testing::Test {
protected:
  void SetUp() override { UseFolder(dir.Dir()); }
  void TearDown() override { win::ResetDataFolder(); }
  void UseFolder(const std::string& folder) {
    env.Set("STAVELO_DATA", folder.c_str());
    win::ResetDataFolder();
  }
  std::string Log() const { return dir.Content(TarnMgLogger::kFileName); }
  bool LogExists() const { return std::filesystem::exists(dir.Path(TarnMgLogger::kFileName)); }

  qeltest::TempDir dir{"tarnlog"};
  qeltest::EnvGuard env;
  TarnMgLogger logger;
};

TEST_F(LoggerTest, LevelSelectsLinesByKindAndCallerClass) {
  struct Line {
    const char* name;
    int kind, cls;  // kind 0: a text line
  };
  const std::vector<Line> lines = {{"GET 8", 2, 8},   {"SET 8", 4, 8},    {"GET 16", 2, 16},
                                   {"SET 16", 4, 16}, {"KIND 6 8", 6, 8}, {"TEXT", 0, 0}};
  struct Case {
    int level;
    std::vector<const char*> written;
  };
  const std::vector<Case> cases = {
      {0, {}},
      {1, {}},
      {2, {"TEXT"}},
      {6, {"TEXT"}},
      {10, {"GET 8", "KIND 6 8", "TEXT"}},
      {14, {"GET 8", "SET 8", "KIND 6 8", "TEXT"}},
      {18, {"GET 16", "TEXT"}},
      {30, {"GET 8", "SET 8", "GET 16", "SET 16", "KIND 6 8", "TEXT"}},
      {-1, {"GET 8", "SET 8", "GET 16", "SET 16", "KIND 6 8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    logger.SetLevel(c.level);
    std::string expected;
    for (const Line& l : lines) {
      std::filesystem::remove(dir.Path(TarnMgLogger::kFileName));
      if (l.kind == 0)
        logger.LogText(l.name);
      else
        logger.LogParam(l.kind, l.name, "v", l.cls, 0, "");
      const bool written = std::find(c.written.begin(), c.written.end(), std::string(l.name)) != c.written.end();
      EXPECT_EQ(written, LogExists()) << l.name;
    }
  }
}

TEST_F(LoggerTest, LinesHaveTheirExactBytesAndAreAppended) {
  logger.SetLevel(30);
  const std::string name50(50, 'N');
  logger.LogParam(2, name50.c_str(), "értk", 8, 0, "szöveg marad egészben");
  logger.LogParam(4, "", "", 16, -12345, "");
  logger.LogParam(6, "A", std::string(35, 'v').c_str(), 8, 1234567890, "x");
  logger.LogText("Visszatérés:");
  const std::string expected = "[ GET_PARAM][" + std::string(40, 'N') + "][" + std::string(26, ' ') +
                               "értk][         0] szöveg marad egészben\r\n"
                               "[ SET_PARAM][" +
                               std::string(40, ' ') + "][" + std::string(30, ' ') +
                               "][    -12345] \r\n"
                               "[   UNKNOWN][" +
                               std::string(39, ' ') + "A][" + std::string(30, 'v') +
                               "][1234567890] x\r\n"
                               "Visszatérés:\r\n";
  EXPECT_EQ(expected, Log());
  struct stat st {};
  ASSERT_EQ(0, ::stat(dir.Path(TarnMgLogger::kFileName).c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);

  TarnMgLogger other;
  other.SetLevel(2);
  other.LogText("még egy");
  EXPECT_EQ(expected + "még egy\r\n", Log());
}

TEST_F(LoggerTest, ModelFramesItsFieldCalls) {
  QelMuszMap map;
  modeltest::ModelBuilder(map).DataField("RENDSZAM");
  map.SetLogLevel(14);
  std::string err, out;
  ASSERT_TRUE(map.SetValue("RENDSZAM", "ABC123", &err));
  ASSERT_TRUE(map.GetValue("RENDSZAM", &out));
  EXPECT_FALSE(map.GetValue("NINCS", &out));
  const std::string expected =
      "--- QelTanusBase::SetData --------------------------------------\r\n"
      "[ SET_PARAM][" +
      std::string(32, ' ') + "RENDSZAM][" + std::string(24, ' ') +
      "ABC123][         0] \r\n"
      "--- QelTanusBase::SetData Sikeres ------------------------------\r\n"
      "--- QelTanusBase::GetData --------------------------------------\r\n"
      "[ GET_PARAM][" +
      std::string(32, ' ') + "RENDSZAM][" + std::string(30, ' ') +
      "][         0] \r\n"
      "Visszatérés:\r\nABC123\r\n"
      "--- QelTanusBase::GetData Sikeres ------------------------------\r\n"
      "--- QelTanusBase::GetData --------------------------------------\r\n"
      "[ GET_PARAM][" +
      std::string(35, ' ') + "NINCS][" + std::string(30, ' ') +
      "][         0] \r\n"
      "--- QelTanusBase::GetData Sikertelen ---------------------------\r\n";
  EXPECT_EQ(expected, Log());
}

// Holds a lock on a long range from the file's end until the test answers.
int HoldLogRange(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  const win::HANDLE h = win::CreateFileA(args.at(0).c_str(), win::GENERIC_READ | win::GENERIC_WRITE,
                                         win::FILE_SHARE_READ | win::FILE_SHARE_WRITE, win::OPEN_ALWAYS, 0);
  if (h == win::INVALID_HANDLE_VALUE) return 1;
  if (!win::LockFile(h, std::filesystem::file_size(args.at(0)), 1 << 20)) return 2;
  self.Send('L');
  if (self.Receive() != 'E') return 3;
  win::CloseHandle(h);
  return 0;
}
const bool kHoldRole = qeltest::RegisterChildRole("hold-log-range", HoldLogRange);

TEST_F(LoggerTest, LineIsDroppedWhileAnotherProcessHoldsItsRange) {
  logger.SetLevel(2);
  logger.LogText("első");
  {
    qeltest::ChildProcess child("hold-log-range", {dir.Path(TarnMgLogger::kFileName)});
    ASSERT_EQ('L', child.Receive());
    logger.LogText("elveszik");
    child.Send('E');
    ASSERT_EQ(0, child.Wait());
  }
  logger.LogText("harmadik");
  EXPECT_EQ("első\r\nharmadik\r\n", Log());
}

TEST_F(LoggerTest, UnopenableLogStaysSilent) {
  logger.SetLevel(30);
  // The log's name taken by a folder.
  std::filesystem::create_directory(dir.Path(TarnMgLogger::kFileName));
  EXPECT_NO_THROW(logger.LogText("semmi"));
  EXPECT_NO_THROW(logger.LogParam(2, "N", "V", 8, 0, ""));
  // A link in the log's place is not followed.
  std::filesystem::remove(dir.Path(TarnMgLogger::kFileName));
  const std::string target = dir.Make("cel.txt", "eredeti");
  std::filesystem::create_symlink(target, dir.Path(TarnMgLogger::kFileName));
  EXPECT_NO_THROW(logger.LogText("semmi"));
  EXPECT_EQ("eredeti", dir.Content("cel.txt"));
  // A data folder that cannot be made.
  const std::string file = dir.Make("fajl", "x");
  UseFolder(file + "/alatta");
  EXPECT_NO_THROW(logger.LogText("semmi"));
  EXPECT_FALSE(std::filesystem::exists(file + "/alatta"));
}

TEST_F(LoggerTest, ALogAnotherAccountPlantedIsNotAppendedTo) {
  logger.SetLevel(2);
  const std::string path = dir.Path(TarnMgLogger::kFileName);
  ASSERT_NE(-1, qeltest::PlantForeignFile(path));
  EXPECT_NO_THROW(logger.LogText("titok"));
  EXPECT_EQ("planted", Log());
  // The account's own log that others may read is refused as well.
  std::filesystem::remove(path);
  dir.Make(TarnMgLogger::kFileName, "");
  ::chmod(path.c_str(), 0644);
  logger.LogText("titok");
  EXPECT_EQ("", Log());
}

TEST_F(LoggerTest, LevelZeroTouchesNoFile) {
  TarnMgLogger fresh;
  EXPECT_EQ(0, fresh.GetLevel());
  fresh.LogText("x");
  fresh.LogParam(2, "N", "V", 8, 0, "");
  EXPECT_FALSE(LogExists());
}

}  // namespace
