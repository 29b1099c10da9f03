// The client data module without a window, on stations seeded with clients: browsing and its
// edges, payer types, saving new and edited clients (with failing steps), cancelling, the
// contacts and their guards, and the enabling rules over mode, rights, last result, contacts and
// filled fields.
#include "TdmUgyfel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientStation.h"
#include "Vcl/Actions.h"
#include "Vcl/SoftCheck.h"

using masterdata::Text;

namespace {

// The first two identifiers end in the same five digits, 00001, and differ just before them.
// Comparing those digits alone would take a company for a private person.
constexpr char kPrivate[] = "00000000000000000000001";
constexpr char kCompany[] = "00000000000000000100001";
constexpr char kBudget[] = "00000000000000000000003";

// Opens a seeded station and a module with every right, and records the module's signals. The
// tests call Refresh themselves, so the first read belongs to the test.
class Clients : public mdtest::ClientStation {
protected:
  void SetUp() override {
    ClientStation::SetUp();
    // The flag is read here and not in a constructor, so a derived fixture can set it in its own
    // constructor beforehand.
    OpenClients(withClients);
    if (HasFatalFailure()) return;
    dm = std::make_unique<TdmUgyfel>(shared.get());
    HoldAll();
    dm->SetRightCheck(Rights());
    // Connected before the first Refresh, so the list holds every change announced during the
    // test, in order.
    QObject::connect(dm.get(), &TdmUgyfel::unsavedDataChanged, [this](bool on) { unsaved.push_back(on); });
    QObject::connect(dm.get(), &TdmUgyfel::contactButtonsChanged, [this](bool canNew, bool canChange) {
      contactNew = canNew;
      contactChange = canChange;
    });
  }
  std::string Id() const { return Text(dm->Client().UF_ID); }
  // GoNext stays on the last client when there is none after it, so an id that does not exist
  // would never end the walk. Ten steps are enough for the four seeded clients, and the assertion
  // reports a miss.
  void GoTo(const std::string& id) {
    dm->GoFirst();
    for (int i = 0; i < 10 && Id() != id; ++i) dm->GoNext();
    ASSERT_EQ(id, Id());
  }
  // What the frame would hand over for a client.
  static TdmUgyfel::FrameInput Typed(const std::string& name, int payerItem) {
    TdmUgyfel::FrameInput in;
    in.name = name;
    in.postalCode = "2000";
    in.settlement = "Szentendre";
    in.street = "Duna korzó";
    in.houseNumber = "12/a";
    // A position in the payer type list, with -1 for none; the identifier behind it is the
    // module's affair.
    in.payerItem = payerItem;
    return in;
  }
  // Starts editing the current client with the frame's fields as shown.
  void Edit() {
    // Repeats what a window does: the shown values are handed over first, then the edit is opened.
    // Without them the save would stay disabled for empty fields.
    TdmUgyfel::FrameInput in;
    in.name = Text(dm->Client().UF_NEV);
    in.postalCode = Text(dm->Address().CIM_IRSZAM);
    in.settlement = Text(dm->Address().CIM_TELEPULES);
    in.street = Text(dm->Address().CIM_KOZTER);
    in.houseNumber = Text(dm->Address().CIM_HAZSZAM);
    in.payerItem = dm->PayerItemOf(dm->Client());
    dm->SetInput(in);
    dm->DataSetEdit1Execute();
    // Needs the edit right to be held, so tests that take a right away do it after this helper.
    ASSERT_EQ(TdmUgyfel::mdEdit, dm->GetMode());
  }
  // Reads the rows again on each call and returns a pointer into the member vector. The pointer is
  // valid until the next call, which replaces the rows; null means that there is no such client.
  const masterdata::Ugyfel* Stored(const std::string& id) {
    clients = StoredClients();
    for (const auto& c : clients)
      if (Text(c.UF_ID) == id) return &c;
    return nullptr;
  }
  // Keeps its rows apart from those of Stored, so a client and its address can be held at the same
  // time.
  const masterdata::Cimek* StoredAddress(const std::string& id) {
    addresses = StoredAddresses();
    for (const auto& a : addresses)
      if (Text(a.CIM_ID) == id) return &a;
    return nullptr;
  }

  // Has to be set before SetUp runs; changing it in a test body comes too late.
  bool withClients = true;
  std::unique_ptr<TdmUgyfel> dm;
  std::vector<bool> unsaved;
  bool contactNew = false;
  bool contactChange = false;
  std::vector<masterdata::Ugyfel> clients;
  std::vector<masterdata::Cimek> addresses;
};

TEST_F(Clients, BrowsesInNameOrderAndStaysAtBothEnds) {
  dm->Refresh(true);
  EXPECT_EQ("U01", Id());
  std::vector<std::string> forward{Id()};
  // Four steps from the first of four clients: three reach the last one and the fourth has nowhere
  // to go.
  for (int i = 0; i < 4; ++i) {
    dm->GoNext();
    forward.push_back(Id());
  }
  EXPECT_EQ((std::vector<std::string>{"U01", "U02", "U03", "U04", "U04"}), forward)
      << "next on the last shows the last";
  std::vector<std::string> backward{Id()};
  for (int i = 0; i < 4; ++i) {
    dm->GoPrior();
    backward.push_back(Id());
  }
  EXPECT_EQ((std::vector<std::string>{"U04", "U03", "U02", "U01", "U01"}), backward)
      << "prior on the first shows the first";
  dm->GoLast();
  EXPECT_EQ("U04", Id());
  EXPECT_EQ(TdmUgyfel::mdBrowse, dm->GetMode());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Clients, BrowsingDefinesItsKeyAfterAnotherModuleChangedIt) {
  // The key in use belongs to the table and not to the module, so each browse step has to set its
  // own before it reads.
  dm->Refresh(true);
  dm->GoNext();
  ASSERT_EQ("U02", Id());
  // Another module leaves the identifier key defined on the same table.
  ASSERT_EQ(0, Db().DefineKey(masterdata::kNaplo, TdmUgyfel::kClientRec, TdmUgyfel::kClientById));
  dm->GoNext();
  EXPECT_EQ("U03", Id());
}

// U01 has links to more contacts than can be read: reading stops at the first missing one, and
// what was read before it is kept. Neither this nor a missing address counts as an error.
TEST_F(Clients, DetailsTolerateAMissingAddressAndEndContactsAtAMissingOne) {
  dm->Refresh(true);
  ASSERT_EQ("U01", Id());
  std::vector<std::string> contacts;
  for (const auto& c : dm->Contacts()) contacts.push_back(Text(c.ELE_ID));
  EXPECT_EQ((std::vector<std::string>{"E01", "E02"}), contacts) << "the missing third hides the fourth";
  EXPECT_EQ(0, dm->LastResult());

  GoTo("U03");
  EXPECT_EQ(0, dm->LastResult());
  EXPECT_EQ("", Text(dm->Address().CIM_IRSZAM));
  EXPECT_TRUE(dm->Contacts().empty());
  EXPECT_TRUE(Boxes().empty());
}

class EmptyClients : public Clients {
protected:
  // The constructor runs before SetUp, so the flag is already false when the station is opened.
  EmptyClients() { withClients = false; }
};

TEST_F(EmptyClients, AnEmptyTableAllowsOnlyANewClientUntilABrowseStepSucceeds) {
  dm->Refresh(true);
  // The code of a read that found no row. It switches editing off until a later browse step
  // succeeds.
  EXPECT_EQ(10002, dm->LastResult());
  EXPECT_TRUE(dm->CanInsert());
  EXPECT_FALSE(dm->CanEdit());
  dm->DataSetInsert1Execute();
  dm->SetInput(Typed("Első Ügyfél", 0));
  dm->DataSetPost1Execute();
  ASSERT_EQ(1u, StoredClients().size());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(dm->CanEdit()) << "saving leaves the last browse result";
  // The step finds the client just saved and replaces the last result, which is what enables the
  // edit.
  dm->GoFirst();
  EXPECT_TRUE(dm->CanEdit());
}

TEST_F(Clients, ListsActivePayerTypesAndKeepsCollidingNumbersApart) {
  dm->Refresh(true);
  std::vector<std::string> ids, names;
  for (const auto& p : dm->PayerTypes()) {
    ids.push_back(p.id);
    names.push_back(p.name);
  }
  EXPECT_EQ((std::vector<std::string>{kPrivate, kCompany, kBudget}), ids) << "the inactive type is skipped";
  EXPECT_EQ((std::vector<std::string>{"Magánszemély", "Cég", "Költségvetési"}), names);

  struct Case {
    const char* name;
    const char* client;
    int item;
  };
  // An item of -1 covers both a client without a payer type and one whose type is left out of the
  // list for being inactive.
  for (const Case& c : std::vector<Case>{{"private", "U01", 0},
                                         {"same five last digits as private: its own item", "U02", 1},
                                         {"no payer type", "U03", -1},
                                         {"an inactive payer type", "U04", -1}}) {
    SCOPED_TRACE(c.name);
    GoTo(c.client);
    EXPECT_EQ(c.item, dm->PayerItemOf(dm->Client()));
  }

  GoTo("U01");
  Edit();
  // Position 1 is the company type, while U01 was stored as private, so the check below sees a
  // real change.
  dm->ChoosePayerType(1);
  dm->DataSetPost1Execute();
  ASSERT_NE(nullptr, Stored("U01"));
  EXPECT_EQ(kCompany, Text(Stored("U01")->UBFT_ID)) << "the whole identifier of the chosen item";
}

TEST_F(Clients, SavesANewClientAndItsAddressInOneCommitAndMovesThereInNameOrder) {
  dm->Refresh(true);
  // Starts at U03 so that the position after the save can be told apart: the client after U03
  // would be U04, not U02.
  GoTo("U03");
  dm->DataSetInsert1Execute();
  EXPECT_EQ(TdmUgyfel::mdNew, dm->GetMode());
  EXPECT_TRUE(dm->Editable());
  dm->SetInput(Typed("Bárány Kft.", 2));
  dm->ChoosePayerType(2);
  dm->DataSetPost1Execute();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(TdmUgyfel::mdBrowse, dm->GetMode());
  EXPECT_FALSE(dm->Editable());

  const std::string id = Id();
  EXPECT_EQ(23u, id.size());
  const masterdata::Ugyfel* stored = Stored(id);
  ASSERT_NE(nullptr, stored);
  EXPECT_EQ("Bárány Kft.", Text(stored->UF_NEV));
  EXPECT_EQ(kBudget, Text(stored->UBFT_ID));
  // The address is looked up by the id stored in the client row, which proves that the two new
  // rows belong together.
  const masterdata::Cimek* address = StoredAddress(Text(stored->CIM_ID));
  ASSERT_NE(nullptr, address);
  EXPECT_EQ("Szentendre", Text(address->CIM_TELEPULES));
  EXPECT_EQ("12/a", Text(address->CIM_HAZSZAM));
  // One announcement when the entry began and one when the save ended it; a repeated signal would
  // fail here.
  EXPECT_EQ((std::vector<bool>{true, false}), unsaved);

  dm->GoNext();
  // Bárány comes between Alfa and Béta in name order, so the next client after the new one is U02.
  EXPECT_EQ("U02", Id()) << "the browse position is the new client's";
}

TEST_F(Clients, SavesAnEditedClientAndAppendsAMissingAddressRow) {
  dm->Refresh(true);
  struct Case {
    const char* name;
    const char* client;
    const char* addressId;
  };
  for (const Case& c :
       std::vector<Case>{{"address row present", "U02", "C02"}, {"address row missing", "U03", "C03"}}) {
    SCOPED_TRACE(c.name);
    GoTo(c.client);
    // Opens the edit with the stored values first; the new ones are handed over afterwards, as if
    // typed in.
    Edit();
    dm->SetInput(Typed(std::string(c.name) + " új", 0));
    dm->ChoosePayerType(0);
    dm->DataSetPost1Execute();
    EXPECT_TRUE(Boxes().empty());
    const masterdata::Ugyfel* stored = Stored(c.client);
    ASSERT_NE(nullptr, stored);
    EXPECT_EQ(std::string(c.name) + " új", Text(stored->UF_NEV));
    // The client keeps its address id in both cases. For U03 the row that was missing is added
    // under C03, the id the client already held.
    EXPECT_EQ(c.addressId, Text(stored->CIM_ID));
    const masterdata::Cimek* address = StoredAddress(c.addressId);
    ASSERT_NE(nullptr, address);
    EXPECT_EQ("Duna korzó", Text(address->CIM_KOZTER));
  }
  EXPECT_EQ(4u, StoredClients().size());
}

TEST_F(Clients, AFailingStepKeepsNeitherRowShowsTheBoxAndKeepsNothingAsSaved) {
  dm->Refresh(true);
  const size_t addressesBefore = StoredAddresses().size();

  // A new client: the address counter is exhausted after the client's identifier was drawn.
  ASSERT_TRUE(SeedText("database NOXKALAP\ntable NOXKALAPSYS TABLE_NAME NEXTID\nrow CIMEK 1000000000\n"));
  // Read after the seeding and before the save, so the comparison below covers this save alone.
  const int clientCounter = Counter(masterdata::kNaplo, "UGYFEL");
  dm->DataSetInsert1Execute();
  dm->SetInput(Typed("Soha Kft.", 0));
  dm->DataSetPost1Execute();
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ(DbHandler::GetErrorText(10061) + " Ugyfél mentés...", Boxes()[0].caption);
  EXPECT_EQ("Hiba történt", Boxes()[0].text);
  EXPECT_EQ(4u, StoredClients().size());
  EXPECT_EQ(addressesBefore, StoredAddresses().size());
  EXPECT_EQ(clientCounter, Counter(masterdata::kNaplo, "UGYFEL")) << "the drawn identifier went back";
  EXPECT_EQ(TdmUgyfel::mdBrowse, dm->GetMode());
  EXPECT_EQ("", Id()) << "the failed client is not kept";
  EXPECT_FALSE(dm->CanEdit());
  EXPECT_FALSE(dm->CanNewContact());

  // An edited client whose row another workplace deleted: the address change goes back too.
  vcl::MessageBoxService::Instance().Reset();
  GoTo("U02");
  Edit();
  // A copy is handed to the deletion, so the module's own record stays as the edit opened it.
  // Deleting after the edit began plays the other workplace.
  masterdata::Ugyfel gone = dm->Client();
  ASSERT_EQ(0, Db().DelRec(masterdata::kNaplo, gone, TdmUgyfel::kClientRec, TdmUgyfel::kClientById));
  dm->SetInput(Typed("Béta új", 1));
  dm->DataSetPost1Execute();
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ(DbHandler::GetErrorText(10002) + " Ugyfél mentés...", Boxes()[0].caption);
  // The address row still exists and could be rewritten; it is the missing client row that fails,
  // so the old street shows that the address write was undone.
  ASSERT_NE(nullptr, StoredAddress("C02"));
  EXPECT_EQ("Baross út", Text(StoredAddress("C02")->CIM_KOZTER));
  EXPECT_EQ(TdmUgyfel::mdBrowse, dm->GetMode());
}

TEST_F(Clients, CancelShowsTheEditedClientAsStoredAndANewOneGivesWayToThePriorClient) {
  dm->Refresh(true);
  GoTo("U02");
  Edit();
  // Both ways of changing the client are used, the typed fields and the chosen payer type, since
  // the cancel has to drop each.
  dm->SetInput(Typed("Más név", 0));
  dm->ChoosePayerType(0);
  dm->DataSetCancel1Execute();
  EXPECT_EQ("U02", Id());
  EXPECT_EQ("Béta Bt.", Text(dm->Client().UF_NEV));
  EXPECT_EQ(kCompany, Text(dm->Client().UBFT_ID)) << "the chosen payer type is dropped";
  EXPECT_EQ(1u, dm->Contacts().size());
  EXPECT_EQ(TdmUgyfel::mdBrowse, dm->GetMode());
  EXPECT_FALSE(dm->Editable());

  GoTo("U03");
  dm->DataSetInsert1Execute();
  // The new client was never stored, so there is nothing to show again: from the position at U03
  // the module steps back to U02.
  dm->DataSetCancel1Execute();
  EXPECT_EQ("U02", Id()) << "the client before the browse position";
  EXPECT_EQ((std::vector<bool>{true, false, true, false}), unsaved);
  EXPECT_EQ(4u, StoredClients().size());
}

TEST_F(Clients, ContactsAreAddedChangedAndDeletedEachInItsOwnCommit) {
  dm->Refresh(true);
  GoTo("U02");
  Edit();
  // Contacts need an open edit but do not wait for its save: the new contact is in the station at
  // once, while the client is still being edited.
  ASSERT_TRUE(dm->NewElerhetoseg("00000000000000000000001", "+36 30 123 4567"));
  ASSERT_EQ(2u, dm->Contacts().size());
  const std::string added = Text(dm->Contacts()[1].ELE_ID);
  auto contacts = StoredContacts();
  ASSERT_EQ(5u, contacts.size());
  EXPECT_EQ(added, Text(contacts.back().ELE_ID));
  EXPECT_EQ("+36 30 123 4567", Text(contacts.back().ELE_ADAT));
  auto links = StoredLinks();
  // Five seeded links and the new one, which ties the added contact to U02.
  ASSERT_EQ(6u, links.size());
  EXPECT_EQ(added, Text(links.back().ELE_ID));
  EXPECT_EQ("U02", Text(links.back().UF_ID));

  // The last argument is the position in the shown list. Position 1 is the contact just added, and
  // both its type and its text are replaced.
  ASSERT_TRUE(dm->ModElerhetoseg("00000000000000000000003", "+36 30 765 4321", 1));
  contacts = StoredContacts();
  EXPECT_EQ("00000000000000000000003", Text(contacts.back().ELT_ID));
  EXPECT_EQ("+36 30 765 4321", Text(dm->Contacts()[1].ELE_ADAT));

  // Deletes E04 with its link. The list closes up, so the added contact moves from position 1 to
  // 0.
  ASSERT_TRUE(dm->DelElerhetoseg(0));
  ASSERT_EQ(1u, dm->Contacts().size());
  EXPECT_EQ(added, Text(dm->Contacts()[0].ELE_ID));
  EXPECT_EQ(4u, StoredContacts().size());
  links = StoredLinks();
  EXPECT_EQ(5u, links.size());
  for (const auto& l : links) EXPECT_NE("E04", Text(l.ELE_ID));
  EXPECT_TRUE(Boxes().empty());
  // Back to 0 after three changes, so none of them left a transaction open.
  EXPECT_EQ(0, Db().Depth());
}

TEST_F(Clients, ContactChangesAreRefusedOutsideEditModeOrWithoutTheRights) {
  dm->Refresh(true);
  GoTo("U02");
  struct Case {
    const char* name;
    bool edit;
    long dropped;  // a right taken away after editing began; 0 for none
  };
  for (const Case& c : std::vector<Case>{{"browsing", false, 0},
                                         {"editing without the edit right", true, 44},
                                         {"editing without the save right", true, 45}}) {
    SCOPED_TRACE(c.name);
    HoldAll();
    // A browse step with full rights, so each case starts from the same client whatever the
    // previous one left.
    dm->GoFirst();
    GoTo("U02");
    if (c.edit) Edit();
    // The right is taken away after the edit was opened, because the edit could not begin without
    // it. For the browsing case the value 0 removes nothing.
    held.erase(c.dropped);
    std::vector<std::string> logged;
    // The sink writes into a list local to this round, so the previous sink has to be put back
    // before the round ends.
    const vcl::SoftCheckSink previous =
        vcl::SetSoftCheckSink([&logged](const std::string& line) { logged.push_back(line); });
    EXPECT_FALSE(dm->CanNewContact());
    EXPECT_FALSE(dm->CanChangeContact());
    EXPECT_FALSE(dm->NewElerhetoseg("00000000000000000000001", "x"));
    EXPECT_FALSE(dm->ModElerhetoseg("00000000000000000000001", "x", 0));
    EXPECT_FALSE(dm->DelElerhetoseg(0));
    EXPECT_EQ(4u, StoredContacts().size());
    EXPECT_EQ(5u, StoredLinks().size());
    EXPECT_EQ("beta@pelda.hu", Text(dm->Contacts()[0].ELE_ADAT));
    vcl::SetSoftCheckSink(previous);
    // Three calls were refused and three lines logged; the two questions about the buttons log
    // nothing.
    EXPECT_EQ(3u, logged.size()) << "each refusal is logged";
    if (c.edit) {
      // The edit must be closed before the next round, and the cancel needs right 46.
      held.insert(46);
      dm->DataSetCancel1Execute();
    }
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Clients, AFailingContactWriteKeepsNothingAndShowsItsBox) {
  dm->Refresh(true);
  // The counter for contacts is at its end, so the new contact gets no id and neither it nor its
  // link is written.
  ASSERT_TRUE(SeedText("database NOXKALAP\ntable NOXKALAPSYS TABLE_NAME NEXTID\nrow ELERHETOSEG 1000000000\n"));
  GoTo("U02");
  Edit();
  EXPECT_FALSE(dm->NewElerhetoseg("00000000000000000000001", "+36 30 1"));
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ(DbHandler::GetErrorText(10061) + " Új elérhetőség mentés...", Boxes()[0].caption);
  EXPECT_EQ(1u, dm->Contacts().size());
  EXPECT_EQ(4u, StoredContacts().size());
  EXPECT_EQ(5u, StoredLinks().size());

  // A contact another workplace deleted cannot be rewritten.
  vcl::MessageBoxService::Instance().Reset();
  // The deletion gets a copy, and the module goes on showing the contact that is no longer stored.
  masterdata::Elerhetoseg gone = dm->Contacts()[0];
  ASSERT_EQ(0, Db().DelRec(masterdata::kAlap, gone, TdmUgyfel::kEleRec, TdmUgyfel::kEleIdKey));
  EXPECT_FALSE(dm->ModElerhetoseg("00000000000000000000001", "új", 0));
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ(DbHandler::GetErrorText(10002) + " Elérhetőség módosítás...", Boxes()[0].caption);
  // The shown contact takes the new text only after a successful write, so here it still has the
  // old one.
  EXPECT_EQ("beta@pelda.hu", Text(dm->Contacts()[0].ELE_ADAT));
  EXPECT_FALSE(dm->DelElerhetoseg(0));
  // The second box, because the list was not reset after the failed change.
  EXPECT_EQ(DbHandler::GetErrorText(10002) + " Elérhetőség törlés...", Boxes()[1].caption);
  EXPECT_EQ(1u, dm->Contacts().size());
  EXPECT_EQ(0, Db().Depth());
}

// Enabled state of: first, prior, next, last, new, edit, save, cancel, search, new contact,
// change contact.
std::string Enabling(TdmUgyfel& dm, const bool& contactNew, const bool& contactChange) {
  // Eleven digits: nine for the actions in the order of the loop, then two for the contact
  // buttons. The order has to match the expected strings in the table of cases.
  std::string s;
  for (vcl::TAction* a : {dm.DataSetFirst1, dm.DataSetPrior1, dm.DataSetNext1, dm.DataSetLast1, dm.DataSetInsert1,
                          dm.DataSetEdit1, dm.DataSetPost1, dm.DataSetCancel1, dm.FindUgyfel1}) {
    a->Update();
    s += a->Enabled() ? '1' : '0';
  }
  dm.DataSetEdit1->Update();
  // The flags are references to the fixture's fields, so they show what the module's signal set
  // during the updates above and not the state at the time of the call.
  s += contactNew ? '1' : '0';
  s += contactChange ? '1' : '0';
  return s;
}

TEST_F(Clients, EnablingFollowsModeRightsLastResultContactsAndFilledFields) {
  dm->Refresh(true);
  struct Case {
    const char* name;
    const char* client;
    int mode;  // 1 browse, 2 edit, 3 new
    long dropped;
    const char* emptyField;  // "name", "street", "payer" or ""
    const char* expected;    // F P N L I E S C K n c
  };
  // Reading 00000011011: the browse steps, new and edit are off, save and cancel on, search off,
  // both contact buttons on. For U03 the save is off for its empty address fields and the change
  // button off for want of a contact.
  const std::vector<Case> cases = {
      {"browsing with every right", "U02", 1, 0, "", "11111100100"},
      {"browsing without first", "U02", 1, 39, "", "01111100100"},
      {"browsing without prior", "U02", 1, 40, "", "10111100100"},
      {"browsing without next", "U02", 1, 41, "", "11011100100"},
      {"browsing without last", "U02", 1, 42, "", "11101100100"},
      {"browsing without new", "U02", 1, 43, "", "11110100100"},
      {"browsing without edit", "U02", 1, 44, "", "11111000100"},
      {"browsing without search", "U02", 1, 47, "", "11111100000"},
      {"editing a client with contacts", "U02", 2, 0, "", "00000011011"},
      {"editing a client without contacts or address", "U03", 2, 0, "", "00000001010"},
      {"editing without the save right", "U02", 2, 45, "", "00000001000"},
      {"editing without the cancel right", "U02", 2, 46, "", "00000010011"},
      {"editing with an empty name", "U02", 2, 0, "name", "00000001011"},
      {"editing with an empty street", "U02", 2, 0, "street", "00000001011"},
      {"editing with no payer type", "U02", 2, 0, "payer", "00000001011"},
      {"entering a new client", "U02", 3, 0, "", "00000011000"},
      {"entering a new client with no payer type", "U02", 3, 0, "payer", "00000001000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives back the right dropped by the previous case before walking to the client, since that
    // walk needs the browse rights.
    HoldAll();
    GoTo(c.client);
    if (c.mode == 2) Edit();
    if (c.mode == 3) {
      dm->DataSetInsert1Execute();
      dm->SetInput(Typed("Új", 0));
    }
    // Takes the fields as they stand and empties at most one, so a disabled save can be traced to
    // that field.
    TdmUgyfel::FrameInput in = dm->Input();
    if (std::string(c.emptyField) == "name") in.name.clear();
    if (std::string(c.emptyField) == "street") in.street.clear();
    if (std::string(c.emptyField) == "payer") in.payerItem = -1;
    dm->SetInput(in);
    // Dropped last, after the browsing and the change of mode that might have needed it.
    held.erase(c.dropped);
    EXPECT_EQ(c.expected, Enabling(*dm, contactNew, contactChange));
    held.insert(46);
    // A browsing case has nothing to cancel; the others must return to browse mode for the next
    // walk.
    if (c.mode >= 2) dm->DataSetCancel1Execute();
  }

  // A failed end step leaves the last result: editing and new contacts wait for a browse step.
  HoldAll();
  masterdata::Ugyfel all{};
  // The loop walks a list read before the first deletion, so removing rows does not disturb it.
  for (masterdata::Ugyfel& u : StoredClients()) {
    all = u;
    ASSERT_EQ(0, Db().DelRec(masterdata::kNaplo, all, TdmUgyfel::kClientRec, TdmUgyfel::kClientById));
  }
  dm->GoFirst();
  EXPECT_EQ(10002, dm->LastResult());
  // Against the browsing case with every right, 11111100100, one digit differs: the edit is off
  // after the failed step.
  EXPECT_EQ("11111000100", Enabling(*dm, contactNew, contactChange));
}

// The handlers are called directly, as if an action had not been updated in time, so each has to
// check its rule itself.
TEST_F(Clients, HandlersRefuseWhatTheirRulesDisable) {
  dm->Refresh(true);
  GoTo("U02");
  held.erase(44);
  dm->DataSetEdit1Execute();
  EXPECT_EQ(TdmUgyfel::mdBrowse, dm->GetMode());
  HoldAll();
  Edit();
  held.erase(45);
  dm->SetInput(Typed("Nem mentett", 1));
  dm->DataSetPost1Execute();
  // A refused save leaves the edit open, so the typed values can still be saved or dropped later.
  EXPECT_EQ(TdmUgyfel::mdEdit, dm->GetMode());
  EXPECT_EQ("Béta Bt.", Text(Stored("U02")->UF_NEV));
}

}  // namespace
