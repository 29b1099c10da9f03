// What the save tests of the issuing page share: the stock a give-out needs beside the page
// seeds, recording certificate print, billing and receipt services, and a page filled for a
// save of proof sheet B100 with a grid of three rows.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include <QCheckBox>

#include "DbHandler/DbHandler.h"
#include "DbSchema/NOXKNAPLO.h"
#include "DbSchema/NOXKRAKT.h"
#include "Dm_tanusitvanykiadas.h"
#include "FieldText.h"
#include "Fra_tanusitvanykiadas.h"
#include "IssuingServices.h"
#include "TableRows.h"
#include "TdmShared.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"

namespace issuing_save {

// The proof sheet the save tests save on.
inline constexpr const char* kB100 = "ZZZVUD00000000000000011";

// The records of a save under short names.
namespace rows {
using Meresi = TdmTanusitvanyKiadas::Meresi_eredmeny;
using Gyari = TdmTanusitvanyKiadas::Gyari_adat;
using Szubj = TdmTanusitvanyKiadas::Szubjektiv;
using Link = TdmTanusitvanyKiadas::Tanus_Keszlei;
using Leiro = TdmTanusitvanyKiadas::Keszlet_Leiro;
using Tanusitvany = TdmTanusitvanyKiadas::Tanusitvany;
using Naplo = TdmTanusitvanyKiadas::Naplo;
using Head = dbs::noxknaplo::SZAMLA_FEJ;
}  // namespace rows

template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  fieldtext::SetText(field, text);
}

template <typename T>
std::vector<T> All(DbHandler& db, int kind) {
  return qeltest::AllRows<T>(db, kind);
}

// The movement types of a give-out, two petrol sheets counted in store 4, and the blue plaques
// as pieces there.
inline int AddSaveStock(DbHandler& db) {
  for (int type : {1, 2}) {
    dbs::noxkrakt::MOZG_TIP row{};
    Put(row.MTI_ID, "0000000000000000000000" + std::to_string(type));
    row.MTI_NEXTBIZ = 100 * type;
    if (const int rc = db.NewRec(23, row, dbs::noxkrakt::MOZG_TIP::kRecNo)) return rc;
  }
  dbs::noxkrakt::KESZLET sheets{};
  Put(sheets.KESZ_ID, "S3");
  Put(sheets.CIK_ID, "00000000000000000000001");
  Put(sheets.RAK_ID, "00000000000000000000004");
  sheets.KESZ_MENNYISEG = 2;
  int rc = db.NewRec(23, sheets, dbs::noxkrakt::KESZLET::kRecNo);
  if (rc != 0) return rc;
  dbs::noxkrakt::KESZLET_LEIRO plaques{};
  Put(plaques.KEL_ID, "KP3");
  Put(plaques.CIK_ID, "00000000000000000000003");
  Put(plaques.RAK_ID, "00000000000000000000004");
  Put(plaques.KEL_EGYAZON, "0");
  plaques.KEL_MENNYI = 25;
  return db.NewRec(23, plaques, dbs::noxkrakt::KESZLET_LEIRO::kRecNo);
}

struct Recorder {
  std::vector<std::string> printed, billed, receipts;
  int billCode = 0;
  int receiptCode = 0;
  // Runs inside the billing's level, before it ends (a test may stop there).
  std::function<void()> duringBilling;
};

// The billing writes one invoice head and its link through the handler in a level of its own.
inline IssuingServices RecordingServices(TdmShared* shared, Recorder& r) {
  IssuingServices s;
  s.PrintCertificate = [&r](const std::string& id, bool preview) {
    r.printed.push_back(id + (preview ? " preview" : " print"));
  };
  s.RecordInvoice = [shared, &r](std::string id, bool marking, std::string* out) {
    r.billed.push_back(id + (marking ? " marking" : "") + (out != nullptr ? " out" : ""));
    DbHandler& db = *shared->GetDbHandler();
    int rc = db.BeginTransaction("Számla rögzítése");
    if (rc != 0) return rc;
    dbs::noxknaplo::SZAMLA_FEJ head{};
    const std::string invoiceId = shared->NewId(22, "Szamla_Fej");
    Put(head.SZF_ID, invoiceId);
    rc = invoiceId.empty() ? 10002 : db.NewRec(22, head, dbs::noxknaplo::SZAMLA_FEJ::kRecNo);
    dbs::noxknaplo::SZAMLAF_TAN link{};
    Put(link.SZF_ID, invoiceId);
    Put(link.TAN_ID, id);
    if (rc == 0) rc = db.NewRec(22, link, dbs::noxknaplo::SZAMLAF_TAN::kRecNo);
    if (rc == 0 && r.duringBilling) r.duringBilling();
    if (rc == 0) rc = r.billCode;
    const int end = db.EndTransaction(rc == 0);
    return rc != 0 ? rc : end;
  };
  s.PrintForCertificate = [&r](const std::string& id, std::string& error, bool firstOnly, bool second) {
    r.receipts.push_back(id + (firstOnly ? " first" : "") + (second ? " second" : ""));
    if (r.receiptCode != 0) error = "Nincs nyomtató";
    return r.receiptCode;
  };
  return s;
}

// The cells of a three-row grid: items 01, 03 and 03; the second row's factory limit "---".
inline void LayGrid(TdmTanusitvanyKiadas* dm, TfraTanusitvanyKiadas* frame, int columns) {
  const int types[] = {1, 3, 3};
  dm->MeresTipusok.clear();
  for (int t : types) {
    TdmTanusitvanyKiadas::Meres_tipus row{};
    std::string id(23, '0');
    id.replace(21, 2, t < 10 ? "0" + std::to_string(t) : std::to_string(t));
    Put(row.MTIP_ID, id);
    Put(row.MTIP_NEV, "Tipus " + std::to_string(t));
    dm->MeresTipusok.push_back(row);
  }
  const std::vector<std::vector<std::string>> rows = {
      {"85", "70", "90", "90"}, {"---", "5", "9", "7"}, {"10-20", "4,5", "", ""}};
  vcl::TStringGrid* grid = frame->sgTechnikaiAdatok;
  grid->SetColCount(columns);
  grid->SetRowCount(4);
  for (size_t r = 0; r < rows.size(); ++r)
    for (int c = 1; c < columns; ++c) grid->SetCells(c, static_cast<int>(r) + 1, rows[r][static_cast<size_t>(c - 1)]);
}

// Clerk, issuer, the two texts, every visual item passed, blue plaques and the grid.
inline void FillPage(TdmTanusitvanyKiadas* dm, TfraTanusitvanyKiadas* frame, int columns) {
  dm->Context->LoadClerk("D2");
  dm->Context->LoadIssuer("D1");
  dm->ShowVehicleData();
  for (int i = 0; i < frame->cbPlakettSzin->ItemCount(); ++i)
    if (frame->cbPlakettSzin->ItemText(i) == "Kék") frame->cbPlakettSzin->SetItemIndex(i);
  frame->meMunkalapszam->SetText("4711");
  frame->meKMOraallas->SetText("123456");
  for (int i = 0; i < frame->lvSzemrevetelezes->ItemCount(); ++i) frame->lvSzemrevetelezes->SetSubItemImage(i, 0, 1);
  LayGrid(dm, frame, columns);
  dm->UpdateSaveActions(true);
}

}  // namespace issuing_save
