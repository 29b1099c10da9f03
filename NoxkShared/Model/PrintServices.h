// What the certificate model's print entry points use of the printouts, as the deliverable that
// carries them binds them once per process. The model stays free of the report layer; an empty
// function is a printout this deliverable does not carry.
#pragma once

#include <functional>

class QelMuszMap;

struct CertificatePrintServices {
  // One page of the instrument certificate: page kind 3 (normal) or 4 (gas). Returns after the
  // preview is closed; failures come out as exceptions.
  std::function<void(QelMuszMap& map, int pageKind, int logLevel)> CertificatePage;
  // One page of the lambda-calculation check of a map of the lambda kind.
  std::function<void(QelMuszMap& map, int pageKind)> LambdaPage;
  // The first-registration certificate.
  std::function<void(QelMuszMap& map)> FirstRegistration;
};

// The process's binding; empty until the deliverable sets it.
CertificatePrintServices& PrintServices();
void SetPrintServices(CertificatePrintServices services);
