// The stock data module: give-out, quantity look-up, descriptor conversions, the proof sheet of a
// certificate, the stock of logs and the code lists.
#include "Raktardatamodule.h"

#include <cstdio>
#include <cstring>

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "QelDbApi/ResultCodes.h"
#include "TdmShared.h"
#include "Vcl/MessageBox.h"
#include "Win/TDateTime.h"

TdmRaktar* dmRaktar = nullptr;

namespace {

constexpr int kOk = 0;
using dbcode::kNotFound;
constexpr int kDisconnected = dbcode::kBadConnection;

// A give-out tells two shortages apart: kNoStock comes from the quantity in KESZLET, kShortItems
// from the KESZLET_LEIRO rows that should make up that quantity.
constexpr char kNoStock[] = "Nincs készleten.";
constexpr char kShortItems[] = "Nincs tétel elég készleten.";
constexpr char kNoSheet[] = "Tanússítványhoz nem található igazolólap!";
constexpr char kDbErrorCaption[] = "Adatbázis hiba!";

using fieldtext::SetText;
using fieldtext::Text;

using ids::Code;

// Compares whole identifier texts, so an id in another spelling of the same number does not match.
bool IsCodeOf(const std::string& id, std::initializer_list<int> codes) {
  for (int n : codes)
    if (id == Code(n)) return true;
  return false;
}

// The code lists read every row of one table of the stock database and keep those they want.
template <class Row, class Visit>
int ForEachRow(DbHandler* db, Visit visit) {
  if (db == nullptr) return kDisconnected;
  std::vector<Row> rows;
  // The whole table is read before the first visit. A failed read therefore visits nothing, and a
  // list that its loader cleared stays empty.
  const int rc = db->GetAllRec(TdmRaktar::kRakt, rows, Row::kRecNo);
  if (rc != kOk) return rc;
  for (const Row& row : rows) visit(row);
  return kOk;
}

}  // namespace

TdmRaktar::TdmRaktar(TdmShared* shared, QObject* owner) : QObject(owner), shared_(shared) {
  setObjectName("dmRaktar");
  // The first instance becomes the program-wide one; a later instance leaves the pointer alone.
  if (dmRaktar == nullptr) dmRaktar = this;
}

TdmRaktar::~TdmRaktar() {
  // Just the registered instance clears the pointer. Another instance that is still alive does not
  // take its place.
  if (dmRaktar == this) dmRaktar = nullptr;
}

// Clears the output first so that an old identifier cannot pass for a new one, and turns success
// with an empty text into kNotFound, which stops the callers like other errors.
int TdmRaktar::NewId(const char* counter, std::string& id) {
  id.clear();
  const int rc = shared_->GenerateId(kRakt, counter, id);
  // An identifier never goes into a row empty.
  if (rc == kOk && id.empty()) return kNotFound;
  return rc;
}

// Takes the number from the movement type's row, stores the next one there and then appends the
// document. With MTI_NEXTBIZ at 200 the document gets 200 and the row 201. It opens no transaction
// level itself: the caller's level must cover both writes, so that a later failure also gives the
// number back.
int TdmRaktar::NewDocument(const char* moveType, std::string& documentId) {
  DbHandler& db = *shared_->GetDbHandler();
  Mozg_tip type{};
  SetText(type.MTI_ID, moveType);
  int rc = db.FindRec(kRakt, type, Mozg_tip::kRecNo, Mozg_tip::Fld::MTI_ID);
  if (rc != kOk) return rc;
  const int32_t number = type.MTI_NEXTBIZ;
  type.MTI_NEXTBIZ = number + 1;
  if ((rc = db.ModRec(kRakt, type, Mozg_tip::kRecNo, 1)) != kOk) return rc;
  if ((rc = NewId("Mozgas", documentId)) != kOk) return rc;

  TDateTime today;
  if ((rc = shared_->GetServerDateTime(today)) != kOk) return rc;
  TDateTime now;
  if ((rc = shared_->GetServerDateTime(now)) != kOk) return rc;
  Mozgas doc{};
  SetText(doc.MOZ_ID, documentId);
  SetText(doc.MTI_ID, moveType);
  doc.MOZ_BIZONYLAT = number;
  // The day is kept as a decimal number, 20240610 for 10 June 2024, while the creation moment
  // below is kept in seconds since 1970.
  doc.MOZ_KELT = TdmShared::DateToInt(today);
  // Stored unsigned, so the field holds the moment up to 2106.
  doc.MOZ_LETREHOZAS = static_cast<uint32_t>(TdmShared::DateTimeToTime(now));
  return db.NewRec(kRakt, doc, Mozgas::kRecNo);
}

// Opens one level, writes the two documents, moves the items one by one and ends the level. The
// items are changed on the way, since MoveItem fills in piece numbers and descriptor ids, so a
// caller that wants to repeat a call with the same input keeps a copy.
bool TdmRaktar::GiveOut(std::string targetStore, std::vector<StoreItem>& items) {
  ErrorText.clear();
  DbHandler* handler = shared_->GetDbHandler();
  int rc = handler != nullptr ? handler->BeginTransaction("GiveOut") : kDisconnected;
  if (rc != kOk) {
    // No level of ours is open: the caller's level is not ours to end.
    char text[64];
    std::snprintf(text, sizeof text, "Hiba kód : (%i)", rc);
    ErrorText = text;
    return false;
  }
  std::string outDocument, inDocument;
  rc = NewDocument(ids::noxkrakt::MOZG_TIP::kTakeOut, outDocument);
  // Both documents come before the items because each line stores the id of its document. An empty
  // list therefore still writes two documents and uses up two numbers.
  if (rc == kOk) rc = NewDocument(ids::noxkrakt::MOZG_TIP::kPutIn, inDocument);
  // The first item that fails ends the loop; the items moved before it are taken back by the
  // rollback below.
  for (size_t i = 0; rc == kOk && i < items.size(); ++i) rc = MoveItem(targetStore, items[i], outDocument, inDocument);
  if (rc == kOk) {
    // Inside a caller's level this ends just the inner level, and the rows last only if the outer
    // one commits as well. The branch returns in both outcomes, because the level must not be
    // ended a second time by the rollback below.
    rc = handler->EndTransaction(true);
    if (rc == kOk) return true;
    // The level was the outermost and the server did not commit.
    char text[64];
    std::snprintf(text, sizeof text, "Hiba kód : (%i)", rc);
    ErrorText = text;
    return false;
  }
  // MoveItem leaves a text for the two shortages, and that text is kept. Other failures get their
  // code, for example "Hiba kód : (10002)" when no descriptor matches the piece number.
  if (ErrorText.empty()) {
    char text[64];
    std::snprintf(text, sizeof text, "Hiba kód : (%i)", rc);
    ErrorText = text;
  }
  // Also decides the fate of an outer level: once this rollback has run, a later
  // EndTransaction(true) of the caller keeps nothing.
  handler->EndTransaction(false);
  return false;
}

int TdmRaktar::MoveItem(const std::string& targetStore, StoreItem& item, const std::string& outDocument,
                        const std::string& inDocument) {
  // Moves one item in a fixed order: check the source stock, write the out and in lines, lower the
  // source row, make the target descriptor with its link, raise or make the target row, then draw
  // the quantity from the source descriptors. A shortage of descriptors shows only at the end,
  // after many writes, so this must run inside GiveOut's level.
  DbHandler& db = *shared_->GetDbHandler();
  std::string source = ids::noxkrakt::RAKTAR::kIssuable;
  // Pieces without a number are stored under "0". The search for source descriptors below uses the
  // same text, so the value has to be set before either of them.
  if (item.EGYEDIAZON.empty()) item.EGYEDIAZON = "0";
  if (!item.RAK_ID.empty()) source = item.RAK_ID;
  const double quantity = static_cast<double>(item.MENNYISEG);

  // Set ahead of the look-up so that both early returns below carry it, and cleared once the stock
  // is known to suffice. Left in place, it would hide the code of a later failure from GiveOut.
  ErrorText = kNoStock;
  Keszlet stock{};
  SetText(stock.CIK_ID, item.CIK_ID);
  SetText(stock.RAK_ID, source);
  int rc = db.FindRec(kRakt, stock, Keszlet::kRecNo, Keszlet::Fld::CIK_RAK);
  if (rc != kOk) return rc;
  // Giving out the whole stock is allowed: with 10 on hand, 10 passes and 11 is refused.
  if (quantity > stock.KESZ_MENNYISEG) return kNotFound;
  ErrorText.clear();

  std::string outItem, inItem;
  if ((rc = NewId("Mozgas", outItem)) != kOk) return rc;
  Mozg_tetel line{};
  SetText(line.MZT_ID, outItem);
  SetText(line.MOZ_ID, outDocument);
  SetText(line.CIK_ID, item.CIK_ID);
  SetText(line.RAK_ID, source);
  line.MZT_MENNYI = quantity;
  line.MZT_AR = item.AR;
  if ((rc = db.NewRec(kRakt, line, Mozg_tetel::kRecNo)) != kOk) return rc;
  if ((rc = NewId("Mozgas", inItem)) != kOk) return rc;
  // The same record is used again for the in line. Article, quantity and price stay as they were,
  // and only the line id, the document and the store change.
  SetText(line.MZT_ID, inItem);
  SetText(line.MOZ_ID, inDocument);
  SetText(line.RAK_ID, targetStore);
  if ((rc = db.NewRec(kRakt, line, Mozg_tetel::kRecNo)) != kOk) return rc;

  // The source row is the one just read by 11005.
  stock.KESZ_MENNYISEG -= quantity;
  if ((rc = db.ModRec(kRakt, stock, Keszlet::kRecNo, 1)) != kOk) return rc;

  std::string descriptorId;
  if ((rc = NewId("Keszlet_Leiro", descriptorId)) != kOk) return rc;
  // A new descriptor is made for each item, even when the target store already has one with the
  // same number. Descriptors are not merged, so a reader has to add up their quantities.
  Keszlet_Leiro descriptor{};
  SetText(descriptor.KEL_ID, descriptorId);
  SetText(descriptor.CIK_ID, item.CIK_ID);
  SetText(descriptor.RAK_ID, targetStore);
  SetText(descriptor.KEL_EGYAZON, item.EGYEDIAZON);
  descriptor.KEL_MENNYI = quantity;
  if ((rc = db.NewRec(kRakt, descriptor, Keszlet_Leiro::kRecNo)) != kOk) return rc;
  // Written before the remaining steps have run, so the id points to a stored row only if GiveOut
  // returns true.
  item.KEL_ID = descriptorId;

  std::string linkId;
  if ((rc = NewId("Mozgtet_Keszlei", linkId)) != kOk) return rc;
  Mozgtet_keszlei link{};
  SetText(link.MTKL_ID, linkId);
  SetText(link.MZT_ID, inItem);
  SetText(link.KEL_ID, descriptorId);
  // Positive on the in side. The links to the source descriptors below are negative and add up to
  // the same amount, so the links of one item sum to 0.
  link.MTKL_MENNYI = quantity;
  if ((rc = db.NewRec(kRakt, link, Mozgtet_keszlei::kRecNo)) != kOk) return rc;

  Keszlet target{};
  SetText(target.CIK_ID, item.CIK_ID);
  SetText(target.RAK_ID, targetStore);
  rc = db.FindRec(kRakt, target, Keszlet::kRecNo, Keszlet::Fld::CIK_RAK);
  // No row means that the target store has not held this article yet. The new row keeps the
  // article and store set above as the search key and starts with average price 0, while an
  // existing row keeps its price and gets only the quantity added.
  if (rc == kNotFound) {
    std::string stockId;
    if ((rc = NewId("Keszlet", stockId)) != kOk) return rc;
    SetText(target.KESZ_ID, stockId);
    target.KESZ_MENNYISEG = quantity;
    target.KESZ_ATLAGAR = 0;
    rc = db.NewRec(kRakt, target, Keszlet::kRecNo);
  } else if (rc == kOk) {
    target.KESZ_MENNYISEG += quantity;
    rc = db.ModRec(kRakt, target, Keszlet::kRecNo, Keszlet::Fld::KESZ_ID);
  }
  if (rc != kOk) return rc;

  Keszlet_Leiro key{};
  SetText(key.CIK_ID, item.CIK_ID);
  SetText(key.RAK_ID, source);
  SetText(key.KEL_EGYAZON, item.EGYEDIAZON);
  std::vector<Keszlet_Leiro> rows;
  // Matches article, store and exact piece number. When no row matches, the query's own kNotFound
  // goes back with ErrorText empty, so the caller sees the code and not kShortItems.
  rc = db.FindList(kRakt, key, rows, Keszlet_Leiro::kRecNo, Keszlet_Leiro::Fld::CIK_RAK_EGYAZON);
  if (rc != kOk) return rc;
  double rest = quantity;
  // Draws the quantity from the descriptors in the order they were returned. To give 5 from rows
  // of 4, 0 and 6, the first gives 4 and drops to 0, the second is passed over, and the third
  // gives 1 and keeps 5.
  for (size_t i = 0; i < rows.size() && rest > 0; ++i) {
    Keszlet_Leiro& row = rows[i];
    // Also passes over negative quantities; subtracting one of those would raise the rest that is
    // still to be found.
    if (!(row.KEL_MENNYI > 0)) continue;
    double given = 0;
    // A row that holds exactly the rest takes the other branch, which brings both the row and the
    // rest to 0.
    if (row.KEL_MENNYI > rest) {
      given = rest;
      row.KEL_MENNYI -= rest;
      rest = 0;
    } else {
      given = row.KEL_MENNYI;
      rest -= row.KEL_MENNYI;
      row.KEL_MENNYI = 0;
    }
    if ((rc = db.DefineKey(kRakt, Keszlet_Leiro::kRecNo, Keszlet_Leiro::Fld::KEL_ID)) != kOk) return rc;
    if ((rc = db.ModRec(kRakt, row, Keszlet_Leiro::kRecNo, 1)) != kOk) return rc;
    if ((rc = NewId("Mozgtet_Keszlei", linkId)) != kOk) return rc;
    Mozgtet_keszlei taken{};
    SetText(taken.MTKL_ID, linkId);
    SetText(taken.MZT_ID, outItem);
    SetText(taken.KEL_ID, Text(row.KEL_ID));
    // Negative because the piece leaves this descriptor, and it holds the part drawn from this
    // row, not the quantity of the whole item.
    taken.MTKL_MENNYI = -given;
    if ((rc = db.NewRec(kRakt, taken, Mozgtet_keszlei::kRecNo)) != kOk) return rc;
  }
  // The store's total was enough, but its descriptors add up to less. The rows written so far are
  // left for GiveOut to roll back.
  if (rest > 0) {
    ErrorText = kShortItems;
    return kNotFound;
  }
  return kOk;
}

// Opens no level of its own, so inside a caller's level it sees the changes not yet committed
// there. An article without a row gives kNotFound, not success with 0.
int TdmRaktar::GetQuantity(const std::string& store, const std::string& article, double& quantity) {
  quantity = 0;
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kDisconnected;
  Keszlet row{};
  SetText(row.CIK_ID, article);
  SetText(row.RAK_ID, store);
  const int rc = db->FindRec(kRakt, row, Keszlet::kRecNo, Keszlet::Fld::CIK_RAK);
  if (rc == kOk) quantity = row.KESZ_MENNYISEG;
  return rc;
}

// Leaves KEL_ID empty, so a caller that stores the row must give it an id first. Texts longer than
// their field are cut: a piece number of 100 characters keeps 80.
TdmRaktar::Keszlet_Leiro TdmRaktar::MakeDescriptor(const StoreItem& item) {
  Keszlet_Leiro row{};
  SetText(row.CIK_ID, item.CIK_ID);
  SetText(row.RAK_ID, item.RAK_ID);
  SetText(row.KEL_EGYAZON, item.EGYEDIAZON);
  row.KEL_MENNYI = static_cast<double>(item.MENNYISEG);
  return row;
}

// Each pointer may be null, and its fields then keep their values. KEL_ID and AR are not touched,
// so one item can be filled in two calls.
void TdmRaktar::MakeStoreItem(StoreItem& item, const Keszlet_Leiro* descriptor, const std::string* certificateId) {
  if (descriptor != nullptr) {
    item.CIK_ID = Text(descriptor->CIK_ID);
    item.RAK_ID = Text(descriptor->RAK_ID);
    item.EGYEDIAZON = Text(descriptor->KEL_EGYAZON);
    // The fraction is dropped, not rounded: 2.9 becomes 2.
    item.MENNYISEG = static_cast<int32_t>(descriptor->KEL_MENNYI);
  }
  if (certificateId != nullptr) item.TAN_ID = *certificateId;
}

// --- Look-ups ---

int TdmRaktar::FindCertificateSheet(const std::string& certificateId, Keszlet_Leiro& descriptor,
                                    const std::string& storeFilter) {
  // Goes from the certificate's links to their descriptors and takes the first proof sheet that is
  // on hand in a wanted store. The output is written just on success, so after another code it
  // still has the caller's old content.
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kDisconnected;
  Tanus_Keszlei key{};
  SetText(key.TAN_ID, certificateId);
  std::vector<Tanus_Keszlei> links;
  int rc = db->FindList(kRakt, key, links, Tanus_Keszlei::kRecNo, Tanus_Keszlei::Fld::TAN_ID);
  if (rc != kOk) return rc;
  for (const Tanus_Keszlei& link : links) {
    Keszlet_Leiro row{};
    // Copies the raw key without going through text, which needs both KEL_ID fields to have the
    // same size.
    std::memcpy(row.KEL_ID, link.KEL_ID, sizeof row.KEL_ID);
    if ((rc = db->FindRec(kRakt, row, Keszlet_Leiro::kRecNo, Keszlet_Leiro::Fld::KEL_ID)) != kOk) return rc;
    // One rule for a proof sheet on hand: quantity above 0.
    if (row.KEL_MENNYI > 0 && IsSheetArticle(Text(row.CIK_ID)) &&
        (storeFilter.empty() || Text(row.RAK_ID) == storeFilter)) {
      descriptor = row;
      return kOk;
    }
  }
  return kNotFound;
}

int TdmRaktar::CollectSettlementStock(const std::string& logId, std::vector<StoreItem>& items,
                                      const std::string& storeFilter) {
  // Reads the certificates from the log database and their sheets from the stock database. Items
  // are appended and not taken back, so after an error the list may hold the sheets found before
  // it.
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kDisconnected;
  Tanusitvany key{};
  SetText(key.NAP_ID, logId);
  std::vector<Tanusitvany> certificates;
  int rc = db->FindList(kNaplo, key, certificates, Tanusitvany::kRecNo, Tanusitvany::Fld::NAP_ID);
  // A log without certificates is no error; it adds nothing.
  if (rc == kNotFound) return kOk;
  if (rc != kOk) return rc;
  for (const Tanusitvany& certificate : certificates) {
    const std::string certificateId = Text(certificate.TAN_ID);
    Keszlet_Leiro descriptor{};
    rc = FindCertificateSheet(certificateId, descriptor, storeFilter);
    // A certificate whose sheet is used up or lies in another store is passed over without a
    // message.
    if (rc == kNotFound) continue;
    if (rc != kOk) {
      // Shown after the caller's transaction ended (a box waits while a level is open).
      shared_->ShowMessage(kDbErrorCaption, kNoSheet, vcl::MB_OK | vcl::MB_ICONERROR);
      return rc;
    }
    if (descriptor.KEL_MENNYI > 0) {
      StoreItem item;
      MakeStoreItem(item, &descriptor, &certificateId);
      items.push_back(item);
    }
  }
  return kOk;
}

int TdmRaktar::CollectStockByLogState(const std::string& logState, std::vector<StoreItem>& items,
                                      const std::string& storeFilter) {
  // Emptied before the connection check, so a failed call does not leave the items of an earlier
  // one.
  items.clear();
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kDisconnected;
  Naplo key{};
  SetText(key.NAA_ID, logState);
  std::vector<Naplo> logs;
  const int rc = db->FindList(kNaplo, key, logs, Naplo::kRecNo, Naplo::Fld::NAA_ID);
  if (rc == kNotFound) return kOk;
  if (rc != kOk) return rc;
  // A log that fails is passed over; the next one is collected.
  for (const Naplo& log : logs) CollectSettlementStock(Text(log.NAP_ID), items, storeFilter);
  return kOk;
}

// --- Code sets and lists ---

bool TdmRaktar::IsSheetArticle(const std::string& id) {
  return id == ids::noxkrakt::CIKK::kPetrolSheet || id == ids::noxkrakt::CIKK::kDieselSheet;
}
bool TdmRaktar::IsPlaqueArticle(const std::string& id) {
  return id == ids::noxkrakt::CIKK::kGreenPlaque || id == ids::noxkrakt::CIKK::kYellowPlaque;
}
// LoadStores keeps just these nine, so a store added to the table with another code does not reach
// the lists until it is added here.
bool TdmRaktar::IsKnownStore(const std::string& id) { return IsCodeOf(id, {1, 2, 3, 4, 5, 6, 7, 8, 9}); }
bool TdmRaktar::IsMarkableStore(const std::string& id) {
  return id == ids::noxkrakt::RAKTAR::kIssuable || id == ids::noxkrakt::RAKTAR::kIssued;
}
bool TdmRaktar::IsMarkTargetStore(const std::string& id) {
  namespace stores = ids::noxkrakt::RAKTAR;
  return id == stores::kLost || id == stores::kDamaged || id == stores::kSpoiled || id == stores::kReturned;
}

DictItem TdmRaktar::StoreDictItem(const Raktar& row) { return {Text(row.RAK_ID), Text(row.RAK_NEV)}; }
DictItem TdmRaktar::ArticleDictItem(const Cikk& row) { return {Text(row.CIK_ID), Text(row.CIK_NEV)}; }

int TdmRaktar::LoadSheetTypes(std::map<std::string, DictItem>& types) {
  types.clear();
  return ForEachRow<Cikk>(shared_->GetDbHandler(), [&](const Cikk& row) {
    // Keyed by id, so the list comes out in id order whatever the order of the table. The plaque
    // types below go into a vector and keep the table's order.
    if (IsSheetArticle(Text(row.CIK_ID))) types[Text(row.CIK_ID)] = ArticleDictItem(row);
  });
}

int TdmRaktar::LoadPlaqueTypes(std::vector<DictItem>& types) {
  types.clear();
  return ForEachRow<Cikk>(shared_->GetDbHandler(), [&](const Cikk& row) {
    if (IsPlaqueArticle(Text(row.CIK_ID))) types.push_back(ArticleDictItem(row));
  });
}

int TdmRaktar::LoadStores(std::map<std::string, DictItem>& stores) {
  stores.clear();
  return ForEachRow<Raktar>(shared_->GetDbHandler(), [&](const Raktar& row) {
    if (IsKnownStore(Text(row.RAK_ID))) stores[Text(row.RAK_ID)] = StoreDictItem(row);
  });
}

int TdmRaktar::LoadMarkStates(std::vector<DictItem>& states, bool current) {
  return ForEachRow<Raktar>(shared_->GetDbHandler(), [&](const Raktar& row) {
    const std::string id = Text(row.RAK_ID);
    // IsMarkableStore accepts two stores. Taking kIssued away leaves kIssuable as the one current
    // state offered.
    const bool keep = current ? IsMarkableStore(id) && id != ids::noxkrakt::RAKTAR::kIssued : IsMarkTargetStore(id);
    if (keep) states.push_back(StoreDictItem(row));
  });
}
