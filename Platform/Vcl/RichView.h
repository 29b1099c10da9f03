// The rich-text view of the kit: read-only, filled from RTF text (our own reader of the subset the
// attachments use) and shown once formatted.
#pragma once

#include <string>

#include <QTextEdit>

namespace vcl {

class TRichView : public QTextEdit {
  Q_OBJECT
public:
  explicit TRichView(QWidget* parent = nullptr, const std::string& name = {});

  // Empties the view.
  void Clear();
  // Appends the document that the RTF text (system bytes) holds; shown after Format.
  void LoadRTFFromText(const std::string& rtf);
  // Lays the loaded document out and shows it.
  void Format();
  // The shown text, paragraphs separated by '\n' (system bytes).
  std::string Text() const;
};

}  // namespace vcl
