// The runners of the two printouts and the binding the library makes when it is loaded.
#include "PrintRunners.h"

#include "PrintServices.h"
#include "RdmEForgPreview.h"
#include "RdmLambdaPreview.h"
#include "RdmTanPreview.h"
#include "qr_EForgPrintView.h"
#include "qr_LambdaPrintView.h"
#include "qr_TanPrintView.h"

void PreviewTanPage(const TanMainDataType& data) { RunPrintout<TqrTanPrintView>(data, &TqrTanPrintView::SetTanData); }

void PreviewLambdaPage(const LambdaMainDataType& data) {
  RunPrintout<TqrLambdaPrintView>(data, &TqrLambdaPrintView::SetLambdaData);
}

void PreviewFirstRegistration(const EForgMainDataType& data) {
  // Freed when the preview closes, also when filling or previewing raises.
  const auto report = std::make_unique<TqrEForgPrintView>();
  report->SetData(data);
  QelPreviewReport(report->Report(), nullptr, {}, {});
}

void RegisterPrintouts() {
  CertificatePrintServices& services = PrintServices();
  services.CertificatePage = [](QelMuszMap& map, int pageKind, int logLevel) {
    RdmTanPreview preview(PreviewTanPage);
    preview.SetLogLevel(logLevel);
    preview.Execute(&map, pageKind);
  };
  services.LambdaPage = [](QelMuszMap& map, int pageKind) {
    RdmLambdaPreview preview(PreviewLambdaPage);
    preview.Execute(&map, pageKind);
  };
  services.FirstRegistration = [](QelMuszMap& map) {
    RdmEForgPreview preview(PreviewFirstRegistration);
    preview.Execute(map);
  };
}
