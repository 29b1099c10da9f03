// The client search and the entry form offscreen on seeded clients: what each typed text lists
// with addresses, choosing by Enter, double click and the title row, the module's search action,
// and the entry form borrowing the client frame, giving it back and handing over the typed name.
#include "TfrmUgyfelkeres.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "ClientDialogCases.h"
#include "ClientStation.h"
#include "GridReading.h"
#include "TfrmElerhetoseg.h"
#include "TfrUgyfel.h"
#include "Typing.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

using masterdata::Text;

namespace {

// Tests the client search together with the client frame it borrows for entering a new client. The
// frame lives hidden on a home widget, and the search is a separate window over the same shared
// data. Typing in the name field lists clients, and accepting stores the chosen identifier in
// SelectedId. Creating a client moves the frame into a modal entry form; when the form closes, the
// frame returns home and the typed name becomes the search text. Steps inside modal windows are
// queued before the action that opens them.
class ClientSearch : public mdtest::ClientStation {
protected:
  void SetUp() override {
    ClientStation::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenHoldingAll());
    home = std::make_unique<QWidget>();
    // The home widget is the Qt parent and deletes the frame with itself, so the test keeps only a
    // plain pointer.
    frame = new TfrUgyfel(home.get(), shared.get());
    frame->SetPostalCodes(&postalCodes);
    frame->Module()->SetRightCheck(Rights());
    frame->Module()->Refresh(true);
    // The frame is parked hidden, so its becoming visible later is the work of the entry form.
    frame->hide();
    home->show();
    dialog = std::make_unique<TfrmUgyfelkeres>(nullptr, shared.get());
    dialog->show();
  }
  void TearDown() override {
    // The search goes first, then the home widget with its frame, and the station with the shared
    // data last.
    dialog.reset();
    home.reset();
    ClientStation::TearDown();
  }
  // Skips the title row. An empty list still has one blank row, so it reads as a single empty text
  // and not as an empty vector.
  std::vector<std::string> Column(int col) const {
    std::vector<std::string> cells;
    for (int row = 1; row < dialog->sgNames->RowCount(); ++row) cells.push_back(dialog->sgNames->Cells(col, row));
    return cells;
  }
  QPoint RowCenter(int row) { return mdtest::RowCenter(dialog->sgNames, row); }
  // W names the window expected on top. Another kind of modal window, or none, makes the cast give
  // null and fails the assertion before the step runs.
  template <class W>
  static void OnModal(std::function<void(W*)> step) {
    QTimer::singleShot(0, [step] {
      auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
      ASSERT_NE(nullptr, w);
      step(w);
    });
  }

  std::unique_ptr<QWidget> home;
  TfrUgyfel* frame = nullptr;
  std::unique_ptr<TfrmUgyfelkeres> dialog;
};

TEST_F(ClientSearch, OpensWithTheFocusInTheName) {
  dialog->activateWindow();
  // Qt reports a focus widget only within the active window, so the test waits for activation
  // before asking.
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  EXPECT_EQ(dialog->eName, QApplication::focusWidget());
}

TEST_F(ClientSearch, ListsTheNamesAtOrAfterTheTypedTextWithTheirAddresses) {
  struct Case {
    const char* name;
    const char* typed;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"one letter lists that letter and every later one", "B", {"Béta Bt.", "Cézár", "Delta Zrt."}},
      {"a further letter moves the start", "C", {"Cézár", "Delta Zrt."}},
      {"a text above every name lists nothing", "Zs", {""}},
      {"an empty field lists nothing", "", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog->eName->clear();
    mdtest::TypeText(dialog->eName, c.typed);
    EXPECT_EQ(c.names, Column(0));
    // The action is updated before its state is read, since the list has just changed.
    dialog->aOk->Update();
    EXPECT_EQ(c.names[0] != "", dialog->aOk->Enabled());
  }
  dialog->eName->clear();
  mdtest::TypeText(dialog->eName, "B");
  EXPECT_EQ("Irsz", dialog->sgNames->Cells(1, 0));
  EXPECT_EQ((std::vector<std::string>{"9021", "", "6720"}), Column(1)) << "Cézár has no address row; Delta still does";
  EXPECT_EQ((std::vector<std::string>{"Győr", "", "Szeged"}), Column(2));
  EXPECT_EQ((std::vector<std::string>{"Baross út", "", "Kárász utca"}), Column(3));
  EXPECT_EQ((std::vector<std::string>{"5", "", "7"}), Column(4));
}

TEST_F(ClientSearch, EnterOrADoubleClickTakesTheRowAndAnEmptyListGivesMinusOne) {
  mdtest::TypeText(dialog->eName, "B");
  // With "B" the rows are Béta, Cézár and Delta, so row 3 is U04 and row 2, used further down, is
  // U03.
  QTest::mouseClick(dialog->sgNames->viewport(), Qt::LeftButton, {}, RowCenter(3));
  QTest::keyClick(dialog->sgNames, Qt::Key_Return);
  EXPECT_EQ(QDialog::Accepted, dialog->result());
  EXPECT_EQ("U04", dialog->SelectedId);

  // Shown again without typing: the rows from before are still there to be chosen from.
  dialog->show();
  QTest::mouseDClick(dialog->sgNames->viewport(), Qt::LeftButton, {}, RowCenter(2));
  EXPECT_EQ(QDialog::Accepted, dialog->result());
  EXPECT_EQ("U03", dialog->SelectedId);

  dialog->show();
  // Wipes the Accepted left by the double click, which would otherwise make the check after Enter
  // fail whatever Enter did.
  dialog->setResult(0);
  dialog->eName->clear();
  mdtest::TypeText(dialog->eName, "zzz");
  QTest::keyClick(dialog->eName, Qt::Key_Return);
  EXPECT_EQ(0, dialog->result()) << "OK is disabled on an empty list";
  // Calls the handler directly, past the disabled action, to reach its answer for an empty list.
  dialog->aOkExecute();
  EXPECT_EQ("-1", dialog->SelectedId);

  dialog->show();
  QTest::keyClick(dialog->eName, Qt::Key_Escape);
  EXPECT_EQ(QDialog::Rejected, dialog->result());
}

TEST_F(ClientSearch, TheModulesSearchShowsTheChosenClient) {
  // The module opens a search window of its own, so the fixture's is removed first.
  dialog.reset();
  TdmUgyfel* dm = frame->Module();
  ASSERT_EQ("U01", Text(dm->Client().UF_ID));
  OnModal<TfrmUgyfelkeres>([](TfrmUgyfelkeres* d) {
    // Opened from the module, the search does not offer to enter a new client.
    EXPECT_FALSE(d->aNew->Visible());
    mdtest::TypeText(d->eName, "Delta");
    QTest::keyClick(d->eName, Qt::Key_Return);
  });
  // Returns after the queued step has closed the search; by then the module has moved to the
  // chosen client and the frame shows it.
  dm->FindUgyfel1->Execute();
  EXPECT_EQ("U04", Text(dm->Client().UF_ID));
  EXPECT_EQ("Delta Zrt.", vcl::FromQt(frame->eName->text()));
  EXPECT_EQ("Szeged", vcl::FromQt(frame->eTelepules->text()));
  dm->GoPrior();
  EXPECT_EQ("U03", Text(dm->Client().UF_ID)) << "browsing goes on from the chosen client";
}

TEST_F(ClientSearch, TheEntryFormBorrowsTheFrameGivesItBackAndHandsOverTheTypedName) {
  TdmUgyfel* dm = frame->Module();
  OnModal<TfrmUgyfel>([this, dm](TfrmUgyfel* entry) {
    EXPECT_EQ(entry, frame->parentWidget());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(dm->FindUgyfel1->Visible());
    EXPECT_EQ(TdmUgyfel::mdNew, dm->GetMode());
    // The keys go to the frame's own fields, which now stand inside the entry form.
    mdtest::TypeText(frame->eName, "Bárány Kft.");
    mdtest::TypeText(frame->eIranyitoszam, "1011");
    mdtest::TypeText(frame->eKozter, "Fő utca");
    mdtest::TypeText(frame->eHazszam, "2");
    frame->cdBefTip->setFocus();
    QTest::keyClick(frame->cdBefTip, Qt::Key_Down);
    dm->DataSetPost1->Execute();
    // The form is rejected after the save, yet the name is handed over: this does not depend on
    // how the form was closed.
    entry->reject();
  });
  dialog->aNew->Execute();
  EXPECT_EQ(home.get(), frame->parentWidget());
  EXPECT_FALSE(frame->isVisible());
  EXPECT_TRUE(dm->FindUgyfel1->Visible());
  EXPECT_EQ("Bárány Kft.", vcl::FromQt(dialog->eName->text()));
  // The name handed over acts as a typed filter, so the new client comes first and the later names
  // follow. Its settlement was filled from the postal code 1011.
  EXPECT_EQ((std::vector<std::string>{"Bárány Kft.", "Béta Bt.", "Cézár", "Delta Zrt."}), Column(0));
  EXPECT_EQ("BUDAPEST", dialog->sgNames->Cells(2, 1));
  EXPECT_TRUE(Boxes().empty());

  // Closing without saving hands over what was typed and leaves the module entering a client.
  OnModal<TfrmUgyfel>([this](TfrmUgyfel* entry) {
    mdtest::TypeText(frame->eName, "C");
    entry->reject();
  });
  dialog->aNew->Execute();
  EXPECT_EQ("C", vcl::FromQt(dialog->eName->text()));
  EXPECT_EQ((std::vector<std::string>{"Cézár", "Delta Zrt."}), Column(0));
  EXPECT_EQ(TdmUgyfel::mdNew, dm->GetMode());
  // Four seeded clients and Bárány Kft.; the unsaved "C" was not stored.
  EXPECT_EQ(5u, StoredClients().size());
}

// The rules this page shares with the instrument library's client dialogs, from one table.
TEST_F(ClientSearch, KeepsTheRulesSharedWithTheInstrumentLibrarysDialogs) {
  // The search dialog goes in with its own identifier list; the contact dialog below is built
  // fresh for its rule about when OK is enabled.
  clientcases::CheckSearchRules(*dialog, dialog->Ids);
  TfrmElerhetoseg contact(nullptr, shared.get());
  clientcases::CheckContactEnableRule(contact);
}

}  // namespace
