// The limit-check report offscreen: every check code's answer, the measurement type named in the
// message, the information window's caption, title, buttons and size.
#include "LimitCheckReport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

#include "FieldText.h"
#include "InfoWindows.h"
#include "TfrmInfoWin.h"
#include "Utanusitvanybase.h"
#include "Vcl/Text.h"

namespace limit_check_report_test {

// Holds copies of what the window showed, not pointers to its widgets, so a test can compare them
// after the window has been closed.
struct Shown {
  std::string caption, title, text;
  bool ok, yes, cancel;
  int width, height;
};

class LimitCheckReport : public ::testing::Test {
protected:
  void SetUp() override {
    // Notes and closes every information window as soon as it is up.
    closer.Start([this](TfrmInfoWin& w) {
      // The values follow the member order of Shown. The three flags and the two sizes would swap
      // without a compile error if either list were reordered. isHidden() reads a button's own
      // hide flag, so the answer does not depend on whether its parent is visible.
      shown.push_back({vcl::FromQt(w.windowTitle()), vcl::FromQt(w.InfoCaption->text()),
                       vcl::FromQt(w.Text->toPlainText()), !w.bbOk->isHidden(), !w.bbYes->isHidden(),
                       !w.bbCancel->isHidden(), w.width(), w.height()});
    });
  }
  qeltest::InfoWindowCloser closer;
  std::vector<Shown> shown;
};

TEST_F(LimitCheckReport, EveryCodeButZeroShowsItsMessageNamingTheMeasurementType) {
  dbs::noxknaplo::MERES_TIPUS type{};
  fieldtext::SetText(type.MTIP_NEV, "CO alapjáraton");
  // Codes 18 and -1 lie outside the known range 1 to 17: a window still opens for them, but with
  // an empty text that does not even name the measurement type. The "-" of code 0 is a filler that
  // is not compared.
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "-"},
      {1, "A gyári intervallum rosszul van megadva! ( CO alapjáraton )"},
      {2, "A felügyeleti intervallum rosszul van megadva! ( CO alapjáraton )"},
      {3, "Hibás a mért érték! ( CO alapjáraton )"},
      {4, "Hibás a gáz mért érték! ( CO alapjáraton )"},
      {5, "Hibás ellenőrzés típus! ( CO alapjáraton )"},
      {6, "A mért érték kisebb, mint a megadott határérték! ( CO alapjáraton )"},
      {7, "A mért érték nagyobb, mint a megadott határérték! ( CO alapjáraton )"},
      {8, "A mért gáz érték kisebb, mint a megadott határérték! ( CO alapjáraton )"},
      {9, "A mért gáz érték nagyobb, mint a megadott határérték! ( CO alapjáraton )"},
      {10, "Túl nagy a gáz érték! ( CO alapjáraton )"},
      {11, "Túl kicsi a gáz érték! ( CO alapjáraton )"},
      {12, "A gáz érték nem azonos a megadott határértékkel! ( CO alapjáraton )"},
      {13, "Túl nagy a mért érték! ( CO alapjáraton )"},
      {14, "Túl kicsi a mért érték! ( CO alapjáraton )"},
      {15, "A mért érték nem azonos a megadott határértékkel! ( CO alapjáraton )"},
      {16, "Hibás mező! ( CO alapjáraton )"},
      {17, "Nincs megadva határérték! ( CO alapjáraton )"},
      {18, ""},
      {-1, ""},
  };
  for (const auto& [code, text] : cases) {
    SCOPED_TRACE(code);
    shown.clear();
    // True comes back for code 0 alone, so a caller can use the answer as "the limits are met".
    // The window has been opened and closed by the time the call returns, which is why shown can
    // be read right after it.
    EXPECT_EQ(code == 0, ReportLimitCheck(type, code, 600, 300));
    if (code == 0) {
      EXPECT_TRUE(shown.empty());
      continue;
    }
    // Fatal on purpose, because the lines below index shown[0].
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("Tanúsítvány kiadás", shown[0].caption);
    EXPECT_EQ("Hiba", shown[0].title);
    EXPECT_EQ(text, shown[0].text);
    EXPECT_TRUE(shown[0].ok);
    EXPECT_FALSE(shown[0].yes);
    EXPECT_FALSE(shown[0].cancel);
    EXPECT_EQ(600, shown[0].width);
    EXPECT_EQ(300, shown[0].height);
  }
}

TEST_F(LimitCheckReport, TheInformationWindowShowsWhatItIsGivenAndAnswersItsResult) {
  // The size differs from the 600 by 300 of the test above, so a width fixed inside the window
  // would be noticed here.
  EXPECT_EQ(TfrmInfoWin::mrOk, ShowInfoMessage("Felirat", "Cím", "Szöveg", true, true, true, 420, 200));
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ("Felirat", shown[0].caption);
  EXPECT_EQ("Cím", shown[0].title);
  EXPECT_EQ("Szöveg", shown[0].text);
  EXPECT_TRUE(shown[0].yes);
  EXPECT_TRUE(shown[0].cancel);
  EXPECT_EQ(420, shown[0].width);
}

}  // namespace limit_check_report_test
