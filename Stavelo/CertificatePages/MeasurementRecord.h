// The measurement record a replacement or first-registration certificate leaves as: a measurement
// map of the vehicle's allowed kind filled with the certificate's identification fields and
// technical-data rows, stored by the model's save inside the caller's transaction (its posts to
// the receiving service leave after the commit). The steps both records share; each record adds
// its own fields and rows.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DbIds/FixedIds.h"
#include "DbSchema/NOXKALAP.h"
#include "DbSchema/NOXKNAPLO.h"
#include "QelMuszMap.h"

class TdmShared;
class TTanusitvanyBase;

namespace measurement_record {

// What a record reads of the certificate context, copied so that the record needs no window.
struct Context {
  dbs::noxknaplo::GEPJARMU vehicle{};
  dbs::noxknaplo::HAJTOANYAG fuel{};
  dbs::noxknaplo::MOTORKIV_KEVEREK engine{};
  dbs::noxknaplo::GEPJ_FAJTAK vehicleKind{};
  dbs::noxknaplo::OSZTALY environmentalClass{};
  dbs::noxknaplo::SZOLG_HASZ use{};
  std::string classificationName;
  dbs::noxknaplo::UGYFEL owner{};
  dbs::noxkalap::CIMEK ownerAddress{};
  std::string sheetType;  // the proof-sheet type of the vehicle's fuel
  dbs::noxkalap::DOLGOZO clerk{};
  dbs::noxkalap::DOLGOZO issuer{};
  dbs::noxknaplo::NAPLO log{};
  dbs::noxknaplo::TANUSITVANY certificate{};
  std::string createdCertificateId;  // the certificate the caller's save created, if any

  static Context Of(const TTanusitvanyBase& context);
};

// The texts of the page's controls as its user sees them.
struct FormTexts {
  std::string odometer;      // meKMOraallas
  std::string make;          // lGyartmany
  std::string workSheet;     // meMunkalapszam
  std::string logNumber;     // VIZSGALATI_NAPLOSZAM as the record's kind takes it
  std::string sheetNumber;   // IGAZOLOLAP_SZAM as the record's kind takes it
  std::string plaqueColour;  // cbPlakettSzin
  std::string validity;      // the validity date as displayed
  std::string issueDate;     // laKelt, "yyyy.mm.dd"
};

// One row of the page's technical-data grid: the measurement type it shows and its cells' texts
// (cells[0] the row's caption). Rows are looked up by type, so a station whose table holds the
// types in another order still stores the right values.
struct GridRow {
  std::string measurementType;
  std::vector<std::string> cells;
};
using Grid = std::vector<GridRow>;  // Grid[i] is grid row i + 1

// The row of a grid showing a type; null when none does.
const GridRow* FindGridRow(const Grid& grid, const std::string& measurementType);
// The cell text of a row; empty outside the row.
std::string CellText(const GridRow& row, int column);

// Services the station fills: the instrument-serial choice of the certificate context and the
// error box (caption, text) that waits for the transaction's end.
struct Services {
  std::function<void(QelMuszMap&)> setInstrumentSerial;
  std::function<void(const std::string& caption, const std::string& text)> showError;
};

// The station's services: the context's instrument-serial choice and the shared module's error box,
// which waits for the end of the transaction it is asked for in.
Services StationServices(TdmShared& shared, TTanusitvanyBase& context);

// The fixed code of two digits, "000…0NN".
using ids::Code;
// yyyymmdd as "yyyy.mm.dd"; 0 gives "0..".
std::string DottedDate(int32_t yyyymmdd);

// What the records a page stores one after another share: the connection's databases, opened
// and described once (each record's map is bound to copies of them), and each certificate kind as
// it loaded first (a record's map starts from a copy of it, the station's data and instruments
// read again). The page forgets the kinds whenever it reads its code lists again.
class OpenedDatabases {
public:
  // Those of the connection, opened at the first call for it; null when they cannot be opened.
  const DbDescMap* For(int32_t connection);
  // The kind as it loaded into a map of this connection, when it is held.
  const QelMuszMap* Kind(const std::string& tafId) const;
  void KeepKind(const std::string& tafId, const QelMuszMap& loaded);
  void ForgetKinds() { kinds_.clear(); }

private:
  int32_t connection_ = 0;
  std::unique_ptr<DbDescMap> databases_;
  std::map<std::string, std::unique_ptr<QelMuszMap>> kinds_;
};

// Binds the map to the connection (to copies of `opened`'s databases when given) and loads the
// first kind of the letter allowed for the vehicle's fuel and class. Every failure ends with its
// code; an empty kind list says so under "Hiba!" and ends with 10002. `reportFailures` also shows
// a failed listing (the same text) and a failed kind load (the model's text).
int PrepareMap(QelMuszMap& map, int32_t connection, const Context& context, const std::string& letter,
               const Services& services, bool reportFailures, std::string& err, OpenedDatabases* opened = nullptr);
// The site's next certificate serial into SORSZAM, then the instrument serial. No record without a
// serial: a failed draw (also a year's serials used up) ends with its code.
int TakeSerial(QelMuszMap& map, const Services& services, std::string& err);

// The identification fields both records share, in their order; refusals are skipped.
void SetIdentificationFields(QelMuszMap& map, const Context& context, const FormTexts& form, std::string& err);

// The save parameters both records share (CSAK_MERES, ELSOFORG, TANA_DOL_ID and the record's own
// keys are the caller's).
QelMuszMap::SaveParams CommonParams(const Context& context, const FormTexts& form);

// The model's save of the map without certificate rows or stock; a failure shows the model's text
// under "Hiba!" and returns its code.
int Store(QelMuszMap& map, QelMuszMap::SaveParams& params, const Services& services, std::string& err);

// A factory cell's text into its limit fields, both hash-marked: split at the first "-" (no "-": an
// empty low and the whole text high) when the names differ, else the whole text into both. The
// parts are given back.
void SetFactoryLimits(QelMuszMap& map, const std::string& text, const std::string& lowField,
                      const std::string& highField, std::string& err, std::string& low, std::string& high);

// The grid column a field's cell stands at in its group (hidden columns counted); 0 when the map
// places the field in no cell.
int StoredColumn(QelMuszMap& map, const std::string& group, const std::string& field);

}  // namespace measurement_record
