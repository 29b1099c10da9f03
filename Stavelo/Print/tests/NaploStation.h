// The log print tests' station: the certificate print station with log types, counties, the two
// partner rows, stores and counted plaque colours seeded, the master database open, builders of
// logs, events, stock descriptors and certificates, and readers of the prepared log pages.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PrintStation.h"
#include "TdmNaploPrint.h"
#include "TfrmNaploPrint.h"

namespace printtest {

inline const std::string kStore4 = Id(4);  // "Központi raktár"
inline const std::string kStore5 = Id(5);  // "Kiadott": issued sheets
inline const std::string kStore6 = Id(6);  // "Selejt"
// Stock articles: petrol proof sheets, green and yellow plaques, "Kék" plaques.
constexpr int kSheetArticle = 1;
constexpr int kGreenArticle = 3;
constexpr int kYellowArticle = 4;
constexpr int kBlueArticle = 10;

class NaploStation : public PrintStation {
protected:
  std::vector<std::string> ExtraSeeds() const override {
    return {"NOXKNAPLO.log.seed", "NOXKALAP.log.seed", "NOXKRAKT.log.seed"};
  }
  void SetUp() override;
  void TearDown() override;

  void AddLog(const std::string& id, const std::string& number, int type, const std::string& filing = "IK-2026/7");
  void AddEvent(int n, const std::string& logId, int type, uint32_t seconds);
  void AddDescriptor(const std::string& kelId, int article, const std::string& store, const std::string& number,
                     double quantity);
  // A passed certificate of the log: plate "ABC-123", colour "…01", issued 2026.01.10., valid
  // to 2028.01.10.
  static Tanusitvany Cert(const std::string& id, const std::string& logId);

  // Prints with the module; keeps the line and header tables as the report saw them.
  bool PrintLog(const std::string& logId, bool preview = true);
  std::vector<std::map<std::string, std::string>> lines;
  std::map<std::string, std::string> header;

  // Texts an element printed, over every page in order.
  std::vector<std::string> Column(const std::string& element) const;
  // The first text of the element on the first page; empty when none printed.
  std::string Text(const std::string& element) const;
  bool PrintedOn(int page, const std::string& element) const;

  std::unique_ptr<TdmNaploPrint> naplo;
  std::unique_ptr<TfrmNaploPrint> naploForm;
};

}  // namespace printtest
