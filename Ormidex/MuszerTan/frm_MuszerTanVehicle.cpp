// The instrument certificate frame's vehicle: picked in the library's vehicle search dialog,
// checked by the certificate model, locked for this workplace, and shown with its owner and codes.
#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QToolButton>

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "MuszerTanRules.h"
#include "Ormidex/KvqFrames.h"
#include "Ormidex/LockRefusal.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "frm_MuszerTan.h"

namespace {

// The field's text, empty when the table has no such field.
std::string VehicleFieldText(RdmTable& table, const char* field) { return static_cast<std::string>(table[field]); }

}  // namespace

// Qt stacks override cursors, so scopes may nest, as when aBeginExecute holds one while
// EditInterrupt opens another. Each constructor needs its one destructor; an unmatched one would
// leave the wait cursor on for the whole application.
TfrmMuszerTan::WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

TfrmMuszerTan::WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

// popup takes screen coordinates, hence mapToGlobal; the menu opens one pixel below the button's
// lower left corner. The call returns at once, without waiting for a choice.
void TfrmMuszerTan::aRendszamExecute() { pmSearch->popup(tbSearch->mapToGlobal(QPoint(0, tbSearch->height() + 1))); }

// A kind fixes the vehicle until the frame is reset.
void TfrmMuszerTan::aRendszamUpdate() { aRendszam->SetEnabled(cbTanFajta->ItemIndex() == -1); }

// Both searches run through SelectVehicle and differ only in the field name they pass. The button
// is raised outside Guarded, so it is up before the search starts, however that ends.
void TfrmMuszerTan::aRegNumExecute() {
  tbSearch->setDown(false);
  Guarded([this] { SelectVehicle("GJ_RENDSZAM"); });
}

void TfrmMuszerTan::aVinExecute() {
  tbSearch->setDown(false);
  Guarded([this] { SelectVehicle("GJ_ALVAZSZAM"); });
}

// The new vehicle's lock is taken before the old one is given back, so a refusal or incomplete
// data leave the previous vehicle on the frame, still held by this workplace.
void TfrmMuszerTan::SelectVehicle(const std::string& fieldName) {
  // The search dialog is reached through the shared frame table. Both the frame and its pick
  // function must be there, or this throws before anything on this frame has changed.
  kvq::FrameRow& search = kvq::FrameRows()[kvq::kSlotVehicleSearch];
  if (frmGepjarmuKereses == nullptr || !search.pick) throw QelExceptBaseArg(4, StrVector("TfrmGepjarmuKereses"));
  std::string gjId;
  // A pick that returns false ends here, with the lock and the shown vehicle untouched.
  if (!search.pick(frmGepjarmuKereses, fieldName, true, gjId)) return;
  WaitCursor wait;
  std::string err;
  // The model's own text is thrown when it gives one, otherwise code 10002, which LoadVehicle also
  // returns for a vehicle row it can't find. Either way the lock has not been touched yet.
  if (!FMuszMap.IsVehicleDataComplete(gjId, &err)) {
    if (err.empty()) throw QelExceptBase(10002);
    throw QelExceptBase(err.c_str());
  }
  const int32_t number = DbHandler::RecordCounter(gjId);
  RdmTable vehicles(FDbNaplo, "GEPJARMU");
  // The test against -1 matters because FVehicleLock uses -1 for no lock: without it, a missing
  // record number would pass for a vehicle already held. With lock 57, picking 57 again only
  // reloads it, while picking 58 locks 58 first and then unlocks 57.
  const bool held = number != -1 && number == FVehicleLock;
  if (!held) {
    std::string holder;
    // A number of -1 goes straight to the refusal message without trying a lock.
    if (number == -1 || !vehicles.LockRecord(number, holder)) {
      ShowPlain(kvq::LockRefusal(vehicles, number, "Az gépjármű nem választható ki, mert %s már használatba vette!"));
      return;
    }
    if (FVehicleLock != -1) vehicles.UnlockRecord(FVehicleLock);
    // From here ReleaseFrame is responsible for giving this lock back.
    FVehicleLock = number;
  }
  // The measurement page stays shut for the new vehicle until UpdateMeasurementPage sees a passed
  // visual result.
  SetTabShown(tsMuszer, false);
  aLimitShow->SetEnabled(false);
  LoadVehicle(gjId);
  // LoadVehicle doesn't write this field, so the previous vehicle's entry has to be emptied here.
  meGjKmSzamlalo->SetText("");
  // This comes last because LoadVehicle ends by putting the focus on cbTanFajta.
  cbTanAdo->setFocus();
}

// Returns 0 when the vehicle was found, 10002 when its row is missing, or the code of a
// QelExceptBase, which is shown here and goes no further. Other exceptions reach the caller. A
// missing row doesn't stop the method: result carries the failure on, and the vehicle's fields are
// written as empty.
int TfrmMuszerTan::LoadVehicle(const std::string& gjId) {
  try {
    RdmTable vehicle(FDbNaplo, "GEPJARMU");
    RdmTable kinds(FDbNaplo, "GEPJ_FAJTAK");
    RdmTable fuels(FDbNaplo, "HAJTOANYAG");
    RdmTable classes(FDbNaplo, "OSZTALY");
    RdmTable mixtures(FDbNaplo, "MOTORKIV_KEVEREK");
    RdmTable operations(FDbNaplo, "BESOROLAS");
    RdmTable uses(FDbNaplo, "SZOLG_HASZ");
    RdmTable links(FDbNaplo, "GEPJ_UGYFEL");
    RdmTable clients(FDbNaplo, "UGYFEL");
    RdmTable addresses(FDbAlap, "CIMEK");

    int result = 0;
    FGjId = gjId;
    // Find searches by what stands in the record buffer, so each lookup clears the buffer first
    // and then sets its key fields.
    vehicle.ClearRecBuffer();
    vehicle["GJ_ID"] = gjId;
    if (!vehicle.Find("GJ_ID")) {
      // A row gone since the search: the fields show nothing rather than the buffer's leftovers.
      vehicle.ClearRecBuffer();
      result = 10002;
    }
    FillCertificateKinds(cbTanFajta, VehicleFieldText(vehicle, "HA_ID"), VehicleFieldText(vehicle, "KVO_ID"));

    links.ClearRecBuffer();
    links["GJ_ID"] = gjId;
    links["GJUF_VEGE"] = static_cast<long>(0);
    if (result == 0 && links.Find("GJ_AKTIV")) {
      clients.ClearRecBuffer();
      clients["UF_ID"] = VehicleFieldText(links, "UF_ID");
      if (clients.Find("UF_ID")) {
        eUfNev->SetText(VehicleFieldText(clients, "UF_NEV"));
        addresses.ClearRecBuffer();
        addresses["CIM_ID"] = VehicleFieldText(clients, "CIM_ID");
        // A client without an address row keeps the name on screen, with the four address fields
        // blank.
        const bool found = addresses.Find("CIM_ID");
        eUfIrszam->SetText(found ? VehicleFieldText(addresses, "CIM_IRSZAM") : "");
        eUfTelepules->SetText(found ? VehicleFieldText(addresses, "CIM_TELEPULES") : "");
        eUfKozter->SetText(found ? VehicleFieldText(addresses, "CIM_KOZTER") : "");
        eUfHazszam->SetText(found ? VehicleFieldText(addresses, "CIM_HAZSZAM") : "");
        cbUfJogiSzemely->setChecked(VehicleFieldText(clients, "UBFT_ID") != ids::noxkalap::UGYFBEFIZTIP::kPrivate);
      } else {
        for (vcl::TEdit* edit : {eUfNev, eUfIrszam, eUfTelepules, eUfKozter, eUfHazszam}) edit->SetText("");
      }
    }

    // Fields copied as they stand in the vehicle row; those holding an id that needs a name from
    // another table go through the code lambda below.
    const std::pair<vcl::TEdit*, const char*> plain[] = {{eGjRendszam, "GJ_RENDSZAM"},
                                                         {eGjAlvazszam, "GJ_ALVAZSZAM"},
                                                         {eGjGyartmany, "GJ_GYARTMANY"},
                                                         {eGjTipus, "GJ_TIPUS"},
                                                         {eGjKivitel, "GJ_MODELL"},
                                                         {eGjTeljesitmeny, "GJ_MOTORTELJ"},
                                                         {eGjHengerurtartalom, "GJ_HENGERURT"},
                                                         {eGjMegengOsszesTomeg, "GJ_LEGNTOMEG"}};
    for (const auto& [edit, field] : plain) edit->SetText(result == 0 ? VehicleFieldText(vehicle, field) : "");
    FMuszMap.SetVehicleId(gjId);

    // One code row: its name into the control, its id (and code) into the members; all empty
    // when the row is missing.
    auto code = [&](RdmTable& table, const char* key, const char* nameField, vcl::TEdit* edit, std::string& id,
                    const char* codeField, std::string* codeMember) {
      table.ClearRecBuffer();
      // The key field must have the same name in the vehicle row and in the code table. For
      // KVO_ID, the vehicle's value finds the OSZTALY row, whose KVO_NEV goes on screen, KVO_ID
      // into FKvoId and KVO_KOD into FKvoKod.
      table[key] = VehicleFieldText(vehicle, key);
      const bool found = result == 0 && table.Find(key);
      edit->SetText(found ? VehicleFieldText(table, nameField) : "");
      // Taken from the row found, so an id in the vehicle row that matches no code row leaves the
      // member empty.
      id = found ? VehicleFieldText(table, key) : "";
      // Callers without a code member pass nullptr for codeField too, so it may be read only
      // behind this check.
      if (codeMember != nullptr) *codeMember = found ? VehicleFieldText(table, codeField) : "";
    };
    code(kinds, "GJF_ID", "GJF_NEV", eGjJarmuFajta, FGjfId, nullptr, nullptr);
    code(fuels, "HA_ID", "HA_NEV", eGjHajtoanyag, FHaId, nullptr, nullptr);
    eGjGyartmanyKodszam->SetText(result == 0 ? VehicleFieldText(vehicle, "GJ_GYARTMANYKOD") : "");
    eGjTipusKodszam->SetText(result == 0 ? VehicleFieldText(vehicle, "GJ_TIPUSKOD") : "");
    eGjMotorkod->SetText(result == 0 ? VehicleFieldText(vehicle, "GJ_MOTORKOD") : "");
    // Kept in the member alone; this method shows it in no control.
    FGjMotorszam = result == 0 ? VehicleFieldText(vehicle, "GJ_MOTORSZAM") : "";
    code(classes, "KVO_ID", "KVO_NEV", eGjKVO, FKvoId, "KVO_KOD", &FKvoKod);
    code(mixtures, "MKK_ID", "MKK_NEV", eGjMKK, FMkkId, "MKK_KOD", &FMkkKod);
    code(operations, "BES_ID", "BES_NEV", eGjBES, FBesId, nullptr, nullptr);
    code(uses, "SZH_ID", "SZH_NEV", eGjHasznalat, FSzhId, nullptr, nullptr);
    eGjGyartasiEv->SetText(result == 0 ? VehicleFieldText(vehicle, "GJ_GYARTASIEV") : "");
    eGjForgHelyezes->SetText(
        muszertan::FirstRegistrationText(result == 0 ? VehicleFieldText(vehicle, "GJ_FORGALOMBA") : ""));
    cbTanFajta->setFocus();
    return result;
  } catch (const QelExceptBase& e) {
    ShowPlain(e.what());
    return e.GetCode();
  }
}
