// What the measurement message fill reads of a measurement map: fields by name, the result codes
// of subjective checks, the certificate kind and the kinds allowed for the vehicle. The map
// implements it; tests hand the fill sources held in memory.
#pragma once

#include <map>
#include <string>

class MeasurementSource {
public:
  // Position "0", "1", ... -> (kind column name -> value), as the certificate model lists them.
  using AllowedKinds = std::map<std::string, std::map<std::string, std::string>>;

  virtual ~MeasurementSource() = default;
  // True when the field is held, also with an empty value; *out is emptied first.
  virtual bool GetValue(std::string name, std::string* out) = 0;
  // True when the subjective check's result code is not empty.
  virtual bool GetSubjResultCode(std::string field, std::string& code) = 0;
  // The certificate kind id; empty when there is none.
  virtual std::string GetTanusitvanyTipus() = 0;
  // 0 with the kinds of the nature allowed for the fuel and environmental class, else a code.
  virtual int GetAllowedCertificateKinds(std::string haId, std::string kvoId, std::string nature,
                                         AllowedKinds& kinds) = 0;
};
