// The instrument host's walks of the README on the station `make run` makes, in the host's real
// window with the library bound from beside the program: the first host command, the A1 walk on
// its own station with its issue on frame 4 sent in both send modes, the saves of frames 5 to 8,
// and the example scripts as a measuring program on a station writes them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

#include "ExchangeService.h"
#include "HostOptions.h"
#include "HostScript.h"
#include "HostWindow.h"
#include "OrmidexBinding/OrmidexBinding.h"
#include "PrintPreview/Frm_qelpreview.h"
#include "QelUtils/IniHandler.h"
#include "Report/PreviewControl.h"
#include "Report/Render.h"
#include "RunTool.h"
#include "RunningTool.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/MessageBox.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/RichView.h"
#include "Vcl/StringGrid.h"
#include "HostWalk.h"
#include "StationWalk.h"
#include "WalkStation.h"
#include "Win/CodePage.h"
#include "XServer.h"

namespace {

using hostwalk::HostOptionsOf;
using hostwalk::HostWalk;
using hostwalk::PreviewCloser;
using hostwalk::Recipe;
using hostwalk::SqliteStatementOf;

// The variables the page's line starting a command sets (`NAME=VALUE ... make host`,
// `NAME=VALUE ... python3 ...`), by name.
std::vector<std::string> CommandVariables(const std::string& heading, const std::string& command) {
  std::ifstream in(walks::WalkStation::Source("docs/instrument-host.md"));
  std::vector<std::string> names;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("## ")) inside = line == "## " + heading;
    if (!inside || !line.starts_with("    ") || line.find(command) == std::string::npos) continue;
    std::istringstream words(line);
    for (std::string word; words >> word && word != command;)
      if (const size_t eq = word.find('='); eq != std::string::npos && eq > 0) names.push_back(word.substr(0, eq));
  }
  return names;
}

// A maker's program's environment: of the variables a program could take the station, the
// library, the display or the password from, only those the page's command names, with the walk's
// values for them.
void OnlyThePagesVariables(qeltest::EnvGuard& env, const std::vector<std::string>& names,
                           const std::map<std::string, std::string>& values) {
  for (const char* unset : {"QELDB_SERVER_DIR", "QELDBCLI_LIBRARY", ormidex::kLibraryVariable, "STAVELO_DATA",
                            "STAVELO_CLIENTS", "KVQ_PASSWORD", "DISPLAY", "QT_QPA_PLATFORM"})
    env.Set(unset, nullptr);
  for (const std::string& name : names) {
    const auto value = values.find(name);
    if (value == values.end())
      ADD_FAILURE() << "the walk gives no value of " << name;
    else
      env.Set(name.c_str(), value->second.c_str());
  }
}

// A program other than the host, the page's own Python one, loads the library and logs in with
// the variables the page names, and nothing else set; without the station file where they say,
// the refusal names the file and the variable.
TEST_F(HostWalk, AMakersOwnProgramLogsInWithTheVariablesThePageNames) {
  const std::vector<std::string> names = CommandVariables("A maker's own program", "python3");
  ASSERT_FALSE(names.empty()) << "the page gives the command";
  const auto run = [&](const std::string& dataFolder, std::string& out) {
    qeltest::EnvGuard env;
    OnlyThePagesVariables(env, names,
                          {{"STAVELO_DATA", dataFolder},
                           {"STAVELO_CLIENTS", station.ClientsPath()},
                           {"KVQ_PASSWORD", demotest::kPassword}});
    return qeltest::RunCapturing("/usr/bin/python3",
                                 {walks::WalkStation::Source("Ormidex/examples/kvq-login.py"), WALK_APP_DIR}, out);
  };
  std::string out;
  EXPECT_EQ(0, run(station.DataDir(), out)) << out;
  EXPECT_NE(std::string::npos, out.find("KVQ_InitConnection = 0")) << out;
  EXPECT_NE(std::string::npos, out.find("KVQ_CloseConnection = 0")) << out;
  // A data folder that holds the settings but not the station: the refusal says which file and
  // which variable.
  qeltest::TempDir other("other-data");
  std::filesystem::copy_file(station.DataDir() + "/Edi.ini", other.Path("Edi.ini"));
  EXPECT_EQ(1, run(other.Dir(), out)) << out;
  // The program prints UTF-8.
  EXPECT_NE(std::string::npos, out.find(win1250::ToUtf8("KVQ_InitConnection = 10015: Hibás kapcsolat!"))) << out;
  EXPECT_NE(std::string::npos, out.find(other.Path("stavelo.db"))) << out;
  EXPECT_NE(std::string::npos, out.find("STAVELO_DATA")) << out;
}

// Where the clerk's controls lie on frame 1 of the given size: the same frame laid out here, by the
// same library on the same station, in the walk's own offscreen windows, which lay it out as the
// host's display does; each control's centre on the frame.
std::map<std::string, QPoint> FrameOneControls(int width, int height, const std::vector<std::string>& names) {
  std::map<std::string, QPoint> at;
  std::string error;
  if (!ormidex::BindLibrary(error)) {
    ADD_FAILURE() << error;
    return at;
  }
  const OrmidexFunctions& kvq = ormidex::Functions();
  if (kvq.KVQ_InitConnection("STAVELO", "ADMIN", demotest::kPassword, 0) != KVQ_OK ||
      kvq.KVQ_Init(0, 0, KVQ_FRAME_CLIENT) != KVQ_OK || kvq.KVQ_ShowFrame(KVQ_FRAME_CLIENT) != KVQ_OK) {
    ADD_FAILURE() << kvq.KVQ_GetErrorText();
    return at;
  }
  kvq.KVQ_ResizeFrame(0, 0, width, height);
  QApplication::processEvents();
  for (QWidget* frame : QApplication::topLevelWidgets()) {
    if (frame->objectName() != "frmClientHandler") continue;
    for (const std::string& name : names)
      if (auto* control = frame->findChild<QWidget*>(QString::fromStdString(name)))
        at[name] = control->mapTo(frame, control->rect().center());
  }
  kvq.KVQ_DeInit();
  kvq.KVQ_CloseConnection();
  return at;
}

// A maker's own program in C with no widget toolkit, the page's example, on an X server of the
// walk's own: started with the variables the page names and no others, it docks the client frame
// into its window; a client typed there as X events, as a clerk clicks and types, is stored on the
// station, and SIGTERM ends the host, which lets go of the library first.
TEST_F(HostWalk, AHostInCDocksTheClientFrameAndTheClientTypedThereIsStored) {
  const qeltest::XServer& x = qeltest::XServer::Instance();
  ASSERT_TRUE(x.Started());
  const std::vector<std::string> names = CommandVariables("Walk: a host in C", "kvq-glib-host");
  ASSERT_FALSE(names.empty()) << "the page gives the command";
  // A Hungarian keyboard holds the accented letters on keys of their own: xdotool otherwise maps a
  // spare key to each for a moment, which a loaded host may read after the map is back, and the
  // letter is lost. The host reads the map as it starts.
  ASSERT_EQ(0, x.Run("/usr/bin/setxkbmap", {"hu"}));
  std::unique_ptr<qeltest::RunningTool> host;
  {
    qeltest::EnvGuard env;
    OnlyThePagesVariables(env, names,
                          {{"DISPLAY", x.Display()},
                           {"STAVELO_DATA", station.DataDir()},
                           {"STAVELO_CLIENTS", station.ClientsPath()},
                           {"KVQ_PASSWORD", demotest::kPassword}});
    host = std::make_unique<qeltest::RunningTool>(KVQ_GLIB_HOST, std::vector<std::string>{WALK_APP_DIR},
                                                  std::vector<std::string>{});
  }
  // The size line is the first whose end is a parenthesis.
  ASSERT_TRUE(host->WaitForOutput("KVQ_ResizeFrame(0, 0, ")) << host->Output();
  ASSERT_TRUE(host->WaitForOutput(")\n")) << host->Output();
  std::smatch size;
  const std::string said = host->Output();
  ASSERT_TRUE(std::regex_search(said, size, std::regex("KVQ_ResizeFrame\\(0, 0, (\\d+), (\\d+)\\)"))) << said;
  EXPECT_NE(std::string::npos, said.find("KVQ_Init(0, 0x")) << said;
  ASSERT_TRUE(host->WaitUntilIdle());

  // "Új ügyfél", the name and the address field after field, the first payer type, "Mentés": the
  // host's window lies at the screen's corner (no window manager) and the frame at the window's.
  const std::map<std::string, QPoint> at =
      FrameOneControls(std::stoi(size[1]), std::stoi(size[2]), {"tbDataSetInsert1", "eName", "tbDataSetPost1"});
  ASSERT_EQ(3u, at.size());
  const auto click = [&](const char* control) {
    return x.Xdotool(
        {"mousemove", std::to_string(at.at(control).x()), std::to_string(at.at(control).y()), "click", "1"});
  };
  // xdotool types an upper-case letter outside the keyboard's map as its lower case: the name's
  // accents are lower case.
  const std::string client = "Szürke Gém Kft.", postalCode = "6000", town = "Kecskemét", street = "Fő utca",
                    house = "12.";
  ASSERT_TRUE(click("tbDataSetInsert1"));
  ASSERT_TRUE(click("eName"));
  // What xdotool types is the rest of its command line: a run of its own for each field.
  for (const std::string& field : {client, postalCode, town, street, house}) {
    ASSERT_TRUE(x.Xdotool({"type", "--delay", "15", win1250::ToUtf8(field)}));
    ASSERT_TRUE(x.Xdotool({"key", "Tab"}));
  }
  ASSERT_TRUE(x.Xdotool({"key", "Down"}));
  ASSERT_TRUE(click("tbDataSetPost1"));

  const std::string query =
      "SELECT UF_NEV, CIM_IRSZAM, CIM_TELEPULES, CIM_KOZTER, CIM_HAZSZAM FROM \"NOXKNAPLO$UGYFEL\" u "
      "JOIN \"NOXKALAP$CIMEK\" c ON c.CIM_ID || '' = u.CIM_ID || '' WHERE UF_NEV || '' = '" +
      client + "'";
  std::vector<std::string> stored;
  for (int i = 0; i < 100 && stored.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stored = station.Rows(win1250::ToUtf8(query));
  }
  EXPECT_EQ(
      std::vector<std::string>{win1250::ToUtf8(client + "|" + postalCode + "|" + town + "|" + street + "|" + house)},
      stored);

  EXPECT_EQ(0, host->Terminate()) << host->Output();
  const std::string& out = host->Output();
  EXPECT_NE(std::string::npos, out.find("KVQ_DeInit() = 0")) << out;
  EXPECT_NE(std::string::npos, out.find("KVQ_CloseConnection() = 0")) << out;
}

// `make host` right after `make run`, in the environment the page gives: the frame it shows works
// on the demo station, and its search finds the demo vehicle with its stored measurement.
TEST_F(HostWalk, TheFirstHostCommandShowsAWorkingFrameOnTheDemoStation) {
  // What the page asks to be set, as a user sets it: the external measuring program's folder
  // holds an executable `bin/transfer`.
  qeltest::TempDir ovra("ovra");
  for (const std::string& name : CommandVariables("Walk: the first host command", "make")) {
    if (name != "OVRA_HOME") continue;
    std::filesystem::create_directories(ovra.Path("bin"));
    std::filesystem::create_symlink(FAKE_TRANSFER_PROGRAM, ovra.Path("bin/transfer"));
    station.Env().Set("OVRA_HOME", ovra.Dir().c_str());
    station.Env().Set("FAKE_TRANSFER_LOG", ovra.Path("transfer.log").c_str());
    station.Env().Set("FAKE_TRANSFER_EXIT", "0");
  }
  const ormidexhost::HostOptions options = HostOptionsOf(Recipe("host"));
  auto window = Host(options);
  ASSERT_NE(nullptr, window);
  std::vector<std::string> dialogs;
  QTimer stray;
  QObject::connect(&stray, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      dialogs.push_back(modal->objectName().toStdString() + " " + modal->windowTitle().toStdString());
      modal->close();
    }
  });
  stray.start(100);
  ASSERT_TRUE(window->Start()) << Log(*window);
  stray.stop();
  EXPECT_EQ(std::vector<std::string>{}, dialogs) << "the host opens on its frame, not a dialog";
  EXPECT_EQ(std::vector<std::string>{}, TakeBoxes()) << Log(*window);
  EXPECT_EQ(std::string::npos, Log(*window).find("no frame of type")) << Log(*window);
  bool shown = false;
  for (QWidget* child : window->Panel()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    shown |= child->isVisible();
  EXPECT_TRUE(shown) << Log(*window);

  // "Gépjármű keresés" ▸ "Rendszám szerint", ABC123: its demo measurement is listed, and choosing
  // it shows the plaque colour and the sheet's preview.
  QWidget* panel = window->Panel();
  ASSERT_TRUE(SearchFrame4ByPlate(panel, "ABC123"));
  ASSERT_EQ(std::vector<std::string>{}, TakeBoxes()) << Log(*window);
  auto* measurements = panel->findChild<vcl::TListView*>("lvMeresek");
  ASSERT_NE(nullptr, measurements);
  ASSERT_EQ(1, measurements->ItemCount()) << "the demo measurement";
  measurements->setFocus();
  measurements->SetItemIndex(0);
  QApplication::processEvents();
  auto* colour = panel->findChild<vcl::TComboBox*>("cbPlakettSzin");
  ASSERT_NE(nullptr, colour);
  EXPECT_GE(colour->ItemIndex(), 0) << "the plaque colour";
  auto* preview = panel->findChild<vcl::TRichView*>("rvIglapPreview");
  ASSERT_NE(nullptr, preview);
  EXPECT_NE(std::string::npos, preview->Text().find("ABC123")) << preview->Text();
  std::ifstream transfer(ovra.Path("transfer.log"));
  const std::string handed((std::istreambuf_iterator<char>(transfer)), {});
  EXPECT_NE(std::string::npos, handed.find("arg:Transfer\narg:1\narg:ABC123")) << handed;
  walk::ExpectWhole(panel, "frame 4");
  EXPECT_EQ(std::vector<std::string>{}, TakeBoxes()) << Log(*window);
  EXPECT_TRUE(window->close()) << Log(*window);
}

// The A1 walk, `make host-a1`: its own station (the first start, then the recipe's `sqlite3`
// statement), the host with the recipe's options, the test walked by keys and clicks to its close.
class A1Walk : public HostWalk {
protected:
  // Steps 1 to 6 of the walk; the closed test's id in `mttId`.
  void Walk(std::string& mttId) {
    const std::string recipe = Recipe("host-a1");
    ASSERT_NE("", SqliteStatementOf(recipe)) << recipe;
    ASSERT_TRUE(station.Sql(SqliteStatementOf(recipe))) << SqliteStatementOf(recipe);
    const ormidexhost::HostOptions options = HostOptionsOf(recipe);
    auto window = Host(options);
    ASSERT_NE(nullptr, window);
    const auto log = [&] { return Log(*window); };
    ASSERT_TRUE(window->Start()) << log();
    QWidget* f = window->Panel()->findChild<QWidget*>("frmMuszerTan");
    ASSERT_NE(nullptr, f) << log();
    ASSERT_TRUE(f->isVisible());
    const auto combo = [&](const char* name) { return f->findChild<vcl::TComboBox*>(name); };
    const auto action = [&](const char* name) { return f->findChild<vcl::TAction*>(name); };

    // 1. "Gépjármű keresés" ▸ "Rendszám szerint", ABC123, Enter.
    auto* byPlate = f->findChild<QAction*>("pmiRegNum");
    ASSERT_NE(nullptr, byPlate);
    ASSERT_TRUE(SearchByKeys([&] { byPlate->trigger(); }, "ABC123")) << "no search dialog";
    EXPECT_EQ(std::vector<std::string>{}, TakeBoxes());
    // 2. The first issuer, kind A1, the odometer, the data source.
    Choose(combo("cbTanAdo"), 0);
    int a1 = -1;
    for (int i = 0; combo("cbTanFajta") != nullptr && i < combo("cbTanFajta")->ItemCount(); ++i)
      if (combo("cbTanFajta")->ItemText(i) == "A1") a1 = i;
    Choose(combo("cbTanFajta"), a1);
    auto* odometer = f->findChild<QLineEdit*>("meGjKmSzamlalo");
    ASSERT_NE(nullptr, odometer);
    odometer->setFocus();
    QTest::keyClicks(odometer, "123456");
    int source = -1;
    for (int i = 0; combo("cbDbAzon") != nullptr && i < combo("cbDbAzon")->ItemCount(); ++i)
      if (combo("cbDbAzon")->ItemText(i) == "AUTODATA01") source = i;
    Choose(combo("cbDbAzon"), source);
    auto* pages = f->findChild<QTabWidget*>("PageControl1");
    ASSERT_NE(nullptr, pages);
    ASSERT_TRUE(pages->isTabVisible(pages->indexOf(f->findChild<QWidget*>("tsSzubjektiv")))) << log();
    // 3. Every visual check "Megfelelő": the first clicked, then Space and Down.
    auto* checks = f->findChild<vcl::TListView*>("lvSzubjektiv");
    ASSERT_NE(nullptr, checks);
    ASSERT_GT(checks->ItemCount(), 0);
    checks->SetItemIndex(0);
    checks->setFocus();
    for (int i = 0; i < checks->ItemCount(); ++i) {
      checks->SetItemIndex(i);
      for (int n = 0; n < 3 && checks->ItemStateIndex(i) == 1; ++n) QTest::keyClick(checks, Qt::Key_Space);
      EXPECT_NE(1, checks->ItemStateIndex(i)) << i;
      QTest::keyClick(checks, Qt::Key_Down);
    }
    // 4. "Nem mérhető" in both ignition-timing lists.
    for (const char* name : {"cbVakuum", "cbFHP"}) {
      int notMeasurable = -1;
      for (int i = 0; combo(name) != nullptr && i < combo(name)->ItemCount(); ++i)
        if (combo(name)->ItemText(i) == "Nem m\xe9rhet\xf5") notMeasurable = i;
      Choose(combo(name), notMeasurable >= 0 ? notMeasurable : 2);
    }
    EXPECT_EQ(std::vector<std::string>{}, TakeBoxes());
    walk::ExpectWhole(f, "frmMuszerTan");

    // 5. "Mérés indítása": the script answers 0 and dumps the test into the data folder.
    vcl::TAction* begin = action("aBegin");
    ASSERT_NE(nullptr, begin);
    begin->Update();
    ASSERT_TRUE(begin->Enabled()) << log();
    QTest::mouseClick(f->findChild<QToolButton*>("tbBegin"), Qt::LeftButton);
    EXPECT_EQ(std::vector<std::string>{}, TakeBoxes()) << log();
    const std::string text = log();
    const std::string marker = "measurement callback (\"";
    const size_t at = text.find(marker);
    ASSERT_NE(std::string::npos, at) << text;
    mttId = text.substr(at + marker.size(), 23);
    EXPECT_NE(std::string::npos, text.find("measurement callback answered 0")) << text;
    EXPECT_TRUE(std::filesystem::exists(station.DataDir() + "/a1-meres.txt"));

    // 6. "Megfelelt mérés mentése", "Igen": closed as passed, the frame empty again.
    vcl::TAction* close = action("aClose");
    ASSERT_NE(nullptr, close);
    close->Update();
    ASSERT_TRUE(close->Enabled()) << log();
    Boxes().Script({vcl::IDYES});
    QTest::mouseClick(f->findChild<QToolButton*>("tbClose"), Qt::LeftButton);
    EXPECT_EQ(std::vector<std::string>{"Biztosan lez\xe1rja a m\xe9r\xe9st?"}, TakeBoxes());
    EXPECT_EQ(std::vector<std::string>{"1|00000000000000000000001"},
              station.Rows("SELECT MTT_STATUS, MTT_RESULT FROM \"NOXKNAPLO$MUSZER_TANUSITVANY\" WHERE MTT_ID || '' = " +
                           walks::SqlText(mttId)));
    EXPECT_TRUE(window->close()) << log();
  }
  // The kept messages of the service as "mode id".
  std::vector<std::string> Posts(const std::string& folder, bool instruments = false) {
    std::vector<std::string> args{"list", folder};
    if (instruments) args.push_back("--instruments");
    std::string out;
    EXPECT_EQ(0, walks::RunApp("xmlexchange-service", args, out)) << out;
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(A1Walk, EndsInATestSavedAsPassed) {
  std::string mttId;
  ASSERT_NO_FATAL_FAILURE(Walk(mttId));
}

// The walked test issued on frame 4 goes out in send mode 1 once the issue committed; the send-all
// window then posts what is left in send mode 2, the instrument registered first.
TEST_F(A1Walk, TheWalkedTestIssuedOnFrame4IsSentThenTheSendAllWindowSendsTheRest) {
  std::string mttId;
  ASSERT_NO_FATAL_FAILURE(Walk(mttId));
  const std::string folder = station.DataDir() + "/service";
  qeltest::ExchangeService service(walks::WalkStation::App("xmlexchange-service"), folder);
  {
    // The service's address (a free port of the test, not the demo's own).
    std::unique_ptr<IniHandler> ini(
        IniHandler::Create(station.DataDir() + "/Stavelo.ini", IniHandler::DefaultOptions(), nullptr, true));
    ini->SetValue("XML", "URL", service.Url());
    ini->Save();
  }
  ormidexhost::HostOptions options;
  std::string error;
  ASSERT_TRUE(ormidexhost::ParseOptions({"--xml", "--frame", "4", "--param", "4=0"}, options, error)) << error;
  // A second start of the host, with the password given again (the host takes it once); the
  // exchange library beside the program, which the test program is not.
  station.Env().Set(ormidexhost::kPasswordVariable, demotest::kPassword);
  station.Env().Set("STAVELO_XMLEXCHANGE_LIBRARY", walks::WalkStation::App("libxmlexchange.so").c_str());
  auto window = Host(options);
  ASSERT_NE(nullptr, window);
  const auto log = [&] { return Log(*window); };
  ASSERT_TRUE(window->Start()) << log();
  {
    const std::string text = log();
    const size_t at = text.find("KVQ_InitXML(");
    ASSERT_NE(std::string::npos, at) << text;
    const std::string line = text.substr(at, text.find('\n', at) - at);
    ASSERT_TRUE(line.ends_with(" = 0")) << line;
  }
  QWidget* panel = window->Panel();
  ASSERT_TRUE(SearchFrame4ByPlate(panel, "ABC123")) << log();
  ASSERT_EQ(std::vector<std::string>{}, TakeBoxes());
  auto* measurements = panel->findChild<vcl::TListView*>("lvMeresek");
  ASSERT_NE(nullptr, measurements);
  ASSERT_EQ(2, measurements->ItemCount()) << "the demo measurement and the walked test";
  // The walked test is today's; the demo measurement is older.
  const std::string today = QDate::currentDate().toString("yyyy.MM.dd.").toStdString();
  int walked = -1;
  for (int i = 0; i < measurements->ItemCount(); ++i)
    if (measurements->Caption(i).starts_with(today)) walked = i;
  ASSERT_GE(walked, 0);
  measurements->setFocus();
  measurements->SetItemIndex(walked);
  for (const char* name : {"cbNaploSzam", "cbIglapSzam", "cbUgyintezo"})
    Choose(panel->findChild<vcl::TComboBox*>(name), 0);
  auto* workSheet = panel->findChild<QWidget*>("eMunkalap");
  ASSERT_NE(nullptr, workSheet);
  workSheet->setFocus();
  QTest::keyClicks(workSheet, "4711");
  auto* issue = panel->findChild<QToolButton*>("tbSavePrint");
  ASSERT_NE(nullptr, issue);
  QApplication::processEvents();
  walk::ExpectWhole(panel, "frame 4");
  ASSERT_TRUE(issue->isEnabled()) << log();
  Boxes().Script({vcl::IDYES, vcl::IDYES});
  QTest::mouseClick(issue, Qt::LeftButton);
  TakeBoxes();
  std::vector<std::string> posts;
  for (int i = 0; i < 600 && posts.empty(); ++i) {
    QTest::qWait(50);
    posts = Posts(folder);
  }
  ASSERT_EQ(1u, posts.size()) << log();
  EXPECT_NE(std::string::npos, posts[0].find("\t1\t")) << posts[0];
  // The sender writes its outcome once the service has answered, so after the service kept the
  // post: the line is waited for, as the post was.
  std::string sent;
  for (int i = 0; i < 600 && sent.find("ELK\xdcLDVE") == std::string::npos; ++i) {
    if (i > 0) QTest::qWait(50);
    std::ifstream sendLog(station.DataDir() + "/tarnguixml.log", std::ios::binary);
    sent.assign(std::istreambuf_iterator<char>(sendLog), {});
  }
  EXPECT_NE(std::string::npos, sent.find("ELK\xdcLDVE")) << sent;

  // "XML" ▸ "Tárolt mérések küldése", "Küld", then "Kilépés" once the run ended.
  std::vector<std::string> lines;
  bool driven = false;
  const auto drive = [&] {
    QWidget* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == "frmXmlSend" && top->isVisible()) w = top;
    if (w == nullptr || driven) return false;
    driven = true;
    auto* send = w->findChild<QToolButton*>("tbSend");
    auto* print = w->findChild<QToolButton*>("tbPrint");
    auto* list = w->findChild<QListWidget*>("lbEredmeny");
    if (send == nullptr || print == nullptr || list == nullptr) return true;
    QTest::mouseClick(send, Qt::LeftButton);
    // The run has ended once its result can be printed.
    for (int i = 0; i < 600 && !print->isEnabled(); ++i) QTest::qWait(50);
    for (int i = 0; i < list->count(); ++i) lines.push_back(list->item(i)->text().toStdString());
    QTest::mouseClick(w->findChild<QToolButton*>("tbExit"), Qt::LeftButton);
    return true;
  };
  QTimer::singleShot(0, [&] { drive(); });
  window->SendAllXml();
  for (int i = 0; i < 600 && !driven; ++i) QTest::qWait(50);
  ASSERT_TRUE(driven) << "no send-all window";
  ASSERT_FALSE(lines.empty()) << log();
  for (const std::string& line : lines) EXPECT_NE(std::string::npos, line.find("ELK\xc3\x9cLDVE")) << line;
  bool modeTwo = false;
  for (const std::string& post : Posts(folder)) modeTwo |= post.find("\t2\t") != std::string::npos;
  EXPECT_TRUE(modeTwo) << "a post of send mode 2";
  EXPECT_FALSE(Posts(folder, true).empty()) << "the instrument registered";
  EXPECT_TRUE(window->close()) << log();
}
// The frames 5 to 7 walk: "Gépjármű keresés" ▸ "Rendszám szerint" the README's vehicle, the log and
// sheet (proof-sheet and first-registration frames), the clerk, the cause, the numbers, every row
// of the grid typed, the validity typed (the replacements offer the server's day, which they
// refuse), "Mentés/Nyomtatás" and "Igen": the certificate's measurement stored, its printout
// previewed.
struct SheetWalk {
  uint32_t frame;
  const char* name;
  bool proof;  // a log and its sheet are chosen
  const char* plate;
  const char* model;    // as the printout names the vehicle (UTF-8)
  bool offersValidity;  // the replacements take a typed one; first registration computes its own
};

class SheetFrameWalk : public HostWalk, public ::testing::WithParamInterface<SheetWalk> {
protected:
  static void PickFirst(vcl::TComboBox* box, const char* what) {
    ASSERT_NE(nullptr, box) << what;
    ASSERT_GT(box->ItemCount(), 0) << what;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    if (box->ItemIndex() < 0) Choose(box, 0);
  }
  static void Pick(vcl::TComboBox* box, const std::string& caption) {
    ASSERT_NE(nullptr, box);
    const int at = box->findText(QString::fromUtf8(caption.c_str()));
    ASSERT_GE(at, 0) << caption;
    Choose(box, at);
  }
  static void Keys(QWidget* edit, const char* keys) {
    ASSERT_NE(nullptr, edit);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, keys);
  }
  int Stored(const std::string& plate) {
    return static_cast<int>(
        station.Rows("SELECT XBH_ID FROM \"NOXKMUSZER$XML_BLOB_HEADER\" WHERE TAN_RENDSZAM || '' = '" + plate + "'")
            .size());
  }
};

TEST_P(SheetFrameWalk, TheCertificateIsStoredAndPreviewed) {
  const SheetWalk& walk = GetParam();
  ormidexhost::HostOptions options;
  options.frame = walk.frame;
  auto window = Host(options);
  ASSERT_NE(nullptr, window);
  const auto log = [&] { return Log(*window); };
  ASSERT_TRUE(window->Start()) << log();
  QWidget* f = window->Panel()->findChild<QWidget*>(walk.name);
  ASSERT_NE(nullptr, f) << log();
  const auto combo = [&](const char* name) { return f->findChild<vcl::TComboBox*>(name); };
  const int before = Stored(walk.plate);

  // The search menu's "Rendszám szerint" runs this action.
  auto* byPlate = f->findChild<vcl::TAction*>("aRegNum");
  ASSERT_NE(nullptr, byPlate);
  ASSERT_TRUE(SearchByKeys([&] { byPlate->Execute(); }, walk.plate)) << "no search dialog";
  ASSERT_EQ(std::vector<std::string>{}, TakeBoxes());
  if (walk.proof) {
    Pick(combo("cbAgenda"), "B0501231000126");
    PickFirst(combo("cbVerifNum"), "sheet");
  }
  PickFirst(combo("cbAdmin"), "clerk");
  if (combo("cbCause") != nullptr) PickFirst(combo("cbCause"), "cause");
  Keys(f->findChild<QWidget*>("meSheetNum"), "12345678");
  if (QWidget* old = f->findChild<QWidget*>("meOldNum")) Keys(old, "B000000001");
  Keys(f->findChild<QWidget*>("meKm"), "120000");
  // The replacements offer the server's day, which their save refuses: the validity of the sheet
  // being replaced is typed
  // before the grid, whose save a change of the inputs withdraws.
  const QDate validity = QDate::currentDate().addYears(2);
  if (walk.offersValidity)
    Keys(f->findChild<QWidget*>("dtpValid_edit"), validity.toString("yyyyMMdd").toLatin1().constData());
  auto* grid = f->findChild<vcl::TStringGrid*>("sgTech");
  ASSERT_NE(nullptr, grid);
  ASSERT_GT(grid->RowCount(), 2) << log();
  // The replacements take an interval (the factory one) and the row's value in a column of its
  // own; first registration's value is the interval's alternative.
  const bool replacement = walk.frame != 7;
  for (int r = 1; r < grid->RowCount(); ++r) {
    if (replacement && !grid->DisabledCell(1, r)) {
      std::string mask;
      if (grid->OnGetEditMask) grid->OnGetEditMask(1, r, mask);
      std::string interval = mask.substr(0, mask.find(';'));
      std::replace(interval.begin(), interval.end(), '9', '1');
      walk::KeyCell(grid, 1, r, interval);
    }
    const int value = replacement ? 3 : 2;
    if (grid->DisabledCell(value, r)) continue;
    walk::KeyCell(grid, value, r, "1");
  }
  grid->FocusCell(1, 1);
  EXPECT_EQ(std::vector<std::string>{}, TakeBoxes());
  walk::ExpectWhole(f, walk.name);

  PreviewCloser printouts(station.DataDir());
  auto* save = f->findChild<QToolButton*>("tbSavePrint");
  ASSERT_NE(nullptr, save);
  ASSERT_TRUE(save->isEnabled()) << log();
  Boxes().Script({vcl::IDYES});
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_EQ(std::vector<std::string>{"Biztosan menteni kívánja a tanúsítványt?"}, TakeBoxes()) << log();
  EXPECT_EQ(before + 1, Stored(walk.plate));
  ASSERT_FALSE(printouts.texts.empty()) << "the printout is previewed";
  walk::ExpectWhole(printouts.docs, walk.name);
  for (const std::string& expected : {std::string(walk.plate), std::string(walk.model)})
    EXPECT_NE(std::string::npos, printouts.texts[0].find(expected)) << expected << "\n" << printouts.texts[0];
  // The validity as typed.
  if (walk.offersValidity) {
    EXPECT_NE(std::string::npos, printouts.texts[0].find(validity.toString("yyyy.MM.dd.").toStdString()))
        << printouts.texts[0];
  }
  EXPECT_TRUE(window->close()) << log();
}

INSTANTIATE_TEST_SUITE_P(Frames, SheetFrameWalk,
                         ::testing::Values(SheetWalk{5, "frmIglapPot", true, "ABC123", "S\xc3\xb3lyom", true},
                                           SheetWalk{6, "frmPlakettPot", false, "ABC123", "S\xc3\xb3lyom", true},
                                           SheetWalk{7, "frmElsoForg", true, "GHI789", "T\xc3\xbcnd\xc3\xa9r", false}),
                         [](const ::testing::TestParamInfo<SheetWalk>& info) { return std::string(info.param.name); });

// The frame 8 walk: "Gépjármű keresés" finds KET505 (its kind chosen with it), the clerk, the
// odometer, the data source, the visual checks, both ignition modes, the idle speed and CO typed in
// "Eredmény", "Ellenőrzés", "Megfelelt mérés mentése" and "Igen": the test closed as passed.
TEST_F(HostWalk, TheTwoStrokeTestClosesAsPassed) {
  ormidexhost::HostOptions options;
  options.frame = 8;
  auto window = Host(options);
  ASSERT_NE(nullptr, window);
  const auto log = [&] { return Log(*window); };
  ASSERT_TRUE(window->Start()) << log();
  QWidget* f = window->Panel()->findChild<QWidget*>("frmTwoStroke");
  ASSERT_NE(nullptr, f) << log();
  const auto combo = [&](const char* name) { return f->findChild<vcl::TComboBox*>(name); };
  auto* byPlate = f->findChild<vcl::TAction*>("aRegNum");
  ASSERT_NE(nullptr, byPlate);
  ASSERT_TRUE(SearchByKeys([&] { byPlate->Execute(); }, "KET505")) << "no search dialog";
  ASSERT_EQ(std::vector<std::string>{}, TakeBoxes());
  Choose(combo("cbTanAdo"), 0);
  auto* odometer = f->findChild<QWidget*>("meGjKmSzamlalo");
  ASSERT_NE(nullptr, odometer);
  odometer->setFocus();
  QTest::keyClicks(odometer, "23456");
  Choose(combo("cbDbAzon"), 0);
  auto* checks = f->findChild<vcl::TListView*>("lvSzubjektiv");
  ASSERT_NE(nullptr, checks);
  checks->setFocus();
  for (int i = 0; i < checks->ItemCount(); ++i) {
    checks->SetItemIndex(i);
    for (int n = 0; n < 3 && checks->ItemStateIndex(i) == 1; ++n) QTest::keyClick(checks, Qt::Key_Space);
  }
  auto* pages = f->findChild<QTabWidget*>("PageControl1");
  ASSERT_NE(nullptr, pages);
  QWidget* measuring = f->findChild<QWidget*>("tsMuszer");
  ASSERT_TRUE(pages->isTabVisible(pages->indexOf(measuring))) << "every check passed";
  pages->setCurrentWidget(measuring);
  Choose(combo("cbVakuum"), 0);
  Choose(combo("cbFHP"), 0);
  ASSERT_EQ(std::vector<std::string>{}, TakeBoxes());
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  auto* grid = f->findChild<vcl::TStringGrid*>("qelsgAlap");
  ASSERT_NE(nullptr, grid);
  const auto type = [&](int col, int row, const char* text) {
    grid->SetCol(col);
    grid->SetRow(row);
    grid->setFocus();
    QTest::keyClick(grid, text[0]);
    QTest::keyClicks(QApplication::focusWidget(), text + 1);
  };
  type(2, 1, "1200");
  type(2, 2, "0,5");
  grid->SetRow(3);
  walk::ExpectWhole(f, "frmTwoStroke");
  QTest::mouseClick(f->findChild<QToolButton*>("tbBegin"), Qt::LeftButton);
  ASSERT_EQ(std::vector<std::string>{}, TakeBoxes()) << log();
  auto* close = f->findChild<vcl::TAction*>("aClose");
  ASSERT_NE(nullptr, close);
  close->Update();
  ASSERT_TRUE(close->Enabled()) << log();
  Boxes().Script({vcl::IDYES});
  QTest::mouseClick(f->findChild<QToolButton*>("tbClose"), Qt::LeftButton);
  EXPECT_EQ(std::vector<std::string>{"Biztosan lezárja a mérést?"}, TakeBoxes());
  EXPECT_EQ(std::vector<std::string>{"1|00000000000000000000001"},
            station.Rows("SELECT MTT_STATUS, MTT_RESULT FROM \"NOXKNAPLO$MUSZER_TANUSITVANY\" WHERE GJ_ID || '' = "
                         "(SELECT GJ_ID FROM \"NOXKNAPLO$GEPJARMU\" WHERE GJ_RENDSZAM || '' = 'KET505')"));
  EXPECT_TRUE(window->close()) << log();
}

// Every number an example script writes is written as a measuring program on the station writes
// it: with the decimal comma.
TEST(HostExamples, NumbersUseTheDecimalComma) {
  const std::regex pointNumber(R"(^[+-]?\d+\.\d+$)");
  for (const auto& entry : std::filesystem::directory_iterator(walks::WalkStation::Source("Ormidex/Host/examples"))) {
    ormidexhost::HostScript script;
    ormidexhost::ScriptError error;
    ASSERT_TRUE(ormidexhost::LoadScript(entry.path().string(), script, error)) << error.Text();
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::istringstream words(line);
      std::string word;
      if (!(words >> word) || word != "set") continue;
      std::string field, value;
      words >> field >> value;
      EXPECT_FALSE(std::regex_match(value, pointNumber)) << entry.path().filename() << ":" << number << ": " << line;
    }
  }
}

}  // namespace
