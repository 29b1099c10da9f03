// Starting a measurement on frame 0: the checks, the test's row opened and stamped, the host's
// measuring program called with the row's id, then what it measured shown and judged; for kind
// A4 the OBD, MIL and fault-memory checks and the switch to an A3 test.
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>

#include <string>

#include "DbIds/FixedIds.h"
#include "MuszerTanRules.h"
#include "Ormidex/KvqFrames.h"
#include "Ormidex/KvqHost.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"
#include "frm_MuszerTan.h"

namespace {

constexpr const char* kObdFailed = "Nincs kommunikáció az OBD rendszerrel, ezért a mérés nem folytatható.\r\n";

bool Chosen(const vcl::TComboBox* combo) {
  return combo->isVisibleTo(combo->parentWidget()) && combo->ItemIndex() != -1;
}

std::string Field(QelMuszMap& map, const char* name) {
  std::string value;
  map.GetValue(name, &value);
  return value;
}

}  // namespace

void TfrmMuszerTan::aBeginUpdate() {
  // A combo counts by its own visibility, even inside a hidden group.
  const bool ignition = Chosen(cbVakuum) && Chosen(cbFHP);
  const bool smoke = Chosen(cbB1FustolesBes) && Chosen(cbB1SpecFord);
  aBegin->SetEnabled(TabShown(tsMuszer) && (ignition || smoke || Chosen(cbA4LambdaSzonda)));
}

void TfrmMuszerTan::aBeginExecute() {
  Guarded([this] {
    WaitCursor wait;
    std::string err;
    const bool repeated =
        !Field(FMuszMap, "BELSO_MERESAZON").empty() || !Field(FMuszMap, "BELSO_MERESAZON_GAZOS").empty();
    if (repeated) {
      PickInstrument();
      std::string noNumber;
      // Without a number the earlier measurement is still dropped.
      TakeCertificateNumber("TfrmMuszerTan::aBeginExecute", noNumber);
      if (FMuszMap.CallDropDatas(FGjId, FDolId, true, FA3Switched, &err) != 0) {
        ShowPlain(err);
        return;
      }
      FMuszMap.SetValue("MEGJEGYZES", MemoLines(mMegjegyzes), &err);
    }
    std::string text;
    if (!FMuszMap.Validate(text) || !CheckIgnitionModeAndPlace(text)) {
      ShowPlain(text);
      return;
    }
    if (kvq::Host().measure == nullptr) return;
    const std::string started = Now();
    const int opened = FMuszMap.CreateMtt(FGjId, FDolId);
    FMuszMap.SetValue("MERES_KEZDET", started, &err);
    // A row not opened, or opened but locked elsewhere, is no test to measure into.
    if (opened != 0) {
      if (opened == 20001)
        vcl::ShowMessage("A mérési tanúsítvány egyedi azonosítójának létrehozása nem sikerült.");
      else if (opened == 20002)
        vcl::ShowMessage("A mérési tanúsítvány már használatban van.");
      else
        vcl::ShowMessage("Hiba a hiba kódja:" + std::to_string(opened));
      return;
    }
    FMuszMap.SaveCarDataLimits();
    const std::string meresId = FMuszMap.GetMeresId();
    QPointer<TfrmMuszerTan> self(this);
    int result = kvq::CallMeasure(meresId.c_str());
    if (self.isNull()) return;
    std::string reason;
    if (FMuszMap.IsInstrumentUnregistered(&reason)) {
      ShowPlain(
          "A mérés nem regisztrált műszerrel történt!\r\nEllenőrizze a műszeradatokat!\r\nMérés megszakítva.\r\nHiba oka: " +
          reason);
      result = 1;
    }
    if (result == 1) {
      EditInterrupt();
      return;
    }
    FillAllGrids();
    ShowInstrumentRemarks();
    if (FTafId == ids::noxkmuszer::TAN_FAJTA::kA4 && !RunA4Checks()) return;
    if (result == 3) {
      ShowPlain("A tanúsítvány megfeleltként nem menthető. A hiba oka a megjegyzésben került rögzítésre.");
      FCanSaveAsPassed = false;
      return;
    }
    FCanSaveAsPassed = true;
  });
}

void TfrmMuszerTan::ShowInstrumentRemarks() {
  std::string lines;
  const std::string normal = Field(FMuszMap, "N_MEGJEGYZES_MUSZERES");
  const std::string gas = Field(FMuszMap, "G_MEGJEGYZES_MUSZERES");
  // Each remark under its heading, an empty line after it.
  if (!normal.empty()) lines += "Normál ---\n" + normal + "\n\n";
  if (!gas.empty()) lines += "Gázos ---\n" + gas + "\n\n";
  std::erase(lines, '\r');
  mMuszeresMegjegyzes->setPlainText(vcl::ToQt(lines));
}

bool TfrmMuszerTan::RunA4Checks() {
  const bool n = !Field(FMuszMap, "BELSO_MERESAZON").empty();
  const bool g = !Field(FMuszMap, "BELSO_MERESAZON_GAZOS").empty();
  auto fails = [this](bool counts, const char* field) {
    return counts && Field(FMuszMap, field) == ids::noxkmuszer::ERTEKELES::kFailed;
  };
  std::string err;
  if (fails(n, "N_KOMMUNIKACIO_RENDBEN_ID") || fails(g, "G_KOMMUNIKACIO_RENDBEN_ID")) {
    // The reason leads the remark whichever way the clerk answers.
    FMuszMap.SetValue("MEGJEGYZES", kObdFailed + Field(FMuszMap, "MEGJEGYZES"), &err);
    HideLimitView();
    if (vcl::MessageBox(this, std::string(kObdFailed) + "Át kíván állni A3-as tanúsítvány szerinti mérésre?", "Kérdés",
                        vcl::MB_YESNO | vcl::MB_ICONQUESTION) != vcl::IDYES) {
      EditBadClose(true);
      return false;
    }
    SwitchToA3();
    return false;
  }
  for (const char* mil : {"MIL_LAMPA_SZEMRE_ID", "MIL_LAMPA_SZAB_ID", "MIL_LAMPA_STAT_ID"}) {
    if (fails(n, (std::string("N_") + mil).c_str()) || fails(g, (std::string("G_") + mil).c_str())) {
      ShowPlain("A MIL lámpa mérése sikertelen. Mérés mentése nem megfeleltként.");
      EditBadClose(true);
      return false;
    }
  }
  std::string text;
  if (!FMuszMap.CheckFaultMemory(text)) {
    ShowPlain(text);
    FCanSaveAsPassed = false;
    return false;
  }
  return true;
}

void TfrmMuszerTan::SwitchToA3() {
  QelMuszMap a3;
  a3.SetLogLevel(FMuszMap.GetLogLevel());
  a3.Init(FDbDescMap.GetConnection());
  std::string err;
  const int loaded = a3.LoadCertificateKind(ids::noxkmuszer::TAN_FAJTA::kA3, &err);
  a3.SetValue("MERESVEZERLO_PRG_SORSZAM", "A3", &err);
  if (loaded != 0) {
    ShowPlain("Az új tanúsítvány létrehozása sikertelen. Mérés megszakítva.");
    EditInterrupt();
    return;
  }
  if (!FMuszMap.CopyDataTo(&a3)) {
    ShowPlain("Az új tanúsítvány másolása sikertelen. Mérés megszakítva.");
    EditInterrupt();
    return;
  }
  if (!EditBadClose(false)) return;
  // The A4 test is saved as failed by now: an A3 test without its row is never left behind.
  if (const int opened = a3.CreateMtt(FGjId, FDolId); opened != 0) {
    ShowPlain(QelExceptBase(opened).what());
    ReleaseFrame();
    return;
  }
  for (const int column : {3, 4, 5}) a3.ClearGroup(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kBase, column);
  a3.SetValue("BELSO_MERESAZON", "", &err);
  a3.SetValue("BELSO_MERESAZON_GAZOS", "", &err);
  const std::string caption = a3.GetTanusitvanyTipusCaption();
  FMuszMap = a3;
  FTafId = ids::noxkmuszer::TAN_FAJTA::kA3;
  FA3SwitchedSinceClear = true;
  FA3Switched = true;
  ShowA3Kind(caption);
  FillAllGrids();
  for (QWidget* w : {static_cast<QWidget*>(cbA4LambdaSzonda), static_cast<QWidget*>(lA4LambdaSzonda),
                     static_cast<QWidget*>(cbB1FustolesBes), static_cast<QWidget*>(lB1FustolesBes),
                     static_cast<QWidget*>(cbB1SpecFord), static_cast<QWidget*>(lB1SpecFord)})
    w->setVisible(false);
  for (QWidget* w : {static_cast<QWidget*>(gbVakuum), static_cast<QWidget*>(gbMotorolaj)}) w->setVisible(true);
  mMuszeresMegjegyzes->clear();
  UpdateMuszMap(false);
  FCanSaveAsPassed = false;
}

// The kind list names the kind under way, so the vehicle search stays off and a later kind
// change interrupts the A3 test.
void TfrmMuszerTan::ShowA3Kind(const std::string& caption) {
  long key = -1;
  for (const auto& [k, tafId] : FCertificateKinds)
    if (tafId == ids::noxkmuszer::TAN_FAJTA::kA3) key = k;
  if (key < 0) {
    key = FCertificateKinds.empty() ? 0 : FCertificateKinds.rbegin()->first + 1;
    FCertificateKinds[key] = ids::noxkmuszer::TAN_FAJTA::kA3;
    cbTanFajta->AddItem(caption.empty() ? std::string("A3") : caption, static_cast<int32_t>(key));
  }
  for (int i = 0; i < cbTanFajta->ItemCount(); ++i)
    if (cbTanFajta->ItemObject(i) == key) cbTanFajta->SetItemIndex(i);
}
