// The certificate print form: for every kind of certificate and both layouts, the title, the
// two switched captions, the items of the closing block and the subjective-check section.
#include "TfrmTanPrintView.h"

#include <cstring>

#include "CutReportTexts.h"
#include "PrintStation.h"
#include "Report/Printables.h"
#include "Report/Printers.h"

namespace printtest {
namespace {

// One row of the table: the data to store for a certificate, then what its page must show. Each
// row is used for both layouts.
struct Kind {
  const char* name;
  std::string log;  // petrol logs; the diesel layout takes the diesel log for "B…"
  // Replaces the qualification id with the failed one; otherwise the id from the sample
  // certificate stays.
  bool failed = false;
  // Codes handed to AddReplacement: 1 replaces the sheet, 2 the plaque. Both may be given for one
  // certificate.
  std::vector<int> replacements;
  // Whether a stock sheet is linked to the certificate. A row can expect a sheet number without
  // one: when the plaque is replaced, the old sheet's number is printed.
  bool stock = true;
  // Bit 1 stands for a replaced sheet, 2 for a replaced plaque and 4 for measurement only; 8 is
  // set in every row but the failed one. Sheet and plaque together give 8 + 2 + 1 = 11.
  int16_t flags;
  const char* title;
  // Expected on the page: issuer, sheet, validity, plaque, qualification label, clerk,
  // replaced sheet, replacement reason, subjective checks.
  bool issuer, sheet, validity, plaque, qualification, clerk, replaced, reason, subjective;
  // Kept apart from plaqueD because the petrol caption "Kiadott plakett színe" has no colon while
  // the diesel one has. "Plakett színe:" is the same on both.
  const char* plaqueB;
  const char* plaqueD;
  const char* sheetCaption;
};

// The table is built on the first call, so the log ids it copies are ready by then. The rows are
// filled by position: a new member in Kind has to be added at the same place in every row.
const std::vector<Kind>& Kinds() {
  // clang-format off
  static const std::vector<Kind> kinds = {
      {"failed inspection", kPetrolLog, true, {}, false, 0, "TANÚSÍTVÁNY",
       true, false, false, false, true, false, false, false, true,
       "Kiadott plakett színe", "Kiadott plakett színe:", "Kiadott igazolólap száma:"},
      {"ordinary", kPetrolLog, false, {}, true, 8, "TANÚSÍTVÁNY",
       true, true, true, true, true, false, false, false, true,
       "Kiadott plakett színe", "Kiadott plakett színe:", "Kiadott igazolólap száma:"},
      {"measurement only", kPLog, false, {}, false, 12, "TANÚSÍTVÁNY CSAK MÉRÉSRŐL",
       true, false, true, true, true, false, false, false, true,
       "Plakett színe:", "Plakett színe:", "Kiadott igazolólap száma:"},
      {"sheet replacement", kPLog, false, {1}, true, 9, "IGAZOLÓLAP PÓTLÁS",
       false, true, true, true, false, true, true, true, false,
       "Plakett színe:", "Plakett színe:", "Kiadott igazolólap száma:"},
      {"plaque replacement", kPLog, false, {2}, false, 10, "PLAKETT PÓTLÁS",
       false, true, true, true, false, true, false, true, false,
       "Kiadott plakett színe", "Kiadott plakett színe:", "Igazolólap száma:"},
      {"sheet and plaque replacement", kPLog, false, {1, 2}, false, 11, "IGAZOLÓLAP ÉS PLAKETT PÓTLÁS",
       false, true, true, true, false, true, true, true, false,
       "Plakett színe:", "Plakett színe:", "Igazolólap száma:"},
      {"lower-case p log is an ordinary one", kLowerPLog, false, {}, true, 8, "TANÚSÍTVÁNY",
       true, true, true, true, true, false, false, false, true,
       "Kiadott plakett színe", "Kiadott plakett színe:", "Kiadott igazolólap száma:"},
  };
  // clang-format on
  return kinds;
}

class PrintViewTest : public PrintStation {
protected:
  // Looks at the report captured last, so it is meaningful only after PrintAndCapture.
  bool Shows(const std::string& name) const { return !Printed(printed, name).empty(); }
};

// Stores, prints and checks one certificate per kind and layout. All of them go through the same
// module and form, so each print has to set its captions and items anew, whatever the previous
// kind left behind.
TEST_F(PrintViewTest, EachKindPrintsItsTitleCaptionsAndItems) {
  MakeModule();
  int n = 0;
  for (const Kind& k : Kinds()) {
    for (bool diesel : {false, true}) {
      SCOPED_TRACE(std::string(k.name) + (diesel ? ", diesel" : ", petrol"));
      // A fresh number for each pass, from 701 on, keeps the links, replacements and checks of
      // earlier certificates away from this one.
      const std::string id = Id(700 + ++n);
      Tanusitvany t = diesel ? Diesel(id) : Petrol(id);
      std::string log = k.log;
      // Only the petrol log has a diesel counterpart; the other logs serve both layouts.
      if (diesel && log == kPetrolLog) log = kDieselLog;
      // The id is copied without a terminator, so the field is cleared first to leave nothing of
      // the sample's id behind it.
      std::memset(t.NAP_ID, 0, sizeof t.NAP_ID);
      std::memcpy(t.NAP_ID, log.data(), log.size());
      if (k.failed) std::memcpy(t.MIN_ID, kFailed.data(), kFailed.size());
      // The reason is set only for replacements; its name is what the replacement reason item
      // prints.
      if (!k.replacements.empty()) std::memcpy(t.PPO_ID, Id(1).data(), 23);
      Add(t);
      for (int r : k.replacements) AddReplacement(id, r);
      if (k.stock) AddStockLink(id, diesel ? kSheetD1 : kSheetB1);
      // Added for the replacement kinds as well, so that a missing section there comes from the
      // kind and not from missing data.
      AddSubjective(id, Id(7700 + n), 1, 1);

      PrintAndCapture(id);
      // The message is evaluated only when the assertion fails, so Boxes()[0] is not touched while
      // the list is empty.
      ASSERT_TRUE(Boxes().empty()) << Boxes()[0].text;
      // The captured report is compared by address, which shows that the fuel of the certificate
      // chose the layout.
      ASSERT_EQ(diesel ? frmTanPrintView->PrintViewD : frmTanPrintView->PrintViewB, printed);
      EXPECT_EQ(k.flags, module->PrintFlags());
      EXPECT_EQ(k.flags, frmTanPrintView->Flags());
      const std::string L = diesel ? "D" : "B";
      EXPECT_EQ(k.title, Text(printed, "qrl" + L + "Title"));
      // A PDF of the certificate is suggested under the certificate's name.
      const std::string pdf = report::Printers::Instance().SuggestedPdfPath(printed->ReportTitle(), 0);
      EXPECT_NE(std::string::npos, pdf.find("/Tanúsítvány_")) << pdf;
      // Read from the label and not from the page, because the caption is checked even where the
      // item is left out, as the plaque is after a failed inspection.
      EXPECT_EQ(diesel ? k.plaqueD : k.plaqueB, TfrmTanPrintView::LabelOf(printed, "qrl" + L + "PlaSzin")->Caption());
      EXPECT_EQ(k.sheetCaption, TfrmTanPrintView::LabelOf(printed, "qrl" + L + "IglapNum")->Caption());

      // Items that belong together are switched together: each element of a group must be printed
      // or absent as the group says.
      const struct {
        const char* what;
        bool expected;
        std::vector<std::string> elements;
      } items[] = {
          {"issuer",
           k.issuer,
           {"qrl" + L + "Tanado", "qrd" + L + "_TAN_TANADONEV", "qrl" + L + "TanadoAzon", "qrd" + L + "_TAN_TANADO"}},
          {"sheet number", k.sheet, {"qrl" + L + "IglapNum", "qrd" + L + "_cIGLAP_SZAM"}},
          {"validity", k.validity, {"qrl" + L + "Ervenyes", "qrd" + L + "_TAN_ERVENYES"}},
          {"plaque colour", k.plaque, {"qrl" + L + "PlaSzin", "qrd" + L + "_cPLASZ_NEV"}},
          {"qualification label", k.qualification, {"qrl" + L + "FelulvMin"}},
          {"clerk",
           k.clerk,
           {"qrl" + L + "Ugyintezo", "qrd" + L + "_TAN_UGYINTEZONEV", "qrl" + L + "UgyintezoAzon",
            "qrd" + L + "_TAN_UGYINTEZO"}},
          {"replaced sheet", k.replaced, {"qrl" + L + "RegiIglap", "qrd" + L + "_TAN_REGIIGLAP"}},
          {"replacement reason", k.reason, {"qrl" + L + "PotlasOka", "qrd" + L + "_cPPO_NEV"}},
          {"subjective checks",
           k.subjective,
           {"qrl" + L + "Szemrev", "qrl" + L + "Szubj1", "qrl" + L + "Szubj4", "qrd" + L + "_cS_EM_CSOK_EGY",
            "qrs" + L + "Szubj2"}},
      };
      for (const auto& item : items)
        for (const std::string& element : item.elements)
          EXPECT_EQ(item.expected, Shows(element)) << item.what << ": " << element;
      // Always printed: the qualification's name and the outer frame of the subjective section.
      EXPECT_EQ(k.failed ? "Nem felelt meg" : "Megfelelt", Text(printed, "qrd" + L + "_MIN_NEV"));
      // The frame stays on replacement pages too, although the checks inside it are left out.
      EXPECT_TRUE(Shows("qrs" + L + "SzubjKeret"));
      if (k.sheet) {
        // Bit 2 decides. Flags 10 and 11 print the old sheet's number; flags 9 has 9 & 2 = 0 and
        // prints the number of the linked sheet, which differs by layout.
        const std::string expected = k.flags & 2 ? "IG-RÉGI-9" : diesel ? "IG-D0001" : "IG-B0001";
        EXPECT_EQ(expected, Text(printed, "qrd" + L + "_cIGLAP_SZAM"));
      }
      // Starts the next pass with no recorded boxes, so its check sees only its own.
      vcl::MessageBoxService::Instance().Reset();
    }
  }
}

// Calls SetupTitle directly, without a module or printing. Flags 1 and 2 choose the replacement
// titles and win over 4, as 15 shows; 8 has no effect on the title, as 4 and 12 give the same one.
TEST_F(PrintViewTest, SetupTitleSwitchesTheReplacementItemsOnBothLayouts) {
  TfrmTanPrintView view;
  report::RecordTable data("cds");
  // One field is enough: nothing is laid out here, so only the binding to the table is checked and
  // no item reads its value.
  data.AddField("X");
  const struct {
    int16_t flags;
    const char* title;
    bool replacement;
  } cases[] = {
      {0, "TANÚSÍTVÁNY", false},
      {4, "TANÚSÍTVÁNY CSAK MÉRÉSRŐL", false},
      {12, "TANÚSÍTVÁNY CSAK MÉRÉSRŐL", false},
      {1, "IGAZOLÓLAP PÓTLÁS", true},
      {2, "PLAKETT PÓTLÁS", true},
      {3, "IGAZOLÓLAP ÉS PLAKETT PÓTLÁS", true},
      {15, "IGAZOLÓLAP ÉS PLAKETT PÓTLÁS", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    view.SetupTitle(&data, c.flags);
    // A single call has to set up both layouts, whichever of them is printed later.
    for (report::Report* rep : {view.PrintViewB, view.PrintViewD}) {
      const std::string L = rep == view.PrintViewD ? "D" : "B";
      EXPECT_EQ(c.title, TfrmTanPrintView::LabelOf(rep, "qrl" + L + "Title")->Caption());
      EXPECT_EQ(&data, rep->DataSet());
      // The reason and the issuer exclude each other: exactly one of the two pairs is enabled.
      EXPECT_EQ(c.replacement, TfrmTanPrintView::Item(rep, "qrl" + L + "PotlasOka")->Enabled());
      EXPECT_EQ(c.replacement, TfrmTanPrintView::Item(rep, "qrd" + L + "_cPPO_NEV")->Enabled());
      EXPECT_EQ(!c.replacement, TfrmTanPrintView::Item(rep, "qrl" + L + "Tanado")->Enabled());
      EXPECT_EQ(!c.replacement, TfrmTanPrintView::Item(rep, "qrd" + L + "_TAN_TANADONEV")->Enabled());
      // Item returns the general item type. The cast proves that the plate number is a data text,
      // which needs the new data set itself and not just through its report.
      auto* text = dynamic_cast<report::DBText*>(TfrmTanPrintView::Item(rep, "qrd" + L + "_TAN_RENDSZAM"));
      ASSERT_NE(nullptr, text);
      EXPECT_EQ(&data, text->DataSet());
    }
  }
}

// Item answers null for a name the layout does not have, so a renamed or lost element shows up
// here before a print looks for it.
TEST_F(PrintViewTest, LayoutsNameEveryItemOfTheirPage) {
  TfrmTanPrintView view;
  const std::vector<std::string> petrol = {
      "qrlBTitle",     "qrlBIglapNum",      "qrlBPlaSzin",          "qrlBFelulvMin",       "qrlBOlajHo",
      "qrlBGOlajHo",   "qrlMotHomB",        "qrlAlapElogy",         "qrlZarszog",          "qrlAlapjFordB",
      "qrlAlapjCo",    "qrlAlapjCh",        "qrlEmelUjarFord",      "qrlEmelUjarCo",       "qrlLambda",
      "qrlLambdaSzam", "qrdB_cOG_ALAPJ_CO", "qrdB_cOZ_LAMBDA_SZAM", "qrdB_cS_KAT_GEP_TUZ", "qrlAlapjFordBExp"};
  const std::vector<std::string> diesel = {"qrlDTitle",
                                           "qrlDIglapNum",
                                           "qrlDPlaSzin",
                                           "qrlDFelulvMin",
                                           "qrlDOlajHo",
                                           "qrlDGOlajHo",
                                           "qrlMotHomD",
                                           "qrlAlapjFordD",
                                           "qrlLeFord",
                                           "qrlLeFordIdo",
                                           "qrlGyorsIdo",
                                           "qrlGepkFustJell",
                                           "qrlMerAlkMjel",
                                           "qrlAlkSzonda",
                                           "qrlSzaramMuszAtm",
                                           "qrdD_cOM_MER_ALK_MJEL",
                                           "qrdD_cS_TOLT_RUD_MUK",
                                           "qrlGepkFustJellExp",
                                           "qrlLeFordExp"};
  for (const std::string& name : petrol) EXPECT_NE(nullptr, TfrmTanPrintView::Item(view.PrintViewB, name)) << name;
  for (const std::string& name : diesel) EXPECT_NE(nullptr, TfrmTanPrintView::Item(view.PrintViewD, name)) << name;
  // Names of one layout must not be found in the other.
  EXPECT_EQ(nullptr, TfrmTanPrintView::Item(view.PrintViewB, "qrlLeFord"));
  EXPECT_EQ(nullptr, TfrmTanPrintView::Item(view.PrintViewD, "qrdD_cS_KAT_GEP_TUZ"));
  // The caption of a new form, before SetupTitle, ends in a colon; the petrol print of an ordinary
  // certificate shows it without.
  EXPECT_EQ("Kiadott plakett színe:", TfrmTanPrintView::LabelOf(view.PrintViewB, "qrlBPlaSzin")->Caption());
  // The table's columns are 76, 30, 45 and 39 mm wide.
  auto* caption = TfrmTanPrintView::Item(view.PrintViewB, "qrdB_cOG_ALAPJ_CO");
  // The item lies in the second column, 1 mm in from either side: 76 + 1 = 77 from the left, and
  // 30 - 2 = 28 wide.
  EXPECT_NEAR(77.0, caption->Left(), 0.01);
  EXPECT_NEAR(28.0, caption->Width(), 0.01);
}

// The longest text a column takes: words of the widest letters a name has, or for a number or
// code its characters without a blank.
template <size_t N>
void Longest(char (&field)[N], bool words = true) {
  // N comes from the array itself, so the text always fits its field. The loop may overshoot and
  // resize cuts it back to N - 1: with N = 12 the code pattern becomes WM012345678, and the last
  // byte stays zero as the terminator.
  const std::string pattern = words ? "Árvíztűrő Tükörfúrógép " : "WM0123456789";
  std::string text;
  while (text.size() < N - 1) text += pattern;
  text.resize(N - 1);
  // A blank at the end would not show in print, leaving the visible text shorter than the field
  // allows.
  if (text.back() == ' ') text.back() = 'x';
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), text.size());
}

class LongestPrintTest : public PrintViewTest {
protected:
  // Adds a further seed to the station's data; the test below points its code fields at Id(9).
  std::vector<std::string> ExtraSeeds() const override { return {"NOXKNAPLO.longest.seed"}; }
};

// Every field of either layout fed the longest text its data field takes (80-character names and
// addresses, the longest numbers and code-table names) stays inside its own box: it goes on in
// the box's further lines at the size the form's other data print in, never over another field.
TEST_F(LongestPrintTest, EveryFieldOfTheLongestTextStaysInsideItsBox) {
  MakeModule();
  int n = 0;
  for (bool diesel : {false, true})
    for (bool replacement : {false, true}) {
      SCOPED_TRACE(std::string(diesel ? "diesel" : "petrol") + (replacement ? ", replacement" : ""));
      const std::string id = Id(800 + ++n);
      Tanusitvany t = diesel ? Diesel(id) : Petrol(id);
      // A braced list of pointers to arrays needs one common type, so only fields of equal size
      // can share a loop. A field whose size changes has to move to another list or get its own
      // call.
      for (auto* field : {&t.TAN_UF_NEV, &t.TAN_UF_KUZTERHSZ, &t.TAN_FH_NEV, &t.TAN_FH_KOZTERHSZ, &t.TAN_UGYINTEZONEV,
                          &t.TAN_TANADONEV})
        Longest(*field);
      for (auto* field : {&t.TAN_UF_IRSZAM, &t.TAN_UF_TELEPUL, &t.TAN_FH_IRSZ, &t.TAN_FH_TELEPUL}) Longest(*field);
      Longest(t.TAN_GYARTMANY);
      Longest(t.TAN_TIPUSKIVITEL);
      // Without blanks there is no place to wrap at a word, which is the harder case for a narrow
      // box.
      for (auto* field :
           {&t.TAN_ALVAZSZAM, &t.TAN_MOTORSZAM, &t.TAN_MOTORKOD, &t.TAN_UGYINTEZO, &t.TAN_TANADO, &t.TAN_REGIIGLAP})
        Longest(*field, false);
      Longest(t.TAN_GYARTMANYKOD, false);
      Longest(t.TAN_TIPUSKOD, false);
      Longest(t.TAN_RENDSZAM, false);
      t.TAN_KILOMETER = 9999999;
      t.TAN_MUNKALAPSZAM = 999999999;
      t.TAN_GYARTASI_EV = 2026;
      // The log id is replaced here too, so these certificates do not belong to the sample's log.
      for (auto* code : {&t.PLASZ_ID, &t.BES_ID, &t.KVO_ID, &t.HA_ID, &t.MKK_ID, &t.GJF_ID, &t.SZH_ID, &t.NAP_ID})
        std::memcpy(*code, Id(9).data(), 23);
      // Only a replacement prints its reason, so the longest reason name is tried in those two
      // passes.
      if (replacement) std::memcpy(t.PPO_ID, Id(9).data(), 23);
      Add(t);
      if (replacement) AddReplacement(id, 1);
      AddStockLink(id, diesel ? kSheetD1 : kSheetB1);
      PrintAndCapture(id);
      ASSERT_NE(nullptr, printed) << (Boxes().empty() ? "" : Boxes()[0].text);
      // Comparing with an empty list, instead of testing for emptiness, makes a failure print the
      // texts that were cut.
      EXPECT_EQ(std::vector<std::string>{}, qeltest::CutReportTexts(printed->Pages(), "certificate"));
      vcl::MessageBoxService::Instance().Reset();
    }
}

}  // namespace
}  // namespace printtest
