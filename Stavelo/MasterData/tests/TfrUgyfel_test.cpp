// The client frame and the contact dialog offscreen on seeded clients, driven by keys and clicks:
// the postal code filling the settlement, editing and saving a client, and the contact buttons
// with the dialog preselecting a contact's type by its identifier.
#include "TfrUgyfel.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "ClientStation.h"
#include "TfrmElerhetoseg.h"
#include "Typing.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

using masterdata::Text;

namespace {

// Drives a client frame, and the contact dialog it opens, through synthesised keys and clicks,
// then compares the widgets with the records read back from the database. The frame fixture binds
// the frame to the station's shared data, gives it postal codes and rights, and refreshes the
// module, so a test starts on the first client in browse mode. Since the contact dialog is modal,
// its steps are queued before the click that opens it. The second fixture opens the client files
// and leaves each test to build the dialog itself, without a frame.
class ClientFrame : public mdtest::ClientStation {
protected:
  void SetUp() override {
    ClientStation::SetUp();
    // ASSERT_NO_FATAL_FAILURE leaves SetUp when the opening fails, so the frame is not built over
    // files that did not open.
    ASSERT_NO_FATAL_FAILURE(OpenHoldingAll());
    frame = std::make_unique<TfrUgyfel>(nullptr, shared.get());
    frame->SetPostalCodes(&postalCodes);
    dm = frame->Module();
    dm->SetRightCheck(Rights());
    frame->show();
    dm->Refresh(true);
  }
  void TearDown() override {
    // The frame was built over the station's shared object, so it goes before the station is taken
    // down.
    frame.reset();
    ClientStation::TearDown();
  }
  // The lookup is by name: a button must be called "tb" plus its action's object name, and
  // findChild gives null when none matches.
  QToolButton* Button(vcl::TAction* action) { return frame->findChild<QToolButton*>("tb" + action->objectName()); }
  void Click(vcl::TAction* action) {
    // The action's state is refreshed first, because Qt drops a click on a disabled button.
    action->Update();
    QTest::mouseClick(Button(action), Qt::LeftButton);
  }
  std::string Field(QLineEdit* edit) const { return vcl::FromQt(edit->text()); }
  // Deletes and types by key events rather than setText, so the field reacts as it would to a
  // user. An empty text leaves the field empty.
  void Retype(QLineEdit* edit, const std::string& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    mdtest::TypeText(edit, text);
  }
  void SelectRow(int row) {
    vcl::TStringGrid* g = frame->gElerhetoseg;
    // Grid rows count the title as row 0 while the model starts below it, so row 1 is model index
    // 0.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row - 1, 0)).center());
  }
  // Runs `step` on the contact dialog once it is shown modally.
  void OnDialog(std::function<void(TfrmElerhetoseg*)> step) {
    // A zero timer fires when an event loop next runs, here the dialog's own. OnDialog therefore
    // has to come before the click that opens the dialog, and the step has to close the dialog, or
    // that click never returns.
    QTimer::singleShot(0, [step] {
      auto* dialog = qobject_cast<TfrmElerhetoseg*>(QApplication::activeModalWidget());
      ASSERT_NE(nullptr, dialog);
      step(dialog);
    });
  }
  void UpdateActions() {
    for (vcl::TAction* a : {dm->DataSetInsert1, dm->DataSetEdit1, dm->DataSetPost1}) a->Update();
  }

  std::unique_ptr<TfrUgyfel> frame;
  TdmUgyfel* dm = nullptr;
};

TEST_F(ClientFrame, TypingAPostalCodeFillsTheSettlementButAStoredOneIsShown) {
  dm->GoNext();
  EXPECT_EQ("Béta Bt.", Field(frame->eName));
  EXPECT_EQ("Győr", Field(frame->eTelepules)) << "the stored settlement, not the directory's GYOR";
  EXPECT_EQ("Cég", frame->cdBefTip->Text());
  EXPECT_EQ("beta@pelda.hu", frame->gElerhetoseg->Cells(1, 1));
  EXPECT_EQ("E-mail", frame->gElerhetoseg->Cells(0, 1));

  Click(dm->DataSetEdit1);
  ASSERT_EQ(TdmUgyfel::mdEdit, dm->GetMode());
  struct Case {
    const char* name;
    const char* typed;
    const char* settlement;
  };
  // The cases share one field and depend on their order: "9999" is expected to leave
  // PILISBOROSJENO, which the case before it filled in.
  for (const Case& c : std::vector<Case>{{"two settlements: the first in sorted order", "2000", "PILISBOROSJENO"},
                                         {"an unknown code leaves the settlement", "9999", "PILISBOROSJENO"},
                                         {"leading digits count", "1011 ", "BUDAPEST"}}) {
    SCOPED_TRACE(c.name);
    Retype(frame->eIranyitoszam, c.typed);
    EXPECT_EQ(c.settlement, Field(frame->eTelepules));
  }
}

TEST_F(ClientFrame, FieldsAreReadOnlyWhileBrowsingAndAnEditTypedAndSavedIsStored) {
  // The key press reaches a read-only field, so the name stays "Alfa Kft." without the X.
  mdtest::TypeText(frame->eName, "X");
  EXPECT_EQ("Alfa Kft.", Field(frame->eName));
  EXPECT_FALSE(frame->cdBefTip->isEnabled());
  EXPECT_FALSE(frame->bNew->isEnabled());

  Click(dm->DataSetEdit1);
  EXPECT_FALSE(frame->eName->isReadOnly());
  EXPECT_TRUE(frame->cdBefTip->isEnabled());
  Retype(frame->eName, "Alfa és Társa Kft.");
  Retype(frame->eHazszam, "");
  // Enabled() gives the state of the last update, so the actions are updated again after the field
  // is emptied.
  UpdateActions();
  EXPECT_FALSE(dm->DataSetPost1->Enabled()) << "an empty house number";
  mdtest::TypeText(frame->eHazszam, "3/b");
  frame->cdBefTip->setFocus();
  // One step down from the first client's stored type reaches "Cég"; the save below must store
  // that type's identifier, not its name.
  QTest::keyClick(frame->cdBefTip, Qt::Key_Down);
  EXPECT_EQ("Cég", frame->cdBefTip->Text());
  Click(dm->DataSetPost1);

  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(frame->eName->isReadOnly());
  // The record is read from the database by its identifier, so the check does not rest on what the
  // module holds in memory. FindRec gives 0 on success.
  masterdata::Ugyfel stored{};
  masterdata::SetText(stored.UF_ID, "U01");
  ASSERT_EQ(0, Db().FindRec(masterdata::kNaplo, stored, TdmUgyfel::kClientRec, TdmUgyfel::kClientById));
  EXPECT_EQ("Alfa és Társa Kft.", Text(stored.UF_NEV));
  EXPECT_EQ("00000000000000000100001", Text(stored.UBFT_ID));
  // The house number is kept in the address record, in another database than the client, so one
  // save has to write both.
  masterdata::Cimek address{};
  masterdata::SetText(address.CIM_ID, "C01");
  ASSERT_EQ(0, Db().FindRec(masterdata::kAlap, address, TdmUgyfel::kCimekRec, TdmUgyfel::kCimIdKey));
  EXPECT_EQ("3/b", Text(address.CIM_HAZSZAM));
}

TEST_F(ClientFrame, ContactButtonsWorkOnlyWhileEditingAndTheDialogPreselectsTheTypeById) {
  dm->GoNext();
  UpdateActions();
  EXPECT_FALSE(frame->bNew->isEnabled());
  EXPECT_FALSE(frame->bMod->isEnabled());
  Click(dm->DataSetEdit1);
  UpdateActions();
  ASSERT_TRUE(frame->bNew->isEnabled());
  ASSERT_TRUE(frame->bMod->isEnabled());

  // A new contact: "Ment" waits for both a type and a text.
  OnDialog([](TfrmElerhetoseg* d) {
    // Index -1 means no type is chosen, which is how a new contact starts.
    EXPECT_EQ(-1, d->cbTipus->ItemIndex());
    mdtest::TypeText(d->eAdat, "+36 30 1");
    EXPECT_FALSE(d->bOk->isEnabled());
    d->cbTipus->setFocus();
    // From -1 the first Down reaches item 0, "E-mail", and the second reaches item 1, "Telefon".
    QTest::keyClick(d->cbTipus, Qt::Key_Down);
    QTest::keyClick(d->cbTipus, Qt::Key_Down);
    EXPECT_EQ("Telefon", d->cbTipus->Text());
    ASSERT_TRUE(d->bOk->isEnabled());
    QTest::mouseClick(d->bOk, Qt::LeftButton);
  });
  QTest::mouseClick(frame->bNew, Qt::LeftButton);
  // Three rows are the title and two contacts. The new contact is already among the stored ones
  // although the client's own edit has not been posted.
  EXPECT_EQ(3, frame->gElerhetoseg->RowCount());
  EXPECT_EQ("Telefon", frame->gElerhetoseg->Cells(0, 2));
  EXPECT_EQ("+36 30 1", frame->gElerhetoseg->Cells(1, 2));
  EXPECT_EQ(5u, StoredContacts().size());

  // Changing the e-mail: the list is in table order, where e-mail comes first.
  SelectRow(1);
  OnDialog([](TfrmElerhetoseg* d) {
    EXPECT_EQ("E-mail", d->cbTipus->Text());
    EXPECT_EQ("beta@pelda.hu", vcl::FromQt(d->eAdat->text()));
    d->eAdat->selectAll();
    QTest::keyClick(d->eAdat, Qt::Key_Delete);
    EXPECT_FALSE(d->bOk->isEnabled());
    mdtest::TypeText(d->eAdat, "b@pelda.hu");
    // Return in the text field serves as OK and ends the modal loop, just as the click on the
    // button did above.
    QTest::keyClick(d->eAdat, Qt::Key_Return);
  });
  QTest::mouseClick(frame->bMod, Qt::LeftButton);
  EXPECT_EQ("b@pelda.hu", frame->gElerhetoseg->Cells(1, 1));
  EXPECT_EQ("E-mail", frame->gElerhetoseg->Cells(0, 1));

  // Cancelling the dialog changes nothing; deleting asks nothing.
  OnDialog([](TfrmElerhetoseg* d) { QTest::keyClick(d->eAdat, Qt::Key_Escape); });
  QTest::mouseClick(frame->bMod, Qt::LeftButton);
  EXPECT_EQ("b@pelda.hu", frame->gElerhetoseg->Cells(1, 1));
  SelectRow(1);
  QTest::mouseClick(frame->bDel, Qt::LeftButton);
  // The title and one contact remain, and the phone number has moved up from row 2 to row 1.
  EXPECT_EQ(2, frame->gElerhetoseg->RowCount());
  EXPECT_EQ("+36 30 1", frame->gElerhetoseg->Cells(1, 1));
  EXPECT_EQ(4u, StoredContacts().size());
  EXPECT_TRUE(Boxes().empty());
}

class ContactDialog : public mdtest::ClientStation {
protected:
  void SetUp() override {
    ClientStation::SetUp();
    OpenClients();
  }
};

TEST_F(ContactDialog, AnUnknownTypeShowsNoneAndTheTextStopsAtEightyCharacters) {
  TfrmElerhetoseg dialog(nullptr, shared.get());
  // Contact is the dialog's input as well as its result: it is filled before the types are loaded,
  // with a type identifier that none of the three loaded types has.
  masterdata::SetText(dialog.Contact.ELT_ID, "00000000000000000000009");
  masterdata::SetText(dialog.Contact.ELE_ID, "E99");
  ASSERT_EQ(0, dialog.LoadContactTypes());
  dialog.show();
  EXPECT_EQ(3, dialog.cbTipus->ItemCount());
  EXPECT_EQ(-1, dialog.cbTipus->ItemIndex());
  EXPECT_FALSE(dialog.bOk->isEnabled());
  mdtest::TypeText(dialog.eAdat, std::string(85, 'a'));
  // Of the 85 typed characters the field keeps 80, and the same 80 must reach the record.
  EXPECT_EQ(80, dialog.eAdat->text().size());
  dialog.cbTipus->setFocus();
  QTest::keyClick(dialog.cbTipus, Qt::Key_Down);
  ASSERT_TRUE(dialog.bOk->isEnabled());
  QTest::mouseClick(dialog.bOk, Qt::LeftButton);
  // The dialog was opened with show(), not exec(), so the outcome is read from result() after the
  // click.
  EXPECT_EQ(QDialog::Accepted, dialog.result());
  EXPECT_EQ(std::string(80, 'a'), Text(dialog.Contact.ELE_ADAT));
  EXPECT_EQ("00000000000000000000002", Text(dialog.Contact.ELT_ID)) << "the first item in table order";
  // The type identifier is replaced by the choice, but the contact keeps its own identifier, so an
  // edit still refers to the same record.
  EXPECT_EQ("E99", Text(dialog.Contact.ELE_ID));
}

}  // namespace
