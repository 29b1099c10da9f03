// The code lists of the instrument certificate frames, one reader per list, without widgets: the
// issuers, the certificate kinds allowed for a vehicle, the overall and single subjective results,
// the measurement-mode tables and the data-source catalogue. Each reader keys its items by their
// position in the order it produced them; a combo box carries that key as its item's object. The
// two-stroke frame reads the same lists.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "QelCliStl/DbDesc.h"
#include "QelTanusBase.h"

class DbDescMap;
class DbDescription;

namespace muszertan {

// A record by column name.
using Record = std::map<std::string, std::string>;
// List key -> record.
using RecordList = std::map<long, Record>;

// The employees of the group that are not deleted (DOL_ID, DOL_NEV, DOL_AZONOSITO, DOL_AZON); 0 or
// a library exception's code, the list then holding what was read.
int ReadIssuers(QelTanusBase& base, const std::string& group, RecordList& issuers);

// One allowed certificate kind: its caption and TAF_ID, in the reader's order.
struct KindItem {
  std::string caption;
  std::string tafId;
};
// The kinds of the kind class (TAF_FAJTA, "N" for the certificate frame, "U" for the two-stroke
// frame) allowed for the fuel and environmental class, in the text order of the reader's counter
// texts (10 before 2); the reader's code (10002 for a condition naming a missing kind, the list
// then holding what came before).
int ReadCertificateKinds(QelTanusBase& base, const std::string& haId, const std::string& kvoId,
                         std::vector<KindItem>& kinds, const std::string& kindClass = "N");

// Every row of a code table of the instrument database in ascending id, the named columns of
// each; 0 or a library exception's code, the rows read until then kept.
int ReadCodeTable(DbDescription& db, const std::string& table, const std::string& idColumn,
                  const std::vector<std::string>& columns, RecordList& rows);
// SZUBJ_EREDMENY (SZUE_ID, SZUE_NEV) and SZUBJ_VEGEREDMENY (SZUV_ID, SZUV_NEV).
int ReadSubjResults(DbDescription& muszer, RecordList& rows);
int ReadSubjFinalResults(DbDescription& muszer, RecordList& rows);

// One row of a measurement-mode table: prefix_ID, prefix_CAPTION, prefix_KOD.
struct ModeRow {
  std::string id;
  std::string caption;
  std::string code;
};
using ModeList = std::map<long, ModeRow>;
int ReadModeTable(DbDescription& muszer, const std::string& table, const std::string& prefix, ModeList& rows);

// One offered data source: the caption (name, type and version joined), the source name (name and
// type) and the version.
struct DataSourceItem {
  std::string caption;
  std::string source;
  std::string version;
};
// Every active, named version of every name of every type, walked through the catalogue's view;
// the database layer's exceptions pass to the caller. The view's tables get `options` (the client
// layer's default set when none is given).
void ReadDataSources(DbDescMap& map, std::vector<DataSourceItem>& items, const RdmTableOptions* options = nullptr);

}  // namespace muszertan
