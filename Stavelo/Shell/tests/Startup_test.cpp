// The start-up sequence of the main window on fresh stations: the login cancelled, rights that
// cannot load, the database opening, the schema version row, the server clock, the installation
// gate, and services of other subsystems called in their place when their rows are filled.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "DbSchema/NOXKALAP.h"
#include "EdiMngr.h"
#include "frm_Setup.h"
#include "u_MsgHnd.h"
#include "DbHandler/DbHandler.h"
#include "DbHandler/SchemaVersion.h"
#include "ModuleTable.h"
#include "Raktardatamodule.h"
#include "ShellStation.h"
#include "ShellWindowTest.h"
#include "StaveloEntry.h"
#include "TdmBill.h"
#include "TdmShared.h"
#include "TdmStatNox.h"
#include "TdmNaploPrint.h"
#include "TfrmIglapSearch.h"
#include "TfrmNaploPrint.h"
#include "TfrmSzamBizPrintView.h"
#include "TfrmTanPrintView.h"
#include "TfrmStaveloM.h"
#include "QelCliStl/CliNotifier.h"
#include "Vcl/Application.h"
#include "Vcl/MessageBox.h"
#include "Vcl/TRdmLogin.h"
#include "Vcl/Text.h"

using namespace shelltest;
using Boxed = std::vector<std::pair<std::string, std::string>>;

namespace {

// Runs the program's start-up against stations seeded for one case at a time, through the
// fixture's Create() or, where the whole run matters, through StaveloEntry with Start, Run and
// Finish in that order. Seeds, login answers, faults and module-table rows must be in place before
// the start, because the start-up reads them as it goes. The outcome is read from Terminated() and
// ClosePosted(), the recorded boxes and the stored rows. A test that starts more than once
// releases the window, then the data module, and queues a new login answer.
const uint32_t kNow = Utc(2024, 3, 1, 10, 0, 0);

// The clock member makes the server answer kNow from the fixture's construction on; the station is
// left to the test, because its seeds differ.
class StartUp : public ShellWindowTest {
protected:
  // A station with the first user's rights and the partner rows (unless left out).
  void MakeStation(std::vector<std::string> seeds = {}, bool partner = true) {
    seeds.push_back(RightsSeed({3}));
    seeds.push_back(EmployeesSeed());
    if (partner) seeds.push_back(PartnerSeed());
    // The old station restores the environment it changed before the new one sets it.
    station.reset();
    station = std::make_unique<ShellStation>(seeds);
    // One answer serves one login; a further Create() on the same station needs another
    // ScriptLogin().
    station->ScriptLogin();
  }
  // Whether the start-up went on to its end.
  bool Completed() const { return !main->Terminated() && !main->ClosePosted(); }
  // Reads through the program's own handler and by the id that SchemaSeed() writes, so a row the
  // program appended is found just when it has this id too.
  std::string SchemaData() {
    dbs::noxkalap::INFORMATION row{};
    std::strcpy(row.INF_ID, "00000000000000000000001");
    if (dm->GetDbHandler()->FindRec(21, row, dbs::noxkalap::INFORMATION::kRecNo, 41000) != 0) return "(none)";
    return row.INF_DATA;
  }

  FixedClock clock{kNow};
};

TEST_F(StartUp, ACancelledLoginShowsTheMessageTwiceAndEndsWithoutTheMainWindow) {
  station = std::make_unique<ShellStation>();
  station->ScriptLogin(true);
  StaveloEntry entry;
  entry.Start();
  ASSERT_NE(nullptr, entry.MainWindow());
  EXPECT_TRUE(entry.MainWindow()->Terminated());
  // Run() is called although the start has failed, as in a normal run: it has to return without
  // showing the window.
  entry.Run();
  EXPECT_FALSE(entry.MainWindow()->isVisible());
  const std::string text = "Bejelentkezés megszakítva. A program leáll.";
  EXPECT_EQ(Boxed({{"Információ", text}, {"Inicializációs hiba", text}}), Boxes());
  EXPECT_EQ(1, station->Dialog().shows);
  entry.Finish();
  EXPECT_EQ(nullptr, frmStaveloM);
  EXPECT_EQ(nullptr, dmShared);
  EXPECT_EQ(nullptr, dmStatNox);
  EXPECT_EQ(nullptr, frmTanPrintView);
  EXPECT_EQ(nullptr, dmNaploPrint);
  EXPECT_EQ(nullptr, frmNaploPrint);
  EXPECT_EQ(nullptr, frmSzamBizPrintView);
  EXPECT_EQ(nullptr, dmRaktar);
}

// The program's login dialog and message boxes: a wrong password and an unknown user each show
// the client layer's text in one topmost box and the dialog comes again.
TEST_F(StartUp, AWrongPasswordOrAnUnknownUserIsToldInOneBoxAndTheDialogComesAgain) {
  TRdmLogin::Register();
  station = std::make_unique<ShellStation>();
  station->Dialog().answers.push_back({true, clitest::kAdminName, "ROSSZJELSZO", "STAVELO"});
  station->Dialog().answers.push_back({true, "NINCSILYEN", clitest::kAdminPassword, "STAVELO"});
  // The cancelled third answer ends the round of retries, which makes three shows of the dialog.
  station->ScriptLogin(true);
  StaveloEntry entry;
  entry.Start();
  entry.Run();
  SetCliNotifier(nullptr);
  const std::string cancelled = "Bejelentkezés megszakítva. A program leáll.";
  EXPECT_EQ(Boxed({{"Hiba", "Nem megfelelő jelszó!"},
                   {"Hiba", "Ismeretlen felhasználónév!"},
                   {"Információ", cancelled},
                   {"Inicializációs hiba", cancelled}}),
            Boxes());
  // Stops here with fewer than two records, since the loop below reads elements 0 and 1.
  ASSERT_GE(vcl::MessageBoxService::Instance().Records().size(), 2u);
  for (size_t i = 0; i < 2; ++i)
    EXPECT_TRUE(vcl::MessageBoxService::Instance().Records()[i].flags & vcl::MB_TOPMOST) << i;
  EXPECT_EQ(3, station->Dialog().shows);
  entry.Finish();
}

TEST_F(StartUp, RightsThatCannotLoadStopTheProgramWithTheirMessageTwice) {
  MakeStation();
  {
    // The block ends the fault right after the start, so the real list function is back before
    // anything else runs.
    RightsFault fault;
    Create();
  }
  EXPECT_TRUE(main->Terminated());
  const std::string text = "Jogosultság-alrendszer inicializálása sikertelen. A program leáll.";
  EXPECT_EQ(Boxed({{"Információ", text}, {"Inicializációs hiba", text}}), Boxes());
}

TEST_F(StartUp, AFailedOpeningOfTheMasterDataShowsOnlyTheCodePostsACloseAndBuildsNoFrame) {
  struct Case {
    const char* name;
    int code;
    Boxed boxes;
    uint32_t flags;
  };
  // The two codes take different ways: 10054 comes back as a result and is shown as its number
  // with the error icon, 10017 is raised and shown as the handler's text without an icon.
  const std::vector<Case> cases = {
      {"a code the handler returns: its number", 10054, {{"Adatbázis hiba", "10054"}}, vcl::MB_OK | vcl::MB_ICONERROR},
      {"a fatal code the handler raises: its text",
       10017,
       {{"Adatbázis hiba", DbHandler::GetErrorText(10017)}},
       vcl::MB_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main.reset();
    dm.reset();
    MakeStation();
    {
      OpenFault fault(21, c.code);
      Create();
      // Just 21 was asked: the first failed opening keeps 22 and 23 from being tried.
      EXPECT_EQ(std::vector<int>({21}), OpenFault::Asked());
    }
    EXPECT_EQ(c.boxes, Boxes());
    ASSERT_FALSE(vcl::MessageBoxService::Instance().Records().empty());
    EXPECT_EQ(c.flags, vcl::MessageBoxService::Instance().Records()[0].flags);
    // A failed opening ends the start-up by a posted close, where a cancelled login or rights that
    // cannot load set Terminated(); Completed() wants neither.
    EXPECT_TRUE(main->ClosePosted());
    EXPECT_FALSE(main->Terminated());
    EXPECT_FALSE(main->DatabasesOpen());
    // The first show still comes before the close message is handled: it makes nothing.
    main->show();
    EXPECT_EQ(0, dm->HeaderFrameCount());
    EXPECT_EQ(nullptr, ModuleTable::Instance().Row("TfrUgyintezoNezet").instance.data());
    // The posted close message is handled here, and closes the window that show() has just opened.
    QApplication::processEvents();
    EXPECT_FALSE(main->isVisible());
  }
}

TEST_F(StartUp, AlreadyOpenCountsAsOpenedForEveryKind) {
  MakeStation();
  for (const int kind : {21, 22, 23}) {
    SCOPED_TRACE(kind);
    main.reset();
    dm.reset();
    // The station is kept across the rounds, so a login answer is added and the box records are
    // cleared by hand, which MakeStation() would otherwise do.
    station->ScriptLogin();
    vcl::MessageBoxService::Instance().Reset();
    // OpenFault opens the chosen database for real with this code, so the start-up can go on
    // reading from it.
    OpenFault fault(kind, 10020);
    Create();
    EXPECT_EQ(std::vector<int>({21, 22, 23}), OpenFault::Asked());
    EXPECT_TRUE(main->DatabasesOpen());
    EXPECT_TRUE(Completed());
    EXPECT_EQ(Boxed(), Boxes());
  }
}

TEST_F(StartUp, TheSchemaVersionRowIsWrittenAsEighteenWhenMissingOrOlderAndAStoredNineteenStops) {
  struct Case {
    const char* name;
    std::string stored;  // empty: no row
    bool rewritten;
    bool stops;
  };
  // The undecodable text has the right length of 20, so its content and not its size is what
  // fails.
  const std::vector<Case> cases = {
      {"no row: appended", "", true, false},
      {"17: updated", SchemaCode("017"), true, false},
      {"undecodable: read as 0 and updated", "ABCDEFGHIJKLMNOPQRST", true, false},
      {"18: nothing written", SchemaCode("018"), false, false},
      {"19: the program stops", SchemaCode("019"), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main.reset();
    dm.reset();
    // An empty code seeds no row at all, which is a different case from a row with empty data.
    MakeStation(c.stored.empty() ? std::vector<std::string>{} : std::vector<std::string>{SchemaSeed(c.stored)});
    Create();
    const std::string data = SchemaData();
    char digits[4] = {};
    ASSERT_EQ(0, DecodeSchemaVersion(data.c_str(), digits, 3)) << data;
    if (c.rewritten) {
      EXPECT_EQ(std::string("018"), digits);
      EXPECT_EQ(20u, data.size());
      EXPECT_NE(c.stored, data);
    } else {
      // The stored code has to stay as it was: for 18 there is nothing to do, and for 19 a rewrite
      // would lower the version.
      EXPECT_EQ(c.stored, data);
    }
    if (c.stops) {
      EXPECT_TRUE(main->Terminated());
      EXPECT_TRUE(main->isHidden());
      EXPECT_EQ(Boxed({{"Verzió hiba",
                        "A program frissítve lett, jelen példány már nem használható.\nKérem szerezze be a "
                        "legújabb változatot."}}),
                Boxes());
    } else {
      EXPECT_TRUE(Completed());
      EXPECT_EQ(Boxed(), Boxes());
    }
  }
}

TEST_F(StartUp, TheClockCheckComparesTheNewestCertificateWithTheServersSeconds) {
  struct Case {
    const char* name;
    std::vector<std::string> seeds;
    bool passes;
  };
  // The limit itself passes: with the server at 1709287200 (kNow) a stamp of 1709287200 goes
  // through and 1709287201 stops the program.
  const std::vector<Case> cases = {
      {"no certificate passes", {}, true},
      {"stamped at the server's second passes", {CertificateSeed(kNow)}, true},
      {"stamped one second later stops", {CertificateSeed(kNow + 1)}, false},
      // Summer time: a local-time round trip would be an hour off here.
      {"summer: equal passes", {CertificateSeed(Utc(2024, 7, 1, 10, 0, 0))}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main.reset();
    dm.reset();
    // rfind with position 0 tests the beginning of the name, so a case whose name starts with
    // "summer" moves the clock to July. Renaming such a case changes what it tests.
    clock.Set(std::string(c.name).rfind("summer", 0) == 0 ? Utc(2024, 7, 1, 10, 0, 0) : kNow);
    MakeStation(c.seeds);
    Create();
    if (c.passes) {
      EXPECT_TRUE(Completed());
      EXPECT_EQ(Boxed(), Boxes());
    } else {
      EXPECT_TRUE(main->Terminated());
      EXPECT_EQ(
          Boxed({{"Rendszeridő hiba", "A számítógép rendszerideje hibás!\nKérem állítsa be a számítógép óráját!"}}),
          Boxes());
    }
  }
}

TEST_F(StartUp, WithoutTheInstallationDialogTheGateAsksForTheStationsPartnerRows) {
  // With this row empty the start-up cannot ask the dialog and looks for partner rows instead;
  // finding none, it stops without a box.
  ModuleTable::Instance().Row("TfrmSetupMsg").Clear();
  MakeStation({}, false);
  Create();
  EXPECT_TRUE(main->Terminated());
  EXPECT_EQ(Boxed(), Boxes());

  // The program's objects go before the creation tool writes to the same station file.
  main.reset();
  dm.reset();
  station->Seed({PartnerSeed()});
  station->ScriptLogin();
  Create();
  EXPECT_TRUE(Completed());
  EXPECT_EQ(Boxed(), Boxes());
}

TEST_F(StartUp, TheInstallationDialogIsShownOnlyWithoutPartnerRowsAndLeavingItStopsTheProgram) {
  MakeStation({}, false);
  bool shown = false;
  QTimer hand;
  // Create() does not return while the dialog is open, so a timer presses Exit from inside its
  // loop. It keeps running through the second start, where it would set shown if the dialog came
  // up again.
  QObject::connect(&hand, &QTimer::timeout, [&shown] {
    if (frmSetupMsg == nullptr || !frmSetupMsg->isVisible()) return;
    shown = true;
    frmSetupMsg->btnExit->click();
  });
  hand.start(5);
  Create();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(main->Terminated());
  // Both objects outlive the stopped start-up and go with the window, as the checks after the
  // release show.
  EXPECT_NE(nullptr, messageHandler);
  EXPECT_NE(nullptr, ediManager);

  main.reset();
  dm.reset();
  EXPECT_EQ(nullptr, messageHandler);
  EXPECT_EQ(nullptr, ediManager);
  shown = false;
  station->Seed({PartnerSeed()});
  station->ScriptLogin();
  Create();
  EXPECT_FALSE(shown);
  EXPECT_TRUE(Completed());
}

TEST_F(StartUp, FilledServiceRowsAreCalledInTheirPlaceAndEmptyOnesSkipped) {
  MakeStation({}, false);
  std::vector<std::string> calls;
  ModuleTable& table = ModuleTable::Instance();
  // Builds a create function that logs its row's name with a suffix when it is called at the wrong
  // moment. The plain names expected below therefore also prove that the calls came after the
  // login and before the first opening.
  auto record = [&calls](const char* name) {
    return [&calls, name](QWidget*) -> QObject* {
      // Logged in, databases not opened yet.
      calls.push_back(std::string(name) + (dmShared->UserName.empty() ? " before login" : "") +
                      (OpenFault::Asked().empty() ? "" : " after opening"));
      return new QObject();
    };
  };
  table.Row("MessageHandler").create = record("MessageHandler");
  table.Row("EdiManager").create = record("EdiManager");
  table.Row("EdiHandlerEx").create = record("EdiHandlerEx");
  table.Row("TfrmSetupMsg").run = [&calls](const std::string& operation) {
    calls.push_back("TfrmSetupMsg " + operation);
    return true;
  };
  // An EDI manager that exists already is not made again.
  QPointer<QObject> manager = new QObject();
  // The QPointer above becomes null when its object is deleted, which lets the end of the test see
  // that the manager was freed.
  table.Row("EdiManager").instance = manager.data();
  // Kind 99 matches no opening, so nothing fails; the object is here for its record, which its
  // constructor empties of earlier tests' entries.
  OpenFault watch(99, 0);
  Create();
  // The dialog's own answer passes the gate although no partner row exists.
  EXPECT_TRUE(Completed());
  EXPECT_EQ(std::vector<std::string>({"EdiHandlerEx", "MessageHandler", "TfrmSetupMsg CheckSetup"}), calls);
  // The window deletes the message handler and the EDI manager when it goes.
  QPointer<QObject> handler = table.Row("MessageHandler").instance;
  ASSERT_TRUE(handler);
  main.reset();
  EXPECT_FALSE(handler);
  EXPECT_FALSE(manager);
}

TEST_F(StartUp, TheProgramShowsItsMainWindowRunsTheLoopAndLogsOutAfterTheModulesLetGo) {
  MakeStation({PrintCodesSeed(), StoresSeed()});
  std::vector<std::string> order;
  ModuleRow& stock = ModuleTable::Instance().Row("TdmIglap");
  // The module has to be made while dmShared exists and frmStaveloM does not, and the text logged
  // tells whether it was.
  stock.create = [&order](QWidget*) -> QObject* {
    order.push_back(dmShared != nullptr && frmStaveloM == nullptr ? "made before the main window" : "made");
    return new QObject();
  };
  // Reads the login through the main window, so the release has to come while the window still
  // exists and before the logout.
  stock.release = [&order] {
    order.push_back(frmStaveloM->GetLogin().IsLoggedIn() ? "released while logged in" : "released late");
  };
  StaveloEntry entry;
  entry.Start();
  // Billing is made by the entry, for the issuing flows to call.
  EXPECT_NE(nullptr, dmBill);
  bool visible = false;
  bool printReady = false;
  bool logPrintReady = false;
  bool stockModule = false;
  std::string title;
  // Closes the window from inside the message loop (the first show processes pending events
  // before the loop runs).
  std::function<void()> closer = [&] {
    // A std::function held by reference can queue itself again; loop level 0 means that no event
    // loop of this thread is running yet.
    if (QThread::currentThread()->loopLevel() == 0) {
      QTimer::singleShot(0, closer);
      return;
    }
    visible = entry.MainWindow()->isVisible();
    // The certificate print's module and form, the module bound and its code tables loaded.
    printReady = dmStatNox != nullptr && frmTanPrintView != nullptr && dmStatNox->meresTipus.size() == 1;
    // The log print's module (bound, its store table read) and form, and the voucher form.
    logPrintReady = dmNaploPrint != nullptr && frmNaploPrint != nullptr && frmSzamBizPrintView != nullptr &&
                    dmNaploPrint->Stores().size() == 1;
    stockModule = dmRaktar != nullptr;
    title = vcl::FromQt(entry.MainWindow()->pTitle->text());
    entry.MainWindow()->close();
  };
  // Queued before Run(), which returns after the window has closed; the values are therefore
  // copied inside the closer and checked later.
  QTimer::singleShot(0, closer);
  entry.Run();
  EXPECT_TRUE(visible);
  EXPECT_TRUE(printReady);
  EXPECT_TRUE(logPrintReady);
  EXPECT_TRUE(stockModule) << "the stock module runs beside the main window";
  EXPECT_EQ(" Igazolólap és plakett kiadás", title);
  EXPECT_EQ(Boxed(), Boxes());
  entry.Finish();
  EXPECT_EQ(std::vector<std::string>({"made before the main window", "released while logged in"}), order);
  EXPECT_EQ(nullptr, frmStaveloM);
  EXPECT_EQ(nullptr, dmShared);
  EXPECT_EQ(nullptr, dmBill) << "gone with the shared module that owns it";
}

// The proof-sheet pick list is made by the entry in its place, after the certificate print's form
// and before the clerk search, and lives as long as the main window that owns it.
TEST_F(StartUp, TheEntryMakesTheProofSheetPickListInItsPlaceOwnedByTheMainWindow) {
  MakeStation({PrintCodesSeed(), StoresSeed()});
  std::vector<std::string> seen;
  for (const char* name : {"TfrmTanPrintView", "TfrmDolgozoKereses"}) {
    ModuleRow& row = ModuleTable::Instance().Row(name);
    // made is captured before the assignment replaces row.create, so the wrapper can note the
    // moment and still call the real function.
    row.create = [&seen, name, made = row.create](QWidget* owner) -> QObject* {
      seen.push_back(std::string(name) + (frmIglapSearch != nullptr ? ": pick list made" : ": no pick list"));
      return made(owner);
    };
  }
  StaveloEntry entry;
  entry.Start();
  EXPECT_EQ((std::vector<std::string>{"TfrmTanPrintView: no pick list", "TfrmDolgozoKereses: pick list made"}), seen);
  ASSERT_NE(nullptr, frmIglapSearch);
  EXPECT_EQ(entry.MainWindow(), frmIglapSearch->parentWidget());
  EXPECT_FALSE(frmIglapSearch->isVisible());
  entry.Finish();
  EXPECT_EQ(nullptr, frmIglapSearch) << "gone with the main window";
}

TEST_F(StartUp, FirstShowMakesTheRightsEditorAndWithRight91StartsTheLibraryThenTheSender) {
  struct Case {
    const char* name;
    std::set<int> rights;
    bool libraryStarts;
    std::vector<std::string> calls;
    bool closes;
  };
  const std::vector<Case> cases = {
      {"without 91 only the rights editor", {3}, true, {"TfraAppRights made", "TfraAppRights first"}, false},
      {"with 91 the library, then the sender",
       {3, 91},
       true,
       {"TfraAppRights made", "TfraAppRights first", "Ormidex Start", "QelMuszMap2Xml Start"},
       false},
      {"a library that cannot share the connection stops the program after the sender's start",
       {3, 91},
       false,
       {"TfraAppRights made", "TfraAppRights first", "Ormidex Start", "QelMuszMap2Xml Start"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main.reset();
    dm.reset();
    // Rows filled by the previous round would otherwise log into its calls vector, which no longer
    // exists.
    ResetModuleTable();
    std::vector<std::string> calls;
    ModuleTable& table = ModuleTable::Instance();
    table.Row("TfraAppRights").create = [&calls](QWidget* owner) -> QObject* {
      calls.push_back("TfraAppRights made");
      return new QWidget(owner);
    };
    table.Row("TfraAppRights").init = [&calls](bool first) {
      calls.push_back(std::string("TfraAppRights") + (first ? " first" : ""));
    };
    const bool starts = c.libraryStarts;
    table.Row("Ormidex").run = [&calls, starts](const std::string& op) {
      calls.push_back("Ormidex " + op);
      return starts;
    };
    table.Row("QelMuszMap2Xml").run = [&calls](const std::string& op) {
      calls.push_back("QelMuszMap2Xml " + op);
      return true;
    };
    station.reset();
    station =
        std::make_unique<ShellStation>(std::vector<std::string>{RightsSeed(c.rights), PartnerSeed(), EmployeesSeed()});
    station->ScriptLogin();
    Create();
    // Checked before the window is shown: the library and the sender start at the first show, not
    // during Create().
    ASSERT_TRUE(Completed());
    main->show();
    EXPECT_EQ(Boxed(), Boxes());
    EXPECT_EQ(c.calls, calls);
    EXPECT_EQ(c.closes, main->ClosePosted());
    // The issue page opens only when the start went through.
    EXPECT_EQ(c.closes ? nullptr : dm->HeaderFrame(0), dm->CurrentFrame());
  }
}

TEST_F(StartUp, AFailingInstallationDialogEndsTheStartUp) {
  MakeStation();
  // The station has its partner row here, so the stop comes from the dialog's answer alone: a
  // false from run outweighs existing rows.
  ModuleTable::Instance().Row("TfrmSetupMsg").run = [](const std::string&) { return false; };
  Create();
  EXPECT_TRUE(main->Terminated());
}

}  // namespace
