// The accounting voucher form: copies and pages by the new-page flag, no copies, the title
// parts, the reference number, the signature and date texts, both constructors, a derived form
// that overrides a step and refuses a copy, and the voucher as PDF and PNG.
#include "TfrmSzamBizPrintView.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <QWidget>

#include "QelTest.h"
#include "Report/Band.h"
#include "Report/Printables.h"
#include "Report/Render.h"
#include "RunTool.h"
#include "Vcl/HandleTable.h"

namespace {

// Builds the voucher that the tests below fill into a form. numRef, date, firstPrint and storno
// keep their defaults, so it prints as a first, uncancelled voucher without reference line or
// signing date. A test that needs one of these changes the returned value before SetCertifData.
CertifData Voucher(int copies, uint8_t newPage) {
  CertifData d;
  d.CertifHead.num = "NB-2026/0042";
  d.CertifHead.sign1 = "Szabó Éva";
  d.CertifHead.sign2 = "UGY-7";
  d.CertifCompany = {"Példa Vizsgáló Kft.", "1111 Budapest, Fő utca 2.", "12345678-2-43"};
  d.CertifClient = {"Kovács Árpád", "9021 Győr, Szent István út 1."};
  d.CertifItem = {"Környezetvédelmi felülvizsgálat", "12 500", "tizenkettőezer-ötszáz"};
  d.copies = copies;
  d.newPage = newPage;
  return d;
}

// Pages count from 1, and at() throws for a page that was not laid out. An element that did not
// print gives an empty vector, so the size of the result tells how often it printed on that page.
std::vector<std::string> Texts(const report::Report* rep, int page, const std::string& element) {
  std::vector<std::string> out;
  for (const report::Item* item : rep->Pages().pages.at(static_cast<size_t>(page - 1)).ItemsOf(element))
    out.push_back(item->text);
  return out;
}

TEST(SzamBizPrintView, NewFormStartsWithItsDefaults) {
  TfrmSzamBizPrintView form;
  const CertifData& d = form.GetCertifData();
  EXPECT_EQ(0, d.copies);
  EXPECT_EQ(1, d.firstPrint);
  EXPECT_EQ(0, d.storno);
  EXPECT_EQ(1, d.newPage);
  EXPECT_TRUE(d.CertifHead.date.IsEmpty());
  EXPECT_TRUE(form.cdsCertif.IsEmpty());
  EXPECT_EQ(12, form.cdsCertif.FieldCount());
  // The other constructor: parented to the window of a handle.
  QWidget host;
  const uint32_t handle = vcl::HandleTable::Instance().HandleOf(&host);
  // The handle constructor has to find the widget behind the number again. The form is not deleted
  // here: as a Qt child it is destroyed together with host.
  auto* owned = new TfrmSzamBizPrintView(handle);
  EXPECT_EQ(&host, owned->parent());
  EXPECT_EQ(1, owned->GetCertifData().newPage);
  // Handle 0 gives a form without a parent, which may therefore live on the stack.
  TfrmSzamBizPrintView orphan(0u);
  EXPECT_EQ(nullptr, orphan.parent());
}

// One block per copy: with the new-page flag each on its own page, without it as many per page
// as fit, separated by the separator line.
TEST(SzamBizPrintView, CopiesAndPagesByTheNewPageFlag) {
  const struct {
    uint8_t newPage;
    int pages;
    // Also the expected count of separators: each block brings its own, the last or only one on
    // the page included.
    size_t blocksOnFirst;
  } cases[] = {{0, 1, 3}, {1, 3, 1}};
  for (const auto& c : cases) {
    // A uint8_t would be streamed as a character, so the cast makes the trace show 0 or 1.
    SCOPED_TRACE(static_cast<int>(c.newPage));
    TfrmSzamBizPrintView form;
    form.SetCertifData(Voucher(3, c.newPage));
    ASSERT_TRUE(form.FillDataSet());
    EXPECT_EQ(3, form.cdsCertif.RecordCount());
    // Prepare lays out the records present at that moment, so it has to follow FillDataSet and
    // come before any look at the pages.
    form.qrSzamBizPrint->Prepare();
    ASSERT_EQ(c.pages, form.qrSzamBizPrint->PageCount());
    EXPECT_EQ(c.blocksOnFirst, Texts(form.qrSzamBizPrint, 1, "qrlTitle").size());
    EXPECT_EQ(c.blocksOnFirst, Texts(form.qrSzamBizPrint, 1, "qrsDetailSep").size());
    EXPECT_EQ(std::vector<std::string>(c.blocksOnFirst, "NB-2026/0042"),
              Texts(form.qrSzamBizPrint, 1, "qrdbCertifNum"));
  }
}

TEST(SzamBizPrintView, NoCopiesPrintNothing) {
  TfrmSzamBizPrintView form;
  form.SetCertifData(Voucher(3, 0));
  ASSERT_TRUE(form.FillDataSet());
  // Filled again with no copies: the earlier records go and no block prints.
  form.SetCertifData(Voucher(0, 0));
  EXPECT_FALSE(form.FillDataSet());
  EXPECT_TRUE(form.cdsCertif.IsEmpty());
  // An empty data set may still be laid out. The loop makes no demand on the number of pages, only
  // that no title stands on them.
  form.qrSzamBizPrint->Prepare();
  for (const report::Page& page : form.qrSzamBizPrint->Pages().pages) EXPECT_TRUE(page.ItemsOf("qrlTitle").empty());
}

TEST(SzamBizPrintView, TitleParts) {
  // The title grows from a fixed start: storno adds "sztornó", then a cleared firstPrint adds
  // "másolat", in that order when both apply.
  const struct {
    uint8_t firstPrint, storno;
    const char* title;
  } cases[] = {
      {1, 0, "Számviteli bizonylat"},
      {0, 0, "Számviteli bizonylat másolat"},
      {1, 1, "Számviteli bizonylat sztornó"},
      {0, 1, "Számviteli bizonylat sztornó másolat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TfrmSzamBizPrintView form;
    CertifData d = Voucher(2, 0);
    d.firstPrint = c.firstPrint;
    d.storno = c.storno;
    form.SetCertifData(d);
    ASSERT_TRUE(form.FillDataSet());
    form.qrSzamBizPrint->Prepare();
    // firstPrint describes the whole voucher, not the position of a copy: both copies of one fill
    // carry the same title.
    EXPECT_EQ(std::vector<std::string>(2, c.title), Texts(form.qrSzamBizPrint, 1, "qrlTitle"));
  }
}

TEST(SzamBizPrintView, NumbersSignatureAndDate) {
  TfrmSzamBizPrintView form;
  CertifData d = Voucher(1, 1);
  form.SetCertifData(d);
  ASSERT_TRUE(form.FillDataSet());
  form.cdsCertif.First();
  EXPECT_EQ("Szabó Éva / UGY-7", form.cdsCertif.Value("CERTIF_SIGN"));
  EXPECT_EQ("", form.cdsCertif.Value("CERTIF_SIGN_DATE"));
  EXPECT_EQ("A fenti bizonylat alapján tizenkettőezer-ötszáz Ft-ot átvettem.",
            form.cdsCertif.Value("ITEM_BRUTTO_TEXT"));
  form.qrSzamBizPrint->Prepare();
  // No reference number: the "Hiv. szám:" line is left out.
  EXPECT_TRUE(Texts(form.qrSzamBizPrint, 1, "qrlCertifNumRef").empty());
  EXPECT_TRUE(Texts(form.qrSzamBizPrint, 1, "qrdbCertifNumRef").empty());

  d.CertifHead.numRef = "NB-2026/0041";
  d.CertifHead.sign1.clear();
  d.CertifHead.sign2.clear();
  ASSERT_TRUE(d.CertifHead.date.Set(2026, 3, 4, 10, 20, 30, true));
  // The changed voucher goes through the same form again. First() must then land on the new
  // values, so the refill has to replace the earlier record.
  form.SetCertifData(d);
  ASSERT_TRUE(form.FillDataSet());
  form.cdsCertif.First();
  // The separator between the two signature parts stays even when both are empty.
  EXPECT_EQ(" / ", form.cdsCertif.Value("CERTIF_SIGN"));
  EXPECT_EQ("2026.03.04. 10:20:30", form.cdsCertif.Value("CERTIF_SIGN_DATE"));
  form.qrSzamBizPrint->Prepare();
  EXPECT_EQ(std::vector<std::string>{"Hiv. szám:"}, Texts(form.qrSzamBizPrint, 1, "qrlCertifNumRef"));
  EXPECT_EQ(std::vector<std::string>{"NB-2026/0041"}, Texts(form.qrSzamBizPrint, 1, "qrdbCertifNumRef"));
  EXPECT_EQ(std::vector<std::string>{"2026.03.04. 10:20:30"}, Texts(form.qrSzamBizPrint, 1, "qrdbSignDate"));
}

// A derived form as billing builds one: its own field, an override that calls the base step,
// reached through virtual dispatch; a refused copy ends the fill and keeps the earlier copy.
class ReceiptForm : public TfrmSzamBizPrintView {
public:
  // The base constructor has already built the fields and the client band, so this one only adds
  // to them. The field is added before CreateDataSet so that the data set holds it when the
  // records are filled.
  ReceiptForm() {
    cdsCertif.AddField("CLIENT_CODE", report::FieldType::String, 20);
    cdsCertif.CreateDataSet();
    report::DBText* code = qrstClient->AddDBText(150.0, 42.0, &cdsCertif, "CLIENT_CODE", "qrdbClientCode");
    code->SetAutoSize(false);
    code->SetWidth(36.0);
  }
  // Runs once per copy. The count goes up before the refusal is checked, so a refused copy is
  // counted too. The base step comes before the form's own field, and its failure is passed on.
  bool FillClient() override {
    ++calls;
    if (calls == refuseAt) return false;
    if (!TfrmSzamBizPrintView::FillClient()) return false;
    cdsCertif.SetValue("CLIENT_CODE", "UGYF-" + std::to_string(calls));
    return true;
  }
  // The suffix follows the complete base title, so it would also stand after "sztornó" or
  // "másolat".
  std::string GetTitle() override { return TfrmSzamBizPrintView::GetTitle() + " (nyugta)"; }
  // Runs on over several fills; a test that reuses the form has to reset it.
  int calls = 0;
  // Number of the copy to refuse, counted from 1. Since calls is at least 1 when compared, 0
  // refuses none.
  int refuseAt = 0;
};

TEST(SzamBizPrintView, DerivedFormPrintsItsCopiesAndMayRefuseOne) {
  ReceiptForm form;
  form.SetCertifData(Voucher(2, 0));
  ASSERT_TRUE(form.FillDataSet());
  form.qrSzamBizPrint->Prepare();
  EXPECT_EQ((std::vector<std::string>{"UGYF-1", "UGYF-2"}), Texts(form.qrSzamBizPrint, 1, "qrdbClientCode"));
  EXPECT_EQ(std::vector<std::string>(2, "Számviteli bizonylat (nyugta)"), Texts(form.qrSzamBizPrint, 1, "qrlTitle"));

  // The first fill left calls at 2. Without the reset the next copy would be number 3 and refuseAt
  // would never match.
  form.calls = 0;
  form.refuseAt = 2;
  form.SetCertifData(Voucher(3, 0));
  // Copy 1 is stored as UGYF-1, copy 2 is refused when calls reaches 2, and copy 3 is not tried.
  // One record remains, and the half-filled second one must not be left in edit state.
  EXPECT_FALSE(form.FillDataSet());
  ASSERT_EQ(1, form.cdsCertif.RecordCount());
  EXPECT_FALSE(form.cdsCertif.Editing());
  form.cdsCertif.First();
  EXPECT_EQ("UGYF-1", form.cdsCertif.Value("CLIENT_CODE"));
  EXPECT_EQ("Kovács Árpád", form.cdsCertif.Value("CLIENT_NAME"));
  EXPECT_EQ(2, form.calls);
}

TEST(SzamBizPrintView, VoucherSavesAsPdfAndPng) {
  TfrmSzamBizPrintView form;
  CertifData d = Voucher(2, 0);
  d.storno = 1;
  d.CertifHead.numRef = "NB-2026/0041";
  form.SetCertifData(d);
  ASSERT_TRUE(form.FillDataSet());
  form.qrSzamBizPrint->Prepare();
  qeltest::TempDir out("vouchpdf");
  const std::string pdf = out.Path("voucher.pdf");
  ASSERT_TRUE(report::SavePdf(form.qrSzamBizPrint->Pages(), pdf));
  const std::string txt = out.Path("voucher.txt");
  // Reading the text back needs the pdftotext program at this path; without it the test fails
  // here. The -layout option keeps words of one printed line together, which the searches for
  // whole phrases rely on.
  ASSERT_TRUE(qeltest::RunQuietly("/usr/bin/pdftotext", {"-layout", pdf, txt}));
  std::ifstream in(txt);
  std::stringstream text;
  text << in.rdbuf();
  const std::string utf8 = text.str();
  // The u8 literals are UTF-8 whatever character set the compiler uses for plain strings, as the
  // extracted text is.
  for (const char8_t* expected :
       {u8"Számviteli bizonylat sztornó", u8"Átvételi elismervény", u8"Ügyfél neve:", u8"Kovács Árpád", u8"Összeg (Ft)",
        u8"Kiállító aláírása", u8"Hiv. szám:", u8"tizenkettőezer-ötszáz Ft-ot átvettem."}) {
    const std::string wanted(reinterpret_cast<const char*>(expected));
    EXPECT_NE(std::string::npos, utf8.find(wanted)) << wanted;
  }
  // Written to the output directory set by the build, not to the temporary one used for the PDF.
  EXPECT_TRUE(report::SavePng(form.qrSzamBizPrint->Pages().pages[0], std::string(PRINT_TEST_OUTPUT) + "/voucher.png"));
}

}  // namespace
