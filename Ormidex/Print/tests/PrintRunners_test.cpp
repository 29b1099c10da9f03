// The runners: a report of their own previewed and freed, also when the build or the preview
// raises, no preview without a printer, and the binding of the model's print entry points.
#include <gtest/gtest.h>

#include <string>

#include "PreviewCatcher.h"
#include "PrintRunners.h"
#include "PrintServices.h"
#include "QelUtils/QelExcept.h"
#include "ReportFixture.h"
#include "Vcl/MessageBox.h"
#include "qr_TanPrintView.h"

using namespace reporttest;

namespace {

// Counts the reports alive, so a test sees the runner free its report.
struct CountingView : TqrTanPrintView {
  // One counter serves CountingView and RaisingView, since the derived view counts through its
  // base. It drops back to 0 only if the destructor has run once for each constructor, which also
  // covers a view freed while an exception unwinds.
  static inline int alive = 0;
  explicit CountingView(QObject* owner) : TqrTanPrintView(owner) { ++alive; }
  ~CountingView() override { --alive; }
};

// Raises while the preview lays the report out.
struct RaisingView : CountingView {
  explicit RaisingView(QObject* owner) : CountingView(owner) {
    // The base constructors have run by now, so the band exists. The handler raises when the band
    // is about to print, after SetTanData has returned, which places the error in the preview and
    // not in the build.
    qrbMegjSummary->BeforePrint = [](report::Band&, bool&) { throw QelExceptBaseArg(8, StrVector("qrbMegjSummary")); };
  }
};

class Runners : public ::testing::Test {
protected:
  void SetUp() override {
    // The message box service is a singleton shared by all tests of the program, so boxes recorded
    // earlier would spoil the exact count of one that the printer test expects.
    vcl::MessageBoxService::Instance().Reset();
    CountingView::alive = 0;
  }
  qeltest::PreviewCatcher catcher;
};

TEST_F(Runners, PreviewShowsTheBuiltPageAndFreesTheReport) {
  // The runner gets the view type as a template argument and the setter as a member pointer, so
  // the test never holds the report. The counter is its way to see that the view is gone.
  RunPrintout<CountingView>(TanData(0), &TqrTanPrintView::SetTanData);
  EXPECT_EQ(0, CountingView::alive);
  ASSERT_EQ(1u, catcher.shown.size());
  ASSERT_EQ(1, catcher.shown[0].PageCount());
  EXPECT_NE(nullptr, catcher.shown[0].pages[0].FindText("Környezetvédelmi tanúsítvány"));
}

TEST_F(Runners, ARefusedKindIndexFreesTheReportAndOpensNoPreview) {
  // TanData narrows the index to int8_t: 12 stays 12, while 255 wraps to -1, and that is the
  // number the error text must show. 12 is one past 11, the highest index the gathering tests
  // expect.
  for (auto [tan, text] : {std::pair{12, "12"}, std::pair{255, "-1"}}) {
    SCOPED_TRACE(text);
    // Caught by hand because both the code and the whole text are compared; FAIL ends the test if
    // the runner returns without raising.
    try {
      RunPrintout<CountingView>(TanData(tan), &TqrTanPrintView::SetTanData);
      FAIL() << "no error";
    } catch (const QelExceptBase& e) {
      EXPECT_EQ(13, e.GetCode());
      EXPECT_EQ(std::string("Érvénytelen paraméter!\n (m_TanMainData.TanSysData.Tan, ") + text + ")", e.what());
    }
    EXPECT_EQ(0, CountingView::alive);
  }
  EXPECT_TRUE(catcher.shown.empty());
}

TEST_F(Runners, AnErrorInsideThePreviewFreesTheReportAndPassesOn) {
  // Index 0 is accepted by the setter, so the error can come from the band handler alone. It must
  // reach the caller and still leave no view alive.
  EXPECT_THROW(RunPrintout<RaisingView>(TanData(0), &TqrTanPrintView::SetTanData), QelExceptBase);
  EXPECT_EQ(0, CountingView::alive);
  EXPECT_TRUE(catcher.shown.empty());
}

TEST_F(Runners, WithoutAPrinterTheUserIsToldAndNothingShows) {
  // The list has to be empty before the run starts. The data is valid, so the missing printer is
  // the one reason for the message box.
  report::Printers::Instance().SetTestPrinters({});
  RunPrintout<CountingView>(TanData(0), &TqrTanPrintView::SetTanData);
  EXPECT_EQ(0, CountingView::alive);
  EXPECT_TRUE(catcher.shown.empty());
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Nincs kiválasztható nyomtató!", boxes[0].text);
  EXPECT_EQ("Figyelmeztetés", boxes[0].caption);
}

TEST_F(Runners, TheFirstRegistrationIsPreviewedAsItsA4Form) {
  EForgMainDataType d;
  d.Title = "Tanúsítvány első forgalomba helyezéshez";
  d.Make = "Sólyom";
  d.TechRows = {{"CO alapjáraton", "0,3"}};
  PreviewFirstRegistration(d);
  ASSERT_EQ(1u, catcher.shown.size());
  ASSERT_EQ(1, catcher.shown[0].PageCount());
  EXPECT_NE(nullptr, catcher.shown[0].pages[0].FindText("Tanúsítvány első forgalomba helyezéshez"));
  EXPECT_NE(nullptr, catcher.shown[0].pages[0].FindText("CO alapjáraton"));
}

TEST_F(Runners, RegistrationBindsEveryPrintout) {
  // Cleared first, so the bindings found below come from RegisterPrintouts, and cleared again at
  // the end so that later tests do not inherit them. The casts ask whether an entry is bound
  // without calling it.
  SetPrintServices({});
  RegisterPrintouts();
  EXPECT_TRUE(static_cast<bool>(PrintServices().CertificatePage));
  EXPECT_TRUE(static_cast<bool>(PrintServices().LambdaPage));
  ASSERT_TRUE(static_cast<bool>(PrintServices().FirstRegistration));
  SetPrintServices({});
}

}  // namespace
