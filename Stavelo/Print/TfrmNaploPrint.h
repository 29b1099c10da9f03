// The log print form: the "Vizsgálati napló" report built in code (title, ruled column header,
// one line per certificate, summary with totals and signature places, page footer), its columns
// laid out from the visible line fields, and the subtitle and totals by the log kind. Never shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QObject>

#include "Report/Report.h"

namespace report {
class DataSource;
class Element;
class Label;
class RecordTable;
}  // namespace report

class TfrmNaploPrint : public QObject {
  Q_OBJECT
public:
  static constexpr const char* kCaption = "Napló nyomtatás";

  explicit TfrmNaploPrint(QObject* owner = nullptr);
  ~TfrmNaploPrint() override;

  report::Report* qrNaplo;

  // The report reads the header, the line band the lines; the columns share the band's width
  // among the visible line fields. Either missing: nothing changes.
  void BindDataSets(report::RecordTable* header, report::RecordTable* lines);
  // The subtitle, the totals shown and the usage column for the log-kind flags.
  void SetLogKind(int16_t flags);
  // Both set the preview-only elements for the flags, so a print never inherits a preview's.
  // Preview: false only when the preview could not be shown (no printer).
  bool Preview(int16_t flags);
  // False when no printer took the job.
  bool Print(int16_t flags);

  // The element of that name on the report; null when there is none.
  report::Element* Item(const std::string& name) const;
  report::Label* LabelOf(const std::string& name) const;

private:
  void SetPreviewElements(int16_t flags);

  std::unique_ptr<report::Report> report_;
  report::RecordTable* header_ = nullptr;
  report::RecordTable* lines_ = nullptr;
};

// The program-wide form, made at start-up; null while none exists.
extern TfrmNaploPrint* frmNaploPrint;
