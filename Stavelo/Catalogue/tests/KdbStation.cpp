// The catalogue tests' station: seed, login, frame and module, stored rows read back raw.
#include "KdbStation.h"

#include <dlfcn.h>

#include <stdexcept>

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"

#include <memory>

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "SharedOnStation.h"
#include "Vcl/Application.h"
#include "Vcl/Text.h"
#include "Win/Clock.h"

namespace kdbtest {

namespace {

// WorkplaceClock is a plain function with no access to the fixture, so the time it returns is kept
// here. SetUp puts it back to kNow, so a time set by one test does not reach the next.
int64_t gWorkplaceNow = kNow;
int64_t WorkplaceClock() { return gWorkplaceNow; }

// A second description of "kdb" on the test's own connection, so reads never move the module's.
struct RawKdb {
  explicit RawKdb(int32_t connection) {
    map.SetConnection(connection);
    map.OpenTablespace("kdb", 41);
    kdb = map.GetDescriptor("kdb");
  }
  DbDescMap map;
  DbDescription* kdb = nullptr;
};

std::string Str(RdmTable& t, const char* f) { return static_cast<std::string>(t[f]); }

constexpr int32_t kInjected = 10054;

}  // namespace

// Call this before the code that opens the modal window: the timers then fire inside that window's
// event loop. The returned flag turns false once a window has been found; a caller can also set it
// to false to stop the polling.
std::shared_ptr<bool> OnModal(std::function<void(QWidget*)> act) {
  auto armed = std::make_shared<bool>(true);
  // The function is held by pointer so that it can schedule itself again. Each timer gets a copy
  // of it, so emptying *poll does not destroy the closure that is running.
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [act, poll, armed] {
    if (!*armed) {
      *poll = nullptr;
      return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
      *armed = false;
      // A window the act failed to end is closed, so a failing test cannot hang.
      QTimer::singleShot(5000, modal, [guarded = QPointer<QWidget>(modal)] {
        // The window may have closed or been deleted during the five seconds.
        if (guarded && guarded->isVisible()) guarded->close();
      });
      // The delayed close is scheduled before this call, so it also covers an act that waits in an
      // event loop of its own.
      act(modal);
      *poll = nullptr;  // breaks the cycle
      return;
    }
    QTimer::singleShot(5, *poll);
  };
  QTimer::singleShot(0, *poll);
  return armed;
}

// The switch is looked up by name in the loaded client library. The returned function passes
// kInjected for a positive nth and error 0 otherwise, so calling it with 0 injects no error.
std::function<void(int)> FailNthWrite(int32_t connection) {
  auto* fail = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
  if (fail == nullptr) throw std::runtime_error("the library has no failure switch");
  return [fail, connection](int nth) { ASSERT_EQ(0, fail(connection, nth, nth > 0 ? kInjected : 0)); };
}

std::function<void(int)> FailNthRead(int32_t connection) {
  auto* fail = reinterpret_cast<QelDbFn_FailNthRead*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthRead"));
  if (fail == nullptr) throw std::runtime_error("the library has no failure switch");
  return [fail, connection](int nth) { ASSERT_EQ(0, fail(connection, nth, nth > 0 ? kInjected : 0)); };
}

void KdbStation::SetUp() {
  vcl::MessageBoxService::Instance().Reset();
  gWorkplaceNow = kNow;
  win::SetSystemClock(WorkplaceClock);
}

void KdbStation::TearDown() {
  // The frame was built on a raw pointer to shared, so it has to go first; dm comes from the frame
  // and is not valid after this.
  frame.reset();
  shared.reset();
  win::SetSystemClock(nullptr);
  vcl::MessageBoxService::Instance().Reset();
}

void KdbStation::SetWorkplaceNow(int64_t seconds) { gWorkplaceNow = seconds; }

void KdbStation::Open(bool seeded) {
  std::vector<std::string> seeds;
  if (seeded) seeds.push_back(std::string(CATALOGUE_TEST_SEEDS) + "/" + kCatalogue);
  // A failed assertion inside a helper returns only from that helper; this wrapper makes Open stop
  // too.
  ASSERT_NO_FATAL_FAILURE(qeltest::OpenSharedOnStation(station, seeds, {}, shared, connection));
  frame = std::make_unique<TfraKdb>(nullptr, shared.get());
  dm = frame->Module();
  // Set before Init, and held is read at each check, so a test can change the rights after
  // opening.
  dm->SetRightCheck([this](long n) { return held.count(n) != 0; });
  dm->Init(true);
  ASSERT_TRUE(dm->IsOpen());
}

QTreeWidgetItem* KdbStation::Root(const std::string& text) const {
  for (int i = 0; i < frame->trGyartok->topLevelItemCount(); ++i)
    if (vcl::FromQt(frame->trGyartok->topLevelItem(i)->text(0)) == text) return frame->trGyartok->topLevelItem(i);
  return nullptr;
}

// A missing root and a root without children both give an empty list.
std::vector<std::string> KdbStation::Children(const std::string& root) const {
  std::vector<std::string> names;
  if (QTreeWidgetItem* node = Root(root))
    for (int i = 0; i < node->childCount(); ++i) names.push_back(vcl::FromQt(node->child(i)->text(0)));
  return names;
}

QTreeWidgetItem* KdbStation::Make(const std::string& root, const std::string& name) const {
  if (QTreeWidgetItem* node = Root(root))
    for (int i = 0; i < node->childCount(); ++i)
      if (vcl::FromQt(node->child(i)->text(0)) == name) return node->child(i);
  return nullptr;
}

void KdbStation::SelectMake(const std::string& root, const std::string& name) {
  QTreeWidgetItem* node = Make(root, name);
  ASSERT_NE(nullptr, node) << root << " / " << name;
  // Making the node current emits the tree's change signal, as a user's selection does; if it is
  // already current, nothing is emitted.
  frame->trGyartok->setCurrentItem(node);
}

std::vector<std::string> KdbStation::ModelColumn(int col) const {
  std::vector<std::string> texts;
  // Row 0 is the heading. Blank rows are returned as empty strings.
  for (int r = 1; r < frame->sgModel->RowCount(); ++r) texts.push_back(frame->sgModel->Cells(col, r));
  return texts;
}

int KdbStation::Counter(const std::string& name) {
  // raw is declared before the table built on its descriptor, so it is destroyed after it; the
  // readers below keep the same order.
  RawKdb raw(connection);
  RdmTable t(*raw.kdb, "kdbssys");
  t["table_name"] = name;
  // Returns 0 when the table has no counter row, so a stored 0 looks the same.
  return t.Find("table_name") ? static_cast<int>(t["nextid"]) : 0;
}

std::vector<std::string> KdbStation::StationMakeNames() {
  RawKdb raw(connection);
  RdmTable t(*raw.kdb, "S_company");
  std::vector<std::string> names;
  if (t.Select(""))
    while (t.Fetch()) names.push_back(Str(t, "co_name"));
  return names;
}

std::vector<StationModel> KdbStation::StationModels() {
  RawKdb raw(connection);
  RdmTable t(*raw.kdb, "S_model");
  std::vector<StationModel> rows;
  // The values fill StationModel by position, so their order must follow its fields.
  if (t.Select(""))
    while (t.Fetch())
      rows.push_back({Str(t, "mo_id"), Str(t, "mo_co_id"), Str(t, "mo_name1"), Str(t, "mo_name2"),
                      Str(t, "mo_enginecode"), Str(t, "mo_modellev"), Str(t, "mo_gyart_kezd"), Str(t, "mo_gyart_vege"),
                      Str(t, "mo_oktanszam")});
  return rows;
}

std::vector<KdbStation::OwnLine> KdbStation::OwnLines() {
  RawKdb raw(connection);
  RdmTable t(*raw.kdb, "S_Datas");
  std::vector<OwnLine> rows;
  if (t.Select(""))
    while (t.Fetch())
      rows.push_back({Str(t, "DCode"), Str(t, "MO_ID"), static_cast<int>(t["NameCode"]), Str(t, "DataLine")});
  return rows;
}

}  // namespace kdbtest
