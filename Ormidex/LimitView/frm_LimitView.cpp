// The limit-table view and its row in the library's frame table.
#include "frm_LimitView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "DbIds/FixedIds.h"
#include "Ormidex/BlobHandler.h"
#include "Ormidex/KvqFrames.h"
#include "Ormidex/KvqGlobals.h"
#include "Ormidex/dm_SharedModule.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/Help.h"
#include "Vcl/MessageBox.h"
#include "Vcl/RichView.h"
#include "Vcl/Text.h"

// Builds a stay-on-top tool dialog, a rich-text view above an OK button, and shows in it the RTF
// attachment belonging to a certificate kind. The constructor fills the map from kind to
// attachment name and binds the reader to the shared module's databases if that module exists by
// then. ShowLimits turns the kind into a name, reads the document and loads it into the view. A
// static object enters two functions in the frame table during static initialisation, so the
// table's users can create and fill the view through a plain QWidget pointer.
TfrmLimitView::TfrmLimitView(QWidget* owner) : QDialog(owner), Reader(std::make_unique<BlobHandler>()) {
  setObjectName("frmLimitView");
  setWindowTitle(vcl::ToQt("Rendeleti határérték táblázat"));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  resize(688, 526);
  vcl::SetHelpContext(this, 3100);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  pnlClient = new QWidget(this);
  pnlClient->setObjectName("pnlClient");
  auto* client = new QVBoxLayout(pnlClient);
  client->setContentsMargins(8, 8, 7, 0);
  rveLimit = new vcl::TRichView(pnlClient, "rveLimit");
  client->addWidget(rveLimit);
  outer->addWidget(pnlClient, 1);
  pnlBottom = new QWidget(this);
  pnlBottom->setObjectName("pnlBottom");
  pnlBottom->setFixedHeight(41);
  auto* bottom = new QHBoxLayout(pnlBottom);
  btnOk = new QPushButton(vcl::ToQt("Rendben"), pnlBottom);
  btnOk->setObjectName("btnOk");
  btnOk->setFixedSize(75, 25);
  bottom->addStretch(1);
  bottom->addWidget(btnOk);
  bottom->addStretch(1);
  outer->addWidget(pnlBottom);
  connect(btnOk, &QPushButton::clicked, this, vcl::Guarded([this] { btnOkClick(); }));
  namespace kinds = ids::noxkmuszer::TAN_FAJTA;
  Attachments = {{kinds::kA1, "TAN_A1"}, {kinds::kA2, "TAN_A2"}, {kinds::kA3, "TAN_A3"},
                 {kinds::kA4, "TAN_A4"}, {kinds::kB1, "TAN_B1"}, {kinds::k2U, "TAN_2U"}};
  // An unbound reader answers every read with its error, which the callers show.
  if (dmSharedModule != nullptr) Reader->Init(*dmSharedModule->GetDbDescMap());
}

TfrmLimitView::~TfrmLimitView() = default;

bool TfrmLimitView::ShowLimits(const std::string& kind) {
  Kind = kind;
  // A kind the map does not hold gets an empty entry from operator[], and the read below is then
  // tried with that empty name.
  const std::string name = Attachments[kind];
  std::string document;
  if (!Reader->GetAttachment("RTF", name, document, false)) {
    // No table is shown rather than another kind's.
    rveLimit->Clear();
    rveLimit->Format();
    vcl::ShowMessage("Ehhez a tanúsítványfajtához nincs határérték táblázat.");
    return false;
  }
  rveLimit->Clear();
  // Only the text before the first NUL byte is loaded; without one, find gives npos and substr
  // keeps the whole document.
  rveLimit->LoadRTFFromText(document.substr(0, document.find('\0')));
  rveLimit->Format();
  return true;
}

void TfrmLimitView::btnOkClick() { accept(); }

namespace {

// The shared view's row of the library's frame table.
struct LimitViewRowFiller {
  LimitViewRowFiller() {
    kvq::FrameRow& row = kvq::FrameRows()[kvq::kSlotLimitView];
    // A row that already has a constructor is left as it is.
    if (row.construct) return;
    row.construct = []() -> QWidget* { return new TfrmLimitView(); };
    // The result of ShowLimits is dropped here, so a caller going through the table does not learn
    // whether a table was loaded.
    row.showLimits = [](QWidget* view, const std::string& kind) {
      static_cast<TfrmLimitView*>(view)->ShowLimits(kind);
    };
  }
} g_limitViewRowFiller;

}  // namespace
