// The receipt summary tests' seed rows: logs, certificates, replacements, receipts with their
// links, items, stock links and stock descriptors, one table line each.
#pragma once

#include <string>

#include "SummaryStation.h"

namespace receipttest {

// The receipt summary's rows: logs, certificates, replacements, receipts with their links,
// items, stock links and stock descriptors.
struct Rows {
  std::string naplo = "database NOXKNAPLO\n";
  std::string rakt = "database NOXKRAKT\n";
  Rows& Log(const std::string& id, const std::string& state, const std::string& number) {
    naplo += "table NAPLO NAP_ID NAA_ID NAP_SZAM\nrow " + id + " " + state + " " + number + "\n";
    return *this;
  }
  // `first`: the one-byte first-registration flag holds 1.
  Rows& Cert(const std::string& id, const std::string& log, const std::string& min = "\"\"", bool first = false) {
    if (first)
      naplo += "table TANUSITVANY TAN_ID NAP_ID MIN_ID TAN_ELSOFORG\nrow " + id + " " + log + " " + min + " \x01\n";
    else
      naplo += "table TANUSITVANY TAN_ID NAP_ID MIN_ID\nrow " + id + " " + log + " " + min + "\n";
    return *this;
  }
  Rows& Repl(const std::string& pot, const std::string& tan) {
    naplo += "table POTLAS_TANUS POT_ID TAN_ID\nrow " + pot + " " + tan + "\n";
    return *this;
  }
  Rows& Receipt(const std::string& id, const std::string& number, const std::string& stamp, const std::string& netto,
                const std::string& cancels = "\"\"") {
    naplo += "table SZAMLA_FEJ SZF_ID SZF_SZAMLASZAM SZF_KELT SZF_NETTO SZF_ID_STORIG\nrow " + id + " " + number + " " +
             stamp + " " + netto + " " + cancels + "\n";
    return *this;
  }
  Rows& Bill(const std::string& receipt, const std::string& cert) {
    naplo += "table SZAMLAF_TAN SZF_ID TAN_ID\nrow " + receipt + " " + cert + "\n";
    return *this;
  }
  // A receipt item, optionally sold with a stock item of that identifier.
  Rows& Sold(const std::string& item, const std::string& receipt, const std::string& stock = "",
             const std::string& egyazon = "") {
    naplo += "table SZAMLA_TETEL SZE_ID SZF_ID\nrow " + item + " " + receipt + "\n";
    if (stock.empty()) return *this;
    naplo += "table KESZLEI_SZAMLATET KEL_ID SZE_ID\nrow " + stock + " " + item + "\n";
    rakt += "table KESZLET_LEIRO KEL_ID KEL_EGYAZON\nrow " + stock + " \"" + egyazon + "\"\n";
    return *this;
  }
  summarytest::Seed Seed() const {
    summarytest::Seed s;
    s.naplo = naplo;
    s.rakt = rakt;
    return s;
  }
};

}  // namespace receipttest
