// The application object of the window layer: the main form, the title, the idle moment at which
// actions update themselves, the application-wide action events, the default report of an
// exception, and the switch that turns outside effects (boxes, help pages, web pages) into records
// for tests.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vcl {

class TAction;

class Application : public QObject {
  Q_OBJECT
public:
  // The first call after the QApplication exists hooks the idle moment and F1 help into it; a
  // program calls it right after creating its QApplication (and again after making a new one).
  static Application& Instance();

  // Test mode of every outside effect: message boxes are recorded and scripted, help pages and
  // web pages are recorded instead of opened. Switching clears earlier records.
  static void SetTestMode(bool on);
  static bool TestMode();

  void SetMainForm(QWidget* form) { mainForm_ = form; }
  QWidget* MainForm() const { return mainForm_; }
  void SetTitle(const std::string& title) { title_ = title; }
  const std::string& Title() const { return title_; }

  // The application's message box: owned by the main form when there is one.
  int MessageBox(const std::string& text, const std::string& caption, uint32_t flags, const std::string& detail = {});
  // The default report of an exception that reached the message loop: its message in an error
  // box captioned with the application's title.
  void ShowException(const std::string& message);
  void HandleException(const std::exception& e);

  // Application-wide action events, asked after an action's list and before its own handler.
  std::function<void(TAction* action, bool& handled)> OnActionExecute;
  std::function<void(TAction* action, bool& handled)> OnActionUpdate;
  bool ExecuteAction(TAction* action);
  bool UpdateAction(TAction* action);
  // The platform's own dispatch of an action nobody handled (standard actions handle themselves).
  bool DispatchActionExecute(TAction* action);
  bool DispatchActionUpdate(TAction* action);

  // One idle moment: every action that a visible control or menu shows updates itself. Runs by
  // itself whenever the event loop is about to wait; tests call it directly. Nothing runs while a
  // busy mode is on or an idle moment is already running.
  void Idle();
  void BeginBusy() { ++busyDepth_; }
  void EndBusy() {
    if (busyDepth_ > 0) --busyDepth_;
  }
  int BusyDepth() const { return busyDepth_; }

  // Processes pending events (the VCL's ProcessMessages).
  static void ProcessMessages();

  // Opens a web page in the default browser; recorded in test mode.
  void OpenUrl(const std::string& url);
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
  void ClearOpenedUrls() { openedUrls_.clear(); }

  // Every live action, in creation order (maintained by TAction).
  void RegisterAction(TAction* action);
  void UnregisterAction(TAction* action);

private:
  Application();
  void InstallHooks();
  bool eventFilter(QObject* watched, QEvent* event) override;

  QPointer<QWidget> mainForm_;
  std::string title_;
  int busyDepth_ = 0;
  bool inIdle_ = false;
  QPointer<QObject> hookedApplication_;
  std::vector<TAction*> actions_;
  std::vector<std::string> openedUrls_;
};

// The VCL's plain ShowMessage: the text in a box captioned with the application's title, one OK.
void ShowMessage(const std::string& text);

}  // namespace vcl
