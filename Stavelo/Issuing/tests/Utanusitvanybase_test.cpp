// The certificate context against seeded vehicles, owners, code rows, partners and employees:
// loads with their buffers, the vehicle choice through a scripted search, the person checks,
// the site partner, the measurement items and the normalisation of a grid cell.
#include "FieldText.h"
#include "OtherWorkplace.h"
#include "Utanusitvanybase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "ChildProcess.h"
#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "QelTest.h"
#include "QelUtils/QelExcept.h"
#include "RunTool.h"
#include "SharedOnStation.h"
#include "TableRows.h"
#include "TdmShared.h"
#include "TestStation.h"
#include "TfrmInfoWin.h"
#include "UserStation.h"
#include "Vcl/MessageBox.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

namespace {

using fieldtext::Text;
using ids::Code;

// Counts the hook's calls.
class CountingContext : public TTanusitvanyBase {
public:
  using TTanusitvanyBase::TTanusitvanyBase;
  // The base class calls this hook after a load that succeeded. The override adds to the count and
  // does nothing else, so tests can tell a completed load from one that stopped with an error.
  void AfterRecordsLoaded() override { ++hooks; }
  int hooks = 0;
};

// Each test gets a newly seeded station of its own, so rows it writes do not reach the next one.
// Employees D3 and D4 and partner P0 are flagged as deleted before the test body runs, and several
// expected values rest on that.
class Context : public ::testing::Test {
protected:
  void SetUp() override {
    vcl::MessageBoxService::Instance().Reset();
    std::vector<std::string> seeds;
    // One seed file for each database opened below. In the calls of these tests, 21 holds partners
    // and employees, 22 logs, counters and certificates, and 23 stock.
    for (const char* name : {"NOXKNAPLO.context.seed", "NOXKALAP.context.seed", "NOXKRAKT.context.seed"})
      seeds.push_back(std::string(ISSUING_TEST_SEEDS) + "/" + name);
    int32_t connection = 0;
    ASSERT_NO_FATAL_FAILURE(qeltest::OpenSharedOnStation(station, seeds, {21, 22, 23}, shared, connection));
    DbHandler& db = *shared->GetDbHandler();
    for (const char* id : {"D3", "D4"}) {
      // Starting from a zeroed record, only the key is set. FindRec fills in the other columns, so
      // the ModRec that follows writes the row back with nothing but the deleted flag changed.
      // Calling ModRec without the find would write zeros over the rest.
      TTanusitvanyBase::Dolgozo rec{};
      std::strcpy(rec.DOL_ID, id);
      ASSERT_EQ(0, db.FindRec(21, rec, rec.kRecNo, TTanusitvanyBase::Dolgozo::Fld::DOL_ID));
      rec.DOL_TOROLT = 1;
      ASSERT_EQ(0, db.ModRec(21, rec, rec.kRecNo, TTanusitvanyBase::Dolgozo::Fld::DOL_ID));
    }
    MarkPartnerDeleted("P0");
    // Made last, since it works through the raw pointer of the shared module, whose databases must
    // be open by then.
    context = std::make_unique<CountingContext>(shared.get());
  }
  void MarkPartnerDeleted(const char* id) {
    TTanusitvanyBase::Partner rec{};
    std::strcpy(rec.PAR_ID, id);
    DbHandler& db = *shared->GetDbHandler();
    ASSERT_EQ(0, db.FindRec(21, rec, rec.kRecNo, TTanusitvanyBase::Partner::Fld::PAR_ID));
    rec.PAR_TOROLT = 1;
    ASSERT_EQ(0, db.ModRec(21, rec, rec.kRecNo, TTanusitvanyBase::Partner::Fld::PAR_ID));
  }
  // The server clock and the vehicle picker are set through static functions and would outlast the
  // test. The picker of one test also captures locals by reference, so leaving it set would leave
  // dangling references. The context goes before the shared module it points to.
  void TearDown() override {
    DbHandler::SetServerClock(nullptr);
    TTanusitvanyBase::SetVehiclePicker(nullptr);
    context.reset();
    vcl::MessageBoxService::Instance().Reset();
  }
  static const std::vector<vcl::MessageBoxRecord>& Boxes() { return vcl::MessageBoxService::Instance().Records(); }
  DbHandler& Db() { return *shared->GetDbHandler(); }
  // The kind has to be the database that holds the table of T, for example 22 for Naplo and 21 for
  // Partner.
  template <typename T>
  std::vector<T> All(int kind) {
    return qeltest::AllRows<T>(Db(), kind);
  }
  // Takes a pointer to a 24-byte text member, so a value may have at most 23 characters plus its
  // terminator. The partner row has to exist already.
  void SetPartnerText(const char* id, char (TTanusitvanyBase::Partner::*field)[24], const char* value) {
    TTanusitvanyBase::Partner rec{};
    std::strcpy(rec.PAR_ID, id);
    ASSERT_EQ(0, Db().FindRec(21, rec, rec.kRecNo, TTanusitvanyBase::Partner::Fld::PAR_ID));
    // Clears the whole field first. strcpy alone would leave the tail of a longer old value behind
    // the new terminator, and that tail would be stored with the row.
    std::memset(rec.*field, 0, sizeof(rec.*field));
    std::strcpy(rec.*field, value);
    ASSERT_EQ(0, Db().ModRec(21, rec, rec.kRecNo, TTanusitvanyBase::Partner::Fld::PAR_ID));
  }

  // Members are destroyed in reverse order, so the context and the shared module are gone before
  // the station they work on.
  clitest::UserStation station;
  std::unique_ptr<TdmShared> shared;
  std::unique_ptr<CountingContext> context;
};

TEST_F(Context, VehicleLoadsGiveTheirResultRegistrationNumberAndBuffers) {
  // What one load must leave behind. For a load that fails, the owner columns name the data of V1,
  // which is loaded before each case.
  struct Case {
    const char* name;
    const char* vehicle;
    int rc;
    const char* plate;
    const char* owner;    // UF_NEV after the load
    const char* ownerId;  // UF_ID after the load
    const char* address;  // CIM_KOZTER after the load
    bool hook;
  };
  // V2 shows how far a failing load gets: its plate NOL001 is already in place when the missing
  // owner link stops it with 10002, while owner and address are still those of V1. V3 and V4
  // succeed with gaps, and there the buffers of the missing rows are emptied so that nothing of V1
  // shines through.
  const std::vector<Case> cases = {
      {"a complete vehicle", "V1", 0, "ABC123", "Első Ügyfél", "U1", "Fő utca", true},
      {"no vehicle of that id", "V9", 10002, "V9-keeps", "Első Ügyfél", "U1", "Fő utca", false},
      {"no open owner link", "V2", 10002, "NOL001", "Első Ügyfél", "U1", "Fő utca", false},
      {"the owner row is missing: emptied, the id stays", "V3", 0, "NOU003", "", "U9", "", true},
      {"the owner's address is missing: emptied", "V4", 0, "NOC004", "Cím nélküli", "U4", "", true},
      {"the usage row is missing", "V5", 10002, "NOS005", "Első Ügyfél", "U1", "Fő utca", false},
      {"the fuel has no proof-sheet type", "V6", 10002, "NOF006", "Első Ügyfél", "U1", "Fő utca", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the complete vehicle, so what a failed load leaves is visible.
    ASSERT_EQ(0, context->LoadVehicle("V1"));
    // Reset after loading V1, because that load has itself called the hook once.
    context->hooks = 0;
    vcl::MessageBoxService::Instance().Reset();
    EXPECT_EQ(c.rc, context->LoadVehicle(c.vehicle));
    // A vehicle that is not there leaves the previous plate.
    EXPECT_EQ(std::string(c.plate) == "V9-keeps" ? "ABC123" : c.plate, context->Rendszam);
    EXPECT_EQ(c.owner, Text(context->Ugyfel_.UF_NEV));
    EXPECT_EQ(c.ownerId, Text(context->Ugyfel_.UF_ID));
    EXPECT_EQ(c.address, Text(context->UgyfelCim.CIM_KOZTER));
    EXPECT_EQ(c.hook ? 1 : 0, context->hooks);
    // Of all the failing loads only V6 tells the user something. The others report through the
    // return code alone, so their caller has to check it.
    EXPECT_EQ(std::string(c.vehicle) == "V6" ? 1u : 0u, Boxes().size());
  }
  // The last case left the context half loaded with V6, so V1 is loaded again before its code rows
  // are compared.
  ASSERT_EQ(0, context->LoadVehicle("V1"));
  EXPECT_EQ(Code(1), context->IglapTipus);
  EXPECT_EQ("Benzin", Text(context->Hajtoanyag_.HA_NEV));
  EXPECT_EQ("Injektoros", Text(context->MotorkivKeverek.MKK_NEV));
  EXPECT_EQ("EURO 4", Text(context->Osztaly_.KVO_NEV));
  EXPECT_EQ("Magán", Text(context->SzolgHasz.SZH_NEV));
  EXPECT_EQ("Személygépkocsi", Text(context->GepjFajta.GJF_NEV));
  EXPECT_EQ("L1", Text(context->GepjUgyfel.GJUF_ID));
}

TEST_F(Context, AFuelWithoutProofSheetTypeShowsItsMessage) {
  EXPECT_EQ(10002, context->LoadVehicle("V6"));
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("Üzemanyag kiválasztás", Boxes()[0].caption);
  EXPECT_EQ("Üzemanyag típusa nem meghatározható!", Boxes()[0].text);
  // The flags also carry the button bits, so the mask leaves only the icon to compare.
  EXPECT_EQ(vcl::MB_ICONERROR, Boxes()[0].flags & vcl::MB_ICONMASK);
}

// A result of 1 means a vehicle was chosen and accepted, and 2 means there is none to work with.
TEST_F(Context, ChoosingAVehicleLoadsItAndChecksItsClassification) {
  struct Case {
    const char* name;
    int dialog;
    const char* picked;
    int result;
    size_t boxes;
    const char* plate;
  };
  // V7 is the case to remember: the dialog accepts it and its data loads, yet the missing validity
  // connection turns the result into 2. Plate and chosen id stay set all the same, so a result of
  // 2 does not mean that the context is untouched.
  const std::vector<Case> cases = {
      {"cancelled", 2, "V1", 2, 0, ""},
      {"accepted", 1, "V1", 1, 0, "ABC123"},
      {"refused: no validity connection for its class", 1, "V7", 2, 1, "NOK007"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::MessageBoxService::Instance().Reset();
    // A new context for each case, otherwise the plate and classification name of the accepted V1
    // would still be there when V7 is refused.
    context = std::make_unique<CountingContext>(shared.get());
    int askedKey = 0;
    // The lambda refers to locals of this round. It is replaced at the start of the next round and
    // removed in TearDown.
    TTanusitvanyBase::SetVehiclePicker([&](int key, std::string& id) {
      askedKey = key;
      // The id is written only when the dialog is accepted. The cancelled case therefore also
      // proves that no vehicle was taken from it.
      if (c.dialog == 1) id = c.picked;
      return c.dialog;
    });
    EXPECT_EQ(c.result, context->ChooseVehicle(28014));
    EXPECT_EQ(28014, askedKey);
    EXPECT_EQ(c.plate, context->Rendszam);
    EXPECT_EQ(c.dialog == 1 ? c.picked : "", context->KivalasztottGepjarmu);
    ASSERT_EQ(c.boxes, Boxes().size());
    if (c.boxes == 1) {
      EXPECT_EQ("Hiba!", Boxes()[0].caption);
      EXPECT_EQ("A gépjármű adatai nincsenek megfelelően kitöltve!", Boxes()[0].text);
    }
    EXPECT_EQ(c.result == 1 ? "Zárt rendszerű" : "", context->BesorolasNev);
  }
}

TEST_F(Context, ClerkAndIssuerChecksFollowTypeAndDeletion) {
  struct Case {
    const char* employee;
    // True means that the employee may not act in that role. D2 is a clerk, so clerkUnfit is false
    // and issuerUnfit true.
    bool clerkUnfit, issuerUnfit;
  };
  const std::vector<Case> cases = {
      {"D1", true, false},  // issuer
      {"D2", false, true},  // clerk
      {"D3", true, true},   // deleted clerk
      {"D4", true, true},   // deleted issuer
      {"D9", true, true},   // nobody
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.employee);
    EXPECT_EQ(c.clerkUnfit, context->CheckClerk(c.employee));
    EXPECT_EQ(c.issuerUnfit, context->CheckIssuer(c.employee));
  }
  EXPECT_EQ(0, context->hooks) << "the checks run without the hook";

  ASSERT_EQ(0, context->LoadClerk("D2"));
  ASSERT_EQ(0, context->LoadIssuer("D1"));
  EXPECT_EQ(2, context->hooks);
  // A load that fails returns 10002 and leaves the count at 2.
  EXPECT_EQ(10002, context->LoadClerk("D9"));
  EXPECT_EQ(2, context->hooks);
  ASSERT_EQ(0, context->LoadClerk("D2"));
  // CheckPersons returns nothing: its effect is on the two person buffers. Here both employees are
  // fit, so both buffers must survive.
  context->CheckPersons();
  EXPECT_EQ("D2", Text(context->Ugyintezo.DOL_ID));
  EXPECT_EQ("D1", Text(context->Tanusitvanyado.DOL_ID));
  // Loading a deleted issuer succeeds, since the load does not look at the deleted flag. Only
  // CheckPersons throws D4 out, and it leaves the fit clerk D2 alone.
  ASSERT_EQ(0, context->LoadIssuer("D4"));
  context->CheckPersons();
  EXPECT_EQ("D2", Text(context->Ugyintezo.DOL_ID));
  EXPECT_EQ("", Text(context->Tanusitvanyado.DOL_ID));
  EXPECT_EQ("", Text(context->Tanusitvanyado.DOL_NEV)) << "the whole buffer is cleared";
}

TEST_F(Context, TheSitePartnerIsTheFirstNotDeleted) {
  TTanusitvanyBase::Partner site{};
  // A leftover name in the caller's record shows that LoadPartners replaces what it is handed.
  std::strcpy(site.PAR_NEV, "old");
  // P0 was flagged as deleted in SetUp, so the search passes over it and ends at P1.
  ASSERT_EQ(0, context->LoadPartners(site));
  EXPECT_EQ("P1", Text(site.PAR_ID));
  EXPECT_EQ("Új telephely", Text(site.PAR_NEV));

  // With every site partner deleted only the type stays.
  MarkPartnerDeleted("P1");
  // Finding no usable partner still returns 0. A caller has to look at PAR_ID, which is empty
  // then, while PAT_ID keeps the type searched for.
  ASSERT_EQ(0, context->LoadPartners(site));
  EXPECT_EQ("", Text(site.PAR_ID));
  EXPECT_EQ(Code(1), Text(site.PAT_ID));

  // The station's own load still gives P0 and its address as Telephely although P0 is flagged as
  // deleted, unlike LoadPartners just above.
  ASSERT_EQ(0, context->LoadStationPartners());
  EXPECT_EQ("Vizsgáló állomás", Text(context->Allomas.PAR_NEV));
  EXPECT_EQ("Állomás tér", Text(context->AllomasCim.CIM_KOZTER));
  EXPECT_EQ("P0", Text(context->Telephely.PAR_ID));
  EXPECT_EQ("Telep utca", Text(context->TelephelyCim.CIM_KOZTER));
}

TEST_F(Context, ALogNumberThatIsNotThereEmptiesTheLogBuffer) {
  ASSERT_EQ(0, context->FindLogByNumber("2024/00001"));
  EXPECT_EQ("N1", Text(context->Naplo_.NAP_ID));
  // A number that is not found is no error either: the result is 0 and the empty NAP_ID is the
  // sign. NAP_SZAM keeps the number that was asked for.
  ASSERT_EQ(0, context->FindLogByNumber("2024/99999"));
  EXPECT_EQ("", Text(context->Naplo_.NAP_ID));
  EXPECT_EQ("", Text(context->Naplo_.NAA_ID));
  EXPECT_EQ("2024/99999", Text(context->Naplo_.NAP_SZAM));
}

// 2008-06-15 12:00:00 UTC.
constexpr uint32_t k2008 = 1213531200;
// Noon UTC keeps the date at 15 June in time zones up to nearly twelve hours either way, so tests
// expecting 20080615 or a number ending in 08 do not hang on the zone of the machine.
int Clock2008(int32_t, uint32_t* seconds) {
  *seconds = k2008;
  return 0;
}

// A log number ends in the sequence and the two-digit year: sequence 7 in 2008 gives a number
// ending in 708.
TEST_F(Context, ReplacementLogsAreNumberedFromTheCounterAndTheStation) {
  using Naplo = TTanusitvanyBase::Naplo;
  using Inc = TTanusitvanyBase::Naplo_inc;
  DbHandler::SetServerClock(Clock2008);
  struct Case {
    const char* name;
    // The counter row holds the next sequence to give out, not the last one used: with 7 stored,
    // the new log gets 7 and the row moves on to 8.
    int32_t counter;      // 0: no counter row
    const char* lastLog;  // a settled replacement log already there, or ""
    const char* siteNumber;
    const char* county;  // MEK_ID of the station
    int rc;
    const char* number;
    int32_t counterAfter;  // 0: no counter row
    size_t boxes;
  };
  // The year of the last log decides whether the sequence goes on. After a log ending in 608 the
  // stored 7 is used. After one ending in 607, a log of 2007, the 7 is dropped, the new log gets 1
  // and the counter becomes 2.
  const std::vector<Case> cases = {
      {"the first replacement log ever", 0, "", "1", "M5", 0, "P0501231000108", 2, 0},
      {"sequence 7 in 2008", 7, "P0501231000608", "1", "M5", 0, "P0501231000708", 8, 0},
      {"a new year starts again from 1", 7, "P0501231000607", "1", "M5", 0, "P0501231000108", 2, 0},
      {"a two-digit site is refused, not cut", 7, "P0501231000608", "12", "M5", 2040, "", 7, 1},
      {"a station without county", 0, "", "1", "M9", 10002, "", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::MessageBoxService::Instance().Reset();
    // Each case runs in a level of its own that the test rolls back.
    ASSERT_EQ(0, Db().BeginTransaction("Case"));
    // Emptying the county of the site leaves the one set on P2 below as the county that differs
    // between the cases.
    SetPartnerText("P0", &TTanusitvanyBase::Partner::MEK_ID, "");
    {
      TTanusitvanyBase::Partner rec{};
      std::strcpy(rec.PAR_ID, "P0");
      ASSERT_EQ(0, Db().FindRec(21, rec, rec.kRecNo, TTanusitvanyBase::Partner::Fld::PAR_ID));
      // Zeroed for the same reason as in SetPartnerText: site numbers of different lengths are
      // written over each other.
      std::memset(rec.PAR_AZONOSITO, 0, sizeof rec.PAR_AZONOSITO);
      std::strcpy(rec.PAR_AZONOSITO, c.siteNumber);
      ASSERT_EQ(0, Db().ModRec(21, rec, rec.kRecNo, TTanusitvanyBase::Partner::Fld::PAR_ID));
    }
    SetPartnerText("P2", &TTanusitvanyBase::Partner::MEK_ID, c.county);
    // A counter of 0 writes no row at all, so the call has to create one. It then starts at 1 and
    // is left at 2.
    if (c.counter != 0) {
      Inc inc{};
      std::strcpy(inc.NAI_ID, "I3");
      std::strcpy(inc.NAT_ID, Code(3).c_str());
      inc.NAI_ERTEK = c.counter;
      ASSERT_EQ(0, Db().NewRec(22, inc, inc.kRecNo));
    }
    if (*c.lastLog != 0) {
      Naplo old{};
      std::strcpy(old.NAP_ID, "OLD");
      std::strcpy(old.NAT_ID, Code(3).c_str());
      // Code(2) marks the old log as settled. With the open state Code(1), the call would hand
      // back this log instead of numbering a new one.
      std::strcpy(old.NAA_ID, Code(2).c_str());
      std::strcpy(old.NAP_SZAM, c.lastLog);
      ASSERT_EQ(0, Db().NewRec(22, old, old.kRecNo));
    }
    // Counted after the old log was added, so the difference seen later is the new log alone.
    const size_t logsBefore = All<Naplo>(22).size();
    Naplo log{};
    EXPECT_EQ(c.rc, context->EnsureReplacementLog(log));
    // The test's own level must still be the only one open, after a refusal as well as after a
    // success. A level left open would make the EndTransaction below close the wrong one.
    EXPECT_EQ(1, Db().Depth());
    const auto logs = All<Naplo>(22);
    if (c.rc == 0) {
      EXPECT_EQ(c.number, Text(log.NAP_SZAM));
      EXPECT_EQ(Code(3), Text(log.NAT_ID));
      EXPECT_EQ(Code(1), Text(log.NAA_ID));
      EXPECT_EQ(23u, Text(log.NAP_ID).size());
      EXPECT_EQ(logsBefore + 1, logs.size());
    }
    // Read before the rollback below, which takes the counter row or its increment away again. 0
    // stands for no row.
    int32_t counterAfter = 0;
    for (const Inc& i : All<Inc>(22))
      if (Text(i.NAT_ID) == Code(3)) counterAfter = i.NAI_ERTEK;
    // The boxes wait for the end of the case's level.
    EXPECT_TRUE(Boxes().empty());
    // The case is rolled back, yet its message still appears, so a refusal reaches the user
    // whatever happens to the data.
    EXPECT_EQ(0, Db().EndTransaction(false));
    ASSERT_EQ(c.boxes, Boxes().size());
    if (c.rc == 2040) {
      EXPECT_EQ("Pótló napló", Boxes()[0].caption);
      EXPECT_EQ("Hibás mezőméret!", Boxes()[0].text);
      EXPECT_EQ(vcl::MB_OK | vcl::MB_ICONERROR, Boxes()[0].flags);
    }
    if (c.rc == 10002) {
      EXPECT_EQ("Felülvizsgálóhelyhez megyekód nincs megadva!", Boxes()[0].text);
    }
    // The counter is compared after a success only. What a refusal leaves behind is checked in the
    // next test, where no outer level is open.
    if (c.rc == 0) {
      EXPECT_EQ(c.counterAfter, counterAfter);
    }
  }
}

// Outside any other level: a refused log leaves no log, counter row or increment.
TEST_F(Context, ARefusedReplacementLogLeavesNoLogCounterRowOrIncrement) {
  DbHandler::SetServerClock(Clock2008);
  // The order matters little, but both rounds share one station: the second has to put the site
  // number back to "1", or the "12" of the first would still be stored.
  for (const bool twoDigitSite : {true, false}) {
    SCOPED_TRACE(twoDigitSite ? "a two-digit site" : "a station without county");
    vcl::MessageBoxService::Instance().Reset();
    if (twoDigitSite) {
      TTanusitvanyBase::Partner rec{};
      std::strcpy(rec.PAR_ID, "P0");
      ASSERT_EQ(0, Db().FindRec(21, rec, rec.kRecNo, TTanusitvanyBase::Partner::Fld::PAR_ID));
      std::strcpy(rec.PAR_AZONOSITO, "12");
      ASSERT_EQ(0, Db().ModRec(21, rec, rec.kRecNo, TTanusitvanyBase::Partner::Fld::PAR_ID));
    } else {
      TTanusitvanyBase::Partner rec{};
      std::strcpy(rec.PAR_ID, "P0");
      ASSERT_EQ(0, Db().FindRec(21, rec, rec.kRecNo, TTanusitvanyBase::Partner::Fld::PAR_ID));
      std::strcpy(rec.PAR_AZONOSITO, "1");
      ASSERT_EQ(0, Db().ModRec(21, rec, rec.kRecNo, TTanusitvanyBase::Partner::Fld::PAR_ID));
      SetPartnerText("P2", &TTanusitvanyBase::Partner::MEK_ID, "M9");
    }
    const size_t logs = All<TTanusitvanyBase::Naplo>(22).size();
    TTanusitvanyBase::Naplo log{};
    EXPECT_EQ(twoDigitSite ? 2040 : 10002, context->EnsureReplacementLog(log));
    // With no level around it, the call has to close whatever it opened itself, so the depth is
    // back at 0.
    EXPECT_EQ(0, Db().Depth());
    EXPECT_EQ(logs, All<TTanusitvanyBase::Naplo>(22).size());
    // The station starts without a counter row, so an empty table proves that the row needed for
    // numbering was not left behind.
    EXPECT_TRUE(All<TTanusitvanyBase::Naplo_inc>(22).empty());
    EXPECT_EQ(1u, Boxes().size());
  }
}

TEST_F(Context, AnOpenReplacementLogIsReturnedAndNothingWritten) {
  DbHandler::SetServerClock(Clock2008);
  TTanusitvanyBase::Naplo first{};
  ASSERT_EQ(0, context->EnsureReplacementLog(first));
  const auto logs = All<TTanusitvanyBase::Naplo>(22).size();
  TTanusitvanyBase::Naplo again{};
  // The log made by the first call is still open, so the second returns the same NAP_ID. The
  // counter stays at 2: only one sequence number was used.
  ASSERT_EQ(0, context->EnsureReplacementLog(again));
  EXPECT_EQ(Text(first.NAP_ID), Text(again.NAP_ID));
  EXPECT_EQ(logs, All<TTanusitvanyBase::Naplo>(22).size());
  EXPECT_EQ(2, All<TTanusitvanyBase::Naplo_inc>(22)[0].NAI_ERTEK);
}

TEST_F(Context, TheLogsStockIsItsProofSheetsOnHandInStoreFour) {
  ASSERT_EQ(0, context->FindLogByNumber("2024/00001"));
  std::vector<TTanusitvanyBase::Keszlet_Leiro> items;
  ASSERT_EQ(0, context->ListLogStockItems(items));
  std::vector<std::string> ids;
  for (const auto& i : items) ids.push_back(Text(i.KEL_ID));
  // The comparison covers the order as well as the content of the list.
  EXPECT_EQ((std::vector<std::string>{"K1", "K5", "K6"}), ids);

  // Only the id of the stock item is filled in, which is enough for the lookup. The certificate
  // found lands in the Tanusitvany_ buffer of the context.
  TTanusitvanyBase::Keszlet_Leiro sheet{};
  std::strcpy(sheet.KEL_ID, "K5");
  ASSERT_EQ(0, context->FindCertificateBySheet(sheet));
  EXPECT_EQ("ZZZVUD00000000000000002", Text(context->Tanusitvany_.TAN_ID));
  EXPECT_EQ("N1", Text(context->Tanusitvany_.NAP_ID));
}

TEST_F(Context, ASheetsCertificateIsLockedAgainstAnotherWorkplaceUntilUnlocked) {
  // A second connection on the same station plays the other workplace. Both log in as the same
  // user, so the holder's name alone cannot tell them apart and the return codes carry the proof.
  const int32_t other = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
  ASSERT_NE(0, other);
  TdmShared second;
  second.SetConnection(other);
  for (int kind : {21, 22, 23}) ASSERT_EQ(0, second.GetDbHandler()->OpenDb(kind));
  TTanusitvanyBase there(&second);
  std::string holder;
  ASSERT_EQ(0, context->LockSheetCertificate("B100", holder));
  // 10005 means that another workplace holds the lock, and holder then receives the user name to
  // show. 10002, further down, means that the sheet has no certificate to lock.
  EXPECT_EQ(10005, there.LockSheetCertificate("B100", holder));
  EXPECT_EQ(clitest::kAdminName, holder);
  EXPECT_EQ(0, there.LockSheetCertificate("D200", holder)) << "another sheet's certificate is free";
  // "b300" is a petrol sheet as a capital B would be; its certificate is the one D200 locked.
  holder.clear();
  // The lock belongs to the certificate, not to the sheet number. Two different numbers that lead
  // to one certificate therefore block each other. holder was cleared just before so that the name
  // must come from this call.
  EXPECT_EQ(10005, context->LockSheetCertificate("b300", holder));
  EXPECT_EQ(clitest::kAdminName, holder);
  EXPECT_EQ(10002, there.LockSheetCertificate("B999", holder));
  ASSERT_EQ(0, context->UnlockSheetCertificate("B100"));
  EXPECT_EQ(0, there.LockSheetCertificate("B100", holder));
}

// Another workplace: locks the certificate of sheet B100, says so and waits to be killed.
int LockAndHang(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  // Exit codes tell the parent where the child stopped: the code of the failed opening, or 4 when
  // the lock was refused. The letter is sent only once the lock is held, and the function has no
  // unlock because the parent kills it while it waits in Receive.
  TdmShared shared;
  if (const int failed = qeltest::OpenOtherWorkplace(args[0], shared); failed != 0) return failed;
  TTanusitvanyBase context(&shared);
  std::string holder;
  if (context.LockSheetCertificate("B100", holder) != 0) return 4;
  self.Send('L');
  self.Receive();
  return 0;
}
// The initialiser registers the role before main runs. The name must be the one that the test
// passes to ChildProcess.
const bool kLockAndHang = qeltest::RegisterChildRole("lock-sheet-and-hang", LockAndHang);

TEST_F(Context, ASheetLockOfAWorkplaceThatDiedIsReclaimed) {
  std::string holder;
  {
    qeltest::ChildProcess child("lock-sheet-and-hang", {station.File()});
    // Waiting for the letter makes sure that the child holds the lock before this side tries it.
    // The Wait in the message is evaluated only when the assertion fails, so a passing run does
    // not block there.
    ASSERT_EQ('L', child.Receive()) << "the child's exit status: " << child.Wait();
    EXPECT_EQ(10005, context->LockSheetCertificate("B100", holder));
    EXPECT_EQ(clitest::kAdminName, holder);
    child.Kill();
    // The process has to be gone before the next attempt, otherwise the lock could still belong to
    // a living holder.
    child.Wait();
  }
  EXPECT_EQ(0, context->LockSheetCertificate("B100", holder));
}

// Another workplace: makes the replacement log inside a transaction of its own and commits when
// told; exits 0 when it made one.
int EnsureLogAndWait(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  // The log is made inside an open transaction that stays open until the parent answers, so the
  // other side meets a log that is written but not committed. Exit codes 4, 5 and 6 stand for a
  // failed begin, log and commit.
  TdmShared shared;
  if (const int failed = qeltest::OpenOtherWorkplace(args[0], shared, Clock2008); failed != 0) return failed;
  TTanusitvanyBase context(&shared);
  if (shared.GetDbHandler()->BeginTransaction("Mentés") != 0) return 4;
  TTanusitvanyBase::Naplo log{};
  if (context.EnsureReplacementLog(log) != 0) return 5;
  self.Send('E');
  self.Receive();
  return shared.GetDbHandler()->EndTransaction(true) == 0 ? 0 : 6;
}
const bool kEnsureLogAndWait = qeltest::RegisterChildRole("ensure-log-and-wait", EnsureLogAndWait);

TEST_F(Context, TwoWorkplacesEnsuringTheReplacementLogAtOnceGetOneLog) {
  DbHandler::SetServerClock(Clock2008);
  qeltest::ChildProcess child("ensure-log-and-wait", {station.File()});
  ASSERT_EQ('E', child.Receive()) << "the child's exit status: " << child.Wait();
  // Ours waits for the other workplace's transaction, then finds its open log.
  child.Send('C');
  TTanusitvanyBase::Naplo log{};
  // The permission to commit was sent before this call. In the other order this thread would wait
  // for a transaction that the child ends only after hearing from it.
  const int rc = context->EnsureReplacementLog(log);
  EXPECT_EQ(0, child.Wait());
  EXPECT_EQ(0, rc);
  int replacementLogs = 0;
  for (const auto& l : All<TTanusitvanyBase::Naplo>(22))
    if (Text(l.NAT_ID) == Code(3)) ++replacementLogs;
  EXPECT_EQ(1, replacementLogs);
  EXPECT_EQ("P0501231000108", Text(log.NAP_SZAM));
  ASSERT_EQ(1u, All<TTanusitvanyBase::Naplo_inc>(22).size());
  // A counter of 2 shows that one sequence number was used, so this side did not number a log and
  // then drop it.
  EXPECT_EQ(2, All<TTanusitvanyBase::Naplo_inc>(22)[0].NAI_ERTEK);
}

// The information window asked for inside a level shows after its end, committed or not.
TEST_F(Context, TheInformationWindowWaitsForTheEndOfTheTransaction) {
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "after commit" : "after rollback");
    std::vector<std::string> shown;
    ASSERT_EQ(0, Db().BeginTransaction("Pótlónapló"));
    shared->ShowInfo("Tanúsítvány kiadás", "Hiba", "Nincs készleten.");
    // Closes the window once it is up, noting what it showed.
    std::function<void()> closer = [&] {
      // The pointer can be null before the window is first made, and in the second round a window
      // may exist while hidden, so both are checked.
      if (frmInfoWin == nullptr || !frmInfoWin->isVisible()) {
        QTimer::singleShot(10, closer);
        return;
      }
      shown.push_back(vcl::FromQt(frmInfoWin->windowTitle()) + "|" + vcl::FromQt(frmInfoWin->InfoCaption->text()) +
                      "|" + std::to_string(frmInfoWin->bbOk->isVisible()) +
                      std::to_string(frmInfoWin->bbYes->isVisible()));
      frmInfoWin->bbOk->click();
    };
    QTimer::singleShot(0, closer);
    // Runs the first look while the level is still open. It finds no window and schedules the next
    // look, which comes due while EndTransaction shows the window.
    QApplication::processEvents();
    EXPECT_TRUE(shown.empty()) << "nothing shows while the level is open";
    ASSERT_EQ(0, Db().EndTransaction(commit));
    // The digits are the visible states of the Ok and Yes buttons: "10" means Ok without Yes. The
    // list is complete here because EndTransaction returns only after the window was closed.
    EXPECT_EQ((std::vector<std::string>{"Tanúsítvány kiadás|Hiba|10"}), shown);
  }
  delete frmInfoWin;
}

TEST_F(Context, ACertificateIsCreatedFromTheStationAndFilledFromTheContext) {
  DbHandler::SetServerClock(Clock2008);
  // The station partners come first because CreateCertificate copies them into the new row.
  ASSERT_EQ(0, context->LoadStationPartners());
  ASSERT_EQ(0, context->CreateCertificate());
  const std::string id = context->UjTanusitvanyId;
  ASSERT_EQ(23u, id.size());
  // Kept as the starting point of the byte comparison further down: whatever filling does not
  // touch must still equal this row.
  TTanusitvanyBase::Tanusitvany created{};
  std::strcpy(created.TAN_ID, id.c_str());
  ASSERT_EQ(0, Db().FindRec(22, created, created.kRecNo, TTanusitvanyBase::Tanusitvany::Fld::TAN_ID));
  ASSERT_EQ(0, context->LoadVehicle("V1"));
  ASSERT_EQ(0, context->LoadClerk("D2"));
  ASSERT_EQ(0, context->LoadIssuer("D1"));
  // Kilometres and worksheet number come in as typed text: "123456km" is stored as the number
  // 123456. The row written is the one whose id CreateCertificate left in UjTanusitvanyId.
  ASSERT_EQ(0, context->FillCertificateRecord(Code(1), "N1", Code(3), "123456km", "77", Code(1), 20100615, "", 1));
  TTanusitvanyBase::Tanusitvany row{};
  std::strcpy(row.TAN_ID, id.c_str());
  ASSERT_EQ(0, Db().FindRec(22, row, row.kRecNo, TTanusitvanyBase::Tanusitvany::Fld::TAN_ID));
  EXPECT_EQ("Vizsgáló állomás", Text(row.TAN_FU_NEV));
  EXPECT_EQ("Állomás tér 2", Text(row.TAN_FU_KOZTERHSZ));
  EXPECT_EQ("Új telephely", Text(row.TAN_FH_NEV)) << "the first site partner not deleted";
  EXPECT_EQ("ABC123", Text(row.TAN_RENDSZAM));
  EXPECT_EQ("Modell1", Text(row.TAN_TIPUSKIVITEL));
  EXPECT_EQ("Első Ügyfél", Text(row.TAN_UF_NEV));
  EXPECT_EQ("Fő utca 1", Text(row.TAN_UF_KUZTERHSZ));
  EXPECT_EQ("U-2", Text(row.TAN_UGYINTEZO)) << "the clerk's identifier";
  EXPECT_EQ("Tanúsító Tamás", Text(row.TAN_TANADONEV));
  EXPECT_EQ(123456, row.TAN_KILOMETER);
  EXPECT_EQ(77, row.TAN_MUNKALAPSZAM);
  EXPECT_EQ(20080615, row.TAN_KIALLITAS);
  EXPECT_EQ(20100615, row.TAN_ERVENYES);
  EXPECT_EQ(k2008, row.TAN_LETREHOZAS);
  EXPECT_EQ(1, row.TAN_NYOMTATHATO);
  EXPECT_EQ(1, row.TAN_ELSOFORG);
  EXPECT_EQ("N1", Text(row.NAP_ID));
  EXPECT_EQ(Code(3), Text(row.MIN_ID));

  // The whole row, byte for byte: the created row with exactly these fields written.
  TTanusitvanyBase::Tanusitvany want = created;
  // Zeroes the field and copies the text without a terminator, so a text must be shorter than its
  // field. The zeros matter because memcmp also sees the bytes behind the text.
  auto put = [](auto& field, const std::string& text) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), text.size());
  };
  want.TAN_ELSOFORG = 1;
  put(want.IGT_ID, Code(1));
  put(want.PLASZ_ID, Code(1));
  put(want.NAP_ID, "N1");
  put(want.BES_ID, Code(3));
  put(want.MIN_ID, Code(3));
  put(want.KVO_ID, Code(4));
  put(want.HA_ID, Code(1));
  put(want.MKK_ID, Code(1));
  put(want.GJF_ID, Code(1));
  put(want.SZH_ID, Code(1));
  put(want.TAN_RENDSZAM, "ABC123");
  // An empty text here still means that the whole field must be zero bytes.
  put(want.TAN_GYARTMANY, "");
  put(want.TAN_TIPUSKOD, "");
  put(want.TAN_GYARTMANYKOD, "");
  put(want.TAN_TIPUSKIVITEL, "Modell1");
  put(want.TAN_ALVAZSZAM, "");
  put(want.TAN_MOTORSZAM, "");
  put(want.TAN_MOTORKOD, "");
  put(want.TAN_UF_NEV, "Első Ügyfél");
  put(want.TAN_UF_IRSZAM, "1111");
  put(want.TAN_UF_TELEPUL, "Budapest");
  put(want.TAN_UF_KUZTERHSZ, "Fő utca 1");
  want.TAN_KILOMETER = 123456;
  want.TAN_KIALLITAS = 20080615;
  want.TAN_ERVENYES = 20100615;
  want.TAN_LETREHOZAS = k2008;
  put(want.TAN_FH_NEV, "Új telephely");
  put(want.TAN_FH_IRSZ, "9022");
  put(want.TAN_FH_TELEPUL, "Győr");
  put(want.TAN_FH_KOZTERHSZ, "Telep utca 3");
  put(want.TAN_UGYINTEZO, "U-2");
  put(want.TAN_UGYINTEZONEV, "Ügyintéző Ügyes");
  put(want.TAN_TANADO, "T-1");
  put(want.TAN_TANADONEV, "Tanúsító Tamás");
  want.TAN_NYOMTATHATO = 1;
  want.TAN_MUNKALAPSZAM = 77;
  put(want.PPO_ID, "");
  // Ties the comparison to the record's size. A changed table layout stops the build here, so that
  // the expected fields above are looked at again.
  static_assert(sizeof want == 1911);
  EXPECT_EQ(0, std::memcmp(&want, &row, sizeof row)) << "the row differs from the golden bytes";

  // A server clock before the newest certificate refuses with the box and writes nothing.
  DbHandler::SetServerClock([](int32_t, uint32_t* seconds) {
    *seconds = k2008 - 60;
    return 0;
  });
  vcl::MessageBoxService::Instance().Reset();
  // The clock now stands 60 seconds before the creation time of the certificate filled above. The
  // arguments differ from those of the first call, so a write that slipped through would show in
  // the comparison below.
  EXPECT_EQ(10002, context->FillCertificateRecord(Code(2), "N1", Code(3), "1", "1", Code(1), 1, "", 0));
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("Rendszeridő hiba", Boxes()[0].caption);
  TTanusitvanyBase::Tanusitvany after{};
  std::strcpy(after.TAN_ID, id.c_str());
  ASSERT_EQ(0, Db().FindRec(22, after, after.kRecNo, TTanusitvanyBase::Tanusitvany::Fld::TAN_ID));
  EXPECT_EQ(0, std::memcmp(&row, &after, sizeof row)) << "nothing written";
}

TEST(ContextItems, TheNineteenItemsWithTheirMasksAndFlags) {
  // Items, masks and flags are built into the context, so this test needs no shared module or
  // database.
  TTanusitvanyBase context(nullptr);
  ASSERT_EQ(19u, context.MeresItems.size());
  // Item n sits at index n - 1.
  for (int n = 1; n <= 19; ++n) EXPECT_EQ(Code(n), context.MeresItems[n - 1].id);
  // The second argument picks the mask by grid column, counted from 0: 0 is the factory range and
  // 2 the measured value. Column 3 and the unknown item 20 both give an empty mask instead of an
  // error.
  EXPECT_EQ("a0;1;_", context.GetItemMask(Code(2), 2));
  EXPECT_EQ("0,000-0,000;1;_", context.GetItemMask(Code(9), 0));
  EXPECT_EQ("0,0;1;_", context.GetItemMask(Code(14), 1));
  EXPECT_EQ(">L<;1;_", context.GetItemMask(Code(17), 2));
  EXPECT_EQ("", context.GetItemMask(Code(9), 3));
  EXPECT_EQ("", context.GetItemMask(Code(20), 0));
  EXPECT_FALSE(context.GetItemFlag(Code(2)));
  EXPECT_FALSE(context.GetItemFlag(Code(3)));
  EXPECT_TRUE(context.GetItemFlag(Code(19)));
  // An unknown item answers false just like items 2 and 3, so false does not prove that the item
  // exists.
  EXPECT_FALSE(context.GetItemFlag(Code(20)));
  EXPECT_EQ("0000;1;_", context.FindMeasurementItem(Code(6)).valueMask);
  try {
    // Unlike the two getters, the direct lookup throws, with code 8, when the id is unknown.
    context.FindMeasurementItem("x");
    FAIL() << "an unknown item was found";
  } catch (const QelExceptBase& e) {
    EXPECT_EQ(8, e.GetCode());
  }
}

// The text keeps its length: in "1, 5" the 5 moves up to the comma and the blank goes to the end,
// giving "1,5 ".
TEST(ContextCells, NormalizingACellClosesDigitsUpToTheComma) {
  struct Case {
    const char* name;
    std::string text, mask, want;
  };
  // Gaps are not closed completely. In "1,  56" the 5 reaches the comma but the 6 moves by one
  // place only, so a blank stays between them. A letter right after the comma becomes 0, and a
  // missing digit before it is filled with 0.
  const std::vector<Case> cases = {
      {"a blank after the comma", "1, 5", "0,00;1;_", "1,5 "},
      {"nothing before the comma", " ,5 ", "0,00;1;_", "0,5 "},
      {"both halves of a range", "0,1 2-0, 5 ", "0,000-0,000;1;_", "0,12 -0,5  "},
      {"two blanks before a digit", "1,  56", "0,000;1;_", "1,5 6 "},
      {"nothing after the comma", "1,", "0,00;1;_", "1,"},
      {"a letter after the comma", "1,x", "0,00;1;_", "1,0"},
      {"a mask without a comma", " 12 ", "0000;1;_", " 12 "},
      {"a text shorter than the comma's place", "1", "0,00;1;_", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, NormalizeCellText(c.text, c.mask));
  }
}

// Column comes before row, as in SetCells.
struct GridCell {
  int col, row;
  const char* text;
};

// A grid of cols x rows with as many fixed lines on each side as asked, its cells filled.
void ShapeGrid(vcl::TStringGrid& grid, int cols, int rows, int fixed, std::initializer_list<GridCell> cells) {
  // The counts are set first so that the fixed lines and cells that follow lie inside the grid.
  grid.SetColCount(cols);
  grid.SetRowCount(rows);
  grid.SetFixedCols(fixed);
  grid.SetFixedRows(fixed);
  for (const GridCell& cell : cells) grid.SetCells(cell.col, cell.row, cell.text);
}

TEST(ContextCells, OnTheGridTheColumnChoosesTheMask) {
  TTanusitvanyBase context(nullptr);
  vcl::TStringGrid grid;
  ShapeGrid(grid, 4, 3, 1, {{1, 1, "0,1 2-0, 5 "}, {3, 1, "1,  56"}, {2, 2, "---"}});
  // NormalizeGridCell takes no position: it works on the selected cell, so column and row must be
  // set before each call.
  ASSERT_TRUE(grid.SetCol(1));
  ASSERT_TRUE(grid.SetRow(1));
  // Number cells come out in the mask's form: the factory range of item 9, one measured value.
  EXPECT_EQ("0,120-0,500", NormalizeGridCell(context, grid, Code(9)));
  ASSERT_TRUE(grid.SetCol(3));
  // Cleaning turns "1,  56" into "1,5 6 ". The grid version then drops the blanks and pads to the
  // three decimals of the item's mask, which gives "1,560".
  EXPECT_EQ("1,560", NormalizeGridCell(context, grid, Code(9)));
  ASSERT_TRUE(grid.SetCol(2));
  ASSERT_TRUE(grid.SetRow(2));
  // Dashes stand for no limit given and are not a number, so they pass through unchanged.
  EXPECT_EQ("---", NormalizeGridCell(context, grid, Code(9)));

  // Column or row 0 is the fixed cell of the grids, whatever the grid calls fixed.
  vcl::TStringGrid open;
  ShapeGrid(open, 3, 3, 0, {{0, 1, "1, 5"}, {1, 0, "1, 5"}});
  ASSERT_TRUE(open.SetRow(1));
  ASSERT_TRUE(open.SetCol(0));
  // This grid has no fixed lines and the cell does hold "1, 5", yet the answer is empty because
  // column 0 is treated as a heading.
  EXPECT_EQ("", NormalizeGridCell(context, open, Code(5)));
  ASSERT_TRUE(open.SetCol(1));
  ASSERT_TRUE(open.SetRow(0));
  EXPECT_EQ("", NormalizeGridCell(context, open, Code(5)));
}

}  // namespace
