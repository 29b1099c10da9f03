// The filled rows of the module table, one block per built area (the shell's own windows, master
// data, the vehicle catalogue, printing, billing, stock, the EDI handler and report, ...). Every
// other row stays empty until its unit is built.
#include "ModuleRows.h"

#include <memory>

#include "EdiMngr.h"
#include "Edihandler.h"
#include "dm_Resend.h"
#include "fra_Resend.h"
#include "frm_ReportPrint.h"
#include "frm_Setup.h"
#include "u_MsgHnd.h"

#include "ModuleTable.h"
#include "TdmShared.h"
#include "TfrMain.h"
#include "TfrmInfoWin.h"
#include "TfrmNevjegy.h"
#include "TdmBill.h"
#include "TdmCegadatok.h"
#include "TdmDolgozo.h"
#include "TdmGepjarmu.h"
#include "TdmUgyfel.h"
#include "TfrCegadatok.h"
#include "TfrDolgozo.h"
#include "TfrGepjarmu.h"
#include "TfrUgyfel.h"
#include "TfrmDolgozoKereses.h"
#include "TfrmStaveloM.h"
#include "TdmKdb.h"
#include "TfraKdb.h"
#include "TfrmGepjarmuKivitel.h"
#include "TdmStatNox.h"
#include "TdmNaploPrint.h"
#include "TfrmNaploPrint.h"
#include "TfrmSzamBizPrintView.h"
#include "TfrmTanPrintView.h"
#include "Raktardatamodule.h"
#include "Vcl/Application.h"

namespace {

// The shell's EDI handler, kept from login to the shared data module's end (its parent).
class EdiHandlerHolder : public QObject {
public:
  EdiHandlerHolder(EdiHandler* handler, QObject* parent) : QObject(parent), handler_(handler) {}

private:
  std::unique_ptr<EdiHandler> handler_;
};

}  // namespace

void FillModuleTable() {
  ModuleTable& table = ModuleTable::Instance();
  table.Row("TdmShared").create = [](QWidget*) -> QObject* { return new TdmShared(); };
  table.Row("TfrmStaveloM").create = [](QWidget*) -> QObject* {
    auto* main = new TfrmStaveloM();
    // The first form made is the application's main form.
    vcl::Application::Instance().SetMainForm(main);
    main->FormCreate();
    return main;
  };
  table.Row("TfrmInfoWin").create = [](QWidget*) -> QObject* { return new TfrmInfoWin(); };
  table.Row("TfrmNevjegy").create = [](QWidget*) -> QObject* { return new TfrmNevjegy(frmStaveloM); };
  table.Row("TfrUgyintezoNezet").create = [](QWidget* owner) -> QObject* { return new TfrUgyintezoNezet(owner); };

  // Employees: the module is made by the entry, its frame (which then owns it) at first show.
  table.Row("TdmDolgozo").create = [](QWidget*) -> QObject* { return new TdmDolgozo(dmShared); };
  table.Row("TdmDolgozo").init = [](bool first) {
    if (dmDolgozo != nullptr) dmDolgozo->Refresh(first);
  };
  table.Row("TfrDolgozo").create = [](QWidget* owner) -> QObject* {
    return new TfrDolgozo(owner, dmDolgozo != nullptr ? dmDolgozo : new TdmDolgozo(dmShared));
  };
  // Company data: the frame makes its module; the page's action refreshes it.
  table.Row("TfrCegadatok").create = [](QWidget* owner) -> QObject* { return new TfrCegadatok(owner, dmShared); };
  table.Row("TdmCegadatok").init = [](bool) {
    if (dmCegadatok != nullptr) dmCegadatok->Refresh();
  };
  // Clients: the frame makes its module and hands it the page's rights and unsaved-data state.
  table.Row("TfrUgyfel").create = [](QWidget* owner) -> QObject* {
    auto* frame = new TfrUgyfel(owner, dmShared);
    frame->SetPostalCodes(&dmShared->PostalCodes());
    frame->Module()->SetRightCheck([](long n) { return dmShared->Rights().HasRight(n); });
    QObject::connect(frame->Module(), &TdmUgyfel::unsavedDataChanged, [](bool on) { dmShared->UnsavedData = on; });
    return frame;
  };
  table.Row("TdmUgyfel").init = [](bool first) {
    if (dmUgyfel != nullptr) dmUgyfel->Refresh(first);
  };
  // Vehicles: the frame makes its module and hands it the page's rights and unsaved-data state;
  // "Kivitelek" borrows the catalogue frame through the picker.
  table.Row("TfrGepjarmu").create = [](QWidget* owner) -> QObject* {
    auto* frame = new TfrGepjarmu(owner, dmShared);
    frame->Module()->SetRightCheck([](long n) { return dmShared->Rights().HasRight(n); });
    frame->Module()->SetModelPicker([](std::string& modelId) {
      return TfrmGepjarmuKivitel::Pick(fraKdb, dmShared->FrameArea(), frmStaveloM, modelId);
    });
    QObject::connect(frame->Module(), &TdmGepjarmu::unsavedDataChanged, [](bool on) { dmShared->UnsavedData = on; });
    return frame;
  };
  table.Row("TdmGepjarmu").init = [](bool first) {
    if (dmGepjarmu != nullptr) dmGepjarmu->Refresh(first);
  };
  // Billing: made by the entry, owned by the shared module, for the life of the process.
  table.Row("TdmBill").create = [](QWidget*) -> QObject* { return new TdmBill(dmShared, dmShared); };
  // Stock: one module for every flow that gives out or looks up stock, made after the main window.
  table.Row("TdmRaktar").create = [](QWidget*) -> QObject* { return new TdmRaktar(dmShared); };
  // The catalogue: the frame makes its module; Init(true) at first show, Init(false) when the
  // page's action opens it.
  table.Row("TfraKdb").create = [](QWidget* owner) -> QObject* {
    auto* frame = new TfraKdb(owner, dmShared);
    fraKdb = frame;
    frame->Module()->SetRightCheck([](long n) { return dmShared->Rights().HasRight(n); });
    return frame;
  };
  table.Row("TdmKdb").init = [](bool first) {
    if (dmKdb != nullptr) dmKdb->Init(first);
  };
  table.Row("TfrmDolgozoKereses").create = [](QWidget*) -> QObject* {
    return new TfrmDolgozoKereses(frmStaveloM, dmShared);
  };

  // The certificate print: module and form live for the whole run; the module binds to the
  // shared handler's connection while the frames are made.
  table.Row("TdmStatNox").create = [](QWidget*) -> QObject* { return new TdmStatNox(); };
  table.Row("TdmStatNox").init = [](bool) {
    if (dmStatNox != nullptr && dmShared != nullptr && dmShared->GetDbHandler() != nullptr)
      dmStatNox->Init(dmShared->GetDbHandler()->GetConnection());
  };
  table.Row("TfrmTanPrintView").create = [](QWidget*) -> QObject* { return new TfrmTanPrintView(); };

  // The log print the same way; settlement and the print centre call it after their commit. The
  // voucher form's instance prints nothing: billing makes its own receipt form for every print.
  table.Row("TdmNaploPrint").create = [](QWidget*) -> QObject* { return new TdmNaploPrint(); };
  table.Row("TdmNaploPrint").init = [](bool) {
    if (dmNaploPrint != nullptr && dmShared != nullptr && dmShared->GetDbHandler() != nullptr)
      dmNaploPrint->Init(dmShared->GetDbHandler()->GetConnection());
  };
  table.Row("TfrmNaploPrint").create = [](QWidget*) -> QObject* { return new TfrmNaploPrint(); };
  table.Row("TfrmSzamBizPrintView").create = [](QWidget*) -> QObject* { return new TfrmSzamBizPrintView(); };

  // The EDI handler the login makes (it initialises the library once more) and the processing
  // report a receive shows in the preview.
  table.Row("EdiHandlerEx").create = [](QWidget*) -> QObject* {
    if (dmShared == nullptr || dmShared->GetDbHandler() == nullptr) return nullptr;
    return new EdiHandlerHolder(NewEdiHandlerEx(dmShared->GetIniHandler(), dmShared->GetDbHandler()->GetConnection()),
                                dmShared);
  };
  table.Row("TfrmReportPrint").create = [](QWidget*) -> QObject* {
    frmReportPrint = new TfrmReportPrint([](TDateTime& now) { return dmShared && dmShared->GetServerDateTime(now) == 0; });
    EdiHandlerEx::SetReportViewer([](const std::string& title, const std::string& text) {
      if (frmReportPrint == nullptr) return;
      frmReportPrint->SetContent(title, text);
      frmReportPrint->QuickRep1Preview();
    });
    return frmReportPrint;
  };

  // The EDI exchange: the message handler with the recipient's key, the manager ("Betöltés" runs
  // its receive; the result is not looked at), the installation gate and the resend page.
  table.Row("MessageHandler").create = [](QWidget*) -> QObject* {
    auto* handler = new MessageHandler();
    messageHandler = handler;
    handler->SetKey("Edi", "EMail", "", true);
    return handler;
  };
  table.Row("EdiManager").create = [](QWidget*) -> QObject* { return ediManager = new EdiManager(true); };
  table.Row("EdiManager").run = [](const std::string& operation) {
    if (operation == "aBetoltes" && ediManager != nullptr) ediManager->Receive();
    return true;
  };
  table.Row("TfrmSetupMsg").run = [](const std::string&) {
    TfrmSetupMsg dialog;
    frmSetupMsg = &dialog;
    if (!dialog.PartnerDataPresent()) dialog.exec();
    frmSetupMsg = nullptr;
    return dialog.PartnerDataPresent();
  };
  table.Row("TdmResend").create = [](QWidget*) -> QObject* { return new TdmResend(); };
  table.Row("TdmResend").init = [](bool first) {
    if (dmResend != nullptr) dmResend->Init(first);
  };
  table.Row("TfraResend").create = [](QWidget* owner) -> QObject* { return new TfraResend(owner); };
}
