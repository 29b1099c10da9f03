// The certificate pages' frame core on its own: a measuring frame of the core's controls over a
// certificate context of the test station, driven with real keys and clicks, watched through its
// grid, its list and the changes it reports to its page.
#include "PageFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QTest>
#include <QVBoxLayout>

#include "DbIds/FixedIds.h"
#include "PageCoreStation.h"
#include "TechnicalGrid.h"
#include "Utanusitvanybase.h"
#include "Vcl/ListView.h"
#include "Vcl/StringGrid.h"

namespace page_core {
namespace {

using fieldtext::SetText;

// The core's controls in a frame of their own, as a page builds them, counting the changes.
class CoreFrame : public certificate_page::MeasuringFrame {
public:
  // The technology controls come back in tc and are handed to the frame by TakeTechnology, so the
  // grid pointer is used only after that call.
  CoreFrame(TdmShared* shared, TTanusitvanyBase& context, bool keyWithoutObd)
      : MeasuringFrame(nullptr), context_(context) {
    setObjectName("fraCore");
    auto* outer = new QVBoxLayout(this);
    ToolBar1 = page_controls::ToolBar(this);
    outer->addWidget(ToolBar1);
    outer->addWidget(page_controls::SubjectiveGroup(this, "gbSzubj", shared, lvSzemrevetelezes));
    page_controls::TechnologyControls tc;
    outer->addWidget(page_controls::TechnologyGroup(this, "gbTechnologia", "bTanadoKeres", nullptr, nullptr, tc));
    TakeTechnology(tc);
    BindMeasuring(keyWithoutObd);
    // Six rows of five columns, as the build leaves them.
    sgTechnikaiAdatok->SetColCount(5);
    // Row 0 is left without text; the data rows are 1 to 6, the same numbers the cases below use.
    sgTechnikaiAdatok->SetRowCount(7);
    // Row r gets type code r, a factory limit "Fr" in column 1 and a limit "Lr" in column 2.
    // Columns 3 and 4 stay blank, so an untouched row 4 reads F4, L4, "", "".
    for (int r = 1; r <= 6; ++r) {
      types.emplace_back();
      SetText(types.back().MTIP_ID, ids::Code(r));
      sgTechnikaiAdatok->SetCells(1, r, "F" + std::to_string(r));
      sgTechnikaiAdatok->SetCells(2, r, "L" + std::to_string(r));
    }
    // Must follow the fill: the texts kept here are the ones the OBD box puts back when it is
    // cleared, and blank rows would be kept if it ran before the loop.
    technical_grid::KeepObdRows(*sgTechnikaiAdatok, built5, built6);
    for (const char* check : {"Kipufogórendszer", "Motor állapota"})
      lvSzemrevetelezes->AddSubItem(lvSzemrevetelezes->AddItem(check), "", 0);
  }

  // Index 0 of the result is column 1: factory limit, limit, measured value and the fourth column,
  // in that order.
  std::vector<std::string> Row(int r) const {
    std::vector<std::string> cells;
    for (int c = 1; c <= 4; ++c) cells.push_back(sgTechnikaiAdatok->Cells(c, r));
    return cells;
  }

  // Raised by ChangeMade alone. Building the frame or moving the focus may raise it too, so the
  // test sets it to zero just before it acts.
  int changes = 0;
  std::vector<certificate_page::PageModule::Meres_tipus> types;
  std::vector<std::string> built5, built6;

protected:
  Measuring Measured() const override { return {context_, types, built5, built6}; }
  void ChangeMade() override { ++changes; }

private:
  // Held by reference, so the context must outlive the frame; both tests declare it first.
  TTanusitvanyBase& context_;
};

class PageCoreFrame : public PageCoreStation {
protected:
  // Asked anew for each key, because typing in the grid may move the focus to another widget, and
  // the next key must go where a real keyboard would send it.
  static QWidget* Focused(QWidget* otherwise) {
    return QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : otherwise;
  }
};

// Every case gets a fresh frame, so the box, the grid and the evaluations start from the built
// state and no case depends on the one before. The context is shared by all of them.
TEST_F(PageCoreFrame, EachHandlerOfTheMeasuringFrameDoesItsStepAndTellsThePage) {
  TTanusitvanyBase context(shared.get());
  const struct Case {
    const char* name;
    bool keyWithoutObd;
    // Runs after the counter is set to zero, so what it triggers is what told is compared with.
    std::function<void(CoreFrame&)> act;
    bool told;  // the page heard of a change
    std::function<void(CoreFrame&)> expect;
  } cases[] = {
      {"entering the frame gives the toolbar the focus", true,
       [](CoreFrame& f) {
         // The loop leaves the focus on the toolbar. It is moved away first, or the check would
         // pass even if entering the frame did nothing.
         f.lvSzemrevetelezes->setFocus();
         f.setFocus();
       },
       false, [](CoreFrame& f) { EXPECT_TRUE(f.ToolBar1->hasFocus()); }},
      {"the OBD box empties rows 5 and 6", true, [](CoreFrame& f) { QTest::mouseClick(f.cbOBD, Qt::LeftButton); }, true,
       [](CoreFrame& f) {
         EXPECT_EQ(std::vector<std::string>(4, ""), f.Row(5));
         EXPECT_EQ(std::vector<std::string>(4, ""), f.Row(6));
         // The row just above the OBD rows shows that the emptying stops at row 5.
         EXPECT_EQ((std::vector<std::string>{"F4", "L4", "", ""}), f.Row(4));
       }},
      {"the box cleared again brings back what the build wrote", true,
       [](CoreFrame& f) {
         // The first click sets the box and empties the rows, the second clears it and restores
         // them.
         QTest::mouseClick(f.cbOBD, Qt::LeftButton);
         QTest::mouseClick(f.cbOBD, Qt::LeftButton);
       },
       true,
       [](CoreFrame& f) {
         EXPECT_EQ((std::vector<std::string>{"F5", "L5", "", ""}), f.Row(5));
       }},
      {"a key in the measured cell of row 5 under the box writes the OBD answer", true,
       [](CoreFrame& f) {
         QTest::mouseClick(f.cbOBD, Qt::LeftButton);
         f.sgTechnikaiAdatok->setFocus();
         // FocusCell takes the column first: column 3, row 5.
         f.sgTechnikaiAdatok->FocusCell(3, 5);
         QTest::keyClick(f.sgTechnikaiAdatok, 'e');
       },
       true,
       [](CoreFrame& f) {
         // The typed 'e' is not kept as such: the measured cell becomes EOBD and the three cells
         // beside it get dashes.
         EXPECT_EQ((std::vector<std::string>{"---", "---", "EOBD", "---"}), f.Row(5));
       }},
      {"a key without the box is a change of a page that counts it", true,
       [](CoreFrame& f) {
         f.sgTechnikaiAdatok->setFocus();
         f.sgTechnikaiAdatok->FocusCell(3, 1);
         // Row 1 is no OBD row and the box is off, so only the frame's keyWithoutObd setting
         // decides whether this key is reported.
         QTest::keyClick(f.sgTechnikaiAdatok, '7');
       },
       true, [](CoreFrame&) {}},
      {"and none of a page that does not", false,
       [](CoreFrame& f) {
         f.sgTechnikaiAdatok->setFocus();
         f.sgTechnikaiAdatok->FocusCell(3, 1);
         // The same key in the same cell as in the case before; only the flag differs, and with it
         // the result.
         QTest::keyClick(f.sgTechnikaiAdatok, '7');
       },
       false, [](CoreFrame&) {}},
      {"a limit typed empties the factory limit of its row", false,
       [](CoreFrame& f) {
         f.sgTechnikaiAdatok->setFocus();
         f.sgTechnikaiAdatok->FocusCell(2, 3);
         for (char k : std::string("45")) QTest::keyClick(Focused(f.sgTechnikaiAdatok), k);
         // Leaving the cell ends the typing. The page does not count plain keys here, so a
         // reported change must come from the limit itself.
         QTest::keyClick(Focused(f.sgTechnikaiAdatok), Qt::Key_Down);
       },
       true,
       [](CoreFrame& f) {
         // Row 3 was built as F3, L3: the typed 45 replaces L3 and F3 is emptied.
         EXPECT_EQ((std::vector<std::string>{"", "45", "", ""}), f.Row(3));
       }},
      {"each space moves the chosen check's evaluation on, the third back to none", true,
       [](CoreFrame& f) {
         f.lvSzemrevetelezes->setFocus();
         f.lvSzemrevetelezes->SetItemIndex(1);
         // The image index runs 1, 2, 0, 1 over the four presses, so the check passes through none
         // once and ends at 1. None of this reaches ChangeMade, hence told is false.
         for (int i = 0; i < 4; ++i) QTest::keyClick(f.lvSzemrevetelezes, Qt::Key_Space);
       },
       false,
       [](CoreFrame& f) {
         // The check that was not chosen keeps its starting image 0.
         EXPECT_EQ(0, f.lvSzemrevetelezes->SubItemImage(0, 0));
         EXPECT_EQ(1, f.lvSzemrevetelezes->SubItemImage(1, 0));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoreFrame frame(shared.get(), context, c.keyWithoutObd);
    frame.resize(900, 700);
    frame.show();
    frame.activateWindow();
    // Qt gives a widget the keyboard focus only in an active window, so without this wait the
    // focus and key cases would fail for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // Where the clerk starts: on the toolbar, nothing typed yet.
    frame.ToolBar1->setFocus();
    // Lets pending events run now, so that changes they cause are not counted as the case's own.
    QApplication::processEvents();
    frame.changes = 0;
    c.act(frame);
    // Only whether a change was reported counts, not how often; the number is printed to help when
    // it fails.
    EXPECT_EQ(c.told, frame.changes > 0) << frame.changes;
    c.expect(frame);
  }
}

// The grid's masks come from the context's vehicle: the measured column of a fuel measured on gas
// alone takes no value.
TEST_F(PageCoreFrame, TheGridAsksItsMasksOfTheContextsVehicle) {
  // One frame serves all cases: the fuel is changed after the frame is built, so the mask has to
  // be worked out from the context at the moment it is asked for.
  TTanusitvanyBase context(shared.get());
  CoreFrame frame(shared.get(), context, true);
  const struct Case {
    const char* name;
    const char* fuel;
    const char* cls;
    int col, row;
    bool dashes;
  } cases[] = {
      {"petrol's measured value", ids::noxknaplo::HAJTOANYAG::kPetrol, "", 3, 1, false},
      {"gas alone: no measured value", ids::noxknaplo::HAJTOANYAG::kFuel04, "", 3, 1, true},
      {"gas alone: the factory limit stays", ids::noxknaplo::HAJTOANYAG::kFuel05, "", 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetText(context.Gepjarmu_.HA_ID, c.fuel);
    SetText(context.Gepjarmu_.KVO_ID, c.cls);
    std::string mask;
    // The grid's event is called directly with column and row, without opening an editor; the
    // answer comes back in mask.
    frame.sgTechnikaiAdatok->OnGetEditMask(c.col, c.row, mask);
    EXPECT_EQ(c.dashes, mask == "---;1;_") << mask;
  }
}

}  // namespace
}  // namespace page_core
