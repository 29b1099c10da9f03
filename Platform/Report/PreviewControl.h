// The preview control: one laid-out page at a time, drawn at a zoom in percent of its real size on
// the screen, in a scrolling area.
#pragma once

#include <functional>

#include <QScrollArea>

#include "Report/PageModel.h"

namespace report {

class PreviewControl : public QScrollArea {
  Q_OBJECT
public:
  explicit PreviewControl(QWidget* parent = nullptr);

  // Shows the pages of a document the caller keeps alive; null detaches it. Each page is reported
  // to OnPageAvailable as it becomes available.
  void SetDocument(const Document* doc);
  const Document* GetDocument() const { return doc_; }
  int PageCount() const { return doc_ ? doc_->PageCount() : 0; }

  int Zoom() const { return zoom_; }
  void SetZoom(int percent);
  // Clamped to the pages there are.
  int PageNumber() const { return page_; }
  void SetPageNumber(int page);

  std::function<void(int page)> OnPageAvailable;

  // Screen pixels per millimetre at the zoom.
  double DotsPerMm() const;

private:
  void Redraw();

  const Document* doc_ = nullptr;
  int zoom_ = 100;
  int page_ = 1;
  QWidget* view_;
};

}  // namespace report
