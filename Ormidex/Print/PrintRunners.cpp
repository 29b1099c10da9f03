// The runners of the two printouts and the binding the library makes when it is loaded.
#include "PrintRunners.h"

#include "PrintServices.h"
#include "RdmLambdaPreview.h"
#include "RdmTanPreview.h"
#include "qr_LambdaPrintView.h"
#include "qr_TanPrintView.h"

void PreviewTanPage(const TanMainDataType& data) {
  RunPrintout<TqrTanPrintView>(data, &TqrTanPrintView::SetTanData);
}

void PreviewLambdaPage(const LambdaMainDataType& data) {
  RunPrintout<TqrLambdaPrintView>(data, &TqrLambdaPrintView::SetLambdaData);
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
}
