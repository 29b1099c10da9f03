// The print preview form: no printer, zoom steps, page navigation and status, printer settings
// read when it opens and written back when it closes, printing and the print dialog's choices.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

#include "CutTexts.h"
#include "PrintPreview/Frm_qelpreview.h"
#include "Report/PreviewControl.h"
#include "Report/Printers.h"
#include "Report/RecordTable.h"
#include "Report/Report.h"
#include "Vcl/Actions.h"
#include "Vcl/MessageBox.h"

using report::Printers;

namespace {

// Drives the real form through its modal loop, with test printers and scripted dialog answers.
// Preview blocks until the form closes, so a test first creates a WhenShown holding its steps,
// then calls Preview or QelPreviewReport; the steps run inside the loop, and the results are
// checked after it returns. The printers, message box records, dialog answerers and text provider
// are shared by the whole process, and the fixture sets or clears them around each test.
const char* const kOffice = "Irodai nyomtató";
const char* const kDesk = "Pénztár nyomtató";

// Runs the steps each time a preview form is shown, then closes it with Cancel when the steps
// left it open, so a failing step never leaves a modal loop running.
class WhenShown : public QObject {
public:
  // The filter sits on the application, so it also catches a form that the test never holds, such
  // as the one QelPreviewReport creates for itself.
  explicit WhenShown(std::function<void(TfrmQelPreview&)> steps) : steps_(std::move(steps)) {
    qApp->installEventFilter(this);
  }
  // Ends the watch with the scope, so a test can use a second watcher on the same form without the
  // first one's steps running again.
  ~WhenShown() override { qApp->removeEventFilter(this); }
  // Tests compare this with 1 to prove that the steps ran; expectations inside steps that never
  // ran would pass unnoticed.
  int shows = 0;

protected:
  // The filter sees the show event before the form does, so the form has not yet gone to its first
  // page. The steps are therefore queued and run once the modal loop turns. With the form as the
  // timer's context they are dropped if it is destroyed first.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* form = qobject_cast<TfrmQelPreview*>(watched);
    if (form && event->type() == QEvent::Show) {
      ++shows;
      QTimer::singleShot(0, form, [this, form] {
        steps_(*form);
        // Steps that closed the form themselves, by printing or Esc, keep the result they gave.
        if (form->isVisible()) form->reject();
      });
    }
    // Lets the event go on, as the form's own showEvent must still run.
    return false;
  }

private:
  std::function<void(TfrmQelPreview&)> steps_;
};

// Sixty rows of 10 mm under a 10 mm page header: three pages.
struct ThreePages {
  // Declared before the report, so it is destroyed after it: the report and its detail band hold
  // pointers to this table.
  report::RecordTable rows{"cds"};
  report::Report rep{"qrTest"};
  // Counts how often the report was prepared, through BeforePrint; 0 shows it was left alone and 2
  // that it was laid out again.
  int prepared = 0;
  ThreePages() {
    using namespace report;
    rows.AddField("N", FieldType::String, 10);
    rows.CreateDataSet();
    // The page counts and ranges expected below rest on these sixty rows, 600 mm in all.
    for (int i = 1; i <= 60; ++i) {
      rows.Append();
      rows.SetValue("N", "Sor " + std::to_string(i));
      rows.Post();
    }
    rep.SetDataSet(&rows);
    Band* head = rep.AddBand(BandType::PageHeader, "qrbHead");
    head->SetHeight(10);
    head->AddLabel(0, 0, "Fejléc");
    Band* detail = rep.AddBand(BandType::Detail, "qrbDetail");
    detail->SetHeight(10);
    detail->AddDBText(0, 0, &rows, "N");
    // The handler captures this object's address, so a ThreePages must not be copied or moved once
    // it is built.
    rep.BeforePrint = [this](Report&, bool&) { ++prepared; };
  }
};

class PreviewTest : public ::testing::Test {
protected:
  // Starts each test with two printers, the first one current, no earlier message boxes and a page
  // set-up dialog that answers OK by itself.
  void SetUp() override {
    Printers::Instance().SetTestPrinters({kOffice, kDesk}, 0);
    vcl::MessageBoxService::Instance().Reset();
    report::PrintDialog::SetTestAnswerer(nullptr);
    report::PrinterSetupDialog::SetTestAnswerer([] { return true; });
  }
  // Clears what would otherwise reach the next test, above all a text provider that refers to a
  // local variable of the finished one.
  void TearDown() override {
    Printers::Instance().SetTestPrinters({});
    report::PrintDialog::SetTestAnswerer(nullptr);
    report::PrinterSetupDialog::SetTestAnswerer(nullptr);
    SetQelPreviewTextProvider(nullptr);
  }
  const std::vector<vcl::MessageBoxRecord>& Boxes() { return vcl::MessageBoxService::Instance().Records(); }
  ThreePages doc;
};

// Runs the action's OnUpdate first, since the enabled flag alone may still show the state before
// the last step.
bool EnabledNow(vcl::TAction* a) {
  a->Update();
  return a->Enabled();
}

TEST_F(PreviewTest, WithNoPrinterWarnsAndNeverShowsTheForm) {
  // Replaces the two printers from SetUp with an empty list.
  Printers::Instance().SetTestPrinters({});
  WhenShown watch([](TfrmQelPreview&) {});
  TfrmQelPreview form;
  EXPECT_FALSE(form.Preview(&doc.rep));
  EXPECT_EQ(0, watch.shows);
  // The printer check comes before Prepare, so the report is untouched.
  EXPECT_EQ(0, doc.prepared);
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("Nincs kiválasztható nyomtató!", Boxes()[0].text);
  EXPECT_EQ("Figyelmeztetés", Boxes()[0].caption);
  EXPECT_EQ(vcl::MB_ICONINFORMATION, Boxes()[0].flags);
  // The warning is given no owner window, as the form is not on screen at that point.
  EXPECT_FALSE(Boxes()[0].hasOwner);
}

TEST_F(PreviewTest, ZoomStepsByHalvesAndThirdsWithinTheirLimits) {
  WhenShown watch([](TfrmQelPreview& f) {
    report::PreviewControl* p = f.QRPreview;
    EXPECT_EQ(100, p->Zoom());
    // Each value is the one before times 3 / 2 with the fraction dropped: 225 gives 337, and 337
    // gives 505. As 337 is still under 400, the action is enabled for that last step.
    for (int expected : {150, 225, 337, 505}) {
      EXPECT_TRUE(EnabledNow(f.aZoomIn));
      f.aZoomIn->Execute();
      EXPECT_EQ(expected, p->Zoom());
    }
    EXPECT_FALSE(EnabledNow(f.aZoomIn));
    // Executing a disabled action must change nothing.
    f.aZoomIn->Execute();
    EXPECT_EQ(505, p->Zoom());

    p->SetZoom(100);
    // Times 2 / 3, rounded down: 100, 66, 44, 29, 19. The step from 29 is still allowed because 29
    // is above 25.
    for (int expected : {66, 44, 29, 19}) {
      EXPECT_TRUE(EnabledNow(f.aZoomOut));
      f.aZoomOut->Execute();
      EXPECT_EQ(expected, p->Zoom());
    }
    EXPECT_FALSE(EnabledNow(f.aZoomOut));
  });
  TfrmQelPreview form;
  form.Preview(&doc.rep);
  EXPECT_EQ(1, watch.shows);
}

TEST_F(PreviewTest, WheelZoomsWithCtrlAndOtherwiseScrollsTwoSteps) {
  WhenShown watch([](TfrmQelPreview& f) {
    report::PreviewControl* p = f.QRPreview;
    // Sends the event to the viewport, where the form's filter is installed; one sent to the form
    // would not be handled as a wheel turn over the page.
    auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
      QWheelEvent ev(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                     Qt::NoScrollPhase, false);
      QApplication::sendEvent(p->viewport(), &ev);
    };
    struct Case {
      const char* name;
      int from, delta, expected;
    };
    // The limit is compared before the step, so 1599 passes the test and ends at 1609, while
    // exactly 1600 and exactly 10 stay.
    for (const Case& c : std::vector<Case>{{"up adds 10", 100, 120, 110},
                                           {"down takes 10", 100, -120, 90},
                                           {"no further up at 1600", 1600, 120, 1600},
                                           {"up just below 1600", 1599, 120, 1609},
                                           {"no further down at 10", 10, -120, 10}}) {
      SCOPED_TRACE(c.name);
      p->SetZoom(c.from);
      wheel(c.delta, Qt::ControlModifier);
      EXPECT_EQ(c.expected, p->Zoom());
    }
    // Enlarges the page so that there is something to scroll, and lets pending events run so the
    // scroll bar takes its new range.
    p->SetZoom(150);
    QApplication::processEvents();
    QScrollBar* bar = p->verticalScrollBar();
    // Without enough room the bar would stop at its maximum, and the distance measured below would
    // be wrong.
    ASSERT_GT(bar->maximum(), 200);
    bar->setValue(100);
    wheel(-120, Qt::NoModifier);
    // Turning down raises the value by two single steps, and the turn up below takes the same
    // amount back.
    EXPECT_EQ(100 + 2 * bar->singleStep(), bar->value());
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(100, bar->value());
    // Without Ctrl the wheel must leave the zoom alone.
    EXPECT_EQ(150, p->Zoom());
  });
  TfrmQelPreview form;
  form.Preview(&doc.rep);
  EXPECT_EQ(1, watch.shows);
}

TEST_F(PreviewTest, NavigatesPagesAndShowsThePageStatus) {
  WhenShown watch([](TfrmQelPreview& f) {
    // The form went to page 1 in its showEvent, before these steps started.
    EXPECT_EQ(1, f.QRPreview->PageNumber());
    EXPECT_EQ("Aktuális oldal: 1", f.StatusText(0));
    EXPECT_EQ("Oldalak száma: 3", f.StatusText(1));
    EXPECT_FALSE(EnabledNow(f.aPrev));
    struct Step {
      vcl::TAction* action;
      int page;
      bool prev, next;
    };
    // The steps build on each other, walking pages 1, 2, 3, 2 and 1, so their order matters.
    // Previous is off only on page 1 and next only on page 3.
    for (const Step& s : std::vector<Step>{{f.aNext, 2, true, true},
                                           {f.aLast, 3, true, false},
                                           {f.aPrev, 2, true, true},
                                           {f.aFirst, 1, false, true}}) {
      SCOPED_TRACE(s.action->Name());
      s.action->Execute();
      EXPECT_EQ(s.page, f.QRPreview->PageNumber());
      EXPECT_EQ("Aktuális oldal: " + std::to_string(s.page), f.StatusText(0));
      EXPECT_EQ(s.prev, EnabledNow(f.aPrev));
      EXPECT_EQ(s.next, EnabledNow(f.aNext));
    }
    f.aLast->Execute();
    f.aNext->Execute();  // disabled at the last page
    EXPECT_EQ(3, f.QRPreview->PageNumber());
  });
  TfrmQelPreview form;
  form.Preview(&doc.rep);
  EXPECT_EQ(1, watch.shows);
}

TEST_F(PreviewTest, EveryButtonAndStatusShowsItsWholeCaptionAt1280By800) {
  std::vector<std::string> cuts;
  WhenShown watch([&](TfrmQelPreview& f) {
    // Preview opens the form maximized, so it has to return to the normal state before a fixed
    // size can apply.
    f.setWindowState(Qt::WindowNoState);
    f.resize(1280, 800);
    // The new size must reach the layout before the captions are measured.
    QApplication::processEvents();
    cuts = qeltest::CutTexts(&f, "preview");
  });
  TfrmQelPreview form;
  form.Preview(&doc.rep);
  // An empty list also results when the steps never ran, so that case has to fail first.
  ASSERT_EQ(1, watch.shows);
  std::string all;
  for (const std::string& cut : cuts) all += cut + "\n";
  EXPECT_TRUE(cuts.empty()) << all;
}

TEST_F(PreviewTest, ClosingWithoutPrintingGivesZerosAndRestoresTheReportSettings) {
  // Pages 2 to 3, two copies and the printer at index 1, all unlike what a plain print would set,
  // so a missed restore would show.
  doc.rep.Printer() = report::PrinterSettings{2, 3, 2, 1, false};
  _QelPrintResult opening;
  WhenShown watch([&opening](TfrmQelPreview& f) {
    // Copied while the form is open; the working settings equal the opening ones at this point and
    // are cleared on closing.
    opening = f.OpeningSettings();
    EXPECT_EQ(opening.firstPage, f.WorkingSettings().firstPage);
    // Goes through the form's key handling and aExit, so the steps close it and the watcher's own
    // reject is not needed.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
  });
  TfrmQelPreview form;
  EXPECT_FALSE(form.Preview(&doc.rep));
  EXPECT_EQ(2, opening.firstPage);
  EXPECT_EQ(3, opening.lastPage);
  EXPECT_EQ(2, opening.copies);
  EXPECT_EQ(3, opening.pageCount);
  EXPECT_EQ(kDesk, opening.printerName);

  const _QelPrintResult& w = form.WorkingSettings();
  EXPECT_FALSE(w.printed);
  // Nothing was printed, so the whole working record is back to its defaults.
  EXPECT_EQ(0, w.firstPage + w.lastPage + w.pageCount + w.copies);
  EXPECT_EQ("", w.printerName);
  const report::PrinterSettings& back = doc.rep.Printer();
  EXPECT_EQ(2, back.firstPage);
  EXPECT_EQ(3, back.lastPage);
  EXPECT_EQ(2, back.copies);
  // The index went out as a name and came back by look-up: 1, then the second printer's name, then
  // 1 again.
  EXPECT_EQ(1, back.printerIndex);
  // Closing also clears the prepared pages from the report.
  EXPECT_FALSE(doc.rep.Prepared());
  EXPECT_TRUE(Printers::Instance().Jobs().empty());
}

TEST_F(PreviewTest, PrintingWithDefaultOptionsClosesAndHandsBackTheWholeRange) {
  struct Case {
    const char* name;
    std::string title;
    std::string printedTitle;
  };
  for (const Case& c : std::vector<Case>{{"untitled report prints under the default title", "", "Nyomtatás"},
                                         {"a title stays", "Napló összesítő", "Napló összesítő"}}) {
    SCOPED_TRACE(c.name);
    // A new report for each case, as previewing an untitled one gives it the default title.
    ThreePages r;
    r.rep.SetReportTitle(c.title);
    // The job list is shared by the cases, and each expects exactly one job.
    Printers::Instance().ClearJobs();
    WhenShown watch([](TfrmQelPreview& f) { f.aPrint->Execute(); });
    _QelPrintResult result;
    EXPECT_TRUE(QelPreviewReport(&r.rep, &result, {}, {}));
    EXPECT_TRUE(result.printed);
    // With the range on all pages, printing writes 1 and the page count into the working record,
    // and that is what the caller receives.
    EXPECT_EQ(1, result.firstPage);
    EXPECT_EQ(3, result.lastPage);
    EXPECT_EQ(3, result.pageCount);
    EXPECT_EQ(1, result.copies);
    EXPECT_EQ(kOffice, result.printerName);
    ASSERT_EQ(1u, Printers::Instance().Jobs().size());
    const report::PrintJob& job = Printers::Instance().Jobs()[0];
    EXPECT_EQ(c.printedTitle, job.title);
    EXPECT_EQ(kOffice, job.printer);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), job.pages);
  }
}

TEST_F(PreviewTest, WithoutCloseAfterPrintTheFormStaysOpenAndAnswersFalse) {
  bool openAfterPrint = false;
  WhenShown watch([&openAfterPrint](TfrmQelPreview& f) {
    f.aPrint->Execute();
    openAfterPrint = f.isVisible();
    f.aExit->Execute();
  });
  _QelPrintResult result;
  // The last list switches options off. The answer is false because the form is closed by aExit,
  // yet the result is kept because something was printed.
  EXPECT_FALSE(QelPreviewReport(&doc.rep, &result, {}, {qpoCloseAfterPrint}));
  EXPECT_TRUE(openAfterPrint);
  EXPECT_TRUE(result.printed);
  EXPECT_EQ(3, result.lastPage);
  EXPECT_EQ(1u, Printers::Instance().Jobs().size());
}

TEST_F(PreviewTest, SelectionRangeRefusesToPrintAndKeepsThePreviewOpen) {
  // Plays the user: it changes the dialog as a person would, and true stands for OK.
  report::PrintDialog::SetTestAnswerer([](report::PrintDialog& d) {
    d.Range = report::PrintRange::Selection;
    return true;
  });
  bool open = false;
  WhenShown watch([&open](TfrmQelPreview& f) {
    // Set-up must come first, since the form takes over the range from the accepted dialog and
    // refuses it only when asked to print.
    f.aPrintSetup->Execute();
    EXPECT_EQ(report::PrintRange::Selection, f.KeptPrintRange());
    f.aPrint->Execute();
    open = f.isVisible();
  });
  TfrmQelPreview form;
  // The steps leave the form open, so the watcher closes it and the answer is false.
  EXPECT_FALSE(form.Preview(&doc.rep));
  EXPECT_TRUE(open);
  // The refusal comes before the report is asked to print, so no job exists.
  EXPECT_TRUE(Printers::Instance().Jobs().empty());
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("A kiválasztott nyomtatási mód nem megfelelő!", Boxes()[0].text);
  EXPECT_EQ("Hiba", Boxes()[0].caption);
  EXPECT_EQ(vcl::MB_ICONERROR | vcl::MB_TOPMOST, Boxes()[0].flags);
  EXPECT_FALSE(Boxes()[0].hasOwner);
}

TEST_F(PreviewTest, PrintDialogChoicesReachThePrinter) {
  struct Case {
    const char* name;
    QelPrintOptions remove;
    int copies;
  };
  const std::vector<Case> cases = {{"default options: copies from the report", {}, 1},
                                   {"without option 1: copies from the dialog", {qpoCopiesFromReport}, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThreePages r;
    // The answerer below moves the current printer to the second one, so each case has to start
    // from the first again.
    Printers::Instance().SetTestPrinters({kOffice, kDesk}, 0);
    report::PrintDialog seen;
    report::PrintDialog::SetTestAnswerer([&seen](report::PrintDialog& d) {
      // Taken before the changes, so the checks below see what the form put into the dialog and
      // not what the user answered.
      seen = d;
      // The choice of printer travels through the shared printer list and not through a field of
      // the dialog.
      Printers::Instance().SetIndex(1);
      // Counts only when qpoCopiesFromReport is off; otherwise the report's single copy replaces
      // it.
      d.Copies = 3;
      d.FromPage = 2;
      d.ToPage = 3;
      d.Range = report::PrintRange::PageNums;
      d.Collate = true;
      // An option switched on in the dialog must turn up among the form's own options.
      d.Options.insert(report::poPageNums);
      return true;
    });
    WhenShown watch([](TfrmQelPreview& f) {
      f.aPrintSetup->Execute();
      EXPECT_TRUE(f.Options().Has(qpoPageNums));
      f.aPrint->Execute();
    });
    _QelPrintResult result;
    EXPECT_TRUE(QelPreviewReport(&r.rep, &result, {}, c.remove));
    EXPECT_EQ(1, seen.MinPage);
    EXPECT_EQ(3, seen.MaxPage);
    EXPECT_EQ(1, seen.FromPage);
    EXPECT_EQ(3, seen.ToPage);
    EXPECT_EQ(1, seen.Copies);
    // By default none of the mapped options is on, so the dialog opens with an empty set.
    EXPECT_TRUE(seen.Options.empty());
    EXPECT_EQ(2, r.prepared);  // the printer changed: prepared again
    ASSERT_EQ(1u, Printers::Instance().Jobs().size());
    const report::PrintJob& job = Printers::Instance().Jobs()[0];
    EXPECT_EQ(kDesk, job.printer);
    // The range is now page numbers, so the dialog's 2 to 3 is used instead of the whole report.
    EXPECT_EQ((std::vector<int>{2, 3}), job.pages);
    EXPECT_EQ(c.copies, job.copies);
    EXPECT_TRUE(result.collate);
    EXPECT_EQ(kDesk, result.printerName);
    EXPECT_EQ(c.copies, result.copies);
  }
}

TEST_F(PreviewTest, ActionsCarryTheirTextsAndPageSetupFollowsOption2) {
  // The actions, options and default title are ready after construction, so they are checked
  // before any preview.
  TfrmQelPreview form;
  struct Case {
    vcl::TAction* action;
    const char* caption;
    const char* hint;
  };
  for (const Case& c : std::vector<Case>{{form.aExit, "Bezár", "Bezár (Esc)"},
                                         {form.aFirst, "Első", "Első oldal"},
                                         {form.aPrev, "Előző", "Előző oldal"},
                                         {form.aNext, "Következő", "Következő oldal"},
                                         {form.aLast, "Utolsó", "Utolsó oldal"},
                                         {form.aPrint, "Nyomtat", "Nyomtat"},
                                         {form.aPrintSetup, "Nyomtatóbeállítás", "Nyomtatóbeállítás"},
                                         {form.aPageSetup, "Oldalbeállítások", "Oldalbeállítások"},
                                         {form.aZoomIn, "Nagyítás", "Nagyítás"},
                                         {form.aZoomOut, "Kicsinyítés", "Kicsinyítés"}}) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(c.caption, c.action->Caption());
    EXPECT_EQ(std::string(c.hint) + "|" + c.hint, c.action->Hint());
  }
  EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_P), form.aPrint->shortcut());
  EXPECT_EQ((QelPrintOptions{qpoCloseAfterPrint, qpoCopiesFromReport, qpoHidePageSetup}), form.Options());
  EXPECT_EQ("Nyomtatás", form.DefaultTitle());

  bool visibleWithOption = true;
  {
    // Read while the form is open, because the visibility is set when it is shown and not in the
    // constructor.
    WhenShown shown([&visibleWithOption](TfrmQelPreview& f) { visibleWithOption = f.aPageSetup->Visible(); });
    form.Preview(&doc.rep);
  }
  EXPECT_FALSE(visibleWithOption);

  // The same form is previewed a second time to show that a changed option takes effect at the
  // next show.
  form.Options().Remove(qpoHidePageSetup);
  bool visibleWithout = false;
  int setups = 0;
  {
    WhenShown shown([&](TfrmQelPreview& f) {
      visibleWithout = f.aPageSetup->Visible();
      f.aPageSetup->Execute();
      setups = report::PrinterSetupDialog::Executions();
    });
    form.Preview(&doc.rep);
  }
  EXPECT_TRUE(visibleWithout);
  EXPECT_EQ(1, setups);
  EXPECT_EQ(0, report::PrintDialog::Executions());
  EXPECT_TRUE(Printers::Instance().Jobs().empty());
}

TEST_F(PreviewTest, AnInstalledTextProviderAnswersTheFormsTexts) {
  std::vector<std::string> asked;
  // Installed before the form is built, as the default title is asked for in the constructor.
  // Putting the key into the answer shows which key each text was looked up under.
  SetQelPreviewTextProvider([&asked](const std::string& cls, const std::string& key, const std::string&) {
    asked.push_back(cls + ":" + key);
    return "<" + key + ">";
  });
  // Without a printer the preview ends at its warning, which gives two more texts to check without
  // opening the form.
  Printers::Instance().SetTestPrinters({});
  TfrmQelPreview form;
  EXPECT_EQ("<DEF_CAPTION>", form.DefaultTitle());
  form.Preview(&doc.rep);
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("<1100>", Boxes()[0].text);
  EXPECT_EQ("<TITLE_WARNING>", Boxes()[0].caption);
  // The constructor's request is the first one, and it passes the form's class name along with the
  // key.
  EXPECT_EQ("TfrmQelPreview:DEF_CAPTION", asked.front());
}

}  // namespace
