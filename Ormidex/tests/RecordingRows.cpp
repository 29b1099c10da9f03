// The test variant of the library: every row of the frame table filled with a recording frame.
#include "RecordingRows.h"

#include <QWidget>

#include "KvqFrames.h"
#include "KvqHost.h"
#include "CarData.h"
#include "Vcl/Actions.h"

namespace {

using ormidextest::FrameRecorder;

FrameRecorder& Rec() {
  static FrameRecorder recorder;
  return recorder;
}

void Record(int slot, const std::string& call) { Rec().calls.push_back(std::to_string(slot) + ":" + call); }

// A car-data source that only has a name.
class RecordingLink : public Abs2kdb {
public:
  explicit RecordingLink(std::string name) : name(std::move(name)) {}
  // The library's own link records its end; a frame's link goes with its frame.
  ~RecordingLink() override {
    if (name != "kdb") Rec().calls.push_back("link:destroyed " + name);
  }
  void GetDataList(const std::string&, std::vector<AutoDataSt>&, bool) override {}
  int SetDataList(const std::string&, const std::vector<SDataSt>&) override { return 0; }
  bool IsAUModell(const std::string&) override { return false; }
  std::string name;
};

std::string NameOf(Abs2kdb* link) {
  auto* named = dynamic_cast<RecordingLink*>(link);
  return named != nullptr ? named->name : std::string("null");
}

class RecordingFrame : public QWidget {
public:
  explicit RecordingFrame(int slot) : slot_(slot), link_("kdb") {
    setObjectName(QString("recordingFrame%1").arg(slot));
    auto* action = new vcl::TAction("acRecord", this);
    action->OnUpdate = [slot](vcl::TAction*) { ++Rec().idleUpdates[slot]; };
    addAction(action);
  }
  ~RecordingFrame() override { Record(slot_, "destroyed"); }
  Abs2kdb* Link() { return &link_; }

private:
  int slot_;
  RecordingLink link_;
};

void FillRow(int slot) {
  kvq::FrameRow& row = kvq::FrameRows()[slot];
  row.construct = [slot]() -> QWidget* {
    Record(slot, "construct");
    return new RecordingFrame(slot);
  };
  row.prepareOnCreate = [slot](QWidget*) { Record(slot, "prepareOnCreate"); };
  row.prepareOnInit = [slot](QWidget*) { Record(slot, "prepareOnInit"); };
  row.refresh = [slot](QWidget* frame) { Record(slot, std::string("refresh") + (frame->isVisible() ? " shown" : "")); };
  row.setLogLevel = [slot](QWidget*, int level) { Record(slot, "setLogLevel " + std::to_string(level)); };
  if (slot == 3)
    row.closeRequest = nullptr;
  else
    row.closeRequest = [slot](QWidget* frame) {
      Record(slot, "closeRequest");
      std::deque<bool>& script = Rec().closeAnswers[slot];
      bool answer = true;
      if (!script.empty()) {
        answer = script.front();
        script.pop_front();
      }
      if (answer) {
        frame->hide();
        if (slot == 4) kvq::CallFrameClosed();
      }
      return answer;
    };
  if (slot == 0 || slot == 8)
    row.setCarLink = [slot](QWidget*, Abs2kdb* link) { Record(slot, "setCarLink " + NameOf(link)); };
  if (slot == 3) row.ownCarLink = [](QWidget* frame) { return static_cast<RecordingFrame*>(frame)->Link(); };
  if (slot == 4) {
    row.setParam = [](QWidget*, int kind, const std::string& value) {
      Record(4, "setParam " + std::to_string(kind) + " " + value);
    };
    row.setSubWindow = [](QWidget*, bool sub, const std::string& preset) {
      Record(4, std::string("setSubWindow ") + (sub ? "1" : "0") + " " + preset);
    };
  }
  if (slot == kvq::kSlotVehicleSearch)
    row.pick = [](QWidget*, const std::string& field, bool workOrders, std::string& id) {
      Record(kvq::kSlotVehicleSearch, "pick " + field + (workOrders ? " 1" : " 0"));
      id = Rec().pickedId;
      return Rec().pickAnswer;
    };
}

void SetRow(int slot, bool filled) {
  if (filled)
    FillRow(slot);
  else {
    QWidget** instance = kvq::FrameRows()[slot].instance;
    kvq::FrameRows()[slot] = kvq::FrameRow();
    kvq::FrameRows()[slot].instance = instance;
  }
}

int Measure(int slot, const char* meresId) {
  if (*kvq::FrameRows()[slot].instance == nullptr) return -100;
  return kvq::CallMeasure(meresId);
}

int Save(int slot, const char* certificateId) {
  if (*kvq::FrameRows()[slot].instance == nullptr) return -100;
  const int saved = kvq::CallSave(certificateId);
  if (saved == 0) kvq::CallPrint(certificateId);
  return saved;
}

// Fills the rows when the variant loads.
struct Filler {
  Filler() {
    for (int slot = 0; slot < kvq::kSlotCount; ++slot) FillRow(slot);
    kvq::Workshop().present = [](DbDescMap&) { return Rec().workshopPresent; };
    kvq::Workshop().make = [](int32_t) -> Abs2kdb* {
      Rec().calls.push_back("link:make");
      return new RecordingLink("plv6");
    };
    Rec().setRow = &SetRow;
    Rec().measure = &Measure;
    Rec().save = &Save;
    Rec().inCallback = &kvq::InHostCallback;
  }
} g_filler;

}  // namespace

extern "C" __attribute__((visibility("default"))) FrameRecorder* OrmidexRows_Recorder() { return &Rec(); }
