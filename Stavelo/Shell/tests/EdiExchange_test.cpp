// The EDI exchange on demo stations made by the first start, with the real EDI library, the
// message-box service and the chooser driven as a user drives it: the settlement inside a real
// transaction (commit, rollback, no medium, cancelled or failed hand-over), sends and receives
// outside one, the installation road through the authority's tool, and the resend page.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "CutTexts.h"
#include "DbHandler/DbHandler.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "QelUtils/QelExcept.h"
#include "DbSchema/NOXKALAP.h"
#include "DemoFolder.h"
#include "EdiFiles.h"
#include "EdiLibrary.h"
#include "EdiMngr.h"
#include "Edihandler.h"
#include "ModuleTable.h"
#include "RunTool.h"
#include "ShellStation.h"
#include "TdmShared.h"
#include "TfrmFoglalt.h"
#include "Vcl/ListView.h"
#include "Vcl/MessageBox.h"
#include "Vcl/SelectDirectory.h"
#include "Vcl/Text.h"
#include "dm_Resend.h"
#include "fra_Resend.h"
#include "frm_AskEdi.h"
#include "frm_Setup.h"
#include "u_MsgHnd.h"

namespace ediexchange_test {

namespace fs = std::filesystem;
using demotest::DemoFolder;
using demotest::Login;

// Collects the names of the .dat and .env entries of one folder. The error_code form of the
// iterator gives an empty list, not an exception, when the folder cannot be opened, and a folder
// with such an ending is listed like a file. Directory order is unspecified, so the names are
// sorted and whole lists can be compared.
std::vector<std::string> DatFiles(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".dat" || e.path().extension() == ".env") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Presses a button of the chooser once it is shown; records whether it ever was shown and
// whether the busy window stood beside it.
class ChooserHand {
public:
  // The hand has to exist before the call that opens the chooser, because the click comes from a
  // timer tick while that call is still running. Its scope ends the polling, so two hands never
  // compete for one chooser. Only the pointer to the button name is kept; the tests pass literals.
  explicit ChooserHand(const char* button) : button_(button) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // Ticks before the chooser exists, or while it is hidden, do nothing and leave the polling
      // running.
      if (frmAskEdi == nullptr || !frmAskEdi->isVisible()) return;
      shown_ = true;
      // Sampled before the click, because the click may close the chooser. The or keeps an earlier
      // sighting when a later tick no longer sees the busy window.
      busyBeside_ = busyBeside_ || (frmFoglalt != nullptr && frmFoglalt->isVisible());
      // The button is found by its object name. With no match nothing is clicked, though the
      // chooser already counts as shown.
      if (auto* b = frmAskEdi->findChild<QPushButton*>(button_)) b->click();
    });
    timer_.start(5);
  }
  bool Shown() const { return shown_; }
  bool BusyBeside() const { return busyBeside_; }

private:
  const char* button_;
  QTimer timer_;
  bool shown_ = false;
  bool busyBeside_ = false;
};

// Gives each test its own demo folder, login and shared data module. The station is built by Start
// and not by SetUp, so that a test can choose a station with or without partner rows; the helpers
// that use dm need Start first.
class EdiExchange : public ::testing::Test {
protected:
  void SetUp() override { vcl::MessageBoxService::Instance().Reset(); }
  void Start(bool partners = true) {
    // Has to be set before the demo starts, since that first start creates the data.
    if (!partners) demo.Env().Set("STAVELO_DEMO_WITHOUT_PARTNERS", "1");
    ASSERT_EQ(FirstStart::Outcome::Created, demo.Start());
    login = std::make_unique<Login>("ADMIN", demotest::kPassword);
    ASSERT_NE(0, login->Connection());
    demo.Env().Set(edi::kLibraryVariable, EDI_TEST_LIBRARY);
    demo.Env().Set(TdmShared::kEdiLibraryVariable, EDI_TEST_LIBRARY);
    // Drops the function table of an earlier test, so that the binding below starts from an empty
    // one.
    edi::SetFunctions({});
    std::string error;
    ASSERT_TRUE(edi::BindLibrary(error)) << error;
    shelltest::ResetModuleTable();
    dm = std::make_unique<TdmShared>();
    ASSERT_TRUE(dm->Init());
    dm->SetUserName("ADMIN");
    // The order matters: the connection comes from the login, the databases open on it, and the
    // rights are then loaded for the same login's user.
    dm->InitDatabase(login->Connection());
    ASSERT_EQ(0, dm->OpenDatabases());
    ASSERT_TRUE(dm->InitRights(login->UserId()));
    // The handler comes before the manager: the EdiManager constructor throws when the global
    // messageHandler is null.
    messageHandler = new MessageHandler();
    // Names the section and key of the recipient, the same "EMail" entry that a test empties later
    // to make the mail fail.
    messageHandler->SetKey("Edi", "EMail", "", true);
    ediManager = new EdiManager(true);
    EdiHandlerEx::SetReportViewer(
        [this](const std::string& title, const std::string& text) { reports.push_back(title + "|" + text); });
    // A second reset, after the one in SetUp: boxes shown while the station was starting must not
    // count in a test that expects none or exactly one.
    vcl::MessageBoxService::Instance().Reset();
  }
  // Takes the station down in reverse order: the manager before the message handler, and the data
  // module before the login whose connection it uses. The viewer is removed first because it
  // captures this fixture, which does not outlive the test.
  void TearDown() override {
    EdiHandlerEx::SetReportViewer(nullptr);
    vcl::SetDirectoryChooser({});
    delete ediManager;
    delete messageHandler;
    messageHandler = nullptr;
    dm.reset();
    login.reset();
    ModuleTable::Instance().ClearAll();
    edi::SetFunctions({});
  }
  std::string Data(const std::string& rel) const { return demo.DataDir() + "/" + rel; }
  // Saves at once, so the value is also in the ini file and not just in the handler's memory.
  void Set(const char* key, const std::string& value) {
    dm->GetIniHandler()->SetValue("Edi", key, value);
    dm->GetIniHandler()->Save();
  }
  // Opens a fresh EdiFiles at each call, so the list shows what is stored now and nothing kept
  // from an earlier call.
  std::vector<MsgStoreType> Stored() {
    EdiFiles files;
    files.Open(dm->GetIniHandler(), dm->GetDbDescMap());
    std::vector<MsgStoreType> list;
    files.ListMessages('A', 'O', list);
    return list;
  }
  // A row of the test inside the transaction.
  int NewTestRow() {
    // The row starts zeroed, so the bytes behind the copied key and text are zero; the copies
    // below bring no terminator of their own.
    dbs::noxkalap::INFORMATION row{};
    std::memcpy(row.INF_ID, "00000000000000000000777", 23);
    std::memcpy(row.INF_DATA, "teszt", 5);
    return dm->GetDbHandler()->NewRec(21, row, dbs::noxkalap::INFORMATION::kRecNo);
  }
  // Looks for the key that NewTestRow writes, so the two literals must stay equal. Any code other
  // than 0 counts as not there, a failed read included.
  bool TestRowThere() {
    dbs::noxkalap::INFORMATION row{};
    std::memcpy(row.INF_ID, "00000000000000000000777", 23);
    return dm->GetDbHandler()->FindRec(21, row, dbs::noxkalap::INFORMATION::kRecNo,
                                       dbs::noxkalap::INFORMATION::Fld::INF_ID) == 0;
  }

  // Declared first and therefore destroyed last, after the objects that work on the database in
  // this folder.
  DemoFolder demo;
  std::unique_ptr<Login> login;
  std::unique_ptr<TdmShared> dm;
  std::vector<std::string> reports;
};

// Runs both ends of a transaction on one station. The counts carry over: the commit leaves one
// stored message and one handed-over file, so after the rollback both must still be one, not zero.
TEST_F(EdiExchange, ASettlementCommittedIsHandedOverAfterTheCommitAndARollbackDeletesItsFile) {
  Start();
  {
    // Alive from before the transaction, so a chooser opened too early, inside SendSettlement,
    // would be caught by the check before the commit.
    ChooserHand hand("btnFloppy");
    ASSERT_EQ(0, dm->BeginTransaction("Elszamolas"));
    ASSERT_EQ(0, NewTestRow());
    ASSERT_TRUE(ediManager->SendSettlement({"N0001", "N0002"}));
    // Inside: the message waits in the out folder, no chooser yet.
    EXPECT_EQ(1u, DatFiles(Data("edi/out")).size());
    EXPECT_FALSE(hand.Shown());
    // The commit and the hand-over both happen in this call, which is why the chooser has been
    // shown by the time it returns.
    ASSERT_EQ(0, dm->EndTransaction(true));
    EXPECT_TRUE(hand.Shown());
    EXPECT_FALSE(hand.BusyBeside());
  }
  EXPECT_TRUE(DatFiles(Data("edi/out")).empty());
  const std::vector<std::string> handed = DatFiles(Data("edi/lemez-ki"));
  ASSERT_EQ(1u, handed.size());
  EXPECT_TRUE(TestRowThere());
  ASSERT_EQ(1u, Stored().size());
  // The stored message keeps the name of the file that was handed over; the resend page depends on
  // that link to find it again.
  EXPECT_EQ(handed[0], Stored()[0].FileName);
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());

  // A rollback: the file goes, no message is stored, no chooser.
  ChooserHand hand("btnFloppy");
  ASSERT_EQ(0, dm->BeginTransaction("Elszamolas"));
  ASSERT_TRUE(ediManager->SendSettlement({"N0003"}));
  EXPECT_EQ(1u, DatFiles(Data("edi/out")).size());
  dm->EndTransaction(false);
  EXPECT_TRUE(DatFiles(Data("edi/out")).empty());
  EXPECT_EQ(1u, Stored().size());
  EXPECT_EQ(1u, DatFiles(Data("edi/lemez-ki")).size());
  EXPECT_FALSE(hand.Shown());
}

// With both media disabled there is nothing to choose, so SendSettlement returns false inside the
// transaction. Its message is held back until the transaction has ended, since a box waits for the
// user and would keep the transaction open.
TEST_F(EdiExchange, WithoutAUsableMediumTheSettlementFailsAndItsBoxComesAfterTheRollback) {
  Start();
  Set("BtnFloppy", "disable");
  Set("BtnEMail", "disable");
  ASSERT_EQ(0, dm->BeginTransaction("Elszamolas"));
  EXPECT_FALSE(ediManager->SendSettlement({"N0001"}));
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
  dm->EndTransaction(false);
  ASSERT_EQ(1u, vcl::MessageBoxService::Instance().Records().size());
  EXPECT_EQ("Nincs választható kimeneti eszköz!\r\nÜzenet nem küldhető!",
            vcl::MessageBoxService::Instance().Records()[0].text);
  EXPECT_TRUE(DatFiles(Data("edi/out")).empty());
  EXPECT_TRUE(Stored().empty());
}

// Once the commit is done, a failed hand-over can no longer undo it: EndTransaction still returns
// 0, the message stays stored and its file stays in the out folder. The two cases run on one
// station, so the second finds the first one's file still there.
TEST_F(EdiExchange, ACancelledChooserOrAFailedHandOverAfterTheCommitKeepTheLogsSettledAndTheFileForResending) {
  Start();
  struct Case {
    const char* name;
    const char* button;
    bool blockTarget;  // a folder stands where the copy would go
  };
  const std::vector<Case> cases = {{"cancelled", "btnCancel", false}, {"unwritable stick", "btnFloppy", true}};
  size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::MessageBoxService::Instance().Reset();
    if (c.blockTarget) {
      // The library names its next file after the next message number.
      char name[64];
      // In the second pass sent is 1, so the name is VORDAE_000000002.dat. A folder of that name
      // in the target makes the copy fail.
      std::snprintf(name, sizeof name, "VORDAE_%09zu.dat", sent + 1);
      fs::create_directories(Data("edi/lemez-ki/") + name);
    }
    ChooserHand hand(c.button);
    ASSERT_EQ(0, dm->BeginTransaction("Elszamolas"));
    ASSERT_TRUE(ediManager->SendSettlement({"N0001"}));
    ASSERT_EQ(0, dm->EndTransaction(true));
    ++sent;
    EXPECT_TRUE(hand.Shown());
    // Counts up with the passes, 1 and then 2, because neither file leaves the out folder.
    EXPECT_EQ(sent, DatFiles(Data("edi/out")).size());
    EXPECT_EQ(sent, Stored().size());
    const auto& boxes = vcl::MessageBoxService::Instance().Records();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ("Edi feldolgozás", boxes.back().caption);
    // Position 0 means the text begins with the fixed sentence; whatever follows it is left open.
    EXPECT_EQ(0u, boxes.back().text.find(EdiManager::kNotHandedOver)) << boxes.back().text;
  }
  // Both messages wait on the resend page, the newest on top.
  TfraResend frame;
  TdmResend resend;
  // The frame has to be set before Init, which fills its lists.
  resend.SetFrame(&frame);
  ASSERT_TRUE(resend.Init(false));
  ASSERT_EQ(2, frame.lvUzenetek->ItemCount());
  EXPECT_EQ("2", frame.lvUzenetek->Caption(0));
  EXPECT_EQ("Napló elszámolás", frame.lvUzenetek->SubItem(0, 1));
  // Init selects the top row by itself, and that selection is what fills the log numbers checked
  // below.
  EXPECT_EQ(0, frame.lvUzenetek->ItemIndex());
  ASSERT_EQ(1, frame.lvNaploszam->ItemCount());
  EXPECT_EQ("N0001", frame.lvNaploszam->Caption(0));
}

// Three sends in a row share one message counter across both kinds of message: the settlement
// takes 1, the installation request 2 and the last settlement 3, which explains the numbers in the
// expected file names.
TEST_F(EdiExchange, OutsideATransactionOnlyThisSendsFilesAreHandedOverAndEnveloped) {
  Start();
  // Floppy: no envelope.
  {
    ChooserHand hand("btnFloppy");
    EXPECT_TRUE(ediManager->SendSettlement({"N0001"}));
  }
  EXPECT_EQ(1u, DatFiles(Data("edi/lemez-ki")).size());
  EXPECT_TRUE(DatFiles(Data("edi/out")).empty());
  // E-mail beside two older files: only the new one gets an envelope.
  for (const char* old : {"REGI_1.dat", "REGI_2.dat"}) std::ofstream(Data("edi/email-ki/") + old) << "x";
  {
    ChooserHand hand("btnMail");
    EXPECT_TRUE(ediManager->SendInstallRequest());
  }
  EXPECT_EQ((std::vector<std::string>{"REGI_1.dat", "REGI_2.dat", "VORDAT_000000002.dat", "VORDAT_000000002.env"}),
            DatFiles(Data("edi/email-ki")));
  // An empty recipient fails after the copy.
  Set("EMail", "");
  {
    ChooserHand hand("btnMail");
    // The send reports failure although the .dat has already been copied: the missing recipient
    // stops only the envelope, so the folder holds number 3 without its .env.
    EXPECT_FALSE(ediManager->SendSettlement({"N0002"}));
  }
  EXPECT_EQ(MessageHandler::kNoRecipient, ediManager->GetLastError());
  const std::vector<std::string> mail = DatFiles(Data("edi/email-ki"));
  EXPECT_EQ(1, std::count(mail.begin(), mail.end(), std::string("VORDAE_000000003.dat")));
  EXPECT_EQ(0, std::count(mail.begin(), mail.end(), std::string("VORDAE_000000003.env")));
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ("Edi feldolgozás", boxes.back().caption);
}

TEST_F(EdiExchange, ReceivingMovesTheFilesInBeforeTheLibraryAndCallsItAlsoWithNone) {
  Start();
  {
    ChooserHand hand("btnFloppy");
    // An empty in-folder is no failure: Receive returns true, shows one box and produces no
    // report.
    EXPECT_TRUE(ediManager->Receive());
  }
  EXPECT_TRUE(reports.empty());
  // An empty in-folder says so.
  ASSERT_EQ(1u, vcl::MessageBoxService::Instance().Records().size());
  EXPECT_NE(std::string::npos, vcl::MessageBoxService::Instance().Records()[0].text.find("nincs beolvasható üzenet"));
  vcl::MessageBoxService::Instance().Reset();
  // The library's report comes after the busy window has gone.
  bool busyBehindReport = false;
  // Replaces the viewer set by Start, because this one must also look at the busy window at the
  // moment the report arrives. It refers to a local variable, so it may not be called after this
  // test; TearDown removes it.
  EdiHandlerEx::SetReportViewer([this, &busyBehindReport](const std::string& title, const std::string& text) {
    busyBehindReport = busyBehindReport || (frmFoglalt != nullptr && frmFoglalt->isVisible());
    reports.push_back(title + "|" + text);
  });
  // The temporary stream closes at the end of the statement, so the file is complete before
  // Receive moves it.
  std::ofstream(Data("edi/lemez-be/ROSSZ.dat")) << "nem uzenet\r\n";
  {
    ChooserHand hand("btnFloppy");
    EXPECT_FALSE(ediManager->Receive());
  }
  EXPECT_TRUE(DatFiles(Data("edi/lemez-be")).empty());
  // The unreadable file is not lost: it leaves the floppy folder and ends up in the folder for
  // faulty messages.
  EXPECT_TRUE(fs::exists(Data("edi/in/hibas/ROSSZ.dat")));
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ(0u, reports[0].find("Üzenetek beolvasása|"));
  EXPECT_FALSE(busyBehindReport);
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ("Edi fogadás", boxes.back().caption);
}

// Walks the whole installation: the request goes out to the floppy folder, the authority's tool
// turns it into a reply, and reading that reply brings the partner rows. The request alone accepts
// the dialog but leaves the partner data absent.
TEST_F(EdiExchange, AStationWithoutPartnerRowsGoesFromRequestThroughTheAuthoritysReplyToItsStart) {
  Start(false);
  {
    TfrmSetupMsg dialog;
    EXPECT_FALSE(dialog.PartnerDataPresent());
    ChooserHand hand("btnFloppy");
    // The handler is called directly and the dialog is never run, so result() tells whether the
    // handler accepted it.
    dialog.btnGenClick();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_FALSE(dialog.PartnerDataPresent());
  }
  const std::vector<std::string> requests = DatFiles(Data("edi/lemez-ki"));
  ASSERT_EQ(1u, requests.size());
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Kérelem generálása sikeresen megtörtént.", boxes[0].text);

  // The authority answers with its tool; the reply is read from the floppy folder.
  const std::string card = Data("card.txt");
  shelltest::WriteStationCard(card);
  std::string out;
  // The tool writes its reply straight into the floppy in-folder, where the dialog's receive picks
  // it up.
  ASSERT_EQ(0, qeltest::RunCapturing(
                   HALCOR_PEER_TOOL,
                   {"reply", Data("edi/lemez-ki/" + requests[0]), "--card", card, "--out", Data("edi/lemez-be")}, out))
      << out;
  vcl::MessageBoxService::Instance().Reset();
  TfrmSetupMsg dialog;
  ChooserHand hand("btnFloppy");
  dialog.btnValaszClick();
  EXPECT_TRUE(dialog.PartnerDataPresent());
  EXPECT_EQ(QDialog::Accepted, dialog.result());
  ASSERT_EQ(1u, vcl::MessageBoxService::Instance().Records().size());
  EXPECT_EQ("Válaszüzenet feldolgozása sikeresen megtörtént.", vcl::MessageBoxService::Instance().Records()[0].text);
  EXPECT_EQ(1u, reports.size());
}

TEST_F(EdiExchange, TheResendPageListsNewestFirstShowsLogNumbersAndWritesTheStoredFileAgainWithoutEnvelope) {
  Start();
  // Each pass needs its own hand, since every send opens the chooser anew. The messages get the
  // numbers 1 to 3, the last one holding N4.
  for (const std::vector<std::string>& lines : std::vector<std::vector<std::string>>{{"N1"}, {"N2", "N3"}, {"N4"}}) {
    ChooserHand hand("btnFloppy");
    ASSERT_TRUE(ediManager->SendSettlement(lines));
  }
  TfraResend frame;
  TdmResend resend;
  resend.SetFrame(&frame);
  ASSERT_TRUE(resend.Init(false));
  ASSERT_EQ(3, frame.lvUzenetek->ItemCount());
  EXPECT_EQ((std::vector<std::string>{"3", "2", "1"}),
            (std::vector<std::string>{frame.lvUzenetek->Caption(0), frame.lvUzenetek->Caption(1),
                                      frame.lvUzenetek->Caption(2)}));
  EXPECT_EQ(0, frame.lvUzenetek->ItemIndex());
  ASSERT_EQ(1, frame.lvNaploszam->ItemCount());
  EXPECT_EQ("N4", frame.lvNaploszam->Caption(0));
  EXPECT_EQ("Napló elszámolás", frame.lvUzenetek->SubItem(0, 1));
  EXPECT_EQ("Telepítés kérelem", resend.TypeName('T'));
  EXPECT_EQ("", resend.TypeName('Z'));
  EXPECT_EQ("Próba Telephely", vcl::FromQt(frame.eTelephNev->text()));
  EXPECT_EQ("D0001T0001", vcl::FromQt(frame.eTelephAzon->text()));
  // The update handler is called by hand, so that the state of the action does not depend on when
  // the program would refresh it.
  resend.aResendUpdate(resend.aResend);
  EXPECT_TRUE(resend.aResend->Enabled());

  // The library's text, split at every "%", empty tokens left out; its failure shows its own text.
  const EdiFunctions real = edi::Functions();
  // A copy of the real table in which single functions are replaced; the others still reach the
  // library. The real table is put back afterwards, as the later sends need it.
  EdiFunctions recording = real;
  recording.GetNaploszam = [](int32_t, char* buffer, int32_t size) -> int32_t {
    // Splits into 11, 22, an empty token, 33 and an empty token; the empty ones go, so three rows
    // remain and the third is 33.
    std::snprintf(buffer, static_cast<size_t>(size), "%s", "11%22%%33%");
    return 0;
  };
  edi::SetFunctions(recording);
  // Selecting another row makes the page ask for the log numbers again, now through the replaced
  // function. Row 0 was already selected, so the index has to change.
  frame.lvUzenetek->SetItemIndex(1);
  ASSERT_EQ(3, frame.lvNaploszam->ItemCount());
  EXPECT_EQ("33", frame.lvNaploszam->Caption(2));
  // Any code but 0 has to lead to the library's error text, which the next replacement supplies.
  recording.GetNaploszam = [](int32_t, char*, int32_t) -> int32_t { return 10002; };
  recording.EdiErrText = [](char* buffer, int32_t size) -> int32_t {
    std::snprintf(buffer, static_cast<size_t>(size), "%s", "Nincs ilyen üzenet");
    return 0;
  };
  edi::SetFunctions(recording);
  vcl::MessageBoxService::Instance().Reset();
  frame.lvUzenetek->SetItemIndex(2);
  // The three numbers of the row selected before are gone, so a failed lookup never leaves another
  // message's numbers on view.
  EXPECT_EQ(0, frame.lvNaploszam->ItemCount());
  ASSERT_EQ(1u, vcl::MessageBoxService::Instance().Records().size());
  EXPECT_EQ("Naplószám keresés hiba", vcl::MessageBoxService::Instance().Records()[0].caption);
  EXPECT_EQ("Nincs ilyen üzenet", vcl::MessageBoxService::Instance().Records()[0].text);
  edi::SetFunctions(real);

  // Deselecting clears the log numbers and disables the resend.
  frame.lvUzenetek->SetItemIndex(-1);
  EXPECT_EQ(0, frame.lvNaploszam->ItemCount());
  resend.aResendUpdate(resend.aResend);
  EXPECT_FALSE(resend.aResend->Enabled());

  // The e-mail resend replaces a read-only namesake and writes no envelope.
  frame.lvUzenetek->SetItemIndex(0);
  // Listed() runs in the order of the rows, so entry 0 belongs to the selected top row.
  const std::string name = resend.Listed()[0].FileName;
  const std::string target = Data("edi/email-ki/") + name;
  std::ofstream(target) << "regi";
  ::chmod(target.c_str(), 0400);
  vcl::MessageBoxService::Instance().Reset();
  {
    ChooserHand hand("btnMail");
    resend.aResendExecute(resend.aResend);
  }
  // Compares the resent file byte by byte with the copy from the first send, so the old content
  // "regi" must be fully replaced.
  std::ifstream sent(Data("edi/lemez-ki/") + name, std::ios::binary), again(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(sent), {}),
            std::string(std::istreambuf_iterator<char>(again), {}));
  EXPECT_EQ((std::vector<std::string>{name}), DatFiles(Data("edi/email-ki")));
  ASSERT_EQ(1u, vcl::MessageBoxService::Instance().Records().size());
  EXPECT_EQ("Az üzenet létrehozása sikeresen befejeződött.", vcl::MessageBoxService::Instance().Records()[0].text);

  // A message stored in between is on top the next time.
  {
    ChooserHand hand("btnFloppy");
    ASSERT_TRUE(ediManager->SendSettlement({"N5"}));
  }
  ASSERT_TRUE(resend.Init(false));
  // Three first sends and the new one make four: the resend in between wrote a file but stored no
  // message of its own.
  ASSERT_EQ(4, frame.lvUzenetek->ItemCount());
  EXPECT_EQ("4", frame.lvUzenetek->Caption(0));

  // A user without right 86 never gets the resend, also with a row selected; running it anyway
  // asks the right again.
  dm->Rights().Load(&dm->GetDbDescMap(), 999, false, 0);
  ASSERT_FALSE(dm->Rights().HasRight(86));
  // The row is still selected, so only the missing right can disable the action.
  EXPECT_EQ(0, frame.lvUzenetek->ItemIndex());
  resend.aResendUpdate(resend.aResend);
  EXPECT_FALSE(resend.aResend->Enabled());
  ChooserHand hand("btnMail");
  // Called directly, past the disabled action. No chooser may open, which shows that the right is
  // checked in the execution as well.
  resend.aResendExecute(resend.aResend);
  EXPECT_FALSE(hand.Shown());
}

// Without partner rows Init returns false and shows no box, as the single box counted at the end
// comes from the settlement. The medium is chosen first and the library refuses afterwards, so the
// chooser does appear although nothing is written.
TEST_F(EdiExchange, WithoutPartnerRowsTheResendPageStaysEmptyAndASettlementFailsWithTheLibrarysText) {
  Start(false);
  TfraResend frame;
  TdmResend resend;
  resend.SetFrame(&frame);
  EXPECT_FALSE(resend.Init(false));
  EXPECT_EQ(0, frame.lvUzenetek->ItemCount());
  EXPECT_EQ("", vcl::FromQt(frame.eTelephNev->text()));

  ChooserHand hand("btnFloppy");
  EXPECT_FALSE(ediManager->SendSettlement({"N1"}));
  EXPECT_TRUE(hand.Shown());
  EXPECT_FALSE(hand.BusyBeside());
  EXPECT_FALSE(ediManager->GetLastError().empty());
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Edi feldolgozás", boxes[0].caption);
  EXPECT_EQ(ediManager->GetLastError(), boxes[0].text);
  EXPECT_TRUE(DatFiles(Data("edi/lemez-ki")).empty());
}

// A read of the page's rows that fails, rather than finding nothing, is shown under "Adatbázis
// hiba" with the handler's text, refused or fatal, at the first partner or the authority row;
// the page stays empty and opens again once the reads work.
TEST_F(EdiExchange, AFailedReadOfTheResendPageIsShownAsADatabaseError) {
  Start();
  // The switch is looked up in the database library that is already loaded, so it acts on the same
  // reads the page makes.
  auto* failRead = reinterpret_cast<QelDbFn_FailNthRead*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthRead"));
  ASSERT_NE(nullptr, failRead) << "the library has no failure switch";
  TfraResend frame;
  TdmResend resend;
  resend.SetFrame(&frame);
  struct Case {
    const char* name;
    int nth;
    int code;
  };
  for (const Case& c : {Case{"the site partner, busy", 1, 10054}, Case{"the site partner, a read error", 1, 10011},
                        Case{"the authority row, a read error", 3, 10011}}) {
    SCOPED_TRACE(c.name);
    vcl::MessageBoxService::Instance().Reset();
    // Armed just before Init, so the counting begins with the page's own reads: 1 hits the site
    // partner and 3 the authority row.
    ASSERT_EQ(0, failRead(login->Connection(), c.nth, c.code));
    EXPECT_FALSE(resend.Init(false));
    // Switches the failure off again, so it cannot strike the checks or the next case.
    ASSERT_EQ(0, failRead(login->Connection(), 0, 0));
    const auto& boxes = vcl::MessageBoxService::Instance().Records();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Adatbázis hiba", boxes[0].caption);
    EXPECT_EQ(DbHandler::GetErrorText(c.code), boxes[0].text);
    EXPECT_EQ(0, frame.lvUzenetek->ItemCount());
    EXPECT_EQ("", vcl::FromQt(frame.eTelephNev->text()));
    // Even the read error leaves the handler usable; otherwise the last Init, on the same page and
    // connection, could not succeed.
    EXPECT_FALSE(dm->GetDbHandler()->IsDisabled());
  }
  vcl::MessageBoxService::Instance().Reset();
  EXPECT_TRUE(resend.Init(false));
  EXPECT_EQ("Próba Telephely", vcl::FromQt(frame.eTelephNev->text()));
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
}

TEST_F(EdiExchange, AMissingFolderKeyIsShownUnderKonyvtarValasztasAndNoMessageHandlerMakesNoManager) {
  Start();
  dm->GetIniHandler()->DeleteKey("Edi", "EMailOut");
  dm->GetIniHandler()->Save();
  // A marker value: a failed choice must leave the caller's folder untouched.
  std::string folder = "valtozatlan";
  EXPECT_FALSE(ediManager->ChooseMedium(false, folder, nullptr));
  EXPECT_EQ("valtozatlan", folder);
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Könyvtár választás", boxes[0].caption);
  // The error comes before the chooser is made, so no window exists afterwards.
  EXPECT_EQ(nullptr, frmAskEdi);

  // The pointer is kept and put back at the end, because TearDown deletes the handler through this
  // global.
  MessageHandler* kept = messageHandler;
  messageHandler = nullptr;
  try {
    EdiManager manager(true);
    ADD_FAILURE() << "made";
  } catch (const QelExceptBaseArg& e) {
    // The exception carries code 8, and its one argument names the missing object.
    EXPECT_EQ(8, e.GetCode());
    ASSERT_EQ(1u, e.GetArgs().size());
    EXPECT_EQ("MessageHandler", e.GetArgs()[0]);
  }
  messageHandler = kept;
}

TEST_F(EdiExchange, TheInstallationDialogStaysOpenAfterACancelledChoiceOrAFailedReplyAndIsNotNeededWithPartners) {
  Start(false);
  TfrmSetupMsg dialog;
  // Its whole text and every caption show in the program's font.
  dialog.show();
  // The texts are measured only after the window is exposed, when layout and fonts have taken
  // effect.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const std::vector<std::string> cut = qeltest::CutTexts(&dialog, "frmSetupMsg");
  EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
  {
    ChooserHand hand("btnCancel");
    dialog.btnGenClick();
    EXPECT_TRUE(hand.Shown());
  }
  // The same dialog object goes through both attempts, so it must still be unaccepted here for the
  // later check to mean anything.
  EXPECT_NE(QDialog::Accepted, dialog.result());
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
  std::ofstream(Data("edi/lemez-be/ROSSZ.dat")) << "nem uzenet\r\n";
  {
    ChooserHand hand("btnFloppy");
    dialog.btnValaszClick();
  }
  EXPECT_NE(QDialog::Accepted, dialog.result());
  EXPECT_FALSE(dialog.PartnerDataPresent());
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  // One box for both attempts: the cancelled choice is silent, and only the faulty reply is
  // reported.
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Edi fogadás", boxes[0].caption);
  EXPECT_EQ(std::string(TfrmSetupMsg::kInstruction), vcl::FromQt(dialog.Label1->text()));
}

}  // namespace ediexchange_test
