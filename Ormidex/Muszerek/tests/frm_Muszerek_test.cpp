// The instrument register made directly on fresh stations and used as a clerk would: the list,
// its display and navigation, the editing rules, the required-value check and the save with its
// all-or-nothing transaction.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "FailureLoop.h"
#include "RegisterStation.h"
#include "ShownTexts.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/DateEdit.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"
#include "Win/TDateTime.h"
#include "frm_Muszerek.h"

namespace {

using registertest::RegisterStation;

std::vector<std::string> Boxes() { return qeltest::TakeBoxTexts(); }

class Register : public ::testing::Test {
protected:
  explicit Register(bool seeded = true) : station(seeded) {}
  void SetUp() override {
    vcl::MessageBoxService::Instance().Reset();
    frame = std::make_unique<TfrmMuszerek>();
    ASSERT_EQ(0, frame->SetDbHandler(station.connection));
    // Shown, so its actions update at idle time and its boxes take clicks.
    frame->resize(900, 700);
    frame->show();
  }
  void TearDown() override { vcl::MessageBoxService::Instance().Reset(); }
  // The idle moment in which the actions update.
  void Idle() { vcl::Application::Instance().Idle(); }
  std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    for (int i = 0; i < frame->lvItems->ItemCount(); ++i) captions.push_back(frame->lvItems->Caption(i));
    return captions;
  }
  std::string Boxes8() {
    std::string ticks;
    for (QCheckBox* box :
         {frame->cbA1, frame->cbA2, frame->cbA3, frame->cbA4, frame->cbA5, frame->cbB1, frame->cbB2, frame->cbAdmin})
      ticks += box->isChecked() ? '1' : '0';
    return ticks;
  }
  // The clerk's choice of a list entry.
  static void Choose(vcl::TComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  // A new instrument with every value the check asks for.
  void TypeNewInstrument() {
    if (frame->Editing()) frame->aCancel->Execute();
    frame->aNew->Execute();
    registertest::Type(frame->ebMus_Gyart, "Omega");
    registertest::Type(frame->ebMus_Tip, "OM-9");
    registertest::Type(frame->ebMus_Chk, "C9");
    registertest::Type(frame->ebMus_Gyarisz, "O-900");
    registertest::Type(frame->ebMus_Jovhsz, "J-9");
    registertest::Type(frame->ebMus_Kffengsz, "K-9");
    Choose(frame->cbHitIntezet, 5);
    registertest::Type(frame->ebMus_Hitvegzo, "Hites Pál");
    Choose(frame->cbKalibraloCeg, 1);
    registertest::Type(frame->ebMus_Pontvegzo, "Pontos Péter");
    frame->cbA1->click();
    TDateTime day;
    ASSERT_TRUE(TryEncodeDateTime(2007, 1, 5, 0, 0, 0, 0, day));
    frame->dtpMus_Hitelerv->SetDate(day);
  }

  RegisterStation station;
  std::unique_ptr<TfrmMuszerek> frame;
};

class EmptyRegister : public Register {
protected:
  EmptyRegister() : Register(false) {}
};

TEST_F(EmptyRegister, ListsNothingAndItsNavigationDoesNothing) {
  frame->Init(true);
  EXPECT_EQ(0, frame->lvItems->ItemCount());
  for (vcl::TAction* action : {frame->aFirst, frame->aPrev, frame->aNext, frame->aLast}) action->Execute();
  EXPECT_EQ(-1, frame->lvItems->ItemIndex());
  EXPECT_EQ("", frame->ebMus_Gyart->Text());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(EmptyRegister, CancelAfterNewOnAnEmptyListOnlyEndsEditing) {
  frame->Init(false);
  frame->aNew->Execute();
  ASSERT_TRUE(frame->Editing());
  frame->aCancel->Execute();
  EXPECT_FALSE(frame->Editing());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Register, RowsStandSortedByMakeAndTheFirstIsShownWhole) {
  frame->Init(true);
  EXPECT_EQ((std::vector<std::string>{"Alfa", "Béta", "Zéta"}), Captions());
  EXPECT_EQ("AL-2", frame->lvItems->SubItem(0, 0));
  EXPECT_EQ("A-200", frame->lvItems->SubItem(0, 1));
  ASSERT_EQ(0, frame->lvItems->ItemIndex());
  EXPECT_EQ("Alfa", frame->ebMus_Gyart->Text());
  EXPECT_EQ("C2", frame->ebMus_Chk->Text());
  EXPECT_FALSE(frame->cbAktiv->isChecked()) << "only the text 1 is active";
  // Seven characters: shown as stored, the missing eighth read as 0.
  EXPECT_EQ("1111111", frame->ebMus_Alk->Text());
  EXPECT_EQ("11111110", Boxes8());
  EXPECT_EQ(-1, frame->cbMuf->ItemIndex()) << "a kind the register does not know";
  EXPECT_TRUE(frame->dtpMus_Hitelerv->IsEmpty()) << "a stored 0";
  EXPECT_TRUE(frame->dtpMus_Kalib_Veg->IsEmpty()) << "a day that does not exist";
  EXPECT_EQ("Saját intézet", frame->cbHitIntezet->Text());
  // The institute's address row is missing; the firm's is still read.
  EXPECT_EQ("", frame->ebHirsz->Text());
  EXPECT_EQ("", frame->ebHTelep->Text());
  EXPECT_EQ("4444", frame->ebPirsz->Text());
  EXPECT_EQ("Alfa út", frame->ebPKozter->Text());
}

TEST_F(Register, AReadThatFailsSaysWhyAndListsWhatWasRead) {
  registertest::FailNthRead(station.connection, 2, 10011);
  frame->Init(true);
  registertest::FailNthRead(station.connection, 0, 0);
  const auto boxes = vcl::MessageBoxService::Instance().Records();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Hiba", boxes[0].caption);
  EXPECT_FALSE(boxes[0].text.empty());
  EXPECT_LT(frame->lvItems->ItemCount(), 3);
  Boxes();
  frame->Init(true);
  EXPECT_EQ(3, frame->lvItems->ItemCount()) << "the next show reads everything";
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Register, NavigationWalksTheSortedListStopsAtItsEndsAndLeavesNothingBehind) {
  frame->Init(true);
  frame->aPrev->Execute();
  EXPECT_EQ("Alfa", frame->ebMus_Gyart->Text()) << "previous on the first row";
  frame->aNext->Execute();
  EXPECT_EQ("Béta", frame->ebMus_Gyart->Text());
  EXPECT_EQ("110000", frame->ebMus_Alk->Text());
  EXPECT_EQ("11000000", Boxes8()) << "six characters";
  EXPECT_EQ("Füstölésmérő", frame->cbMuf->Text());
  frame->aNext->Execute();
  EXPECT_EQ("Zéta", frame->ebMus_Gyart->Text());
  EXPECT_EQ("10000001", Boxes8());
  EXPECT_EQ("Gázelemző", frame->cbMuf->Text());
  EXPECT_TRUE(frame->cbAktiv->isChecked());
  EXPECT_EQ("2030.01.15", frame->dtpMus_Hitelerv->Text());
  EXPECT_EQ("2029.12.31", frame->dtpMus_Kalib_Veg->Text());
  EXPECT_EQ("1111", frame->ebHirsz->Text());
  EXPECT_EQ("Cég tér", frame->ebPKozter->Text());
  frame->aNext->Execute();
  EXPECT_EQ("Zéta", frame->ebMus_Gyart->Text()) << "next on the last row";
  // Back to the first: none of the Zéta's kind, dates or boxes stays.
  frame->aFirst->Execute();
  EXPECT_EQ("Alfa", frame->ebMus_Gyart->Text());
  EXPECT_EQ(-1, frame->cbMuf->ItemIndex());
  EXPECT_TRUE(frame->dtpMus_Hitelerv->IsEmpty());
  EXPECT_EQ("", frame->ebHirsz->Text());
  frame->aLast->Execute();
  EXPECT_EQ("Zéta", frame->ebMus_Gyart->Text());
}

TEST_F(Register, ViewOnlyHidesTheEditingAndEditingLocksTheList) {
  frame->Init(true);
  Idle();
  for (vcl::TAction* action : {frame->aNew, frame->aModify, frame->aSave, frame->aCancel}) {
    EXPECT_FALSE(action->Visible()) << action->Name();
    EXPECT_FALSE(action->Enabled()) << action->Name();
  }
  EXPECT_TRUE(frame->aNext->Enabled());
  EXPECT_FALSE(frame->ebMus_Gyart->isEnabled() && !frame->ebMus_Gyart->isReadOnly());

  frame->Init(false);
  Idle();
  EXPECT_TRUE(frame->aNew->Visible());
  EXPECT_TRUE(frame->aModify->Enabled());
  EXPECT_FALSE(frame->aSave->Enabled());
  frame->aModify->Execute();
  Idle();
  EXPECT_TRUE(frame->aSave->Enabled());
  EXPECT_TRUE(frame->aCancel->Enabled());
  EXPECT_FALSE(frame->aNext->Enabled());
  EXPECT_FALSE(frame->aNew->Enabled());
  EXPECT_FALSE(frame->lvItems->isEnabled());
  EXPECT_FALSE(frame->ebMus_Gyart->isReadOnly());
  EXPECT_TRUE(frame->ebMus_Alk->isReadOnly()) << "the suitability text is never typed";
}

TEST_F(Register, ThePlaceholderInstrumentCannotBeModified) {
  frame->Init(false);
  frame->aNext->Execute();
  ASSERT_EQ("1111111", frame->ebMus_Gyarisz->Text());
  Idle();
  EXPECT_FALSE(frame->aModify->Enabled());
  frame->aNext->Execute();
  Idle();
  EXPECT_TRUE(frame->aModify->Enabled());
}

TEST_F(Register, WhileHiddenASelectionShowsNothingAndHidingNeverAsks) {
  frame->Init(true);
  EXPECT_TRUE(frame->HideFrame());
  EXPECT_TRUE(Boxes().empty());
  frame->lvItems->SetItemIndex(2);
  EXPECT_EQ("Alfa", frame->ebMus_Gyart->Text());
}

TEST_F(Register, SuitabilityBoxesWriteTheirPositionsShortTextsIncluded) {
  frame->Init(false);
  frame->aNew->Execute();
  EXPECT_EQ("00000000", frame->ebMus_Alk->Text());
  frame->cbA1->click();
  frame->cbB2->click();
  EXPECT_EQ("10000010", frame->ebMus_Alk->Text());
  frame->cbA1->click();
  EXPECT_EQ("00000010", frame->ebMus_Alk->Text());
  frame->aCancel->Execute();

  // The six-character text of the placeholder: a click beyond it fills the gap with 0.
  frame->aNext->Execute();
  ASSERT_EQ("110000", frame->ebMus_Alk->Text());
  frame->aModifyExecute();
  frame->cbB2->click();
  EXPECT_EQ("1100001", frame->ebMus_Alk->Text());
  frame->cbA1->click();
  EXPECT_EQ("0100001", frame->ebMus_Alk->Text());
  EXPECT_TRUE(Boxes().empty()) << "no range error";
}

TEST_F(Register, TheAddressPickersFillFromTheirTablesAndATypedNameFillsNothing) {
  frame->Init(false);
  frame->aNew->Execute();
  Choose(frame->cbHitIntezet, 5);
  EXPECT_EQ("Országos Mérésügyi Hivatal", frame->cbHitIntezet->Text());
  EXPECT_EQ(muszerek::kInstitutes[5].postalCode, frame->ebHirsz->Text());
  EXPECT_EQ(muszerek::kInstitutes[5].street, frame->ebHKozter->Text());
  Choose(frame->cbKalibraloCeg, 4);
  EXPECT_EQ(muszerek::kFirms[4].town, frame->ebPTelep->Text());
  frame->ebHirsz->SetText("9999");
  frame->cbHitIntezet->lineEdit()->clear();
  registertest::Type(frame->cbHitIntezet->lineEdit(), "Saját Hivatal");
  EXPECT_EQ("9999", frame->ebHirsz->Text());
  EXPECT_EQ("Saját Hivatal", frame->cbHitIntezet->Text());
}

TEST_F(Register, TheCheckNamesTheFirstMissingValue) {
  frame->Init(false);
  TypeNewInstrument();
  ASSERT_TRUE(frame->CheckItem()) << (Boxes().empty() ? "" : Boxes().front());
  struct Case {
    const char* control;
    std::function<void()> empty;
    const char* message;
  };
  TfrmMuszerek* f = frame.get();
  const auto clear = [](vcl::TEdit* edit) { return [edit] { edit->SetText(""); }; };
  const auto clearCombo = [](vcl::TComboBox* combo) { return [combo] { combo->SetText(""); }; };
  const std::vector<Case> cases = {
      {"ebMus_Gyart", clear(f->ebMus_Gyart), "A 'Gyártmány' mező nincs kitöltve!"},
      {"ebMus_Tip", clear(f->ebMus_Tip), "A 'Típus' mező nincs kitöltve!"},
      {"ebMus_Chk", clear(f->ebMus_Chk), "A 'Checksumma' mező nincs kitöltve!"},
      {"ebMus_Jovhsz", clear(f->ebMus_Jovhsz), "A 'Jóváhagyási szám' mező nincs kitöltve!"},
      {"ebMus_Kffengsz", clear(f->ebMus_Kffengsz), "A 'KFF engedély szám' mező nincs kitöltve!"},
      {"cbHitIntezet", clearCombo(f->cbHitIntezet), "A 'Hitelesítő intézet neve' mező nincs kitöltve!"},
      {"ebMus_Hitvegzo", clear(f->ebMus_Hitvegzo), "A 'Hitelesítő személy' mező nincs kitöltve!"},
      {"cbKalibraloCeg", clearCombo(f->cbKalibraloCeg), "A 'Ellenőrző cég' mező nincs kitöltve!"},
      {"ebMus_Pontvegzo", clear(f->ebMus_Pontvegzo), "A 'ebMus_Pontvegzo' mező nincs kitöltve!"},
      {"ebHirsz", clear(f->ebHirsz), "Nincs megadva a hitelesítő intézet irányítószáma!"},
      {"ebHTelep", clear(f->ebHTelep), "Nincs megadva a hitelesítő intézet település adata!"},
      {"ebHKozter", clear(f->ebHKozter), "Nincs megadva a hitelesítő intézet közterület adata!"},
      {"ebPirsz", clear(f->ebPirsz), "Nincs megadva a pontosság ellenőrző cég irányítószáma!"},
      {"ebPTelep", clear(f->ebPTelep), "Nincs megadva a pontosság ellenőrző cég település adata!"},
      {"ebPKozter", clear(f->ebPKozter), "Nincs megadva a pontosság ellenőrző cég közterület adata!"},
      {"ebMus_Alk", [f] { f->cbA1->click(); },
       "A műszernek legalább egy tanúsítványfajta mérésére alkalmasnak kell lennie!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    TypeNewInstrument();
    c.empty();
    Boxes();
    EXPECT_FALSE(frame->CheckItem());
    EXPECT_EQ(std::vector<std::string>{c.message}, Boxes());
  }
  // Only the later test is not reached: an empty make and type name the make alone.
  TypeNewInstrument();
  frame->ebMus_Gyart->SetText("");
  frame->ebMus_Tip->SetText("");
  EXPECT_FALSE(frame->CheckItem());
  EXPECT_EQ(std::vector<std::string>{"A 'Gyártmány' mező nincs kitöltve!"}, Boxes());
  // Blanks count as filled; the serial number and the house numbers are not asked for; the
  // administrative kind alone is a suitability.
  TypeNewInstrument();
  frame->ebMus_Gyart->SetText("   ");
  for (vcl::TEdit* edit : {f->ebMus_Gyarisz, f->ebHHsz, f->ebPHsz}) edit->SetText("");
  frame->cbA1->click();
  frame->cbAdmin->click();
  ASSERT_EQ("00000001", frame->ebMus_Alk->Text());
  EXPECT_TRUE(frame->CheckItem());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Register, ANewInstrumentIsStoredWithTwoNewAddressRows) {
  frame->Init(false);
  TypeNewInstrument();
  frame->cbMuf->SetItemIndex(frame->cbMuf->FindPrefix("Gáz"));
  frame->aSave->Execute();
  ASSERT_TRUE(Boxes().empty());
  EXPECT_FALSE(frame->Editing());
  EXPECT_EQ("Alfa", frame->ebMus_Gyart->Text()) << "the list shows its first row again";
  ASSERT_EQ(4u, frame->lvItems->ItemCount());

  const auto rows = station.Rows("NOXKNAPLO", "MUSZER",
                                 {"MUS_ID", "MUS_GYART", "MUS_HIT_CIM", "MUS_PONT_CIM", "MUS_HITELERV", "MUS_ALK",
                                  "MUS_AKTIV", "MUF_ID", "MUS_HITINTEZET", "MUS_WEB_LOGIN_NAME", "MUS_WEB_LOGIN_PSW"});
  ASSERT_EQ(4u, rows.size());
  const auto& added = rows.back();
  EXPECT_EQ("Omega", added[1]);
  EXPECT_EQ(23u, added[0].size());
  EXPECT_EQ("ZZZVUD", added[0].substr(0, 6));
  EXPECT_EQ("20070105", added[4]);
  EXPECT_EQ("10000000", added[5]);
  EXPECT_EQ("1", added[6]);
  EXPECT_EQ("00000000000000000000001", added[7]);
  EXPECT_EQ("Országos Mérésügyi Hivatal", added[8]);
  EXPECT_EQ("", added[9]);
  EXPECT_EQ("", added[10]);
  const auto addresses = station.Rows("NOXKALAP", "CIMEK", {"CIM_ID", "CIM_IRSZAM", "CIM_TELEPULES"});
  ASSERT_EQ(7u, addresses.size());
  EXPECT_NE(added[2], added[3]);
  bool hit = false, firm = false;
  for (const auto& a : addresses) {
    if (a[0] == added[2]) hit = a[1] == muszerek::kInstitutes[5].postalCode;
    if (a[0] == added[3]) firm = a[2] == muszerek::kFirms[1].town;
  }
  EXPECT_TRUE(hit);
  EXPECT_TRUE(firm);
  EXPECT_EQ(2, station.Counter("NOXKNAPLO", "MUSZER"));
  EXPECT_EQ(3, station.Counter("NOXKALAP", "CIMEK"));
}

TEST_F(Register, AModifiedInstrumentIsRewrittenInPlaceKeepingItsKindAndLogin) {
  frame->Init(false);
  frame->aLast->Execute();
  frame->aModify->Execute();
  frame->ebMus_Gyart->SetText("Zéta II");
  frame->ebHTelep->SetText("Új Hitelváros");
  frame->cbMuf->SetItemIndex(-1);
  frame->aSave->Execute();
  ASSERT_TRUE(Boxes().empty());
  EXPECT_FALSE(frame->Editing());
  const auto rows =
      station.Rows("NOXKNAPLO", "MUSZER", {"MUS_ID", "MUS_GYART", "MUF_ID", "MUS_HIT_CIM", "MUS_WEB_LOGIN_NAME"});
  ASSERT_EQ(3u, rows.size());
  bool seen = false;
  for (const auto& r : rows)
    if (r[0] == "00000000000000000000011") {
      seen = true;
      EXPECT_EQ("Zéta II", r[1]);
      EXPECT_EQ("00000000000000000000001", r[2]) << "no kind chosen keeps the stored one";
      EXPECT_EQ("00000000000000000000101", r[3]);
      EXPECT_EQ("zeta-login", r[4]);
    }
  EXPECT_TRUE(seen);
  EXPECT_EQ(5u, station.Count("NOXKALAP", "CIMEK"));
  for (const auto& a : station.Rows("NOXKALAP", "CIMEK", {"CIM_ID", "CIM_TELEPULES"}))
    if (a[0] == "00000000000000000000101") {
      EXPECT_EQ("Új Hitelváros", a[1]);
    }
}

TEST_F(Register, AnInstrumentWhoseFirmRowVanishedIsNotSaved) {
  frame->Init(false);
  frame->aLast->Execute();
  {
    DbDescription alap = static_cast<const DbDescMap&>(station.reader)["NOXKALAP"];
    RdmTable cimek(alap, "CIMEK");
    cimek["CIM_ID"] = std::string("00000000000000000000102");
    ASSERT_TRUE(cimek.Find("CIM_ID"));
    ASSERT_TRUE(cimek.Delete(true));
  }
  frame->aModify->Execute();
  frame->ebMus_Gyart->SetText("Zéta II");
  frame->ebHTelep->SetText("Más");
  frame->aSave->Execute();
  EXPECT_TRUE(Boxes().empty()) << "no message";
  EXPECT_TRUE(frame->Editing());
  EXPECT_EQ("Zéta II", frame->ebMus_Gyart->Text());
  for (const auto& r : station.Rows("NOXKNAPLO", "MUSZER", {"MUS_GYART"})) EXPECT_NE("Zéta II", r[0]);
  for (const auto& a : station.Rows("NOXKALAP", "CIMEK", {"CIM_TELEPULES"})) EXPECT_NE("Más", a[0]);
}

TEST_F(Register, SavingAModifiedInstrumentWithNoRowSelectedSaysSo) {
  frame->Init(false);
  frame->aLast->Execute();
  frame->aModify->Execute();
  frame->lvItems->SetItemIndex(-1);
  frame->ebMus_Gyart->SetText("Sehol");
  frame->aSave->Execute();
  EXPECT_EQ(std::vector<std::string>{"Nincs kiválasztott műszer!"}, Boxes());
  EXPECT_TRUE(frame->Editing());
  for (const auto& r : station.Rows("NOXKNAPLO", "MUSZER", {"MUS_GYART"})) EXPECT_NE("Sehol", r[0]);
}

// Every write of the save failing in turn (the commit among them): nothing or everything is
// stored, a failed save keeps editing with the typed values and gives no counter value away.
TEST_F(Register, SlowEveryFailingWriteLeavesAllOrNothing) {
  frame->Init(false);
  TypeNewInstrument();
  const long muszerCounter = station.Counter("NOXKNAPLO", "MUSZER");
  const long cimekCounter = station.Counter("NOXKALAP", "CIMEK");
  qeltest::FailureLoop loop;
  loop.failNth = [&](int nth) { registertest::FailNthWrite(station.connection, nth, 10009); };
  loop.operation = [&] {
    frame->aSave->Execute();
    return !frame->Editing();
  };
  loop.check = [&](bool completed, int) {
    const size_t instruments = station.Count("NOXKNAPLO", "MUSZER");
    const size_t addresses = station.Count("NOXKALAP", "CIMEK");
    if (completed) {
      EXPECT_EQ(4u, instruments);
      EXPECT_EQ(7u, addresses);
      EXPECT_EQ(muszerCounter < 0 ? 2 : muszerCounter + 1, station.Counter("NOXKNAPLO", "MUSZER"));
      return;
    }
    EXPECT_EQ(3u, instruments);
    EXPECT_EQ(5u, addresses);
    EXPECT_EQ(muszerCounter, station.Counter("NOXKNAPLO", "MUSZER"));
    EXPECT_EQ(cimekCounter, station.Counter("NOXKALAP", "CIMEK"));
    EXPECT_TRUE(frame->Editing());
    EXPECT_EQ("Omega", frame->ebMus_Gyart->Text());
    Boxes();
  };
  EXPECT_GT(loop.Run(), 3);
}

}  // namespace
