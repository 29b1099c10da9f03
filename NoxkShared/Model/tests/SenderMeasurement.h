// The fields of a stored measurement of kind 1 as a save stores them, fit to be posted: start
// time, plate, instrument, station and the three remarks.
#pragma once

#include <map>
#include <string>

namespace senderfixture {

inline std::map<std::string, std::string> Measurement(const std::string& serial = "GA-1",
                                                      const std::string& plate = "ABC123") {
  return {{"FELULVIZSG_KEZDET", "2008.06.11. 13:35:05"},
          {"RENDSZAM", plate},
          {"MUSZER_GYARISZAM", serial},
          {"MUSZER_GYARTO", "Meromuszer Kft."},
          {"MUSZER_VERZIO", "2.1"},
          {"TARN_NEV", "Proba Allomas"},
          {"TARN_CIM_IRSZAM", "1234."},
          {"TARN_CIM_TELEPULES", "Gyor"},
          {"TARN_CIM_KOZTER", "Fo utca"},
          {"TARN_CIM_HAZSZAM", "12"},
          {"MEGJEGYZES", "MREMARK"},
          {"N_MEGJEGYZES_MUSZERES", "NREMARK"},
          {"G_MEGJEGYZES_MUSZERES", "GREMARK"}};
}

}  // namespace senderfixture
