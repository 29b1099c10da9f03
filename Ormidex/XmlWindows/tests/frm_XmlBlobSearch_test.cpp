// The stored-measurement search driven as the clerk drives it: typing, waiting for the list,
// choosing the search kind from the button's menu, sorting by a heading, OK, Enter and Escape;
// on a fresh station with header rows.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/Actions.h"
#include "Vcl/ListView.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"
#include "XmlWindowsStation.h"
#include "frm_XmlBlobSearch.h"

namespace blobsearch_test {

using ormidex::TfrmXmlBlobSearch;
using Rows = std::vector<std::vector<std::string>>;

// Gives each test a station holding the same five header rows, and the helpers that open a window,
// type into it and read its list back. The lists expected in the tests are worked out from these
// rows, so a changed plate, type, status or time here changes them too.
class BlobSearch : public xmlwintest::XmlWindowsTest {
protected:
  BlobSearch() {
    // The message box service is one instance for the whole process. Boxes recorded by an earlier
    // test would otherwise be counted by the tests that expect none or exactly one.
    vcl::MessageBoxService::Instance().Reset();
    for (int i = 0; i < 24; ++i) images.Add(QIcon());
    // Plate, proof sheet, chassis, type, status, UTC time.
    Row(1, "AAA111", "E0000003", "VIN-C", 0, 2, "20260610100000");
    Row(2, "BBB222", "E0000001", "VIN-A", 1, 2, "20260611100000");
    // Type 2 together with status 1 shows that the type decides first: the row reads Megszakított,
    // not Nem megfelelt.
    Row(3, "CCC333", "E0000005", "VIN-E", 2, 1, "20260612100000");
    // The small letters are needed: in key order this plate comes after EEE555, while a sort that
    // ignores case puts it between CCC333 and EEE555.
    Row(4, "ddd444", "E0000002", "VIN-B", 0, 1, "20260609100000");
    Row(5, "EEE555", "E0000004", "VIN-D", 0, 0, "20261231233000");
  }
  ~BlobSearch() override { vcl::MessageBoxService::Instance().Reset(); }

  void Row(long id, const char* plate, const char* sheet, const char* vin, int type, int status, const char* when) {
    Header(id, {{"TAN_RENDSZAM", plate},
                {"XBH_IGLAPSZAM", sheet},
                {"TAN_ALVAZSZAM", vin},
                {"XBH_TYPE", std::to_string(type)},
                {"XBH_STATUS", std::to_string(status)},
                {"XBH_DATUM", when}});
  }
  // An empty set filters nothing. The filter is set before the window opens, and the window keeps
  // the address of images and a lambda over this fixture, so it must be gone before the fixture
  // is.
  std::unique_ptr<TfrmXmlBlobSearch> Window(int kind, TfrmXmlBlobSearch::IntSet types = {},
                                            TfrmXmlBlobSearch::IntSet statuses = {}) {
    auto form = std::make_unique<TfrmXmlBlobSearch>(
        nullptr, [this] { return &map.dbMap; }, &images);
    form->SetFilter(kind, types, statuses);
    form->open();
    return form;
  }
  // Types the text and waits for the search a second later.
  void Type(TfrmXmlBlobSearch& form, const std::string& text) {
    // The keys add to what already stands in the edit; a test that needs a fresh condition clears
    // it first.
    QTest::keyClicks(form.leCondition, vcl::ToQt(text));
    // The macro runs the event loop while it polls. Without that the timer could not fire and the
    // search would not start.
    QTRY_VERIFY_WITH_TIMEOUT(!form.tSearch->isActive(), 3000);
  }
  // Column 0 is the caption and columns 1 to 4 are sub-items 0 to 3, so each row has five texts
  // and the result is at index 4.
  static Rows Listed(const TfrmXmlBlobSearch& form) {
    Rows rows;
    for (int i = 0; i < form.lvResult->ItemCount(); ++i) {
      std::vector<std::string> row{form.lvResult->Caption(i)};
      for (int s = 0; s < 4; ++s) row.push_back(form.lvResult->SubItem(i, s));
      rows.push_back(row);
    }
    return rows;
  }
  static std::vector<std::string> Column(const TfrmXmlBlobSearch& form, int column) {
    std::vector<std::string> texts;
    for (const auto& row : Listed(form)) texts.push_back(row[static_cast<size_t>(column)]);
    return texts;
  }
  void ClickHeading(TfrmXmlBlobSearch& form, int column) {
    QHeaderView* h = form.lvResult->header();
    // The header takes mouse events on its viewport, so the point is in viewport coordinates. Five
    // pixels in keeps it off the section's border, where a press can start a resize.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 5, 5));
  }

  vcl::TImageList images;
};

// The typed text is a starting point in the key order, not a pattern. BZZ falls between BBB222 and
// CCC333, so the list starts at CCC333 and runs to the last key.
TEST_F(BlobSearch, WhatATypedKeyLists) {
  struct Case {
    const char* name;
    // 0 searches by plate, 1 by proof-sheet number, 2 by chassis number. The first column shows
    // the plate whichever is chosen.
    int kind;
    TfrmXmlBlobSearch::IntSet types, statuses;
    const char* typed;
    std::vector<std::string> firstColumn, results;
  };
  const Case cases[] = {
      {"a plate no row has lists the rows after it",
       0,
       {},
       {},
       "BZZ",
       {"CCC333", "EEE555", "ddd444"},
       {"Megszakított", "---", "Nem megfelelt"}},
      {"types 0 and 2: a type 1 row never, an interrupted one whatever its status",
       0,
       {0, 2},
       {},
       "A",
       {"AAA111", "CCC333", "EEE555", "ddd444"},
       {"Megfelelt", "Megszakított", "---", "Nem megfelelt"}},
      {"the status filter", 0, {}, {2}, "A", {"AAA111", "BBB222"}, {"Megfelelt", "Megfelelt"}},
      {"by proof-sheet number, in its key order",
       1,
       {},
       {},
       "E0000003",
       {"AAA111", "EEE555", "CCC333"},
       {"Megfelelt", "---", "Megszakított"}},
      {"by chassis number", 2, {}, {}, "VIN-D", {"EEE555", "CCC333"}, {"---", "Megszakított"}},
      {"a text past every key lists nothing", 0, {}, {}, "zzz", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = Window(c.kind, c.types, c.statuses);
    Type(*form, c.typed);
    EXPECT_EQ(c.firstColumn, Column(*form, 0));
    EXPECT_EQ(c.results, Column(*form, 4));
    // An empty list has no selection, which reads as -1, and OK must then be disabled.
    EXPECT_EQ(c.firstColumn.empty() ? -1 : 0, form->lvResult->ItemIndex()) << "the first row is selected";
    EXPECT_EQ(!c.firstColumn.empty(), form->aOk->Enabled());
    // A widget can hold the focus only in an active window, and a test display may not activate
    // it, so the check counts only when it is active.
    EXPECT_TRUE(form->leCondition->hasFocus() || !form->isActiveWindow());
    // Selected text would be replaced by the clerk's next key instead of being continued.
    EXPECT_FALSE(form->leCondition->hasSelectedText());
  }
}

TEST_F(BlobSearch, AnEmptyConditionListsNothing) {
  auto form = Window(0);
  Type(*form, "A");
  ASSERT_EQ(5, form->lvResult->ItemCount());
  // Emptying the edit goes the same way as typing: the timer starts and the list changes only when
  // it fires. As a starting key an empty text would come before every plate, so it needs its own
  // answer.
  QTest::keyClick(form->leCondition, Qt::Key_Backspace);
  EXPECT_TRUE(form->tSearch->isActive());
  QTRY_VERIFY_WITH_TIMEOUT(!form->tSearch->isActive(), 3000);
  EXPECT_EQ(0, form->lvResult->ItemCount());
  EXPECT_FALSE(form->aOk->Enabled());
}

TEST_F(BlobSearch, TheRowShowsTheLocalDateOfItsUtcTime) {
  auto form = Window(0);
  Type(*form, "EEE");
  // EEE finds EEE555 and also ddd444, because small letters follow capitals in the key order.
  ASSERT_EQ(2, form->lvResult->ItemCount());
  // A picture of the window for a person to look at.
  if (const char* shot = std::getenv("XMLWINDOWS_SCREENSHOT"))
    form->grab().save(QString::fromLocal8Bit(shot) + "-search.png");
  // The row's time is 23:30 UTC on 31 December 2026; local winter time is an hour ahead, so the
  // date shown is already in the next year.
  EXPECT_EQ((std::vector<std::string>{"EEE555", "E0000004", "VIN-D", "2027.01.01.", "---"}), Listed(*form)[0]);
  // The item's data carries the header's id, which no column shows.
  EXPECT_EQ(5, form->lvResult->ItemData(0));
}

TEST_F(BlobSearch, TypingWithinASecondRunsOneSearch) {
  auto form = Window(0);
  QSignalSpy searches(form->tSearch, &QTimer::timeout);
  QTest::keyClicks(form->leCondition, "C");
  QTest::qWait(500);
  QTest::keyClicks(form->leCondition, "C");
  QTest::qWait(600);
  // By now 1100 ms have passed since the first key but only 600 since the second. A timer that was
  // not restarted would have fired already.
  EXPECT_EQ(0, searches.count()) << "the second key restarted the wait";
  EXPECT_EQ(0, form->lvResult->ItemCount());
  QTRY_COMPARE_WITH_TIMEOUT(searches.count(), 1, 3000);
  // Longer than one more interval, so a timer that repeats would be caught by the count below.
  QTest::qWait(1200);
  EXPECT_EQ(1, searches.count());
  EXPECT_EQ("CCC333", form->lvResult->Caption(0));
}

TEST_F(BlobSearch, TheSearchKindFromTheButtonsMenu) {
  auto form = std::make_unique<TfrmXmlBlobSearch>(
      nullptr, [this] { return &map.dbMap; }, &images);
  EXPECT_EQ(11, form->leCondition->maxLength()) << "until a filter is set";
  form->open();
  struct Case {
    QAction* item;
    const char* label;
    int maxLength;
    const char* button;
  };
  // The plate comes last because the checks after the loop rely on kind 0 being current.
  const Case cases[] = {{form->pmiVerifNum, "Igazolólap szám:", 10, "Igazolólap keresés"},
                        {form->pmiVinCode, "Alvázszám:", 30, "Alvázszám keresés"},
                        {form->pmiRegNum, "Rendszám:", 7, "Rendszám keresés"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Type(*form, "A");
    // The list must hold rows here, or finding it empty after the menu choice would prove nothing.
    ASSERT_GT(form->lvResult->ItemCount(), 0);
    // popup returns at once, where exec would block, so the test can then pick the item and press
    // Return itself.
    form->pmSearch->popup(form->tbSearch->mapToGlobal(QPoint(0, form->tbSearch->height())));
    form->pmSearch->setActiveAction(c.item);
    QTest::keyClick(form->pmSearch, Qt::Key_Return);
    EXPECT_EQ(c.label, vcl::FromQt(form->leConditionLabel->text()));
    EXPECT_EQ(c.maxLength, form->leCondition->maxLength());
    EXPECT_EQ(c.button, vcl::FromQt(form->tbSearch->text()));
    EXPECT_TRUE(form->leCondition->text().isEmpty());
    EXPECT_EQ(0, form->lvResult->ItemCount());
    EXPECT_FALSE(form->aOk->Enabled());
    // Forty letters exceed the largest limit, 30, so the edit has to cut them in each case.
    QTest::keyClicks(form->leCondition, QString(40, 'W'));
    EXPECT_EQ(c.maxLength, form->leCondition->text().size());
    // An edit filled to its limit would refuse the A typed in the next round.
    form->leCondition->clear();
  }
  // The button itself runs its current item again.
  Type(*form, "A");
  QTest::mouseClick(form->tbSearch, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(0, form->lvResult->ItemCount());
  EXPECT_EQ(0, form->ConditionKind());
}

TEST_F(BlobSearch, HeadingsSortTheList) {
  auto form = Window(0);
  Type(*form, "A");
  ASSERT_EQ((std::vector<std::string>{"AAA111", "BBB222", "CCC333", "EEE555", "ddd444"}), Column(*form, 0));
  struct Case {
    const char* name;
    int column;
    std::vector<std::string> plates;
    int mark;  // the column that carries the sort mark; -1 none
  };
  // The cases run in order on one window, each starting from the order the last one left. That is
  // why the final Eredmény click expects the proof-sheet order and its mark on column 1.
  const Case cases[] = {
      {"Eredmény keeps the order", 4, {"AAA111", "BBB222", "CCC333", "EEE555", "ddd444"}, -1},
      {"Dátum puts the newest first", 3, {"EEE555", "CCC333", "BBB222", "AAA111", "ddd444"}, 3},
      {"Rendszám ignores case", 0, {"AAA111", "BBB222", "CCC333", "ddd444", "EEE555"}, 0},
      {"Igazolólap szám", 1, {"BBB222", "ddd444", "AAA111", "EEE555", "CCC333"}, 1},
      {"Eredmény again changes nothing", 4, {"BBB222", "ddd444", "AAA111", "EEE555", "CCC333"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClickHeading(*form, c.column);
    EXPECT_EQ(c.plates, Column(*form, 0));
    for (int col = 0; col < 5; ++col) EXPECT_EQ(col == c.mark ? 0 : -1, form->lvResult->ColumnImage(col)) << col;
  }
  // The column clicked last is reported, 4, although the order and the mark still belong to column
  // 1.
  EXPECT_EQ(4, form->SortColumn());
  // The selection stays with its row.
  form->lvResult->SetItemIndex(2);
  // Row 2 is AAA111 in proof-sheet order and moves to row 0 when sorted by plate. A selection that
  // kept its index instead would now stand on CCC333.
  ClickHeading(*form, 0);
  EXPECT_EQ("AAA111", form->lvResult->Caption(form->lvResult->ItemIndex()));
}

TEST_F(BlobSearch, ColumnsKeepTheirWidthsAndLeastWidths) {
  auto form = Window(0);
  const int widths[] = {100, 120, 130, 80, 100}, least[] = {75, 100, 75, 55, 100};
  for (int c = 0; c < 5; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(widths[c], form->lvResult->columnWidth(c));
    // Ten pixels is below every least width, so each section has to stop at its own.
    form->lvResult->header()->resizeSection(c, 10);
    EXPECT_EQ(least[c], form->lvResult->columnWidth(c));
  }
}

TEST_F(BlobSearch, ChoosingAndLeaving) {
  {
    SCOPED_TRACE("OK without a row keeps the window, and there is no id");
    auto form = Window(0);
    QTest::mouseClick(form->tbOk, Qt::LeftButton);
    // The click alone could be stopped by the disabled action; calling the handler directly checks
    // that it refuses an empty selection by itself.
    form->aOkExecute();
    EXPECT_TRUE(form->isVisible());
    try {
      form->GetId();
      ADD_FAILURE() << "an id without a selection";
    } catch (const QelExceptBaseArg& e) {
      EXPECT_STREQ("Nem található kijelölt adat!", e.what());
      EXPECT_EQ("frm_XmlBlobSearch TfrmXmlBlobSearch::GetId", e.FormatPosition("%s %s"));
    }
  }
  {
    SCOPED_TRACE("Enter in the list takes the selected row");
    auto form = Window(0);
    Type(*form, "B");
    form->lvResult->setFocus();
    // B selects BBB222 first, and Down moves to CCC333, whose id is 3.
    QTest::keyClick(form->lvResult, Qt::Key_Down);
    QTest::keyClick(form->lvResult, Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(QDialog::Accepted, form->result());
    // The id must still be readable after the window has closed, since that is when a caller asks
    // for it.
    EXPECT_EQ(3, form->GetId());
  }
  {
    SCOPED_TRACE("OK takes the first row");
    auto form = Window(0);
    Type(*form, "C");
    QTest::mouseClick(form->tbOk, Qt::LeftButton);
    EXPECT_EQ(QDialog::Accepted, form->result());
    EXPECT_EQ(3, form->GetId());
  }
  for (bool inList : {false, true}) {
    SCOPED_TRACE(inList ? "Escape in the list" : "Escape in the edit");
    auto form = Window(0);
    Type(*form, "A");
    QWidget* where = inList ? static_cast<QWidget*>(form->lvResult) : form->leCondition;
    where->setFocus();
    QTest::keyClick(where, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(QDialog::Rejected, form->result());
  }
  // The records run over all the blocks above, so even OK without a row must stay silent.
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
}

// The list reads only its columns, typed; each row must still show what the header's own fields
// show when it is selected and read field by field: texts at their full width and with accents,
// the largest and a negative id, types and statuses the filters take or drop, no time at all and
// times either side of the clock's changes.
TEST_F(BlobSearch, EachRowShowsWhatItsHeaderReadFieldByFieldShows) {
  // Plate, sheet and chassis are 7, 30 and 30 characters long, more in bytes because of the
  // accents. The temporary strings live until Row returns.
  Row(6, "ŐÁÉ1234", std::string(30, 'S').c_str(), ("VIN-ő" + std::string(25, 'x')).c_str(), 7, -1, "20260329005959");
  // European clocks change at 01:00 UTC, one second after the time of row 6. The plate repeats
  // that of row 1, so rows with equal keys must also come in the same order.
  Row(2147483647, "AAA111", "E0000009", "VIN-F", 2, 2, "20260329010000");
  Row(-8, "AAB", "", "", 0, 1, "20261025005959");
  Row(9, "AAC", "E1", "VIN-G", 1, 7, "20261025010000");
  Header(10, {{"TAN_RENDSZAM", "AAD"}, {"XBH_TYPE", "0"}, {"XBH_STATUS", "2"}});
  const auto result = [](long type, long status) -> std::string {
    if (type == 2) return "Megszakított";
    return status == 1 ? "Nem megfelelt" : status == 2 ? "Megfelelt" : "---";
  };
  // The rows as the header table's selection and its fields give them.
  const auto read = [&](const char* field, const std::string& typed, const TfrmXmlBlobSearch::IntSet& types,
                        const TfrmXmlBlobSearch::IntSet& statuses, std::vector<int>& ids) {
    RdmTable t(map.dbMuszer, "XML_BLOB_HEADER");
    t.ClearRecBuffer();
    t[field] = typed;
    Rows rows;
    ids.clear();
    if (!t.SelectGe(field, 5)) return rows;
    while (t.Fetch()) {
      const long type = t["XBH_TYPE"], status = t["XBH_STATUS"];
      if ((!types.empty() && types.count(type) == 0) || (!statuses.empty() && statuses.count(status) == 0)) continue;
      qelDate::QelDateTime when;
      // Fourteen digits fit a double exactly, so the time loses no second on the way.
      when.FromNumber(static_cast<double>(t["XBH_DATUM"]));
      rows.push_back({static_cast<std::string>(t["TAN_RENDSZAM"]), static_cast<std::string>(t["XBH_IGLAPSZAM"]),
                      static_cast<std::string>(t["TAN_ALVAZSZAM"]), when.Format("%Y.%m.%d.", true),
                      result(type, status)});
      ids.push_back(static_cast<int>(static_cast<long>(t["XBH_ID"])));
    }
    return rows;
  };
  struct Case {
    int kind;
    const char* field;
    const char* typed;
    TfrmXmlBlobSearch::IntSet types, statuses;
  };
  const Case cases[] = {{0, "TAN_RENDSZAM", "A", {}, {}},     {0, "TAN_RENDSZAM", "AAB", {0, 2}, {}},
                        {0, "TAN_RENDSZAM", "A", {}, {1, 2}}, {1, "XBH_IGLAPSZAM", "E", {}, {}},
                        {1, "XBH_IGLAPSZAM", "S", {7}, {}},   {2, "TAN_ALVAZSZAM", "V", {0, 1, 2, 7}, {-1, 2}},
                        {2, "TAN_ALVAZSZAM", "VIN-G", {}, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    std::vector<int> ids;
    const Rows expected = read(c.field, c.typed, c.types, c.statuses, ids);
    // Two empty lists would match without proving anything.
    ASSERT_FALSE(expected.empty());
    auto form = Window(c.kind, c.types, c.statuses);
    Type(*form, c.typed);
    EXPECT_EQ(expected, Listed(*form));
    std::vector<int> listedIds;
    for (int i = 0; i < form->lvResult->ItemCount(); ++i) listedIds.push_back(form->lvResult->ItemData(i));
    // The ids are compared apart from the texts, because no column shows them.
    EXPECT_EQ(ids, listedIds);
  }
}

TEST_F(BlobSearch, AFailedSearchShowsItsTextAndKeepsTheWindow) {
  auto* failRead = reinterpret_cast<QelDbFn_FailNthRead*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthRead"));
  ASSERT_NE(nullptr, failRead) << "the library has no failure switch";
  auto form = Window(0);
  // Armed only after the window is open, so the failing read is the search's first and not one
  // made while opening.
  ASSERT_EQ(0, failRead(station.connection, 1, 10015));
  Type(*form, "A");
  // Switched off before the second search, which has to succeed.
  failRead(station.connection, 0, 0);
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(0u, boxes[0].text.rfind("Hibás kapcsolat!\n", 0)) << boxes[0].text;
  // The masks leave just the button and icon bits, so other flags do not matter.
  EXPECT_EQ(vcl::MB_OK | vcl::MB_ICONERROR, boxes[0].flags & (vcl::MB_TYPEMASK | vcl::MB_ICONMASK));
  EXPECT_EQ(nullptr, QApplication::overrideCursor()) << "the hourglass is gone";
  EXPECT_TRUE(form->isVisible());
  // The next keystroke searches again.
  Type(*form, "A");
  EXPECT_EQ(5, form->lvResult->ItemCount());
}

}  // namespace blobsearch_test
