// Typed reads over a byte buffer: integers and zero-terminated texts one after the other, and
// what a read does when the bytes run out.
#include "QelUtils/QelBufEx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "QelUtils/QelExcept.h"

namespace {

QelBufEx Record(const std::string& bytes) { return QelBufEx(bytes.data(), bytes.size()); }

TEST(QelBufEx, ReadsIntegersAndTextsInTurn) {
  const std::string bytes(
      "\x01\x02\x00\x00"
      "abc\0"
      "\0"
      "\xFE\xFF\xFF\xFF"
      "d\0",
      15);
  QelBufEx buf = Record(bytes);
  auto& cursor = buf.GetCursor();

  int32_t n = 0;
  ASSERT_TRUE(buf.GetNextAs(cursor, n, true));
  EXPECT_EQ(0x0201, n);

  std::string text;
  ASSERT_TRUE(buf.GetNextAs(cursor, text, true));
  EXPECT_EQ("abc", text);
  EXPECT_EQ(8u, cursor.GetPosition());

  // An empty text answers false, consumes nothing and keeps the output.
  EXPECT_FALSE(buf.GetNextAs(cursor, text, true));
  EXPECT_EQ("abc", text);
  EXPECT_EQ(8u, cursor.GetPosition());
  cursor.Step(1, true);

  ASSERT_TRUE(buf.GetNextAs(cursor, n, true));
  EXPECT_EQ(-2, n);
  ASSERT_TRUE(buf.GetNextAs(cursor, text, true));
  EXPECT_EQ("d", text);
  EXPECT_EQ(buf.GetSize(), cursor.GetPosition());
}

TEST(QelBufEx, ARunOutReadAnswersFalseOrRaises12AndConsumesNothing) {
  struct Case {
    const char* name;
    std::string bytes;
    uint32_t from;
    bool text;
  };
  const std::vector<Case> cases = {
      {"integer with three bytes left", std::string("\0\0\0\0\1\2\3", 7), 4, false},
      {"integer at the end", std::string("\1\2\3\4", 4), 4, false},
      {"text without its zero byte", std::string("\0ab", 3), 1, true},
      {"text at the end", std::string("a\0", 2), 2, true},
      {"integer in an empty buffer", std::string(), 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QelBufEx buf = Record(c.bytes);
    auto& cursor = buf.GetCursor();
    cursor.StepTo(c.from);
    int32_t n = 7;
    std::string text = "kept";
    auto read = [&](bool raise) {
      return c.text ? buf.GetNextAs(cursor, text, raise) : buf.GetNextAs(cursor, n, raise);
    };
    EXPECT_FALSE(read(false));
    try {
      read(true);
      ADD_FAILURE() << "no exception";
    } catch (const QelExceptBase& e) {
      EXPECT_EQ(12, e.GetCode());
      EXPECT_EQ("QelBufEx::GetNextAs<T>", e.GetPosition().function);
    }
    EXPECT_EQ(c.from, cursor.GetPosition());
    EXPECT_EQ(7, n);
    EXPECT_EQ("kept", text);
  }
}

TEST(QelBufEx, ACursorOfAnotherBufferIsRefused) {
  QelBufEx a = Record(std::string("\1\0\0\0", 4));
  QelBufEx b = Record(std::string("\2\0\0\0", 4));
  int32_t n = 0;
  try {
    a.GetNextAs(b.GetCursor(), n, false);
    FAIL() << "no exception";
  } catch (const QelExceptBaseArg& e) {
    EXPECT_EQ(9, e.GetCode());
    EXPECT_EQ(StrVector("Cursor"), e.GetArgs());
  }
  // A second cursor made on the same buffer reads on its own.
  QelBuf::Cursor other(a);
  EXPECT_TRUE(a.GetNextAs(other, n, true));
  EXPECT_EQ(1, n);
  EXPECT_EQ(0u, a.GetCursor().GetPosition());
}

}  // namespace
