// The call log: one row per call that got past the lock, the request and the answer kept as
// compressed blobs that inflate to the texts with their zero bytes.
#include <gtest/gtest.h>

#include "PellixStation.h"

namespace {

using pellixtest::PellixStation;

TEST(PellixTrafficLog, KeepsEachCallsRequestAndAnswer) {
  PellixStation station;
  ASSERT_EQ(0, station.Initialize()) << station.ErrorText();
  const std::string request = pellixtest::Data("ismeretlen.xml");
  const std::string padded = request + std::string(1000, ' ');
  const char* first = nullptr;
  const char* second = nullptr;
  ASSERT_EQ(9, station.Write("a.xml", request, &first));
  const std::string firstAnswer = first;
  ASSERT_EQ(9, station.Write("b.xml", padded, &second));

  const std::vector<pellixtest::Traffic> log = station.Log();
  ASSERT_EQ(2u, log.size());
  EXPECT_EQ(request + '\0', log[0].request);
  EXPECT_EQ(firstAnswer + '\0', log[0].answer);
  EXPECT_NE(std::string::npos, log[0].answer.find("result_code=\"9\"")) << log[0].answer;
  EXPECT_EQ(padded + '\0', log[1].request);
  EXPECT_EQ(std::string(second) + '\0', log[1].answer);
  EXPECT_NE(log[0].row.XTR_ID, log[1].row.XTR_ID);
  // Stored compressed: the padded request's blob is far below its 1000 blanks.
  EXPECT_LT(log[1].row.XTR_IN_SIZE, static_cast<int32_t>(padded.size() / 2));
  EXPECT_GT(log[1].row.XTR_IN_SIZE, 0);
}

TEST(PellixTrafficLog, RefusedCallsBeforeTheLockAreNotLogged) {
  PellixStation station;
  const char* result = nullptr;
  EXPECT_EQ(3, station.Write("a.xml", "<a/>", &result));
  ASSERT_EQ(0, station.Initialize()) << station.ErrorText();
  EXPECT_TRUE(station.Log().empty());
}

}  // namespace
