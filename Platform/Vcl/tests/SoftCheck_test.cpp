// The soft check: a failed condition is logged with its text and place and the refusal runs; a
// kit call made in an unexpected state is refused and logged, the window left as it was.
#include "Vcl/SoftCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Vcl/FrameHost.h"
#include "Vcl/StringGrid.h"

namespace {

class SoftCheck : public ::testing::Test {
protected:
  void SetUp() override {
    previous = vcl::SetSoftCheckSink([this](const std::string& line) { lines.push_back(line); });
  }
  void TearDown() override { vcl::SetSoftCheckSink(previous); }

  std::vector<std::string> lines;
  vcl::SoftCheckSink previous;
};

int Halve(int value) {
  VCL_SOFT_CHECK(value % 2 == 0, return -1);
  return value / 2;
}

TEST_F(SoftCheck, AFailedConditionIsLoggedWithItsPlaceAndRefused) {
  EXPECT_EQ(2, Halve(4));
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(-1, Halve(3));
  ASSERT_EQ(1u, lines.size());
  const std::string line = lines.front();
  EXPECT_NE(std::string::npos, line.find("value % 2 == 0")) << line;
  EXPECT_NE(std::string::npos, line.find("SoftCheck_test.cpp:")) << line;
  EXPECT_NE(std::string::npos, line.find("Halve")) << line;
}

TEST_F(SoftCheck, KitCallsInAnUnexpectedStateAreRefusedAndLogged) {
  vcl::TStringGrid grid(nullptr, "sgProba");
  grid.SetColCount(2);
  grid.SetRowCount(2);
  grid.SetCells(1, 1, "marad");
  struct Case {
    const char* name;
    std::function<void()> call;
  };
  vcl::FrameHost host;
  const std::vector<Case> cases = {
      {"a cell beyond the last column", [&] { grid.SetCells(2, 1, "x"); }},
      {"a cell above the first row", [&] { grid.SetCells(1, -1, "x"); }},
      {"a width of a column that is not there", [&] { grid.SetColWidths(5, 10); }},
      {"no frame to add", [&] { host.AddFrame(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    c.call();
    EXPECT_EQ(1u, lines.size());
  }
  EXPECT_EQ("marad", grid.Cells(1, 1));
}

}  // namespace
