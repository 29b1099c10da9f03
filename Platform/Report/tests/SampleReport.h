// A sample printout shared by the layout and rendering tests: a title, a column header, 100 rows
// in two groups with a sum in each group footer, a grand total and "n. oldal / m" at each foot.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>

#include "Report/RecordTable.h"
#include "Report/Report.h"

namespace sample {

// Builds a complete report over generated rows and keeps the sums that its own event handlers work
// out. The constructor fills the table first, then lays out the bands and hooks up the handlers;
// nothing is printed until a test prepares or prints the report. During a run each printed detail
// row adds to both sums, the group footer shows one and clears it, and the summary shows the
// other. The handlers hold the address of the object, so it must stay where it was constructed.
inline std::string Num(int64_t v) { return std::to_string(v); }

// Reads leading digits and stops at the first other character. Text without a number, or one too
// large for 64 bits, gives 0, because from_chars then leaves v untouched.
inline int64_t Parse(const std::string& s) {
  int64_t v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

struct SampleReport {
  report::Report rep{"qrSample"};
  report::RecordTable rows{"cdsRows"};
  // Sum of the detail rows printed since the last group footer.
  int64_t groupSum = 0;
  int64_t total = 0;
  report::Label* hidden = nullptr;
  // One label serves all detail rows, so its state has to be set again for each row.
  report::Label* mark = nullptr;

  explicit SampleReport(int count = 100) {
    using namespace report;
    rows.AddField("SORSZAM", FieldType::String, 10);
    rows.AddField("RENDSZAM", FieldType::String, 20);
    rows.AddField("CSOPORT", FieldType::String, 30);
    rows.AddField("OSSZEG", FieldType::Integer);
    rows.CreateDataSet();
    for (int i = 1; i <= count; ++i) {
      rows.Append();
      rows.SetValue("SORSZAM", Num(i));
      // Pads to three digits: 7 gives ABC-007, 42 gives ABC-042, 100 gives ABC-100.
      rows.SetValue("RENDSZAM", "ABC-" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + Num(i));
      // Rows of one kind are adjacent, as grouping by a changing value needs. With 100 rows the
      // groups hold 60 and 40; a count of 60 or less gives a single group.
      rows.SetValue("CSOPORT", i <= 60 ? "Benzines gépkocsik" : "Dízeles gépkocsik");
      rows.SetValue("OSSZEG", Num(i * 10));
      rows.Post();
    }
    rep.SetDataSet(&rows);
    rep.SetReportTitle("Vizsgálati napló összesítő");

    Band* title = rep.AddBand(BandType::Title, "qrbTitle");
    title->SetHeight(20);
    Label* t = title->AddLabel(0, 2, "Vizsgálati napló összesítő", "qrlTitle");
    t->SetAutoSize(false);
    t->SetWidth(190);
    t->SetAlignment(Alignment::Center);
    t->GetFont().size = 14;
    t->GetFont().bold = true;
    Label* accents = title->AddLabel(0, 10, "Árvíztűrő tükörfúrógép", "qrlAccents");
    accents->SetAutoSize(false);
    accents->SetWidth(190);
    accents->SetAlignment(Alignment::Center);
    hidden = title->AddLabel(150, 2, "Nem látszik", "qrlHidden");
    hidden->SetEnabled(false);

    Band* columns = rep.AddBand(BandType::ColumnHeader, "qrbColumns");
    columns->SetHeight(8);
    columns->GetFrame().bottom = true;
    columns->AddLabel(2, 2, "Sorszám", "qrlSorszam");
    columns->AddLabel(30, 2, "Rendszám", "qrlRendszam");
    // The right edge is 140 + 48 = 188, the same as the amounts below and the sums at 100 + 88, so
    // the figures line up.
    Label* amount = columns->AddLabel(140, 2, "Összeg (Ft)", "qrlOsszeg");
    amount->SetAutoSize(false);
    amount->SetWidth(48);
    amount->SetAlignment(Alignment::Right);

    GroupBand* group = rep.AddGroup("qrgKind");
    group->SetHeight(7);
    group->SetExpressionField(&rows, "CSOPORT");
    group->AddDBText(2, 1, &rows, "CSOPORT", "qrdbKind")->GetFont().bold = true;

    Band* detail = rep.AddBand(BandType::Detail, "qrbDetail");
    detail->SetHeight(5);
    detail->AddDBText(2, 0.5, &rows, "SORSZAM", "qrdbSorszam");
    detail->AddDBText(30, 0.5, &rows, "RENDSZAM", "qrdbRendszam");
    DBText* sum = detail->AddDBText(140, 0.5, &rows, "OSSZEG", "qrdbOsszeg");
    sum->SetAutoSize(false);
    sum->SetWidth(48);
    sum->SetAlignment(Alignment::Right);
    mark = detail->AddLabel(100, 0.5, "páros", "qrlMark");
    // Sets the flag both ways, since a label switched off for row 1 would otherwise stay off for
    // row 2.
    detail->BeforePrint = [this](Band&, bool&) { mark->SetEnabled(Parse(rows.Value("SORSZAM")) % 2 == 0); };
    detail->AfterPrint = [this](Band&, bool printed) {
      // A row that was not printed must not count in the sums.
      if (!printed) return;
      groupSum += Parse(rows.Value("OSSZEG"));
      total += Parse(rows.Value("OSSZEG"));
    };

    Band* footer = rep.AddBand(BandType::GroupFooter, "qrbKindFooter");
    footer->SetHeight(7);
    group->SetFooterBand(footer);
    footer->AddDBText(2, 1, &rows, "CSOPORT", "qrdbFooterKind");
    ExprText* groupSumText = footer->Add<ExprText>("qrxGroupSum");
    groupSumText->SetBounds(100, 1, 88, 0);
    groupSumText->SetAutoSize(false);
    groupSumText->SetAlignment(Alignment::Right);
    groupSumText->SetExpression([this](const PrintContext&) { return "Összesen: " + Num(groupSum); });
    // Clearing comes after the footer has shown its sum: 18300 for rows 1 to 60, then 32200 for
    // the rest instead of 50500.
    footer->AfterPrint = [this](Band&, bool) { groupSum = 0; };

    Band* summary = rep.AddBand(BandType::Summary, "qrbSummary");
    summary->SetHeight(7);
    ExprText* totalText = summary->Add<ExprText>("qrxTotal");
    totalText->SetBounds(100, 1, 88, 0);
    totalText->SetAutoSize(false);
    totalText->SetAlignment(Alignment::Right);
    totalText->SetExpression([this](const PrintContext&) { return "Mindösszesen: " + Num(total); });

    Band* pageFooter = rep.AddBand(BandType::PageFooter, "qrbPageFooter");
    pageFooter->SetHeight(8);
    ExprText* pageText = pageFooter->Add<ExprText>("qrxPage");
    pageText->SetBounds(0, 2, 190, 0);
    pageText->SetAutoSize(false);
    pageText->SetAlignment(Alignment::Center);
    // The page count is the final one even on the first page, which reads "1. oldal / 3".
    pageText->SetExpression([](const PrintContext& ctx) { return Num(ctx.page) + ". oldal / " + Num(ctx.pageCount); },
                            true);

    // Starts each run from zero; without it a second run would carry on from 50500 and end at
    // 101000.
    rep.BeforePrint = [this](Report&, bool&) { groupSum = total = 0; };
  }
};

}  // namespace sample
