// The stock pages' station: seeds loaded by the creation tool, then the login, the modules and
// the recording services.
#include "PagesStation.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include "PrintPreview/Frm_qelpreview.h"
#include "QelTest.h"
#include "Report/Printers.h"
#include "RunTool.h"
#include "SeedText.h"
#include "SharedOnStation.h"
#include "StationCache.h"

namespace pagestest {

namespace {

// Gives the same moment on each call and ignores the connection, so stored dates and times can be
// compared with constants.
int FixedClock(int32_t, uint32_t* seconds) {
  *seconds = kClock;
  return 0;
}

}  // namespace

std::string PageSeed(const char* name) { return std::string(PAGES_TEST_SEEDS) + "/" + name; }
std::string BillSeed(const char* name) { return std::string(BILL_TEST_SEEDS) + "/" + name; }
std::string StockSeed(const char* name) { return std::string(STOCK_TEST_SEEDS) + "/" + name; }

// Makes no modules: shared, raktar and bill stay null until Open() has run, so a test calls Open()
// before Db() or Quantity().
void PagesStation::SetUp() {
  vcl::MessageBoxService::Instance().Reset();
  DbHandler::SetServerClock(FixedClock);
  report::Printers::Instance().SetTestPrinters({"Irodai nyomtató"}, 0);
  closer = std::make_unique<PreviewCloser>();
}

// The two modules were built on a raw pointer to shared, so they go before it. The clock, printers
// and message boxes belong to the whole process and are put back for the next test.
void PagesStation::TearDown() {
  closer.reset();
  bill.reset();
  raktar.reset();
  shared.reset();
  DbHandler::SetServerClock(nullptr);
  report::Printers::Instance().SetTestPrinters({});
  vcl::MessageBoxService::Instance().Reset();
}

void PagesStation::Open(const std::vector<std::string>& seedPaths) {
  // A fatal failure here returns from Open() only, with raktar and bill still null; the test body
  // goes on unless it checks HasFatalFailure().
  ASSERT_NO_FATAL_FAILURE(qeltest::OpenSharedOnStation(station, seedPaths, {21, 22, 23}, shared, connection));
  shared->SetUserName("ADMIN");
  raktar = std::make_unique<TdmRaktar>(shared.get());
  bill = std::make_unique<TdmBill>(shared.get());
}

void PagesStation::OpenMarking() {
  Open({BillSeed("NOXKALAP.bill.seed"), BillSeed("NOXKNAPLO.bill.seed"), BillSeed("NOXKRAKT.bill.seed"),
        PageSeed("NOXKALAP.mark.seed"), PageSeed("NOXKNAPLO.mark.seed"), PageSeed("NOXKRAKT.mark.seed")});
}

bool PagesStation::SeedText(const std::string& text) {
  // Static, so one directory made at the first call serves the later calls of the whole run.
  static qeltest::TempDir seeds{"pageseed"};
  return qeltest::LoadSeedText(seeds, text, station.File());
}

double PagesStation::Quantity(int store, int article) {
  double quantity = 0;
  const int rc = raktar->GetQuantity(Code(store), Code(article), quantity);
  // -1 keeps a failed look-up apart from a row that holds 0 pieces.
  return rc == 0 ? quantity : -1;
}

StockServices PagesStation::Recording() {
  // The lambdas capture this, so the returned services must not be used after the fixture is gone.
  StockServices s;
  s.Storno = [this](std::string invoiceId, std::string* stornoId) {
    const int rc = bill->Storno(invoiceId, stornoId);
    calls.stornos.push_back(invoiceId);
    return rc;
  };
  s.RecordInvoice = [this](std::string certificateId, bool marking, std::string* invoiceId) {
    EXPECT_TRUE(marking);
    const int rc = bill->RecordInvoice(certificateId, marking, invoiceId);
    calls.invoices.push_back(certificateId);
    return rc;
  };
  s.PrintById = [this](const std::string& invoiceId, std::string& errorText, int flag) {
    EXPECT_EQ(1, flag);
    calls.receipts.push_back(invoiceId);
    // Taken at the moment of the call, so a test can tell whether a transaction level was still
    // open while printing.
    calls.printDepths.push_back(Db().Depth());
    if (receiptCode != 0) errorText = "Nyomtatási hiba";
    return receiptCode;
  };
  s.PrintLog = [this](const std::string& logId, bool preview) {
    EXPECT_TRUE(preview);
    calls.printedLogs.push_back(logId);
    calls.printDepths.push_back(Db().Depth());
    return true;
  };
  s.SendSettlement = [this](const std::vector<std::string>& numbers, bool flag) {
    EXPECT_FALSE(flag);
    calls.ediLists.push_back(numbers);
    calls.ediDepths.push_back(Db().Depth());
    return ediAnswer;
  };
  return s;
}

}  // namespace pagestest
