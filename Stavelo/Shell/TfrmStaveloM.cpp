// The main window's start-up sequence, layout, first show, closing and log-out. Services of
// other subsystems run where their module rows are filled and are skipped otherwise.
#include "TfrmStaveloM.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QShowEvent>
#include <QSplitter>
#include <QThread>
#include <QVBoxLayout>

#include "DbHandler/SchemaVersion.h"
#include "DbIds/FixedIds.h"
#include "DbSchema/NOXKALAP.h"
#include "FieldText.h"
#include "ModuleTable.h"
#include "SummaryKit.h"
#include "QelCliStl/DbDesc.h"
#include "QelUtils/QelExcept.h"
#include "TdmShared.h"
#include "Vcl/Application.h"
#include "Vcl/Exceptions.h"
#include "Vcl/FrameHost.h"
#include "Vcl/Help.h"
#include "Vcl/MessageBox.h"
#include "Vcl/OutlookBar.h"
#include "Vcl/Text.h"
#include "Win/CodePage.h"
#include "Win/Registry.h"

TfrmStaveloM* frmStaveloM = nullptr;

namespace {

namespace alap = dbs::noxkalap;

const char* const kInitCaption = "Inicializációs hiba";
const char* const kDbCaption = "Adatbázis hiba";

using fieldtext::SetText;

// Creates the row's instance once, when the row is filled.
void CreateService(const char* name) {
  ModuleRow& row = ModuleTable::Instance().Row(name);
  if (row.create && !row.instance) row.instance = row.create(nullptr);
}

}  // namespace

TfrmStaveloM::TfrmStaveloM(QWidget* owner) : QMainWindow(owner) {
  setObjectName("frmStaveloM");
  if (frmStaveloM == nullptr) frmStaveloM = this;
  BuildControls();
}

TfrmStaveloM::~TfrmStaveloM() {
  FormDestroy();
  if (dmShared != nullptr) dmShared->SetMainWindow(nullptr, nullptr, nullptr, nullptr);
  if (frmStaveloM == this) frmStaveloM = nullptr;
}

void TfrmStaveloM::BuildControls() {
  setWindowTitle(vcl::ToQt(kCaption));
  vcl::SetHelpContext(this, 1000);
  vcl::SetHelpKeyword(this, " ");
  setMinimumSize(640, 480);
  auto* central = new QWidget(this);
  central->setObjectName("central");
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  pTitle = new QLabel(central);
  pTitle->setObjectName("pTitle");
  pTitle->setFixedHeight(33);
  pTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  pTitle->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pTitle->setAutoFillBackground(true);
  QPalette palette = pTitle->palette();
  palette.setColor(QPalette::Window, QColor(192, 192, 192));
  pTitle->setPalette(palette);
  QFont font("MS Sans Serif");
  font.setPixelSize(16);
  font.setBold(true);
  pTitle->setFont(font);
  sSplitter = new QSplitter(Qt::Horizontal, central);
  sSplitter->setObjectName("sSplitter");
  sSplitter->setHandleWidth(7);
  mxOutlookBar = new vcl::TmxOutlookBar(sSplitter, "mxOutlookBar");
  mxOutlookBar->SetHeaderHeight(22);
  mxOutlookBar->resize(120, mxOutlookBar->height());
  frameArea = new vcl::FrameHost(sSplitter);
  frameArea->setObjectName("frameArea");
  sSplitter->addWidget(mxOutlookBar);
  sSplitter->addWidget(frameArea);
  sSplitter->setStretchFactor(1, 1);
  sSplitter->setSizes({120, 520});
  layout->addWidget(pTitle);
  layout->addWidget(sSplitter, 1);
  setCentralWidget(central);

  hdKiadas = mxOutlookBar->AddHeader("hdKiadas", "Kiadás");
  hdTorzsadat = mxOutlookBar->AddHeader("hdTorzsadat", "Törzsadatok");
  hdNaplokezeles = mxOutlookBar->AddHeader("hdNaplokezeles", "Naplókezelés");
  hdStatisztika = mxOutlookBar->AddHeader("hdStatisztika", "Statisztika");
  const int contexts[4] = {16, 2, 18, 40};
  vcl::TmxOutlookHeader* headers[4] = {hdKiadas, hdTorzsadat, hdNaplokezeles, hdStatisztika};
  for (int i = 0; i < 4; ++i) {
    headers[i]->SetHelpContext(contexts[i]);
    if (dmShared != nullptr)
      for (vcl::TAction* action : dmShared->HeaderActions(i)) headers[i]->AddButton(action);
  }
  hdKiadas->OnClick = [this](vcl::TmxOutlookHeader*) { hdKiadasClick(); };
  hdTorzsadat->OnClick = [this](vcl::TmxOutlookHeader*) { hdTorzsadatClick(); };
  hdNaplokezeles->OnClick = [this](vcl::TmxOutlookHeader*) { hdNaplokezelesClick(); };
  hdStatisztika->OnClick = [this](vcl::TmxOutlookHeader*) { hdStatisztikaClick(); };
  mxOutlookBar->SetActiveHeader(hdKiadas);
  mxOutlookBar->OnCanChange = [this](vcl::TmxOutlookHeader* header, bool& canChange) {
    mxOutlookBarCanChange(header, canChange);
  };
  if (dmShared != nullptr) {
    setMenuBar(dmShared->MainMenu());
    dmShared->SetMainWindow(this, pTitle, mxOutlookBar, frameArea);
  }
}

void TfrmStaveloM::Terminate() {
  terminated_ = true;
  vcl::Application::ProcessMessages();
}

void TfrmStaveloM::PostClose() {
  closePosted_ = true;
  QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection);
}

void TfrmStaveloM::FormCreate() {
  if (!dmShared->Init()) {
    Terminate();
    return;
  }
  try {
    if (!Login()) {
      Terminate();
      return;
    }
    // The message handler first: the EDI manager refuses to be made without it.
    CreateService("MessageHandler");
    CreateService("EdiManager");
    if (const int rc = dmShared->OpenDatabases()) {
      dmShared->ShowMessage(kDbCaption, std::to_string(rc), vcl::MB_OK | vcl::MB_ICONERROR);
      // No page is built on databases that did not open: the first show makes no frame.
      PostClose();
      return;
    }
    databasesOpen_ = true;
    const QelVersionControl* version = dmShared->GetProgramVersion();
    const std::string caption =
        vcl::FromQt(windowTitle()) + " - " + (version ? version->GetFileVersion() : std::string());
    setWindowTitle(vcl::ToQt(caption));
    vcl::Application::Instance().SetTitle(caption);
    QApplication::setWindowIcon(windowIcon());
    if (!CheckSchemaVersion()) return;
    if (!dmShared->CheckClock()) {
      dmShared->ShowMessage("Rendszeridő hiba",
                            "A számítógép rendszerideje hibás!\nKérem állítsa be a számítógép óráját!",
                            vcl::MB_OK | vcl::MB_ICONERROR);
      Terminate();
      return;
    }
    if (!CheckSetup()) Terminate();
  } catch (const QelExceptBase& e) {
    dmShared->ShowMessage(kDbCaption, e.what(), vcl::MB_OK);
    PostClose();
  }
}

bool TfrmStaveloM::Login() {
  try {
    const std::string code = win::AccessCodeSetting().value_or("");
    if (!login_.Login("STAVELO", "", "", true, code, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true))
      throw vcl::Exception("Bejelentkezés megszakítva. A program leáll.");
    dmShared->SetUserName(login_.GetUserName());
    dmShared->InitDatabase(login_.GetConnection());
    if (!dmShared->InitRights(login_.GetUserId()))
      throw vcl::Exception("Jogosultság-alrendszer inicializálása sikertelen. A program leáll.");
    dmShared->ApplyRights();
    return true;
  } catch (const vcl::Exception& e) {
    dmShared->ShowMessage("Információ", e.Message(), vcl::MB_OK | vcl::MB_ICONERROR);
    dmShared->ShowMessage(kInitCaption, e.Message(), vcl::MB_OK | vcl::MB_ICONERROR);
  } catch (const QelExceptBase& e) {
    // The code's text alone cannot tell a wrong role password from a stopped server: the
    // library's reason goes into the box's details and to standard error.
    const std::string text = DbHandler::GetErrorText(e.GetCode());
    const std::string reason = e.GetExtraText();
    if (!reason.empty()) std::fprintf(stderr, "stavelo: %s\n", win1250::ToUtf8(text + " " + reason).c_str());
    dmShared->ShowMessage(kDbCaption, text, vcl::MB_OK | vcl::MB_ICONERROR, reason);
  } catch (const std::exception& e) {
    dmShared->ShowMessage(kInitCaption, e.what(), vcl::MB_OK | vcl::MB_ICONERROR);
  } catch (...) {
    dmShared->ShowMessage(kInitCaption, "Inicializációs hiba!", vcl::MB_OK | vcl::MB_ICONERROR);
  }
  return false;
}

bool TfrmStaveloM::CheckSchemaVersion() {
  DbHandler* handler = dmShared->GetDbHandler();
  alap::INFORMATION row{};
  SetText(row.INF_ID, ids::noxkalap::INFORMATION::kSchemaVersion);
  int version = -1;
  if (handler->FindRec(21, row, alap::INFORMATION::kRecNo, alap::INFORMATION::Fld::INF_ID) == 0) {
    char digits[4] = {};
    version = 0;
    // A code that does not give three digits reads as version 0.
    if (DecodeSchemaVersion(row.INF_DATA, digits, 3) == 0) {
      int value = 0;
      const auto [end, ec] = std::from_chars(digits, digits + 3, value);
      if (ec == std::errc() && end == digits + 3) version = value;
    }
  }
  if (version > TdmShared::kSchemaVersion) {
    dmShared->ShowMessage("Verzió hiba",
                          "A program frissítve lett, jelen példány már nem használható.\nKérem szerezze be a "
                          "legújabb változatot.",
                          vcl::MB_OK | vcl::MB_ICONERROR);
    hide();
    Terminate();
    return false;
  }
  if (version < TdmShared::kSchemaVersion) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03i", TdmShared::kSchemaVersion);
    char code[21] = {};
    if (EncodeSchemaVersion(digits, code, 20) == 0) {
      SetText(row.INF_DATA, code);
      if (version == -1) {
        SetText(row.INF_ID, ids::noxkalap::INFORMATION::kSchemaVersion);
        handler->NewRec(21, row, alap::INFORMATION::kRecNo);
      } else {
        handler->ModRec(21, row, alap::INFORMATION::kRecNo, alap::INFORMATION::Fld::INF_ID);
      }
    }
  }
  return true;
}

bool TfrmStaveloM::CheckSetup() {
  ModuleRow& dialog = ModuleTable::Instance().Row("TfrmSetupMsg");
  if (dialog.run) return dialog.run("CheckSetup");
  // Without the installation dialog the gate is its own test: the station's partner rows.
  DbDescription* alapDesc = dmShared->GetDbDescMap().GetDescriptor("NOXKALAP");
  if (alapDesc == nullptr) return false;
  DbDescription copy(*alapDesc);
  return copy.Go(0, "PARTNER");
}

void TfrmStaveloM::FormShow() {
  if (terminated_ || !databasesOpen_) return;
  try {
    dmShared->CreateFrames(this);
    if (dmShared->StartStopped()) {
      PostClose();
      return;
    }
    vcl::TAction* kiadas = dmShared->Action("aKiadas");
    if (kiadas->Visible() && kiadas->OnExecute) kiadas->OnExecute(kiadas);
    const int width = mxOutlookBar->width();
    vcl::Application::ProcessMessages();
    mxOutlookBar->resize(width, mxOutlookBar->height());
  } catch (const QelExceptBase& e) {
    dmShared->ShowMessagePlain(kDbCaption, e.what(), vcl::MB_OK);
    PostClose();
  }
}

bool TfrmStaveloM::FormCloseQuery() { return dmShared == nullptr || dmShared->ShowFrame(nullptr, "", {}); }

void TfrmStaveloM::FormDestroy() {
  for (const char* name : {"EdiManager", "MessageHandler"}) {
    ModuleRow& row = ModuleTable::Instance().Row(name);
    if (row.instance) {
      delete row.instance.data();
      row.instance = nullptr;
    }
  }
}

void TfrmStaveloM::Logout() {
  summaries::SummaryRun::WaitIdle();
  login_.Destroy();
}

void TfrmStaveloM::mxOutlookBarCanChange(vcl::TmxOutlookHeader*, bool& canChange) {
  canChange = dmShared == nullptr || !dmShared->IsBusy();
}

void TfrmStaveloM::RunHeaderAction(const char* name) {
  if (dmShared == nullptr) return;
  vcl::TAction* action = dmShared->Action(name);
  if (action != nullptr && action->OnExecute) vcl::GuardedRun([action] { action->OnExecute(action); });
}

void TfrmStaveloM::hdKiadasClick() { RunHeaderAction("aKiadas"); }
void TfrmStaveloM::hdTorzsadatClick() { RunHeaderAction("aTorzsadat"); }
void TfrmStaveloM::hdNaplokezelesClick() { RunHeaderAction("aNaplokezeles"); }
void TfrmStaveloM::hdStatisztikaClick() { RunHeaderAction("aStatisztika"); }

void TfrmStaveloM::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_) {
    shown_ = true;
    // Nothing may unwind through Qt's event handling.
    vcl::GuardedRun([this] { FormShow(); });
  }
}

void TfrmStaveloM::closeEvent(QCloseEvent* event) {
  // A summary run uses the modules and connection a close frees: the close is asked again after it.
  if (summaries::SummaryRun::Active() > 0) {
    event->ignore();
    summaries::SummaryRun::WhenIdle([window = QPointer<TfrmStaveloM>(this)] {
      if (window) window->close();
    });
    return;
  }
  bool canClose = false;
  vcl::GuardedRun([this, &canClose] { canClose = FormCloseQuery(); });
  if (!canClose) {
    event->ignore();
    return;
  }
  event->accept();
  // Closing the main window ends the message loop; outside the loop there is none to end (a quit
  // posted then would close the windows of a later loop).
  if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::quit();
}
