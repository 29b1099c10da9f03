// The bytes of a selection: an adopted library block is given back exactly once whatever
// happens to the selection (cleared, replaced, grown, cut, copied, moved, destroyed), and its
// contents survive every move to own bytes. Built with the address sanitizer, so a leak, a
// double free or a read of freed bytes fails the run as well.
#include "QelCliStl/SelectionBytes.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

int frees = 0;

int32_t CountingFree(void* block) {
  ++frees;
  std::free(block);
  return 0;
}

// A block as the library hands one out: malloc'ed bytes.
void* LibraryBlock(const std::string& text) {
  void* p = std::malloc(text.size());
  std::memcpy(p, text.data(), text.size());
  return p;
}

std::string Text(const SelectionBytes& b) { return std::string(b.data(), b.size()); }

}  // namespace

TEST(SelectionBytes, AnAdoptedBlockIsFreedExactlyOnce) {
  struct Case {
    const char* name;
    std::function<std::string(SelectionBytes&)> use;  // answers the bytes then held
    std::string expected;
    int freesDuringUse;
    int blocks = 1;  // library blocks the case hands over, each to be freed once
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"destroyed as it is", [](SelectionBytes& b) { return Text(b); }, "abcdef", 0},
      {"cleared", [](SelectionBytes& b) { b.clear(); b.clear(); return Text(b); }, "", 1},
      {"replaced by own bytes", [](SelectionBytes& b) { b.assign("xy", "xy" + 2); return Text(b); }, "xy", 1},
      {"replaced by another block",
       [](SelectionBytes& b) { b.Adopt(LibraryBlock("uv"), 2, CountingFree); return Text(b); }, "uv", 1, 2},
      {"grown", [](SelectionBytes& b) { b.append("gh", "gh" + 2); return Text(b); }, "abcdefgh", 1},
      {"cut in place", [](SelectionBytes& b) { b.erase(2, 2); return Text(b); }, "abef", 0},
      {"cut to nothing", [](SelectionBytes& b) { b.erase(0, 6); return Text(b); }, "", 0},
      {"copied", [](SelectionBytes& b) { SelectionBytes c(b); SelectionBytes d; d = c; return Text(d) + Text(b); },
       "abcdefabcdef", 0},
      {"moved away",
       [](SelectionBytes& b) { SelectionBytes c(std::move(b)); SelectionBytes d; d = std::move(c); return Text(d); },
       "abcdef", 1},
      {"moved onto", [](SelectionBytes& b) { SelectionBytes c; c.assign("q", "q" + 1); b = std::move(c); return Text(b); },
       "q", 1},
      {"assigned over by a copy",
       [](SelectionBytes& b) { SelectionBytes c; c.assign("st", "st" + 2); b = c; return Text(b); }, "st", 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frees = 0;
    {
      SelectionBytes bytes;
      bytes.Adopt(LibraryBlock("abcdef"), 6, CountingFree);
      EXPECT_TRUE(bytes.Adopted());
      EXPECT_EQ(c.expected, c.use(bytes));
      EXPECT_EQ(c.freesDuringUse, frees);
    }
    EXPECT_EQ(c.blocks, frees) << "each once, however it ended";
  }
}

TEST(SelectionBytes, OwnBytesNeverReachTheLibrary) {
  frees = 0;
  {
    SelectionBytes bytes;
    bytes.assign("abc", "abc" + 3);
    bytes.append("d", "d" + 1);
    bytes.erase(0, 1);
    EXPECT_FALSE(bytes.Adopted());
    EXPECT_EQ("bcd", Text(bytes));
  }
  EXPECT_EQ(0, frees);
}
