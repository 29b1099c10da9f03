// The save of an issued certificate under faults: every write of a save on proof sheet B100
// failing in turn leaves all of it or none in a sound station file, and a workplace killed in
// the middle of its save leaves no partial certificate and frees the sheet.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "ChildProcess.h"
#include "FailSwitch.h"
#include "FailureLoop.h"
#include "InfoWindows.h"
#include "OtherWorkplace.h"
#include "PageStation.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "SavePage.h"

namespace issuing_save_faults {

using issuing_page::Field;
using issuing_page::PageStation;
using issuing_save::All;
using issuing_save::kB100;
using namespace issuing_save::rows;

class SaveFaults : public PageStation {
protected:
  void SetUp() override {
    PageStation::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(0, issuing_save::AddSaveStock(Db()));
  }
  // The rows of one certificate's save and whether its record was completed.
  struct Counts {
    size_t measured, factory, visual, links, heads, descriptors;
    int32_t odometer;
  };
  Counts Count() {
    Tanusitvany t{};
    issuing_save::Put(t.TAN_ID, kB100);
    EXPECT_EQ(0, Db().FindRec(22, t, Tanusitvany::kRecNo, Tanusitvany::Fld::TAN_ID));
    return {All<Meresi>(Db(), 22).size(),
            All<Gyari>(Db(), 22).size(),
            All<Szubj>(Db(), 22).size(),
            All<Link>(Db(), 23).size(),
            All<Head>(Db(), 22).size(),
            All<Leiro>(Db(), 23).size(),
            t.TAN_KILOMETER};
  }
  // Every row of the certificate's save went in and its record was completed, or nothing of it.
  void ExpectSaved(const Counts& before, bool completed, const std::string& note = {}) {
    const Counts now = Count();
    EXPECT_EQ(before.measured + (completed ? 6 : 0), now.measured) << note;
    EXPECT_EQ(before.factory + (completed ? 6 : 0), now.factory) << note;
    EXPECT_EQ(before.visual + (completed ? 3 : 0), now.visual) << note;
    EXPECT_EQ(before.links + (completed ? 2 : 0), now.links) << note;
    EXPECT_EQ(before.heads + (completed ? 1 : 0), now.heads) << note;
    EXPECT_EQ(before.descriptors + (completed ? 2 : 0), now.descriptors) << note;
    EXPECT_EQ(completed ? 123456 : 0, now.odometer) << note;
  }
  issuing_save::Recorder recorder;
};

TEST_F(SaveFaults, EveryFailingWriteLeavesAllOfTheSaveOrNone) {
  dm->SetServices(issuing_save::RecordingServices(shared.get(), recorder));
  Find("V1");
  ASSERT_TRUE(Choose(frame->cbNaplo, "B0001"));
  issuing_save::FillPage(dm, frame.get(), 5);
  const Counts before = Count();
  qeltest::FailureLoop loop;
  loop.failNth = qeltest::WriteFailSwitch(connection);
  loop.operation = [&] {
    infos.clear();
    shared->UnsavedData = true;
    return dm->Save() == 0;
  };
  loop.check = [&](bool completed, int failed) {
    EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", station.File()})) << "write " << failed;
    EXPECT_EQ(0, Db().Depth());
    EXPECT_FALSE(Db().IsDisabled());
    ExpectSaved(before, completed, "write " + std::to_string(failed));
    EXPECT_EQ(!completed, shared->UnsavedData);
    EXPECT_EQ(completed ? "" : "B100", dm->FoglaltIglap);
    EXPECT_EQ(completed, infos.empty()) << "write " << failed;
  };
  EXPECT_LE(30, loop.Run());
}

TEST_F(SaveFaults, AnIdentifierThatCannotBeDrawnStopsTheSaveAndAppendsNothing) {
  dm->SetServices(issuing_save::RecordingServices(shared.get(), recorder));
  Find("V1");
  ASSERT_TRUE(Choose(frame->cbNaplo, "B0001"));
  issuing_save::FillPage(dm, frame.get(), 5);
  const Counts before = Count();
  // The measured-value counter at its last value: its next draw is refused.
  dbs::noxknaplo::NOXKNAPLOSYS counter{};
  issuing_save::Put(counter.TABLE_NAME, "10035");
  const int found = Db().FindRec(22, counter, counter.kRecNo, dbs::noxknaplo::NOXKNAPLOSYS::Fld::TABLE_NAME);
  ASSERT_TRUE(found == 0 || found == 10002) << found;
  counter.NEXTID = 999999999;
  ASSERT_EQ(0, Db().BeginTransaction());
  ASSERT_EQ(0, found == 0 ? Db().ModRec(22, counter, counter.kRecNo, dbs::noxknaplo::NOXKNAPLOSYS::Fld::TABLE_NAME)
                          : Db().NewRec(22, counter, counter.kRecNo));
  ASSERT_EQ(0, Db().EndTransaction(true));
  infos.clear();
  shared->UnsavedData = true;
  EXPECT_EQ(10002, dm->Save());
  EXPECT_EQ(0, Db().Depth());
  EXPECT_FALSE(Db().IsDisabled());
  ExpectSaved(before, false);
  EXPECT_TRUE(shared->UnsavedData);
}

// Another workplace saving B100 with its bill stopped inside the transaction: says 'B' there
// and waits to be killed.
int SaveUntilKilled(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  TdmShared shared;
  if (const int failed = qeltest::OpenOtherWorkplace(args[0], shared, issuing_page::LeapDayClock); failed != 0)
    return failed;
  shared.GetDbDescMap().OpenAllTablespaces();
  TdmKdb catalogue(&shared);
  catalogue.Init(true);
  TdmRaktar stock(&shared);
  TTanusitvanyBase::SetVehiclePicker([](int, std::string& id) {
    id = "V1";
    return 1;
  });
  qeltest::InfoWindowCloser closer;
  closer.Start([](TfrmInfoWin&) {});
  TfraTanusitvanyKiadas frame(nullptr, &shared);
  TdmTanusitvanyKiadas* dm = frame.Module();
  dm->SetRightCheck([](long) { return true; });
  dm->SetCatalogue(&catalogue);
  dm->SetStock(&stock);
  issuing_save::Recorder recorder;
  recorder.duringBilling = [&self] {
    self.Send('B');
    self.Receive();
    _exit(5);
  };
  dm->SetServices(issuing_save::RecordingServices(&shared, recorder));
  if (dm->Refresh(true) != 0 || dm->Refresh(false) != 0) return 4;
  dm->aRendszamKeresExecute();
  vcl::TComboBox* logs = frame.cbNaplo;
  for (int i = 0; i < logs->ItemCount(); ++i)
    if (logs->ItemText(i) == "B0001") logs->SetItemIndex(i);
  dm->cbNaploChange();
  if (dm->FoglaltIglap != "B100") return 6;
  issuing_save::FillPage(dm, &frame, 5);
  dm->aNyomtatExecute();
  return 7;
}
const bool kSaveUntilKilled = qeltest::RegisterChildRole("save-until-killed", SaveUntilKilled);

TEST_F(SaveFaults, AWorkplaceKilledInTheMiddleOfItsSaveLeavesNoPartialCertificate) {
  const Counts before = Count();
  qeltest::ChildProcess child("save-until-killed", {station.File()});
  ASSERT_EQ('B', child.Receive()) << child.Wait();
  child.Kill();
  EXPECT_EQ(128 + SIGKILL, child.Wait());
  EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", station.File()}));
  ExpectSaved(before, false);
  // The dead workplace's sheet lock is taken over.
  std::string holder;
  EXPECT_EQ(0, dm->Context->LockSheetCertificate("B100", holder));
}

}  // namespace issuing_save_faults
