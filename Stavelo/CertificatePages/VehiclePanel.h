// The vehicle panel every certificate frame has under the same names: the site and owner, the
// vehicle's identification with the odometer and the first-registration year, its kind, class and
// usage, and the issue date.
#pragma once

class QLabel;
class QelCustomMaskEdit;

// The vehicle's identification and data, as the certificate pages and the print centre show them.
struct VehicleIdentity {
  QLabel* lRendszam = nullptr;
  QLabel* lGyartmany = nullptr;
  QLabel* lTipusKivitel = nullptr;
  QLabel* lAlvazszam = nullptr;
  QLabel* lHajtoanyag = nullptr;
  QLabel* lGyartmanyKodszam = nullptr;
  QLabel* lTipusKodszam = nullptr;
  QLabel* lMotorTipusJel = nullptr;
  QLabel* lMotorKivitelKeverek = nullptr;
  QLabel* lGyartasiEv = nullptr;
  QelCustomMaskEdit* meForgHelyEv = nullptr;
  QLabel* lJarmufajta = nullptr;
  QLabel* lKornyOsztaly = nullptr;
  QLabel* lHasznalatModja = nullptr;
};

struct VehiclePanel : VehicleIdentity {
  QLabel* lFHNeve = nullptr;
  QLabel* lFHCime = nullptr;
  QLabel* lTULNeve = nullptr;
  QLabel* lTULCime = nullptr;
  QelCustomMaskEdit* meKMOraallas = nullptr;
  QLabel* laKelt = nullptr;
};
