// The measurement-only save as a clerk runs it: the subjective rule, the rows written exactly as
// the certificate print reads them, the replacement log it is filed under, the refusals before the
// transaction, a failing write that rolls everything back, and the print, write-back and new start
// of a successful save.
#include <dlfcn.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "CsakMeresStation.h"
#include "PlainText.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"

namespace csakmeres_test {

namespace nap = dbs::noxknaplo;

// Fills a form that would pass every check, and reads the saved records back from the database, so
// the tests compare what was stored and not what the form shows. A test starts from Ready and then
// spoils or changes just the part it is about.
class Save : public CsakMeresPage {
public:
  // V1 found, the header filled, every check passed and the grid filled with passing values.
  void Ready(const char* vehicle = "V1") {
    // The vehicle comes first because its fuel decides the grid's columns, which the filling below
    // depends on.
    Find(vehicle);
    FillHeader();
    Evaluate(1);
    const std::vector<std::vector<std::string>> rows = {
        {"60-90", "", "80"},          {"5-10", "", "7"},           {"45-50", "", "48"},       {"800-900", "", "850"},
        {"0,50-1,50", "", "1,00"},    {"300", "", "200"},          {"2500-3000", "", "2800"}, {"0,30", "", "0,20"},
        {"0,970-1,030", "", "1,000"}, {"0,970-1,030", "", "1,000"}};
    for (size_t r = 0; r < rows.size(); ++r) {
      std::vector<std::string> cells = rows[r];
      // Five columns mean a gas fuel with a second measured value, which gets the same number: row
      // 1 becomes 60-90, blank, 80, 80.
      if (Grid().ColCount() == 5) cells.push_back(cells[2]);
      Row(static_cast<int>(r) + 1, cells);
    }
    dm->UpdateActions(true);
  }
  // The context keeps the id when the form starts over, so this also works after a save that has
  // already cleared the page.
  std::string Saved() { return Text(dm->context->Tanusitvany_.TAN_ID); }
  // A missing record fails the test here, but the caller still gets a record back and goes on.
  nap::TANUSITVANY Certificate(const std::string& id) {
    nap::TANUSITVANY c{};
    SetText(c.TAN_ID, id);
    EXPECT_EQ(0, Db().FindRec(22, c, nap::TANUSITVANY::kRecNo, nap::TANUSITVANY::Fld::TAN_ID));
    return c;
  }
  // The certificate's results as the print reads them: type, gas flag, value, factory, limit.
  std::vector<std::string> Results(const std::string& id) {
    // One line for each result, for example "04 [850] 800-900 ---": type, measured value, factory
    // value, limit. A gas result has "gas" after its type.
    std::vector<std::string> lines;
    const auto factory = All<nap::GYARI_ADAT>();
    for (const nap::MERESI_EREDMENY& r : All<nap::MERESI_EREDMENY>()) {
      if (Text(r.TAN_ID) != id) continue;
      // A single dash means that no such record exists, which differs from a stored "---".
      std::string f = "-", l = "-";
      for (const nap::GYARI_ADAT& g : factory)
        if (Text(g.MEE_ID) == Text(r.MEE_ID)) (Text(g.ADF_ID) == Id(1) ? f : l) = Text(g.GYA_ERTEK);
      // The ids have 23 characters, so substr(21) leaves the last two, such as "04". The words for
      // an unsuccessful result or an instrument appear only when the record says so, so a plain
      // expected line also checks that neither is there.
      lines.push_back(Text(r.MTIP_ID).substr(21) + (r.MEE_GAZ == 1 ? " gas " : " ") + "[" + Text(r.MEE_EREDMENY) +
                      "] " + f + " " + l + (r.MEE_SIKERES == 1 ? "" : " unsuccessful") +
                      (Text(r.MUS_ID).empty() ? "" : " instrument"));
    }
    // Sorting makes the lines independent of the order of storage. Without gas rows, index 5 is
    // then type 06.
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  // Left in the order the table gives them, unlike the results.
  std::vector<int> Subjective(const std::string& id) {
    std::vector<int> statuses;
    for (const nap::SZUBJEKTIV& s : All<nap::SZUBJEKTIV>())
      if (Text(s.TAN_ID) == id) statuses.push_back(s.SUB_STATUSZ);
    return statuses;
  }
  // Looks the fault switch up by name in the loaded database library. The result is null if the
  // library does not export it, so a caller must check before use.
  QelDbFn_FailNthWrite* FailSwitch() {
    return reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
  }
};

TEST_F(Save, TheSubjectiveRuleHoldsForPassedChecksOrAQualificationOtherThanOneAndTwo) {
  struct Case {
    const char* name;
    int qualification;  // item of the box
    std::vector<int> evaluations;
    bool holds;
  };
  // Evaluation 1 is passed, 2 is not given and 0 is still open. Box items 0 and 1 are
  // qualifications one and two, which allow no open check; item 2 is the third and allows even {0,
  // 0, 0}.
  const std::vector<Case> cases = {
      {"all passed or not given", 0, {1, 2, 1}, true},
      {"one open, passing qualification", 0, {1, 0, 1}, false},
      {"one open, failing qualification", 1, {1, 1, 0}, false},
      {"one open, without inspection", 2, {0, 0, 0}, true},
      {"an empty list", 0, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ready();
    // Ready leaves passed checks in the list, so the empty case has to clear them; the loop below
    // would set nothing.
    if (c.evaluations.empty()) frame->lvSzemrevetelezes->ClearItems();
    for (size_t i = 0; i < c.evaluations.size(); ++i)
      frame->lvSzemrevetelezes->SetSubItemImage(static_cast<int>(i), 0, c.evaluations[i]);
    frame->cbFelulvizsgalatMinositese->SetItemIndex(c.qualification);
    // Drops any earlier window, so the comparison sees only those of this call.
    infos.clear();
    EXPECT_EQ(c.holds, dm->CheckSubjectiveRule());
    if (c.holds) {
      EXPECT_TRUE(infos.empty());
    } else {
      EXPECT_EQ(std::vector<std::string>{"Csak mérés|Hiba|Csak akkor adható megfelelő minősítés, ha a szubjektív "
                                         "vizsgálat teljes mértékben sikeres volt."},
                infos);
    }
  }
  // Refused: the save does not start, and nothing is written.
  Ready();
  // A single check set back to open is enough. The save stops at the subjective rule, before any
  // transaction begins.
  frame->lvSzemrevetelezes->SetSubItemImage(0, 0, 0);
  const size_t before = All<nap::TANUSITVANY>().size();
  dm->aMentExecute();
  EXPECT_EQ(before, All<nap::TANUSITVANY>().size());
  EXPECT_TRUE(shared->UnsavedData);
}

TEST_F(Save, TheRowsAreWrittenAsThePrintReadsThem) {
  Ready();
  Row(1, {" 60-90 ", "", " 80 "});                     // untrimmed
  Row(2, {"---", "10", "7"});                          // the "---" rule
  Row(3, {"", "", ""});                                // blanks
  Row(6, {"300", "", std::string(81, '9')});           // cut at 80
  frame->cbFelulvizsgalatMinositese->SetItemIndex(2);  // no check of the odd values
  ASSERT_TRUE(dm->aMent->Enabled());
  // This action is hidden on the page but can still run; it saves without printing, and the
  // technical data is checked inside the save.
  dm->aMentExecute();
  ASSERT_EQ(std::vector<std::string>{}, infos);
  const std::string id = Saved();
  ASSERT_FALSE(id.empty());
  const nap::TANUSITVANY c = Certificate(id);
  EXPECT_EQ("N3", Text(c.NAP_ID)) << "filed under the open replacement log";
  // Box item 2 is the third qualification, since items count from 0.
  EXPECT_EQ(Id(3), Text(c.MIN_ID));
  EXPECT_EQ(Id(2), Text(c.PLASZ_ID));
  EXPECT_EQ(Id(1), Text(c.IGT_ID)) << "the format's sheet kind chooses the petrol layout";
  EXPECT_EQ(20280315, c.TAN_ERVENYES);
  // The masked texts of the odometer and the worksheet are stored as numbers.
  EXPECT_EQ(45678, c.TAN_KILOMETER);
  EXPECT_EQ(12345678, c.TAN_MUNKALAPSZAM);
  EXPECT_EQ("", Text(c.PPO_ID));
  // Row 1 keeps its outer blanks, hence the double spaces. A blank cell is stored as "---", as in
  // row 3. In row 2 the factory value "---" forces the limit to "---" although 10 was typed. Row 6
  // loses the last of its 81 nines.
  EXPECT_EQ((std::vector<std::string>{
                "01 [ 80 ]  60-90  ---",
                "02 [7] --- ---",
                "03 [---] --- ---",
                "04 [850] 800-900 ---",
                "05 [1,00] 0,50-1,50 ---",
                "06 [" + std::string(80, '9') + "] 300 ---",
                "07 [2800] 2500-3000 ---",
                "08 [0,20] 0,30 ---",
                "09 [1,000] 0,970-1,030 ---",
                "10 [1,000] 0,970-1,030 ---",
            }),
            Results(id));
  EXPECT_EQ((std::vector<int>{1, 1, 1}), Subjective(id));
  EXPECT_FALSE(shared->UnsavedData);
  // The form starts over.
  EXPECT_EQ("", vcl::FromQt(frame->lRendszam->text()));
  // The new start also empties the grid down to a single column.
  EXPECT_EQ(1, Grid().ColCount());
  EXPECT_FALSE(dm->aMent->Enabled());
}

TEST_F(Save, AGasFuelWritesTheGasRowAndNoColourLeavesItEmpty) {
  Ready("V10");
  // Type, factory value, limit, measured value and gas value.
  ASSERT_EQ(5, Grid().ColCount());
  frame->cbFelulvizsgalatMinositese->SetItemIndex(2);
  // With "---" as factory value the measured 2 is kept, while the limit 1 and the gas value 3 are
  // both stored as "---".
  Row(2, {"---", "1", "2", "3"});
  Row(4, {"800-900", "", "850", ""});
  // No colour is a valid choice, unlike a missing qualification or format, which the save refuses.
  frame->cbPlakettSzin->SetItemIndex(-1);
  // Called directly, so the print, the catalogue write-back and the new start of the actions do
  // not run.
  ASSERT_EQ(0, dm->Save());
  const std::string id = Saved();
  EXPECT_EQ("", Text(Certificate(id).PLASZ_ID));
  const std::vector<std::string> results = Results(id);
  // Ten types with two records each, one for the main fuel and one for gas.
  EXPECT_EQ(20u, results.size());
  EXPECT_NE(results.end(), std::find(results.begin(), results.end(), "02 [2] --- ---"));
  // Gas records have no factory value or limit of their own, so both show a single dash.
  EXPECT_NE(results.end(), std::find(results.begin(), results.end(), "02 gas [---] - -")) << "the --- rule";
  EXPECT_NE(results.end(), std::find(results.begin(), results.end(), "04 gas [---] - -")) << "a blank gas value";
  EXPECT_NE(results.end(), std::find(results.begin(), results.end(), "05 gas [1,00] - -"));
}

TEST_F(Save, TheFirstSaveWithoutAnOpenReplacementLogMakesOneAndAFailedSaveTakesItBack) {
  // Takes N3 out of the open state. With no open replacement log left, the save has to create one.
  Modify<nap::NAPLO>(
      22, "N3", [](nap::NAPLO& n) { SetText(n.NAA_ID, Id(2)); }, nap::NAPLO::Fld::NAP_ID);
  // A log counts here when its type is Id(3) and its state Id(1); its number is returned.
  auto openReplacementLogs = [this] {
    std::vector<std::string> numbers;
    for (const nap::NAPLO& n : All<nap::NAPLO>())
      if (Text(n.NAT_ID) == Id(3) && Text(n.NAA_ID) == Id(1)) numbers.push_back(Text(n.NAP_SZAM));
    return numbers;
  };
  auto* fail = FailSwitch();
  ASSERT_NE(nullptr, fail);
  const size_t certificates = All<nap::TANUSITVANY>().size();
  const size_t results = All<nap::MERESI_EREDMENY>().size();
  // A write after the log's fails: certificate, log and rows go back together.
  Ready();
  // The eighth write from now fails with code 10054. By then the new log has been written, so the
  // rollback has to take it back too.
  ASSERT_EQ(0, fail(Db().GetConnection(), 8, 10054));
  infos.clear();
  dm->aNyomtatExecute();
  // Switched off before the checks and the second save, so that no later write can fail.
  ASSERT_EQ(0, fail(Db().GetConnection(), 0, 0));
  ASSERT_FALSE(infos.empty());
  EXPECT_EQ(0u, infos.back().find("Csak mérés|Hiba|Sikertelen mentés (")) << infos.back();
  EXPECT_TRUE(openReplacementLogs().empty());
  EXPECT_EQ(certificates, All<nap::TANUSITVANY>().size());
  EXPECT_EQ(results, All<nap::MERESI_EREDMENY>().size());
  EXPECT_TRUE(printed.empty());
  EXPECT_TRUE(shared->UnsavedData) << "a failed save keeps the flag";
  EXPECT_EQ("ABC123", vcl::FromQt(frame->lRendszam->text())) << "the form keeps what was entered";
  EXPECT_TRUE(dm->aNyomtat->Enabled());
  EXPECT_FALSE(shared->IsBusy());
  // Depth 0 shows that no transaction level was left open.
  EXPECT_EQ(0, Db().Depth());

  // Again: the save makes the log and files the certificate under it.
  infos.clear();
  // Nothing is filled in again: the form kept by the failed save must be enough for the retry.
  dm->aNyomtatExecute();
  for (const std::string& info : infos) ADD_FAILURE() << info;
  const std::vector<std::string> logs = openReplacementLogs();
  ASSERT_EQ(1u, logs.size());
  EXPECT_EQ("P0801232000124", logs[0]) << "county, station, site, sequence and year";
  EXPECT_EQ(certificates + 1, All<nap::TANUSITVANY>().size());
}

TEST_F(Save, SaveAndPrintChecksOnceThenPreviewsBeforeTheFormClearsAndWritesTheModelBack) {
  // A refused technical check: its window once, nothing saved.
  Ready();
  // The factory temperature 45 lies below the lower bound of 50. The action stays enabled all the
  // same, because this check runs only when the save does.
  Row(1, {"45", "", "80"});
  dm->UpdateActions(true);
  ASSERT_TRUE(dm->aNyomtat->Enabled());
  infos.clear();
  const size_t certificates = All<nap::TANUSITVANY>().size();
  dm->aNyomtatExecute();
  // Exactly one window: the print run checks the technical data first and tells the save to skip
  // its own check.
  EXPECT_EQ(std::vector<std::string>{"Tanúsítvány kiadás|Hiba|A motorhőmérséklet gyári határértéke nem lehet kisebb "
                                     "50°C-nál."},
            infos);
  EXPECT_EQ(certificates, All<nap::TANUSITVANY>().size());
  EXPECT_TRUE(dm->aNyomtat->Enabled()) << "the states come back";

  // 80 satisfies the temperature check, and 700-950 is an idle range to look for in the catalogue
  // afterwards.
  Row(1, {"80", "", "80"});
  Row(4, {"700-950", "", "850"});
  infos.clear();
  dm->aNyomtatExecute();
  EXPECT_TRUE(infos.empty()) << infos.front();
  const std::string id = Saved();
  // The preview opened while the form still showed the vehicle.
  EXPECT_EQ(std::vector<std::string>{id + " preview | ABC123"}, printed);
  EXPECT_EQ("", vcl::FromQt(frame->lRendszam->text()));
  // The masked text still holds the blanks of its empty places, so it is trimmed before the
  // comparison.
  EXPECT_EQ("", plaintext::TrimWhitespace(frame->meMunkalapszam->Text()));
  EXPECT_FALSE(dm->aNyomtat->Enabled());
  EXPECT_FALSE(shared->IsBusy());
  // The typed idle speed is now the station's own line of the model.
  std::vector<AutoDataSt> lines;
  catalogue->GetDataList("M1", lines, false);
  std::map<int, std::string> own;
  for (const AutoDataSt& line : lines) own[line.NameCode] = line.SDataLine;
  // The typed range is split at its dash: 700 is stored under code 55 and 950 under 1055.
  EXPECT_EQ("700", own[55]);
  EXPECT_EQ("950", own[1055]);
}

TEST_F(Save, AFactoryValueThatIsNoNumberWritesNothingBack) {
  Ready();
  Row(1, {"80", "", "80"});
  Row(4, {"700-950", "", "850"});
  // One value that is not a number holds back the whole write-back, even the valid range 700-950
  // in row 4.
  Row(6, {"abc", "", "200"});
  // This qualification passes over the check of odd values; otherwise "abc" would be refused
  // before the save.
  frame->cbFelulvizsgalatMinositese->SetItemIndex(2);
  dm->aMentExecute();
  ASSERT_FALSE(Saved().empty());
  EXPECT_EQ("06 [200] abc ---", Results(Saved())[5]) << "the row itself is stored as typed";
  std::vector<AutoDataSt> lines;
  catalogue->GetDataList("M1", lines, false);
  std::map<int, std::string> own;
  for (const AutoDataSt& line : lines) own[line.NameCode] = line.SDataLine;
  EXPECT_EQ("750", own[55]) << "the station's earlier line stays";
  // No line has this code, so the map returns an empty string.
  EXPECT_EQ("", own[1055]);
}

TEST_F(Save, TheTransactionLocksTwentyOneRecordTypesWithTheFactoryDataTwice) {
  const std::vector<Lockstruct> locks = TdmCsakMeres::SaveLocks();
  ASSERT_EQ(21u, locks.size());
  EXPECT_EQ(22, locks[0].db);
  EXPECT_EQ(10027, locks[0].recNo);
  // The same record type stands at two neighbouring places. Checking by index pins the order of
  // the list as well as its content.
  EXPECT_EQ(10041, locks[12].recNo);
  EXPECT_EQ(10041, locks[13].recNo);
  EXPECT_EQ(10031, locks[20].recNo);
  for (const Lockstruct& lock : locks) EXPECT_EQ('w', lock.mode);
}

TEST_F(Save, RefusalsBeforeTheTransactionWriteNothing) {
  struct Case {
    const char* name;
    // Runs after Ready, so each case spoils one thing in a form that would otherwise be saved.
    std::function<void(Save&)> change;
    int result;
    std::string window;
  };
  // The cases follow the order of the checks in the save: clerk and issuer, technical data, then
  // qualification and format. The first three return -1; a missing choice in a box returns 10002,
  // which its window also shows.
  const std::vector<Case> cases = {
      {"clerk without the right", [](Save& s) { SetText(s.dm->context->Ugyintezo.DOL_ID, "D1"); }, -1,
       "Tanúsítvány kiadás|Hiba|A kiválasztott ügyintézőnek nincs jogosultsága a folyamat elvégzéséhez!"},
      {"issuer without the right", [](Save& s) { SetText(s.dm->context->Tanusitvanyado.DOL_ID, "D3"); }, -1,
       "Tanúsítvány kiadás|Hiba|A kiválasztott tanúsítványadónak nincs jogosultsága a folyamat elvégzéséhez!"},
      {"technical data refused",
       [](Save& s) {
         s.Row(1, {"45", "", "80"});
       },
       -1, "Tanúsítvány kiadás|Hiba|A motorhőmérséklet gyári határértéke nem lehet kisebb 50°C-nál."},
      {"no qualification", [](Save& s) { s.frame->cbFelulvizsgalatMinositese->SetItemIndex(-1); }, 10002,
       "Csak mérés|Hiba|Sikertelen mentés (10002)"},
      {"no format", [](Save& s) { s.frame->cbFormatum->SetItemIndex(-1); }, 10002,
       "Csak mérés|Hiba|Sikertelen mentés (10002)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ready();
    c.change(*this);
    const size_t certificates = All<nap::TANUSITVANY>().size();
    infos.clear();
    // Goes straight to the save, so the subjective rule of the actions plays no part here.
    EXPECT_EQ(c.result, dm->Save());
    EXPECT_EQ(std::vector<std::string>{c.window}, infos);
    EXPECT_EQ(certificates, All<nap::TANUSITVANY>().size());
    EXPECT_TRUE(shared->UnsavedData);
  }
}

TEST_F(Save, AnExceptionPassingOnStillGivesTheActionsAndBusyModeBack) {
  IssuingServices services;
  // The print runs after the commit, so this exception meets a certificate that is already stored.
  services.PrintCertificate = [](const std::string&, bool) { throw std::runtime_error("nyomtató"); };
  dm->SetServices(services);
  Ready();
  ASSERT_TRUE(dm->aNyomtat->Enabled());
  EXPECT_THROW(dm->aNyomtatExecute(), std::runtime_error);
  // The scope object of the running save gives busy mode and the action states back while the
  // exception passes through.
  EXPECT_FALSE(shared->IsBusy());
  EXPECT_TRUE(dm->aRendszamKereses->Enabled());
  // Still enabled, because the exception leaves before the lines that switch both saves off.
  EXPECT_TRUE(dm->aNyomtat->Enabled());
  EXPECT_EQ(0, Db().Depth());
}

TEST_F(Save, WithoutTheCertificatePrintBothSavesStayHidden) {
  dm->SetServices(IssuingServices{});
  EXPECT_FALSE(dm->aNyomtat->Visible());
  EXPECT_FALSE(dm->aMent->Visible());
  // The form is complete, so only the missing print can be what stops the save.
  Ready();
  const size_t certificates = All<nap::TANUSITVANY>().size();
  // Run directly although hidden: the action asks for the print again when it runs and returns
  // without saving.
  dm->aNyomtatExecute();
  EXPECT_EQ(certificates, All<nap::TANUSITVANY>().size());
}

}  // namespace csakmeres_test
