// The marking page against seeded stations: the proof-sheet pick list and its cache, the input
// checks, marking a sheet (certificate, links, marking log, invoices and receipts, refusals,
// a sheet marked meanwhile elsewhere, a refused commit), marking plaques, and the invoice look-up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "Dm_iglap.h"
#include "Fra_iglap.h"
#include "InfoWindows.h"
#include "PagesStation.h"
#include "TfrmInfoWin.h"
#include "Utanusitvanybase.h"
#include "Vcl/ComboBox.h"
#include "Vcl/UpDown.h"

namespace iglap_test {

using pagestest::Code;
using pagestest::Put;
using pagestest::Text;
using namespace pagestest::rows;
using Marklog = TdmIglap::Marklog;
using SzamlaFej = dbs::noxknaplo::SZAMLA_FEJ;

// With the defaults this is a sheet of article 1 in store 5 with no certificate id. The marking
// tests leave the id empty and still expect the invoice of the right certificate, so the module
// has to find it from the number. The store is the one the caller believes the sheet is in, which
// may be out of date by the time of marking.
StoreItem Sheet(const std::string& number, int store = 5, const std::string& certificate = {}) {
  StoreItem item;
  item.CIK_ID = Code(1);
  item.RAK_ID = Code(store);
  item.EGYEDIAZON = number;
  item.MENNYISEG = 1;
  item.TAN_ID = certificate;
  return item;
}

std::vector<std::string> Numbers(const std::vector<StoreItem>& items) {
  std::vector<std::string> numbers;
  for (const StoreItem& i : items) numbers.push_back(i.EGYEDIAZON);
  return numbers;
}

class Marking : public pagestest::PagesStation {
protected:
  // Called once the databases are open, since the module takes the fixture's shared and raktar as
  // plain pointers. The picker reads the clerk field at the moment it is asked, so a test can
  // change it later; an empty clerk acts as a choice that was cancelled.
  void MakeModule() {
    module = std::make_unique<TdmIglap>(shared.get(), raktar.get());
    module->SetServices(Recording());
    module->SetClerkPicker([this](std::string& id) {
      id = clerk;
      return !clerk.empty();
    });
  }
  // The frame holds a plain pointer to the module, and the module holds pointers into the base
  // fixture, so they go in that order and before the base class tears down what they point to.
  void TearDown() override {
    frame.reset();
    module.reset();
    PagesStation::TearDown();
  }
  // Looks the record up by the id placed in the key field. A helper that returns a value can't use
  // ASSERT, so a failed search is only reported and the caller gets a record holding nothing but
  // the id.
  Tanusitvany Certificate(const std::string& id) {
    Tanusitvany t{};
    Put(t.TAN_ID, id);
    EXPECT_EQ(0, Db().FindRec(22, t, Tanusitvany::kRecNo, Tanusitvany::Fld::TAN_ID)) << id;
    return t;
  }
  // Joins links to descriptors by KEL_ID and gives the two-digit store of each sheet descriptor
  // that still has a quantity; used-up descriptors and other articles are passed over. There is
  // one entry per match, so comparing with a single-element list also proves that no second
  // stocked descriptor is linked.
  std::vector<std::string> LinkedStores(const std::string& certificateId) {
    std::vector<std::string> stores;
    for (const Link& l : All<Link>(23)) {
      if (Text(l.TAN_ID) != certificateId) continue;
      // The store's number starts at position 21 of its code, so store 5 gives "05". A code
      // shorter than 21 characters would make substr throw.
      for (const Leiro& d : All<Leiro>(23))
        if (Text(d.KEL_ID) == Text(l.KEL_ID) && d.KEL_MENNYI > 0 && TdmRaktar::IsSheetArticle(Text(d.CIK_ID)))
          stores.push_back(Text(d.RAK_ID).substr(21));
    }
    return stores;
  }
  DictItem State(int store) { return {Code(store), "állapot"}; }
  // Everything a marking writes (the sheets' links, descriptors, documents, log rows and
  // invoices), so "nothing was written" is one comparison.
  size_t Written() {
    return All<Link>(23).size() + All<Leiro>(23).size() + All<Mozgas>(23).size() + All<Marklog>(22).size() +
           All<SzamlaFej>(22).size();
  }

  std::unique_ptr<TdmIglap> module;
  std::unique_ptr<TfraIglap> frame;
  // The id the picker hands over unless a test changes it; the seeded name of this clerk is what
  // the page and the certificate are expected to show.
  std::string clerk = "DOL-7";
};

// --- The pick list ---

class PickList : public Marking {};

TEST_F(PickList, MatchesSheetsOfOpenLogsInStoresFourAndFiveByPrefixInEitherCase) {
  Open({pagestest::StockSeed("NOXKRAKT.stock.seed"), pagestest::StockSeed("NOXKRAKT.issued.seed"),
        pagestest::StockSeed("NOXKNAPLO.logs.seed")});
  MakeModule();
  // The list starts with a stale entry, so the empty result below shows that the call clears what
  // the caller passed in, even when the filter is empty and nothing is read.
  std::vector<StoreItem> found{Sheet("régi")};
  StoreItem filter;
  EXPECT_EQ(0, module->FillSheetList(found, filter));
  EXPECT_TRUE(found.empty());
  EXPECT_TRUE(module->SheetCache.empty()) << "an empty filter reads nothing";

  struct Case {
    const char* name;
    const char* filter;
    std::vector<std::string> numbers;
  };
  // The filter has to match from the first character on, whatever its case: "s0001" finds S0001,
  // while "0001" finds nothing although it is contained in it. "S00011" is one character longer
  // than S0001 and must not match by its common part.
  const std::vector<Case> cases = {
      {"prefix in capitals: store 5 and store 4, not store 8 nor a settled log", "S000", {"S0001", "S0004"}},
      {"prefix in small letters", "s0001", {"S0001"}},
      {"an infix matches nothing", "0001", {}},
      {"a longer text than any number", "S00011", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    filter.EGYEDIAZON = c.filter;
    EXPECT_EQ(0, module->FillSheetList(found, filter));
    EXPECT_EQ(c.numbers, Numbers(found));
  }
  // Each cached sheet already carries its certificate id, so a picked item can be marked without
  // another look-up for it.
  for (const StoreItem& item : module->SheetCache) EXPECT_FALSE(item.TAN_ID.empty());
}

TEST_F(PickList, TheCacheReloadsAfterTheSearchButtonAndIsAskedAgainWhileEmpty) {
  Open({pagestest::StockSeed("NOXKRAKT.stock.seed")});
  MakeModule();
  frame = std::make_unique<TfraIglap>(nullptr, module.get());
  // Stands for a picker closed without a choice, so the search click further down empties the
  // cache but picks no sheet.
  frame->SetSheetPicker([](StoreItem&) { return false; });
  std::vector<StoreItem> found;
  StoreItem filter;
  filter.EGYEDIAZON = "S";
  // There are sheets in stock but no certificates or logs yet, so nothing qualifies and the cache
  // stays empty. An empty cache counts as not loaded, which is why the next call sees the rows
  // seeded in between.
  EXPECT_EQ(0, module->FillSheetList(found, filter));
  EXPECT_TRUE(found.empty());
  // A sheet needs the whole chain to be listed: descriptor D1 is linked to certificate T1, which
  // belongs to log N1. The two halves lie in different databases, hence two seeds.
  ASSERT_TRUE(SeedText("database NOXKNAPLO\ntable NAPLO NAP_ID NAA_ID NAP_SZAM\nrow N1 " + Code(1) +
                       " N-1\ntable TANUSITVANY TAN_ID NAP_ID\nrow T1 N1\n"));
  ASSERT_TRUE(SeedText("database NOXKRAKT\ntable KESZLET_LEIRO KEL_ID CIK_ID RAK_ID KEL_EGYAZON KEL_MENNYI\nrow D1 " +
                       Code(1) + " " + Code(5) + " S0001 1\ntable TANUS_KESZLEI KEL_ID TAN_ID\nrow D1 T1\n"));
  EXPECT_EQ(0, module->FillSheetList(found, filter));
  EXPECT_EQ(std::vector<std::string>{"S0001"}, Numbers(found)) << "an empty cache is asked again";

  // The second sheet, in store 4 under the same log, would match the filter "S" as well. It stays
  // unseen only because the cache is no longer empty.
  ASSERT_TRUE(SeedText("database NOXKNAPLO\ntable TANUSITVANY TAN_ID NAP_ID\nrow T2 N1\n"));
  ASSERT_TRUE(SeedText("database NOXKRAKT\ntable KESZLET_LEIRO KEL_ID CIK_ID RAK_ID KEL_EGYAZON KEL_MENNYI\nrow D2 " +
                       Code(1) + " " + Code(4) + " S0002 1\ntable TANUS_KESZLEI KEL_ID TAN_ID\nrow D2 T2\n"));
  EXPECT_EQ(0, module->FillSheetList(found, filter));
  EXPECT_EQ(std::vector<std::string>{"S0001"}, Numbers(found)) << "later filters only filter the cache";
  frame->btnIglapSearchClick();
  EXPECT_EQ(0, module->FillSheetList(found, filter));
  EXPECT_EQ((std::vector<std::string>{"S0001", "S0002"}), Numbers(found)) << "the search button empties the cache";
}

// --- The page ---

class Page : public Marking {
protected:
  // Init fills the lists before the window is shown. Showing matters for the tests below, since Qt
  // reports a child as not visible while its window is hidden, and a widget has the focus only in
  // an active window. The wait's result is ignored because some platforms never activate the
  // window; the focus check allows for that.
  void SetUp() override {
    Marking::SetUp();
    OpenMarking();
    MakeModule();
    frame = std::make_unique<TfraIglap>(nullptr, module.get());
    ASSERT_EQ(0, module->Init(true));
    frame->show();
    QApplication::setActiveWindow(frame.get());
    (void)QTest::qWaitForWindowActive(frame.get());
  }
  // The combo boxes list the new states in the order of NewStates, so the index found here serves
  // both the sheet and the plaque list. An unknown store gives -1, which is also the index of an
  // empty choice.
  int StateIndex(int store) {
    for (size_t i = 0; i < module->NewStates.size(); ++i)
      if (module->NewStates[i].id == Code(store)) return static_cast<int>(i);
    return -1;
  }
  // The change handler is called directly, so the clerk controls follow the choice without relying
  // on the setter to signal it.
  void ChooseNewState(int store) {
    frame->cbIglapUjAllapot->SetItemIndex(StateIndex(store));
    frame->cbIglapUjAllapotChange();
  }
};

TEST_F(Page, InitFillsTheListsOnceAndHidesCancel) {
  EXPECT_EQ(4, frame->cbIglapUjAllapot->ItemCount()) << "stores 2, 6, 7 and 9";
  EXPECT_EQ(4, frame->cbPlaUjallapot->ItemCount());
  EXPECT_EQ(1, frame->cbPlaAllapot->ItemCount()) << "store 4";
  EXPECT_EQ(1, frame->cbPlaTipus->ItemCount()) << "the seeded plaque article";
  EXPECT_FALSE(module->aCancel->Visible());
  EXPECT_TRUE(frame->btnIglapOk->isVisible()) << "billing is bound";
  // A second Init must reset the fields without appending to the lists: four states stay four, and
  // the plaque count is back at 1.
  ASSERT_EQ(0, module->Init(false));
  EXPECT_EQ(4, frame->cbIglapUjAllapot->ItemCount());
  EXPECT_EQ("1", frame->ePlaCount->text().toStdString());
}

TEST_F(Page, WithoutBillingTheSheetGroupCannotBeMarked) {
  // Empty services mean that no billing is bound. Init decides on the button's visibility, so it
  // has to run again after the change; plaques need no invoice and keep their button.
  module->SetServices(StockServices{});
  ASSERT_EQ(0, module->Init(false));
  EXPECT_FALSE(frame->btnIglapOk->isVisible());
  EXPECT_TRUE(frame->btnPlaOk->isVisible());
}

TEST_F(Page, ChoosingStoreSevenShowsTheClerkControlsAndAnotherStateHidesThem) {
  EXPECT_FALSE(frame->ebUgyintezo->isVisible());
  ChooseNewState(7);
  EXPECT_TRUE(frame->lblUgyintezo->isVisible());
  EXPECT_TRUE(frame->ebUgyintezo->isVisible());
  EXPECT_TRUE(frame->btnUgyintezo->isVisible());
  // Runs the fixture's picker, which returns the default clerk; the edit box then shows the name
  // that belongs to the id, not the id itself.
  module->aUgyintezoSearch->Execute();
  EXPECT_EQ("Rontó Rezső", vcl::FromQt(frame->ebUgyintezo->text()));
  ChooseNewState(2);
  EXPECT_FALSE(frame->lblUgyintezo->isVisible());
  EXPECT_FALSE(frame->btnUgyintezo->isVisible());
}

TEST_F(Page, TheInputChecksStopWithTheirMessageAndMoveTheFocus) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    bool sheet;
    const char* message;
    QWidget* focus;
  };
  // Within each group a case fills one field more than the one before, so the messages also fix
  // the order of the checks: number, new state, clerk for the sheet; type, current state, new
  // state for the plaques.
  const std::vector<Case> cases = {
      {"no sheet", [] {}, true, "Igazolólap nincs megadva!", frame->btnIglapSearch},
      {"no new state", [this] { frame->eIglapSzam->setText("A000002"); }, true, "Igazolólap új állapota nincs megadva!",
       frame->cbIglapUjAllapot},
      {"spoiling without a clerk",
       [this] {
         frame->eIglapSzam->setText("A000002");
         ChooseNewState(7);
       },
       true, "Igazolólap rontásához meg kell adnia egy ügyintézőt!", frame->btnUgyintezo},
      {"no plaque type", [] {}, false, "Plakett típusa nincs megadva!", frame->cbPlaTipus},
      {"no current plaque state", [this] { frame->cbPlaTipus->SetItemIndex(0); }, false,
       "Plakett állapota nincs megadva!", frame->cbPlaAllapot},
      {"no new plaque state",
       [this] {
         frame->cbPlaTipus->SetItemIndex(0);
         frame->cbPlaAllapot->SetItemIndex(0);
       },
       false, "Plakett új állapota nincs megadva!", frame->cbPlaUjallapot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Init empties both groups, so no case inherits the fields of the one before. The box records
    // are dropped as well, which lets index 0 mean this case's message.
    module->Init(false);
    vcl::MessageBoxService::Instance().Reset();
    c.prepare();
    QTest::mouseClick(c.sheet ? frame->btnIglapOk : frame->btnPlaOk, Qt::LeftButton);
    // Exactly one box means the check stopped the marking before its yes/no question.
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ("Hibás adat", Boxes()[0].caption);
    EXPECT_EQ(c.message, Boxes()[0].text);
    EXPECT_EQ(vcl::MB_ICONERROR, Boxes()[0].flags & vcl::MB_ICONMASK);
    // Focus can only be checked in an active window; where the platform did not activate it, this
    // passes.
    EXPECT_TRUE(c.focus->hasFocus() || !frame->isActiveWindow());
  }
  EXPECT_TRUE(calls.invoices.empty());
}

TEST_F(Page, ThePlaqueGroupMarksTheCountOfTheUpDownAndResetsAfterwards) {
  frame->cbPlaTipus->SetItemIndex(0);
  frame->cbPlaAllapot->SetItemIndex(0);
  frame->cbPlaUjallapot->SetItemIndex(StateIndex(9));
  // The count starts at 1, so four clicks make 5. Store 4 holds 1000 plaques, which leaves 995
  // there and puts 5 in store 9.
  for (int i = 0; i < 4; ++i) QTest::mouseClick(frame->UpDownCount->btnUp, Qt::LeftButton);
  EXPECT_EQ("5", frame->ePlaCount->text().toStdString());
  // The answer has to be queued before the click, because the question is asked and answered while
  // the click is being handled.
  vcl::MessageBoxService::Instance().Script({vcl::IDYES});
  QTest::mouseClick(frame->btnPlaOk, Qt::LeftButton);
  EXPECT_EQ(995, Quantity(4, 3));
  EXPECT_EQ(5, Quantity(9, 3));
  EXPECT_EQ("1", frame->ePlaCount->text().toStdString());
  EXPECT_EQ(-1, frame->cbPlaTipus->ItemIndex());
}

TEST_F(Page, APickedSheetShowsItsNumberTypeAndStateAndIsMarkedByRendben) {
  // The picker replaces the dialog and returns a sheet in store 5. The page works out the two
  // texts from its codes: the state from the store, the type from the article.
  frame->SetSheetPicker([](StoreItem& chosen) {
    chosen = Sheet("A000002", 5, "TAN-2");
    return true;
  });
  QTest::mouseClick(frame->btnIglapSearch, Qt::LeftButton);
  EXPECT_EQ("A000002", vcl::FromQt(frame->eIglapSzam->text()));
  EXPECT_EQ("Kiadott", vcl::FromQt(frame->eIglapAllapot->text()));
  EXPECT_EQ("Igazolólap benzines", vcl::FromQt(frame->eTipusa->text()));
  ChooseNewState(2);
  vcl::MessageBoxService::Instance().Script({vcl::IDYES});
  QTest::mouseClick(frame->btnIglapOk, Qt::LeftButton);
  EXPECT_EQ((std::vector<std::string>{"02"}), LinkedStores("TAN-2"));
  EXPECT_EQ("", vcl::FromQt(frame->eIglapSzam->text())) << "the marked group is reset";
  // The reset clears the fields on the page but not CurrentSheet, so code that reads it after a
  // marking still sees the last sheet.
  EXPECT_EQ("A000002", frame->CurrentSheet.EGYEDIAZON) << "the picked sheet survives the reset";
}

// --- Marking a sheet ---

class MarkSheet : public Marking {
protected:
  void SetUp() override {
    Marking::SetUp();
    OpenMarking();
    MakeModule();
  }
  // Queues one answer for the question and, for store 7, picks the clerk first, since spoiling is
  // refused without one. The result is the module's own code: 0 when marked, 10002 when the user
  // says no.
  int Mark(int store, const StoreItem& sheet, int answer = vcl::IDYES) {
    vcl::MessageBoxService::Instance().Script({answer});
    if (store == 7) module->aUgyintezoSearchExecute();
    return module->MarkSheet(State(store), sheet);
  }
};

TEST_F(MarkSheet, SpoilingWritesTheClerkAndTheServerDateOnlyWhenTheCertificateHasNoIssueDate) {
  struct Case {
    const char* name;
    const char* certificate;
    const char* number;
    int32_t issued;
  };
  // Dates are stored as yyyymmdd numbers. TAN-2 has none and takes the server's 20240610; TAN-3
  // keeps 20080101 although it is spoiled on the same day.
  const Case cases[] = {{"no issue date: the server's date", "TAN-2", "A000002", 20240610},
                        {"an issue date is kept", "TAN-3", "A000003", 20080101}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, Mark(7, Sheet(c.number))) << (Boxes().empty() ? "" : Boxes().back().text);
    const Tanusitvany t = Certificate(c.certificate);
    EXPECT_EQ("RR-0123456789-0123456789-01234", Text(t.TAN_UGYINTEZO));
    EXPECT_EQ("Rontó Rezső", Text(t.TAN_UGYINTEZONEV));
    EXPECT_EQ(c.issued, t.TAN_KIALLITAS);
    EXPECT_EQ((std::vector<std::string>{"07"}), LinkedStores(c.certificate));
  }
  // The records are not reset between the two cases, so two boxes in all leave no room for an
  // error message.
  ASSERT_EQ(2u, Boxes().size()) << "only the two questions, one per marking";
  for (const vcl::MessageBoxRecord& box : Boxes()) EXPECT_EQ("IGAZOLÓLAP JELÖLÉS", box.caption);
}

TEST_F(MarkSheet, OtherStatesLeaveTheCertificateUnchangedButRelinkLogAndInvoice) {
  struct Case {
    int store;
    const char* certificate;
    const char* number;
  };
  const Case cases[] = {{2, "TAN-1", "A000001"}, {6, "TAN-2", "A000002"}, {9, "TAN-3", "A000003"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.store);
    // Copied before the marking so that the two records can be compared byte by byte: a state
    // other than 7 must not touch any field, the clerk and issue date included.
    const Tanusitvany before = Certificate(c.certificate);
    const size_t logs = All<Marklog>(22).size();
    ASSERT_EQ(0, Mark(c.store, Sheet(c.number)));
    const Tanusitvany after = Certificate(c.certificate);
    EXPECT_EQ(0, std::memcmp(&before, &after, sizeof before));
    EXPECT_EQ(logs + 1, All<Marklog>(22).size());
    EXPECT_EQ(c.certificate, calls.invoices.back());
    EXPECT_EQ((std::vector<std::string>{Code(c.store).substr(21)}), LinkedStores(c.certificate));
  }
  EXPECT_EQ(3u, calls.invoices.size());
  EXPECT_TRUE(calls.stornos.empty()) << "none of them had an invoice";
  EXPECT_EQ(3u, calls.receipts.size());
  // The receipt service noted the transaction depth at each call. A depth above 0 would mean a
  // receipt was printed for a marking that could still be rolled back.
  for (int depth : calls.printDepths) EXPECT_EQ(0, depth) << "receipts print after the commit";
}

TEST_F(MarkSheet, AReceiptThatFailsAfterTheMarkingIsShownAndTheMarkingStays) {
  // Makes the receipt service fail. By then the marking is committed, so MarkSheet still returns 0
  // and the failure is only shown in an info window.
  receiptCode = 10011;
  std::vector<std::string> infos;
  qeltest::InfoWindowCloser infoCloser;
  // Started before the marking, because the info window appears inside the call; it notes each
  // window's text and closes it.
  infoCloser.Start([&infos](TfrmInfoWin& w) { infos.push_back(qeltest::InfoTitleCaptionText(w)); });
  const size_t logs = All<Marklog>(22).size();
  EXPECT_EQ(0, Mark(2, Sheet("A000001")));
  EXPECT_EQ(logs + 1, All<Marklog>(22).size()) << "the marking is committed before the receipt";
  EXPECT_EQ(1u, calls.receipts.size());
  EXPECT_EQ(std::vector<std::string>{"Igazolólap és plakett jelölése|Hiba|Nyomtatási hiba"}, infos);
}

TEST_F(MarkSheet, ALiveInvoiceIsCancelledAndReRecordedWithTwoReceipts) {
  std::string live;
  // Recorded directly through the billing object, so the certificate already has a live invoice
  // when the marking begins and the look-up finds it.
  ASSERT_EQ(0, bill->RecordInvoice("TAN-1", false, &live));
  ASSERT_EQ(0, Mark(2, Sheet("A000001")));
  EXPECT_EQ(std::vector<std::string>{live}, calls.stornos);
  ASSERT_EQ(2u, calls.receipts.size());
  SzamlaFej cancelled{};
  Put(cancelled.SZF_ID, live);
  ASSERT_EQ(0, Db().FindRec(22, cancelled, SzamlaFej::kRecNo, SzamlaFej::Fld::SZF_ID));
  // The three heads end in different states: the old invoice is cancelled (5), its counterpart is
  // the storno (4) and the new one is live (2). The receipts come in the order storno, then new
  // invoice.
  EXPECT_EQ(Code(5), Text(cancelled.SZA_ID));
  SzamlaFej storno{};
  Put(storno.SZF_ID, calls.receipts[0]);
  ASSERT_EQ(0, Db().FindRec(22, storno, SzamlaFej::kRecNo, SzamlaFej::Fld::SZF_ID));
  EXPECT_EQ(Code(4), Text(storno.SZA_ID)) << "the storno's receipt first";
  SzamlaFej fresh{};
  Put(fresh.SZF_ID, calls.receipts[1]);
  ASSERT_EQ(0, Db().FindRec(22, fresh, SzamlaFej::kRecNo, SzamlaFej::Fld::SZF_ID));
  EXPECT_EQ(Code(2), Text(fresh.SZA_ID));
}

TEST_F(MarkSheet, AStornoFirstOrAMissingHeadAfterALiveInvoiceDecideWhatIsCancelled) {
  std::string live;
  // The live invoice of TAN-3 is recorded before the link to the absent SZF-NINCS is seeded,
  // because the look-up has to meet the live one first.
  ASSERT_EQ(0, bill->RecordInvoice("TAN-3", false, &live));
  ASSERT_TRUE(SeedText("database NOXKNAPLO\ntable SZAMLA_FEJ SZF_ID SZA_ID\nrow SZF-5 " + Code(5) + "\nrow SZF-4 " +
                       Code(4) + "\ntable SZAMLAF_TAN SZF_ID TAN_ID\nrow SZF-5 TAN-2\nrow SZF-4 TAN-2\n" +
                       "row SZF-NINCS TAN-3\n"));
  // TAN-2 is linked to a cancelled invoice and a storno, neither of them live, so nothing is
  // cancelled and only the new invoice gets a receipt.
  ASSERT_EQ(0, Mark(2, Sheet("A000002")));
  EXPECT_TRUE(calls.stornos.empty()) << "the walk met the storno invoice first";
  EXPECT_EQ(1u, calls.receipts.size());
  // The look-up ends with an error at the missing head, yet the live invoice it had found is still
  // cancelled and the marking succeeds. That adds two receipts to the one before, three in all.
  ASSERT_EQ(0, Mark(6, Sheet("A000003")));
  EXPECT_EQ(std::vector<std::string>{live}, calls.stornos) << "the live one found before the missing head";
  EXPECT_EQ(3u, calls.receipts.size());
}

TEST_F(MarkSheet, AnsweringNoChangesNothingAndShowsNothingElse) {
  const size_t written = Written();
  // 10002 is also what a failed marking returns; the single box, the question itself, is what
  // tells a refusal by the user from an error.
  EXPECT_EQ(10002, Mark(2, Sheet("A000001"), vcl::IDNO));
  EXPECT_EQ(written, Written());
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("IGAZOLÓLAP JELÖLÉS", Boxes()[0].caption);
  EXPECT_EQ(TdmIglap::kQuestion, Boxes()[0].text);
  EXPECT_EQ(vcl::MB_YESNO, Boxes()[0].flags & vcl::MB_TYPEMASK);
  EXPECT_TRUE(calls.invoices.empty());
  EXPECT_TRUE(calls.receipts.empty());
}

TEST_F(MarkSheet, ASheetMarkedMeanwhileElsewhereFailsAndWritesNothing) {
  int32_t rc = 0;
  // A second connection with its own shared module and handler plays the other workstation. It
  // gives the sheet out to store 9, so the store 5 that this test passes on is out of date.
  const int32_t other = station.Connect(clitest::kAdminName, clitest::kAdminPassword, &rc);
  ASSERT_NE(0, other) << rc;
  {
    TdmShared otherShared;
    otherShared.SetConnection(other);
    for (int kind : {21, 22, 23}) ASSERT_EQ(0, otherShared.GetDbHandler()->OpenDb(kind));
    TdmRaktar otherRaktar(&otherShared);
    std::vector<StoreItem> items{Sheet("A000001")};
    ASSERT_TRUE(otherRaktar.GiveOut(Code(9), items)) << otherRaktar.ErrorText;
  }
  // Counted after the other station's give-out, so its rows are not taken for ones written by the
  // failed marking.
  const size_t written = Written();
  EXPECT_NE(0, Mark(2, Sheet("A000001")));
  EXPECT_EQ(written, Written());
  // The first box is the question, the second the error. The check comes after the answer, so the
  // user is still asked about a sheet that has gone.
  ASSERT_EQ(2u, Boxes().size());
  EXPECT_EQ(TdmIglap::kSheetCaption, Boxes()[1].caption);
  EXPECT_FALSE(Boxes()[1].text.empty());
  EXPECT_TRUE(calls.invoices.empty());
  EXPECT_TRUE(calls.receipts.empty());
}

TEST_F(MarkSheet, ARefusedCommitShowsTheHandlersTextWritesNothingAndPrintsNoReceipt) {
  StockServices services = Recording();
  // The original function is copied out before its slot is overwritten; the wrapper calls the copy
  // and not itself.
  auto record = services.RecordInvoice;
  // The wrapper returns the real result, so the marking takes the invoice as recorded and goes on
  // to its commit, where the rollback-only mark makes it fail.
  services.RecordInvoice = [this, record](std::string id, bool marking, std::string* out) {
    const int rc = record(id, marking, out);
    // Another layer's level ended with rollback: the owner's commit must fail.
    shared->GetDbDescMap().SetRollbackOnly();
    return rc;
  };
  module->SetServices(services);
  const size_t written = Written();
  // The caller gets the general 10002, while the box shows the text of 10009, the code of the
  // refused commit.
  EXPECT_EQ(10002, Mark(2, Sheet("A000001")));
  EXPECT_TRUE(calls.receipts.empty());
  ASSERT_EQ(2u, Boxes().size());
  EXPECT_EQ(TdmIglap::kSheetCaption, Boxes()[1].caption);
  EXPECT_EQ(DbHandler::GetErrorText(10009), Boxes()[1].text) << "the refused save's text";
  // The refused commit disabled the handler; a new login binds it again.
  shared->SetConnection(connection);
  EXPECT_EQ(written, Written());
  EXPECT_EQ(0, Db().Depth());
}

TEST_F(MarkSheet, TheMarkingLogRowHoldsTheSheetTheStoresTheMomentAndTheUser) {
  ASSERT_EQ(0, Mark(6, Sheet("A000002")));
  const std::vector<Marklog> rows = All<Marklog>(22);
  ASSERT_EQ(1u, rows.size());
  const Marklog& row = rows[0];
  EXPECT_EQ(23u, Text(row.MRL_ID).size());
  EXPECT_EQ(Code(1), Text(row.CIK_ID));
  EXPECT_EQ(1, row.MRL_MENNYI);
  EXPECT_EQ("A000002", Text(row.MRL_EGYAZON));
  // The old store is the one the sheet was in and the new store the chosen state, so a row can be
  // read without the descriptors.
  EXPECT_EQ(Code(5), Text(row.MRL_RAK_REGI));
  EXPECT_EQ(Code(6), Text(row.MRL_RAK_UJ));
  EXPECT_EQ(pagestest::kClock, row.MRL_IDOPONT);
  EXPECT_EQ("ADMIN", Text(row.MRL_FELHASZNALO));
}

TEST_F(MarkSheet, TheMarkingLogCutsTheNumberAndTheUser) {
  shared->SetUserName(std::string(40, 'U'));
  // WriteMarkLog is called without the marking that normally surrounds it, so the test opens and
  // commits the transaction itself.
  ASSERT_EQ(0, shared->BeginTransaction("MarkIglap"));
  EXPECT_EQ(0, module->WriteMarkLog(Code(3), Code(4), Code(2), 7, std::string(25, '9')));
  ASSERT_EQ(0, shared->EndTransaction(true));
  const std::vector<Marklog> rows = All<Marklog>(22);
  ASSERT_EQ(1u, rows.size());
  // Of 25 digits the first 20 are kept, and of 40 letters the first 30; overlong values are cut
  // rather than refused.
  EXPECT_EQ(std::string(20, '9'), Text(rows[0].MRL_EGYAZON));
  EXPECT_EQ(std::string(30, 'U'), Text(rows[0].MRL_FELHASZNALO));
}

// --- Marking plaques ---

TEST_F(MarkSheet, NineHundredNinetyNinePlaquesGoInOneGiveOutAndOneLogRow) {
  // Counted first, because the seed may already hold documents. The whole lot adds two; giving out
  // the plaques one by one would add 1998.
  const size_t documents = All<Mozgas>(23).size();
  vcl::MessageBoxService::Instance().Script({vcl::IDYES});
  ASSERT_EQ(0, module->MarkPlaques(Code(4), Code(2), Code(3), 999));
  EXPECT_EQ(1, Quantity(4, 3));
  EXPECT_EQ(999, Quantity(2, 3));
  EXPECT_EQ(documents + 2, All<Mozgas>(23).size()) << "one give-out: two documents";
  const std::vector<Marklog> rows = All<Marklog>(22);
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ(999, rows[0].MRL_MENNYI);
  // Plaques are marked by quantity, so their log row has no number, and no invoice or receipt
  // follows.
  EXPECT_EQ("", Text(rows[0].MRL_EGYAZON));
  EXPECT_EQ(Code(3), Text(rows[0].CIK_ID));
  EXPECT_EQ(Code(4), Text(rows[0].MRL_RAK_REGI));
  EXPECT_EQ(Code(2), Text(rows[0].MRL_RAK_UJ));
  EXPECT_TRUE(calls.invoices.empty());
  EXPECT_TRUE(calls.receipts.empty());
}

TEST_F(MarkSheet, TooFewPlaquesShowTheGiveOutTextUnderPlakettKiadasAndWriteNothing) {
  const size_t written = Written();
  vcl::MessageBoxService::Instance().Script({vcl::IDYES});
  // Store 5 holds fewer than the two plaques asked for. The shortage only shows at the give-out,
  // after the question, and what was begun is rolled back: the row count is unchanged and the
  // depth is 0.
  EXPECT_EQ(10002, module->MarkPlaques(Code(5), Code(2), Code(3), 2));
  EXPECT_EQ(written, Written());
  ASSERT_EQ(2u, Boxes().size());
  EXPECT_EQ("PLAKETT JELÖLÉS", Boxes()[0].caption);
  EXPECT_EQ("Plakett kiadás", Boxes()[1].caption);
  EXPECT_EQ("Nincs készleten.", Boxes()[1].text);
  EXPECT_EQ(vcl::MB_ICONERROR, Boxes()[1].flags & vcl::MB_ICONMASK);
  EXPECT_EQ(0, Db().Depth());
}

// --- The invoice look-up ---

TEST_F(MarkSheet, TheInvoiceLookUpWalksTheLinksOfTheCertificate) {
  ASSERT_TRUE(
      SeedText("database NOXKNAPLO\ntable TANUSITVANY TAN_ID NAP_ID\nrow TAN-9 NAP-1\n"
               "table SZAMLA_FEJ SZF_ID SZA_ID\nrow SZF-5 " +
               Code(5) + "\nrow SZF-4 " + Code(4) + "\nrow SZF-2 " + Code(2) + "\nrow SZF-2B " + Code(2) +
               "\ntable SZAMLAF_TAN SZF_ID TAN_ID\nrow SZF-5 TAN-2\nrow SZF-4 TAN-2\nrow SZF-2 TAN-3\n"
               "row SZF-2B TAN-9\nrow SZF-NINCS TAN-9\n"));
  struct Case {
    const char* name;
    const char* certificate;
    int result;
    const char* invoice;
    bool live;
  };
  // The id given back is the last one the walk could read, live or not: SZF-4 for TAN-2. A missing
  // head gives 10002 but leaves what was found before it, so TAN-9 still yields SZF-2B as live.
  // Without any invoice the caller's id stays as it was, while the live flag is cleared.
  const Case cases[] = {
      {"no invoice link", "TAN-1", 0, "előző", false},
      {"a cancelled invoice, then its storno", "TAN-2", 0, "SZF-4", false},
      {"a live invoice only", "TAN-3", 0, "SZF-2", true},
      {"a missing head after a live invoice", "TAN-9", 10002, "SZF-2B", true},
      {"no such certificate", "NINCS", 10002, "előző", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string invoice = "előző";
    // The flag starts as the opposite of the expected value, so a look-up that never sets it fails
    // the case.
    bool live = !c.live;
    EXPECT_EQ(c.result, module->Szf_IdFromTan_Id(c.certificate, invoice, live));
    EXPECT_EQ(c.invoice, invoice);
    EXPECT_EQ(c.live, live);
  }
  // The look-up reports failure only through its result; showing a message is left to the caller.
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace iglap_test
