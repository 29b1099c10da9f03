// The statutory limit table of a certificate kind: a small stay-on-top tool window showing the
// kind's rich-text table, read from the instrument database's attachments.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <QDialog>

class BlobHandler;
class QPushButton;
class QWidget;

namespace vcl {
class TRichView;
}

class TfrmLimitView : public QDialog {
  Q_OBJECT
public:
  explicit TfrmLimitView(QWidget* owner = nullptr);
  ~TfrmLimitView() override;

  // Loads the kind's table into the view; true when one was loaded. A kind without a table
  // empties the view and says so.
  bool ShowLimits(const std::string& kind);
  void btnOkClick();

  QWidget* pnlClient;
  vcl::TRichView* rveLimit;
  QWidget* pnlBottom;
  QPushButton* btnOk;

  // The reader, the kind -> attachment map and the kind last asked for.
  std::unique_ptr<BlobHandler> Reader;
  std::map<std::string, std::string> Attachments;
  std::string Kind;
};
