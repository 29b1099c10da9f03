// The library's send-all window: every stored measurement of every header not yet sent goes to
// the receiving service in send mode 2 (the instrument registered first), one outcome line per
// post, the header marked sent once all of its measurements went out in the run; the list can be
// printed. One run per window.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <QDialog>

class DbDescMap;
class QCloseEvent;
class QShowEvent;
class QListWidget;
class QProgressBar;
class QToolButton;
class QWidget;
class QelMuszMap2Xml;
class RdmDateTimeFld;
class RdmTable;
class TQelActionList;

namespace vcl {
class TAction;
class TImageList;
}  // namespace vcl

namespace ormidex {

class TfrmXmlSend : public QDialog {
  Q_OBJECT
public:
  // `sender`: the library's sender; `databases`: the shared data module's open databases (null
  // while there are none); `lastError`: the library's last-error text.
  TfrmXmlSend(QWidget* owner, QelMuszMap2Xml& sender, std::function<DbDescMap*()> databases, std::string& lastError);
  ~TfrmXmlSend() override;

  // One send run.
  void SendAll();
  // Posts the measurement of one column of the current header and lists its outcome; true when
  // it went out.
  bool AddStatusLine(RdmTable& headers, RdmDateTimeFld& sentTime, const char* column);

  void aSendExecute();
  void aSendUpdate();
  void aPrintExecute();
  void aPrintUpdate();
  void aExitExecute();

  // The outcome lines in order.
  std::vector<std::string> Lines() const;

  // The workstation clock of the outcome lines.
  std::function<std::time_t()> Clock;

  int FResultCode = 0;
  bool FSending = false;

  QWidget* ToolBar1;
  QToolButton* tbExit;
  QWidget* ToolButton1;
  QToolButton* tbSend;
  QToolButton* tbPrint;
  QListWidget* lbEredmeny;
  QProgressBar* ProgressBar1;
  vcl::TImageList* ImageList1;
  TQelActionList* ActionList1;
  vcl::TAction* aExit;
  vcl::TAction* aSend;
  vcl::TAction* aPrint;

public slots:
  void reject() override;

protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void BuildControls();
  void AddLine(const std::string& line);
  // Closes with OK now, or once the run has ended.
  void CloseWithOk();

  QelMuszMap2Xml& sender_;
  std::function<DbDescMap*()> databases_;
  std::string& lastError_;
  bool closeAsked_ = false;
  bool placed_ = false;
  // From the start of a run to its end, also after the exit question cleared FSending.
  bool running_ = false;
};

}  // namespace ormidex
