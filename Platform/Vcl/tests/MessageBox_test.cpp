// Message boxes in test mode: recorded with caption, text, flags and owner, answered from the
// script, and by their default button when nothing is scripted.
#include "Vcl/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "Vcl/Application.h"

namespace {

// Opens boxes through vcl::MessageBox, the application's MessageBox and ShowMessage, and checks
// what the one shared MessageBoxService recorded and answered. In test mode the answer comes from
// a script, an answerer function or the default button. With test mode off a real modal box blocks
// the call, so a timer queued beforehand inspects and closes it from inside the box's own event
// loop. The service and the application outlive a test, so script, records, main form, title and
// test mode must be put back for the next one.
TEST(MessageBox, BoxesAreRecordedAndAnsweredFromTheScript) {
  auto& service = vcl::MessageBoxService::Instance();
  service.Reset();
  QWidget mainForm;
  mainForm.setObjectName(QStringLiteral("frmStaveloM"));
  // Answers are used up in order: the first box gets IDNO and the second IDYES.
  service.Script({vcl::IDNO, vcl::IDYES});
  EXPECT_EQ(vcl::IDNO,
            vcl::MessageBox(&mainForm, "Biztos, hogy kilép?", "Ablakváltás", vcl::MB_YESNO | vcl::MB_ICONQUESTION));
  EXPECT_EQ(vcl::IDYES, vcl::MessageBox(nullptr, "Második", "", vcl::MB_YESNO));
  ASSERT_EQ(2u, service.Records().size());
  // This is a reference into the service's own list, so no further box should be opened and no
  // Reset made while it is in use.
  const auto& first = service.Records()[0];
  EXPECT_EQ("Ablakváltás", first.caption);
  EXPECT_EQ("Biztos, hogy kilép?", first.text);
  EXPECT_EQ(vcl::MB_YESNO | vcl::MB_ICONQUESTION, first.flags);
  EXPECT_TRUE(first.hasOwner);
  EXPECT_EQ("frmStaveloM", first.owner);
  EXPECT_FALSE(service.Records()[1].hasOwner);
}

// Without a default-button flag the first button answers. The flag counts buttons within the box's
// own set, so the second is No in a yes/no box but Cancel in a retry/cancel box.
TEST(MessageBox, UnscriptedBoxesAnswerTheirDefaultButton) {
  struct Case {
    const char* name;
    uint32_t flags;
    int answer;
  };
  const std::vector<Case> cases = {
      {"ok", vcl::MB_OK | vcl::MB_TOPMOST, vcl::IDOK},
      {"ok cancel", vcl::MB_OKCANCEL, vcl::IDOK},
      {"yes no", vcl::MB_YESNO, vcl::IDYES},
      {"yes no, second default", vcl::MB_YESNO | vcl::MB_DEFBUTTON2, vcl::IDNO},
      {"retry cancel, second default", vcl::MB_RETRYCANCEL | vcl::MB_DEFBUTTON2, vcl::IDCANCEL},
      {"yes no cancel, third default", vcl::MB_YESNOCANCEL | vcl::MB_DEFBUTTON3, vcl::IDCANCEL},
  };
  auto& service = vcl::MessageBoxService::Instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A script or answerer left from before would answer in place of the default button.
    service.Reset();
    EXPECT_EQ(c.answer, vcl::MessageBox(nullptr, "t", "c", c.flags));
  }
}

TEST(MessageBox, TheApplicationsBoxBelongsToTheMainForm) {
  auto& service = vcl::MessageBoxService::Instance();
  service.Reset();
  QWidget mainForm;
  mainForm.setObjectName(QStringLiteral("frmStaveloM"));
  vcl::Application::Instance().SetMainForm(&mainForm);
  // The answerer picks by the recorded text. IDNO differs from the default answer of a yes/no box,
  // IDYES, so getting it back shows that this function was asked.
  service.SetAnswerer([](const vcl::MessageBoxRecord& r) { return r.text == "kérdés" ? vcl::IDNO : vcl::IDOK; });
  EXPECT_EQ(vcl::IDNO, vcl::Application::Instance().MessageBox("kérdés", "Cím", vcl::MB_YESNO));
  // The form is a local of this test, so the application has to let go of it before it is
  // destroyed. The owner's name was taken when the box was opened and can still be read
  // afterwards.
  vcl::Application::Instance().SetMainForm(nullptr);
  EXPECT_EQ("frmStaveloM", service.Records().at(0).owner);
  service.Reset();
}

// A shown box is wide enough for its whole caption even when its text is short (the window
// manager cut "Adatbázis hiba" to "Ada...hiba" above "Hibás kapcsolat!"), and its details hold
// what it was given; both are recorded in test mode too.
TEST(MessageBox, AShownBoxFitsItsWholeCaptionAndHoldsItsDetails) {
  auto& service = vcl::MessageBoxService::Instance();
  const bool testMode = service.TestMode();
  service.SetTestMode(false);
  int width = 0, captionWidth = 0;
  QString detail;
  // Must be queued before the call below, which does not return until the box is closed. The
  // lambda writes to locals by reference, which holds because it runs while that call is still
  // waiting.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // If another window is active the widths stay 0, and the check on captionWidth reports it.
    if (box == nullptr) return;
    width = box->width();
    captionWidth = QFontMetrics(box->font()).horizontalAdvance(box->windowTitle());
    detail = box->detailedText();
    // A picture of the box for a person to look at.
    if (const char* shot = std::getenv("VCL_SCREENSHOT")) box->grab().save(QString::fromLocal8Bit(shot) + "-box.png");
    // The click ends the modal loop, so everything is read from the box before it.
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(vcl::IDOK, vcl::MessageBox(nullptr, "Hibás kapcsolat!", "Adatbázis hiba", vcl::MB_OK | vcl::MB_ICONERROR,
                                       "the server said why"));
  EXPECT_GT(captionWidth, 0) << "the box was shown";
  EXPECT_GE(width, captionWidth + 100) << "room beside the caption for the title bar's buttons";
  EXPECT_EQ(QStringLiteral("the server said why"), detail);
  service.SetTestMode(true);
  vcl::MessageBox(nullptr, "Hibás kapcsolat!", "Adatbázis hiba", vcl::MB_OK, "the server said why");
  // No Reset comes between, so the box really shown above must not be left among the records once
  // test mode is on again.
  ASSERT_EQ(1u, service.Records().size());
  EXPECT_EQ("the server said why", service.Records()[0].detail);
  service.SetTestMode(testMode);
}

}  // namespace

TEST(MessageBox, ShowMessageIsAnOkBoxCaptionedWithTheApplicationsTitle) {
  auto& service = vcl::MessageBoxService::Instance();
  service.Reset();
  vcl::Application::Instance().SetTitle("Stavelo");
  vcl::ShowMessage("Ilyen gyártmány már létezik!");
  ASSERT_EQ(1u, service.Records().size());
  EXPECT_EQ("Ilyen gyártmány már létezik!", service.Records()[0].text);
  EXPECT_EQ("Stavelo", service.Records()[0].caption);
  EXPECT_EQ(vcl::MB_OK, service.Records()[0].flags);
  // The title belongs to the application, and later boxes would carry it as well.
  vcl::Application::Instance().SetTitle("");
  service.Reset();
}

// A box as it shows: the accents above the capitals of its first line are drawn whole, so no ink
// touches the top edge of its text label.
TEST(MessageBox, TheAccentsAboveTheFirstLinesCapitalsHaveRoomInTheLabel) {
  auto& service = vcl::MessageBoxService::Instance();
  service.SetTestMode(false);
  for (const char* text :
       {"Az Ön által kiválasztott gépjármű nem kétütemű, ezért itt nem állíthat ki róla tanúsítványt!", "Őrizze meg",
        "Ülés"}) {
    SCOPED_TRACE(text);
    // -1 stands for a label that was not measured, so the check for 0 below fails both on cut
    // accents and on a box that was not found.
    int inkOnTop = -1;
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      // This is the object name Qt itself gives to the text label of a QMessageBox.
      auto* label = box != nullptr ? box->findChild<QLabel*>("qt_msgbox_label") : nullptr;
      if (label != nullptr) {
        const QImage image = label->grab().toImage();
        // The bottom right corner is taken as background; each pixel of the top row that differs
        // from it counts as ink.
        const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
        inkOnTop = 0;
        for (int x = 0; x < image.width(); ++x)
          if (image.pixel(x, 0) != background) ++inkOnTop;
      }
      // Closes the box even when no label was found, otherwise the call below would go on waiting.
      if (box != nullptr) box->close();
    });
    vcl::MessageBox(nullptr, text, "Hiba", vcl::MB_OK);
    EXPECT_EQ(0, inkOnTop) << "pixels of the first line's accents cut at the label's top";
  }
  service.SetTestMode(true);
}
