#include "RichView.h"

#include <QTextDocument>

#include "RtfReader.h"
#include "Text.h"

namespace vcl {

TRichView::TRichView(QWidget* parent, const std::string& name) : QTextEdit(parent) {
  if (!name.empty()) setObjectName(QString::fromStdString(name));
  setReadOnly(true);
  setUndoRedoEnabled(false);
}

void TRichView::Clear() { document()->clear(); }

void TRichView::LoadRTFFromText(const std::string& rtf) {
  // Loading into a view being shown would lay out every step; the document is read in one go.
  setUpdatesEnabled(false);
  ReadRtf(rtf, *document());
  setUpdatesEnabled(true);
}

void TRichView::Format() {
  document()->adjustSize();
  viewport()->update();
}

std::string TRichView::Text() const { return FromQt(document()->toPlainText()); }

}  // namespace vcl
