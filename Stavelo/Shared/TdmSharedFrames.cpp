// The shared module's frame part: the frames made at first show, the switch between them with
// its leave rules (open transactions rolled back first, the unsaved-data question, the leave
// callback once, the title), busy mode and the please-wait window.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

#include "ModuleTable.h"
#include "TdmShared.h"
#include "TfrMain.h"
#include "TfrmFoglalt.h"
#include "Vcl/Application.h"
#include "Vcl/FrameHost.h"
#include "Vcl/MessageBox.h"
#include "Vcl/OutlookBar.h"
#include "Vcl/Text.h"
#include "WinControls/ControlUtils.h"

namespace {

constexpr int kInstrumentRight = 91;

}  // namespace

void TdmShared::SetMainWindow(QWidget* main, QLabel* title, vcl::TmxOutlookBar* bar, vcl::FrameHost* area) {
  mainWindow_ = main;
  title_ = title;
  bar_ = bar;
  area_ = area;
}

void TdmShared::CreateFrames(QWidget* owner) {
  auto place = [this, owner](QWidget* frame) {
    if (area_)
      area_->AddFrame(frame);
    else
      frame->setParent(owner);
    frame->hide();
  };
  QWidget* headers[5] = {new TfrMain1(owner), new TfrMain2(owner), new TfrMain3(owner), new TfrMain4(owner),
                         new TfrMain5(owner)};
  for (QWidget* frame : headers) {
    place(frame);
    headerFrames_.emplace_back(frame);
  }
  ModuleTable& table = ModuleTable::Instance();
  for (ModuleRow* row : table.Rows(ModuleTable::Walk::TaskFrames)) {
    if (!row->create) continue;
    QObject* made = row->create(owner);
    row->instance = made;
    if (auto* frame = qobject_cast<QWidget*>(made)) place(frame);
  }
  for (ModuleRow* row : table.Rows(ModuleTable::Walk::ModuleInits))
    if (row->init) row->init(true);
  // The rights editor: made and bound by its own row.
  ModuleRow& rightsEditor = table.Row("TfraAppRights");
  if (rightsEditor.create) {
    QObject* made = rightsEditor.create(owner);
    rightsEditor.instance = made;
    if (auto* frame = qobject_cast<QWidget*>(made)) place(frame);
  }
  if (rightsEditor.init) rightsEditor.init(true);
  // The instrument library on the shared connection, then the station's own measurement sender,
  // which is set up also when the library could not share the connection; that stops the program.
  if (startStopped_) return;
  if (rights_.HasRight(kInstrumentRight)) {
    ModuleRow& library = table.Row("Ormidex");
    const bool shared = !library.run || library.run("Start");
    ModuleRow& sender = table.Row("QelMuszMap2Xml");
    if (sender.run) sender.run("Start");
    if (!shared) {
      startStopped_ = true;
      return;
    }
  }
}

QWidget* TdmShared::HeaderFrame(int index) const {
  return index >= 0 && index < HeaderFrameCount() ? headerFrames_[static_cast<size_t>(index)].data() : nullptr;
}

bool TdmShared::LeaveCurrent() {
  if (!current_) return true;
  // Before any question, so a refused leave has rolled back as well.
  if (handler_) handler_->__EndAllTransaction();
  if (UnsavedData && AskQuestion("Ablakváltás", "Az eddig nem mentett adatai elfognak veszni!\r\nBiztos, hogy kilép?",
                                 vcl::MB_YESNO) == vcl::IDNO)
    return false;
  UnsavedData = false;
  QWidget* leaving = current_;
  // Cleared before the call, so a callback that switches frames cannot run it twice.
  LeaveCallback callback = std::move(leave_);
  leave_ = nullptr;
  // A page that answers "stay" keeps its frame and its callback.
  if (callback && !callback(GetParentForm(leaving))) {
    leave_ = std::move(callback);
    return false;
  }
  if (area_ && area_->CurrentFrame() == leaving)
    area_->HideCurrent();
  else
    leaving->hide();
  current_ = nullptr;
  if (bar_) bar_->resize(bar_->width(), bar_->height());
  vcl::Application::ProcessMessages();
  return true;
}

void TdmShared::Present(QWidget* frame, LeaveCallback callback) {
  leave_ = std::move(callback);
  current_ = frame;
  if (area_ && area_->Holds(frame))
    area_->ShowFrame(frame);
  else
    frame->show();
}

bool TdmShared::ShowHeaderFrame(int index, const std::string& title, LeaveCallback callback) {
  QWidget* frame = HeaderFrame(index);
  if (frame == nullptr) return false;
  if (!LeaveCurrent()) return false;
  Present(frame, std::move(callback));
  if (title_) title_->setText(vcl::ToQt(" " + title));
  return true;
}

bool TdmShared::ShowFrame(QWidget* frame, const std::string& title, LeaveCallback callback) {
  if (!LeaveCurrent()) return false;
  if (frame == nullptr) return true;
  Present(frame, std::move(callback));
  frame->setFocus();
  if (title_) title_->setText(vcl::ToQt(" " + title));
  return true;
}

bool TdmShared::SetBusy(bool busy, bool lockBar) {
  const bool was = busy_;
  busy_ = busy;
  if (bar_) bar_->setEnabled(!(busy && lockBar));
  // Only the step from off to on records, so a second switch-on cannot record disabled states.
  if (busy && !was) {
    actionStates_.clear();
    SaveActionStates(*mainActions, actionStates_);
    DisableActions(actionStates_);
  } else if (!busy && was) {
    RestoreActionStates(actionStates_);
    actionStates_.clear();
  }
  return was;
}

namespace {

// The busy window goes before any result of the work shows (a box, a preview, a report, any
// other window): it never stands over what the clerk came for. A later switch-off finds it gone.
void DropBusyWindow() {
  if (frmFoglalt == nullptr) return;
  TfrmFoglalt* busy = frmFoglalt;
  frmFoglalt = nullptr;
  busy->hide();
  busy->deleteLater();
}

class ResultWatch : public QObject {
public:
  // Watching from the start of each busy stretch, ahead of every filter installed before it.
  static void Watch() {
    static ResultWatch* watch = new ResultWatch;
    qApp->removeEventFilter(watch);
    qApp->installEventFilter(watch);
    vcl::MessageBoxService::Instance().SetBeforeShow(DropBusyWindow);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || frmFoglalt == nullptr || watched == frmFoglalt || !watched->isWidgetType())
      return false;
    const auto* window = static_cast<QWidget*>(watched);
    const Qt::WindowType type = window->windowType();
    if (window->isWindow() && (type == Qt::Dialog || type == Qt::Window || type == Qt::Sheet)) DropBusyWindow();
    return false;
  }
};

}  // namespace

bool TdmShared::ShowBusy(bool show) {
  if (show) {
    ResultWatch::Watch();
    if (frmFoglalt == nullptr) frmFoglalt = new TfrmFoglalt(nullptr);
    if (!frmFoglalt->isVisible()) frmFoglalt->show();
  } else if (frmFoglalt != nullptr) {
    frmFoglalt->hide();
    delete frmFoglalt;
    frmFoglalt = nullptr;
  }
  vcl::Application::ProcessMessages();
  return true;
}

void TdmShared::SaveActionStates(const vcl::TActionList& actions, vcl::ActionStateMap& states) {
  ::SaveActionStates(actions, states);
}

void TdmShared::DisableActions(const vcl::ActionStateMap& states) { ::DisableActions(states); }

void TdmShared::RestoreActionStates(const vcl::ActionStateMap& states) { ::RestoreActionStates(states); }

QWidget* TdmShared::GetParentForm(QWidget* frame) {
  for (QWidget* w = frame ? frame->parentWidget() : nullptr; w != nullptr; w = w->parentWidget())
    if (w->isWindow()) return w;
  return nullptr;
}
