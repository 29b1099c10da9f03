// Closes every print preview as soon as it shows, counting the shows, for tests that only need
// the print to run through (PreviewCatcher.h keeps the pages as well).
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include "PrintPreview/Frm_qelpreview.h"

namespace qeltest {

class PreviewCloser : public QObject {
public:
  PreviewCloser() { qApp->installEventFilter(this); }
  ~PreviewCloser() override { qApp->removeEventFilter(this); }
  int shows = 0;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* preview = qobject_cast<TfrmQelPreview*>(watched);
    if (preview != nullptr && event->type() == QEvent::Show) {
      ++shows;
      QTimer::singleShot(0, preview, [preview] { preview->reject(); });
    }
    return false;
  }
};

}  // namespace qeltest
