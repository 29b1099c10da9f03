// The library's save and print callbacks against a real station: the certificate and log reads,
// which certificates get a receipt, billing inside the library's open transaction, and the
// information windows shown only after that transaction has ended.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "BillStation.h"
#include "PreviewCatcher.h"
#include "QelCliStl/DbDescMap.h"
#include "TanShared.h"
#include "TdmNoxBizPrint.h"
#include "TdmStatNox.h"
#include "TfrmInfoWin.h"
#include "InfoWindows.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"
#include "dm_ETanKiad.h"

using namespace billing;

namespace {

// Calls the save and print callbacks the way the library does and checks what is billed, printed
// and shown. SetUp binds services that note their calls, with the station's own billing unless a
// test sets recordInvoice; UseRealPrintouts puts the station's own printouts in their place.
// SaveInLibrary wraps the save callback in a transaction and commits on the answer 0. Windows
// appear only once the event loop runs, so shown must be empty before Settle and is judged after
// it.
constexpr const char* kReplacement = "00000000000000000000003";

// Which certificates get a receipt: every one but a replacement's without a reason.
struct ReceiptCase {
  const char* name;
  const char* qualification;
  const char* logType;
  const char* logNumber;
  const char* reason;
  bool receipt;
};
// The qualification outweighs the reason: the second row has a reason and still gets no receipt.
// For an untyped log only the first character of the number counts, so "X2008-P01" is an ordinary
// one.
const ReceiptCase kReceiptCases[] = {
    {"an ordinary log", "", "", "N2008-001", "", true},
    {"the replacement qualification", kReplacement, "", "N2008-001", "PPO-1", false},
    {"a replacement log without reason", "", kReplacement, "N2008-001", "", false},
    {"a replacement log with a reason", "", kReplacement, "N2008-001", "PPO-1", true},
    {"an untyped P log without reason", "", "", "P2008-001", "", false},
    {"an untyped P log with a reason", "", "", "P2008-001", "PPO-1", true},
    {"an untyped log not starting with P", "", "", "X2008-P01", "", true},
};

struct Shown {
  std::string caption;
  std::string text;
};

class ETanKiadCallbacks : public billtest::BillStation {
protected:
  void SetUp() override {
    BillStation::SetUp();
    Open();
    host = std::make_unique<TdmETanKiad>(shared.get());
    ETanKiadServices services;
    services.RecordInvoice = [this](std::string id, bool marking, std::string* invoiceId) {
      // Looked up at each call, so a test can replace billing after SetUp; left empty, the
      // station's own billing runs.
      if (recordInvoice) return recordInvoice(id);
      return bill->RecordInvoice(id, marking, invoiceId);
    };
    services.PrintCertificate = [this](const std::string& id, bool preview) {
      printed.push_back(id + (preview ? " preview" : " print"));
    };
    services.PrintForCertificate = [this](const std::string& id, std::string& errorText, bool firstOnly, bool last) {
      // Writes the two flags into the text: "TAN-1 all 1" means that firstOnly was false and last
      // was true.
      receipts.push_back(id + (firstOnly ? " first" : " all") + (last ? " 1" : " 0"));
      errorText = receiptError;
      return receiptCode;
    };
    host->SetServices(services);
    closer.Start([this](TfrmInfoWin& w) { shown.push_back({vcl::FromQt(w.windowTitle()), qeltest::InfoText(w)}); });
  }
  // The host holds a bare pointer to shared and its services use bill, so it goes before the
  // station is taken down.
  void TearDown() override {
    closer.Stop();
    delete frmInfoWin;
    host.reset();
    bizPrint.reset();
    statNox.reset();
    BillStation::TearDown();
  }

  // What the library does: opens its transaction, calls the callback, commits when it answered 0.
  int SaveInLibrary(const char* id, bool* committed = nullptr) {
    // A second map on the station's connection plays the library's own transaction, which billing
    // then joins. The window check comes before TransactionEnd, as the rule is that nothing is
    // shown while the transaction is open.
    DbDescMap library;
    library.SetConnection(connection);
    EXPECT_EQ(0, library.TransactionBegin("Tanúsítvány"));
    const int rc = TdmETanKiad::OnCertificateSaved(id, host.get());
    EXPECT_TRUE(shown.empty()) << "a window inside the library's transaction";
    const int end = library.TransactionEnd(rc == 0);
    if (committed != nullptr) *committed = rc == 0 && end == 0;
    return rc;
  }
  void Settle() {
    // Twenty rounds of 10 ms give about 200 ms, enough for several of the 50 ms retries with which
    // a window waits.
    for (int i = 0; i < 20; ++i) {
      QApplication::processEvents();
      QTest::qWait(10);
    }
  }
  void SetLog(const char* type, const char* number) {
    Change<Naplo>(kNaplo, "NAP-1", Naplo::Fld::NAP_ID, [&](Naplo& n) {
      SetText(n.NAT_ID, type);
      SetText(n.NAP_SZAM, number);
    });
  }
  void SetCertificate(const char* qualification, const char* reason) {
    Change<Tanusitvany>(kNaplo, "TAN-1", Tanusitvany::Fld::TAN_ID, [&](Tanusitvany& t) {
      SetText(t.MIN_ID, qualification);
      SetText(t.PPO_ID, reason);
    });
  }

  // The station's own certificate printout and receipt print behind the callbacks, with the code
  // rows they read: the petrol sheet type of the certificate's sheet and the plaque's colour.
  void UseRealPrintouts() {
    Change<Tanusitvany>(kNaplo, "TAN-1", Tanusitvany::Fld::TAN_ID,
                        [](Tanusitvany& t) { SetText(t.IGT_ID, "00000000000000000000001"); });
    dbs::noxknaplo::IGAZOLOLAP_TIPUS type{};
    SetText(type.IGT_ID, "00000000000000000000001");
    SetText(type.IGT_NEV, "Benzines igazolólap");
    SetText(type.CIK_ID, "00000000000000000000001");
    Add(kNaplo, type);
    dbs::noxknaplo::PLAKETT_SZIN colour{};
    SetText(colour.PLASZ_ID, "00000000000000000000001");
    SetText(colour.PLASZ_NEV, "Zöld");
    SetText(colour.CIKK_ID, "00000000000000000000003");
    Add(kNaplo, colour);
    // A failed ASSERT leaves only this helper, not the test that called it.
    for (auto [name, kind] : {std::pair{"NOXKALAP", kAlap}, {"NOXKNAPLO", kNaplo}, {"NOXKRAKT", kRakt}})
      ASSERT_TRUE(shared->GetDbDescMap().OpenTablespace(name, kind)) << name;
    statNox = std::make_unique<TdmStatNox>();
    statNox->Init(connection);
    bizPrint = std::make_unique<TdmNoxBizPrint>();
    // Replaces the services of SetUp, so printed, receipts and recordInvoice have no part in a
    // test once it has called this.
    ETanKiadServices services;
    services.RecordInvoice = [this](std::string id, bool marking, std::string* invoiceId) {
      return bill->RecordInvoice(id, marking, invoiceId);
    };
    services.PrintCertificate = [this](const std::string& id, bool preview) { statNox->PrintCertificate(id, preview); };
    services.PrintForCertificate = [this](const std::string& id, std::string& errorText, bool firstOnly, bool last) {
      bizPrint->OpenTables(shared->GetDbDescMap());
      return bizPrint->PrintForCertificate(id, errorText, firstOnly, last);
    };
    host->SetServices(services);
  }

  std::unique_ptr<TdmETanKiad> host;
  std::unique_ptr<TdmStatNox> statNox;
  std::unique_ptr<TdmNoxBizPrint> bizPrint;
  std::function<int(const std::string&)> recordInvoice;
  std::vector<std::string> printed;
  std::vector<std::string> receipts;
  std::string receiptError;
  int receiptCode = 0;
  std::vector<Shown> shown;
  qeltest::InfoWindowCloser closer;
};

TEST_F(ETanKiadCallbacks, AReceiptForEveryCertificateButAReplacementWithoutReason) {
  // The cases share one station and their bills stay, so the count runs on: 1, 1, 1, 2, 2, 3, 4
  // over the seven cases.
  size_t headers = 0;
  for (const ReceiptCase& c : kReceiptCases) {
    SCOPED_TRACE(c.name);
    SetLog(c.logType, c.logNumber);
    SetCertificate(c.qualification, c.reason);
    printed.clear();
    receipts.clear();
    bool committed = false;
    // The identifier comes with the library's 24th byte; only 23 characters are the key.
    EXPECT_EQ(0, SaveInLibrary("TAN-1", &committed));
    EXPECT_TRUE(committed);
    if (c.receipt) ++headers;
    EXPECT_EQ(headers, Stored().headers.size());
    EXPECT_EQ(0, TdmETanKiad::OnCertificatePrint("TAN-1", host.get()));
    // The certificate is previewed in each case; the receipt decision concerns the second print
    // alone.
    EXPECT_EQ(std::vector<std::string>{"TAN-1 preview"}, printed);
    EXPECT_EQ(c.receipt ? std::vector<std::string>{"TAN-1 all 1"} : std::vector<std::string>{}, receipts);
    Settle();
    EXPECT_TRUE(shown.empty());
  }
}

// The code comes from the certificate lookup, before any service is called. A failed lookup is
// only answered, since windows belong to failed bills, failed receipts and exceptions.
TEST_F(ETanKiadCallbacks, AnUnknownCertificateAnswersNotFoundAndShowsNothing) {
  EXPECT_EQ(10002, SaveInLibrary("TAN-NONE"));
  EXPECT_EQ(10002, TdmETanKiad::OnCertificatePrint("TAN-NONE", host.get()));
  Settle();
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(printed.empty());
  EXPECT_EQ(0u, Stored().Rows());
}

TEST_F(ETanKiadCallbacks, AFailedBillFailsTheLibrarysCommitAndIsShownAfterIt) {
  // Billing finds two payers of the same identifier: its joined level fails.
  Change<Partner>(kAlap, "PAR-FVH", Partner::Fld::PAR_ID,
                  [](Partner& p) { SetText(p.PAR_AZONOSITO, "FVH-0000000002"); });
  const int32_t counter = Counter();
  // Opened by hand instead of through SaveInLibrary, because this test has to ask for a commit in
  // spite of the failing answer.
  DbDescMap library;
  library.SetConnection(connection);
  ASSERT_EQ(0, library.TransactionBegin("Tanúsítvány"));
  // The library's own write in the same transaction goes with the bill.
  SetLog("", "N2008-999");
  EXPECT_EQ(2040, TdmETanKiad::OnCertificateSaved("TAN-1", host.get()));
  EXPECT_TRUE(shown.empty()) << "shown inside the callback";
  // Even a library that commits whatever the answer loses everything.
  EXPECT_NE(0, library.TransactionEnd(true));
  Settle();
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ("Bizonylat mentés", shown[0].caption);
  EXPECT_EQ("A bizonylat létrehozása sikertelen!", shown[0].text);
  EXPECT_EQ(0u, Stored().Rows());
  // An unchanged counter means that the failed bill used up no number.
  EXPECT_EQ(counter, Counter());
  // Reads the log again: the number from before SetLog shows that the library's own write was
  // undone.
  Naplo n{};
  SetText(n.NAP_ID, "NAP-1");
  ASSERT_EQ(0, Db().FindRec(kNaplo, n, n.kRecNo, Naplo::Fld::NAP_ID));
  EXPECT_EQ("N2008-001", Text(n.NAP_SZAM));
}

TEST_F(ETanKiadCallbacks, ABillFailingBeforeItsLevelStillFailsTheLibrarysCommit) {
  // Fails without opening a level of its own, so nothing in billing has marked the transaction.
  // The refused commit must come from Saved, which marks it for rollback itself when the handler's
  // depth is 0.
  recordInvoice = [](const std::string&) { return 10054; };
  DbDescMap library;
  library.SetConnection(connection);
  ASSERT_EQ(0, library.TransactionBegin("Tanúsítvány"));
  SetLog("", "N2008-999");
  EXPECT_EQ(10054, TdmETanKiad::OnCertificateSaved("TAN-1", host.get()));
  EXPECT_NE(0, library.TransactionEnd(true));
  Settle();
  ASSERT_EQ(1u, shown.size());
  Naplo n{};
  SetText(n.NAP_ID, "NAP-1");
  ASSERT_EQ(0, Db().FindRec(kNaplo, n, n.kRecNo, Naplo::Fld::NAP_ID));
  EXPECT_EQ("N2008-001", Text(n.NAP_SZAM));
}

TEST_F(ETanKiadCallbacks, AWindowWaitsForTheLibrarysModalWindow) {
  receiptCode = 7;
  receiptError = "A nyomtató nem elérhető.";
  QDialog libraryPreview;
  libraryPreview.setModal(true);
  // show returns at once, unlike exec, so the dialog is open and modal while the callback and the
  // first Settle run. The queued window finds it on each retry and appears within the second
  // Settle.
  libraryPreview.show();
  EXPECT_EQ(7, TdmETanKiad::OnCertificatePrint("TAN-1", host.get()));
  Settle();
  EXPECT_TRUE(shown.empty()) << "shown over the library's modal window";
  libraryPreview.close();
  Settle();
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ("Bizonylat nyomtatás", shown[0].caption);
  EXPECT_EQ(receiptError, shown[0].text);
}

TEST_F(ETanKiadCallbacks, EveryExceptionIsCaughtInTheCallback) {
  struct Case {
    const char* name;
    std::function<int(const std::string&)> bill;
    int code;
    std::vector<std::string> texts;
  };
  // The throw leaves Saved before its own failure branch, so the usual billing message is not
  // expected; Guarded's answer and text are what remain. The plain code gives no window, the other
  // exception gives 1 and its text.
  const Case cases[] = {
      {"a plain code", [](const std::string&) -> int { throw TanSharedError(10002); }, 10002, {}},
      {"any other exception",
       [](const std::string&) -> int { throw std::runtime_error("Elfogyott a papír"); },
       1,
       {"Elfogyott a papír"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    recordInvoice = c.bill;
    // Starts as true so that the check below proves that the helper wrote it.
    bool committed = true;
    EXPECT_EQ(c.code, SaveInLibrary("TAN-1", &committed));
    EXPECT_FALSE(committed);
    Settle();
    std::vector<std::string> texts;
    for (const Shown& s : shown) texts.push_back(s.text);
    EXPECT_EQ(c.texts, texts);
    EXPECT_EQ(0u, Stored().Rows());
  }
}

// The print callback with the station's own printouts: the certificate's preview always, its
// receipt's preview when it has one, and a receipt that cannot be printed told after the print.
TEST_F(ETanKiadCallbacks, ThePrintCallbackPreviewsTheRealCertificateAndItsReceipt) {
  UseRealPrintouts();
  for (const ReceiptCase& c : kReceiptCases) {
    SCOPED_TRACE(c.name);
    SetLog(c.logType, c.logNumber);
    SetCertificate(c.qualification, c.reason);
    // Clears boxes left by an earlier case, so that a recorded one belongs to the case in the
    // trace.
    vcl::MessageBoxService::Instance().Reset();
    EXPECT_EQ(0, SaveInLibrary("TAN-1"));
    // Made after the save, so it sees the previews of the print callback alone.
    qeltest::PreviewCatcher catcher;
    EXPECT_EQ(0, TdmETanKiad::OnCertificatePrint("TAN-1", host.get()));
    Settle();
    for (const vcl::MessageBoxRecord& r : vcl::MessageBoxService::Instance().Records())
      ADD_FAILURE() << r.caption << ": " << r.text;
    for (const auto& info : catcher.infos) ADD_FAILURE() << info.caption << ": " << info.text;
    // The order is fixed by Printed: the certificate's preview first, then the receipt's when
    // there is one.
    ASSERT_EQ(c.receipt ? 2u : 1u, catcher.shown.size());
    ASSERT_FALSE(catcher.shown[0].pages.empty());
    const std::string certificate = catcher.shown[0].pages[0].AllText();
    for (const char* text : {"ABC123", "Kovács János"})
      EXPECT_NE(std::string::npos, certificate.find(text)) << text << "\n" << certificate;
    if (c.receipt) {
      ASSERT_FALSE(catcher.shown[1].pages.empty());
      const std::string receipt = catcher.shown[1].pages[0].AllText();
      // Every receipt of the certificate is of the first bill.
      const std::string number = Text(Stored().headers.at(0).SZF_SZAMLASZAM);
      EXPECT_NE(std::string::npos, receipt.find(number)) << number << "\n" << receipt;
    }
  }
}

TEST_F(ETanKiadCallbacks, AReceiptTheRealPrintRefusesIsToldAfterTheCertificatesPreview) {
  UseRealPrintouts();
  ASSERT_EQ(0, SaveInLibrary("TAN-1"));
  // The receipt lost its items.
  const billtest::Written written = Stored();
  ASSERT_EQ(1u, written.headers.size());
  // The header stays and only its items go, so the bill is still found and the print fails on the
  // empty list.
  for (const Szamla_Tetel& item : written.items) {
    Szamla_Tetel rec = item;
    ASSERT_EQ(0, Db().DelRec(kNaplo, rec, Szamla_Tetel::kRecNo, Szamla_Tetel::Fld::SZE_ID));
  }
  const std::string number = Text(written.headers[0].SZF_SZAMLASZAM);
  qeltest::PreviewCatcher catcher;
  EXPECT_NE(0, TdmETanKiad::OnCertificatePrint("TAN-1", host.get()));
  EXPECT_TRUE(catcher.infos.empty()) << "told inside the callback";
  Settle();
  ASSERT_EQ(1u, catcher.shown.size());
  // The refusal does not take back the certificate's own preview.
  EXPECT_NE(std::string::npos, catcher.shown[0].pages.at(0).AllText().find("ABC123"));
  ASSERT_EQ(1u, catcher.infos.size());
  EXPECT_EQ("Bizonylat nyomtatás", catcher.infos[0].caption);
  EXPECT_EQ("Hiba", catcher.infos[0].heading);
  EXPECT_EQ("A " + number + " számlán nincs tétel!", catcher.infos[0].text);
  EXPECT_TRUE(catcher.infos[0].okOnly);
  // 600 by 300 is the size that ShowWhenIdle passes.
  EXPECT_EQ(600, catcher.infos[0].width);
  EXPECT_EQ(300, catcher.infos[0].height);
}

}  // namespace
