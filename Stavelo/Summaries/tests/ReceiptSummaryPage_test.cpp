// The receipt summary page driven as a cashier drives it, offscreen against seeded stations in
// Budapest time with the server's clock injected: opening the page, the delayed log search, the
// enabling of both prints, both prints with their windows, a read failing anywhere in a print,
// and the demo station's December read back from the PDF.
#include <cstdio>

#include <QApplication>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "QelUtils/QelExcept.h"
#include "ReceiptRows.h"
#include "Report/Render.h"
#include "SummaryStation.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/DateEdit.h"
#include "Vcl/ListView.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"

namespace receipt_page_test {

using receipttest::Rows;
using summarytest::Id;
using summarytest::LocalStamp;
using summarytest::Utc;

const std::string kOpen = Id(1);
const std::string kClosed = Id(2);
// The billing seed's log, which every station of these tests holds.
constexpr const char* kBillingLog = "N2008-001";
constexpr const char* kNoData = "A megadott paraméterek alapján nem található adat!";

class ReceiptPage : public summarytest::SummaryStation {
protected:
  void Start(const Rows& rows) {
    summarytest::SummaryStation::Start(rows.Seed());
    receiptsFrame->resize(520, 380);
  }
  // Logs of both states, each with one receipt on 5 March 2024.
  static Rows Logs() {
    Rows rows;
    int n = 0;
    for (const char* number : {"A100", "A12", "A120", "A2", "B1"}) {
      const std::string tag = std::to_string(++n);
      rows.Log("L" + tag, n % 2 != 0 ? kClosed : kOpen, number).Cert("T" + tag, "L" + tag);
      rows.Receipt("S" + tag, "SZ000000000000" + tag, LocalStamp(2024, 3, 5, 10), std::to_string(100 * n));
      rows.Bill("S" + tag, "T" + tag);
    }
    return rows;
  }
  std::vector<std::string> Listed() const {
    std::vector<std::string> numbers;
    for (int i = 0; i < receiptsFrame->lvNaplok->ItemCount(); ++i)
      numbers.push_back(receiptsFrame->lvNaplok->Caption(i));
    return numbers;
  }
  // Key presses of the characters, as the keyboard sends them.
  void Type(const QString& keys) {
    for (const QChar ch : keys) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(receiptsFrame->meNaploszam, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(receiptsFrame->meNaploszam, &release);
    }
  }
  // Types into the number as the cashier does and waits for the search the pause starts.
  void TypeAndPause(const QString& keys) {
    receiptsFrame->pgBizOssz->setCurrentWidget(receiptsFrame->tsBizOsszNap);
    if (keys.isEmpty())
      receiptsFrame->meNaploszamChange();  // the text as it stands, as after emptying it
    else
      Type(keys);
    ASSERT_TRUE(receipts->tmrEdit->isActive());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !receipts->tmrEdit->isActive(); }, 5000));
  }
  void Period(const QDate& from, const QDate& to, int state) {
    receiptsFrame->dtpFrom->setDate(from);
    receiptsFrame->dtpTo->setDate(to);
    receiptsFrame->cbNaplo->SetItemIndex(state);
  }
  const std::vector<vcl::MessageBoxRecord>& Boxes() const { return vcl::MessageBoxService::Instance().Records(); }
};

// Opening the page takes the server's month in local time (the last UTC hour of March is April
// in Budapest) and "Lezárt naplók" again; the typed number, the list and the page stay.
TEST_F(ReceiptPage, OpeningTakesTheServersMonthAndKeepsTheSearch) {
  Start(Logs());
  billtest::SetClock(Utc(2024, 3, 31, 23, 30));
  receipts->Init(false);
  EXPECT_EQ(QDate(2024, 4, 1), receiptsFrame->dtpFrom->date());
  EXPECT_EQ(QDate(2024, 4, 30), receiptsFrame->dtpTo->date());
  EXPECT_EQ(0, receiptsFrame->cbNaplo->ItemIndex());
  EXPECT_EQ("Lezárt naplók", receiptsFrame->cbNaplo->ItemText(0));

  TypeAndPause("b");
  EXPECT_EQ("B", receiptsFrame->meNaploszam->Text().substr(0, 1));
  receiptsFrame->cbNaplo->SetItemIndex(2);
  billtest::SetClock(Utc(2024, 2, 10, 12));
  receipts->Init(false);
  EXPECT_EQ(QDate(2024, 2, 1), receiptsFrame->dtpFrom->date());
  EXPECT_EQ(QDate(2024, 2, 29), receiptsFrame->dtpTo->date());
  EXPECT_EQ(0, receiptsFrame->cbNaplo->ItemIndex());
  EXPECT_EQ(receiptsFrame->tsBizOsszNap, receiptsFrame->pgBizOssz->currentWidget());
  EXPECT_EQ("B", receiptsFrame->meNaploszam->Text().substr(0, 1));
  EXPECT_EQ((std::vector<std::string>{"B1", kBillingLog}), Listed());
}

// The search waits for a pause of one second after the last key, then lists every log from the
// typed text on in number order (no prefix test); an empty text lists them all; the page change
// puts the cursor into the number.
TEST_F(ReceiptPage, ThePauseAfterTypingListsTheLogsFromTheTextOn) {
  Start(Logs());
  receiptsFrame->show();
  receiptsFrame->pgBizOssz->setCurrentWidget(receiptsFrame->tsBizOsszNap);
  QApplication::setActiveWindow(receiptsFrame.get());
  EXPECT_TRUE(QTest::qWaitFor([this] { return receiptsFrame->meNaploszam->hasFocus(); }, 2000));
  EXPECT_EQ(1000, receipts->tmrEdit->interval());
  QElapsedTimer paused;
  Type("a1");
  QTest::qWait(300);
  paused.start();
  Type("2");
  QTest::qWait(500);
  EXPECT_TRUE(Listed().empty()) << "searched before the pause ended";
  ASSERT_TRUE(QTest::qWaitFor([this] { return !receipts->tmrEdit->isActive(); }, 5000));
  EXPECT_GE(paused.elapsed(), 900);
  EXPECT_EQ((std::vector<std::string>{"A12", "A120", "A2", "B1", kBillingLog}), Listed());

  receiptsFrame->meNaploszam->selectAll();
  QTest::keyClick(receiptsFrame->meNaploszam, Qt::Key_Delete);
  ASSERT_TRUE(receipts->tmrEdit->isActive());
  ASSERT_TRUE(QTest::qWaitFor([this] { return !receipts->tmrEdit->isActive(); }, 5000));
  EXPECT_EQ((std::vector<std::string>{"A100", "A12", "A120", "A2", "B1", kBillingLog}), Listed());
}

// "Nyomtatás" of the period is enabled while the first day is not after the last (one day is a
// period); that of the log while a log is chosen; a double click without a chosen log does nothing.
TEST_F(ReceiptPage, WhatEnablesBothPrints) {
  Start(Logs());
  struct Case {
    const char* name;
    QDate from, to;
    bool enabled;
  };
  for (const Case& c : std::vector<Case>{{"a month", QDate(2024, 3, 1), QDate(2024, 3, 31), true},
                                         {"one day", QDate(2024, 3, 5), QDate(2024, 3, 5), true},
                                         {"first after last", QDate(2024, 3, 6), QDate(2024, 3, 5), false}}) {
    SCOPED_TRACE(c.name);
    Period(c.from, c.to, 0);
    receipts->aStartType->Update();
    EXPECT_EQ(c.enabled, receipts->aStartType->Enabled());
    EXPECT_EQ(c.enabled, receiptsFrame->tbStartType->isEnabled());
  }
  receipts->aStartType->Execute();
  EXPECT_TRUE(catcher->shown.empty());
  EXPECT_TRUE(catcher->infos.empty());

  TypeAndPause("");
  ASSERT_EQ(6, receiptsFrame->lvNaplok->ItemCount());
  receipts->aStartNap->Update();
  EXPECT_FALSE(receipts->aStartNap->Enabled());
  receiptsFrame->show();
  QTest::mouseDClick(receiptsFrame->lvNaplok->viewport(), Qt::LeftButton, {},
                     QPoint(10, receiptsFrame->lvNaplok->viewport()->height() - 5));
  receiptsFrame->lvNaplokDblClick();
  EXPECT_TRUE(catcher->shown.empty());
  EXPECT_TRUE(catcher->infos.empty());
  EXPECT_TRUE(Boxes().empty());
  receiptsFrame->lvNaplok->SetItemIndex(1);
  receipts->aStartNap->Update();
  EXPECT_TRUE(receipts->aStartNap->Enabled());
  EXPECT_TRUE(receiptsFrame->tbStartNap->isEnabled());
}

// Both prints: the period of the chosen state, and the log chosen by a double click with its
// number as subtitle; nothing found shows the information window under "Napló összesítő".
TEST_F(ReceiptPage, BothPrintsAndTheNoDataWindow) {
  Start(Logs());
  struct Case {
    const char* name;
    int entry;  // of the state list
    std::vector<std::string> amounts;
  };
  for (const Case& c : std::vector<Case>{{"closed logs", 0, {"100", "300", "500"}},
                                         {"open logs", 1, {"200", "400"}},
                                         {"any state", 2, {"100", "200", "300", "400", "500"}}}) {
    SCOPED_TRACE(c.name);
    catcher->shown.clear();
    Period(QDate(2024, 3, 5), QDate(2024, 3, 5), c.entry);
    receipts->aStartType->Execute();
    ASSERT_EQ(1u, catcher->shown.size());
    const report::Document& doc = catcher->shown[0];
    EXPECT_EQ(1, summarytest::Count(doc, "2024.03.05. - 2024.03.05."));
    for (const std::string& amount : c.amounts) EXPECT_LE(1, summarytest::Count(doc, amount)) << amount;
  }
  EXPECT_TRUE(catcher->infos.empty());

  catcher->shown.clear();
  TypeAndPause("a2");
  ASSERT_EQ((std::vector<std::string>{"A2", "B1", kBillingLog}), Listed());
  receiptsFrame->lvNaplok->SetItemIndex(0);
  receiptsFrame->show();
  const QRect row = receiptsFrame->lvNaplok->ItemRect(0);
  QTest::mouseDClick(receiptsFrame->lvNaplok->viewport(), Qt::LeftButton, {}, row.center());
  ASSERT_EQ(1u, catcher->shown.size());
  EXPECT_EQ(3, summarytest::Count(catcher->shown[0], "400"));  // its row, its kind's line, the total
  EXPECT_EQ(0, summarytest::Count(catcher->shown[0], "500"));
  EXPECT_NE(std::string::npos, summarytest::AllText(catcher->shown[0]).find("Napló száma: A2"));

  Period(QDate(2024, 3, 6), QDate(2024, 3, 31), 2);
  receipts->aStartType->Execute();
  ASSERT_EQ(1u, catcher->infos.size());
  EXPECT_EQ("Napló összesítő", catcher->infos[0].caption);
  EXPECT_EQ("Hiba", catcher->infos[0].heading);
  EXPECT_EQ(kNoData, catcher->infos[0].text);
  EXPECT_TRUE(catcher->infos[0].okOnly);
  EXPECT_EQ(600, catcher->infos[0].width);
  EXPECT_EQ(300, catcher->infos[0].height);
  EXPECT_EQ(1u, catcher->shown.size());
  EXPECT_TRUE(Boxes().empty());
}

// A period print started while a search is pending cancels the search.
TEST_F(ReceiptPage, APrintCancelsAPendingSearch) {
  Start(Logs());
  receiptsFrame->pgBizOssz->setCurrentWidget(receiptsFrame->tsBizOsszNap);
  Type("a");
  ASSERT_TRUE(receipts->tmrEdit->isActive());
  Period(QDate(2024, 3, 1), QDate(2024, 3, 31), 0);
  receipts->aStartType->Execute();
  EXPECT_EQ(1u, catcher->shown.size());
  EXPECT_FALSE(receipts->tmrEdit->isActive());
  QTest::qWait(1200);
  EXPECT_TRUE(Listed().empty());
}

// A read failing anywhere in a print reaches the action list's box and shows no report and no
// information window; the run that no longer fails prints. A failing search reaches the
// application's box and leaves the list empty.
TEST_F(ReceiptPage, AFailingReadIsReportedAndPrintsNothing) {
  Start(Logs());
  Period(QDate(2024, 3, 1), QDate(2024, 3, 31), 2);
  int failed = 0;
  for (int nth = 1;; ++nth) {
    ASSERT_LT(nth, 400);
    catcher->shown.clear();
    vcl::MessageBoxService::Instance().Reset();
    FailNthRead(nth, 10054);
    receipts->aStartType->Execute();
    FailNthRead(0, 0);
    EXPECT_TRUE(catcher->infos.empty());
    if (Boxes().empty()) {
      ASSERT_EQ(1u, catcher->shown.size()) << nth;
      break;
    }
    ++failed;
    ASSERT_EQ(1u, Boxes().size()) << nth;
    EXPECT_NE(std::string::npos, Boxes()[0].text.find("Action: alActions / aStartType")) << Boxes()[0].text;
    EXPECT_TRUE(catcher->shown.empty()) << nth;
  }
  EXPECT_GT(failed, 3);

  vcl::MessageBoxService::Instance().Reset();
  receiptsFrame->pgBizOssz->setCurrentWidget(receiptsFrame->tsBizOsszNap);
  FailNthRead(1, 10054);
  TypeAndPause("a");
  FailNthRead(0, 0);
  EXPECT_EQ(1u, Boxes().size());
  EXPECT_TRUE(Listed().empty());
}

// The demo station's December: every receipt of every log ("Nincs megadva") with every kind's
// total, the closed logs alone without the billing log's, and the printout read back from its PDF.
TEST_F(ReceiptPage, TheDemoStationsDecember) {
  StartDemo();
  receiptsFrame->resize(520, 380);
  billtest::SetClock(Utc(2026, 12, 18, 9));
  receipts->Init(false);
  ASSERT_EQ(QDate(2026, 12, 1), receiptsFrame->dtpFrom->date());
  receiptsFrame->cbNaplo->SetItemIndex(2);
  receipts->aStartType->Execute();
  ASSERT_EQ(1u, catcher->shown.size());
  const report::Document& doc = catcher->shown[0];
  const std::string text = summarytest::AllText(doc);
  for (const char* kind :
       {"Tanúsítvány kiadás összesen:", "Igazolólap pótlás összesen:", "Plakett pótlás összesen:",
        "Csak mérés összesen:", "Sikertelen vizsgálat összesen:", "Első forgalomba helyezés összesen:"})
    EXPECT_EQ(1, summarytest::Count(doc, kind)) << kind << "\n" << text;
  EXPECT_EQ(1, summarytest::Count(doc, "B D0001T000100001/26"));
  EXPECT_TRUE(catcher->infos.empty());
  EXPECT_TRUE(Boxes().empty());
  // Kept for a look at both pages.
  receiptsFrame->show();
  EXPECT_TRUE(receiptsFrame->grab().save(QString(SUMMARY_TEST_OUTPUT) + "/receipt-summary-page.png"));
  TypeAndPause("");
  receiptsFrame->lvNaplok->SetItemIndex(1);
  EXPECT_TRUE(receiptsFrame->grab().save(QString(SUMMARY_TEST_OUTPUT) + "/receipt-summary-logs.png"));
  receiptsFrame->pgBizOssz->setCurrentWidget(receiptsFrame->tsBizOsszType);

  // The printout read back as the cashier's PDF reader sees it.
  const std::string read = summarytest::PdfText(doc, "receipt-summary.pdf");
  EXPECT_NE(std::string::npos, read.find("2026.12.01. - 2026.12.31.")) << read;
  EXPECT_NE(std::string::npos, read.find("B D0001T000100001/26")) << read;
  EXPECT_NE(std::string::npos, read.find("B0000003")) << read;
  EXPECT_NE(std::string::npos, read.find("-4500")) << read;
  EXPECT_NE(std::string::npos, read.find(summarytest::Utf8("Első forgalomba helyezés összesen:"))) << read;

  catcher->shown.clear();
  receiptsFrame->cbNaplo->SetItemIndex(0);
  receipts->aStartType->Execute();
  ASSERT_EQ(1u, catcher->shown.size());
  EXPECT_EQ(0, summarytest::Count(catcher->shown[0], "B D0001T000100001/26"));
  EXPECT_EQ(1, summarytest::Count(catcher->shown[0], "Plakett pótlás összesen:"));
}

}  // namespace receipt_page_test
