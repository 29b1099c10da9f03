// The instrument host's main window: a panel that holds the library's frame, a menu of the frame
// types and a status area listing every export call, callback and result. It walks the order a
// measuring program follows: log in, make and show the frame, answer its measurement callback,
// and at the close hide the frame, release the library and log out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>

#include "HostCalls.h"
#include "HostOptions.h"
#include "HostScript.h"
#include "ScriptAnswerer.h"

class QPlainTextEdit;
class TPlvLogin;

namespace ormidexhost {

inline constexpr const char* kWindowTitle = "Műszeres gazdaprogram";

// The exports the host cannot do without; KVQ_SetKey only when it identifies itself.
std::vector<std::string> MissingNeeded(const OrmidexFunctions& functions, bool identify);

class HostWindow : public QMainWindow {
  Q_OBJECT
public:
  HostWindow(const HostOptions& options, const HostScript& script, const OrmidexFunctions& functions);
  ~HostWindow() override;

  // Logs in and shows the first frame. False when the program ends here (a refused login).
  bool Start();
  // Shows a frame type from the menu: made in the panel, aligned and shown; the shown one stays
  // when the library keeps it open.
  void ShowFrameType(uint32_t frameType);
  // The send-all window of the library's measurement sender (--xml).
  void SendAllXml();
  // The close: hide, release, log out. False when the library keeps its frame open.
  bool Shutdown();
  // The end on a termination signal: the library is let go whatever it answers; the shown frame
  // is asked to close once (by KVQ_DeInit), not once for the close and again for the release,
  // and no box of the host's own holds the end.
  void Terminate();

  QWidget* Panel() const { return panel_; }
  QPlainTextEdit* Status() const { return status_; }
  const HostCalls& Calls() const { return calls_; }
  ScriptAnswerer& Answerer() { return answerer_; }
  uint32_t CurrentFrame() const { return current_; }
  // The connection the host logged in itself and handed to the library; 0 when the library logged in.
  int32_t OwnConnection() const;

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Log(const std::string& line);
  void Box(const std::string& text);
  bool Login();
  // A script that writes rows of its own: the host logs in itself and hands its connection over.
  bool LoginOwnConnection();
  void Identify();
  // KVQ_InitXML with the [XML] values of the data folder's settings file.
  void InitXml();
  int32_t InitFrame(uint32_t frameType);
  void Resize();
  void ReportEmptyPanel(uint32_t frameType);
  void FitPanel();
  // KVQ_DeInit (its answer returned), KVQ_CloseConnection and the host's own logout.
  int32_t LetGo();

  HostOptions options_;
  HostScript script_;
  HostCalls calls_;
  ScriptAnswerer answerer_;
  QWidget* panel_ = nullptr;
  QPlainTextEdit* status_ = nullptr;
  bool followStatus_ = true;  // the status area shows its newest line
  uint32_t current_ = 0;
  bool connected_ = false;
  std::unique_ptr<TPlvLogin> login_;  // the host's own login, when its script writes
  bool closed_ = false;
  bool terminating_ = false;  // a signal ends the host: its failures are logged, not boxed
};

}  // namespace ormidexhost
