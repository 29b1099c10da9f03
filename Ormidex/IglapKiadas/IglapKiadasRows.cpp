// Fills the library's rows of frame type 4 and of the vehicle search dialog: how the exports make,
// prepare, show, close and parameterise them. Linked into the library itself only (its test
// variant fills every row with recording frames).
#include <QDialog>

#include "Dm_iglapkiadas.h"
#include "Frm_gepjarmukeres.h"
#include "Frm_iglapkiadas.h"
#include "KvqFrames.h"
#include "KvqGlobals.h"
#include "KvqHost.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/QelCustomMaskEdit.h"

namespace {

TdmIglapKiadas* Module(QWidget*) { return dmIglapKiadas; }

TfrmIglapKiadas* Frame(QWidget* frame) { return static_cast<TfrmIglapKiadas*>(frame); }

void FillIglapKiadas(kvq::FrameRow& row) {
  row.construct = []() -> QWidget* { return new TfrmIglapKiadas(); };
  row.setLogLevel = [](QWidget* frame, int level) { Module(frame)->SetLogLevel(level); };
  row.prepareOnInit = [](QWidget* frame) { Module(frame)->Init(true); };
  row.refresh = [](QWidget* frame) { Module(frame)->Init(false); };
  row.closeRequest = [](QWidget* frame) { return Module(frame)->HideFrame(); };
  row.setSubWindow = [](QWidget* frame, bool subWindow, const std::string& preset) {
    TdmIglapKiadas* dm = Module(frame);
    const kvq::HostRegistrations& host = kvq::Host();
    dm->SubWin = subWindow;
    dm->PresetGjId = preset;
    dm->SaveCallback = host.save;
    dm->SaveUserData = host.saveData;
    dm->PrintCallback = host.print;
    dm->PrintUserData = host.printData;
    dm->FrameClosedCallback = host.frameClosed;
  };
  row.setParam = [](QWidget* frame, int kind, const std::string& value) {
    TdmIglapKiadas* dm = Module(frame);
    TfrmIglapKiadas* f = Frame(frame);
    switch (kind) {
      case 1:
        f->eMunkalap->SetText(value);
        dm->SetMunkalapSzam(f->eMunkalap->Text());
        f->SetMunkalapEditable(false);
        break;
      case 3: dm->SetGepj(value); break;
      case 4:
        dm->CsakMeresParam = value == "1";
        f->SetMunkalapEditable(!dm->CsakMeresParam);
        break;
      default: break;
    }
  };
}

void FillVehicleSearch(kvq::FrameRow& row) {
  row.construct = []() -> QWidget* { return new ormidex::TfrmGepjarmuKereses(); };
  // The result is not examined: a search that cannot run shows its failure when it runs.
  row.prepareOnCreate = [](QWidget* dialog) { static_cast<ormidex::TfrmGepjarmuKereses*>(dialog)->Init(gConnection); };
  row.pick = [](QWidget* widget, const std::string& field, bool workOrders, std::string& vehicleId) {
    auto* dialog = static_cast<ormidex::TfrmGepjarmuKereses*>(widget);
    dialog->SetSearchField(field);
    dialog->SetWorkOrderFilter(workOrders);
    if (dialog->exec() != QDialog::Accepted) return false;
    vehicleId = dialog->GetSelectedId();
    return true;
  };
}

struct Filler {
  Filler() {
    FillIglapKiadas(kvq::FrameRows()[KVQ_FRAME_IGLAP_KIADAS]);
    FillVehicleSearch(kvq::FrameRows()[kvq::kSlotVehicleSearch]);
  }
} g_filler;

}  // namespace
