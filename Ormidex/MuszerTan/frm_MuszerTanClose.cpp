// The end of a test on the instrument certificate frame: saved as passed or failed, interrupted,
// or interrupted because the clerk picked another kind. Each takes a certificate number first
// and hands the test to the map's certificate model; a success empties the frame for the next
// vehicle and gives the vehicle's record back.
#include <QPlainTextEdit>

#include "CertificateNumber.h"
#include "DbIds/FixedIds.h"
#include "MuszerTanRules.h"
#include "Ormidex/KvqFrames.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MessageBox.h"
#include "frm_MuszerTan.h"

void TfrmMuszerTan::aCloseUpdate() { aClose->SetEnabled(TabShown(tsMuszer) && FCanSaveAsPassed); }

void TfrmMuszerTan::aBadCloseUpdate() {
  aBadClose->SetEnabled(!FMuszMap.GetTanusitvanyTipus().empty() && !mMegjegyzes->toPlainText().isEmpty());
}

void TfrmMuszerTan::aBreakUpdate() { aBreak->SetEnabled(!FMuszMap.GetTanusitvanyTipus().empty()); }

void TfrmMuszerTan::aRepairCloseUpdate() {
  aRepairClose->SetEnabled(false);
  aRepairClose->SetVisible(false);
}

void TfrmMuszerTan::aCloseExecute() {
  Guarded([this] {
    WaitCursor wait;
    std::string text;
    const bool passed = FMuszMap.CheckMissingData(text) && FMuszMap.Evaluate(text) && CheckIgnitionModeAndPlace(text);
    std::string err;
    FMuszMap.SetValue("MERT_ERTEKEK_EREDMENY", passed ? "Megfelel" : "Nem felel meg", &err);
    FMuszMap.SetValue("MERT_ERTEKEK_EREDMENY_ID",
                      passed ? ids::noxkmuszer::ERTEKELES::kPassed : ids::noxkmuszer::ERTEKELES::kFailed, &err);
    FillAllGrids();
    HideLimitView();
    if (!passed) {
      vcl::ShowMessage(text);
      return;
    }
    if (vcl::MessageBox(this, "Biztosan lezárja a mérést?", "Kérdés", vcl::MB_YESNO | vcl::MB_ICONQUESTION) !=
        vcl::IDYES)
      return;
    std::string reason;
    if (!TakeCertificateNumber("TfrmMuszerTan::aCloseExecute", reason)) {
      ShowPlain(reason);
      return;
    }
    if (FMuszMap.CloseTanusitvany(ids::noxkmuszer::VEGEREDMENY::kPassed, FGjId, 1, FA3Switched, &err) != 0) {
      ShowPlain(err);
      return;
    }
    ReleaseFrame();
  });
}

void TfrmMuszerTan::aBadCloseExecute() {
  Guarded([this] {
    HideLimitView();
    if (vcl::MessageBox(this, "Biztos, hogy a jármű nem megfelelt?", "Kérdés", vcl::MB_YESNO | vcl::MB_ICONQUESTION) !=
        vcl::IDYES)
      return;
    WaitCursor wait;
    PickInstrument();
    EditBadClose(true);
  });
}

bool TfrmMuszerTan::EditBadClose(bool resetFrame) {
  PickInstrument();
  std::string reason;
  if (!TakeCertificateNumber("TfrmMuszerTan::EditBadClose", reason)) {
    ShowPlain(reason);
    return false;
  }
  std::string err;
  if (FMuszMap.CloseTanusitvany(ids::noxkmuszer::VEGEREDMENY::kFailed, FGjId, 1, FA3Switched, &err) != 0) {
    ShowPlain(err);
    return false;
  }
  if (resetFrame) ReleaseFrame();
  return true;
}

// What EditInterrupt lets out goes to the kit's report of the event that ran the action.
void TfrmMuszerTan::aBreakExecute() {
  HideLimitView();
  if (vcl::MessageBox(this, "Biztos, hogy megszakítja a vizsgálatot?", "Kérdés",
                      vcl::MB_YESNO | vcl::MB_ICONQUESTION) == vcl::IDYES)
    EditInterrupt();
}

bool TfrmMuszerTan::EditInterrupt() {
  WaitCursor wait;
  PickInstrument();
  std::string reason;
  if (!TakeCertificateNumber("TfrmMuszerTan::EditInterrupt", reason)) {
    ShowPlain(reason);
    return false;
  }
  std::string err;
  if (!DropAndCloseInterrupted(false, err)) {
    ShowPlain(err);
    return false;
  }
  ReleaseFrame();
  return true;
}

bool TfrmMuszerTan::InterruptForKindChange() {
  std::string reason;
  if (!TakeCertificateNumber("TfrmMuszerTan::cbTanFajtaChange", reason)) {
    ShowPlain(reason);
    return false;
  }
  std::string err;
  if (!DropAndCloseInterrupted(true, err)) {
    ShowPlain(err);
  }
  return true;
}

// The number taken before stays burnt whatever the drop and close do.
bool TfrmMuszerTan::DropAndCloseInterrupted(bool newStart, std::string& err) {
  return FMuszMap.DropAndClose("TfrmMuszerTan::EditInterrupt", FGjId, FDolId, newStart, FA3Switched, &err) == 0;
}

bool TfrmMuszerTan::TakeCertificateNumber(const char* position, std::string& reason) {
  return measureframe::TakeCertificateNumber(FMuszMap, __FILE__, position, reason);
}

// The instrument that measured stays when the model still accepts it; otherwise the first
// registered one it accepts, else the placeholder.
void TfrmMuszerTan::PickInstrument() {
  std::string err, current;
  if (FMuszMap.GetValue("MUSZER_GYARISZAM", &current) && !current.empty() &&
      current != muszertan::kPlaceholderInstrument && FMuszMap.SetValue("MUSZER_GYARISZAM", current, &err))
    return;
  for (const std::string& serial : FMuszMap.GetInstrumentSerials()) {
    if (serial == muszertan::kPlaceholderInstrument) continue;
    if (FMuszMap.SetValue("MUSZER_GYARISZAM", serial, &err)) return;
  }
  FMuszMap.SetValue("MUSZER_GYARISZAM", muszertan::kPlaceholderInstrument, &err);
}

void TfrmMuszerTan::ReleaseFrame() {
  FMuszMap.Clear();
  ClearForm(false);
  RdmTable vehicles(FDbNaplo, "GEPJARMU");
  if (FVehicleLock != -1) vehicles.UnlockRecord(FVehicleLock);
  FVehicleLock = -1;
}

bool TfrmMuszerTan::RestoreKindChoice() {
  for (const auto& [key, tafId] : FCertificateKinds) {
    if (tafId != FTafId) continue;
    for (int i = 0; i < cbTanFajta->ItemCount(); ++i)
      if (cbTanFajta->ItemObject(i) == key) cbTanFajta->SetItemIndex(i);
    return true;
  }
  return false;
}
