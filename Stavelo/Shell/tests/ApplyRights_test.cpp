// The main actions under the user's rights: which headers, buttons and menu items show, actions
// whose module is not built staying hidden under every right, the order of a switch and the
// module's refresh, and operations that leave the frame alone.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "ModuleTable.h"
#include "ShellStation.h"
#include "ShellWindowTest.h"
#include "TdmShared.h"
#include "TfrCegadatok.h"
#include "TfrDolgozo.h"
#include "TfrGepjarmu.h"
#include "TfrUgyfel.h"
#include "Fra_idoszakospo.h"
#include "Vcl/DateEdit.h"
#include "dm_LezartNaplokOSSZ.h"
#include "fra_LezartNaplokOSSZ.h"
#include "SummaryKit.h"
#include "TfraBefizetoBontas.h"
#include "fra_NapiPO.h"
#include "TfrmStaveloM.h"
#include "Vcl/Help.h"
#include "Vcl/OutlookBar.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

using namespace shelltest;

namespace {

class Rights : public ShellWindowTest {
protected:
  void Start(const std::set<int>& rights, bool show = true) {
    main.reset();
    dm.reset();
    station.reset();
    station =
        std::make_unique<ShellStation>(std::vector<std::string>{RightsSeed(rights), PartnerSeed(), EmployeesSeed()});
    station->ScriptLogin();
    Create();
    ASSERT_FALSE(main->Terminated());
    if (show) main->show();
    vcl::MessageBoxService::Instance().Reset();
  }
  // Visible actions, header by header and in the menu.
  std::set<std::string> VisibleActions() const {
    std::set<std::string> names;
    for (vcl::TAction* a : dm->mainActions->AllActions())
      if (a->Visible()) names.insert(a->Name());
    return names;
  }
  std::set<std::string> VisibleHeaders() const {
    std::set<std::string> names;
    for (int i = 0; i < main->mxOutlookBar->HeaderCount(); ++i)
      if (main->mxOutlookBar->Header(i)->Visible()) names.insert(main->mxOutlookBar->Header(i)->Caption());
    return names;
  }
  std::set<std::string> VisibleButtons() const {
    std::set<std::string> names;
    for (int i = 0; i < main->mxOutlookBar->HeaderCount(); ++i)
      for (QToolButton* b : main->mxOutlookBar->Header(i)->Buttons())
        if (!b->isHidden()) names.insert(b->objectName().toStdString());
    return names;
  }
  std::set<std::string> VisibleMenus() const {
    std::set<std::string> names;
    for (QAction* top : dm->MainMenu()->actions()) {
      if (!top->isVisible()) continue;
      names.insert(vcl::FromQt(top->text()));
      if (top->menu() != nullptr)
        for (QAction* item : top->menu()->actions())
          if (item->isVisible()) names.insert("  " + item->objectName().toStdString());
    }
    return names;
  }
  void FillFrameRows(const char* frame, const char* module, std::vector<std::string>* calls) {
    ModuleTable& table = ModuleTable::Instance();
    table.Row(frame).create = [](QWidget* owner) -> QObject* { return new QWidget(owner); };
    table.Row(module).init = [calls, module](bool first) {
      calls->push_back(std::string(module) + (first ? " first" : ""));
    };
  }

  FixedClock clock{Utc(2024, 3, 1, 10, 0, 0)};
};

TEST_F(Rights, RightSetsShowTheirHeadersButtonsAndMenuItems) {
  std::vector<std::string> calls;
  // The issuing page exists in this test, so its own right decides.
  FillFrameRows("TfraTanusitvanyKiadas", "TdmTanusitvanyKiadas", &calls);
  struct Case {
    const char* name;
    std::set<int> rights;
    std::set<std::string> headers;
    std::set<std::string> buttons;
    std::set<std::string> menus;
  };
  const std::vector<Case> cases = {
      {"no rights: only the exit", {}, {}, {}, {"&Fájl", "  FileExit1", "Súgó"}},
      {"3 without 4: the header without the certificate button",
       {3},
       {"Kiadás"},
       {},
       {"&Fájl", "  FileExit1", "Kiadás", "Súgó"}},
      {"3 and 4", {3, 4}, {"Kiadás"}, {"aTanusitvany"}, {"&Fájl", "  FileExit1", "Kiadás", "  aTanusitvany", "Súgó"}},
      {"4 without 3: no header, no menu",
       {4, 8, 14, 95, 20, 22},
       {"Törzsadatok", "Naplókezelés", "Statisztika"},
       {"aTanusitvany"},
       {"&Fájl", "  FileExit1", "Törzsadatok", "Naplókezelés", "Statisztika", "Súgó", "  aHelp", "  aNevjegy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.rights, false);
    EXPECT_EQ(c.headers, VisibleHeaders());
    EXPECT_EQ(c.buttons, VisibleButtons());
    EXPECT_EQ(c.menus, VisibleMenus());
  }
}

TEST_F(Rights, AllRightsShowTheClerkAndIssuerViewsWithTheIssuerViewDisabled) {
  Start({}, false);
  ASSERT_TRUE(dm->Rights().Load(&dm->GetDbDescMap(), 1, true, 0));
  dm->ApplyRights();
  const std::set<std::string> visible = VisibleActions();
  for (const char* name : {"aUgyintezoNezet", "aTanado", "aKiadas", "aTorzsadat", "aNaplokezeles", "aStatisztika",
                           "aHelp", "aNevjegy", "FileExit1", "aDolgozo", "aCegadatok", "aUgyfel", "aGepjarmu",
                           "aJogosultsag", "aTanusitvany", "aBetoltes", "aUjra", "aNyomtat", "aUgyiRont"})
    EXPECT_TRUE(visible.count(name)) << name;
  // Every action whose page or service is not built stays hidden under every right.
  for (const char* name : {"aETan", "aToMerolta", "aBIVOUtanny", "aLambdaNyomtat", "BrowseQel"})
    EXPECT_FALSE(visible.count(name)) << name;
  dm->Action("aTanado")->Update();
  EXPECT_FALSE(dm->Action("aTanado")->Enabled());
  EXPECT_FALSE(dm->Action("aTanado")->Execute());
  dm->Action("aUgyintezoNezet")->Update();
  EXPECT_TRUE(dm->Action("aUgyintezoNezet")->Enabled());
}

TEST_F(Rights, ActionsOfBuiltModulesAreShownByTheirRightAndEnabledByTheirUpdate) {
  std::vector<std::string> calls;
  FillFrameRows("TfrDolgozo", "TdmDolgozo", &calls);
  Start({9}, false);
  EXPECT_TRUE(dm->Action("aDolgozo")->Visible());
  dm->Action("aDolgozo")->Update();
  EXPECT_TRUE(dm->Action("aDolgozo")->Enabled());
  Start({8}, false);
  EXPECT_FALSE(dm->Action("aDolgozo")->Visible());
  dm->Action("aDolgozo")->Update();
  EXPECT_FALSE(dm->Action("aDolgozo")->Enabled());
}

TEST_F(Rights, ARefusedSwitchLeavesTheEmployeeModuleUnrefreshedButThePrintModuleIsPreparedFirst) {
  std::vector<std::string> calls;
  FillFrameRows("TfrDolgozo", "TdmDolgozo", &calls);
  FillFrameRows("TfraPrintMain", "TdmPrintMain", &calls);
  Start({3, 9, 19});
  // The first show initialises the modules of the start-up list once; the print module is not on it.
  EXPECT_EQ(std::vector<std::string>({"TdmDolgozo first"}), calls);
  calls.clear();
  QWidget* before = dm->CurrentFrame();
  dm->UnsavedData = true;
  vcl::MessageBoxService::Instance().Script({vcl::IDNO, vcl::IDNO});
  EXPECT_TRUE(dm->Action("aDolgozo")->Execute());
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(dm->Action("aNyomtat")->Execute());
  EXPECT_EQ(std::vector<std::string>({"TdmPrintMain"}), calls);
  EXPECT_EQ(before, dm->CurrentFrame());

  calls.clear();
  vcl::MessageBoxService::Instance().Script({vcl::IDYES});
  EXPECT_TRUE(dm->Action("aDolgozo")->Execute());
  EXPECT_EQ(std::vector<std::string>({"TdmDolgozo"}), calls);
  EXPECT_EQ(ModuleTable::Instance().Row("TfrDolgozo").instance.data(), dm->CurrentFrame());
  EXPECT_EQ(" Dolgozók adatai", vcl::FromQt(main->pTitle->text()));
}

TEST_F(Rights, OperationsWithoutAFrameLeaveTheFrameShown) {
  std::vector<std::string> calls;
  ModuleTable& table = ModuleTable::Instance();
  table.Row("EdiManager").run = [&calls](const std::string& op) {
    calls.push_back(op);
    return true;
  };
  table.Row("TdmUgyiRont").run = table.Row("EdiManager").run;
  Start({3, 16, 102});
  QWidget* before = dm->CurrentFrame();
  ASSERT_NE(nullptr, before);
  EXPECT_TRUE(dm->Action("aBetoltes")->Visible());
  EXPECT_TRUE(dm->Action("aBetoltes")->Execute());
  EXPECT_TRUE(dm->Action("aUgyiRont")->Execute());
  EXPECT_EQ(std::vector<std::string>({"aBetoltes", "aUgyiRont"}), calls);
  EXPECT_EQ(before, dm->CurrentFrame());
}

TEST_F(Rights, TheEmployeeCompanyClientAndVehiclePagesOpenFromTheirActions) {
  Start({9, 10, 11, 12});
  EXPECT_TRUE(dm->Action("aGepjarmu")->Visible());
  EXPECT_TRUE(dm->Action("aGepjarmu")->Execute());
  ASSERT_NE(nullptr, frGepjarmu);
  EXPECT_EQ(frGepjarmu, dm->CurrentFrame());
  EXPECT_EQ(" Gépjármű adatok", vcl::FromQt(main->pTitle->text()));
  EXPECT_TRUE(dm->Action("aUgyfel")->Execute());
  ASSERT_NE(nullptr, frUgyfel);
  EXPECT_EQ(frUgyfel, dm->CurrentFrame());
  EXPECT_EQ(" Ügyfelek adatai", vcl::FromQt(main->pTitle->text()));
  EXPECT_TRUE(dm->Action("aDolgozo")->Execute());
  ASSERT_NE(nullptr, frDolgozo);
  EXPECT_EQ(frDolgozo, dm->CurrentFrame());
  EXPECT_EQ(" Dolgozók adatai", vcl::FromQt(main->pTitle->text()));
  EXPECT_TRUE(dm->Action("aCegadatok")->Execute());
  ASSERT_NE(nullptr, frCegadatok);
  EXPECT_EQ(frCegadatok, dm->CurrentFrame());
  EXPECT_EQ(" Cégadatok", vcl::FromQt(main->pTitle->text()));
}

TEST_F(Rights, ThePayerBreakdownOpensWithRight105AndIsHiddenWithout) {
  Start({95});
  EXPECT_FALSE(dm->Action("aBefizetoBontas")->Visible());
  Start({95, 105});
  ASSERT_TRUE(dm->Action("aBefizetoBontas")->Visible());
  ASSERT_NE(nullptr, fraBefizetoBontas);
  EXPECT_TRUE(fraBefizetoBontas->isHidden());
  EXPECT_TRUE(dm->Action("aBefizetoBontas")->Execute());
  EXPECT_EQ(fraBefizetoBontas, dm->CurrentFrame());
  EXPECT_EQ(" Bizonylatok befizető szerinti bontása", vcl::FromQt(main->pTitle->text()));
  // The refresh ran: the grid's header row is set.
  EXPECT_EQ("Befizető típus", fraBefizetoBontas->sgResult->Cells(0, 0));
  EXPECT_EQ("darabszám", fraBefizetoBontas->sgResult->Cells(1, 0));
}

TEST_F(Rights, BothCashSummariesOpenWithRight97AndAreHiddenWithout) {
  Start({95});
  EXPECT_FALSE(dm->Action("aIdoszakpo")->Visible());
  EXPECT_FALSE(dm->Action("aTetelesPO")->Visible());
  Start({95, 97});
  struct Case {
    const char* action;
    QWidget* frame;
    const char* title;
  };
  for (const Case& c : std::vector<Case>{{"aIdoszakpo", fraIdoszakosPO, " Összevont összesítő"},
                                         {"aTetelesPO", fraNapiPO, " Tételes összesítő"}}) {
    SCOPED_TRACE(c.action);
    ASSERT_TRUE(dm->Action(c.action)->Visible());
    ASSERT_NE(nullptr, c.frame);
    EXPECT_TRUE(c.frame->isHidden());
    EXPECT_TRUE(dm->Action(c.action)->Execute());
    EXPECT_EQ(c.frame, dm->CurrentFrame());
    EXPECT_EQ(c.title, vcl::FromQt(main->pTitle->text()));
  }
  EXPECT_EQ("Tételes össz.", dm->Action("aTetelesPO")->Caption());
}

TEST_F(Rights, TheClosedLogsSummaryOpensWithRight99AndKeepsItsDays) {
  Start({95, 97});
  EXPECT_FALSE(dm->Action("aLezartNaploOSSZ")->Visible());
  Start({95, 99});
  ASSERT_TRUE(dm->Action("aLezartNaploOSSZ")->Visible());
  ASSERT_NE(nullptr, fraLezartNaplokOSSZ);
  EXPECT_TRUE(fraLezartNaplokOSSZ->isHidden());
  const QDate chosen(2004, 8, 1);
  fraLezartNaplokOSSZ->DateTimePicker1->setDate(chosen);
  EXPECT_TRUE(dm->Action("aLezartNaploOSSZ")->Execute());
  EXPECT_EQ(fraLezartNaplokOSSZ, dm->CurrentFrame());
  EXPECT_EQ(" Lezárt naplók összesítője", vcl::FromQt(main->pTitle->text()));
  EXPECT_EQ(chosen, fraLezartNaplokOSSZ->DateTimePicker1->date());
  EXPECT_TRUE(fraLezartNaplokOSSZ->tbSep->isHidden());
  EXPECT_FALSE(dmLezartNaplokOSSZ->aCancel->Visible());
}

TEST_F(Rights, ACloseAskedDuringASummaryRunWaitsForIt) {
  Start({95, 97});
  bool busy = false;
  {
    summaries::SummaryRun run(busy);
    main->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->isVisible());
  }
  EXPECT_TRUE(main->isVisible()) << "asked again from the event loop, not from the run's end";
  QCoreApplication::processEvents();
  EXPECT_FALSE(main->isVisible());
}

TEST_F(Rights, FirstShowRunsTheIssueActionOnlyWhenItIsVisible) {
  Start({8});
  EXPECT_EQ(nullptr, dm->CurrentFrame());
  Start({3});
  EXPECT_EQ(dm->HeaderFrame(0), dm->CurrentFrame());
}

TEST_F(Rights, HeaderActionsAndTheClerkViewSwitchTheirFrames) {
  Start({3, 8, 14, 95});
  const std::vector<std::pair<const char*, int>> headers = {
      {"aTorzsadat", 1}, {"aNaplokezeles", 2}, {"aStatisztika", 3}, {"aKiadas", 0}};
  for (const auto& [name, index] : headers) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(dm->Action(name)->Execute());
    EXPECT_EQ(dm->HeaderFrame(index), dm->CurrentFrame());
    EXPECT_EQ(main->mxOutlookBar->Header(index), main->mxOutlookBar->ActiveHeader());
  }
  main->hdTorzsadatClick();
  EXPECT_EQ(" Törzsadatok kezelése", vcl::FromQt(main->pTitle->text()));
  ASSERT_TRUE(dm->Rights().Load(&dm->GetDbDescMap(), 1, true, 0));
  dm->ApplyRights();
  EXPECT_TRUE(dm->Action("aUgyintezoNezet")->Execute());
  EXPECT_EQ(ModuleTable::Instance().Row("TfrUgyintezoNezet").instance.data(), dm->CurrentFrame());
  EXPECT_EQ(" Tanúsítvány ügyintézői nézete", vcl::FromQt(main->pTitle->text()));
}

TEST_F(Rights, HelpOpensTheProgramsOwnHelpFile) {
  Start({20}, false);
  vcl::HelpSystem::Instance().ClearShown();
  vcl::HelpSystem::Instance().SetHelpFolder("");
  EXPECT_TRUE(dm->Action("aHelp")->Execute());
  ASSERT_EQ(1u, vcl::HelpSystem::Instance().Shown().size());
  EXPECT_EQ(vcl::FromQt(QCoreApplication::applicationDirPath()) + "/Help/stavelo.chm",
            vcl::HelpSystem::Instance().Shown()[0].path);
}

}  // namespace
