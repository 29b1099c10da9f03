// The save of both replacement pages on the demo station, one table over the two profiles: the rows
// a save leaves (certificate, stock link, results and factory rows, the replacement mark, the
// invoice call, the record), refusals before the transaction that write nothing, and failing steps
// that leave nothing but the reservation and print nothing.
#include <dlfcn.h>

#include <QTest>

#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "SheetHolder.h"
#include "Vcl/MaskEdit.h"
#include "ReplacementSaveStation.h"

namespace replacement_save_test {

TEST_P(Save, ASaveWritesItsRowsBillsAndStoresTheRecord) {
  Fill();
  // A fatal assertion inside Fill leaves just Fill and not the test, so the test has to ask here.
  // Without this line it would go on with a half-filled page and fail somewhere misleading.
  ASSERT_FALSE(HasFatalFailure());
  // The counts are compared as differences, so the test does not depend on how many rows the demo
  // station starts with.
  const long marks = Marks(), results = Results();
  ASSERT_EQ(0, dm->Save()) << (errors.empty() ? "" : errors.back().second) << (infos.empty() ? "" : infos.back())
                           << Boxes();
  // The id is read after the save. The proof sheet takes over the blank certificate 811 of the
  // chosen log, so its id is fixed; the plaque's certificate is created by the save, so its id is
  // just compared with the one billed.
  const std::string id = fieldtext::Text(dm->Context->Tanusitvany_.TAN_ID);
  EXPECT_EQ(std::vector<std::string>{id}, invoiced);
  if (!Plaque()) {
    EXPECT_EQ("00000000000000000000811", id);
  }
  EXPECT_EQ(marks + 1, Marks());
  // One result row for each measurement type of the page, and above it one replacement mark per
  // save.
  EXPECT_EQ(results + static_cast<long>(dm->MeresTipusok.size()), Results());
  EXPECT_EQ(1u, Stored().size());
  // A completed save gives up the reservation of the sheet; the failing cases below check that it
  // is kept.
  EXPECT_TRUE(dm->FoglaltIglap.empty());
}

TEST_P(Save, AFailingStepLeavesNothingButTheReservation) {
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  const std::string held = dm->FoglaltIglap;
  const long marks = Marks(), results = Results();
  // The invoice callback now answers 10015. Save must hand that code back as it is, and the rows
  // of the same save must be gone again: both counts are back at their start and no record is
  // stored.
  invoiceResult = 10015;
  EXPECT_EQ(10015, dm->Save());
  EXPECT_EQ(marks, Marks());
  EXPECT_EQ(results, Results());
  EXPECT_TRUE(Stored().empty());
  // For the proof sheet this is the sheet picked by Fill, so the clerk can try again without
  // losing it. The plaque holds no sheet, so there it compares blank with blank.
  EXPECT_EQ(held, dm->FoglaltIglap);
  EXPECT_TRUE(printed.empty());
}

TEST_P(Save, RefusalsBeforeTheTransactionWriteNothing) {
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  const long marks = Marks();
  // The date is given as a yyyymmdd number and is the server's day itself. A validity equal to
  // today is already too early, so Save answers -1 without opening the books: no mark is written
  // and the invoice callback is not reached.
  frame->dtErvenyesseg->SetDate(TdmShared::IntToDate(20261215));
  EXPECT_EQ(-1, dm->Save());
  EXPECT_EQ(marks, Marks());
  EXPECT_TRUE(invoiced.empty());
}

// A validity typed by keys that is no date: a save while it stands is the Hungarian box and
// writes nothing; leaving the picker is the same box and the picker gets its date back; the page
// keeps what was filled in.
TEST_P(Save, AValidityTypedThatIsNoDateIsAHungarianBoxAndThePageStays) {
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  // Key presses and focus changes need a shown and active window; without it the picker would
  // neither take the keys nor notice that it is left.
  frame->show();
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  const long marks = Marks();
  const std::string km = frame->meKMOraallas->Text();
  vcl::MessageBoxService::Instance().Reset();
  QWidget* edit = frame->dtErvenyesseg->Edit();
  edit->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(edit->hasFocus());
  // Fill set 2028.06.01. End and Backspace take away the last digit and the mask leaves a blank in
  // its place, which gives "2028.06.0 ", a text that is no date.
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ("2028.06.0 ", frame->dtErvenyesseg->Edit()->EditText());
  // The clerk's click on the save button, the picker still in hand.
  dm->aMent->trigger();
  // The action was triggered while the picker kept the focus, so this one box comes from the save
  // and not from leaving the field.
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  ASSERT_EQ(1u, boxes.size()) << Boxes();
  EXPECT_NE(std::string::npos, boxes[0].text.find("'2028.06.0 ' nem érvényes dátum")) << boxes[0].text;
  EXPECT_EQ(marks, Marks());
  EXPECT_TRUE(invoiced.empty());
  // Moving the focus to the odometer makes the picker check its text on the way out. The box list
  // was not emptied in between, so the second box is added to the first, and its text is the bare
  // message without anything around it.
  frame->meKMOraallas->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  ASSERT_EQ(2u, boxes.size()) << Boxes();
  EXPECT_EQ("'2028.06.0 ' nem érvényes dátum", boxes[1].text);
  EXPECT_EQ("2028.06.01", frame->dtErvenyesseg->Text()) << "the picker's date back";
  EXPECT_EQ("12345678", frame->meMunkalapszam->Text()) << "the page keeps what was filled in";
  EXPECT_EQ(km, frame->meKMOraallas->Text());
  EXPECT_EQ(marks, Marks());
}

// The validity starts as the server's day, which the save refuses, so the clerk types the validity
// of the sheet being replaced; the proof-sheet page's plain save asks first by the date alone.
TEST_P(Save, TheValidityIsPresetToTheServersDayAndOnlyATypedOneIsSaved) {
  // The page is started once without Fill, because Fill overwrites the validity with 2028.06.01
  // and the preset could no longer be seen.
  ASSERT_EQ(0, dm->Init(false));
  EXPECT_EQ("2026.12.15", frame->dtErvenyesseg->Text()) << "the server's day";
  const TDateTime preset = frame->dtErvenyesseg->Date();
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  // Puts the preset back on an otherwise complete page, so the date is the one thing left that
  // Save can refuse.
  frame->dtErvenyesseg->SetDate(preset);
  const long marks = Marks();
  auto& boxes = vcl::MessageBoxService::Instance();
  boxes.Reset();
  EXPECT_EQ(-1, dm->Save());
  ASSERT_EQ(1u, boxes.Records().size()) << Boxes();
  EXPECT_EQ("Hiba!", boxes.Records()[0].caption);
  EXPECT_EQ("A megadott igazolólap érvényességi idő megegyezik vagy kisebb a mai dátumnál!", boxes.Records()[0].text);
  // The proof sheet's save action has a check of its own with a different text, which comes before
  // the one in Save. The box list is emptied first so that one box means the action stopped there
  // and did not go on to Save.
  if (!Plaque()) {
    boxes.Reset();
    dm->aMentExecute();
    ASSERT_EQ(1u, boxes.Records().size()) << Boxes();
    EXPECT_EQ(
        "Nem megfelelő érvényességi idő! \r\nAz érvényességi idő nem lehet kisebb és nem lehet egyenlő az aktuális "
        "dátummal.",
        boxes.Records()[0].text);
  }
  EXPECT_EQ(marks, Marks());
  EXPECT_TRUE(invoiced.empty());
  // Typed by keys, the validity is saved.
  frame->show();
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  vcl::TMaskEdit* edit = frame->dtErvenyesseg->Edit();
  edit->setFocus(Qt::TabFocusReason);
  // Just the digits are typed; the mask supplies the dots, so 20270110 becomes 2027.01.10. Leaving
  // the field afterwards is what turns the text into the picker's date.
  QTest::keyClicks(edit, "20270110");
  frame->meKMOraallas->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  EXPECT_EQ("2027.01.10", frame->dtErvenyesseg->Text());
  // 2027.01.10 lies after the server's day 2026.12.15 and within the three years allowed, so the
  // page that was refused a moment ago is now saved.
  ASSERT_EQ(0, dm->Save()) << Boxes() << (infos.empty() ? "" : infos.back());
  EXPECT_EQ(marks + 1, Marks());
}

TEST_P(Save, TheSaveActionsNeedTheSaveRight) {
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(dm->UpdateActions(true));
  EXPECT_TRUE(dm->aNyomtat->Enabled());
  // The fixture's right check refuses the one number held in deniedRight; -1 stands for none. The
  // actions do not follow the change by themselves: UpdateActions has to run again to disable
  // them.
  deniedRight = dm->Profile().rightSave;
  EXPECT_FALSE(dm->UpdateActions(true));
  EXPECT_FALSE(dm->aNyomtat->Enabled());
}

// The bool picks the profile, false for the proof sheet and true for the plaque, and the name
// function puts it into the test name. GoogleTest applies this to the whole suite, so the tests of
// Save further down in the file run for both profiles too and skip themselves where a page lacks
// the feature.
INSTANTIATE_TEST_SUITE_P(Profiles, Save, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Plaque") : std::string("ProofSheet");
                         });

}  // namespace replacement_save_test

namespace replacement_save_test {

TEST_P(Save, TheRowRulesRefuseWithTheirWindow) {
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  vcl::TStringGrid* grid = frame->sgTechnikaiAdatok;
  // Grid row 0 is the heading, so row 1 is the first measurement type, the engine temperature,
  // with the factory limit in column 1 and the measured value in column 2. A limit of 45 is
  // refused; 50 is just allowed, and the measured 60 is above it.
  grid->SetCells(1, 1, "45");
  EXPECT_FALSE(dm->CheckTechnicalData());
  ASSERT_FALSE(infos.empty());
  EXPECT_EQ("A motorhőmérséklet gyári határértéke nem lehet kisebb 50°C-nál.", infos.back());
  grid->SetCells(1, 1, "50");
  grid->SetCells(2, 1, "60");
  EXPECT_TRUE(dm->CheckTechnicalData());

  // The OBD box: the CO row must say OBD or EOBD.
  frame->cbOBD->setChecked(true);
  // With the box ticked, row 5, the CO row, takes a word in place of a number. The two accepted
  // words are tried before the wrong one, and the box is cleared afterwards so that the numbers
  // below are judged as numbers again.
  const struct {
    const char* text;
    bool passes;
  } obd[] = {{"OBD", true}, {"EOBD", true}, {"x", false}};
  for (const auto& c : obd) {
    SCOPED_TRACE(c.text);
    grid->SetCells(2, 5, c.text);
    EXPECT_EQ(c.passes, dm->CheckTechnicalData());
  }
  frame->cbOBD->setChecked(false);

  // A first registration before June 1969 skips the exhaust rows; one from then on and a missing
  // date run them.
  grid->SetCells(1, 5, "0,5");
  grid->SetCells(2, 5, "0,9");
  // Holds the expected answer of the check. When the station's flag for type 5 is set, the
  // measured 0,9 against the limit 0,5 is refused, so the answer is false; when it is not set, the
  // row passes whatever the date.
  const bool checked = !dm->Context->GetItemFlag(Code(5));
  // The two dates are the days on either side of the limit, 31 May and 1 June 1969. The 0 is a
  // missing date, which as a number is smaller than both but must not be taken for an old vehicle.
  const struct {
    int32_t date;
    bool passes;
  } dates[] = {{19690531, true}, {19690601, checked}, {0, checked}};
  for (const auto& c : dates) {
    SCOPED_TRACE(c.date);
    // The date goes straight into the loaded vehicle, so neither the grid nor the page has to be
    // filled again between the cases.
    dm->Context->Gepjarmu_.GJ_FORGALOMBA = c.date;
    EXPECT_EQ(c.passes, dm->CheckTechnicalData());
  }
}

// The calculated lambda is a maximum only where the clerk gave one: without a factory value the
// values the issuing page takes are taken here too.
TEST_P(Save, TheCalculatedLambdaIsCheckedOnlyAgainstALimitGiven) {
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  vcl::TStringGrid* grid = frame->sgTechnikaiAdatok;
  // Makes sure that row 10 is the calculated lambda before values are written to it by number;
  // with another set of rows the cases would test something else.
  ASSERT_EQ("Számított lambda", grid->Cells(0, 10));
  // A blank factory cell sets no limit, so 1,002 passes. "0,97-1,03" is a range that contains
  // 1,002. "1" without a hyphen is a maximum, and 1,002 is above it, so just this row is refused.
  const struct {
    const char* factory;
    const char* measured;
    bool passes;
  } rows[] = {{"", "1,002", true}, {"", "1,000", true}, {"0,97-1,03", "1,002", true}, {"1", "1,002", false}};
  for (const auto& c : rows) {
    SCOPED_TRACE(std::string(c.factory) + " / " + c.measured);
    infos.clear();
    grid->SetCells(1, 10, c.factory);
    grid->SetCells(2, 10, c.measured);
    EXPECT_EQ(c.passes, dm->CheckTechnicalData()) << (infos.empty() ? "" : infos.back());
  }
}

// Beyond three years the date goes back to the workplace's day, which the save refuses in turn.
TEST_P(Save, AValidityBeyondThreeYearsDisablesSavingAndGoesBackToToday) {
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  TDateTime far;
  ASSERT_TRUE(TryEncodeDateTime(2030, 1, 1, 0, 0, 0, 0, far));
  // The change of the date runs the enabling rule.
  frame->dtErvenyesseg->SetDate(far);
  // The latest day allowed is three years after the workplace's day: 2026.12.15 gives 2029.12.15,
  // and 2030.01.01 is past it. No call of UpdateActions is needed, since setting the date already
  // ran the rule.
  EXPECT_FALSE(dm->aNyomtat->Enabled());
  ASSERT_FALSE(infos.empty());
  EXPECT_EQ("Az érvényességi idő nem lehet későbbi időpont, mint 2029.12.15.", infos.back());
  EXPECT_EQ("2026.12.15", frame->dtErvenyesseg->Text());
  // The date the page went back to is today, which Save refuses like any validity that is not
  // later than today.
  EXPECT_EQ(-1, dm->Save());
}

TEST_P(Save, TheProofSheetCountsAsFilledOnlyWhileItsSheetIsHeld) {
  if (Plaque()) GTEST_SKIP() << "the plaque page holds no sheet";
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(dm->UpdateActions(true));
  // Releasing the sheet leaves the rest of the page filled, so the change from true to false comes
  // from the missing reservation alone.
  dm->ReleaseSheet();
  EXPECT_FALSE(dm->UpdateActions(true));
}

}  // namespace replacement_save_test

namespace replacement_save_test {

TEST_P(Save, ASheetHeldElsewhereIsAskedForCancelKeepsThePreviousAndLeavingReleases) {
  if (Plaque()) GTEST_SKIP() << "the plaque page holds no sheet";
  // A second process locks the sheet in the same station file. It reports L once it holds the
  // lock, lets go on R and answers U, and ends on Q. The test waits for L, since otherwise the
  // page might try the sheet before it is taken.
  qeltest::ChildProcess child("hold-sheet", {station.File(), "B0000011"});
  ASSERT_EQ('L', child.Receive()) << child.Wait();
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  // The sheet that Fill ends up holding; it is the one that a cancelled choice has to come back
  // to.
  ASSERT_EQ("B0000010", dm->FoglaltIglap);
  vcl::TComboBox* sheets = frame->cbIgazololapSzam;
  // Selects the item with this number and then runs the page's change handler directly. A number
  // that is not in the list leaves the selection as it was.
  auto choose = [&](const std::string& number) {
    for (int i = 0; i < sheets->ItemCount(); ++i)
      if (sheets->ItemText(i) == number) sheets->SetItemIndex(i);
    dm->cbIgazololapSzamChange();
  };
  vcl::MessageBoxService::Instance().Reset();
  // The answer is set before the choice, because the box asks for it while the handler is still
  // running. After Cancel both the reservation and the text in the list have to be back at
  // B0000010.
  vcl::MessageBoxService::Instance().Script({vcl::IDCANCEL});
  choose("B0000011");
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Foglalt igazolólap!", boxes[0].caption);
  EXPECT_NE(std::string::npos, boxes[0].text.find(std::string("már ") + clitest::kAdminName + " használja"));
  EXPECT_EQ("B0000010", dm->FoglaltIglap);
  EXPECT_EQ("B0000010", sheets->Text());

  // Retry once the other workplace let go.
  vcl::MessageBoxService::Instance().Reset();
  // The lock is released from inside the box, between the question and the answer. Waiting for U
  // makes sure the child has really let go before IDRETRY sends the page to try again.
  vcl::MessageBoxService::Instance().SetAnswerer([&child](const vcl::MessageBoxRecord&) {
    child.Send('R');
    EXPECT_EQ('U', child.Receive());
    return vcl::IDRETRY;
  });
  choose("B0000011");
  EXPECT_EQ("B0000011", dm->FoglaltIglap);
  // A second session on the same station tries the locks from outside, which shows what another
  // workplace would meet and not just what the page believes it holds.
  TdmShared second;
  second.SetConnection(station.Connect(clitest::kAdminName, clitest::kAdminPassword));
  for (int kind : {21, 22, 23}) ASSERT_EQ(0, second.GetDbHandler()->OpenDb(kind));
  TTanusitvanyBase there(&second);
  std::string holder;
  EXPECT_EQ(0, there.LockSheetCertificate("B0000010", holder)) << "the previous sheet was released";
  // The trial lock is given back at once so that it does not stand in the way of anything after
  // it.
  there.UnlockSheetCertificate("B0000010");
  // 10005 is the answer for a sheet somebody else holds. The same call gives 0 after LeaveFrame,
  // so leaving the page has released the lock itself and not just emptied the field.
  EXPECT_EQ(10005, there.LockSheetCertificate("B0000011", holder));
  dm->LeaveFrame(nullptr);
  EXPECT_EQ("", dm->FoglaltIglap);
  EXPECT_EQ(0, there.LockSheetCertificate("B0000011", holder));
  child.Send('Q');
  EXPECT_EQ(0, child.Wait());
}

}  // namespace replacement_save_test

namespace replacement_save_test {

TEST_P(Save, TheLogListOffersOpenLogsOfTheFuelWithABlankCertificateOnAnIssuableSheet) {
  if (Plaque()) GTEST_SKIP() << "the plaque page lists no log";
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  auto items = [this] {
    std::vector<std::string> out;
    for (int i = 0; i < frame->cbNaplo->ItemCount(); ++i) out.push_back(frame->cbNaplo->ItemText(i));
    return out;
  };
  EXPECT_EQ(std::vector<std::string>{"B0501231000126"}, items());
  // Its sheets moved to the store of issued pieces: the log offers nothing.
  for (const char* id : {"00000000000000000001011", "00000000000000000001012", "00000000000000000001013",
                         "00000000000000000001014", "00000000000000000001015"}) {
    dbs::noxkrakt::KESZLET_LEIRO sheet{};
    fieldtext::SetText(sheet.KEL_ID, id);
    // Each piece is read in full before its store is changed, so ModRec writes the other fields
    // back with the values they had.
    ASSERT_EQ(0, Db().FindRec(23, sheet, sheet.kRecNo, dbs::noxkrakt::KESZLET_LEIRO::Fld::KEL_ID));
    fieldtext::SetText(sheet.RAK_ID, Code(5));
    ASSERT_EQ(0, Db().ModRec(23, sheet, sheet.kRecNo, dbs::noxkrakt::KESZLET_LEIRO::Fld::KEL_ID));
  }
  // The list is not refreshed by changes in the database; it has to be filled again to see that
  // the sheets have moved.
  dm->FillLogList();
  EXPECT_TRUE(items().empty());
}

TEST_P(Save, AFailedGiveOutShowsItsTextThenTheFailureAndWritesNothing) {
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  // No piece of what the save gives out is left in the issuable store.
  for (const char* id : {"00000000000000000001011", "00000000000000000001031", "00000000000000000001032"}) {
    dbs::noxkrakt::KESZLET_LEIRO piece{};
    fieldtext::SetText(piece.KEL_ID, id);
    ASSERT_EQ(0, Db().FindRec(23, piece, piece.kRecNo, dbs::noxkrakt::KESZLET_LEIRO::Fld::KEL_ID));
    piece.KEL_MENNYI = 0;
    ASSERT_EQ(0, Db().ModRec(23, piece, piece.kRecNo, dbs::noxkrakt::KESZLET_LEIRO::Fld::KEL_ID));
  }
  const long marks = Marks(), results = Results();
  vcl::MessageBoxService::Instance().Reset();
  // Save returns the code of the failed give-out, 1, and the same number stands in the closing
  // window. The first box carries the stock module's own text, so the clerk sees the cause before
  // the general failure.
  EXPECT_EQ(1, dm->Save());
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  ASSERT_EQ(2u, boxes.size()) << Boxes();
  EXPECT_EQ("Hiba", boxes[0].caption);
  EXPECT_EQ(stock->ErrorText, boxes[0].text);
  EXPECT_EQ("Sikertelen mentés (1)", boxes[1].text);
  EXPECT_EQ(marks, Marks());
  EXPECT_EQ(results, Results());
  // The give-out comes before the invoice, so the invoice callback has not been reached.
  EXPECT_TRUE(invoiced.empty());
  EXPECT_TRUE(Stored().empty());
}

}  // namespace replacement_save_test

namespace replacement_save_test {

TEST_P(Save, SaveAndPrintShowsThePreviewPrintsTheReceiptAndStartsAgainWithTheClerk) {
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  dm->UpdateActions(true);
  ASSERT_TRUE(dm->aNyomtat->Enabled());
  // Taken before the action runs, since the page is started anew at its end and the field has to
  // be compared with what stood there before.
  const std::string clerk = frame->ebUgyintezo->Text();
  ASSERT_FALSE(clerk.empty());
  dm->aNyomtatExecute();
  ASSERT_EQ(1u, invoiced.size());
  // The lists are compared with the invoiced one, so the preview and the receipt each ran once and
  // for the same certificate that was billed.
  EXPECT_EQ(invoiced, printed);
  EXPECT_EQ(invoiced, receipts);
  EXPECT_EQ(clerk, frame->ebUgyintezo->Text());
  // A blank plate number shows that the page was really started anew; the clerk above it is the
  // one entry carried over.
  EXPECT_EQ("", vcl::FromQt(frame->lRendszam->text()));
  EXPECT_EQ(1u, Stored().size());
}

}  // namespace replacement_save_test

namespace replacement_save_test {

// The server's clock behind the latest certificate: the clock window, then the failure, nothing
// written, the reservation kept and nothing printed.
TEST_P(Save, AServerClockBehindTheLatestCertificateStopsTheSaveWith10002) {
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  dbs::noxknaplo::TANUSITVANY latest{};
  fieldtext::SetText(latest.TAN_ID, "00000000000000000000803");
  ASSERT_EQ(0, Db().FindRec(22, latest, latest.kRecNo, dbs::noxknaplo::TANUSITVANY::Fld::TAN_ID));
  uint32_t server = 0;
  ASSERT_EQ(0, Db().GetServerTime(server));
  // The certificate gets a creation time one hour (3600 seconds) after the pinned server clock, so
  // the server appears to be behind its own data. The server's time is asked for and not written
  // as a number, so the test follows the fixture's clock.
  latest.TAN_LETREHOZAS = server + 3600;
  ASSERT_EQ(0, Db().ModRec(22, latest, latest.kRecNo, dbs::noxknaplo::TANUSITVANY::Fld::TAN_ID));
  const std::string held = dm->FoglaltIglap;
  const long marks = Marks(), results = Results();
  vcl::MessageBoxService::Instance().Reset();
  dm->aNyomtatExecute();
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  // Two boxes in this order: the one about the clock, then the general failure with the code 10002
  // that the save ended with.
  ASSERT_EQ(2u, boxes.size()) << Boxes();
  EXPECT_EQ("Rendszeridő hiba", boxes[0].caption);
  EXPECT_EQ("Sikertelen mentés (10002)", boxes[1].text);
  EXPECT_EQ(marks, Marks());
  EXPECT_EQ(results, Results());
  EXPECT_TRUE(Stored().empty());
  EXPECT_EQ(held, dm->FoglaltIglap);
  EXPECT_TRUE(printed.empty());
  EXPECT_TRUE(receipts.empty());
  EXPECT_TRUE(invoiced.empty());
}

// A measurement type the station's items do not know: its check fails after its window.
TEST_P(Save, ARowOfAnUnknownMeasurementTypeFailsTheCheckAfterItsWindow) {
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  // The page passes before the extra row is added, so the refusal below can come from that row
  // alone.
  ASSERT_TRUE(dm->CheckTechnicalData());
  TdmPotlasBase::Meres_tipus unknown{};
  fieldtext::SetText(unknown.MTIP_ID, Code(99));
  fieldtext::SetText(unknown.MTIP_NEV, "Ismeretlen");
  // The type list and the grid run side by side, type index n belonging to grid row n + 1. Both
  // therefore grow by one, and the new row is given values so that it does not fail for being
  // blank.
  dm->MeresTipusok.push_back(unknown);
  vcl::TStringGrid* grid = frame->sgTechnikaiAdatok;
  grid->SetRowCount(grid->RowCount() + 1);
  grid->SetCells(1, grid->RowCount() - 1, "1");
  grid->SetCells(2, grid->RowCount() - 1, "1");
  infos.clear();
  EXPECT_FALSE(dm->CheckTechnicalData());
  // One window exactly: the unknown type is reported once and the check does not go on to complain
  // about other rows.
  EXPECT_EQ(1u, infos.size());
}

// The plaque page's replacement log is made by the first start of the page and found again later.
TEST_P(Save, TheReplacementLogIsMadeOnceThenReused) {
  if (!Plaque()) GTEST_SKIP() << "the proof-sheet page takes an issuing log";
  // Counts the logs of type 3, the type of the replacement log, straight from the table, so a
  // second one made by mistake is seen even if the page shows the first.
  auto replacementLogs = [this] {
    std::vector<dbs::noxknaplo::NAPLO> logs;
    EXPECT_EQ(0, Db().GetAllRec(22, logs, dbs::noxknaplo::NAPLO::kRecNo));
    long n = 0;
    for (const auto& log : logs) n += fieldtext::Text(log.NAT_ID) == Code(3) ? 1 : 0;
    return n;
  };
  const long before = replacementLogs();
  // The first start finds no log of its own to use and makes one, so the count rises by one. The
  // second start has to show the same number and leave the count alone.
  ASSERT_EQ(0, dm->Init(false));
  const std::string number = frame->ebPotlasiNaploszam->Text();
  EXPECT_FALSE(number.empty());
  EXPECT_EQ(before + 1, replacementLogs());
  ASSERT_EQ(0, dm->Init(false));
  EXPECT_EQ(number, frame->ebPotlasiNaploszam->Text());
  EXPECT_EQ(before + 1, replacementLogs());
}

TEST_P(Save, AKilledHoldersSheetIsTakenOverWithoutAQuestion) {
  if (Plaque()) GTEST_SKIP() << "the plaque page holds no sheet";
  // The other workplace dies while it holds the sheet.
  qeltest::ChildProcess child("hold-sheet", {station.File(), "B0000011"});
  ASSERT_EQ('L', child.Receive()) << child.Wait();
  // A killed process gets no chance to unlock anything. Its exit is reported as 128 plus the
  // signal number, which proves that it died from the kill and did not end by itself and release
  // the sheet.
  child.Kill();
  EXPECT_EQ(128 + SIGKILL, child.Wait());
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  vcl::TComboBox* sheets = frame->cbIgazololapSzam;
  for (int i = 0; i < sheets->ItemCount(); ++i)
    if (sheets->ItemText(i) == "B0000011") sheets->SetItemIndex(i);
  // Boxes from filling the page are cleared away, so the empty list below speaks of this choice
  // alone. A living holder would have brought up the question here.
  vcl::MessageBoxService::Instance().Reset();
  dm->cbIgazololapSzamChange();
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty()) << Boxes();
  EXPECT_EQ("B0000011", dm->FoglaltIglap);
}

}  // namespace replacement_save_test

namespace replacement_save_test {

// A receipt that fails to print leaves the saved certificate as it is.
TEST_P(Save, AFailingReceiptKeepsTheSave) {
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  dm->UpdateActions(true);
  ASSERT_TRUE(dm->aNyomtat->Enabled());
  const long marks = Marks(), results = Results(), types = static_cast<long>(dm->MeresTipusok.size());
  // The receipt comes after the commit, so its failure cannot take the save back. An invoice that
  // fails is different: it ends the transaction and its rows go with it.
  receiptResult = 10054;
  dm->aNyomtatExecute();
  ASSERT_EQ(1u, invoiced.size());
  EXPECT_EQ(invoiced, printed);
  EXPECT_EQ(invoiced, receipts);
  EXPECT_EQ(marks + 1, Marks());
  EXPECT_EQ(results + types, Results());
  EXPECT_EQ(1u, Stored().size());
  dbs::noxknaplo::TANUSITVANY saved{};
  fieldtext::SetText(saved.TAN_ID, invoiced[0]);
  ASSERT_EQ(0, Db().FindRec(22, saved, saved.kRecNo, dbs::noxknaplo::TANUSITVANY::Fld::TAN_ID));
  // An empty chassis number is the mark of a blank certificate, so a filled one shows that the
  // certificate was really used and not just found.
  EXPECT_FALSE(fieldtext::Text(saved.TAN_ALVAZSZAM).empty());
}

// Which filled page may be saved (blank or complete grid) and printed (complete grid): every
// field, the old sheet's letter, the held sheet, the grid and the save right.
TEST_P(Save, SavingAndPrintingNeedEveryField) {
  // The spoil step runs on a page that Fill has just completed, so each case differs from the good
  // page in one respect. The last two flags limit a case to the page that has the field in
  // question.
  struct Case {
    const char* name;
    std::function<void()> spoil;
    bool save, print;
    bool proofSheetOnly = false, plaqueOnly = false;
  };
  vcl::TStringGrid* grid = frame->sgTechnikaiAdatok;
  // Saving and printing part ways in one case: an entirely empty grid may be saved but not
  // printed. A grid with one cell missing allows neither, so a half-done measurement cannot be
  // stored as if it had been left out on purpose.
  const Case cases[] = {
      {"filled", [] {}, true, true},
      {"no clerk", [this] { frame->ebUgyintezo->SetText(""); }, false, false},
      {"no reason", [this] { frame->cbPotlasOka->SetItemIndex(-1); }, false, false},
      {"no old sheet", [this] { frame->meRegIglSzam->SetEditText(""); }, false, false},
      {"an old sheet of another letter", [this] { frame->meRegIglSzam->SetEditText("X-00-0000001"); }, false, false},
      {"no colour", [this] { frame->cbPlakettSzin->SetItemIndex(-1); }, false, false},
      {"no work sheet", [this] { frame->meMunkalapszam->SetText(""); }, false, false},
      {"no odometer", [this] { frame->meKMOraallas->SetText(""); }, false, false},
      {"no save right", [this] { deniedRight = dm->Profile().rightSave; }, false, false},
      {"an empty grid",
       [grid] {
         // Starts at row 1 and column 1, so the heading and the names of the measurements stay and
         // just the limits and values are emptied.
         for (int r = 1; r < grid->RowCount(); ++r)
           for (int c = 1; c < grid->ColCount(); ++c) grid->SetCells(c, r, "");
       },
       true, false},
      {"a part grid", [grid] { grid->SetCells(1, 1, ""); }, false, false, true},
      {"no log", [this] { frame->cbNaplo->SetItemIndex(-1); }, false, false, true},
      {"no sheet", [this] { frame->cbIgazololapSzam->SetItemIndex(-1); }, false, false, true},
      {"the sheet not held", [this] { dm->FoglaltIglap = "B0000099"; }, false, false, true},
      {"no replacement log", [this] { frame->ebPotlasiNaploszam->SetText(""); }, false, false, false, true},
  };
  for (const Case& c : cases) {
    if ((c.proofSheetOnly && Plaque()) || (c.plaqueOnly && !Plaque())) continue;
    SCOPED_TRACE(c.name);
    // The denied right belongs to the fixture and not to the page, so Fill does not undo it;
    // without this line the case after "no save right" would fail as well.
    deniedRight = -1;
    Fill();
    ASSERT_FALSE(HasFatalFailure());
    c.spoil();
    // UpdateActions answers true as soon as one of the two actions is enabled, so the empty grid
    // gives true even though printing is off.
    EXPECT_EQ(c.save || c.print, dm->UpdateActions(true));
    EXPECT_EQ(c.save, dm->aMent->Enabled());
    EXPECT_EQ(c.print, dm->aNyomtat->Enabled());
  }
}

}  // namespace replacement_save_test

namespace replacement_save_test {

// A new start keeps the clerk only while he is still an undeleted clerk.
TEST_P(Save, ANewStartKeepsTheClerkOnlyWhileHeQualifies) {
  using Dolgozo = dbs::noxkalap::DOLGOZO;
  // The first case changes nothing and shows that a new start does keep the clerk; without it a
  // page that drops him each time would pass the other two.
  const struct {
    const char* name;
    std::function<void(Dolgozo&)> change;
    bool kept;
  } cases[] = {
      {"still a clerk", [](Dolgozo&) {}, true},
      {"deleted", [](Dolgozo& d) { d.DOL_TOROLT = 1; }, false},
      {"now an issuer", [](Dolgozo& d) { fieldtext::SetText(d.DGT_ID, Code(1)); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fill();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(frame->ebUgyintezo->Text().empty());
    Dolgozo clerk{};
    fieldtext::SetText(clerk.DOL_ID, recordtest::kClerk);
    ASSERT_EQ(0, Db().FindRec(21, clerk, Dolgozo::kRecNo, Dolgozo::Fld::DOL_ID));
    // The record as it was before the change, used at the end of the case to put the employee
    // back.
    const Dolgozo kept = clerk;
    c.change(clerk);
    ASSERT_EQ(0, Db().ModRec(21, clerk, Dolgozo::kRecNo, Dolgozo::Fld::DOL_ID));
    // The clerk is judged when the page starts, against the employee record as it stands then, so
    // the change is written to the station first.
    ASSERT_EQ(0, dm->Init(false));
    EXPECT_EQ(c.kept, !frame->ebUgyintezo->Text().empty());
    Dolgozo back = kept;
    // Without putting the record back, the next Fill would pick an employee who is deleted or of
    // another type.
    ASSERT_EQ(0, Db().ModRec(21, back, Dolgozo::kRecNo, Dolgozo::Fld::DOL_ID));
  }
}

// The colour the validity gives replaces one picked by hand when the old sheet's number is read.
TEST_P(Save, TheComputedColourReplacesAHandPickedOne) {
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  vcl::TComboBox* colours = frame->cbPlakettSzin;
  ASSERT_FALSE(dm->Context->PlakettSzin.empty());
  ASSERT_GT(colours->ItemCount(), 1);
  // A list item does not hold the colour id but an index into PlakettSzinek, and the id is looked
  // up there. With nothing selected the index is -1, so that case has to be answered before the
  // lookup.
  auto chosen = [&] {
    const int item = colours->ItemIndex();
    return item < 0 ? std::string()
                    : fieldtext::Text(dm->PlakettSzinek[static_cast<size_t>(colours->ItemObject(item))].PLASZ_ID);
  };
  ASSERT_EQ(dm->Context->PlakettSzin, chosen());
  // Looks for a colour other than the computed one without relying on the order of the list. The
  // assertion after the loop catches the case that none was found, in which the test would prove
  // nothing.
  for (int i = 0; i < colours->ItemCount(); ++i) {
    colours->SetItemIndex(i);
    if (chosen() != dm->Context->PlakettSzin) break;
  }
  ASSERT_NE(dm->Context->PlakettSzin, chosen());
  // The same number that Fill entered is set again, so the colour comes back because the number is
  // read and not because it has changed.
  frame->meRegIglSzam->SetEditText("B-00-0000001");
  dm->meRegIglSzamChange();
  EXPECT_EQ(dm->Context->PlakettSzin, chosen());
}

}  // namespace replacement_save_test

namespace replacement_save_test {

// The logs offered to the demo petrol vehicle, one change of the station per case, each undone
// before the next: state, blank certificates, the store and quantity of their sheets, a log with
// no certificate, the fuel's sheet types; then every read of the list failing in turn.
TEST_P(Save, TheLogListTable) {
  if (Plaque()) GTEST_SKIP() << "the plaque page lists no log";
  using Naplo = dbs::noxknaplo::NAPLO;
  using Tan = dbs::noxknaplo::TANUSITVANY;
  using Leiro = dbs::noxkrakt::KESZLET_LEIRO;
  using Types = dbs::noxknaplo::HAJT_IGLAP;
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  const std::string log = "00000000000000000000702";
  const std::vector<std::string> certificates = {"00000000000000000000811", "00000000000000000000812",
                                                 "00000000000000000000813", "00000000000000000000814",
                                                 "00000000000000000000815"};
  const std::vector<std::string> sheets = {"00000000000000000001011", "00000000000000000001012",
                                           "00000000000000000001013", "00000000000000000001014",
                                           "00000000000000000001015"};
  // Reads the log, lets the case edit it and writes it back. The assertions in here leave just the
  // lambda, so the loop over the cases asks HasFatalFailure after each apply and undo.
  auto naplo = [this, &log](const std::function<void(Naplo&)>& edit) {
    Naplo n{};
    fieldtext::SetText(n.NAP_ID, log);
    ASSERT_EQ(0, Db().FindRec(22, n, Naplo::kRecNo, Naplo::Fld::NAP_ID));
    edit(n);
    ASSERT_EQ(0, Db().ModRec(22, n, Naplo::kRecNo, Naplo::Fld::NAP_ID));
  };
  auto tans = [this](const std::vector<std::string>& ids, const std::function<void(Tan&)>& edit) {
    for (const std::string& id : ids) {
      Tan t{};
      fieldtext::SetText(t.TAN_ID, id);
      ASSERT_EQ(0, Db().FindRec(22, t, Tan::kRecNo, Tan::Fld::TAN_ID));
      edit(t);
      ASSERT_EQ(0, Db().ModRec(22, t, Tan::kRecNo, Tan::Fld::TAN_ID));
    }
  };
  auto leiros = [this, &sheets](const std::function<void(Leiro&)>& edit) {
    for (const std::string& id : sheets) {
      Leiro l{};
      fieldtext::SetText(l.KEL_ID, id);
      ASSERT_EQ(0, Db().FindRec(23, l, Leiro::kRecNo, Leiro::Fld::KEL_ID));
      edit(l);
      ASSERT_EQ(0, Db().ModRec(23, l, Leiro::kRecNo, Leiro::Fld::KEL_ID));
    }
  };
  // Replaces the sheet types of fuel 1 with the given ones. The code 10002 means that no row was
  // found and is accepted, since that is what the undo meets after the case in which all types
  // were taken away.
  auto onlyType = [this](const std::vector<int>& types) {
    Types key{};
    fieldtext::SetText(key.HA_ID, Code(1));
    std::vector<Types> rows;
    const int rc = Db().FindList(22, key, rows, Types::kRecNo, Types::Fld::HA_ID);
    ASSERT_TRUE(rc == 0 || rc == 10002) << rc;
    // The key names the fuel and no sheet type, so one delete is made for each row that was found,
    // and it does not matter which of them goes first.
    for (size_t i = 0; i < rows.size(); ++i) {
      Types row = key;
      ASSERT_EQ(0, Db().DelRec(22, row, Types::kRecNo, Types::Fld::HA_ID));
    }
    for (int type : types) {
      Types row = key;
      fieldtext::SetText(row.IGT_ID, Code(type));
      ASSERT_EQ(0, Db().NewRec(22, row, Types::kRecNo));
    }
  };
  // The types as the station has them, read before the first case, so that undo can restore them
  // without this test naming them.
  std::vector<int> petrolTypes;
  {
    Types key{};
    fieldtext::SetText(key.HA_ID, Code(1));
    std::vector<Types> rows;
    ASSERT_EQ(0, Db().FindList(22, key, rows, Types::kRecNo, Types::Fld::HA_ID));
    for (const Types& row : rows) petrolTypes.push_back(std::atoi(fieldtext::Text(row.IGT_ID).c_str()));
  }
  const std::vector<std::string> petrol{"B0501231000126"};
  // A certificate counts as blank while its chassis number is empty; filling or clearing that one
  // field is enough to turn it into a used or a free one.
  auto blank = [](Tan& t) { fieldtext::SetText(t.TAN_ALVAZSZAM, ""); };
  auto used = [](Tan& t) { fieldtext::SetText(t.TAN_ALVAZSZAM, "USED"); };
  // Each case changes one condition and names the logs that should remain. The diesel log
  // D0501231000126 appears when the fuel's sheet types admit it, which shows that the choice goes
  // by sheet type and not by the letter of the log.
  const struct {
    const char* name;
    std::function<void()> apply, undo;
    std::vector<std::string> offered;
  } cases[] = {
      {"the open petrol log", [] {}, [] {}, petrol},
      {"a closed log",
       [&] { naplo([](Naplo& n) { fieldtext::SetText(n.NAA_ID, Code(2)); }); },
       [&] { naplo([](Naplo& n) { fieldtext::SetText(n.NAA_ID, Code(1)); }); },
       {}},
      {"every certificate used", [&] { tans(certificates, used); }, [&] { tans(certificates, blank); }, {}},
      {"one blank certificate left",
       [&] {
         // All but the last certificate are used up, and the one left is enough to keep the log in
         // the list.
         tans({certificates.begin(), certificates.end() - 1}, used);
       },
       [&] { tans(certificates, blank); }, petrol},
      {"the sheets issued",
       [&] { leiros([](Leiro& l) { fieldtext::SetText(l.RAK_ID, Code(5)); }); },
       [&] { leiros([](Leiro& l) { fieldtext::SetText(l.RAK_ID, Code(4)); }); },
       {}},
      {"the sheets used up",
       [&] { leiros([](Leiro& l) { l.KEL_MENNYI = 0; }); },
       [&] { leiros([](Leiro& l) { l.KEL_MENNYI = 1; }); },
       {}},
      {"a petrol log without certificates",
       [&] {
         // An open log of the issuing type that has no certificate at all. It has nothing blank to
         // give, so the list stays as it was.
         Naplo empty{};
         fieldtext::SetText(empty.NAP_ID, "00000000000000000000799");
         fieldtext::SetText(empty.NAT_ID, Code(1));
         fieldtext::SetText(empty.NAA_ID, Code(1));
         fieldtext::SetText(empty.NAP_SZAM, "B0501231000999");
         ASSERT_EQ(0, Db().NewRec(22, empty, Naplo::kRecNo));
       },
       [&] {
         Naplo empty{};
         fieldtext::SetText(empty.NAP_ID, "00000000000000000000799");
         ASSERT_EQ(0, Db().DelRec(22, empty, Naplo::kRecNo, Naplo::Fld::NAP_ID));
       },
       petrol},
      {"the fuel takes sheet type 08 only",
       [&] { onlyType({8}); },
       [&] { onlyType(petrolTypes); },
       {"B0501231000126", "D0501231000126"}},
      {"the fuel takes diesel sheets only", [&] { onlyType({2}); }, [&] { onlyType(petrolTypes); }, {"D0501231000126"}},
      {"the fuel takes no sheet type", [&] { onlyType({}); }, [&] { onlyType(petrolTypes); }, {}},
  };
  auto offered = [this] {
    std::vector<std::string> out;
    for (int i = 0; i < frame->cbNaplo->ItemCount(); ++i) out.push_back(frame->cbNaplo->ItemText(i));
    return out;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.apply();
    ASSERT_FALSE(HasFatalFailure());
    dm->FillLogList();
    // The list is compared as a whole, so a log offered twice or in another order fails too.
    EXPECT_EQ(c.offered, offered());
    c.undo();
    ASSERT_FALSE(HasFatalFailure());
  }

  // A failing read leaves the log out and is answered; the rest reads on.
  auto* fail = reinterpret_cast<QelDbFn_FailNthRead*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthRead"));
  ASSERT_NE(nullptr, fail);
  int leftOut = 0;
  for (int nth = 1; nth <= 40; ++nth) {
    SCOPED_TRACE(nth);
    // Makes the nth read of this connection fail with 10054. The switch is turned off with 0, 0
    // right after the list is filled, before anything else reads.
    ASSERT_EQ(0, fail(connection, nth, 10054));
    const int rc = dm->FillLogList();
    ASSERT_EQ(0, fail(connection, 0, 0));
    const std::vector<std::string> got = offered();
    // There is no state in between: the log is either offered or left out, and the return code is
    // non-zero exactly when it is left out. An empty list with 0 would look to the clerk as if
    // there were no open log.
    EXPECT_TRUE(got.empty() || got == petrol) << ::testing::PrintToString(got);
    EXPECT_EQ(got.empty(), rc != 0) << rc;
    if (got.empty()) ++leftOut;
  }
  // Shows that the faults did hit reads of the list. If the switch had no effect, each round would
  // give the full list and the checks above would pass for nothing.
  EXPECT_GE(leftOut, 3);
  // Once the faults are off, the same page fills its list completely again, so a failed read
  // leaves nothing behind in it.
  EXPECT_EQ(0, dm->FillLogList());
  EXPECT_EQ(petrol, offered());
}

}  // namespace replacement_save_test
