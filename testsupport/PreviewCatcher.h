// Closes every print preview as it shows and keeps a copy of the pages it showed, so tests assert
// on the laid-out page model of what the user would have seen; the shared information window is
// noted (caption, heading, text, size, buttons) and closed the same way. Printers are in test mode.
// The information window is found by its class and its controls' names, so tests of libraries
// without that window use the catcher as well.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "PrintPreview/Frm_qelpreview.h"
#include "Report/PageModel.h"
#include "Report/PreviewControl.h"
#include "Report/Printers.h"
#include "Vcl/Text.h"

namespace qeltest {

class PreviewCatcher : public QObject {
public:
  PreviewCatcher() {
    report::Printers::Instance().SetTestPrinters({"Pénztári nyomtató"}, 0);
    report::Printers::Instance().ClearJobs();
    qApp->installEventFilter(this);
  }
  ~PreviewCatcher() override { qApp->removeEventFilter(this); }

  struct Info {
    std::string caption, heading, text;
    int width = 0, height = 0;
    bool okOnly = false;
  };

  std::vector<report::Document> shown;
  std::vector<Info> infos;
  // Runs while a preview is up, before it closes (a test's second start, a close asked meanwhile).
  std::function<void()> whilePreview;
  // Runs while an information window is up, before its OK is clicked.
  std::function<void()> whileInfo;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    // By class name: a preview made by a library that carries its own copy of the class counts too.
    if (watched->inherits("TfrmQelPreview")) {
      auto* preview = static_cast<TfrmQelPreview*>(watched);
      const report::Document* doc = preview->QRPreview->GetDocument();
      shown.push_back(doc != nullptr ? *doc : report::Document{});
      QTimer::singleShot(0, preview, [this, preview] {
        if (whilePreview) whilePreview();
        preview->reject();
      });
    } else if (watched->inherits("TfrmInfoWin")) {
      auto* info = static_cast<QWidget*>(watched);
      auto* caption = info->findChild<QLabel*>("InfoCaption");
      auto* text = info->findChild<QPlainTextEdit*>("Text");
      auto* ok = info->findChild<QPushButton*>("bbOk");
      auto* yes = info->findChild<QPushButton*>("bbYes");
      auto* cancel = info->findChild<QPushButton*>("bbCancel");
      if (caption == nullptr || text == nullptr || ok == nullptr || yes == nullptr || cancel == nullptr) return false;
      infos.push_back(Info{vcl::FromQt(info->windowTitle()), vcl::FromQt(caption->text()),
                           vcl::FromQt(text->toPlainText()), info->width(), info->height(),
                           ok->isVisibleTo(info) && !yes->isVisibleTo(info) && !cancel->isVisibleTo(info)});
      QTimer::singleShot(0, ok, [this, ok] {
        if (whileInfo) whileInfo();
        ok->click();
      });
    }
    return false;
  }
};

}  // namespace qeltest
