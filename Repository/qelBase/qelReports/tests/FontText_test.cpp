// Font descriptions of the table reports: pieces by position, empty pieces kept, styles replaced,
// colours by name and by number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QelReports/FontText.h"
#include "Vcl/Exceptions.h"

using report::Font;

namespace {

// Every field that a case may leave alone starts with a telling value: underline is on and the
// colour is blue, so a piece that wrongly resets a property shows up.
Font Start() {
  Font f;
  f.name = "Arial";
  f.size = 10;
  f.underline = true;
  f.color = report::clBlue;
  return f;
}

TEST(FontFromTextTest, AppliesEachPieceAndLeavesWhatIsEmptyOrMissing) {
  struct Case {
    const char* name;
    const char* text;
    const char* face;
    double size;
    bool bold, italic, underline, strikeOut;
    // The fields from face to color hold the complete font expected afterwards, including what the
    // description does not touch.
    report::Color color;
  };
  const std::vector<Case> cases = {
      {"empty description", "", "Arial", 10, false, false, true, false, report::clBlue},
      {"name only", "Courier New", "Courier New", 10, false, false, true, false, report::clBlue},
      {"empty pieces between", ",,fsBold", "Arial", 10, true, false, false, false, report::clBlue},
      {"every piece", "Times New Roman,12,fsItalic:fsStrikeOut,clRed", "Times New Roman", 12, false, true, false, true,
       report::clRed},
      {"size that is no number", ",abc", "Arial", 10, false, false, true, false, report::clBlue},
      {"size with a unit after its digits", ", 9pt", "Arial", 9, false, false, true, false, report::clBlue},
      {"unknown style names clear the set", ",,Bold:fsbold:x", "Arial", 10, false, false, false, false, report::clBlue},
      {"known among unknown", ",,x:fsUnderline:y", "Arial", 10, false, false, true, false, report::clBlue},
      {"colour by name", ",,,clGreen", "Arial", 10, false, false, true, false, report::clGreen},
      {"colour by decimal number", ",,,255", "Arial", 10, false, false, true, false, 0x0000FF},
      {"colour by hexadecimal number", ",,,$00FF0000", "Arial", 10, false, false, true, false, 0xFF0000},
      {"pieces after the fourth ignored", "Arial,8,fsBold,clBlack,clRed,20", "Arial", 8, true, false, false, false,
       report::clBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh font for each case keeps the styles and colours of one case out of the next.
    Font f = Start();
    FontFromText(c.text, f);
    // Comparing whole fonts also catches a change to a property that the case does not mention.
    EXPECT_EQ((Font{c.face, c.size, c.bold, c.italic, c.underline, c.strikeOut, c.color}), f);
  }
}

// The name piece is valid and the colour is not, so the call gets as far as the colour before it
// raises.
TEST(FontFromTextTest, ColourThatIsNeitherNameNorNumberRaisesTheConversionError) {
  Font f = Start();
  try {
    FontFromText("Courier New,,,piros", f);
    FAIL() << "no error";
  } catch (const vcl::EConvertError& e) {
    // The message has to quote the rejected piece itself, not the whole description.
    EXPECT_EQ(std::string("'piros' nem érvényes egész szám"), e.what());
  }
  // The colour is assigned only after a successful read, so the starting blue remains.
  EXPECT_EQ(report::clBlue, f.color);
}

}  // namespace
