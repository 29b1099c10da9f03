// The stock data module: the give-out that moves proof sheets and plaques from one store into
// another with two movement documents, the quantity look-up, the proof sheet given out with a
// certificate, the stock of a log for its settlement, and the code lists of stores and articles.
// Runs without a window; it shows only the one database-error box of the settlement collection.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <QObject>

#include "DbIds/FixedIds.h"
#include "DbSchema/NOXKNAPLO.h"
#include "DbSchema/NOXKRAKT.h"

class TdmShared;

// One line of a give-out.
struct StoreItem {
  std::string CIK_ID;
  // Source store; empty means store 4.
  std::string RAK_ID;
  // Piece number; empty means "0" (the give-out writes it back).
  std::string EGYEDIAZON;
  int32_t MENNYISEG = 0;
  // Carried for the caller.
  std::string TAN_ID;
  // Out: the descriptor the give-out made in the target store.
  std::string KEL_ID;
  double AR = 0;

  bool operator==(const StoreItem&) const = default;
};

// One entry of a code list.
struct DictItem {
  std::string id;
  std::string name;

  bool operator==(const DictItem&) const = default;
};

class TdmRaktar : public QObject {
  Q_OBJECT
public:
  using Mozg_tip = dbs::noxkrakt::MOZG_TIP;
  using Mozgas = dbs::noxkrakt::MOZGAS;
  // The station's label of the table MOZGAS_TETEL.
  using Mozg_tetel = dbs::noxkrakt::MOZGAS_TETEL;
  using Mozgtet_keszlei = dbs::noxkrakt::MOZGTET_KESZLEI;
  using Keszlet = dbs::noxkrakt::KESZLET;
  using Keszlet_Leiro = dbs::noxkrakt::KESZLET_LEIRO;
  using Tanus_Keszlei = dbs::noxkrakt::TANUS_KESZLEI;
  using Raktar = dbs::noxkrakt::RAKTAR;
  using Cikk = dbs::noxkrakt::CIKK;
  using Tanusitvany = dbs::noxknaplo::TANUSITVANY;
  using Naplo = dbs::noxknaplo::NAPLO;

  static constexpr int kNaplo = 22;
  static constexpr int kRakt = 23;

  explicit TdmRaktar(TdmShared* shared, QObject* owner = nullptr);
  ~TdmRaktar() override;

  // The reason of the last failed give-out; empty after one that succeeded.
  std::string ErrorText;

  // Moves every item out of its source store into `targetStore` in one transaction level.
  // True when every step succeeded and the level ended with commit.
  bool GiveOut(std::string targetStore, std::vector<StoreItem>& items);
  // 0 and the quantity on hand of the article in the store; otherwise the code, quantity 0.
  int GetQuantity(const std::string& store, const std::string& article, double& quantity);
  static Keszlet_Leiro MakeDescriptor(const StoreItem& item);
  static void MakeStoreItem(StoreItem& item, const Keszlet_Leiro* descriptor, const std::string* certificateId);

  // The proof sheet on hand given out with a certificate; an empty filter takes any store.
  int FindCertificateSheet(const std::string& certificateId, Keszlet_Leiro& descriptor, const std::string& storeFilter);
  // Appends the proof sheets of a log's certificates.
  int CollectSettlementStock(const std::string& logId, std::vector<StoreItem>& items, const std::string& storeFilter);
  // Empties `items`, then collects the stock of every log in that state.
  int CollectStockByLogState(const std::string& logState, std::vector<StoreItem>& items,
                             const std::string& storeFilter);

  static bool IsSheetArticle(const std::string& id);
  static bool IsPlaqueArticle(const std::string& id);
  static bool IsKnownStore(const std::string& id);
  static bool IsMarkableStore(const std::string& id);
  static bool IsMarkTargetStore(const std::string& id);

  int LoadSheetTypes(std::map<std::string, DictItem>& types);
  int LoadPlaqueTypes(std::vector<DictItem>& types);
  int LoadStores(std::map<std::string, DictItem>& stores);
  // Appends: with `current` the current states of plaques (store 4), else the new states.
  int LoadMarkStates(std::vector<DictItem>& states, bool current);
  static DictItem StoreDictItem(const Raktar& row);
  static DictItem ArticleDictItem(const Cikk& row);

private:
  // Takes the next document number of a movement type and appends its document.
  int NewDocument(const char* moveType, std::string& documentId);
  int MoveItem(const std::string& targetStore, StoreItem& item, const std::string& outDocument,
               const std::string& inDocument);
  int NewId(const char* counter, std::string& id);

  TdmShared* shared_;
};

// The program-wide instance, made by the program entry after the main window.
extern TdmRaktar* dmRaktar;
