// The receipt form on its own: the added fields and their sizes, copy labels and the title, the
// reference line, the proof-sheet and plaque row in its three shapes, the company block moved to
// the left edge with the logo left out, copies per page, both constructors, and one receipt as
// PDF read back as text.
#include "TfrmNoxBizPrintView.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QWidget>

#include "QelTest.h"
#include "Report/Render.h"
#include "RunTool.h"
#include "Vcl/HandleTable.h"

namespace receiptview_test {

// Feeds made-up receipts to the print view and checks what lands on the prepared pages, looked up
// by element name. Receipt and Biz build the two input records; Print hands both to the view,
// fills its data set and has the report prepare its pages; Items and Texts then read one page
// back. Pages exist to be read only after that order of calls. Each test builds its own view, so
// nothing carries over from one test to the next.
CertifData Receipt(int copies, uint8_t newPage = 0) {
  CertifData d;
  d.CertifHead.num = "SZ-2026/000017";
  d.CertifHead.sign1 = "Ügyintéző Ilona";
  d.CertifHead.sign2 = "U001";
  d.CertifCompany = {"Minta Vizsgálóállomás Kft.", "6720. Szeged, Kárász utca 1.", "11223344-2-06"};
  d.CertifClient = {"Kovács János", "6723. Szeged, Petőfi utca 3."};
  d.CertifItem = {"Környezetvédelmi igazolólap és plakett", "1875", "egyezernyolcszázhetvenöt"};
  d.copies = copies;
  d.newPage = newPage;
  return d;
}

// The plate, price and quantity are fixed, and the sheet and plaque values vary because the row
// that shows them changes shape with them. The default plate has six characters, short enough to
// print uncut.
NoxBizData Biz(const std::string& iglap, const std::string& plakett) {
  NoxBizData n;
  n.regNum = "ABC123";
  n.iglap = iglap;
  n.plakett = plakett;
  n.unitPrice = "1875";
  n.quantity = "1";
  return n;
}

// Page numbers count from 1 while the vector counts from 0. With at(), a page that was not laid
// out throws std::out_of_range and fails the test instead of reading past the end.
std::vector<const report::Item*> Items(const TfrmNoxBizPrintView& view, const std::string& element, int page = 1) {
  return view.qrSzamBizPrint->Pages().pages.at(static_cast<size_t>(page - 1)).ItemsOf(element);
}

// Gives one text per printed item, so comparing with a whole vector checks the number of items as
// well as their wording. An element that was not printed gives an empty vector.
std::vector<std::string> Texts(const TfrmNoxBizPrintView& view, const std::string& element, int page = 1) {
  std::vector<std::string> out;
  for (const report::Item* item : Items(view, element, page)) out.push_back(item->text);
  return out;
}

// Fills and lays out one view.
void Print(TfrmNoxBizPrintView& view, const CertifData& data, const NoxBizData& biz) {
  view.SetCertifData(data);
  view.SetNoxBizData(biz);
  // ASSERT_TRUE needs a function returning void, which is why Print hands nothing back. A failed
  // fill leaves here, before Prepare.
  ASSERT_TRUE(view.FillDataSet());
  view.qrSzamBizPrint->Prepare();
}

TEST(NoxBizPrintView, AddedFieldsCutToTheirSize) {
  TfrmNoxBizPrintView view;
  // The fields exist as soon as the view is built, before a record is set.
  EXPECT_EQ(18, view.cdsCertif.FieldCount());
  NoxBizData biz = Biz("A000001", "Kék");
  // Nine characters go into a field that keeps seven, so "ABC123456" comes back as "ABC1234"; the
  // 25 nines of the price below come back as 20.
  biz.regNum = "ABC123456";
  biz.unitPrice = std::string(25, '9');
  Print(view, Receipt(1), biz);
  view.cdsCertif.First();
  EXPECT_EQ("ABC1234", view.cdsCertif.Value("CAR_REGNUM"));
  EXPECT_EQ(std::string(20, '9'), view.cdsCertif.Value("ITEM_NETTO"));
  // The printed plate is the cut value from the data set, not the nine characters handed in.
  EXPECT_EQ(std::vector<std::string>{"ABC1234"}, Texts(view, "qrdbRegNumber"));
  EXPECT_EQ(std::vector<std::string>{"1"}, Texts(view, "qrdbItemDb"));
  EXPECT_EQ(std::vector<std::string>{"Kovács János"}, Texts(view, "qrdbClientName"));
  // The signature line joins sign1 and sign2 with " / ".
  EXPECT_EQ(std::vector<std::string>{"Ügyintéző Ilona / U001"}, Texts(view, "qrdbCertifSign"));
}

TEST(NoxBizPrintView, CopyLabelsTitleAndAmountSentence) {
  // The four rows are the combinations of two flags. The label follows the first-print flag alone,
  // while the title and the verb follow the storno flag alone: money is received on a receipt and
  // handed back on a storno.
  const struct {
    const char* name;
    uint8_t original, storno;
    const char* label;
    const char* title;
    const char* verb;
  } cases[] = {
      {"original", 1, 0, "%d példány", "Számviteli bizonylat", "átvettem"},
      {"reprint", 0, 0, "%d példány másolat", "Számviteli bizonylat", "átvettem"},
      {"storno", 1, 1, "%d példány", "Számviteli bizonylat sztornó", "átadtam"},
      {"storno reprint", 0, 1, "%d példány másolat", "Számviteli bizonylat sztornó", "átadtam"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TfrmNoxBizPrintView view;
    CertifData d = Receipt(3);
    d.firstPrint = c.original;
    d.storno = c.storno;
    Print(view, d, Biz("A000001", "Kék"));
    std::vector<std::string> labels;
    for (int copy = 1; copy <= 3; ++copy) {
      char buf[64];
      // Each label is a printf pattern with one number, so the third copy of a reprint expects "3
      // példány másolat".
      std::snprintf(buf, sizeof buf, c.label, copy);
      labels.push_back(buf);
    }
    EXPECT_EQ(labels, Texts(view, "qrdbCopy"));
    EXPECT_EQ(std::vector<std::string>(3, c.title), Texts(view, "qrlTitle"));
    // The amount in words is the third text of the receipt's item, printed as given and not worked
    // out from "1875" here.
    EXPECT_EQ(std::vector<std::string>(3, std::string("A fenti bizonylat alapján egyezernyolcszázhetvenöt Ft-ot a "
                                                      "Közlekedési felügyelet megbízásából ") +
                                              c.verb + "."),
              Texts(view, "qrdbItemBruttoText"));
  }
}

TEST(NoxBizPrintView, ReferenceLineOnlyWithAReference) {
  TfrmNoxBizPrintView view;
  Print(view, Receipt(1), Biz("A000001", "Kék"));
  // Label and value are checked separately, so a label left standing without its number would
  // fail.
  EXPECT_TRUE(Texts(view, "qrlCertifNumRef").empty());
  EXPECT_TRUE(Texts(view, "qrdbCertifNumRef").empty());
  CertifData d = Receipt(1);
  d.CertifHead.numRef = "SZ-2026/000016";
  // The same view prints a second time. Had the first layout stayed in place, page 1 would still
  // lack the reference and the checks below would fail.
  Print(view, d, Biz("A000001", "Kék"));
  EXPECT_EQ(std::vector<std::string>{"Hiv. szám:"}, Texts(view, "qrlCertifNumRef"));
  EXPECT_EQ(std::vector<std::string>{"SZ-2026/000016"}, Texts(view, "qrdbCertifNumRef"));
}

TEST(NoxBizPrintView, SheetAndPlaqueRow) {
  constexpr double kMargin = 10.0;  // the band starts at the page's left margin
  // The plaque's place depends on the sheet: beside it the label starts at 10 + 96 = 106, alone it
  // moves to the left edge at 10 + 1 = 11. The divider is there only when both are shown.
  const struct {
    const char* name;
    const char* iglap;
    const char* plakett;
    bool sheetShown;
    double plaqueLeft;  // 0: not shown
    bool divider;
  } cases[] = {
      {"both", "A000001", "Kék", true, 96.0, true},
      {"plaque only", "", "Kék", false, 1.0, false},
      {"sheet only", "A000001", "", true, 0, false},
      {"neither", "", "", false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TfrmNoxBizPrintView view;
    Print(view, Receipt(1), Biz(c.iglap, c.plakett));
    // This shape is expected once in all four cases, even with neither value, unlike the divider
    // on the next line.
    EXPECT_EQ(1u, Items(view, "qrsIglap").size());
    EXPECT_EQ(c.divider ? 1u : 0u, Items(view, "qrsPlakett").size());
    EXPECT_EQ(c.sheetShown ? 1u : 0u, Items(view, "qrlIglap").size());
    EXPECT_EQ(c.sheetShown ? 1u : 0u, Items(view, "qrdbIglap").size());
    if (c.sheetShown) {
      EXPECT_DOUBLE_EQ(kMargin + 1.0, Items(view, "qrlIglap")[0]->x);
      EXPECT_EQ("A000001", Items(view, "qrdbIglap")[0]->text);
      EXPECT_GT(Items(view, "qrdbIglap")[0]->x, Items(view, "qrlIglap")[0]->x);
    }
    // Zero can stand for "not shown" because a shown plaque label starts at 1 or further right.
    if (c.plaqueLeft > 0) {
      // ASSERT rather than EXPECT, since the next line indexes the first item. A failure ends the
      // whole test, the remaining cases included.
      ASSERT_EQ(1u, Items(view, "qrlPlakett").size());
      EXPECT_DOUBLE_EQ(kMargin + c.plaqueLeft, Items(view, "qrlPlakett")[0]->x);
      EXPECT_EQ("Plakett színe:", Items(view, "qrlPlakett")[0]->text);
      ASSERT_EQ(1u, Items(view, "qrdbPlakett").size());
      EXPECT_EQ("Kék", Items(view, "qrdbPlakett")[0]->text);
    } else {
      EXPECT_TRUE(Items(view, "qrlPlakett").empty());
      EXPECT_TRUE(Items(view, "qrdbPlakett").empty());
    }
  }
}

TEST(NoxBizPrintView, CompanyAtTheLeftEdgeAndNoLogo) {
  TfrmNoxBizPrintView view;
  NoxBizData biz = Biz("A000001", "Kék");
  // The logo holds bytes that are no image; the fill must still succeed and neither logo element
  // may appear.
  biz.logo = QelBuf(std::string("not a picture"));
  Print(view, Receipt(2), biz);
  EXPECT_TRUE(Items(view, "qrsLogo").empty());
  EXPECT_TRUE(Items(view, "qrmLogo").empty());
  for (const char* name : {"qrdbCompany", "qrdbAddress", "qrlTaxNum"}) {
    SCOPED_TRACE(name);
    // Two copies fit on page 1, so each element is found there twice.
    ASSERT_EQ(2u, Items(view, name).size());
    // 11 is the page margin of 10 plus an inset of 1, the same left edge as the sheet row.
    EXPECT_DOUBLE_EQ(11.0, Items(view, name)[0]->x);
  }
  EXPECT_DOUBLE_EQ(131.0, Items(view, "qrdbCompany")[0]->w);
  EXPECT_GT(Items(view, "qrdbTaxNum")[0]->x, 11.0);
  EXPECT_EQ("11223344-2-06", Items(view, "qrdbTaxNum")[0]->text);
  // The view keeps its own copy; handing it back its own record changes nothing.
  view.SetNoxBizData(view.GetNoxBizData());
  EXPECT_EQ("ABC123", view.GetNoxBizData().regNum);
  EXPECT_EQ(biz.logo.GetSize(), view.GetNoxBizData().logo.GetSize());
}

TEST(NoxBizPrintView, CopiesPerPage) {
  const struct {
    const char* name;
    int copies;
    uint8_t newPage;
    int pages;
  } cases[] = {
      {"three fit one A4 page", 3, 0, 1},
      {"two with page breaks take two", 2, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TfrmNoxBizPrintView view;
    Print(view, Receipt(c.copies, c.newPage), Biz("A000001", "Kék"));
    EXPECT_EQ(c.pages, view.qrSzamBizPrint->PageCount());
    // Adding up the labels of all pages catches a copy that is lost or printed twice at a page
    // break.
    size_t printed = 0;
    for (int page = 1; page <= view.qrSzamBizPrint->PageCount(); ++page)
      printed += Texts(view, "qrdbCopy", page).size();
    EXPECT_EQ(static_cast<size_t>(c.copies), printed);
  }
}

TEST(NoxBizPrintView, BothConstructors) {
  // The host is declared first and so destroyed last. The view made with new is its child and is
  // deleted with it; byOwner is destroyed earlier and leaves the host's child list, so it is not
  // deleted twice.
  QWidget host;
  const uint32_t handle = vcl::HandleTable::Instance().HandleOf(&host);
  auto* owned = new TfrmNoxBizPrintView(handle);
  EXPECT_EQ(&host, owned->parent());
  EXPECT_EQ(18, owned->cdsCertif.FieldCount());
  TfrmNoxBizPrintView byOwner(&host);
  EXPECT_EQ(&host, byOwner.parent());
  // The suffix picks the handle constructor; a plain 0 could just as well mean a null owner.
  // Handle 0 gives a view without a parent.
  TfrmNoxBizPrintView orphan(0u);
  EXPECT_EQ(nullptr, orphan.parent());
}

TEST(NoxBizPrintView, ReceiptAsPdfReadsBack) {
  TfrmNoxBizPrintView view;
  CertifData d = Receipt(1);
  ASSERT_TRUE(d.CertifHead.date.Set(2026, 3, 4, 10, 20, 30, true));
  Print(view, d, Biz("A000001", "Kék"));
  qeltest::TempDir out("receiptpdf");
  const std::string pdf = out.Path("receipt.pdf");
  ASSERT_TRUE(report::SavePdf(view.qrSzamBizPrint->Pages(), pdf));
  const std::string txt = out.Path("receipt.txt");
  // The check needs pdftotext at this path; without it the test fails rather than being skipped.
  ASSERT_TRUE(qeltest::RunQuietly("/usr/bin/pdftotext", {pdf, txt}));
  std::ifstream in(txt);
  std::stringstream text;
  text << in.rdbuf();
  const std::string utf8 = text.str();
  // The u8 prefix keeps these texts UTF-8 whatever character set ordinary literals are compiled
  // to. Their type is then char8_t in C++20, hence the cast before searching.
  for (const char8_t* expected :
       {u8"Számviteli bizonylat", u8"Ügyfél neve:", u8"Kovács János", u8"Petőfi utca 3.", u8"Igazolólap száma:",
        u8"Plakett színe:", u8"Kék", u8"1 példány", u8"ÁFA törvény hatályán kívül eső tevékenység",
        u8"egyezernyolcszázhetvenöt", u8"2026.03.04. 10:20:30", u8"Kiállító aláírása"}) {
    const std::string wanted(reinterpret_cast<const char*>(expected));
    EXPECT_NE(std::string::npos, utf8.find(wanted)) << wanted;
  }
  // The picture is there to be looked at; only the saving of it is checked.
  EXPECT_TRUE(report::SavePng(view.qrSzamBizPrint->Pages().pages[0], std::string(BILL_TEST_OUTPUT) + "/receipt.png"));
}

}  // namespace receiptview_test
