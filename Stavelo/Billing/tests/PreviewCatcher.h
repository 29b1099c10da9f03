// Closes every print preview as it shows and keeps a copy of the pages it showed, so tests assert
// on the laid-out page model of what the user would have seen.
#pragma once

#include <vector>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include "PrintPreview/Frm_qelpreview.h"
#include "Report/PageModel.h"
#include "Report/PreviewControl.h"
#include "Report/Printers.h"

namespace billtest {

class PreviewCatcher : public QObject {
public:
  PreviewCatcher() {
    report::Printers::Instance().SetTestPrinters({"Pénztári nyomtató"}, 0);
    report::Printers::Instance().ClearJobs();
    qApp->installEventFilter(this);
  }
  ~PreviewCatcher() override { qApp->removeEventFilter(this); }

  std::vector<report::Document> shown;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* preview = qobject_cast<TfrmQelPreview*>(watched);
    if (preview != nullptr && event->type() == QEvent::Show) {
      const report::Document* doc = preview->QRPreview->GetDocument();
      shown.push_back(doc != nullptr ? *doc : report::Document{});
      QTimer::singleShot(0, preview, [preview] { preview->reject(); });
    }
    return false;
  }
};

}  // namespace billtest
