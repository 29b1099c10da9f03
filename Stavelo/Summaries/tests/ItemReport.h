// The period and closed-logs reports on their own: the rows as a caller wrote them (an item, its
// price and value, one piece, spoiled), the header's total and title as set.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Printheader.h"
#include "Report/PageModel.h"
#include "SummaryRows.h"

namespace summarytest {

template <class Form>
class ItemReport : public ::testing::Test {
protected:
  explicit ItemReport(std::string title) : title_(std::move(title)) {}
  static summaries::SummaryRow Row(const std::string& group, const std::string& item, const std::string& value = "1") {
    summaries::SummaryRow row;
    row["GROUP"] = group;
    row["Tétel"] = item;
    row["Ár"] = value;
    row["Mennyiség"] = "1";
    row["Érték"] = value;
    row["Állapot"] = "Rontott";
    return row;
  }
  const report::Document& Print(const summaries::SummaryRowMap& rows) {
    header.SetValue("ERTEK_SUM", "4321");
    header.SetValue("TITLE", title_);
    form.Fill(header, rows);
    return form.QuickRep->Prepare();
  }
  TPrintHeader header;
  Form form;

private:
  std::string title_;
};

}  // namespace summarytest
