// Byte buffers: ownership of the block, appending, equality and the cursor at both ends.
#include "QelUtils/QelBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "QelUtils/QelExcept.h"

namespace {

std::string Bytes(const QelBuf& buf) {
  return buf.IsEmpty() ? std::string() : std::string(buf.GetData(), buf.GetSize());
}

QelBuf Filled(size_t n) {
  QelBuf buf;
  buf.Append(std::string(n, 'x').data(), n);
  return buf;
}

TEST(QelBuf, TextBuffersHoldTheTextUpToItsFirstZeroAndOneZeroByte) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"empty text", "", std::string(1, '\0')},
      {"plain text", "abc", std::string("abc\0", 4)},
      {"embedded zero", std::string("ab\0cd", 5), std::string("ab\0", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, Bytes(QelBuf(c.text)));
    QelBuf set = Filled(10);
    set.SetData(c.text);
    EXPECT_EQ(c.expected, Bytes(set));
    QelBuf appended;
    appended.Append(c.text);
    EXPECT_EQ(c.expected, Bytes(appended));
  }
}

TEST(QelBuf, AppendingJoinsTheBlocksAndPutsTheCursorBackAtTheStart) {
  QelBuf buf;
  buf.Append("", size_t{0});
  EXPECT_TRUE(buf.IsEmpty());
  EXPECT_EQ(nullptr, buf.GetData());

  buf.Append("ab", 2).Append("cd");
  EXPECT_EQ(std::string("abcd\0", 5), Bytes(buf));

  buf.GetCursor().StepTo(3);
  buf.Append("e", 1);
  EXPECT_EQ(std::string("abcd\0e", 6), Bytes(buf));
  EXPECT_EQ(0u, buf.GetCursor().GetPosition());

  // Appending a buffer's own bytes reads them before the old block goes.
  buf.Append(buf.GetData(), buf.GetSize());
  EXPECT_EQ(std::string("abcd\0eabcd\0e", 12), Bytes(buf));
}

TEST(QelBuf, SetDataFromItsOwnBytesKeepsThem) {
  QelBuf buf(std::string("hello"));
  buf.GetCursor().StepTo(4);
  buf.SetData(buf.GetData() + 1, 3);
  EXPECT_EQ("ell", Bytes(buf));
  EXPECT_EQ(0u, buf.GetCursor().GetPosition());
  buf.SetData(nullptr, 0);
  EXPECT_TRUE(buf.IsEmpty());
}

TEST(QelBuf, ASizeBeyondThirtyTwoBitsIsRefusedAndTheBytesKept) {
  QelBuf buf(std::string("ab"));
  const size_t tooLarge = size_t{std::numeric_limits<uint32_t>::max()} + 1;
  try {
    buf.Append(buf.GetData(), tooLarge);
    FAIL() << "no exception";
  } catch (const QelExceptBaseArg& e) {
    EXPECT_EQ(10, e.GetCode());
  }
  EXPECT_EQ(std::string("ab\0", 3), Bytes(buf));
}

TEST(QelBuf, CursorStepToStopsAtTheEnd) {
  QelBuf empty;
  EXPECT_NO_THROW(empty.GetCursor().StepTo(0));

  QelBuf buf = Filled(10);
  buf.GetCursor().StepTo(4);
  buf.GetCursor().StepTo(10);
  EXPECT_EQ(10u, buf.GetCursor().GetPosition());
  try {
    buf.GetCursor().StepTo(11);
    FAIL() << "no exception";
  } catch (const QelExceptBaseArg& e) {
    EXPECT_EQ(10, e.GetCode());
    EXPECT_EQ(StrVector("11"), e.GetArgs());
    EXPECT_EQ("QelBuf::Cursor::StepTo", e.GetPosition().function);
    EXPECT_EQ("GenModules/QelUtils/QelBuf", e.GetPosition().file);
  }
  EXPECT_EQ(10u, buf.GetCursor().GetPosition());
}

TEST(QelBuf, CursorStepClampsOrRaisesAtBothEnds) {
  struct Case {
    const char* name;
    uint32_t from;
    int32_t step;
    bool raise;
    uint32_t expected;  // the new position when nothing is raised
    int code;           // 0: no exception
  };
  const std::vector<Case> cases = {
      {"back past the start clamps to 0", 3, -5, false, 0, 0},
      {"back past the start raises 11", 3, -5, true, 3, 11},
      {"back exactly to the start", 3, -3, true, 0, 0},
      {"forward past the end clamps to the size", 95, 10, false, 100, 0},
      {"forward past the end raises 10", 95, 10, true, 95, 10},
      {"forward exactly to the end", 95, 5, true, 100, 0},
      {"no step at the end", 100, 0, true, 100, 0},
      {"largest step back from the start", 0, std::numeric_limits<int32_t>::min(), false, 0, 0},
      {"largest step forward", 50, std::numeric_limits<int32_t>::max(), false, 100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QelBuf buf = Filled(100);
    auto& cursor = buf.GetCursor();
    cursor.StepTo(c.from);
    if (c.code == 0) {
      EXPECT_EQ(c.expected, cursor.Step(c.step, c.raise));
    } else {
      try {
        cursor.Step(c.step, c.raise);
        ADD_FAILURE() << "no exception";
      } catch (const QelExceptBaseArg& e) {
        EXPECT_EQ(c.code, e.GetCode());
        EXPECT_EQ(StrVector(std::to_string(c.step)), e.GetArgs());
        EXPECT_EQ("QelBuf::Cursor::Step", e.GetPosition().function);
      }
    }
    EXPECT_EQ(c.expected, cursor.GetPosition());
  }
}

TEST(QelBuf, EqualityComparesCountsAndBytes) {
  struct Case {
    const char* name;
    QelBuf a;
    QelBuf b;
    bool equal;
  };
  QelBuf ab;
  ab.Append("ab", 2);
  QelBuf abc;
  abc.Append("abc", 3);
  QelBuf abd;
  abd.Append("abd", 3);
  const std::vector<Case> cases = {
      {"two empty buffers", QelBuf(), QelBuf(), true},
      {"empty and not empty", QelBuf(), ab, false},
      {"same bytes", abc, abc, true},
      {"prefix with another count", ab, abc, false},
      {"same count, other bytes", abc, abd, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.equal, c.a == c.b);
    EXPECT_EQ(c.equal, c.b == c.a);
  }
}

TEST(QelBuf, CopiesOwnTheirBytesAndTakeTheCursorPosition) {
  QelBuf original = Filled(8);
  original.GetCursor().StepTo(5);

  QelBuf copy(original);
  EXPECT_TRUE(copy == original);
  EXPECT_NE(original.GetData(), copy.GetData());
  EXPECT_EQ(5u, copy.GetCursor().GetPosition());
  EXPECT_EQ(&copy, copy.GetCursor().GetBuffer());

  QelBuf assigned(std::string("other"));
  assigned = original;
  EXPECT_TRUE(assigned == original);
  EXPECT_EQ(5u, assigned.GetCursor().GetPosition());
  EXPECT_EQ(&assigned, assigned.GetCursor().GetBuffer());

  copy.GetData()[0] = 'y';
  EXPECT_EQ('x', original.GetData()[0]);

  assigned = QelBuf();
  EXPECT_TRUE(assigned.IsEmpty());
  EXPECT_EQ(0u, assigned.GetCursor().GetPosition());

  original = original;
  EXPECT_EQ(std::string(8, 'x'), Bytes(original));
}

TEST(QelBuf, ReleaseHandsTheBytesOverAndAttachTakesThemBack) {
  QelBuf buf(std::string("abc"));
  buf.GetCursor().StepTo(2);
  char* bytes = buf.GetData();
  const uint32_t size = buf.GetSize();
  buf.Release();
  EXPECT_TRUE(buf.IsEmpty());
  EXPECT_EQ(nullptr, buf.GetData());
  EXPECT_EQ(0u, buf.GetCursor().GetPosition());
  EXPECT_EQ(std::string("abc\0", 4), std::string(bytes, size));

  QelBuf other(std::string("old"));
  other.GetCursor().StepTo(3);
  other.Attach(bytes, size);
  EXPECT_EQ(bytes, other.GetData());
  EXPECT_EQ(0u, other.GetCursor().GetPosition());

  // A zero-length array is released, not kept: an empty buffer holds no pointer.
  other.Attach(new char[0], 0);
  EXPECT_TRUE(other.IsEmpty());
  EXPECT_EQ(nullptr, other.GetData());
}

TEST(QelBuf, FreeAndClearDataEmptyTheBuffer) {
  QelBuf buf = Filled(4);
  buf.GetCursor().StepTo(4);
  buf.Free();
  EXPECT_TRUE(buf.IsEmpty());
  EXPECT_EQ(0u, buf.GetCursor().GetPosition());
  buf.Free();
  EXPECT_TRUE(buf.IsEmpty());

  buf = Filled(4);
  buf.ClearData();
  EXPECT_TRUE(buf.IsEmpty());
}

}  // namespace
