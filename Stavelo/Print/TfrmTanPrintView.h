// The certificate print form: the petrol and diesel layouts of the environmental certificate as
// two reports built in code, the title and the items each kind of certificate prints. It is
// never shown; the certificate print module previews or prints one of its reports.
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
}  // namespace report

class TfrmTanPrintView : public QObject {
  Q_OBJECT
public:
  // Print-kind flags.
  static constexpr int16_t kSheetReplacement = 1;
  static constexpr int16_t kPlaqueReplacement = 2;
  static constexpr int16_t kMeasurementOnly = 4;
  static constexpr int16_t kQualified = 8;

  explicit TfrmTanPrintView(QObject* owner = nullptr);
  ~TfrmTanPrintView() override;

  report::Report* PrintViewB;  // petrol
  report::Report* PrintViewD;  // diesel

  // Keeps the flags, binds both reports to `data`, sets the title and the replacement items.
  void SetupTitle(report::DataSource* data, int16_t flags);
  // Binds both reports and every data text of them to `data`.
  void BindDataSet(report::DataSource* data);
  // The subjective-check section of one layout, its outer frame apart.
  void ShowSubjectiveChecks(report::Report* report, bool show);
  // The reports' before-print event: the closing block and its captions by the flags.
  void PrintViewBeforePrint(report::Report& report, bool& print);

  int16_t Flags() const { return flags_; }
  // The element of that name on a layout; null when there is none.
  static report::Element* Item(const report::Report* report, const std::string& name);
  static report::Label* LabelOf(const report::Report* report, const std::string& name);

private:
  std::unique_ptr<report::Report> petrol_;
  std::unique_ptr<report::Report> diesel_;
  int16_t flags_ = 0;
};

// The program-wide form, made at start-up; null while none exists.
extern TfrmTanPrintView* frmTanPrintView;
