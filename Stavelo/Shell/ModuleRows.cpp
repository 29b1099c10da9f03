// The filled rows of the module table, one function per built area (the shell's own windows,
// master data, billing, the summaries, the vehicle catalogue, printing and its centre, the EDI
// handler and exchange, rights, stock, the certificate pages, the instrument library's host and
// the measurement sender), with the services each area's pages reach. Every other row stays empty
// until its unit is built.
#include "ModuleRows.h"

#include <memory>

#include "AppRightEditor/fra_AppRights.h"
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
#include "TdmNoxBizPrint.h"
#include "TfraBefizetoBontas.h"
#include "TfrmBefizPrint.h"
#include "dm_BefizetoBontas.h"
#include "Dm_idoszakospo.h"
#include "Fra_idoszakospo.h"
#include "dm_NapiPO.h"
#include "fra_NapiPO.h"
#include "dm_LezartNaplokOSSZ.h"
#include "fra_LezartNaplokOSSZ.h"
#include "dm_BizOssz.h"
#include "fra_BizOssz.h"
#include "TdmCegadatok.h"
#include "TdmDolgozo.h"
#include "TdmGepjarmu.h"
#include "TdmUgyfel.h"
#include "TfrCegadatok.h"
#include "TfrDolgozo.h"
#include "TfrGepjarmu.h"
#include "TfrUgyfel.h"
#include "TfrmDolgozoKereses.h"
#include "TfrmIglapSearch.h"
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
#include "TfraPrintMain.h"
#include "dm_PrintMain.h"
#include "Dm_elszamolas.h"
#include "Dm_iglap.h"
#include "Fra_elszamolas.h"
#include "Fra_iglap.h"
#include "Fra_keszlet.h"
#include "Dm_tanusitvanykiadas.h"
#include "Fra_tanusitvanykiadas.h"
#include "dm_IglapPotlas.h"
#include "dm_PlakettPotlas.h"
#include "fra_IglapPotlas.h"
#include "dm_CsakMeres.h"
#include "fra_CsakMeres.h"
#include "fra_PlakettPotlas.h"
#include "QelReports/qr_TabBase.h"
#include "dm_ElsoForg.h"
#include "dm_ETanKiad.h"
#include "OrmidexBinding/OrmidexBinding.h"
#include "fra_ETanKiad.h"
#include "fra_ElsoForg.h"
#include "frm_ElsoForgPrint.h"
#include "Vcl/Application.h"
#include "Vcl/MessageBox.h"
#include "StationXmlSender.h"
#include "Vcl/Actions.h"
#include "dm_NapiOSSZ.h"
#include "dm_UgyiRont.h"
#include "fra_NapiOSSZ.h"

namespace {

// What the stock pages reach of billing, printing and EDI: only the services that are built.
StockServices StockPageServices() {
  StockServices services;
  ModuleTable& table = ModuleTable::Instance();
  if (table.Filled("TdmBill")) {
    services.Storno = [](std::string invoiceId, std::string* stornoId) {
      return dmBill != nullptr ? dmBill->Storno(invoiceId, stornoId) : 10015;
    };
    services.RecordInvoice = [](std::string certificateId, bool marking, std::string* invoiceId) {
      return dmBill != nullptr ? dmBill->RecordInvoice(certificateId, marking, invoiceId) : 10015;
    };
  }
  if (table.Filled("TdmNoxBizPrint"))
    services.PrintById = [](const std::string& invoiceId, std::string& errorText, int flag) {
      if (dmNoxBizPrint == nullptr) return 0;
      dmNoxBizPrint->OpenTables(dmShared->GetDbDescMap());
      return dmNoxBizPrint->PrintById(invoiceId, errorText, flag != 0);
    };
  if (table.Filled("EdiManager"))
    services.SendSettlement = [](const std::vector<std::string>& logNumbers, bool) {
      return ediManager != nullptr && ediManager->SendSettlement(logNumbers);
    };
  if (table.Filled("TdmNaploPrint"))
    services.PrintLog = [](const std::string& logId, bool preview) {
      return dmNaploPrint != nullptr && dmNaploPrint->PrintLog(logId, preview);
    };
  return services;
}

// The shell's EDI handler, kept from login to the shared data module's end (its parent).
class EdiHandlerHolder : public QObject {
public:
  EdiHandlerHolder(EdiHandler* handler, QObject* parent) : QObject(parent), handler_(handler) {}

private:
  std::unique_ptr<EdiHandler> handler_;
};

// The save is committed before the print: a certificate whose print could not run loses nothing
// and is reprinted from the print centre, which the clerk is told.
void TellSavedButNotPrinted() {
  if (dmShared != nullptr)
    dmShared->ShowMessage("Információ",
                          "A tanúsítvány mentése megtörtént, de nyomtatása nem sikerült.\n"
                          "A „Nyomtatások” oldalon újra nyomtatható.",
                          vcl::MB_OK | vcl::MB_ICONINFORMATION);
}

// What the issuing save reaches of the certificate print, billing and the receipt print: only
// the services whose rows are filled; the page hides its save while print or billing is missing.
IssuingServices IssuingPageServices() {
  IssuingServices services;
  ModuleTable& table = ModuleTable::Instance();
  if (table.Filled("TdmStatNox"))
    services.PrintCertificate = [](const std::string& certificateId, bool preview) {
      if (dmStatNox != nullptr && !dmStatNox->PrintCertificate(certificateId, preview)) TellSavedButNotPrinted();
    };
  if (table.Filled("TdmBill"))
    services.RecordInvoice = [](std::string certificateId, bool marking, std::string* invoiceId) {
      return dmBill != nullptr ? dmBill->RecordInvoice(certificateId, marking, invoiceId) : 10015;
    };
  if (table.Filled("TdmNoxBizPrint"))
    services.PrintForCertificate = [](const std::string& certificateId, std::string& errorText, bool firstOnly,
                                      bool second) {
      if (dmNoxBizPrint == nullptr) return 0;
      dmNoxBizPrint->OpenTables(dmShared->GetDbDescMap());
      return dmNoxBizPrint->PrintForCertificate(certificateId, errorText, firstOnly, second);
    };
  return services;
}

// What the instrument library's callbacks reach of billing, the certificate print and the
// receipt print: only the services whose rows are filled.
ETanKiadServices InstrumentHostServices() {
  ETanKiadServices services;
  ModuleTable& table = ModuleTable::Instance();
  if (table.Filled("TdmStatNox"))
    services.PrintCertificate = [](const std::string& certificateId, bool preview) {
      if (dmStatNox != nullptr) dmStatNox->PrintCertificate(certificateId, preview);
    };
  if (table.Filled("TdmBill"))
    services.RecordInvoice = [](std::string certificateId, bool marking, std::string* invoiceId) {
      return dmBill != nullptr ? dmBill->RecordInvoice(certificateId, marking, invoiceId) : 10015;
    };
  if (table.Filled("TdmNoxBizPrint"))
    services.PrintForCertificate = [](const std::string& certificateId, std::string& errorText, bool firstOnly,
                                      bool last) {
      if (dmNoxBizPrint == nullptr) return 0;
      dmNoxBizPrint->OpenTables(dmShared->GetDbDescMap());
      return dmNoxBizPrint->PrintForCertificate(certificateId, errorText, firstOnly, last);
    };
  return services;
}

// What the first-registration save reaches: billing and the receipt print as issuing takes them,
// the certificate printout of its own; without the printout the save stays hidden.
IssuingServices FirstRegistrationPageServices() {
  IssuingServices services = IssuingPageServices();
  services.PrintCertificate = nullptr;
  if (ModuleTable::Instance().Filled("TfrmElsoForgPrint"))
    services.PrintCertificate = [](const std::string& certificateId, bool preview) {
      if (frmElsoForgPrint != nullptr && !frmElsoForgPrint->PrintCertificate(certificateId, preview))
        TellSavedButNotPrinted();
    };
  return services;
}

// What the print centre reaches of the first-registration printout and the receipt print: only
// the services whose rows are filled.
PrintCentreServices PrintCentrePageServices() {
  PrintCentreServices services;
  ModuleTable& table = ModuleTable::Instance();
  if (table.Filled("TfrmElsoForgPrint"))
    services.PrintFirstRegistration = [](const std::string& certificateId, bool preview) {
      if (frmElsoForgPrint != nullptr) frmElsoForgPrint->PrintCertificate(certificateId, preview);
    };
  if (table.Filled("TdmNoxBizPrint"))
    services.ReprintReceipt = [](const std::string& number, std::string& errorText) {
      if (dmNoxBizPrint == nullptr) return 0;
      dmNoxBizPrint->OpenTables(dmShared->GetDbDescMap());
      return dmNoxBizPrint->PrintByNumber(number, errorText, false);
    };
  return services;
}

// The instrument library's host: the module made by the entry, its page made hidden with the
// frames; at first show the library is connected with its frame docked in the page's panel
// (a library that cannot share the connection stops the program). Its four actions run here;
// leaving the page asks the library to close its frame, and a frame the user keeps keeps the
// page. The library lets go of the connection before the log-out.
void FillInstrumentHostRows(ModuleTable& table) {
  table.Row("TdmETanKiad").create = [](QWidget*) -> QObject* {
    auto* module = new TdmETanKiad(dmShared, dmShared);
    module->SetServices(InstrumentHostServices());
    module->SetTerminate([] {
      if (dmShared != nullptr) dmShared->StopStart();
    });
    return module;
  };
  table.Row("TdmETanKiad").init = [](bool first) {
    if (dmETanKiad == nullptr) return;
    dmETanKiad->SetWindows(frmStaveloM, fraETanKiad != nullptr ? fraETanKiad->Panel1 : nullptr);
    dmETanKiad->Init(first);
  };
  table.Row("TdmETanKiad").run = [](const std::string& operation) {
    if (dmETanKiad == nullptr || dmShared == nullptr) return false;
    if (operation == "aETan") {
      const auto leave = [](QObject* sender) {
        return dmETanKiad == nullptr || dmETanKiad->HideCertificateFrame(sender) != TdmETanKiad::kFrameKept;
      };
      if (dmShared->ShowFrame(fraETanKiad, "Műszeres tanúsítvány kiadása", leave)) dmETanKiad->Init(false);
    } else if (operation == "aBIVOUtanny") {
      dmETanKiad->Reprint();
    } else if (operation == "aLambdaNyomtat") {
      dmETanKiad->LambdaPrint();
    } else if (operation == "aToMerolta") {
      dmETanKiad->HandOver();
    }
    return true;
  };
  table.Row("TdmETanKiad").release = [] {
    if (dmETanKiad != nullptr) dmETanKiad->Release();
  };
  table.Row("TfraETanKiad").create = [](QWidget* owner) -> QObject* { return new TfraETanKiad(owner); };
  // The right-91 start: the library's measurement sender (the station's own is the next row's).
  table.Row("Ormidex").run = [](const std::string& operation) {
    if (operation != "Start" || dmETanKiad == nullptr) return true;
    return dmETanKiad->StartXml();
  };
}

// The shell's own windows: the shared module, the main window (the application's main form),
// the information and about windows and the clerk's view.
void FillShellRows(ModuleTable& table) {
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
}

void FillMasterDataRows(ModuleTable& table) {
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
  table.Row("TfrmDolgozoKereses").create = [](QWidget*) -> QObject* {
    return new TfrmDolgozoKereses(frmStaveloM, dmShared);
  };
}

void FillBillingRows(ModuleTable& table) {
  // Billing: made by the entry, owned by the shared module, for the life of the process.
  table.Row("TdmBill").create = [](QWidget*) -> QObject* { return new TdmBill(dmShared, dmShared); };
  // Receipt printing: one module for the life of the process; every caller binds it to the
  // shared map right before a print.
  table.Row("TdmNoxBizPrint").create = [](QWidget*) -> QObject* { return new TdmNoxBizPrint(dmShared); };
  // The payer-type breakdown: module and report form made by the entry; the page made hidden at
  // first show, then the module binds its tables; the page's action refreshes it.
  table.Row("TdmBefizetoBontas").create = [](QWidget*) -> QObject* {
    return new TdmBefizetoBontas(dmShared, dmShared);
  };
  table.Row("TdmBefizetoBontas").init = [](bool first) {
    if (dmBefizetoBontas != nullptr && fraBefizetoBontas != nullptr) dmBefizetoBontas->Init(first);
  };
  table.Row("TfrmBefizPrint").create = [](QWidget*) -> QObject* { return new TfrmBefizPrint(); };
  table.Row("TfraBefizetoBontas").create = [](QWidget* owner) -> QObject* {
    return new TfraBefizetoBontas(
        owner, dmBefizetoBontas != nullptr ? dmBefizetoBontas : new TdmBefizetoBontas(dmShared, dmShared));
  };
}

void FillSummaryRows(ModuleTable& table) {
  // The cash summaries: modules made by the entry, frames hidden at first show, then Init(true);
  // their actions switch to the frame and run Init(false).
  table.Row("TdmIdoszakosPO").create = [](QWidget*) -> QObject* { return new TdmIdoszakosPO(dmShared); };
  table.Row("TdmIdoszakosPO").init = [](bool first) {
    if (dmIdoszakosPO != nullptr) dmIdoszakosPO->Init(first);
  };
  table.Row("TdmIdoszakosPO").leave = [](QObject* sender) {
    if (dmIdoszakosPO != nullptr) dmIdoszakosPO->FrameLeave(sender);
  };
  table.Row("TfraIdoszakosPO").create = [](QWidget* owner) -> QObject* {
    return new TfraIdoszakosPO(owner, dmIdoszakosPO != nullptr ? dmIdoszakosPO : new TdmIdoszakosPO(dmShared));
  };
  table.Row("TdmNapiPO").create = [](QWidget*) -> QObject* { return new TdmNapiPO(dmShared); };
  table.Row("TdmNapiPO").init = [](bool first) {
    if (dmNapiPO != nullptr) dmNapiPO->Init(first);
  };
  table.Row("TdmNapiPO").leave = [](QObject* sender) {
    if (dmNapiPO != nullptr) dmNapiPO->FrameLeave(sender);
  };
  table.Row("TfraNapiPO").create = [](QWidget* owner) -> QObject* {
    return new TfraNapiPO(owner, dmNapiPO != nullptr ? dmNapiPO : new TdmNapiPO(dmShared));
  };
  table.Row("TdmLezartNaplokOSSZ").create = [](QWidget*) -> QObject* { return new TdmLezartNaplokOSSZ(dmShared); };
  table.Row("TdmLezartNaplokOSSZ").init = [](bool first) {
    if (dmLezartNaplokOSSZ != nullptr) dmLezartNaplokOSSZ->Init(first);
  };
  table.Row("TdmLezartNaplokOSSZ").leave = [](QObject* sender) {
    if (dmLezartNaplokOSSZ != nullptr) dmLezartNaplokOSSZ->FrameLeave(sender);
  };
  table.Row("TfraLezartNaplokOSSZ").create = [](QWidget* owner) -> QObject* {
    return new TfraLezartNaplokOSSZ(
        owner, dmLezartNaplokOSSZ != nullptr ? dmLezartNaplokOSSZ : new TdmLezartNaplokOSSZ(dmShared));
  };
  table.Row("TdmBizOssz").create = [](QWidget*) -> QObject* { return new TdmBizOssz(dmShared); };
  table.Row("TdmBizOssz").init = [](bool first) {
    if (dmBizOssz != nullptr) dmBizOssz->Init(first);
  };
  table.Row("TfraBizOssz").create = [](QWidget* owner) -> QObject* {
    return new TfraBizOssz(owner, dmBizOssz != nullptr ? dmBizOssz : new TdmBizOssz(dmShared));
  };
  // The log summary as the other summaries: module by the entry, frame hidden at first show,
  // then Init(true); its action switches to the frame and runs Init(false). The clerks' report
  // has no page: its action runs the module's start.
  table.Row("TdmNapiOSSZ").create = [](QWidget*) -> QObject* { return new TdmNapiOSSZ(dmShared); };
  table.Row("TdmNapiOSSZ").init = [](bool first) {
    if (dmNapiOSSZ != nullptr) dmNapiOSSZ->Init(first);
  };
  table.Row("TdmNapiOSSZ").leave = [](QObject* sender) {
    if (dmNapiOSSZ != nullptr) dmNapiOSSZ->FrameLeave(sender);
  };
  table.Row("TfraNapiOSSZ").create = [](QWidget* owner) -> QObject* {
    return new TfraNapiOSSZ(owner, dmNapiOSSZ != nullptr ? dmNapiOSSZ : new TdmNapiOSSZ(dmShared));
  };
  table.Row("TdmUgyiRont").create = [](QWidget*) -> QObject* { return new TdmUgyiRont(dmShared); };
  table.Row("TdmUgyiRont").init = [](bool first) {
    if (dmUgyiRont != nullptr) dmUgyiRont->Init(first);
  };
  table.Row("TdmUgyiRont").run = [](const std::string&) {
    if (dmUgyiRont != nullptr) dmUgyiRont->aStart->Execute();
    return true;
  };
}

void FillCatalogueRows(ModuleTable& table) {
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
}

void FillPrintRows(ModuleTable& table) {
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
  // The table report base: the entry's last form, an empty report that prints nothing itself.
  table.Row("TqrTabBase").create = [](QWidget*) -> QObject* {
    qrTabBase = new TqrTabBase(nullptr);
    return qrTabBase;
  };
}

void FillEdiRows(ModuleTable& table) {
  // The EDI handler the login makes (it initialises the library once more) and the processing
  // report a receive shows in the preview.
  table.Row("EdiHandlerEx").create = [](QWidget*) -> QObject* {
    if (dmShared == nullptr || dmShared->GetDbHandler() == nullptr) return nullptr;
    return new EdiHandlerHolder(NewEdiHandlerEx(dmShared->GetIniHandler(), dmShared->GetDbHandler()->GetConnection()),
                                dmShared);
  };
  table.Row("TfrmReportPrint").create = [](QWidget*) -> QObject* {
    frmReportPrint =
        new TfrmReportPrint([](TDateTime& now) { return dmShared && dmShared->GetServerDateTime(now) == 0; });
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

void FillPrintCentreRows(ModuleTable& table) {
  // The print centre: the module is made by the entry, its frame hidden at first show; "Nyomtatások"
  // runs Init and then shows the frame.
  table.Row("TdmPrintMain").create = [](QWidget*) -> QObject* {
    auto* module = new TdmPrintMain(dmShared);
    module->SetServices(PrintCentrePageServices());
    return module;
  };
  table.Row("TdmPrintMain").init = [](bool) {
    if (dmPrintMain != nullptr) dmPrintMain->Init();
  };
  table.Row("TfraPrintMain").create = [](QWidget* owner) -> QObject* {
    TdmPrintMain* module = dmPrintMain;
    if (module == nullptr) {
      module = new TdmPrintMain(dmShared);
      module->SetServices(PrintCentrePageServices());
    }
    return new TfraPrintMain(owner, module);
  };
}

void FillRightsRows(ModuleTable& table) {
  // The rights editor: made hidden at first show, its gates from the shell's numbers, then bound
  // to the open table spaces for the logged-in user, limited to his own rights. The gates ask the
  // rights the user logged in with.
  table.Row("TfraAppRights").create = [](QWidget* owner) -> QObject* {
    auto* frame = new TfraAppRights(owner);
    frame->SetRightCheck([](long n) { return dmShared->Rights().HasRight(n); });
    return frame;
  };
  table.Row("TfraAppRights").init = [](bool first) {
    auto* frame = qobject_cast<TfraAppRights*>(ModuleTable::Instance().Row("TfraAppRights").instance.data());
    if (!first || frame == nullptr || dmShared == nullptr || frmStaveloM == nullptr) return;
    frame->SetActionRights({28, 73, 74, 75, 76, 77, 78, 79, 80, 81});
    frame->Init(dmShared->GetDbDescMap(), 0, frmStaveloM->GetLogin().GetUserId(), nullptr, true, true);
  };
}

// Settlement asks which services are filled: called after the EDI and print rows.
void FillStockRows(ModuleTable& table) {
  // Stock: one module for every flow that gives out or looks up stock, made after the main window.
  table.Row("TdmRaktar").create = [](QWidget*) -> QObject* { return new TdmRaktar(dmShared); };
  // The proof-sheet pick list: the one instance, made by the entry, searching through the marking
  // module made before it.
  table.Row("TfrmIglapSearch").create = [](QWidget*) -> QObject* { return new TfrmIglapSearch(frmStaveloM, dmIglap); };
  // Stock pages. Marking: the module is made by the entry (owned by the shared module, and
  // reaching the stock module made after it through the program's instance) and initialised
  // with the frames; its action re-opens it. Billing and the receipt print are bound.
  table.Row("TdmIglap").create = [](QWidget*) -> QObject* {
    auto* module = new TdmIglap(dmShared, nullptr, dmShared);
    module->SetServices(StockPageServices());
    return module;
  };
  table.Row("TdmIglap").init = [](bool first) {
    if (dmIglap != nullptr) dmIglap->Init(first);
  };
  table.Row("TfraIglap").create = [](QWidget* owner) -> QObject* {
    if (dmIglap != nullptr) return new TfraIglap(owner, dmIglap);
    // Without the entry's module the frame makes and owns its own.
    auto* module = new TdmIglap(dmShared, nullptr);
    module->SetServices(StockPageServices());
    auto* frame = new TfraIglap(owner, module);
    module->setParent(frame);
    return frame;
  };
  // The stock statement refills itself each time its action shows it.
  table.Row("TfraKeszlet").create = [](QWidget* owner) -> QObject* { return new TfraKeszlet(owner, dmShared); };
  table.Row("TfraKeszlet").init = [](bool) {
    if (fraKeszlet != nullptr) fraKeszlet->FillStock();
  };
  // Settlement needs the EDI manager's message and the log print; without both its page stays
  // unbuilt and its action hidden.
  const StockServices services = StockPageServices();
  if (services.HasSettlement()) {
    table.Row("TdmElszamolas").create = [](QWidget*) -> QObject* {
      auto* module = new TdmElszamolas(dmShared, nullptr, dmShared);
      module->SetServices(StockPageServices());
      return module;
    };
    table.Row("TdmElszamolas").init = [](bool first) {
      if (dmElszamolas != nullptr && !first) dmElszamolas->Init();
    };
    table.Row("TfraElszamolas").create = [](QWidget* owner) -> QObject* {
      if (dmElszamolas != nullptr) return new TfraElszamolas(owner, dmShared, dmElszamolas);
      auto* module = new TdmElszamolas(dmShared, nullptr);
      module->SetServices(StockPageServices());
      auto* frame = new TfraElszamolas(owner, dmShared, module);
      module->setParent(frame);
      return frame;
    };
  }
}

void FillIssuingRows(ModuleTable& table) {
  // Issuing: the frame makes its module; made hidden at first show and refreshed once with true,
  // then the page's action shows it and refreshes with false; leaving releases the sheet.
  table.Row("TfraTanusitvanyKiadas").create = [](QWidget* owner) -> QObject* {
    auto* frame = new TfraTanusitvanyKiadas(owner, dmShared);
    frame->Module()->SetRightCheck([](long n) { return dmShared->Rights().HasRight(n); });
    frame->Module()->SetServices(IssuingPageServices());
    return frame;
  };
  table.Row("TdmTanusitvanyKiadas").init = [](bool first) {
    if (dmTanusitvanyKiadas != nullptr) dmTanusitvanyKiadas->Refresh(first);
  };
  table.Row("TdmTanusitvanyKiadas").leave = [](QObject* sender) {
    if (dmTanusitvanyKiadas != nullptr) dmTanusitvanyKiadas->OnPageLeave(sender);
  };
}

void FillReplacementRows(ModuleTable& table) {
  // The two replacement pages: modules made by the entry with the page's rights and services,
  // frames made hidden at first show; Init(true) then, Init(false) each time the action shows
  // the frame. Leaving the proof-sheet page releases its sheet.
  table.Row("TdmIglapPotlas").create = [](QWidget*) -> QObject* {
    auto* module = new TdmIglapPotlas(dmShared, dmShared);
    module->SetRightCheck([](long n) { return dmShared->Rights().HasRight(n); });
    module->SetServices(IssuingPageServices());
    return module;
  };
  table.Row("TdmIglapPotlas").init = [](bool first) {
    if (dmIglapPotlas != nullptr && fraIglapPotlas != nullptr) dmIglapPotlas->Init(first);
  };
  table.Row("TdmIglapPotlas").leave = [](QObject* sender) {
    if (dmIglapPotlas != nullptr) dmIglapPotlas->LeaveFrame(sender);
  };
  table.Row("TfraIglapPotlas").create = [](QWidget* owner) -> QObject* {
    return dmIglapPotlas != nullptr ? new TfraIglapPotlas(owner, dmIglapPotlas) : nullptr;
  };
  table.Row("TdmPlakettPotlas").create = [](QWidget*) -> QObject* {
    auto* module = new TdmPlakettPotlas(dmShared, dmShared);
    module->SetRightCheck([](long n) { return dmShared->Rights().HasRight(n); });
    module->SetServices(IssuingPageServices());
    return module;
  };
  table.Row("TdmPlakettPotlas").init = [](bool first) {
    if (dmPlakettPotlas != nullptr && fraPlakettPotlas != nullptr) dmPlakettPotlas->Init(first);
  };
  table.Row("TfraPlakettPotlas").create = [](QWidget* owner) -> QObject* {
    return dmPlakettPotlas != nullptr ? new TfraPlakettPotlas(owner, dmPlakettPotlas) : nullptr;
  };
}

void FillFirstRegistrationRows(ModuleTable& table) {
  // First registration the same way; its printout is a hidden form made after the main window.
  table.Row("TfraElsoForg").create = [](QWidget* owner) -> QObject* {
    auto* frame = new TfraElsoForg(owner, dmShared);
    frame->Module()->SetRightCheck([](long n) { return dmShared->Rights().HasRight(n); });
    frame->Module()->SetServices(FirstRegistrationPageServices());
    return frame;
  };
  table.Row("TdmElsoForg").init = [](bool first) {
    if (dmElsoForg != nullptr) dmElsoForg->Refresh(first);
  };
  table.Row("TdmElsoForg").leave = [](QObject* sender) {
    if (dmElsoForg != nullptr) dmElsoForg->LeaveFrame(sender);
  };
  table.Row("TfrmElsoForgPrint").create = [](QWidget*) -> QObject* { return new TfrmElsoForgPrint(dmShared); };
}

void FillMeasurementOnlyRows(ModuleTable& table) {
  // Measurement only: the module made by the entry with its rights and the certificate print, the
  // frame made hidden at first show; Init(true) then, Init(false) each time "Csak mérés" shows it.
  table.Row("TdmCsakMeres").create = [](QWidget*) -> QObject* {
    auto* module = new TdmCsakMeres(dmShared, dmShared);
    module->SetRightCheck([](long n) { return dmShared->Rights().HasRight(n); });
    module->SetServices(IssuingPageServices());
    return module;
  };
  table.Row("TdmCsakMeres").init = [](bool first) {
    if (dmCsakMeres != nullptr && fraCsakMeres != nullptr) dmCsakMeres->Init(first);
  };
  table.Row("TfraCsakMeres").create = [](QWidget* owner) -> QObject* {
    return dmCsakMeres != nullptr ? new TfraCsakMeres(owner, dmCsakMeres) : nullptr;
  };
}

void FillMeasurementSenderRows(ModuleTable& table) {
  // The measurement sender: the shared module's right-91 block starts it at first show; it ends
  // before the log-out, dropping the posts still waiting.
  table.Row("QelMuszMap2Xml").run = [](const std::string& operation) {
    if (operation == "Start" && dmShared != nullptr) stationxml::Start(*dmShared);
    return true;
  };
  table.Row("QelMuszMap2Xml").release = [] { stationxml::Release(); };
}

}  // namespace

void FillModuleTable() {
  ModuleTable& table = ModuleTable::Instance();
  FillShellRows(table);
  FillMasterDataRows(table);
  FillBillingRows(table);
  FillSummaryRows(table);
  FillCatalogueRows(table);
  FillPrintRows(table);
  FillEdiRows(table);
  FillPrintCentreRows(table);
  FillRightsRows(table);
  FillStockRows(table);
  FillIssuingRows(table);
  FillReplacementRows(table);
  FillFirstRegistrationRows(table);
  FillMeasurementOnlyRows(table);
  // Filled only once the library is bound (the program entry binds it before the table is filled).
  if (ormidex::Functions().KVQ_Init != nullptr) FillInstrumentHostRows(table);
  FillMeasurementSenderRows(table);
}
