// The processing report's page model: the heading with title, events line, date and time; a long
// text repeating the heading with page numbers; two reports in a row.
#include "frm_ReportPrint.h"

#include <gtest/gtest.h>

namespace {

TDateTime At(int y, int mo, int d, int h, int mi, int s) {
  TDateTime t;
  TryEncodeDateTime(y, mo, d, h, mi, s, 0, t);
  return t;
}

struct Clock {
  TDateTime now;
  TfrmReportPrint::ServerClock Fn() {
    return [this](TDateTime& t) {
      t = now;
      return true;
    };
  }
};

TEST(ReportPrint, HeadingDateTimeAndLines) {
  Clock clock{At(2024, 3, 5, 9, 5, 7)};
  TfrmReportPrint form(clock.Fn());
  form.SetContent("Üzenetek beolvasása", "első sor\r\nmásodik sor");
  const report::Document& doc = form.QuickRep1().Prepare();
  ASSERT_EQ(1, doc.PageCount());
  const report::Page& page = doc.pages[0];
  for (const char* text : {"Üzenetek beolvasása", "A következő események történtek:", "2024.03.05", "09.05.07",
                           "első sor", "második sor", "Oldal:"}) {
    SCOPED_TRACE(text);
    EXPECT_NE(nullptr, page.FindText(text));
  }
  EXPECT_LT(page.FindText("első sor")->y, page.FindText("második sor")->y);
  EXPECT_GT(page.FindText("2024.03.05")->x, 100.0);
}

TEST(ReportPrint, ALongTextRepeatsTheHeadingOnEveryPage) {
  Clock clock{At(2024, 3, 5, 9, 5, 7)};
  TfrmReportPrint form(clock.Fn());
  std::string text;
  for (int i = 1; i <= 200; ++i) text += (i > 1 ? "\r\n" : "") + std::string("sor ") + std::to_string(i);
  form.SetContent("Üzenetek beolvasása", text);
  const report::Document& doc = form.QuickRep1().Prepare();
  ASSERT_GT(doc.PageCount(), 1);
  for (const report::Page& page : doc.pages) {
    SCOPED_TRACE(page.number);
    EXPECT_NE(nullptr, page.FindText("Üzenetek beolvasása"));
    EXPECT_NE(nullptr, page.FindText("A következő események történtek:"));
    EXPECT_NE(nullptr, page.FindText("2024.03.05"));
    EXPECT_NE(nullptr, page.FindText("09.05.07"));
    EXPECT_NE(nullptr, page.FindText(std::to_string(page.number)));
  }
  EXPECT_NE(nullptr, doc.pages.back().FindText("sor 200"));
}

TEST(ReportPrint, TwoReportsInARowShowOnlyTheirOwn) {
  Clock clock{At(2024, 3, 5, 9, 5, 7)};
  TfrmReportPrint form(clock.Fn());
  form.SetContent("Első", "régi sor");
  form.QuickRep1().Prepare();
  clock.now = At(2024, 4, 6, 10, 11, 12);
  form.SetContent("Második", "új sor");
  const report::Page& page = form.QuickRep1().Prepare().pages.at(0);
  EXPECT_NE(nullptr, page.FindText("Második"));
  EXPECT_NE(nullptr, page.FindText("2024.04.06"));
  EXPECT_NE(nullptr, page.FindText("10.11.12"));
  EXPECT_NE(nullptr, page.FindText("új sor"));
  EXPECT_EQ(nullptr, page.FindText("Első"));
  EXPECT_EQ(nullptr, page.FindText("régi sor"));
  EXPECT_EQ(nullptr, page.FindText("2024.03.05"));
}

}  // namespace
