// The client data module and frame of frame type 1, driven as a clerk drives them: browsing in
// identifier order, payer types, contacts, the editing state with the client's lock against a
// second workplace, saves and deletes whole or absent, and the rights of the ten actions.
#include <gtest/gtest.h>

#include <QPushButton>

#include "ClientHandlerFixture.h"
#include "FailureLoop.h"
#include "RegistryLocks.h"
#include "Ormidex/Frm_contact.h"
#include "Vcl/Actions.h"
#include "Vcl/ModalLoops.h"

namespace ormidextest {
namespace {

using Texts = std::vector<std::string>;

// Returns one name more than there are moves, because the name shown before the first move is
// taken as well. Each move must report success, even one that cannot go further and leaves the
// same client shown.
std::vector<std::string> VisitNames(TdmClientHandler& dm, int moves, bool forward) {
  std::vector<std::string> names = {dm.ugyfel.UF_NEV};
  for (int i = 0; i < moves; ++i) {
    EXPECT_TRUE(forward ? dm.GoNext() : dm.GoPrior());
    names.push_back(dm.ugyfel.UF_NEV);
  }
  return names;
}

TEST_F(ClientHandlerTest, BrowsesInIdentifierOrderAndStopsAtBothEnds) {
  ASSERT_TRUE(dm->GoFirst());
  EXPECT_EQ(TdmClientHandler::stBrowse, dm->state);
  // Aladár sorts first by name but has the largest identifier.
  const Texts forward = {"Alfa Kft.", "Béta Bt.", "Cézár", "Delta Zrt.", "Zoltán Bt.", "Aladár Kft.", "Aladár Kft."};
  // Six moves over six clients give seven names. The sixth move has nowhere to go, still returns
  // true, and so repeats the last name.
  EXPECT_EQ(forward, VisitNames(*dm, 6, true));
  ASSERT_TRUE(dm->GoLast());
  const Texts backward = {"Aladár Kft.", "Zoltán Bt.", "Delta Zrt.", "Cézár", "Béta Bt.", "Alfa Kft.", "Alfa Kft."};
  EXPECT_EQ(backward, VisitNames(*dm, 6, false));
  // The frame shows what the module holds: Alfa's address and its three readable contacts
  // (its link to a missing contact is skipped).
  EXPECT_EQ("Alfa Kft.", vcl::FromQt(frame->eName->text()));
  EXPECT_EQ("Budapest", vcl::FromQt(frame->eTelepules->text()));
  // Four rows are the heading plus three contacts. Cells takes the column first and then the row,
  // so (0, 1) is the type of the first contact.
  EXPECT_EQ(4, frame->gElerhetoseg->RowCount());
  EXPECT_EQ("Telefon", frame->gElerhetoseg->Cells(0, 1));
  // Cézár's address row is missing: an empty address, no message.
  GoTo("Cézár");
  EXPECT_EQ("", dm->cim.CIM_TELEPULES);
  EXPECT_EQ(2, frame->gElerhetoseg->RowCount());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ClientHandlerTest, AnEmptyClientTableShowsNothingAndEveryMoveSucceeds) {
  ASSERT_TRUE(registrytest::EmptyTable(host.connection, "NOXKNAPLO", "UGYFEL", "UF_ID"));
  dm->Init(true);
  EXPECT_EQ(TdmClientHandler::stBrowse, dm->state);
  // The braced list runs all four moves from left to right before the loop checks the first
  // result.
  for (bool moved : {dm->GoFirst(), dm->GoNext(), dm->GoPrior(), dm->GoLast()}) EXPECT_TRUE(moved);
  EXPECT_EQ("", dm->ugyfel.UF_ID);
  EXPECT_EQ("", vcl::FromQt(frame->eName->text()));
  // With no contact to show, the grid still keeps its heading and one blank row, so 2 is its
  // smallest count here.
  EXPECT_EQ(2, frame->gElerhetoseg->RowCount());
  // "Módosítás" with no client shown takes no lock and writes nothing.
  dm->DataSetEdit1->Execute();
  EXPECT_EQ(TdmClientHandler::stBrowse, dm->state);
  EXPECT_EQ(-1, dm->lockNo);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ClientHandlerTest, PayerTypesCountInactiveRowsAndAnInactiveTypeShowsNone) {
  // Rows: active, inactive, active, active.
  std::vector<int> rows;
  for (const auto& [row, fields] : dm->payerTypes) rows.push_back(row);
  // The keys are table positions counted from 1. The inactive second row is left out but still
  // uses up its number, so the fourth row is 4 and not 3.
  EXPECT_EQ((std::vector<int>{1, 3, 4}), rows);
  ASSERT_EQ(3, frame->cdBefTip->ItemCount());
  EXPECT_EQ("Magánszemély", frame->cdBefTip->ItemText(0));
  // The combo box index and the table row differ once a row is skipped: item 1 carries row 3. Code
  // that needs the payer type must go through the item's object, not its index.
  EXPECT_EQ(3, frame->cdBefTip->ItemObject(1));
  GoTo("Béta Bt.");
  EXPECT_EQ("Cég", frame->cdBefTip->Text());
  GoTo("Aladár Kft.");
  EXPECT_EQ(-1, frame->cdBefTip->ItemIndex());
  // Choosing an item puts its row's id into the client.
  frame->cdBefTip->SetItemIndex(2);
  // The change handler is called directly, so the test does not rely on SetItemIndex running it.
  // Item 2 stands for row 4, whose id ends in 3: index, row and id are three different numbers.
  frame->cdBefTipChange();
  EXPECT_EQ("00000000000000000000003", dm->ugyfel.UBFT_ID);
}

TEST_F(ClientHandlerTest, ContactsAreWrittenAtOnceAndDeletedAtEachPosition) {
  GoTo("Zoltán Bt.");
  ASSERT_EQ(3u, dm->elerhetosegek.size());
  // The unknown type keeps its row, so row r stays contact r - 1.
  EXPECT_EQ(4, frame->gElerhetoseg->RowCount());
  EXPECT_EQ("", frame->gElerhetoseg->Cells(0, 3));
  EXPECT_EQ("ismeretlen típus", frame->gElerhetoseg->Cells(1, 3));
  // The argument is the contact's position from 0. Contact 2 has the type nobody knows and gives
  // -1, while contact 0 finds its type.
  EXPECT_EQ(-1, dm->GetTipusIndex(2));
  EXPECT_EQ(0, dm->GetTipusIndex(0));

  // No edit is started first: adding, changing and deleting a contact work while browsing and
  // reach the tables without a save of the client.
  ASSERT_TRUE(dm->AddElerhetoseg("00000000000000000000003", "+36 1 999"));
  ASSERT_EQ(4u, dm->elerhetosegek.size());
  // A new contact goes to the end of the list in memory, so after three loaded contacts it is at
  // index 3. Its id is generated during the call.
  const std::string added = dm->elerhetosegek[3].ELE_ID;
  EXPECT_EQ(23u, added.size());
  const auto links = Links();
  // A link row holds the contact's id and then the client's id. Exactly one must exist, since a
  // second would show the contact twice.
  EXPECT_EQ(1, std::count(links.begin(), links.end(), Texts{added, kZoltan}));
  ASSERT_TRUE(dm->ModElerhetoseg("00000000000000000000002", "uj@pelda.hu", 3));
  const auto contacts = Contacts();
  EXPECT_EQ(1, std::count(contacts.begin(), contacts.end(), Texts{added, "00000000000000000000002", "uj@pelda.hu"}));

  struct Case {
    const char* name;
    int index;
    Texts left;
  };
  // The cases share one shrinking list and depend on their order. Index 3 removes the contact
  // added above, 1 then removes E12, 0 removes E11, and the last 0 removes E13.
  const Case cases[] = {{"the last", 3, {"E11", "E12", "E13"}},
                        {"the middle", 1, {"E11", "E13"}},
                        {"the first", 0, {"E13"}},
                        {"the only", 0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(dm->DelElerhetoseg(c.index));
    Texts ids;
    for (const Elerhetoseg& e : dm->elerhetosegek) ids.push_back(e.ELE_ID);
    EXPECT_EQ(c.left, ids);
    Texts linked;
    for (const Texts& link : Links())
      if (link[1] == kZoltan) linked.push_back(link[0]);
    // Sorted so that the comparison does not depend on the order in which the link rows are read.
    std::sort(linked.begin(), linked.end());
    EXPECT_EQ(c.left, linked);
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ClientHandlerTest, AVanishedContactOrLinkChangesNothing) {
  // The client must be loaded before the rows are deleted below, so that the module still holds
  // three contacts while the tables no longer match.
  GoTo("Zoltán Bt.");
  // Another workplace deleted E12, and E11's link.
  ASSERT_TRUE(registrytest::DeleteRow(host.connection, "NOXKALAP", "ELERHETOSEG", "ELE_ID", {{"ELE_ID", "E12"}}));
  ASSERT_TRUE(registrytest::DeleteRow(host.connection, "NOXKNAPLO", "UGYF_ELER", "ELE_UF",
                                      {{"ELE_ID", "E11"}, {"UF_ID", kZoltan}}));
  // These snapshots are taken after the outside deletions, so any later difference can only come
  // from the two refused calls.
  const auto contactsGone = Contacts();
  const auto linksGone = Links();
  // Index 1 is E12, whose row is gone. The call must fail with a message and leave the old text in
  // memory, so that the view does not show a value that was never stored.
  EXPECT_FALSE(dm->ModElerhetoseg("00000000000000000000001", "valami", 1));
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_NE(std::string::npos, Boxes()[0].text.find("Az adat nem található az adatbázisban!"));
  EXPECT_NE(std::string::npos, Boxes()[0].text.find("135"));
  EXPECT_EQ("zoltan@pelda.hu", dm->elerhetosegek[1].ELE_ADAT);
  // Deleting E11 whose link is gone: the contact row deleted first comes back with the rollback.
  EXPECT_FALSE(dm->DelElerhetoseg(0));
  ASSERT_EQ(2u, Boxes().size());
  EXPECT_NE(std::string::npos, Boxes()[1].text.find("187"));
  EXPECT_EQ(3u, dm->elerhetosegek.size());
  EXPECT_EQ(contactsGone, Contacts());
  EXPECT_EQ(linksGone, Links());
}

// "TRUGYFEL" must begin: a transaction already open on the connection is an error, shown, and
// nothing is written or changed in memory.
TEST_F(ClientHandlerTest, AnOpenTransactionRefusesEveryWrite) {
  GoTo("Zoltán Bt.");
  // Editing starts before the stray transaction is opened, so the lock is already held and only
  // the writes that follow meet the open transaction.
  dm->DataSetEdit1->Execute();
  ASSERT_EQ(5, dm->lockNo);
  Type(frame->eName, "Zoltán Kft.");
  const auto clients = Clients();
  const auto contacts = Contacts();
  DbDescMap& map = *dmSharedModule->GetDbDescMap();
  ASSERT_TRUE(map.BeginTrans("MASIK", true));
  // The stray transaction is nobody's the frame can end: its refusals show inside it.
  const vcl::ModalLoopCheck::Handler check = vcl::ModalLoopCheck::SetHandler(nullptr);
  // Adding reports the refusal differently from the other writes: the exception reaches the
  // caller, while changing and deleting a contact return false.
  EXPECT_THROW(dm->AddElerhetoseg("00000000000000000000001", "x"), QelExceptBase);
  EXPECT_FALSE(dm->ModElerhetoseg("00000000000000000000001", "x", 0));
  EXPECT_FALSE(dm->DelElerhetoseg(0));
  dm->DataSetPost1->Execute();
  vcl::ModalLoopCheck::SetHandler(check);
  map.EndTrans(false);
  // Four writes were refused but three boxes are shown: for the changed contact, the deleted
  // contact and the saved client. The refused add arrived as an exception instead.
  EXPECT_EQ(3u, Boxes().size());
  for (const auto& box : Boxes()) EXPECT_NE(std::string::npos, box.text.find("Tranzakció aktív!")) << box.text;
  EXPECT_EQ(3u, dm->elerhetosegek.size());
  EXPECT_EQ("+36 30 111 2222", dm->elerhetosegek[0].ELE_ADAT);
  EXPECT_EQ(TdmClientHandler::stEdit, dm->state);
  EXPECT_EQ(5, dm->lockNo);
  EXPECT_EQ(clients, Clients());
  EXPECT_EQ(contacts, Contacts());
}

TEST_F(ClientHandlerTest, TheContactDialogPreselectsTheContactsOwnTypeAndTakesAtMost23Characters) {
  GoTo("Zoltán Bt.");
  // The types come in table order (E-mail, Telefon, Fax), not in id order.
  struct Case {
    int contact;
    const char* shown;
  };
  for (const Case c : {Case{0, "Telefon"}, Case{1, "E-mail"}, Case{2, ""}}) {
    SCOPED_TRACE(c.contact);
    TfrmContact dialog(frame.get());
    // The type and text are set before LoadTypes, because the list is preselected from TypeId
    // while it is being filled. For contact 2 no entry matches and nothing is selected.
    dialog.TypeId = dm->elerhetosegek[static_cast<size_t>(c.contact)].ELT_ID;
    dialog.DataText = dm->elerhetosegek[static_cast<size_t>(c.contact)].ELE_ADAT;
    ASSERT_TRUE(dialog.LoadTypes());
    EXPECT_EQ(c.shown, dialog.cbTipus->Text());
    // Without a type "Ment" stays off.
    EXPECT_EQ(std::string(c.shown).empty(), !dialog.bOk->isEnabled());
    dialog.FormActivate();
    dialog.eAdat->clear();
    // The field is emptied first so that the contact's old text does not count towards the limit.
    // QLineEdit's insert obeys the maximum length, so 23 of the 24 characters stay.
    dialog.eAdat->insert(vcl::ToQt(std::string(24, 'x')));
    EXPECT_EQ(23, dialog.eAdat->text().size());
  }
}

TEST_F(ClientHandlerTest, EditTakesTheLockAndAnotherWorkplaceIsRefusedWithTheHoldersName) {
  GoTo("Zoltán Bt.");
  // The lambda tells the helper whether editing has really begun, judged by the name field being
  // writable. The expected message names the account that holds the lock.
  registrytest::ExpectEditWaitsForTheHolder(
      *dm, {host.station.File(), "UGYFEL", 5},
      "Az ügyfél adatai nem módosíthatóak, mert " + std::string(clitest::kAdminName) + " már szerkeszti azokat!",
      [this] { return !frame->eName->isReadOnly(); });
}

TEST_F(ClientHandlerTest, CancelShowsTheClientBeforeAndReleasesTheLock) {
  GoTo("Zoltán Bt.");
  dm->DataSetEdit1->Execute();
  ASSERT_EQ(5, dm->lockNo);
  Type(frame->eName, "Más név");
  dm->DataSetCancel1->Execute();
  EXPECT_EQ(TdmClientHandler::stBrowse, dm->state);
  EXPECT_EQ(-1, dm->lockNo);
  // Cancelling does not stay on the client that was edited: the view moves to the one before it in
  // identifier order, here from Zoltán to Delta.
  EXPECT_EQ("Delta Zrt.", dm->ugyfel.UF_NEV);
  EXPECT_TRUE(frame->eName->isReadOnly());
  // Clients() gives table rows, and Zoltán is the fifth, so [4][2] is his stored name. The typed
  // name must not have reached it.
  EXPECT_EQ("Zoltán Bt.", Clients()[4][2]);
  registrytest::ExpectLockFree({host.station.File(), "UGYFEL", 5});
}

TEST_F(ClientHandlerTest, HideAsksOnlyWithTypedDataAndNoKeepsTheLock) {
  struct Case {
    const char* name;
    bool edit;
    const char* typed;
    int answer;
    bool hidden;
    int boxes;
  };
  const Case cases[] = {{"browsing", false, nullptr, vcl::IDNO, true, 0},
                        {"editing, all emptied", true, "", vcl::IDNO, true, 0},
                        {"editing, a name, No", true, "X", vcl::IDNO, false, 1},
                        {"editing, a name, Yes", true, "X", vcl::IDYES, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Boxes of the previous case are dropped, as the count below is per case. The frame is shown
    // again because most cases end with it hidden.
    vcl::MessageBoxService::Instance().Reset();
    frame->show();
    // The case answered with No ends still editing and holding the lock, so the next one has to be
    // brought back to browsing before it moves to a client.
    dm->Init(false);
    GoTo("Zoltán Bt.");
    if (c.edit) {
      dm->DataSetEdit1->Execute();
      ASSERT_EQ(5, dm->lockNo);
      // All five fields are emptied so that the loaded values do not count as typed data. What is
      // left is only the case's own name, or nothing.
      for (QLineEdit* e : {frame->eName, frame->eIranyitoszam, frame->eTelepules, frame->eKozter, frame->eHazszam})
        e->clear();
      Type(frame->eName, c.typed);
    }
    // The two cases without a box are scripted with No as well. If the question were asked after
    // all, the frame would stay open and the case would fail.
    vcl::MessageBoxService::Instance().Script({c.answer});
    EXPECT_EQ(c.hidden, kvq::FrameRows()[KVQ_FRAME_CLIENT].closeRequest(frame.get()));
    EXPECT_EQ(c.hidden, frame->isHidden());
    ASSERT_EQ(static_cast<size_t>(c.boxes), Boxes().size());
    if (c.boxes) {
      EXPECT_EQ("Ablak bezárás", Boxes()[0].caption);
      // The second button of a yes/no box is No, so pressing Enter without reading keeps the frame
      // open and the data in it.
      EXPECT_EQ(vcl::MB_DEFBUTTON2, Boxes()[0].flags & vcl::MB_DEFMASK);
    }
    // The lock survives in one case only, editing answered with No. In the others it was released
    // on hiding or never taken.
    EXPECT_EQ(c.hidden || !c.edit ? -1 : 5, dm->lockNo);
  }
}

// Fills the frame as a clerk types a client.
void FillClient(TfrmClientHandler& frame, const char* name) {
  frame.eName->setText(vcl::ToQt(name));
  // The settlement is not filled in here, because entering the postal code supplies it.
  frame.eIranyitoszam->setText("2000");
  frame.eKozter->setText(vcl::ToQt("Fő tér"));
  frame.eHazszam->setText("1");
  // Item 0 is the first active payer type, whose id ends in 1. The handler call is what puts that
  // id into the client.
  frame.cdBefTip->SetItemIndex(0);
  frame.cdBefTipChange();
}

TEST_F(ClientHandlerTest, ANewClientGetsTwoIdsWithOneAddressIdAndTheViewStandsOnIt) {
  GoTo("Béta Bt.");
  dm->DataSetInsert1->Execute();
  EXPECT_EQ(TdmClientHandler::stInsert, dm->state);
  // An insert takes no lock, as there is no stored row yet that another workplace could edit.
  EXPECT_EQ(-1, dm->lockNo);
  EXPECT_EQ("", vcl::FromQt(frame->eName->text()));
  // Update recomputes whether the action is enabled. The empty form must not be saved, and after
  // FillClient the same call must allow it.
  dm->DataSetPost1->Update();
  EXPECT_FALSE(dm->DataSetPost1->Enabled());
  FillClient(*frame, "Új Ügyfél");
  // The postal code brought the first of its settlements in sorted order.
  EXPECT_EQ("PILISBOROSJENO", vcl::FromQt(frame->eTelepules->text()));
  dm->DataSetPost1->Update();
  ASSERT_TRUE(dm->DataSetPost1->Enabled());
  dm->DataSetPost1->Execute();
  // The text after << is evaluated only when the check fails, so Boxes()[0] is not touched while
  // the list is empty.
  EXPECT_TRUE(Boxes().empty()) << Boxes()[0].text;
  EXPECT_EQ(TdmClientHandler::stBrowse, dm->state);
  const std::string id = dm->ugyfel.UF_ID;
  ASSERT_EQ(23u, id.size());
  EXPECT_EQ(23u, dm->cim.CIM_ID.size());
  bool stored = false;
  // A client row holds its id, address id, name and payer type id. The row is looked up by id, and
  // its address id must equal the one the module holds, which ties the two new rows together.
  for (const Texts& c : Clients())
    if (c[0] == id) stored = c[1] == dm->cim.CIM_ID && c[2] == "Új Ügyfél" && c[3] == "00000000000000000000001";
  EXPECT_TRUE(stored);
  bool addressed = false;
  for (const Texts& a : Addresses()) addressed |= a[0] == dm->cim.CIM_ID && a[2] == "PILISBOROSJENO";
  EXPECT_TRUE(addressed);
  // The frame keeps the saved values, read-only; contacts may now be added to the new client.
  EXPECT_EQ("Új Ügyfél", vcl::FromQt(frame->eName->text()));
  EXPECT_TRUE(frame->eName->isReadOnly());
  EXPECT_TRUE(dm->CanNewContact());
  // The view stands on the new client, last in identifier order.
  dm->GoPrior();
  EXPECT_EQ("Aladár Kft.", dm->ugyfel.UF_NEV);
}

TEST_F(ClientHandlerTest, AnEditedClientIsSavedAndAVanishedAddressKeepsStateAndLock) {
  GoTo("Zoltán Bt.");
  dm->DataSetEdit1->Execute();
  Type(frame->eName, "Zoltán és Társa Bt.");
  Type(frame->eKozter, "Új utca");
  dm->DataSetPost1->Execute();
  ASSERT_TRUE(Boxes().empty()) << Boxes()[0].text;
  EXPECT_EQ(TdmClientHandler::stBrowse, dm->state);
  EXPECT_EQ(-1, dm->lockNo);
  // The payer type was not touched, so it must be written back unchanged along with the new name.
  EXPECT_EQ((Texts{kZoltan, "C11", "Zoltán és Társa Bt.", "00000000000000000100001"}), Clients()[4]);
  bool changed = false;
  for (const Texts& a : Addresses()) changed |= a == Texts{"C11", "2000", "Szentendre", "Új utca", "3"};
  EXPECT_TRUE(changed);

  // Aladár's address vanished while he was edited.
  GoTo("Aladár Kft.");
  dm->DataSetEdit1->Execute();
  ASSERT_EQ(7, dm->lockNo);
  // The client's lock does not cover the address row, so that row can still disappear while the
  // client is being edited.
  ASSERT_TRUE(registrytest::DeleteRow(host.connection, "NOXKALAP", "CIMEK", "CIM_ID", {{"CIM_ID", "C12"}}));
  // Aladár's own payer type is inactive and shows as no selection, so an active one is chosen
  // before the save.
  frame->cdBefTip->SetItemIndex(0);
  frame->cdBefTipChange();
  Type(frame->eName, "Aladár Zrt.");
  // Taken after typing but before the save: typing alone changes no row, and the failed save must
  // leave the client rows exactly like this.
  const auto before = Clients();
  dm->DataSetPost1->Execute();
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_NE(std::string::npos, Boxes()[0].text.find("675"));
  EXPECT_EQ(before, Clients());
  // After the failed save the clerk is still editing, with the lock held and the typed name in a
  // writable field, so nothing has to be entered again.
  EXPECT_EQ(TdmClientHandler::stEdit, dm->state);
  EXPECT_EQ(7, dm->lockNo);
  EXPECT_EQ("Aladár Zrt.", vcl::FromQt(frame->eName->text()));
  EXPECT_FALSE(frame->eName->isReadOnly());
}

TEST_F(ClientHandlerTest, DeletingAClientTakesItsContactsLinksAndEveryVehicleLink) {
  struct Case {
    const char* name;
    const char* client;
    const char* address;
    const char* shownAfter;
  };
  // The second case runs on what the first left. Deleting shows the client before: for Zoltán that
  // is Delta, and for Aladár it is Delta too, because Zoltán is already gone.
  const Case cases[] = {{"three contacts, two vehicle links", kZoltan, "C11", "Delta Zrt."},
                        {"nothing linked", kAladar, "C12", "Delta Zrt."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This compares pointers, which works because c.client was initialised from kZoltan itself.
    // The checks below compare with std::string and so go by content.
    GoTo(c.client == kZoltan ? "Zoltán Bt." : "Aladár Kft.");
    dm->DataSetDelete1->Execute();
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0].text;
    for (const Texts& row : Clients()) EXPECT_NE(c.client, row[0]);
    for (const Texts& row : Addresses()) EXPECT_NE(c.address, row[0]);
    for (const Texts& row : Links()) EXPECT_NE(c.client, row[1]);
    for (const Texts& row : VehicleLinks()) EXPECT_NE(c.client, row[1]);
    EXPECT_EQ(c.shownAfter, dm->ugyfel.UF_NEV);
  }
  for (const Texts& row : Contacts())
    for (const char* gone : {"E11", "E12", "E13"}) EXPECT_NE(gone, row[0]);
  // The other clients' rows stay.
  EXPECT_EQ(4u, Clients().size());
}

// Every action's rule is the state's rule ANDed with the clerk's right; an execute without the
// right does nothing.
TEST_F(ClientHandlerTest, EachActionNeedsItsRight) {
  struct Case {
    const char* account;
    std::vector<long> rights;
    // Enabled while browsing: First, Prior, Next, Last, Insert, Delete, Edit, Find.
    std::vector<bool> enabled;
  };
  // KERESO may start an insert but lacks right 45, which saving needs, so its Post must stay
  // disabled even with a complete form. SZERKESZTO has 45 but may not start an insert.
  const Case cases[] = {
      {"MINDEN", {39, 40, 41, 42, 43, 44, 45, 46, 47}, {1, 1, 1, 1, 1, 1, 1, 1}},
      {"SEMMI", {}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"LAPOZO", {39, 40, 41, 42}, {1, 1, 1, 1, 0, 0, 0, 0}},
      {"SZERKESZTO", {44, 45, 46}, {0, 0, 0, 0, 0, 1, 1, 0}},
      {"KERESO", {43, 47}, {0, 0, 0, 0, 1, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    MakeClerk(c.account, c.rights);
    Open(c.account);
    GoTo("Zoltán Bt.");
    // The list is built anew after Open, so it holds the actions of the module opened for this
    // clerk. Post and Cancel are missing because they are checked below, in the states where they
    // apply.
    vcl::TAction* browsing[] = {dm->DataSetFirst1,  dm->DataSetPrior1,  dm->DataSetNext1, dm->DataSetLast1,
                                dm->DataSetInsert1, dm->DataSetDelete1, dm->DataSetEdit1, dm->FindUgyfel1};
    for (size_t i = 0; i < 8; ++i) {
      browsing[i]->Update();
      EXPECT_EQ(c.enabled[i], browsing[i]->Enabled()) << browsing[i]->Name();
    }
    EXPECT_FALSE(dm->DataSetDelete1->Visible());
    // Executes ask again: without the right nothing moves, no lock is taken.
    dm->DataSetPrior1Execute();
    // Calling the handler directly goes past the disabled action, so the handler has to check the
    // right itself. With it the view moves from Zoltán to Delta, without it Zoltán stays.
    EXPECT_EQ(c.enabled[1] ? "Delta Zrt." : "Zoltán Bt.", dm->ugyfel.UF_NEV);
    // The view may just have moved, and the lock number 5 expected below belongs to Zoltán.
    GoTo("Zoltán Bt.");
    dm->DataSetEdit1Execute();
    EXPECT_EQ(c.enabled[6] ? 5 : -1, dm->lockNo);
    // Editing has to be cancelled before the insert is tried, so that the state checked afterwards
    // is the result of the insert alone.
    if (dm->state == TdmClientHandler::stEdit) {
      dm->DataSetCancel1->Update();
      EXPECT_TRUE(dm->DataSetCancel1->Enabled());
      dm->DataSetCancel1Execute();
    }
    dm->DataSetInsert1Execute();
    EXPECT_EQ(c.enabled[4] ? TdmClientHandler::stInsert : TdmClientHandler::stBrowse, dm->state);
    if (dm->state == TdmClientHandler::stInsert) {
      FillClient(*frame, "Jog Próba");
      dm->DataSetPost1->Update();
      // The form is complete at this point, so the state's own rule is met and only the right
      // decides.
      const bool mayPost = std::count(c.rights.begin(), c.rights.end(), 45L) != 0;
      EXPECT_EQ(mayPost, dm->DataSetPost1->Enabled());
    }
  }
}

// Whole or absent: every write of a new, an edited and a deleted client fails in turn.
class ClientWritesFailing : public ClientHandlerTest {
protected:
  using Snapshot = std::vector<std::vector<Texts>>;
  // The order matters, as the tests pick tables by index: 0 clients, 1 addresses, 2 contacts, 3
  // links, 4 vehicle links.
  Snapshot Take() { return {Clients(), Addresses(), Contacts(), Links(), VehicleLinks()}; }
  // The rows of the snapshot without the counters' spent ids, which a failed save may use up.
  void Loop(const std::function<void()>& start, const std::function<bool()>& run,
            const std::function<void(const Snapshot& before, const Snapshot& now)>& done) {
    qeltest::FailureLoop loop;
    loop.failNth = [this](int nth) { FailNthWrite(connection, nth, nth == 0 ? 0 : 10014); };
    // One snapshot serves all rounds. Each failed round must leave the tables equal to it, so it
    // is still the right starting point when a round finally completes.
    const Snapshot before = Take();
    loop.operation = [&] {
      // Cleared before each round, so that a box found by the check belongs to this round's
      // failure.
      vcl::MessageBoxService::Instance().Reset();
      start();
      return run();
    };
    loop.check = [&](bool completed, int) {
      const Snapshot now = Take();
      if (completed)
        done(before, now);
      else {
        // A failure must be both complete and visible: no table differs from the start, and the
        // clerk has been shown a message.
        EXPECT_EQ(before, now);
        EXPECT_FALSE(Boxes().empty());
      }
    };
    EXPECT_GT(loop.Run(), 0);
  }
};

TEST_F(ClientWritesFailing, ANewClientIsStoredWholeOrNotAtAll) {
  Loop(
      [&] {
        // A failed save leaves the module inserting, so each round begins with Init and a fresh
        // insert.
        dm->Init(false);
        dm->DataSetInsert1->Execute();
        FillClient(*frame, "Hiba Kft.");
      },
      [&] {
        dm->DataSetPost1->Execute();
        // Only a successful save returns to browsing, so the state tells the loop whether the
        // round completed.
        return dm->state == TdmClientHandler::stBrowse;
      },
      [&](const Snapshot& before, const Snapshot& now) {
        EXPECT_EQ(before[0].size() + 1, now[0].size());
        EXPECT_EQ(before[1].size() + 1, now[1].size());
      });
}

TEST_F(ClientWritesFailing, AnEditedClientIsStoredWholeOrNotAtAll) {
  Loop(
      [&] {
        // After a failed save the module is still editing with its lock, and the next round simply
        // types and saves again. Only the first round has to find the client and start the edit.
        if (dm->state != TdmClientHandler::stEdit) {
          GoTo("Zoltán Bt.");
          dm->DataSetEdit1->Execute();
        }
        Type(frame->eName, "Zoltán Hiba");
        Type(frame->eKozter, "Hiba utca");
      },
      [&] {
        dm->DataSetPost1->Execute();
        return dm->state == TdmClientHandler::stBrowse;
      },
      [&](const Snapshot&, const Snapshot& now) {
        EXPECT_EQ("Zoltán Hiba", now[0][4][2]);
        EXPECT_EQ(-1, dm->lockNo);
      });
}

TEST_F(ClientWritesFailing, ADeletedClientGoesWholeOrNotAtAll) {
  Loop([&] { GoTo("Zoltán Bt."); },
       [&] {
         dm->DataSetDelete1->Execute();
         // A delete begins and ends in browsing, so the state cannot tell success from failure
         // here. The absence of a message does.
         return Boxes().empty();
       },
       [&](const Snapshot& before, const Snapshot& now) {
         // Zoltán takes with him his own row, one address, three contacts, their three links and
         // two vehicle links. Any other difference means a delete that went too far or stopped
         // short.
         EXPECT_EQ(before[0].size() - 1, now[0].size());
         EXPECT_EQ(before[1].size() - 1, now[1].size());
         EXPECT_EQ(before[2].size() - 3, now[2].size());
         EXPECT_EQ(before[3].size() - 3, now[3].size());
         EXPECT_EQ(before[4].size() - 2, now[4].size());
       });
}

}  // namespace
}  // namespace ormidextest
