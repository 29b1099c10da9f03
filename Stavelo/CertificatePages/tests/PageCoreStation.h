// The page core's test station: the one the creation tool makes, the first user logged in, the
// shared module with the three databases open and the stock module; each test writes the few rows
// it needs, and every information window is noted and closed.
#pragma once

#include <string>
#include <vector>

#include "CertificatePageStation.h"
#include "DbSchema/NOXKNAPLO.h"
#include "FieldText.h"
#include "InfoWindows.h"
#include "TableRows.h"

namespace page_core {

using Meresi_eredmeny = dbs::noxknaplo::MERESI_EREDMENY;

class PageCoreStation : public qeltest::CertificatePageStation {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenStation({}));
    OpenStock();
    CloseInfoWindows(qeltest::InfoText);
  }
  void TearDown() override {
    StopClosingInfoWindows();
    ForgetScripts();
  }
  template <typename T>
  std::vector<T> All(int kind) {
    return qeltest::AllRows<T>(Db(), kind);
  }
  // The measured results' texts, in the order of their ids.
  std::vector<std::string> Results() {
    std::vector<std::string> texts;
    for (const Meresi_eredmeny& row : All<Meresi_eredmeny>(22)) texts.push_back(fieldtext::Text(row.MEE_EREDMENY));
    return texts;
  }
};

}  // namespace page_core
