// New makes and models: the dialogs' required fields, the category from the tree, duplicates
// refused against both make tables, the new model selected at the top, and all-or-nothing writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QPushButton>
#include <QTest>

#include "FailureLoop.h"
#include "KdbStation.h"
#include "TfrmUjGyartmany.h"
#include "TfrmUjModel.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/Text.h"

namespace kdbtest {
namespace {

using Texts = std::vector<std::string>;

// A clerk entering a masked edit has its whole text selected, then types.
void TypeMasked(QelCustomMaskEdit* edit, const char* text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// Drives the real dialogs through the module's actions. An action returns only after its modal
// dialog has closed, so each helper arms the answer with OnModal first and executes the action
// afterwards.
class NewRows : public KdbStation {
protected:
  void SetUp() override {
    KdbStation::SetUp();
    Open();
    HoldAll();
  }
  // Runs the new-make action, reading the category shown and typing `name` (empty: cancel).
  std::string NewCompany(const std::string& name) {
    std::string shown;
    // The handler refers to `shown` and `name` of this call, so it must not outlive the call;
    // clearing the flag below withdraws it if no dialog came.
    auto armed = OnModal([&](QWidget* w) {
      auto* d = qobject_cast<TfrmUjGyartmany*>(w);
      if (d == nullptr) {
        // Any other modal window is closed, otherwise the action would wait for an answer forever.
        // The returned category then stays empty and the caller's comparison fails.
        w->close();
        return;
      }
      shown = d->eCat->Text();
      if (name.empty()) {
        d->bCancel->click();
        return;
      }
      d->eName->SetText(name);
      d->bOk->click();
    });
    dm->aNewCompanyExecute();
    *armed = false;
    return shown;
  }
  // Fills the six fields that OK depends on. Model year and octane number stay untouched, which
  // lets the tests check how blank fields are stored.
  static void FillModel(TfrmUjModel* d, const std::string& tipus) {
    d->eTipus->SetText(tipus);
    d->eModel->SetText("Új kivitel");
    d->eMotorkod->SetText("NEW1");
    TypeMasked(d->eHengerszam, "4");
    TypeMasked(d->eUrtartalom, "1598");
    TypeMasked(d->eTeljesitmeny, "85");
  }
  void NewModel(const std::string& tipus) {
    // `tipus` is captured by copy, so the handler holds its own text whenever it runs.
    auto armed = OnModal([tipus](QWidget* w) {
      auto* d = qobject_cast<TfrmUjModel*>(w);
      if (d == nullptr) {
        w->close();
        return;
      }
      FillModel(d, tipus);
      d->bOk->click();
    });
    dm->aNewModelExecute();
    // A dialog that never came leaves no waiting hand for the next one.
    *armed = false;
  }
};

TEST_F(NewRows, NewMakeDialogOffersOkOnlyWithAName) {
  TfrmUjGyartmany d;
  EXPECT_FALSE(d.bOk->isEnabled());
  QTest::keyClicks(d.eName, "A");
  EXPECT_TRUE(d.bOk->isEnabled());
  QTest::keyClick(d.eName, Qt::Key_Backspace);
  EXPECT_FALSE(d.bOk->isEnabled());
  // A single space counts as a name: the button depends on the text being non-empty, not on its
  // content.
  d.eName->SetText(" ");
  EXPECT_TRUE(d.bOk->isEnabled());
}

// A make created on a decree node goes under the plain node of the same engine kind: with "Alfa"
// of "Ottó motor (rendeleti)" selected, the dialog shows "Ottó motor" and the new make appears
// there. The cases share one tree and one station file, so the checks after the loop see all three
// makes.
TEST_F(NewRows, NewMakeTakesItsCategoryFromTheNodeAndStandsLastUnderThePlainNode) {
  struct Case {
    const char* name;
    const char* root;
    const char* make;  // nullptr: the category node itself
    const char* shown;
    const char* plain;
    const char* newName;
  };
  const std::vector<Case> cases = {
      {"a decree make", "Ottó motor (rendeleti)", "Alfa", "Ottó motor", "Ottó motor", "Aaa Új"},
      {"a decree category", "Dízel motor (rendeleti)", nullptr, "Dízel motor", "Dízel motor", "Aaa Dízel"},
      {"a plain make", "Dízel motor", "Delta", "Dízel motor", "Dízel motor", "Ab Dízel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.make != nullptr) {
      SelectMake(c.root, c.make);
    } else {
      frame->trGyartok->setCurrentItem(Root(c.root));
    }
    EXPECT_EQ(c.shown, NewCompany(c.newName));
    const Texts children = Children(c.plain);
    ASSERT_FALSE(children.empty());
    // Last until the tree is filled again.
    EXPECT_EQ(c.newName, children.back());
  }
  // Four seeded station makes and the three new ones.
  const Texts stored = StationMakeNames();
  EXPECT_EQ(7u, stored.size());
  // Filling the tree again sorts it, so the two diesel makes that stood last now come first.
  dm->Init(false);
  EXPECT_EQ((Texts{"Aaa Dízel", "Ab Dízel", "Delta", "Dieselwerk", "Gázos", "Közös", "Közös", "Sajátgyártó"}),
            Children("Dízel motor"));
  // The counter holds the next number to hand out: three makes took 1, 2 and 3, which leaves 4.
  EXPECT_EQ(4, Counter("S_COMPANY"));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NewRows, ADuplicateMakeIsRefusedAgainstBothTables) {
  for (const char* name : {"Benzines", "Opelka"}) {
    SCOPED_TRACE(name);
    // The records pile up over the test, so they are emptied for each name to let the count of one
    // below speak for this refusal alone.
    vcl::MessageBoxService::Instance().Reset();
    SelectMake("Ottó motor", "Charlie");
    const Texts before = Children("Ottó motor");
    NewCompany(name);
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ("Ilyen gyártmány már létezik!", Boxes()[0].text);
    EXPECT_EQ(before, Children("Ottó motor"));
    EXPECT_EQ(4u, StationMakeNames().size());
  }
  // A refused make uses up no number; 0 is what Counter gives before the first draw.
  EXPECT_EQ(0, Counter("S_COMPANY"));
  // The same name in the other category is another make.
  frame->trGyartok->setCurrentItem(Root("Dízel motor"));
  NewCompany("Opelka");
  EXPECT_EQ(5u, StationMakeNames().size());
}

TEST_F(NewRows, NewModelDialogOffersSaveWhenTheLastRequiredFieldIsFilled) {
  using Fill = std::function<void(TfrmUjModel&)>;
  const std::vector<std::pair<const char*, Fill>> fields = {
      {"eTipus", [](TfrmUjModel& d) { QTest::keyClicks(d.eTipus, "T"); }},
      {"eModel", [](TfrmUjModel& d) { QTest::keyClicks(d.eModel, "M"); }},
      {"eMotorkod", [](TfrmUjModel& d) { QTest::keyClicks(d.eMotorkod, "k"); }},
      {"eHengerszam", [](TfrmUjModel& d) { TypeMasked(d.eHengerszam, "4"); }},
      {"eUrtartalom", [](TfrmUjModel& d) { TypeMasked(d.eUrtartalom, "1200"); }},
      {"eTeljesitmeny", [](TfrmUjModel& d) { TypeMasked(d.eTeljesitmeny, "55"); }},
  };
  // Each field takes its turn as the last one. The other five are filled first, with OK disabled
  // after every one of them, so a field dropped from the condition shows up in the pass where it
  // comes last.
  for (size_t last = 0; last < fields.size(); ++last) {
    SCOPED_TRACE(fields[last].first);
    // A new dialog for each pass, since text left from the pass before would enable OK too early.
    TfrmUjModel d;
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i == last) continue;
      fields[i].second(d);
      EXPECT_FALSE(d.bOk->isEnabled());
    }
    fields[last].second(d);
    EXPECT_TRUE(d.bOk->isEnabled());
    // The engine code was typed as a small "k" and reads back in upper case.
    EXPECT_EQ("K", d.eMotorkod->Text());
  }
  TfrmUjModel d;
  // Untouched masked fields read as blanks of their full width, four for the year and two for the
  // octane number, and not as empty strings.
  EXPECT_EQ("    ", d.eModellev->Text());
  EXPECT_EQ("  ", d.eOktanszam->Text());
  EXPECT_EQ("A megadott adat nem megfelelő!", d.eHengerszam->QelErrorText);
}

TEST_F(NewRows, ANewModelIsSelectedAtTheTopWithAnEmptyDataGrid) {
  struct Case {
    const char* name;
    const char* root;
    const char* make;
    const char* makeId;
  };
  const std::vector<Case> cases = {{"a factory make", "Ottó motor", "Opelka", "CO1"},
                                   {"a station make", "Dízel motor", "Sajátgyártó", "SCO1"}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectMake(c.root, c.make);
    NewModel("Zzz új");
    ++n;
    const auto stored = StationModels();
    // Four station models come from the seed, and each case adds one.
    ASSERT_EQ(4u + n, stored.size());
    // Both cases use the same model name, so the make's id is needed to find the row of this case.
    const StationModel* found = nullptr;
    for (const StationModel& s : stored)
      if (s.makeId == c.makeId && s.name1 == "Zzz új") found = &s;
    ASSERT_NE(nullptr, found);
    const StationModel& m = *found;
    EXPECT_EQ("Zzz új", m.name1);
    EXPECT_EQ("NEW1", m.engineCode);
    EXPECT_EQ("    ", m.modelYear);
    EXPECT_EQ("    ", m.start);
    EXPECT_EQ("  ", m.octane);
    // Station models are numbered from 1000000000 upwards, apart from the factory ones: the first
    // new model, counter 1, gets 1000000001.
    EXPECT_EQ(1000000000 + n, dm->GetLastNewModelNumber());
    const int row = frame->sgModel->Selection().Top;
    EXPECT_EQ(row, frame->sgModel->TopRow());
    EXPECT_EQ("Zzz új", frame->sgModel->Cells(0, row));
    EXPECT_EQ(m.id, dm->GetSelectedModelId());
    // Just the header row: a model that was only now created has no data lines.
    EXPECT_EQ(1, frame->sgData->RowCount());
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NewRows, AFailingNewModelLeavesNeitherRowNorCounterStep) {
  SelectMake("Ottó motor", "Opelka");
  for (const bool reads : {false, true}) {
    SCOPED_TRACE(reads ? "failing reads" : "failing writes");
    // Taken again for each kind of failure, because the completed run at the end of the first pass
    // leaves a model and a counter step behind.
    const size_t rows = StationModels().size();
    const int counter = Counter("S_MODEL");
    const Texts column = ModelColumn();
    qeltest::FailureLoop loop;
    loop.failNth = reads ? FailNthRead(connection) : FailNthWrite(connection);
    loop.operation = [&] {
      // The message box is the only sign of failure here, so boxes of earlier runs must be gone
      // before the next one is judged.
      vcl::MessageBoxService::Instance().Reset();
      NewModel("Hibás");
      return Boxes().empty();
    };
    loop.check = [&](bool completed, int) {
      const auto stored = StationModels();
      EXPECT_EQ(rows + (completed ? 1 : 0), stored.size());
      // The first draw ever hands out 1 and stores 2, so the counter goes from 0 to 2. In the
      // second pass it is already 2 and a completed run takes it to 3.
      EXPECT_EQ(completed ? (counter == 0 ? 2 : counter + 1) : counter, Counter("S_MODEL"));
      if (!completed) {
        // The grid must not show a model whose row was rolled back.
        EXPECT_EQ(column, ModelColumn());
      }
    };
    // Reads and writes happen before and after the append: several runs fail before one completes.
    EXPECT_GE(loop.Run(), 3);
  }
}

}  // namespace
}  // namespace kdbtest
