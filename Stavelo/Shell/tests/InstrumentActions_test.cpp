// The instrument library's menu actions in the station program on a demo folder with stored
// measurements, libormidex.so bound as the program entry binds it: the reprint and the lambda print
// through the library's search window answered as the clerk answers it, up to the printouts'
// previews; the print exports' search kinds on the bound library; a connection the library
// refuses abandoning an action with the library's text; the hand-over to the external measuring
// program and, without one, the library's instrument-certificate frame as a window of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "DemoFolder.h"
#include "InstrumentDemo.h"
#include "ModelBuilder.h"
#include "ModuleTable.h"
#include "StoredMeasurement.h"
#include "OrmidexBinding/OrmidexBinding.h"
#include "PrintPreview/Frm_qelpreview.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "QelTanusBase.h"
#include "ShellStation.h"
#include "Report/PageModel.h"
#include "Report/PreviewControl.h"
#include "StaveloEntry.h"
#include "TdmShared.h"
#include "TfrmStaveloM.h"
#include "Vcl/Actions.h"
#include "Vcl/ListView.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"
#include "dm_ETanKiad.h"

using demotest::DemoFolder;
using demotest::kPassword;

namespace {

// The library's real exports; the connection can be refused and the print calls are noted.
OrmidexFunctions gReal;
bool gRefuseConnection = false;
std::vector<std::string> gCalls;

int32_t WatchedConnect(int32_t connection) {
  gCalls.push_back("KVQ_ConnectToConnection");
  // A handle the client library does not know: the library refuses it with its own text.
  return gReal.KVQ_ConnectToConnection(gRefuseConnection ? connection + 4711 : connection);
}
int32_t WatchedInit(int32_t app, int32_t parent, KvqFrameType type) {
  gCalls.push_back("KVQ_Init(" + std::to_string(type) + ")");
  return gReal.KVQ_Init(app, parent, type);
}
int32_t WatchedTanPrint(int32_t kind) {
  gCalls.push_back("KVQ_TanPrint");
  return gReal.KVQ_TanPrint(kind);
}
int32_t WatchedLambdaPrint(int32_t kind) {
  gCalls.push_back("KVQ_LambdaPrint");
  return gReal.KVQ_LambdaPrint(kind);
}

// The library's windows are its own classes: they are known here by their names only.
QWidget* ModalNamed(const char* name) {
  QWidget* w = QApplication::activeModalWidget();
  return w != nullptr && w->isVisible() && w->objectName() == name ? w : nullptr;
}

// Runs `answer` on the next modal window of that name once it shows; the watch ends with the
// answer or when the returned timer is deleted.
QPointer<QTimer> AnswerNext(const char* name, std::function<void(QWidget&)> answer) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, name, answer] {
    QWidget* window = ModalNamed(name);
    if (window == nullptr) return;
    timer->stop();
    timer->deleteLater();
    answer(*window);
  });
  timer->start();
  return timer;
}

// What the clerk met in the stored-measurement search and what was done there.
struct SearchSeen {
  bool shown = false;
  std::string prompt;
  std::vector<std::string> listed;
  QPointer<QWidget> window;
  QPointer<QTimer> watch;
  ~SearchSeen() { delete watch.data(); }
};

// Types `text`, waits for the list, notes it, then takes the first row or cancels with Escape.
void AnswerSearch(SearchSeen& seen, const std::string& text, bool take) {
  seen.watch = AnswerNext("frmXmlBlobSearch", [&seen, text, take](QWidget& form) {
    seen.shown = true;
    seen.window = &form;
    auto* label = form.findChild<QLabel*>("leConditionLabel");
    auto* condition = form.findChild<QLineEdit*>("leCondition");
    auto* list = form.findChild<vcl::TListView*>("lvResult");
    auto* search = form.findChild<QTimer*>("tSearch");
    auto* ok = form.findChild<QToolButton*>("tbOk");
    if (label == nullptr || condition == nullptr || list == nullptr || search == nullptr || ok == nullptr) {
      ADD_FAILURE() << "the search window lacks its controls";
      form.close();
      return;
    }
    seen.prompt = vcl::FromQt(label->text());
    // The search runs a second after the last key; the script needs no pause.
    search->setInterval(0);
    QTest::keyClicks(condition, vcl::ToQt(text));
    EXPECT_TRUE(QTest::qWaitFor([search] { return !search->isActive(); }, 3000));
    for (int i = 0; i < list->ItemCount(); ++i) seen.listed.push_back(list->Caption(i));
    if (take && list->ItemCount() > 0) {
      list->SetItemIndex(0);
      list->SetSelected(0, true);
      QTest::mouseClick(ok, Qt::LeftButton);
    } else {
      QTest::keyClick(condition, Qt::Key_Escape);
    }
    if (form.isVisible()) {
      ADD_FAILURE() << "the search stayed open";
      form.close();
    }
  });
}

// Notes every print preview that shows (its page count and the plates its pages carry) and closes it.
class Previews : public QObject {
public:
  Previews() { qApp->installEventFilter(this); }
  ~Previews() override { qApp->removeEventFilter(this); }
  std::vector<std::string> Take() { return std::exchange(seen, {}); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->inherits("TfrmQelPreview")) return false;
    // The library's copy of the preview form: the same class, laid out alike.
    auto* preview = static_cast<TfrmQelPreview*>(watched);
    const report::Document* doc = preview->QRPreview != nullptr ? preview->QRPreview->GetDocument() : nullptr;
    std::string note = std::to_string(doc != nullptr ? doc->PageCount() : 0) + " oldal";
    for (const char* plate : {"ABC123", "JKL012"})
      if (doc != nullptr)
        for (const report::Page& page : doc->pages)
          if (page.AllText().find(plate) != std::string::npos) {
            note += std::string(" ") + plate;
            break;
          }
    seen.push_back(note);
    QTimer::singleShot(0, preview, [preview] { preview->reject(); });
    return false;
  }

private:
  std::vector<std::string> seen;
};

std::vector<std::string> TakeBoxes() {
  std::vector<std::string> boxes;
  for (const vcl::MessageBoxRecord& r : vcl::MessageBoxService::Instance().Records())
    boxes.push_back(r.caption + ": " + r.text);
  vcl::MessageBoxService::Instance().Reset();
  return boxes;
}

// Sets one field of the row whose key holds the value.
void Change(DbDescription& db, const char* table, const char* key, const std::string& keyValue, const char* field,
            const std::string& value) {
  RdmTable t(db, table);
  t[key] = keyValue;
  ASSERT_TRUE(t.Find(key)) << table;
  t[field] = value;
  t.Update(true);
}

// Stored measurements on the demo station: the demo's petrol vehicles, one header each.
class StoredMeasurements {
public:
  explicit StoredMeasurements(int32_t connection) {
    if (base.Init(connection) != 0) ADD_FAILURE() << "the model cannot bind the station";
  }
  // A measurement of the vehicle with its proof-sheet number and header type; with `lambda` a
  // measurement of kind A2 whose normal run carries a lambda check, else one of kind A1.
  void Store(const std::string& gjId, const std::string& plate, const std::string& sheet, int type, bool lambda) {
    QelMuszMap m;
    modeltest::ModelBuilder(m)
        .Kind(modeltest::Id(lambda ? 2 : 1))
        .DataField("RENDSZAM", 1, plate)
        .DataField("BELSO_MERESAZON", 1, lambda ? "11" : "");
    int xbhId = 0;
    modeltest::StoreMeasurement(base, m, gjId, sheet, type, &xbhId);
  }
  void SetExternalModule(const std::string& value) {
    Change(base.dbAlap, "INFORMATION", "INF_ID", "EXTERNAL_MODULE_ID", "INF_DATA", value);
  }

private:
  QelTanusBase base;
};

QWidget* TopLevelNamed(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name) return w;
  return nullptr;
}

TEST(InstrumentActions, ReprintsLambdaPrintsAndTheHandOverThroughTheLibrary) {
  vcl::MessageBoxService::Instance().Reset();
  demotest::SetTokenSettings();
  DemoFolder demo;
  qeltest::TempDir home("ovra");
  std::filesystem::create_directories(home.Path("bin"));
  std::filesystem::create_symlink(FAKE_TRANSFER_PROGRAM, home.Path("bin/transfer"));
  demo.Env().Set("OVRA_HOME", home.Dir().c_str());
  demo.Env().Set("FAKE_TRANSFER_LOG", home.Path("log.txt").c_str());
  demo.Env().Set("FAKE_TRANSFER_EXIT", "0");
  ASSERT_NO_FATAL_FAILURE(demotest::StartWithInstruments(demo, gReal));
  OrmidexFunctions watched = gReal;
  watched.KVQ_ConnectToConnection = WatchedConnect;
  watched.KVQ_Init = WatchedInit;
  watched.KVQ_TanPrint = WatchedTanPrint;
  watched.KVQ_LambdaPrint = WatchedLambdaPrint;
  Previews previews;
  {
    StaveloEntry entry;
    TfrmStaveloM* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(demotest::ShowMainWindow(watched, entry, main));
    EXPECT_EQ(std::vector<std::string>{}, TakeBoxes());
    ASSERT_NE(nullptr, dmETanKiad);
    ASSERT_TRUE(dmETanKiad->Connected());

    StoredMeasurements stored(main->GetLogin().GetConnection());
    stored.Store("00000000000000000000501", "ABC123", "E100000001", 0, false);
    stored.Store("00000000000000000000504", "JKL012", "E100000002", 1, true);
    stored.Store("00000000000000000000504", "JKL012", "E100000003", 2, true);

    // The station's actions search by plate; the type 1 header of JKL012 is never offered.
    struct ActionCase {
      const char* name;
      const char* action;
      std::string typed;
      bool take;
      std::vector<std::string> listed, previews, boxes;
    };
    const ActionCase actions[] = {
        {"a reprint", "aBIVOUtanny", "ABC", true, {"ABC123", "JKL012"}, {"1 oldal ABC123"}, {}},
        {"a lambda print of an interrupted test", "aLambdaNyomtat", "JKL", true, {"JKL012"}, {"1 oldal JKL012"}, {}},
        {"a lambda print of a measurement without lambda data",
         "aLambdaNyomtat",
         "ABC",
         true,
         {"ABC123", "JKL012"},
         {},
         {"Hiba: A méréshez nem tartozik lambda számítás!"}},
        {"a cancelled reprint", "aBIVOUtanny", "ABC", false, {"ABC123", "JKL012"}, {}, {}},
    };
    for (const ActionCase& c : actions) {
      SCOPED_TRACE(c.name);
      SearchSeen seen;
      AnswerSearch(seen, c.typed, c.take);
      dmShared->Action(c.action)->Execute();
      EXPECT_TRUE(seen.shown);
      EXPECT_EQ("Rendszám:", seen.prompt);
      EXPECT_EQ(c.listed, seen.listed);
      EXPECT_TRUE(seen.window.isNull()) << "the search window is freed";
      EXPECT_EQ(c.previews, previews.Take());
      EXPECT_EQ(c.boxes, TakeBoxes());
    }

    // The bound exports themselves: the low byte of the search kind, the header types offered.
    struct ExportCase {
      const char* name;
      bool lambda;
      int32_t searchKind;
      std::string typed;
      bool take;
      std::string prompt;
      std::vector<std::string> listed, previews;
    };
    const ExportCase exports[] = {
        {"257 searches by proof-sheet number; cancelled",
         false,
         257,
         "E1000000",
         false,
         "Igazolólap szám:",
         {"ABC123", "JKL012"},
         {}},
        {"3 searches by plate", true, 3, "JKL", true, "Rendszám:", {"JKL012"}, {"1 oldal JKL012"}},
        {"2 searches by chassis number", false, 2, "", false, "Alvázszám:", {}, {}},
    };
    for (const ExportCase& c : exports) {
      SCOPED_TRACE(c.name);
      SearchSeen seen;
      AnswerSearch(seen, c.typed, c.take);
      EXPECT_EQ(KVQ_OK, c.lambda ? gReal.KVQ_LambdaPrint(c.searchKind) : gReal.KVQ_TanPrint(c.searchKind))
          << gReal.KVQ_GetErrorText();
      EXPECT_EQ(c.prompt, seen.prompt);
      if (!c.typed.empty()) {
        EXPECT_EQ(c.listed, seen.listed);
      }
      EXPECT_TRUE(seen.window.isNull()) << "the search window is freed";
      EXPECT_EQ(c.previews, previews.Take());
    }

    // A connection the library refuses: its text, under "Hiba", and nothing more of the action.
    const int32_t connection = main->GetLogin().GetConnection();
    ASSERT_NE(KVQ_OK, gReal.KVQ_ConnectToConnection(connection + 4711));
    const std::string refused = gReal.KVQ_GetErrorText();
    ASSERT_FALSE(refused.empty());
    for (const char* action : {"aBIVOUtanny", "aLambdaNyomtat", "aToMerolta"}) {
      SCOPED_TRACE(action);
      gCalls.clear();
      gRefuseConnection = true;
      SearchSeen seen;
      AnswerSearch(seen, "", false);
      dmShared->Action(action)->Execute();
      QTest::qWait(50);
      gRefuseConnection = false;
      EXPECT_EQ((std::vector<std::string>{"Hiba: " + refused}), TakeBoxes());
      EXPECT_EQ((std::vector<std::string>{"KVQ_ConnectToConnection"}), gCalls);
      EXPECT_FALSE(seen.shown);
      EXPECT_EQ(std::vector<std::string>{}, previews.Take());
    }

    // The hand-over: the demo station names the external measuring program, which gets the plate
    // picked in the library's vehicle search.
    bool picked = false;
    const QPointer<QTimer> pick = AnswerNext("frmGepjarmuKereses", [&picked](QWidget& dialog) {
      auto* filter = dialog.findChild<QLineEdit*>("eFilter");
      if (filter == nullptr) {
        ADD_FAILURE() << "the vehicle search lacks its filter";
        dialog.close();
        return;
      }
      filter->setFocus();
      QTest::keyClicks(filter, "ABC123");
      QTest::keyClick(filter, Qt::Key_Return);
      picked = true;
    });
    gCalls.clear();
    dmShared->Action("aToMerolta")->Execute();
    delete pick.data();
    EXPECT_TRUE(picked);
    EXPECT_EQ("prog:" + home.Path("bin/transfer") + "\narg:Transfer\narg:0\narg:ABC123\ncwd:" + home.Dir() + "\n",
              home.Content("log.txt"));
    const std::vector<std::string> told = TakeBoxes();
    ASSERT_EQ(1u, told.size());
    EXPECT_TRUE(told[0].ends_with(": A rendszám átadva az mérőprogramnak!")) << told[0];
    EXPECT_EQ((std::vector<std::string>{"KVQ_ConnectToConnection", "KVQ_Init(0)"}), gCalls);
    QWidget* certificate = TopLevelNamed("frmMuszerTan");
    EXPECT_TRUE(certificate == nullptr || certificate->isHidden()) << "handed over, the frame stays closed";

    // Without an external program the library shows its instrument-certificate frame on its own.
    stored.SetExternalModule("");
    dmShared->Action("aToMerolta")->Execute();
    QApplication::processEvents();
    certificate = TopLevelNamed("frmMuszerTan");
    ASSERT_NE(nullptr, certificate) << "frame 0 is not a window of its own";
    EXPECT_TRUE(certificate->isWindow());
    EXPECT_TRUE(certificate->isVisible());
    EXPECT_EQ(std::vector<std::string>{}, TakeBoxes());
    EXPECT_EQ(KVQ_OK, gReal.KVQ_HideFrame(0));
    entry.Finish();
  }
  // The library has let go of the connection: the print exports answer without a search.
  SearchSeen seen;
  AnswerSearch(seen, "", false);
  EXPECT_EQ(KVQ_NO_CONNECTION, gReal.KVQ_TanPrint(0));
  EXPECT_EQ(KVQ_NO_CONNECTION, gReal.KVQ_LambdaPrint(0));
  QTest::qWait(50);
  EXPECT_FALSE(seen.shown);
  ormidex::ResetBinding();
  shelltest::ResetModuleTable();
  vcl::MessageBoxService::Instance().Reset();
}

}  // namespace
