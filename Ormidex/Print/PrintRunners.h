// The report runners behind the collectors, and the binding of the certificate model's print
// entry points to them that the library makes when it is loaded.
#pragma once

#include <memory>

#include "EForgPrintData.h"
#include "LambdaPrintData.h"
#include "PrintPreview/Frm_qelpreview.h"
#include "TanPrintData.h"

// Creates a report of its own (no owner), builds it on the gathered page, previews it modally and
// frees it, also when the build or the preview raises (the exception passes on). Returns when the
// preview closes.
template <class Report, class Base, class Data>
void RunPrintout(const Data& data, void (Base::*build)(const Data&)) {
  const auto report = std::make_unique<Report>(nullptr);
  (static_cast<Base*>(report.get())->*build)(data);
  QelPreviewReport(report.get(), nullptr, {}, {});
}

void PreviewTanPage(const TanMainDataType& data);
void PreviewLambdaPage(const LambdaMainDataType& data);
void PreviewFirstRegistration(const EForgMainDataType& data);

// Binds the certificate page, the lambda check and the first-registration certificate of the
// model's print entry points to the collectors and these runners.
void RegisterPrintouts();
