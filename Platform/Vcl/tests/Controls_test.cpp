// The smaller controls and services of the kit: combo boxes with item numbers, the handle table,
// help pages, the frame area and the navigation bar.
#include <gtest/gtest.h>

#include <cmath>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/FrameHost.h"
#include "Vcl/HandleTable.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/Help.h"
#include "Vcl/OutlookBar.h"
#include "Vcl/Text.h"

namespace {

TEST(Text, SystemBytesCrossToQtAndBackThroughTheCodePage) {
  const std::string text = "Árvíztűrő tükörfúrógép";  // Windows-1250 bytes in this build
  EXPECT_EQ(QStringLiteral("Árvíztűrő tükörfúrógép"), vcl::ToQt(text));
  EXPECT_EQ(text, vcl::FromQt(vcl::ToQt(text)));
  // This character has no place in the code page, so it becomes a question mark and the way back
  // is lost.
  EXPECT_EQ("?", vcl::FromQt(QString(QChar(0x4E2D))));
  // The letter lies outside ASCII, so the upper case has to come from the code page: 0xF5 gives
  // 0xD5.
  EXPECT_EQ('\xD5', vcl::UpperChar('\xF5'));  // ő -> Ő
}

TEST(ComboBox, ItemsCarryTheirNumbersAndSortInHungarianOrder) {
  vcl::TComboBox combo(nullptr, "cdBefTip");
  combo.SetStyle(vcl::csDropDownList);
  combo.SetSorted(true);
  combo.AddItem("Zala", 3);
  combo.AddItem("ablak", 1);
  combo.AddItem("Ász", 2);
  combo.AddItem("Bor", 4);
  std::vector<std::string> texts;
  std::vector<int32_t> objects;
  for (int i = 0; i < combo.ItemCount(); ++i) {
    texts.push_back(combo.ItemText(i));
    objects.push_back(combo.ItemObject(i));
  }
  // By bytes the order would be Bor, Zala, ablak, Ász. Here case does not decide and Á sorts among
  // the a's.
  EXPECT_EQ((std::vector<std::string>{"ablak", "Ász", "Bor", "Zala"}), texts);
  // The numbers travel with their texts: Zala was added first with 3 and ends last, still with 3.
  EXPECT_EQ((std::vector<int32_t>{1, 2, 4, 3}), objects);
  // Filling the list selects nothing, whereas a plain QComboBox would select the first item added.
  EXPECT_EQ(-1, combo.ItemIndex());
  // The prefix is matched without regard to case, for accented letters too: "ás" finds "Ász" at
  // index 1.
  EXPECT_EQ(1, combo.FindPrefix("ás"));
  EXPECT_EQ(-1, combo.FindPrefix("x"));
}

TEST(ComboBox, OnlyTheUsersChoiceRaisesTheChangeEvent) {
  QWidget form;
  auto* combo = new vcl::TComboBox(&form, "cbNaplo");
  combo->SetStyle(vcl::csDropDownList);
  combo->AddItem("elso", 10);
  combo->AddItem("masodik", 20);
  int changes = 0;
  combo->OnChange = [&] { ++changes; };
  combo->SetItemIndex(1);
  // Setting the index from code is silent; only the key press below counts as a choice.
  EXPECT_EQ(0, changes);
  form.show();
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Up);
  EXPECT_EQ(1, changes);
  EXPECT_EQ(10, combo->ItemObject(combo->ItemIndex()));
  // Inserting before the selected item keeps that item selected.
  combo->SetSorted(true);
  // "a" sorts before "elso" and moves it from index 0 to 1, so the selection has to follow the
  // item and not the index.
  combo->AddItem("a", 5);
  EXPECT_EQ("elso", combo->Text());
}

TEST(HandleTable, HandlesAreStableNonZeroAndForgottenWithTheirWidget) {
  auto& table = vcl::HandleTable::Instance();
  auto* first = new QWidget;
  QWidget second;
  const uint32_t h1 = table.HandleOf(first);
  const uint32_t h2 = table.HandleOf(&second);
  EXPECT_NE(0u, h1);
  EXPECT_NE(h1, h2);
  EXPECT_EQ(h1, table.HandleOf(first));
  EXPECT_EQ(first, table.WidgetOf(h1));
  // 0 is kept for no widget, in both directions, which is why a real handle may never be 0.
  EXPECT_EQ(0u, table.HandleOf(nullptr));
  delete first;
  // A handle kept after its widget is deleted gives null and not a dangling pointer.
  EXPECT_EQ(nullptr, table.WidgetOf(h1));
  EXPECT_EQ(nullptr, table.WidgetOf(0));
  EXPECT_EQ(&second, table.WidgetOf(h2));
}

TEST(Help, KeywordsAndContextsOpenPagesOfTheHelpFolder) {
  auto& help = vcl::HelpSystem::Instance();
  help.SetHelpFolder("/opt/stavelo/Help");
  help.ClearShown();
  help.MapContext(1000, "html\\index.htm");
  QWidget frame;
  auto* inner = new QLabel(&frame);
  // No page is mapped to 1600 in this test, so the page that opens has to come from the keyword;
  // the context is only recorded with it.
  vcl::SetHelpContext(&frame, 1600);
  vcl::SetHelpKeyword(&frame, "html\\Dolgozok.htm");
  // The label has no help of its own, so the search climbs to its parent frame.
  EXPECT_TRUE(help.ShowHelpFor(inner));
  EXPECT_TRUE(help.ShowContext(1000));
  EXPECT_FALSE(help.ShowContext(1));
  // A keyword must name a page below the help folder: one that climbs out with .. or starts at a
  // drive is refused.
  EXPECT_FALSE(help.ShowKeyword("..\\..\\etc\\passwd"));
  EXPECT_FALSE(help.ShowKeyword("C:\\x.htm"));
  // Only the two pages that opened are recorded; the three refused requests leave no entry.
  ASSERT_EQ(2u, help.Shown().size());
  EXPECT_EQ("/opt/stavelo/Help/html/Dolgozok.htm", help.Shown()[0].path);
  EXPECT_EQ(1600, help.Shown()[0].context);
  EXPECT_EQ("/opt/stavelo/Help/html/index.htm", help.Shown()[1].path);
}

TEST(Help, F1OpensTheHelpOfTheFocusedControlsFrame) {
  auto& help = vcl::HelpSystem::Instance();
  help.SetHelpFolder("/opt/stavelo/Help");
  help.ClearShown();
  QWidget frame;
  auto* layout = new QVBoxLayout(&frame);
  auto* button = new QPushButton(&frame);
  layout->addWidget(button);
  vcl::SetHelpKeyword(&frame, "html\\Ugyfelek.htm");
  frame.show();
  frame.activateWindow();
  // The focus, and with it the F1 key, needs an active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  button->setFocus();
  QTest::keyClick(button, Qt::Key_F1);
  ASSERT_EQ(1u, help.Shown().size());
  EXPECT_EQ("html\\Ugyfelek.htm", help.Shown()[0].keyword);
}

TEST(FrameHost, ShowsOneFrameAtATimeAndLendsAFrameToAnotherWindow) {
  QWidget main;
  auto* host = new vcl::FrameHost(&main);
  auto* a = new QWidget;
  auto* b = new QWidget;
  host->AddFrame(a);
  host->AddFrame(b);
  main.show();
  // An added frame stays hidden even though its host is shown, until ShowFrame() picks it.
  EXPECT_FALSE(a->isVisible());
  host->ShowFrame(a);
  EXPECT_TRUE(a->isVisible());
  host->ShowFrame(b);
  EXPECT_FALSE(a->isVisible());
  EXPECT_TRUE(b->isVisible());
  EXPECT_EQ(b, host->CurrentFrame());

  QWidget entryForm;
  new QVBoxLayout(&entryForm);
  entryForm.show();
  host->LendFrame(b, &entryForm);
  EXPECT_EQ(&entryForm, b->parentWidget());
  EXPECT_TRUE(b->isVisible());
  // Lending the current frame leaves the host with none; no other frame moves up in its place.
  EXPECT_EQ(nullptr, host->CurrentFrame());
  host->ReturnFrame(b);
  EXPECT_TRUE(host->Holds(b));
  // A returned frame belongs to the host again but stays hidden until it is shown anew.
  EXPECT_FALSE(b->isVisible());
}

TEST(OutlookBar, AVetoKeepsTheHeaderAndClicksRunOnlyWhenAllowed) {
  QWidget main;
  auto* layout = new QVBoxLayout(&main);
  auto* bar = new vcl::TmxOutlookBar(&main, "mxOutlookBar");
  layout->addWidget(bar);
  vcl::TmxOutlookHeader* kiadas = bar->AddHeader("hdKiadas", "Kiadás");
  vcl::TmxOutlookHeader* torzs = bar->AddHeader("hdTorzsadat", "Törzsadatok");
  vcl::TActionList actions("mainActions");
  auto* gepjarmu = new vcl::TAction(&actions, "aGepjarmu");
  gepjarmu->SetCaption("Gépjármű");
  int runs = 0;
  gepjarmu->OnExecute = [&](vcl::TAction*) { ++runs; };
  QToolButton* button = torzs->AddButton(gepjarmu);
  bool busy = true;
  // The veto reads busy by reference, so the same click can be tried first refused and then
  // allowed.
  bar->OnCanChange = [&](vcl::TmxOutlookHeader*, bool& canChange) { canChange = !busy; };
  std::vector<std::string> clicked;
  torzs->OnClick = [&](vcl::TmxOutlookHeader* h) { clicked.push_back(h->Caption()); };
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

  // The first header added is active without any click.
  EXPECT_EQ(kiadas, bar->ActiveHeader());
  QTest::mouseClick(torzs->HeaderButton(), Qt::LeftButton);
  EXPECT_EQ(kiadas, bar->ActiveHeader());
  // A vetoed click neither changes the header nor runs its OnClick.
  EXPECT_TRUE(clicked.empty());
  busy = false;
  QTest::mouseClick(torzs->HeaderButton(), Qt::LeftButton);
  EXPECT_EQ(torzs, bar->ActiveHeader());
  EXPECT_EQ(std::vector<std::string>{"Törzsadatok"}, clicked);
  EXPECT_TRUE(button->isVisible());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(1, runs);
  gepjarmu->SetVisible(false);
  // The bar's button follows its action, so hiding the action is enough to hide it.
  EXPECT_FALSE(button->isVisible());
  torzs->SetVisible(false);
  EXPECT_FALSE(torzs->HeaderButton()->isVisible());
}

}  // namespace

namespace {

// The contrast of two colours as the accessibility guidelines count it (1 to 21).
double Contrast(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    // Turns a stored channel value into linear light: a straight line for very dark values, a
    // power curve above them.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  // The 0.05 keeps black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
  const double x = luminance(a) + 0.05, y = luminance(b) + 0.05;
  // The lighter one goes on top, so the order of the arguments does not matter and equal colours
  // give 1.
  return x > y ? x / y : y / x;
}

}  // namespace

TEST(Edit, ADisabledValueStaysReadableOnWhiteAndOnAColouredField) {
  for (const QColor& base : {QColor(Qt::white), QColor(0xC0, 0xDC, 0xC0)}) {
    SCOPED_TRACE(base.name().toStdString());
    vcl::TEdit edit(nullptr, "eValue");
    QPalette p = edit.palette();
    // Without a group this sets the base for the disabled state too, so the edit has to find a
    // readable text colour for whatever base it is given.
    p.setColor(QPalette::Base, base);
    edit.setPalette(p);
    edit.setEnabled(false);
    const QPalette shown = edit.palette();
    // 4.5 is the least contrast the accessibility guidelines accept for text of normal size.
    EXPECT_GE(
        Contrast(shown.color(QPalette::Disabled, QPalette::Text), shown.color(QPalette::Disabled, QPalette::Base)),
        4.5);
  }
}
