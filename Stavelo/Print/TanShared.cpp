// The stock look-ups of the certificate prints over the look-up's own database handler.
#include "TanShared.h"

#include <cstring>

#include "DbHandler/DbHandler.h"
#include "DbSchema/NOXKNAPLO.h"
#include "QelDbApi/ResultCodes.h"
#include "RecordText_p.h"

namespace {

// Finds the proof sheet and plaque of a certificate by joining stock links, descriptors and
// article types in memory. ListCertificateItems follows the links to their descriptors, and
// FindSheetAndPlaque compares the article of each with those of the sheet types and plaque
// colours. The first returns database codes, the second throws them, so false there means only
// that a wanted item was not found.
constexpr int kNaplo = dbs::noxknaplo::kDbNumber;
constexpr int kRakt = dbs::noxkrakt::kDbNumber;
using dbcode::kNotFound;

using TanusKeszlei = dbs::noxkrakt::TANUS_KESZLEI;
using IglapTipus = dbs::noxknaplo::IGAZOLOLAP_TIPUS;
using PlakettSzin = dbs::noxknaplo::PLAKETT_SZIN;

// Proof sheets and plaques on hand have a quantity above 0.
bool OnHand(const KeszletLeiro& item) { return item.KEL_MENNYI > 0; }

}  // namespace

TanSharedEx::TanSharedEx(int32_t connection) : db_(std::make_unique<DbHandler>(connection)) {}

TanSharedEx::~TanSharedEx() = default;

int TanSharedEx::ListCertificateItems(const std::string& tanId, std::vector<KeszletLeiro>& items) {
  items.clear();
  TanusKeszlei key{};
  print::SetFieldText(key.TAN_ID, tanId);
  std::vector<TanusKeszlei> links;
  const int rc = db_->FindList(kRakt, key, links, TanusKeszlei::kRecNo, TanusKeszlei::Fld::TAN_ID);
  // A certificate without links is no error and gives an empty list, but a link whose descriptor
  // is missing ends the listing with that read's code.
  if (rc == kNotFound) return 0;
  if (rc != 0) return rc;
  for (const TanusKeszlei& link : links) {
    KeszletLeiro item{};
    std::memcpy(item.KEL_ID, link.KEL_ID, sizeof item.KEL_ID);
    if (const int found = db_->FindRec(kRakt, item, KeszletLeiro::kRecNo, KeszletLeiro::Fld::KEL_ID); found != 0)
      return found;
    items.push_back(item);
  }
  return 0;
}

bool TanSharedEx::FindSheetAndPlaque(const std::string& tanId, KeszletLeiro* sheet, KeszletLeiro* plaque) {
  std::vector<KeszletLeiro> items;
  if (const int rc = ListCertificateItems(tanId, items); rc != 0) throw TanSharedError(rc);
  std::vector<IglapTipus> sheetTypes;
  if (const int rc = db_->GetAllRec(kNaplo, sheetTypes, IglapTipus::kRecNo); rc != 0) throw TanSharedError(rc);
  std::vector<PlakettSzin> colours;
  if (const int rc = db_->GetAllRec(kNaplo, colours, PlakettSzin::kRecNo); rc != 0) throw TanSharedError(rc);

  // An output the caller did not ask for counts as found, so the loop never writes through its
  // null pointer.
  bool sheetFound = sheet == nullptr;
  bool plaqueFound = plaque == nullptr;
  for (const KeszletLeiro& item : items) {
    const std::string article = print::FieldText(item.CIK_ID);
    if (!sheetFound) {
      // Clearing happens per item: with no items at all the output keeps what the caller put
      // there, so callers pass a zeroed record.
      std::memset(static_cast<void*>(sheet), 0, sizeof *sheet);
      for (const IglapTipus& type : sheetTypes) {
        if (OnHand(item) && article == print::FieldText(type.CIK_ID)) {
          *sheet = item;
          sheetFound = true;
          break;
        }
      }
    }
    if (!plaqueFound) {
      std::memset(static_cast<void*>(plaque), 0, sizeof *plaque);
      for (const PlakettSzin& colour : colours) {
        if (OnHand(item) && article == print::FieldText(colour.CIKK_ID)) {
          *plaque = item;
          plaqueFound = true;
          break;
        }
      }
    }
  }
  return sheetFound && plaqueFound;
}
