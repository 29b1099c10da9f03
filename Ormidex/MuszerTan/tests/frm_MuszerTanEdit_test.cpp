// Frame 0 on the demo station: the visual checks stepped and the overall result derived from
// them, and what the clerk types into the measurement grids: masks, the key filter, the
// alternative columns, and the void of measured data, which drops a started test.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include <dlfcn.h>

#include <string>
#include <vector>

#include "FlowFrame.h"
#include "TypedCells.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/StringGrid.h"

namespace {

using muszertanflow::FlowFrame;

// Several of these ids are equal strings: kPassed, kBase and kKindA1Id all end in 1, kFailed and
// kLambda in 3. The type system cannot tell them apart, so a swapped constant compiles and may
// even pass.
constexpr const char* kPassed = "00000000000000000000001";
constexpr const char* kFailed = "00000000000000000000003";
constexpr const char* kBase = "00000000000000000000001";
constexpr const char* kObd = "00000000000000000000002";
constexpr const char* kLambda = "00000000000000000000003";
constexpr const char* kFault = "00000000000000000000004";
constexpr const char* kKindA1Id = "00000000000000000000001";
constexpr const char* kKindA2Id = "00000000000000000000002";

class MuszerTanSubj : public FlowFrame {
protected:
  // Goes from the list line to its order position, from there to the check's id, and reads the
  // result index the map holds for that id. The fallback text equals no index, so a missing result
  // cannot pass for "0", "1" or "2".
  std::string MapIndex(int line) {
    std::string id, index;
    f->FMuszMap.GetSubjOrder(f->lvSzubjektiv->ItemData(line), id);
    return f->FMuszMap.GetSubjResultIndex(id, index) ? index : "<nincs>";
  }
};

TEST_F(MuszerTanSubj, ANewCertificateListsEveryCheckAsNotPassedAndKeepsTheMeasuringPageShut) {
  PrepareA1();
  const int count = f->FMuszMap.GetSubjCount();
  ASSERT_GT(count, 1);
  ASSERT_EQ(count, f->lvSzubjektiv->ItemCount());
  int checks = 0;
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(i, f->lvSzubjektiv->ItemData(i));
    // Declared inside the loop, so a position that yields no id cannot inherit the one read for
    // the line before.
    std::string id;
    f->FMuszMap.GetSubjOrder(i, id);
    if (id.empty()) {
      // The demo kind holds more checks than order numbers: a position no check holds is an
      // empty line without a result.
      EXPECT_EQ("", f->lvSzubjektiv->Caption(i));
      EXPECT_EQ(-1, f->lvSzubjektiv->ItemStateIndex(i));
      EXPECT_EQ("", f->lvSzubjektiv->SubItem(i, 0));
      continue;
    }
    ++checks;
    EXPECT_FALSE(f->lvSzubjektiv->Caption(i).empty());
    EXPECT_EQ(1, f->lvSzubjektiv->ItemStateIndex(i));
    EXPECT_EQ("Nem megfelelő", f->lvSzubjektiv->SubItem(i, 0));
    EXPECT_EQ("1", MapIndex(i));
  }
  // Keeps the test from passing on a list made up of empty lines, where the branch above would
  // skip the real assertions.
  EXPECT_GT(checks, 1);
  EXPECT_EQ(0, f->lvSzubjektiv->ItemIndex());
  EXPECT_EQ(kFailed, f->FSzuvId);
  EXPECT_EQ("Nem felelt meg", f->cbSzubjEredmeny->Text());
  EXPECT_FALSE(f->cbSzubjEredmeny->isEnabled());
  EXPECT_FALSE(TabShown(f->tsMuszer));
  EXPECT_FALSE(f->aBegin->Enabled());
  EXPECT_FALSE(f->aLimitShow->Enabled());
}

TEST_F(MuszerTanSubj, SteppingRunsThroughZeroTwoOneAndOpensThePageOnlyWithoutAFailure) {
  PrepareA1();
  f->lvSzubjektiv->SetItemIndex(0);
  const std::vector<std::pair<int, std::string>> steps = {
      {0, "Megfelelő"}, {2, "Nem vizsgálható"}, {1, "Nem megfelelő"}, {0, "Megfelelő"}};
  for (const auto& [index, text] : steps) {
    f->lvSzubjektivDblClick();
    EXPECT_EQ(index, f->lvSzubjektiv->ItemStateIndex(0));
    EXPECT_EQ(text, f->lvSzubjektiv->SubItem(0, 0));
    // The map has to follow the list at each step, since the overall result must not rest on what
    // the list merely shows.
    EXPECT_EQ(std::to_string(index), MapIndex(0));
  }
  EXPECT_EQ(kFailed, f->FSzuvId) << "the other checks still fail";
  // Every check at 0 or 2: passed, the measuring page shown.
  for (int i = 1; i < f->lvSzubjektiv->ItemCount(); ++i) {
    f->lvSzubjektiv->SetItemIndex(i);
    f->lvSzubjektivDblClick();
    // Odd lines stop after one step at 0, even lines take a second one to 2. Both states that do
    // not fail therefore take part in the overall result.
    if (i % 2 == 0) {
      f->lvSzubjektivDblClick();
    }
  }
  EXPECT_TRUE(f->DeriveSubjFinalResult());
  EXPECT_EQ(kPassed, f->FSzuvId);
  EXPECT_EQ("Megfelelt", f->cbSzubjEredmeny->Text());
  EXPECT_TRUE(TabShown(f->tsMuszer));
  EXPECT_TRUE(f->aBegin->Enabled());
  // One check back at 1 shuts it again.
  f->lvSzubjektiv->SetItemIndex(0);
  f->lvSzubjektivDblClick();
  f->lvSzubjektivDblClick();
  EXPECT_EQ(1, f->lvSzubjektiv->ItemStateIndex(0));
  EXPECT_EQ(kFailed, f->FSzuvId);
  EXPECT_FALSE(TabShown(f->tsMuszer));
  EXPECT_FALSE(f->aBegin->Enabled());
}

TEST_F(MuszerTanSubj, TheSpaceKeyStepsTheSelectedCheckAndNothingStepsWithoutOne) {
  PrepareA1();
  // Qt gives the keyboard focus to visible widgets, so the list's page has to be the current one
  // before setFocus.
  f->PageControl1->setCurrentWidget(f->tsSzubjektiv);
  std::vector<int> states;
  for (int i = 0; i < f->lvSzubjektiv->ItemCount(); ++i) states.push_back(f->lvSzubjektiv->ItemStateIndex(i));
  f->lvSzubjektiv->SetItemIndex(1);
  f->lvSzubjektiv->setFocus();
  QTest::keyClick(f->lvSzubjektiv, Qt::Key_Space);
  EXPECT_EQ(0, f->lvSzubjektiv->ItemStateIndex(1));
  EXPECT_EQ("0", MapIndex(1));
  // The snapshot is corrected for the one line the key stepped. The comparison at the end then
  // covers both the untouched lines and the double click made without a selection.
  states[1] = 0;
  f->lvSzubjektiv->SetItemIndex(-1);
  f->lvSzubjektivDblClick();
  for (int i = 0; i < f->lvSzubjektiv->ItemCount(); ++i) EXPECT_EQ(states[i], f->lvSzubjektiv->ItemStateIndex(i)) << i;
}

TEST_F(MuszerTanSubj, AKindWithoutChecksPassesAtOnce) {
  // Removal is repeated until it reports no row, so a kind with several check rows ends up with
  // none. This has to happen before PrepareA1 puts the kind on the frame.
  while (kindtest::Remove(Db("NOXKMUSZER"), "TANF_SVT", "TAF_ID", {{"TAF_ID", muszertanflow::kKindA1}}) > 0) {
  }
  PrepareA1();
  EXPECT_EQ(0, f->lvSzubjektiv->ItemCount());
  EXPECT_EQ(kPassed, f->FSzuvId);
  EXPECT_TRUE(TabShown(f->tsMuszer));
}

TEST_F(MuszerTanSubj, AFailedVisualCheckVoidsTheFirstBaseCellForKindsOtherThanA1) {
  struct Case {
    const char* name;
    const char* kind;
    bool voided;
  };
  for (const Case c : {Case{"A1", kKindA1Id, false}, Case{"A2", kKindA2Id, true}}) {
    SCOPED_TRACE(c.name);
    PrepareA1(c.kind);
    // A fatal assertion inside PrepareA1 leaves that helper but not this test, so the loop has to
    // look for it and stop by itself.
    if (HasFatalFailure()) return;
    ASSERT_EQ(kFailed, f->FSzuvId);
    f->qelsgAlap->SetCells(1, 1, "12");
    f->qelsgAlap->SetCells(2, 1, "34");
    f->mMuszeresMegjegyzes->setPlainText("mert");
    // The handler is called directly while the result is already a failure. A1 keeps "34" and the
    // remark, A2 loses both.
    f->cbSzubjEredmenyChange();
    EXPECT_EQ(c.voided ? "" : "34", f->qelsgAlap->Cells(2, 1));
    EXPECT_EQ(c.voided ? "" : "mert", vcl::FromQt(f->mMuszeresMegjegyzes->toPlainText()));
    // The next case starts from a new certificate.
    f->FMuszMap.Clear();
    f->ClearForm(false);
  }
}

// --- Editing measured values ---

class MuszerTanEdit : public FlowFrame {
protected:
  // A positive nth arms a fault for that write, zero disarms it and passes no error code. A failed
  // assertion returns from this helper alone, and the calling test goes on.
  void FailWrite(int nth) {
    auto* fail = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
    ASSERT_NE(nullptr, fail);
    ASSERT_EQ(0, fail(host.connection, nth, nth > 0 ? 10054 : 0));
  }
  // The first cell of the group whose editability is `editable`; false when there is none.
  bool FindCell(const char* group, bool editable, int& col, int& row) {
    // Scans row by row, and the out parameters double as loop counters. After a true result they
    // name the cell found; after false they name no usable cell, so callers must look at the
    // result first.
    for (row = 1; row <= f->FMuszMap.GetGroupRowCount(group); ++row)
      for (col = 1; col <= f->FMuszMap.GetGroupColCount(group); ++col)
        if (f->FMuszMap.IsCellEditable(group, col, row) == editable) return true;
    return false;
  }
  // A row whose two columns both hold fields; -1 when none does.
  int RowWithFields(const char* group, int first, int second) {
    for (int row = 1; row <= f->FMuszMap.GetGroupRowCount(group); ++row) {
      std::vector<std::string> a, b;
      // Both lookups must succeed and both lists must hold something. A cell that exists but is
      // bound to no field does not count.
      if (f->FMuszMap.GetCellFields(group, first, row, a) && f->FMuszMap.GetCellFields(group, second, row, b) &&
          !a.empty() && !b.empty())
        return row;
    }
    return -1;
  }
  // Every cell of the grid's data rows given a text.
  void FillGridTexts(vcl::TStringGrid* grid) {
    // Row 0 and column 0 are left out, because they hold the headings. The text serves as a
    // marker: a cell that still reads "7" was not touched.
    for (int row = 1; row < grid->RowCount(); ++row)
      for (int col = 1; col < grid->ColCount(); ++col) grid->SetCells(col, row, "7");
  }
};

TEST_F(MuszerTanEdit, TheKeyFilterRefusesValueKeysOnCellsTheMapKeepsAndAsksEachGridsOwnCell) {
  PrepareA1();
  PassVisualChecks();
  // Ties a grid to its map group and its own key handler. The handler takes the key by reference
  // and refuses it by setting it to '\0'.
  struct Grid {
    vcl::TStringGrid* grid;
    const char* group;
    void (TfrmMuszerTan::*filter)(char&);
  };
  const Grid grids[] = {{f->qelsgAlap, kBase, &TfrmMuszerTan::qelsgAlapKeyPress},
                        {f->qelsgLambda, kLambda, &TfrmMuszerTan::qelsgLambdaKeyPress},
                        {f->qelsgHiba, kFault, &TfrmMuszerTan::qelsgHibaKeyPress},
                        {f->qelsgOBD, kObd, &TfrmMuszerTan::qelsgOBDKeyPress}};
  int tested = 0;
  for (const Grid& g : grids) {
    SCOPED_TRACE(g.group);
    int col = 0, row = 0, openCol = 0, openRow = 0;
    const bool locked = FindCell(g.group, false, col, row);
    const bool open = FindCell(g.group, true, openCol, openRow);
    // A grid without both a locked and an editable cell cannot show the difference and is skipped.
    // The count checked after the loop makes sure that not all four were.
    if (!locked || !open) continue;
    ++tested;
    // Every other grid stands on an editable cell of its own, this one on a locked cell.
    for (const Grid& other : grids) {
      int c = 0, r = 0;
      // With the other grids on editable cells, a handler that asked the wrong grid would let '7'
      // through here. The addresses can be compared because both references point into the same
      // array.
      if (&other != &g && FindCell(other.group, true, c, r)) {
        other.grid->SetCol(c);
        other.grid->SetRow(r);
      }
    }
    g.grid->SetCol(col);
    g.grid->SetRow(row);
    for (char key : {'a', 'Z', '7', '-', '+', '.', ','}) {
      char k = key;
      (f->*g.filter)(k);
      EXPECT_EQ('\0', k) << key;
    }
    // Backspace, Enter, Escape and the space must pass even on a locked cell, so the filter may
    // not simply refuse whatever comes.
    for (char key : {'\b', '\r', '\x1b', ' '}) {
      char k = key;
      (f->*g.filter)(k);
      EXPECT_EQ(key, k) << static_cast<int>(key);
    }
    // The counterpart on the same grid: on an editable cell '7' comes back unchanged, which rules
    // out a filter that refuses digits everywhere.
    g.grid->SetCol(openCol);
    g.grid->SetRow(openRow);
    char k = '7';
    (f->*g.filter)(k);
    EXPECT_EQ('7', k);
  }
  EXPECT_GT(tested, 0);
}

TEST_F(MuszerTanEdit, EditorsTakeTheMapsMaskAndTheLambdaEditorTheMapsText) {
  PrepareA1();
  PassVisualChecks();
  struct Grid {
    const char* group;
    void (TfrmMuszerTan::*mask)(int, int, std::string&);
  };
  int masks = 0;
  for (const Grid& g :
       {Grid{kBase, &TfrmMuszerTan::qelsgAlapGetEditMask}, Grid{kLambda, &TfrmMuszerTan::qelsgLambdaGetEditMask},
        Grid{kFault, &TfrmMuszerTan::qelsgHibaGetEditMask}, Grid{kObd, &TfrmMuszerTan::qelsgOBDGetEditMask}}) {
    for (int row = 1; row <= f->FMuszMap.GetGroupRowCount(g.group); ++row)
      for (int col = 1; col <= f->FMuszMap.GetGroupColCount(g.group); ++col) {
        // The marker shows whether the handler wrote at all. For a cell without a mask it must
        // become an empty string, so a handler that returned early would leave "x" and fail.
        std::string value = "x";
        (f->*g.mask)(col, row, value);
        EXPECT_EQ(f->FMuszMap.GetCellEditMask(g.group, col, row), value) << g.group << " " << col << "," << row;
        if (!value.empty()) ++masks;
      }
  }
  EXPECT_GT(masks, 0);
  ASSERT_GT(f->FMuszMap.GetGroupRowCount(kLambda), 0);
  const int col = 1, row = 1;
  // While the selection handler rewrites a lambda cell, its editor gets no mask.
  f->FLambdaCellRewrite = true;
  std::string value = "x";
  f->qelsgLambdaGetEditMask(col, row, value);
  // The marker survives, so during the rewrite the handler leaves its argument alone instead of
  // emptying it.
  EXPECT_EQ("x", value);
  f->FLambdaCellRewrite = false;
  // The lambda editor starts from the map's text, not from what the grid shows.
  f->qelsgLambda->SetCells(col, row, "kiírt");
  f->qelsgLambdaGetEditText(col, row, value);
  EXPECT_EQ(f->FMuszMap.GetCellData(kLambda, col, row), value);
}

TEST_F(MuszerTanEdit, AValueKeyOnALockedCellNeverReachesTheGrid) {
  PrepareA1();
  PassVisualChecks();
  f->PageControl1->setCurrentWidget(f->tsMuszer);
  int col = 0, row = 0;
  // Unlike the direct calls to the filter, this test sends real key events through the focused
  // grid, so it also covers the handler's connection to the grid.
  ASSERT_TRUE(FindCell(kBase, false, col, row));
  f->qelsgAlap->SetCol(col);
  f->qelsgAlap->SetRow(row);
  f->qelsgAlap->setFocus();
  // Grid and map are both remembered, since a refused key must change neither the text shown nor
  // the value stored.
  const std::string before = f->qelsgAlap->Cells(col, row);
  const std::string mapped = f->FMuszMap.GetCellData(kBase, col, row);
  QTest::keyClick(f->qelsgAlap, Qt::Key_7);
  QTest::keyClick(f->qelsgAlap, Qt::Key_A);
  EXPECT_EQ(before, f->qelsgAlap->Cells(col, row));
  EXPECT_EQ(mapped, f->FMuszMap.GetCellData(kBase, col, row));
  EXPECT_FALSE(f->qelsgAlap->EditorMode());
}

TEST_F(MuszerTanEdit, AnEditWithoutAStartedTestEmptiesTheDataColumnsOfAllFourGrids) {
  PrepareA1();
  PassVisualChecks();
  const long counter = SiteCounter();
  for (vcl::TStringGrid* grid : {f->qelsgAlap, f->qelsgLambda, f->qelsgHiba, f->qelsgOBD}) FillGridTexts(grid);
  f->mMuszeresMegjegyzes->setPlainText("mert");
  // The arguments are column, row and text. The handler is called as the grid would call it, but
  // with no test started there is nothing to drop in the database.
  f->qelsgAlapSetEditText(1, 1, "3");
  struct Expect {
    vcl::TStringGrid* grid;
    std::vector<int> emptied;
  };
  // The columns listed are those an edit empties. In the lambda grid, for example, column 3 must
  // still read "7" while column 4 reads "", in each data row.
  const Expect expects[] = {
      {f->qelsgAlap, {3, 4, 5, 6}}, {f->qelsgLambda, {4, 5, 6, 7}}, {f->qelsgHiba, {1, 2}}, {f->qelsgOBD, {1, 2}}};
  for (const Expect& e : expects) {
    SCOPED_TRACE(vcl::FromQt(e.grid->objectName()));
    for (int row = 1; row < e.grid->RowCount(); ++row)
      for (int col = 1; col < e.grid->ColCount(); ++col) {
        const bool emptied = std::find(e.emptied.begin(), e.emptied.end(), col) != e.emptied.end();
        // The alternative columns of the base and lambda grids keep their texts (the base
        // grid's column 2 of row 1 is the edited cell's partner).
        if (e.grid == f->qelsgAlap && row == 1 && col <= 2) continue;
        EXPECT_EQ(emptied ? "" : "7", e.grid->Cells(col, row)) << col << "," << row;
      }
  }
  EXPECT_EQ("", vcl::FromQt(f->mMuszeresMegjegyzes->toPlainText()));
  EXPECT_EQ(counter, SiteCounter()) << "no test, no number";
  EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(MuszerTanEdit, TheFirstEditAfterAStartDropsTheTestInOneTransaction) {
  PrepareA1();
  PassVisualChecks();
  f->mMegjegyzes->setPlainText(vcl::ToQt("Kézi megjegyzés"));
  StartTest();
  const long counter = SiteCounter();
  // The rows are counted after the start, so whatever the start itself stored is already included
  // and the drop must add exactly one.
  const int stored = Rows("NOXKMUSZER", "XML_BLOB_HEADER");
  const std::string before = Map("SORSZAM");
  f->qelsgAlapSetEditText(1, 1, "3");
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_NE(counter, SiteCounter());
  EXPECT_NE(before, Map("SORSZAM"));
  // Searching backwards from position 0 tests for a prefix. The clerk's remark must still open the
  // text, while the drop may have added something behind it.
  EXPECT_EQ(0u, Map("MEGJEGYZES").rfind("Kézi megjegyzés", 0)) << Map("MEGJEGYZES");
  EXPECT_EQ("", Map("BELSO_MERESAZON"));
  EXPECT_EQ("", Map("BELSO_MERESAZON_GAZOS"));
  EXPECT_FALSE(f->FCanSaveAsPassed);
  EXPECT_EQ(stored + 1, Rows("NOXKMUSZER", "XML_BLOB_HEADER")) << "the dropped data stored";
  for (int col : {3, 4, 5, 6})
    for (int row = 1; row <= f->FMuszMap.GetGroupRowCount(kBase); ++row)
      EXPECT_EQ("", f->FMuszMap.GetCellData(kBase, col, row)) << col << "," << row;
  // A second edit finds no started test.
  const long after = SiteCounter();
  // The first edit emptied BELSO_MERESAZON, so this one takes the path without a started test. An
  // unchanged counter proves that no second number was used up.
  f->qelsgAlapSetEditText(1, 1, "4");
  EXPECT_EQ(after, SiteCounter());
  EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(MuszerTanEdit, AFailedVisualCheckWidensTheDropToTheAlternativeValues) {
  PrepareA1();
  PassVisualChecks();
  StartTest();
  // The value set next needs a field in column 2 to be stored in, so a row is looked up instead of
  // being assumed.
  const int row = RowWithFields(kBase, 1, 2);
  ASSERT_GT(row, 0);
  // Columns 1 and 2 are not among the columns a plain drop empties, so without a failed visual
  // check this value would be kept.
  f->FMuszMap.SetData(kBase, 2, row, "5");
  f->eMotorho->SetText("90");
  // One check fails again: the kind is A1, so nothing is voided by the change itself.
  f->lvSzubjektiv->SetItemIndex(0);
  f->lvSzubjektivDblClick();
  f->lvSzubjektivDblClick();
  ASSERT_EQ(kFailed, f->FSzuvId);
  // The edit comes from another grid and from its corner cell, with no text. The base grid's value
  // must go all the same, which shows that the drop does not depend on the edited cell.
  f->qelsgLambdaSetEditText(0, 0, "");
  EXPECT_EQ("", Map("BELSO_MERESAZON"));
  EXPECT_EQ("", f->FMuszMap.GetCellData(kBase, 2, row));
  EXPECT_EQ("", f->eMotorho->Text());
}

TEST_F(MuszerTanEdit, AFailingDropIsShownOnceAndLeavesEverythingAsItWas) {
  PrepareA1();
  PassVisualChecks();
  StartTest();
  const std::string mttId = f->FMuszMap.GetMeresId();
  const std::string openRow = TestRow(mttId);
  const long counter = SiteCounter();
  const std::string before = Map("SORSZAM");
  // Column 3 is one that a successful drop empties. If the grids were emptied before the
  // transaction had succeeded, this text would be gone.
  f->qelsgAlap->SetCells(3, 1, "7");
  const std::string cell = f->FMuszMap.GetCellData(kBase, 1, 1);
  // The stand-in fails the first write (the number's): the drop's transaction can only roll back.
  FailWrite(1);
  f->qelsgAlapSetEditText(1, 1, "9");
  // The fault is disarmed before the checks, so nothing that follows can run into it.
  FailWrite(0);
  EXPECT_EQ(1u, TakeBoxes().size());
  EXPECT_EQ(before, Map("SORSZAM")) << "the number goes back with the rollback";
  EXPECT_EQ(counter, SiteCounter());
  EXPECT_EQ("N-1", Map("BELSO_MERESAZON"));
  EXPECT_EQ(openRow, TestRow(mttId));
  EXPECT_EQ(cell, f->FMuszMap.GetCellData(kBase, 1, 1)) << "the edited value is not written";
  EXPECT_EQ("7", f->qelsgAlap->Cells(3, 1));
  EXPECT_TRUE(f->FCanSaveAsPassed);
}

}  // namespace
namespace {

// What a clerk types into frame 0's base grid as people write numbers, each cell left with Down:
// the cell shows and the map stores the mask's form, or the cell stays in edit as typed with the
// Hungarian hint. The demo kind's one editable cell takes each mask in turn.
struct FrameZeroTyped {
  const char* name;
  const char* mask;
  // Each entry gives a caption, the column and row, the text typed and the form expected. A null
  // pointer as the form means that the text is refused and stays in edit.
  std::vector<qeltest::TypedCell> cells;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name. Without
// it a failure would show the raw bytes of the structure.
void PrintTo(const FrameZeroTyped& c, std::ostream* os) { *os << c.name; }

class FrameZeroTypedCells : public FlowFrame, public ::testing::WithParamInterface<FrameZeroTyped> {};

TEST_P(FrameZeroTypedCells, ALeftCellShowsAndStoresItsMasksFormOrStaysInEditWithAHint) {
  const FrameZeroTyped& c = GetParam();
  // The mask is changed in the database before PrepareA1, so the frame meets it when it loads the
  // kind. The assertion on the cell's mask below confirms that it arrived before anything is
  // typed.
  kindtest::Change(Db("NOXKMUSZER"), "MERES_MASZK", "MTIP_ID", {{"MTIP_ID", kBase}}, "GYARI_MASZK", c.mask);
  PrepareA1();
  PassVisualChecks();
  f->PageControl1->setCurrentWidget(f->tsMuszer);
  ASSERT_TRUE(f->FMuszMap.IsCellEditable(kBase, 1, 2));
  ASSERT_EQ(c.mask, f->FMuszMap.GetCellEditMask(kBase, 1, 2));
  qeltest::ExpectTypedCells(f->qelsgAlap, c.cells,
                            [this](int col, int row) { return f->FMuszMap.GetCellData(kBase, col, row); });
  EXPECT_TRUE(TakeBoxes().empty());
}

// The one cell a clerk may type into on the demo kind is the factory value of the row its caption
// names: typed, it writes that row's factory field in its mask's form.
TEST_F(FlowFrame, TheEditableFactoryCellWritesTheFactoryFieldOfItsRow) {
  PrepareA1();
  PassVisualChecks();
  f->PageControl1->setCurrentWidget(f->tsMuszer);
  ASSERT_TRUE(f->FMuszMap.IsCellEditable(kBase, 1, 2));
  EXPECT_EQ("Motorhőmérséklet", f->qelsgAlap->Cells(0, 2));
  std::vector<std::string> fields;
  f->FMuszMap.GetCellFields(kBase, 1, 2, fields);
  // The cell is bound to exactly one field, so the typed value cannot spill into another one.
  EXPECT_EQ(std::vector<std::string>{"N_MOTORHOMERSEKLET_GY"}, fields);
  // The mask adds the missing decimal: "80" is shown and stored as "80,0". The value is then read
  // once more by its field name, independently of the cell's position.
  qeltest::ExpectTypedCells(f->qelsgAlap, {{"a whole factory temperature", 1, 2, "80", "80,0"}},
                            [this](int col, int row) { return f->FMuszMap.GetCellData(kBase, col, row); });
  EXPECT_EQ("80,0", Map("N_MOTORHOMERSEKLET_GY"));
  EXPECT_TRUE(TakeBoxes().empty());
}

// The expected forms follow from the masks. With two decimals "0,1-0,3" is padded to "0,10-0,30",
// and a range mask also takes the single number "1,5" as "1,50". "12,5-13" is refused because that
// mask has one digit before the comma.
const FrameZeroTyped kFrameZeroTyped[] = {
    {"Range",
     "9,99-9,99;1;_",
     {{"short decimals", 1, 2, "0,1-0,3", "0,10-0,30"},
      {"points and blanks", 1, 2, "0.97 - 1.03", "0,97-1,03"},
      {"one number", 1, 2, "1,5", "1,50"},
      {"a letter", 1, 2, "0,1x-0,3", nullptr},
      {"too many whole digits", 1, 2, "12,5-13", nullptr}}},
    {"WholeRange",
     "9999-9999;1;_",
     {{"a range", 1, 2, "800-900", "800-900"},
      {"one number", 1, 2, "850", "850"},
      {"blanks", 1, 2, " 800 - 900 ", "800-900"},
      {"decimals where the mask has none", 1, 2, "850,5", nullptr}}},
    {"DemoNumber",
     "!99,9;1;_",
     {{"a point", 1, 2, "5.5", "5,5"},
      {"no decimals", 1, 2, "45", "45,0"},
      {"a range where one number belongs", 1, 2, "40-45", nullptr}}},
};

// The case's name becomes part of the test's name, where GoogleTest accepts letters, digits and
// underscores. The names in the table therefore hold no blanks.
INSTANTIATE_TEST_SUITE_P(Masks, FrameZeroTypedCells, ::testing::ValuesIn(kFrameZeroTyped),
                         [](const ::testing::TestParamInfo<FrameZeroTyped>& info) { return info.param.name; });

}  // namespace
