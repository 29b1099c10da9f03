// The frame exports: making the frames of a type into the host's window, showing one at a time,
// sizing and aligning them, and taking everything down again; the frames themselves come from the
// rows of their own units.
#include "KvqFrames.h"

#include <cstring>
#include <memory>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "CarData.h"
#include "ExternalProgram.h"
#include "HookHelpSystem.h"
#include "KvqExports.h"
#include "KvqGlobals.h"
#include "KvqGuard.h"
#include "KvqHost.h"
#include "KvqProcess.h"
#include "QelUtils/QelExcept.h"
#include "RegistryActions.h"
#include "Vcl/Application.h"
#include "Vcl/HandleTable.h"
#include "dm_SharedModule.h"

QWidget* frmMuszerTan = nullptr;
QWidget* frmClientHandler = nullptr;
QWidget* frmCar = nullptr;
QWidget* frmKdb = nullptr;
QWidget* frmIglapKiadas = nullptr;
QWidget* frmIglapPot = nullptr;
QWidget* frmPlakettPot = nullptr;
QWidget* frmElsoForg = nullptr;
QWidget* frmElsoForgPar = nullptr;
QWidget* frmTwoStroke = nullptr;
QWidget* frmDatabase = nullptr;
QWidget* frmMuszerek = nullptr;
QWidget* frmLimitView = nullptr;
QWidget* frmGepjarmuKereses = nullptr;

namespace kvq {

namespace {

std::array<FrameRow, kSlotCount> MakeRows() {
  std::array<FrameRow, kSlotCount> rows;
  QWidget** instances[kSlotCount] = {&frmMuszerTan,   &frmClientHandler,  &frmCar,        &frmKdb,
                                     &frmIglapKiadas, &frmIglapPot,       &frmPlakettPot, &frmElsoForg,
                                     &frmTwoStroke,   &frmDatabase,       &frmMuszerek,   &frmElsoForgPar,
                                     &frmLimitView,   &frmGepjarmuKereses};
  for (int i = 0; i < kSlotCount; ++i) rows[i].instance = instances[i];
  return rows;
}

// Keeps a child frame filling its parent's client area while it is aligned so.
class ClientAlign : public QObject {
public:
  ClientAlign(QWidget* frame, QWidget* parent) : QObject(frame), frame_(frame) {
    parent->installEventFilter(this);
    frame->setGeometry(parent->rect());
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && frame_ && watched == frame_->parentWidget())
      frame_->setGeometry(frame_->parentWidget()->rect());
    return false;
  }

private:
  QPointer<QWidget> frame_;
};

constexpr const char* kAlignName = "kvqClientAlign";

void SetClientAlign(QWidget* frame, bool on) {
  delete frame->findChild<QObject*>(kAlignName, Qt::FindDirectChildrenOnly);
  if (on && frame->parentWidget() != nullptr) {
    auto* align = new ClientAlign(frame, frame->parentWidget());
    align->setObjectName(kAlignName);
  }
}

}  // namespace

std::array<FrameRow, kSlotCount>& FrameRows() {
  static std::array<FrameRow, kSlotCount> rows = MakeRows();
  return rows;
}

WorkshopRow& Workshop() {
  static WorkshopRow row{[](DbDescMap& map) { return map.HasTablespace("NOXK_PLV6"); }, {}};
  return row;
}

Abs2kdb*& OwnWorkshopLink() {
  static Abs2kdb* link = nullptr;
  return link;
}

void ForgetFrames() {
  for (FrameRow& row : FrameRows()) *row.instance = nullptr;
  OwnWorkshopLink() = nullptr;
  gWorkshopLink = nullptr;
}

namespace {

QPointer<QWidget>& ApplicationWidget() {
  static QPointer<QWidget> widget;
  return widget;
}

// Whether the shared data module was bound to its connection; a module whose binding failed is
// made again by the next KVQ_Init.
TdmSharedModule* g_boundModule = nullptr;
bool SharedModuleBound() { return dmSharedModule != nullptr && dmSharedModule == g_boundModule; }

// The slot of type 7 that the variant rule means now; -1 for neither.
int Type7Slot() {
  if (gElsoForgPar == 0 || gHostCheck == 0) return KVQ_FRAME_ELSO_FORG;
  if (gElsoForgPar == 1) return kSlotElsoForgPar;
  return -1;
}

// The slot of a frame type as the exports see it; -1 for none.
int SlotOf(KvqFrameType type) {
  if (type >= KVQ_FRAME_COUNT) return -1;
  if (type == KVQ_FRAME_ELSO_FORG) return Type7Slot();
  return static_cast<int>(type);
}

bool WorkshopPresent() {
  const WorkshopRow& row = Workshop();
  return dmSharedModule != nullptr && row.present && row.present(*dmSharedModule->GetDbDescMap());
}

void HideLimitView() {
  if (frmLimitView != nullptr) frmLimitView->hide();
}

// Makes the object of a row with no owner, keeps it in its global, and parents it: into the
// host's widget or window, or as a window of its own.
QWidget* Make(FrameRow& row, const DockTarget& parent = {}) {
  QWidget* made = row.construct();
  if (made == nullptr) return nullptr;
  *row.instance = made;
  QWidget** instance = row.instance;
  QObject::connect(made, &QObject::destroyed, [instance, made] {
    if (*instance == made) *instance = nullptr;
  });
  DockInto(made, parent);
  made->hide();
  return made;
}

void Destroy(QWidget*& frame) {
  if (frame == nullptr) return;
  QWidget* doomed = frame;
  frame = nullptr;
  delete doomed;
}

void HandLinkToCertificateFrames() {
  FrameRow* rows = FrameRows().data();
  for (const int type : {KVQ_FRAME_MUSZERTAN, KVQ_FRAME_TWO_STROKE}) {
    FrameRow& row = rows[type];
    if (*row.instance != nullptr && row.setCarLink) row.setCarLink(*row.instance, gWorkshopLink);
  }
}

void HandOverRegistrations(FrameRow& row, QWidget* frame) {
  if (row.setSubWindow) row.setSubWindow(frame, Host().subWindow, Host().presetVehicle);
}

// Makes and prepares the frames of a type as the library's table says.
void InitType(KvqFrameType type, const DockTarget& parent) {
  if (type >= KVQ_FRAME_COUNT) return;
  if (type >= KVQ_FRAME_CLIENT && type <= KVQ_FRAME_KDB && WorkshopPresent()) return;
  std::array<FrameRow, kSlotCount>& rows = FrameRows();
  const bool firstRegistration = type == KVQ_FRAME_ELSO_FORG;
  for (const int slot : {static_cast<int>(type), firstRegistration ? static_cast<int>(kSlotElsoForgPar) : -1}) {
    if (slot < 0) continue;
    FrameRow& row = rows[slot];
    if (*row.instance == nullptr && row.construct) {
      QWidget* frame = Make(row, parent);
      if (frame == nullptr) continue;
      switch (type) {
        case KVQ_FRAME_KDB:
          gWorkshopLink = row.ownCarLink ? row.ownCarLink(frame) : nullptr;
          HandLinkToCertificateFrames();
          if (row.prepareOnCreate) row.prepareOnCreate(frame);
          break;
        case KVQ_FRAME_MUSZERTAN:
        case KVQ_FRAME_TWO_STROKE:
          // The certificate frame's level is in place before it binds and clears itself.
          if (type == KVQ_FRAME_MUSZERTAN && row.setLogLevel) row.setLogLevel(frame, gLogLevel);
          if (row.prepareOnCreate) row.prepareOnCreate(frame);
          if (row.setCarLink) row.setCarLink(frame, gWorkshopLink);
          break;
        case KVQ_FRAME_IGLAP_KIADAS: {
          std::vector<std::pair<int, std::string>> pending;
          pending.swap(Host().pendingParams);
          if (row.setParam)
            for (const auto& [kind, value] : pending) row.setParam(frame, kind, value);
          break;
        }
        case KVQ_FRAME_CLIENT:
        case KVQ_FRAME_CAR:
        case KVQ_FRAME_DATABASE:
        case KVQ_FRAME_MUSZEREK:
          if (row.prepareOnCreate) row.prepareOnCreate(frame);
          break;
        default:  // types 5-7 are prepared on every call below
          break;
      }
    }
    QWidget* frame = *row.instance;
    if (frame == nullptr || type < KVQ_FRAME_IGLAP_KIADAS || type > KVQ_FRAME_ELSO_FORG) continue;
    if ((type == KVQ_FRAME_IGLAP_KIADAS || type == KVQ_FRAME_IGLAP_POT) && row.setLogLevel)
      row.setLogLevel(frame, gLogLevel);
    if (type == KVQ_FRAME_IGLAP_KIADAS) HandOverRegistrations(row, frame);
    if (row.prepareOnInit) row.prepareOnInit(frame);
  }
}

// The close request of the frame of a type; 0 when it closed or does not exist, else 40000.
int32_t HideWork(KvqFrameType type) {
  HideLimitView();
  const int slot = SlotOf(type);
  if (slot < 0) return KVQ_OK;
  FrameRow& row = FrameRows()[slot];
  QWidget* frame = *row.instance;
  if (frame == nullptr) return KVQ_OK;
  if (type == KVQ_FRAME_MUSZERTAN && IsExternalMeasuringModule()) return KVQ_OK;
  bool ok = true;
  if (row.closeRequest)
    ok = row.closeRequest(frame) || type == KVQ_FRAME_MUSZEREK;
  else
    frame->hide();
  return ok ? KVQ_OK : KVQ_KEPT_OPEN;
}

const char* MissingFrameName(KvqFrameType type) {
  switch (type) {
    case KVQ_FRAME_CLIENT: return "CLIENT";
    case KVQ_FRAME_CAR: return "CAR";
    case KVQ_FRAME_KDB: return "KDB";
    default: return nullptr;
  }
}

void ShowWork(KvqFrameType type) {
  if (type == KVQ_FRAME_MUSZERTAN && IsExternalMeasuringModule()) {
    HandOverToExternalProgram();
    return;
  }
  const int slot = SlotOf(type);
  QWidget* frame = slot < 0 ? nullptr : *FrameRows()[slot].instance;
  if (frame == nullptr) {
    if (const char* name = MissingFrameName(type)) throw QelExceptBaseArg(4, StrVector(name));
    return;
  }
  FrameRow& row = FrameRows()[slot];
  const bool logLevelOnShow = type == KVQ_FRAME_IGLAP_KIADAS || type == KVQ_FRAME_PLAKETT_POT ||
                              type == KVQ_FRAME_ELSO_FORG || type == KVQ_FRAME_TWO_STROKE;
  if (logLevelOnShow && row.setLogLevel) row.setLogLevel(frame, gLogLevel);
  if (type == KVQ_FRAME_IGLAP_KIADAS) HandOverRegistrations(row, frame);
  if (row.refresh) {
    // A frame whose refresh failed stays hidden; the failure is the export's.
    const RegistryRefresh refresh;
    row.refresh(frame);
    refresh.RaiseKept();
  }
  frame->show();
}

}  // namespace

QWidget* BoxOwner() {
  if (QWidget* widget = ApplicationWidget()) return widget;
  return vcl::Application::Instance().MainForm();
}

}  // namespace kvq

using kvq::FrameRow;
using kvq::FrameRows;

KVQ_EXPORT int32_t KVQ_Init(int32_t applicationHandle, int32_t parentWindow, KvqFrameType frameType) {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  if (const int32_t refused = kvq::RefusedInCallback("KVQ_Init")) return refused;
  if (gConnection == -1) return KVQ_NO_CONNECTION;
  return kvq::Guarded([&]() -> int32_t {
    // The frames live in the host's widget application, or in the library's own when the host has
    // no Qt application at all.
    kvq::EnsureWidgetApplication();
    const kvq::DockTarget parent = kvq::DockTargetOf(parentWindow);
    vcl::HandleTable& handles = vcl::HandleTable::Instance();
    kvq::ApplicationWidget() =
        applicationHandle != 0 ? handles.WidgetOf(static_cast<uint32_t>(applicationHandle)) : nullptr;
    vcl::Application::Instance();

    delete gHelpHook;
    gHelpHook = nullptr;
    gHelpHook = new THookHelpSystem();
    if (!kvq::PendingHelpFile().empty()) gHelpHook->SetHelpFile(kvq::PendingHelpFile());

    if (dmSharedModule != nullptr && !kvq::SharedModuleBound()) {
      std::unique_ptr<TdmSharedModule> unbound(dmSharedModule);
      dmSharedModule = nullptr;
    }
    if (dmSharedModule == nullptr) {
      kvq::g_boundModule = nullptr;
      dmSharedModule = new TdmSharedModule();
      int connection = gConnection;
      dmSharedModule->SetDbHandler(connection);
      kvq::g_boundModule = dmSharedModule;
    }
    if (gWorkshopLink == nullptr && kvq::WorkshopPresent() && kvq::Workshop().make) {
      kvq::OwnWorkshopLink() = kvq::Workshop().make(gConnection);
      gWorkshopLink = kvq::OwnWorkshopLink();
    }

    FrameRow& search = FrameRows()[kvq::kSlotVehicleSearch];
    if (frmGepjarmuKereses == nullptr && search.construct) {
      QWidget* dialog = kvq::Make(search);
      if (dialog != nullptr && search.prepareOnCreate) search.prepareOnCreate(dialog);
    }
    kvq::InitType(frameType, parent);
    FrameRow& limits = FrameRows()[kvq::kSlotLimitView];
    if (frmLimitView == nullptr && limits.construct) {
      QWidget* view = kvq::Make(limits);
      if (view != nullptr && limits.prepareOnCreate) limits.prepareOnCreate(view);
    }
    return KVQ_OK;
  });
}

KVQ_EXPORT int32_t KVQ_HideFrame(KvqFrameType frameType) {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  if (const int32_t refused = kvq::RefusedInCallback("KVQ_HideFrame")) return refused;
  return kvq::Guarded([&]() -> int32_t { return kvq::HideWork(frameType); });
}

KVQ_EXPORT int32_t KVQ_ShowFrame(KvqFrameType frameType) {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  if (const int32_t refused = kvq::RefusedInCallback("KVQ_ShowFrame")) return refused;
  return kvq::Guarded([&]() -> int32_t {
    if (const int32_t closed = kvq::HideWork(static_cast<KvqFrameType>(gCurrentFrame)); closed != KVQ_OK) return closed;
    kvq::HideLimitView();
    kvq::ShowWork(frameType);
    gCurrentFrame = static_cast<int>(frameType);
    return KVQ_OK;
  });
}

KVQ_EXPORT void KVQ_ResizeFrame(int32_t left, int32_t top, int32_t width, int32_t height) {
  if (!kvq::OnApplicationThread()) return;
  try {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    for (QWidget* frame : {frmMuszerTan, frmClientHandler, frmCar, frmKdb, frmIglapKiadas, frmIglapPot, frmPlakettPot,
                           frmElsoForg, frmElsoForgPar, frmTwoStroke, frmDatabase, frmMuszerek}) {
      if (frame != nullptr) frame->setGeometry(left, top, width, height);
    }
  } catch (...) {
  }
}

KVQ_EXPORT int32_t KVQ_AlignToClient(KvqFrameType frameType, int32_t alignToClient) {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  if (const int32_t refused = kvq::RefusedInCallback("KVQ_AlignToClient")) return refused;
  return kvq::Guarded([&]() -> int32_t {
    if (frameType >= KVQ_FRAME_COUNT) return KVQ_OK;
    // Only the normal first-registration frame is aligned.
    QWidget* frame = *FrameRows()[frameType].instance;
    if (frame != nullptr) kvq::SetClientAlign(frame, (alignToClient & 0xff) != 0);
    return KVQ_OK;
  });
}

KVQ_EXPORT int32_t KVQ_SetSubWin(int32_t subWindow) {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  if (const int32_t refused = kvq::RefusedInCallback("KVQ_SetSubWin")) return refused;
  kvq::Host().subWindow = (subWindow & 0xff) != 0;
  return KVQ_OK;
}

KVQ_EXPORT int32_t KVQ_SetGepjmID(const char* vehicleId) {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  if (const int32_t refused = kvq::RefusedInCallback("KVQ_SetGepjmID")) return refused;
  if (vehicleId == nullptr) return KVQ_MISSING_VALUE;
  try {
    kvq::Host().presetVehicle.assign(vehicleId, strnlen(vehicleId, kvq::kMaxHandedText));
  } catch (...) {
    return KVQ_NO_MEMORY;
  }
  return KVQ_OK;
}

KVQ_EXPORT int32_t KVQ_DeInit() {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  if (const int32_t refused = kvq::RefusedInCallback("KVQ_DeInit")) return refused;
  return kvq::Guarded([]() -> int32_t {
    delete gHelpHook;
    gHelpHook = nullptr;
    if (const int32_t closed = kvq::HideWork(static_cast<KvqFrameType>(gCurrentFrame)); closed != KVQ_OK) return closed;
    if (frmLimitView != nullptr) {
      frmLimitView->hide();
      kvq::Destroy(frmLimitView);
    }
    for (QWidget** frame : {&frmMuszerTan, &frmGepjarmuKereses, &frmClientHandler, &frmCar, &frmKdb, &frmIglapKiadas,
                            &frmIglapPot, &frmPlakettPot, &frmElsoForg, &frmElsoForgPar, &frmTwoStroke, &frmDatabase})
      kvq::Destroy(*frame);
    if (frmMuszerek != nullptr) {
      FrameRow& row = FrameRows()[KVQ_FRAME_MUSZEREK];
      if (row.closeRequest) row.closeRequest(frmMuszerek);
      kvq::Destroy(frmMuszerek);
    }
    delete kvq::OwnWorkshopLink();
    kvq::OwnWorkshopLink() = nullptr;
    gWorkshopLink = nullptr;
    kvq::Host() = kvq::HostRegistrations();
    kvq::PendingHelpFile().clear();
    kvq::ReleaseForeignWindows();
    return KVQ_OK;
  });
}
