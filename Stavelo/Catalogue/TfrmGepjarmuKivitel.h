// The make and version picker (unit frm_GepjarmuKivitel): a modal window that borrows the one
// catalogue frame with "Bezár" and "Rendben" on its tool bar; its result is OK only when
// "Rendben" was pressed in this showing. The choice stays in the catalogue's selection.
#pragma once

#include <string>

#include <QDialog>
#include <QPointer>

class TfraKdb;

namespace vcl {
class FrameHost;
}

class TfrmGepjarmuKivitel : public QDialog {
  Q_OBJECT
public:
  // `host` is the main window's frame area the frame is lent from; null when the frame has none.
  TfrmGepjarmuKivitel(TfraKdb* frame, vcl::FrameHost* host, QWidget* owner = nullptr);
  ~TfrmGepjarmuKivitel() override;

  void FormShow(QObject* sender = nullptr);
  void SetPickerActions(bool show);
  void FormDestroy(QObject* sender = nullptr);

  // Shows the picker modally: true and the chosen model's id on OK.
  static bool Pick(TfraKdb* frame, vcl::FrameHost* host, QWidget* owner, std::string& modelId);

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  QPointer<TfraKdb> frame_;
  QPointer<vcl::FrameHost> host_;
  QPointer<QWidget> formerParent_;
  bool borrowed_ = false;
};

extern TfrmGepjarmuKivitel* frmGepjarmuKivitel;
