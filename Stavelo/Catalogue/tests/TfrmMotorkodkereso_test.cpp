// The engine-code search: the lower-bound rule, the order of the rows, upper-case input, models
// without a make left out, and the ways the dialog ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QPushButton>
#include <QTest>

#include "KdbStation.h"
#include "TfrmMotorkodkereso.h"
#include "Vcl/MaskEdit.h"

namespace kdbtest {
namespace {

using Texts = std::vector<std::string>;

// The fixture keeps one dialog open without a modal loop, so a test types into eMotorkod and reads
// the grid directly. Tests about how the dialog ends build their own and run it modally, because
// only `exec` gives a result.
class EngineSearch : public KdbStation {
protected:
  void SetUp() override {
    KdbStation::SetUp();
    Open();
    HoldAll();
    dialog = std::make_unique<TfrmMotorkodkereso>(dm);
    dialog->show();
  }
  // The dialog was built on `dm`, so it goes before the station is taken down.
  void TearDown() override {
    dialog.reset();
    KdbStation::TearDown();
  }
  // Key clicks add to the text already there, so the field is emptied first. Going through key
  // events rather than setting the text lets the field's own input handling take part, which the
  // lower-case case relies on.
  void Type(const char* text) {
    dialog->eMotorkod->clear();
    QTest::keyClicks(dialog->eMotorkod, text);
  }
  // Row 0 is the header. An empty result still has one blank row, so it comes back as {""} and not
  // as an empty vector.
  Texts Column(int col) const {
    Texts texts;
    for (int r = 1; r < dialog->sgModel->RowCount(); ++r) texts.push_back(dialog->sgModel->Cells(col, r));
    return texts;
  }
  std::unique_ptr<TfrmMotorkodkereso> dialog;
};

TEST_F(EngineSearch, ListsEveryCodeFromTheTypedTextOnStationRowsFirst) {
  EXPECT_EQ("Motorkód", dialog->sgModel->Cells(0, 0));
  EXPECT_EQ("Modellév", dialog->sgModel->Cells(7, 0));
  struct Case {
    const char* name;
    const char* typed;
    Texts codes;
    Texts makes;
    bool ok;
  };
  // Every code from the first on, the station's rows first.
  const Texts everyCode = {"AB", "AB", "AB1", "ABC", "AC", "D20", "K1", "K2", "M1"};
  // Runs parallel to `everyCode`: the same position in both lists is the same grid row, so the two
  // "AB" rows are told apart by their makes.
  const Texts everyMake = {"Sajátgyártó", "Alfa",  "Opelka", "Opelka", "Opelka",
                           "Dieselwerk",  "Közös", "Közös",  "Vegyes"};
  // "AB10" is no code itself: it sorts after "AB1", which is its prefix, and before "ABC", since
  // '1' comes before 'C'. The list therefore starts at "ABC".
  const std::vector<Case> cases = {
      {"a prefix", "AB", everyCode, everyMake, true},
      {"lower case", "ab", everyCode, everyMake, true},
      {"before every code", "0", everyCode, everyMake, true},
      {"between codes",
       "AB10",
       {"ABC", "AC", "D20", "K1", "K2", "M1"},
       {"Opelka", "Opelka", "Dieselwerk", "Közös", "Közös", "Vegyes"},
       true},
      {"past every code", "ZZ", {""}, {""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Type(c.typed);
    EXPECT_EQ(c.codes, Column(0));
    EXPECT_EQ(c.makes, Column(1));
    EXPECT_EQ(c.ok, dialog->bOk->isEnabled());
  }
  // One code in both tables: each row its own id, the station's first.
  Type("AB");
  // No row was set after typing, so this also shows that the first result is chosen by itself.
  EXPECT_EQ("ZZZSSS-------000000061", dialog->GetSelectedModelId());
  dialog->sgModel->SetRow(2);
  EXPECT_EQ("FACTORY-ALFA1000000041", dialog->GetSelectedModelId());
  EXPECT_EQ("2012", dialog->sgModel->Cells(7, 2));
  // The orphan model "AB2" never shows, and no box came.
  EXPECT_TRUE(Boxes().empty());
  // An empty text lists nothing.
  dialog->eMotorkod->clear();
  EXPECT_EQ(Texts{""}, Column(0));
  EXPECT_FALSE(dialog->bOk->isEnabled());
  EXPECT_EQ("", dialog->GetSelectedModelId());
}

TEST_F(EngineSearch, EndsWithOkDoubleClickOrEsc) {
  struct Case {
    const char* name;
    const char* typed;
    std::function<void(TfrmMotorkodkereso&)> end;
    int result;
  };
  const std::vector<Case> cases = {
      {"Rendben", "AC", [](TfrmMotorkodkereso& d) { d.bOk->click(); }, QDialog::Accepted},
      {"double click on a result", "AC", [](TfrmMotorkodkereso& d) { d.sgModelDblClick(); }, QDialog::Accepted},
      {"Esc", "AC", [](TfrmMotorkodkereso& d) { QTest::keyClick(&d, Qt::Key_Escape); }, QDialog::Rejected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TfrmMotorkodkereso d(dm);
    // Set up before `exec`, which does not return until the dialog ends.
    OnModal([&](QWidget*) {
      QTest::keyClicks(d.eMotorkod, c.typed);
      c.end(d);
    });
    EXPECT_EQ(c.result, d.exec());
    if (c.result == QDialog::Accepted) {
      // "AC" is the first row from the typed text on, so its model is the one answered without
      // moving the row.
      EXPECT_EQ("FACTORY-ZAFIR000000013", d.GetSelectedModelId());
    }
  }
  // A double click on an empty grid does nothing.
  TfrmMotorkodkereso d(dm);
  // Nothing was typed, so there is no result to accept; a dialog that is still visible was not
  // ended by the double click.
  d.show();
  d.sgModelDblClick();
  EXPECT_TRUE(d.isVisible());
}

TEST_F(EngineSearch, TheCatalogueSelectsTheFoundModel) {
  // The fixture's dialog goes first, so the one met below is the one the catalogue opens itself.
  dialog.reset();
  OnModal([](QWidget* w) {
    auto* d = qobject_cast<TfrmMotorkodkereso*>(w);
    ASSERT_NE(nullptr, d);
    QTest::keyClicks(d->eMotorkod, "AB");
    // Row 2 is the second "AB", not the row chosen by default, so the checks below fail if only
    // the code or the first match were carried back.
    d->sgModel->SetRow(2);
    d->bOk->click();
  });
  dm->aMotorkodkeresoExecute();
  EXPECT_EQ(Make("Ottó motor (rendeleti)", "Alfa"), frame->trGyartok->currentItem());
  EXPECT_EQ("FACTORY-ALFA1000000041", dm->GetSelectedModelId());
}

}  // namespace
}  // namespace kdbtest
