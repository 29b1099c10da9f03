// The library's client search and client entry form, and frame type 1 made and driven through
// the library's exports from a host: what a typed name lists, Enter, Escape and a double click,
// "Új ügyfél" entering a client that is then listed, and the shared rules of the client dialogs.
#include "Ormidex/Frm_clientsearch.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "ClientDialogCases.h"
#include "ClientHandlerFixture.h"
#include "RegistryLocks.h"
#include "Ormidex/Frm_clientrec.h"
#include "Ormidex/Frm_contact.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"

namespace ormidextest {
namespace {

using Texts = std::vector<std::string>;

// Runs the step inside the event loop that a modal exec() starts, so it has to be called before
// the exec() or Execute() that opens the dialog. The zero timer fires once that loop turns. If the
// topmost modal widget is not a W, the assertion leaves the lambda and the step is skipped. The
// step itself must close the dialog, or the blocked call does not return.
template <class W>
void OnModal(std::function<void(W*)> step) {
  QTimer::singleShot(0, [step] {
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    ASSERT_NE(nullptr, w);
    step(w);
  });
}

class ClientSearchTest : public ClientHandlerTest {
protected:
  // Row 0 of the grid holds the headings, so the cells are read from row 1. Cells takes the column
  // first and the row second.
  Texts Column(TfrmClientSearch& d, int col) {
    Texts cells;
    for (int row = 1; row < d.sgNames->RowCount(); ++row) cells.push_back(d.sgNames->Cells(col, row));
    return cells;
  }
};

// The typed text is a lower bound, not a prefix: "B" lists Béta and also Cézár, Delta and Zoltán,
// and drops the names that sort before it. The first hit is selected at once, which is why
// SelectedId is "U02" without a click.
TEST_F(ClientSearchTest, ListsEveryNameAtOrAfterTheTypedTextWithItsAddress) {
  TfrmClientSearch dialog(frame.get());
  EXPECT_EQ("", dialog.SelectedId);
  Type(dialog.eName, "B");
  EXPECT_EQ((Texts{"Béta Bt.", "Cézár", "Delta Zrt.", "Zoltán Bt."}), Column(dialog, 0));
  EXPECT_EQ((Texts{"9021", "", "6720", "2000"}), Column(dialog, 1));
  EXPECT_EQ((Texts{"Győr", "", "Szeged", "Szentendre"}), Column(dialog, 2));
  EXPECT_EQ("Köztér", dialog.sgNames->Cells(3, 0));
  EXPECT_EQ(5, dialog.sgNames->ColCount());
  EXPECT_EQ((Texts{"U02", "U03", "U04", kZoltan}), dialog.ResultIds);
  EXPECT_EQ("U02", dialog.SelectedId);
  Type(dialog.eName, "Zz");
  EXPECT_TRUE(dialog.ResultIds.empty());
  // No event loop runs in this test, so the action is told to update by hand before its enabled
  // state is read.
  dialog.aOk->Update();
  EXPECT_FALSE(dialog.aOk->Enabled());
  Type(dialog.eName, "");
  // An emptied name leaves the heading and one row below it, so the row count does not tell
  // whether anything was found; ResultIds does.
  EXPECT_EQ(2, dialog.sgNames->RowCount());
  EXPECT_EQ(180, dialog.sgNames->ColWidths(0));
}

TEST_F(ClientSearchTest, EnterEscapeAndADoubleClickAnswerTheCaller) {
  struct Case {
    const char* name;
    const char* typed;
    std::function<void(TfrmClientSearch*)> act;
    int result;
    const char* selected;
  };
  const Case cases[] = {
      {"Enter in the name", "Z", [](TfrmClientSearch* d) { QTest::keyClick(d->eName, Qt::Key_Return); },
       QDialog::Accepted, kZoltan},
      {"Enter in the grid on the second row", "D",
       [](TfrmClientSearch* d) {
         // Row 1 is the first hit. "D" lists Delta Zrt. and Zoltán Bt., so row 2 is Zoltán and
         // Enter must answer with the row moved to, not with the first one.
         d->sgNames->SetRow(2);
         QTest::keyClick(d->sgNames, Qt::Key_Return);
       },
       QDialog::Accepted, kZoltan},
      {"a double click", "A", [](TfrmClientSearch* d) { d->sgNames->OnDblClick(); }, QDialog::Accepted, kAladar},
      {"Escape", "A", [](TfrmClientSearch* d) { QTest::keyClick(d->eName, Qt::Key_Escape); }, QDialog::Rejected,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TfrmClientSearch dialog(frame.get());
    Type(dialog.eName, c.typed);
    // Queued before exec(), which blocks until the step has closed the dialog.
    OnModal<TfrmClientSearch>(c.act);
    EXPECT_EQ(c.result, dialog.exec());
    // The Escape case has no expected id. A null pointer must not reach the comparison with a
    // std::string.
    if (c.selected != nullptr) {
      EXPECT_EQ(c.selected, dialog.SelectedId);
    }
  }
  // Enter with nothing listed does nothing: the dialog stays until Escape.
  TfrmClientSearch dialog(frame.get());
  // The cancel at the end is what lets exec() return. Had Enter accepted the empty list, the
  // result below would be Accepted instead of Rejected.
  OnModal<TfrmClientSearch>([](TfrmClientSearch* d) {
    QTest::keyClick(d->eName, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    d->aCancel->Execute();
  });
  EXPECT_EQ(QDialog::Rejected, dialog.exec());
}

TEST_F(ClientSearchTest, TheFramesSearchShowsTheChosenClient) {
  OnModal<TfrmClientSearch>([](TfrmClientSearch* d) {
    // Opened from the client frame's own data module, the search offers no new client; compare the
    // test below, where a dialog without a parent does.
    EXPECT_FALSE(d->aNew->Visible());
    d->eName->setText("Z");
    d->aOk->Execute();
  });
  // Execute returns after the dialog has closed, so the module and the frame can be checked
  // straight away. "Z" leaves Zoltán as the first hit, and accepting takes it.
  dm->FindUgyfel1->Execute();
  EXPECT_EQ("Zoltán Bt.", dm->ugyfel.UF_NEV);
  EXPECT_EQ("Szentendre", vcl::FromQt(frame->eTelepules->text()));
  EXPECT_EQ(3u, dm->elerhetosegek.size());
  // Choosing a client is no edit: the module stays in the browse state and lockNo stays at -1.
  EXPECT_EQ(TdmClientHandler::stBrowse, dm->state);
  EXPECT_EQ(-1, dm->lockNo);
  // Cancelled, nothing changes.
  OnModal<TfrmClientSearch>([](TfrmClientSearch* d) { d->aCancel->Execute(); });
  dm->FindUgyfel1->Execute();
  EXPECT_EQ("Zoltán Bt.", dm->ugyfel.UF_NEV);
}

// The entry form has no fields of its own here: it takes the existing client frame as its child
// while it is open and gives it back to its former parent, hidden, when it closes. The search
// action is hidden for that time and visible again afterwards.
TEST_F(ClientSearchTest, NewClientEntersAClientThroughTheBorrowedFrameThatIsThenListed) {
  QWidget home;
  frame->setParent(&home);
  TfrmClientSearch dialog(nullptr);
  ASSERT_TRUE(dialog.aNew->Visible());
  OnModal<TfrmClient>([this](TfrmClient* entry) {
    EXPECT_EQ(entry, frame->parentWidget());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(dm->FindUgyfel1->Visible());
    EXPECT_EQ(TdmClientHandler::stInsert, dm->state);
    Type(frame->eName, "Bárány Kft.");
    Type(frame->eIranyitoszam, "1011");
    Type(frame->eKozter, "Fő utca");
    Type(frame->eHazszam, "2");
    frame->cdBefTip->SetItemIndex(0);
    // The handler is called directly after the index is set from code, so that the choice takes
    // effect as a user's would.
    frame->cdBefTipChange();
    // The post stores the client, and the form is then closed with reject(). The new client is
    // listed all the same, so the search does not depend on the form being accepted.
    dm->DataSetPost1->Execute();
    entry->reject();
  });
  dialog.aNew->Execute();
  EXPECT_EQ(&home, frame->parentWidget());
  EXPECT_TRUE(frame->isHidden());
  EXPECT_TRUE(dm->FindUgyfel1->Visible());
  // The search takes over the new name as its text, which puts Bárány in the first row.
  EXPECT_EQ("Bárány Kft.", vcl::FromQt(dialog.eName->text()));
  EXPECT_EQ((Texts{"Bárány Kft.", "Béta Bt.", "Cézár", "Delta Zrt.", "Zoltán Bt."}), Column(dialog, 0));
  // The settlement was not typed: the postal code 1011 filled it in. Column 2, row 1 is the
  // settlement of the first hit.
  EXPECT_EQ("BUDAPEST", dialog.sgNames->Cells(2, 1));
  EXPECT_TRUE(Boxes().empty());
  // A QWidget deletes its children, and the fixture holds the frame too. It is taken out of home
  // before home goes out of scope, or it would be destroyed twice.
  frame->setParent(nullptr);

  // A host that made no client frame gets no "Új ügyfél".
  QWidget* made = frmClientHandler;
  frmClientHandler = nullptr;
  TfrmClientSearch without(nullptr);
  EXPECT_FALSE(without.aNew->Visible());
  // The pointer is global and outlives this test's body, so it is put back.
  frmClientHandler = made;
}

TEST_F(ClientSearchTest, KeepsTheRulesSharedWithTheStationsDialogs) {
  TfrmClientSearch dialog(frame.get());
  clientcases::CheckSearchRules(dialog, dialog.ResultIds);
  TfrmContact contact(frame.get());
  clientcases::CheckContactEnableRule(contact);
}

TEST_F(ClientSearchTest, ThePostalCodeBringsTheFirstSettlementAndAStoredOneIsKept) {
  dm->DataSetInsert1->Execute();
  struct Case {
    const char* code;
    const char* before;
    const char* after;
  };
  // A known code replaces the settlement with the directory's first entry, so 2000 gives
  // PILISBOROSJENO although the stored client with that code is in Szentendre. Letters after the
  // digits do not spoil the lookup. An unknown or empty code leaves the typed settlement alone.
  const Case cases[] = {
      {"2000", "", "PILISBOROSJENO"}, {"9021abc", "", "GYOR"}, {"1234", "Marad", "Marad"}, {"", "Marad", "Marad"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    frame->eIranyitoszam->clear();
    // The settlement goes in before the code, because typing the code may overwrite it.
    Type(frame->eTelepules, c.before);
    Type(frame->eIranyitoszam, c.code);
    EXPECT_EQ(c.after, vcl::FromQt(frame->eTelepules->text()));
  }
  // A stored client shows its own settlement, not the directory's.
  GoTo("Béta Bt.");
  EXPECT_EQ("Győr", vcl::FromQt(frame->eTelepules->text()));
}

// Frame type 1 through libormidex.so as a host makes it: shown in the host's panel, a client
// edited under its lock and saved with the toolbar, then hidden; the frame drawn to a picture.
TEST_F(ClientSearchTest, TheLibraryShowsFrameOneAndAClerkEditsAClientUnderItsLock) {
  const OrmidexFunctions& lib = host.Library();
  ASSERT_EQ(KVQ_OK, lib.KVQ_ConnectToConnection(connection)) << lib.KVQ_GetErrorText();
  ASSERT_EQ(KVQ_OK, lib.KVQ_Init(0, static_cast<int32_t>(host.parentHandle), KVQ_FRAME_CLIENT))
      << lib.KVQ_GetErrorText();
  ASSERT_EQ(KVQ_OK, lib.KVQ_ShowFrame(KVQ_FRAME_CLIENT)) << lib.KVQ_GetErrorText();
  host.parent->resize(870, 560);
  host.parent->show();
  // The frame is looked up by object name and handled as a plain QWidget, since the test knows the
  // library's frame only through the exports and Qt's object tree.
  QWidget* shown = host.parent->findChild<QWidget*>("frmClientHandler");
  ASSERT_NE(nullptr, shown);
  EXPECT_TRUE(shown->isVisible());
  shown->resize(host.parent->size());
  auto* name = shown->findChild<QLineEdit*>("eName");
  ASSERT_NE(nullptr, name);
  EXPECT_EQ("Alfa Kft.", vcl::FromQt(name->text()));
  const auto click = [&](const char* button) {
    auto* b = shown->findChild<QToolButton*>(button);
    ASSERT_NE(nullptr, b) << button;
    // An idle round first lets the actions bring their buttons up to date; a disabled button would
    // swallow the click.
    vcl::Application::Instance().Idle();
    QTest::mouseClick(b, Qt::LeftButton);
  };
  // Five clients are walked by name: from Alfa, four steps reach Zoltán, the fifth.
  for (int i = 0; i < 4; ++i) click("tbDataSetNext1");
  EXPECT_EQ("Zoltán Bt.", vcl::FromQt(name->text()));
  click("tbDataSetEdit1");
  EXPECT_FALSE(name->isReadOnly());
  // The other workplace is refused while the frame holds the lock.
  {
    // The child process tries for the same lock while the edit is open, so this has to stand
    // before the post. Exit code 4 is its refusal.
    qeltest::ChildProcess other("hold-registry-lock", {host.station.File(), "UGYFEL", "5"});
    EXPECT_EQ(4, other.Wait());
  }
  name->setText(vcl::ToQt("Zoltán és Fia Bt."));
  vcl::Application::Instance().Idle();
  shown->grab().save(QString::fromStdString(std::string(ORMIDEX_SCREENSHOT_DIR) + "/client-frame-edit.png"));
  click("tbDataSetPost1");
  EXPECT_TRUE(name->isReadOnly());
  // Index 4 is the fifth client, counted from zero, and index 2 its name.
  EXPECT_EQ("Zoltán és Fia Bt.", Clients()[4][2]);
  EXPECT_TRUE(Boxes().empty()) << Boxes()[0].text;
  EXPECT_EQ(KVQ_OK, lib.KVQ_HideFrame(KVQ_FRAME_CLIENT));
  EXPECT_FALSE(shown->isVisible());
  EXPECT_EQ(KVQ_OK, lib.KVQ_DeInit());
  lib.KVQ_CloseConnection();
}

}  // namespace
}  // namespace ormidextest
