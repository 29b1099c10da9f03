// The company-data module without a window: the two partners with missing partner and address
// rows, the site's rights, the print option grayed, created with 3 copies and rewritten with the
// stored count, editing without a known inspection station, and the tabs while editing.
#include "TdmCegadatok.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <string>
#include <vector>

#include "DbIds/FixedIds.h"
#include "MasterStation.h"
#include "Vcl/Actions.h"

using masterdata::Text;

namespace {

// Drives the company-data module against a seeded station and compares what it shows with the
// stored rows. Start builds the module only after Open, because it takes the shared module that
// Open makes; the tests then refresh before they select tabs, edit or post. The print option's row
// is stored and read back through the station's own handler, so a save is judged by the database
// and not by the module's state. MissingPartner varies which of the two partners exists.
class Company : public mdtest::MasterStation {
protected:
  void Start(std::initializer_list<const char*> seeds) {
    Open(seeds);
    dm = std::make_unique<TdmCegadatok>(shared.get());
  }
  // 0 and the stored row, or the find's code.
  int StoredPrintInfo(masterdata::PrintInfo& rec) {
    // Cleared first, so that after a failed find the record holds nothing from an earlier case.
    rec = masterdata::PrintInfo{};
    masterdata::SetText(rec.PRI_ID, ids::noxkalap::PRINTINFO::kReceipt);
    return Db().FindRec(masterdata::kAlap, rec, rec.kRecNo, masterdata::PrintInfo::Fld::PRI_ID);
  }
  void StorePrintInfo(char diffPage, int16_t count) {
    masterdata::PrintInfo rec{};
    masterdata::SetText(rec.PRI_ID, ids::noxkalap::PRINTINFO::kReceipt);
    rec.PRI_DIFF_PAGE = diffPage;
    rec.PRI_COUNT = count;
    ASSERT_EQ(0, Db().NewRec(masterdata::kAlap, rec, rec.kRecNo));
  }
  std::vector<std::pair<std::string, int>> Rights() const {
    std::vector<std::pair<std::string, int>> rights;
    for (const auto& r : dm->Rights()) rights.emplace_back(r.caption, r.image);
    return rights;
  }

  std::unique_ptr<TdmCegadatok> dm;
};

TEST_F(Company, OpeningShowsTheInspectionStationAndTheSiteTabItsRightsWithoutItsMissingAddress) {
  Start({mdtest::kCompany});
  // The spy has to exist before Refresh, or the signal would pass uncounted.
  QSignalSpy reset(dm.get(), &TdmCegadatok::pageReset);
  dm->Refresh();
  EXPECT_EQ(1, reset.count());
  EXPECT_EQ(TdmCegadatok::tabStation, dm->CurrentTab());
  EXPECT_EQ("Szegedi Felülvizsgáló", Text(dm->PartnerBuffer().PAR_NEV));
  EXPECT_EQ("Szeged", Text(dm->AddressBuffer().CIM_TELEPULES));
  EXPECT_EQ("PAR-FVH", dm->InspectionStationId());

  dm->SelectTab(TdmCegadatok::tabSite);
  EXPECT_EQ("Próba Telephely Kft.", Text(dm->PartnerBuffer().PAR_NEV));
  EXPECT_EQ("11111111-2-06", Text(dm->PartnerBuffer().PAR_ADOSZAM));
  // The station's "Szeged" was in this buffer a moment ago, so the empty town also shows that the
  // old address is cleared.
  EXPECT_EQ("", Text(dm->AddressBuffer().CIM_TELEPULES)) << "the site's address row is missing";
  // The three categories cover the three image values, so mixing up "not granted" with "none"
  // would show.
  EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"Nehéz tehergépkocsi", TdmCegadatok::riGranted},
                                                      {"Személygépkocsi", TdmCegadatok::riNotGranted},
                                                      {"Motorkerékpár", TdmCegadatok::riNone}}),
            Rights());
  EXPECT_EQ("PAR-FVH", dm->InspectionStationId()) << "kept while another partner is shown";
  EXPECT_TRUE(Boxes().empty());
}

// Partners seeded alone, with two right categories.
class MissingPartner : public Company {
protected:
  // Seeds the two categories and the caller's partner rows, then expects `stationName` on the
  // first tab and both categories with image 0 on the site tab, since no rights are seeded. The
  // seed text has to go in before Start logs in and builds the module. Each partner row needs its
  // own line end, as it is appended to the text as it stands.
  void Check(const std::string& partners, const char* stationName) {
    ASSERT_TRUE(
        SeedText("database NOXKALAP\n"
                 "table TELEPHELY_JOG_KAT TJK_ID TJK_NEV\n"
                 "row 00000000000000000000001 Személygépkocsi\n"
                 "row 00000000000000000000002 Motorkerékpár\n"
                 "table PARTNER PAR_ID CIM_ID PAT_ID PAR_NEV\n" +
                 partners));
    Start({});
    dm->Refresh();
    EXPECT_EQ(stationName, Text(dm->PartnerBuffer().PAR_NEV));
    EXPECT_EQ("", Text(dm->AddressBuffer().CIM_ID)) << "no address identifier, no address";
    dm->SelectTab(TdmCegadatok::tabSite);
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"Személygépkocsi", 0}, {"Motorkerékpár", 0}}), Rights());
    EXPECT_TRUE(Boxes().empty());
  }
};

// Only the site is stored, so the station tab has nothing to find and its name must be empty.
TEST_F(MissingPartner, NoInspectionStationShowsEmptyFieldsWithoutAMessage) {
  Check("row PAR-TELEP \"\" 00000000000000000000001 Telephely\n", "");
}

// Only the inspection station is stored; the site tab must still list the categories, although
// there is no site to hold rights.
TEST_F(MissingPartner, NoSiteListsEveryCategoryWithoutARight) {
  Check("row PAR-FVH \"\" 00000000000000000000002 Állomás\n", "Állomás");
}

// No inspection station is stored at any point here, so the two outcomes differ only by the
// partner tab shown last before the print tab: after the site tab editing is refused with a box,
// after the station tab it is allowed.
TEST_F(Company, EditingAfterTheSiteWithoutAnyInspectionStationIsRefused) {
  ASSERT_TRUE(
      SeedText("database NOXKALAP\ntable PARTNER PAR_ID PAT_ID PAR_NEV\nrow PAR-TELEP 00000000000000000000001 T\n"));
  Start({});
  dm->Refresh();
  dm->SelectTab(TdmCegadatok::tabSite);
  dm->SelectTab(TdmCegadatok::tabPrint);
  dm->DataSetEdit1->Execute();
  EXPECT_FALSE(dm->EditMode());
  // Fatal, because the next line reads the first box.
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("Nincs rögzítve felülvizsgálóhely.", Boxes()[0].text);

  // With the inspection station shown last the same page may be edited.
  dm->SelectTab(TdmCegadatok::tabStation);
  dm->SelectTab(TdmCegadatok::tabPrint);
  dm->DataSetEdit1->Execute();
  EXPECT_TRUE(dm->EditMode());
}

TEST_F(Company, ThePrintOptionIsCreatedWithThreeCopiesAndRewrittenKeepingTheStoredCount) {
  struct Case {
    const char* name;
    bool stored;
    char storedDiffPage;
    int16_t storedCount;
    TdmCegadatok::PrintState shown;
    TdmCegadatok::PrintState chosen;
    char savedDiffPage;
    int16_t savedCount;
  };
  // The stored counts 5 and 2 both differ from the 3 that a new row gets, so a save that reset the
  // count would be noticed. Leaving the option grayed still creates a row: flag 0, count 3.
  const std::vector<Case> cases = {
      {"no row, checked", false, 0, 0, TdmCegadatok::psGrayed, TdmCegadatok::psChecked, 1, 3},
      {"no row, left grayed", false, 0, 0, TdmCegadatok::psGrayed, TdmCegadatok::psGrayed, 0, 3},
      {"stored row, unchecked", true, 1, 5, TdmCegadatok::psChecked, TdmCegadatok::psUnchecked, 0, 5},
      {"stored row, checked", true, 0, 2, TdmCegadatok::psUnchecked, TdmCegadatok::psChecked, 1, 2},
  };
  Start({mdtest::kCompany});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    masterdata::PrintInfo rec{};
    // The cases share one station, and each leaves a saved row behind. The second case, for
    // instance, would find the 1 and 3 of the first and not start without a row.
    if (StoredPrintInfo(rec) == 0) {
      ASSERT_EQ(0, Db().DelRec(masterdata::kAlap, rec, rec.kRecNo, masterdata::PrintInfo::Fld::PRI_ID));
    }
    if (c.stored) StorePrintInfo(c.storedDiffPage, c.storedCount);

    // The row was changed behind the module, so it has to be read again before the shown state is
    // checked.
    dm->Refresh();
    dm->SelectTab(TdmCegadatok::tabPrint);
    EXPECT_EQ(c.shown, dm->GetPrintState());
    dm->DataSetEdit1->Execute();
    ASSERT_TRUE(dm->EditMode());
    EXPECT_FALSE(dm->CanChangeTab());
    dm->SetPrintState(c.chosen);
    dm->DataSetPost1->Execute();
    EXPECT_FALSE(dm->EditMode());

    // Reads the row from the database again; for the last case, stored as 0 and 2, it must now
    // hold 1 and 2.
    ASSERT_EQ(0, StoredPrintInfo(rec));
    EXPECT_EQ(c.savedDiffPage, rec.PRI_DIFF_PAGE);
    EXPECT_EQ(c.savedCount, rec.PRI_COUNT);
  }
  EXPECT_TRUE(Boxes().empty());
}

// Follows the three actions through one edit: only Edit is enabled before it, only Post and Cancel
// during it. The tab stays locked until the cancel.
TEST_F(Company, EditModeSwitchesTheActionsAndCancelShowsTheBuffersAgain) {
  Start({mdtest::kCompany});
  dm->Refresh();
  EXPECT_TRUE(dm->DataSetEdit1->Enabled());
  EXPECT_FALSE(dm->DataSetPost1->Enabled());
  EXPECT_FALSE(dm->DataSetCancel1->Enabled());

  dm->SelectTab(TdmCegadatok::tabPrint);
  dm->DataSetEdit1->Execute();
  EXPECT_FALSE(dm->DataSetEdit1->Enabled());
  EXPECT_TRUE(dm->DataSetPost1->Enabled());
  EXPECT_TRUE(dm->DataSetCancel1->Enabled());

  dm->SelectTab(TdmCegadatok::tabStation);
  EXPECT_EQ(TdmCegadatok::tabPrint, dm->CurrentTab()) << "no tab change while editing";

  // Made only now, so that the showings by Refresh and SelectTab aren't counted and the 1 below
  // belongs to the cancel alone.
  QSignalSpy shown(dm.get(), &TdmCegadatok::partnerShown);
  dm->DataSetCancel1->Execute();
  EXPECT_FALSE(dm->EditMode());
  EXPECT_EQ(1, shown.count());
  EXPECT_TRUE(dm->CanChangeTab());
  // Calls the handler directly, past the action, to reach its own check for edit mode.
  dm->DataSetCancel1Execute();
  EXPECT_EQ(1, shown.count()) << "cancel outside edit mode does nothing";

  dm->ShowError("Hiba történt : %i", 10005);
  // A count of one also shows that the refused tab change and the cancels raised no box.
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("Hiba történt : 10005", Boxes()[0].text);
}

}  // namespace
