// The station's information window seen and closed as soon as it is up, so a test that makes the
// page show one goes on as a clerk pressing OK would; what it showed, written as the test wants.
#pragma once

#include <functional>
#include <string>

#include <QLabel>
#include <QObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "TfrmInfoWin.h"
#include "Vcl/Text.h"

namespace qeltest {

inline std::string InfoTitleCaptionText(TfrmInfoWin& w) {
  return vcl::FromQt(w.windowTitle()) + "|" + vcl::FromQt(w.InfoCaption->text()) + "|" +
         vcl::FromQt(w.Text->toPlainText());
}
inline std::string InfoCaptionText(TfrmInfoWin& w) {
  return vcl::FromQt(w.InfoCaption->text()) + "|" + vcl::FromQt(w.Text->toPlainText());
}
inline std::string InfoText(TfrmInfoWin& w) { return vcl::FromQt(w.Text->toPlainText()); }

class InfoWindowCloser {
public:
  InfoWindowCloser() = default;
  InfoWindowCloser(const InfoWindowCloser&) = delete;
  InfoWindowCloser& operator=(const InfoWindowCloser&) = delete;
  ~InfoWindowCloser() { Stop(); }

  // From now on `seen` gets each window while it is up, then OK is pressed.
  void Start(std::function<void(TfrmInfoWin&)> seen) {
    Stop();
    timer_ = new QTimer();
    timer_->setInterval(2);
    QObject::connect(timer_, &QTimer::timeout, [seen] {
      if (frmInfoWin == nullptr || !frmInfoWin->isVisible()) return;
      seen(*frmInfoWin);
      frmInfoWin->bbOk->click();
    });
    timer_->start();
  }
  void Stop() {
    delete timer_;
    timer_ = nullptr;
  }

private:
  QTimer* timer_ = nullptr;
};

}  // namespace qeltest
