// The catalogue's car-data link and the library's row of frame type 3.
#include "Dm_kdb.h"

#include <memory>

#include <QObject>

#include "KvqFrames.h"
#include "KvqGlobals.h"
#include "QelCliStl/DbDescMap.h"
#include "TdmKdb.h"
#include "TfraKdb.h"
#include "dm_SharedModule.h"

namespace {

// The link lives as long as the catalogue module it serves.
class KdbLinkHolder : public QObject {
public:
  explicit KdbLinkHolder(QObject* module) : QObject(module) { setObjectName("kdbCarLink"); }
  ToKdb link;
};

KdbLinkHolder* g_kdbLinkHolder = nullptr;

ToKdb* LinkOf(QWidget* frame) {
  TdmKdb* dm = static_cast<TfraKdb*>(frame)->Module();
  auto* holder = dm->findChild<KdbLinkHolder*>("kdbCarLink", Qt::FindDirectChildrenOnly);
  if (holder == nullptr) {
    holder = new KdbLinkHolder(dm);
    g_kdbLinkHolder = holder;
    QObject::connect(holder, &QObject::destroyed, [holder] {
      if (g_kdbLinkHolder == holder) g_kdbLinkHolder = nullptr;
    });
  }
  return &holder->link;
}

const bool g_kdbRowFilled = [] {
  kvq::FrameRow& row = kvq::FrameRows()[KVQ_FRAME_KDB];
  if (row.construct) return false;
  row.construct = []() -> QWidget* {
    auto* frame = new TfraKdb(nullptr, dmSharedModule);
    TdmKdb::Options options;
    // The library's copy: two category nodes, every action without rights.
    options.decreeNodes = false;
    options.checkRights = false;
    options.unitPath = "Ormidex/dm_Kdb";
    ToKdb* link = LinkOf(frame);
    options.afterOpen = [link](TdmKdb& dm) { link->Attach(&dm); };
    frame->Module()->SetOptions(options);
    return frame;
  };
  row.ownCarLink = [](QWidget* frame) -> Abs2kdb* { return LinkOf(frame); };
  row.prepareOnCreate = [](QWidget* frame) { static_cast<TfraKdb*>(frame)->Module()->Init(true); };
  return true;
}();

}  // namespace

ToKdb* LibraryCarLink() { return g_kdbLinkHolder != nullptr ? &g_kdbLinkHolder->link : nullptr; }

ToKdb::~ToKdb() = default;

void ToKdb::Attach(TdmKdb* module) {
  catalogue = module;
  if (catalogue == nullptr) return;
  DbDescMap& map = catalogue->Map();
  if (!map.HasTablespace("NOXKNAPLO")) map.OpenTablespace("NOXKNAPLO", kNaploNumber);
  naploDb = map["NOXKNAPLO"];
  gepjarmuTable = RdmTable(naploDb, "GEPJARMU");
}

bool ToKdb::ModelOf(const std::string& vehicleId, std::string& modelId) {
  if (catalogue == nullptr) return false;
  gepjarmuTable["GJ_ID"] = vehicleId;
  if (!gepjarmuTable.Find("GJ_ID", 5)) return false;
  modelId = std::string(gepjarmuTable["KDB_ID"]);
  return true;
}

void ToKdb::GetDataList(const std::string& vehicleId, std::vector<AutoDataSt>& lines, bool onlyFilled) {
  std::string model;
  if (ModelOf(vehicleId, model)) catalogue->GetDataList(model, lines, onlyFilled);
}

int ToKdb::SetDataList(const std::string& vehicleId, const std::vector<SDataSt>& values) {
  std::string model;
  return ModelOf(vehicleId, model) ? catalogue->SetDataList(model, values) : 0;
}

bool ToKdb::IsAUModell(const std::string& vehicleId) {
  std::string model;
  return ModelOf(vehicleId, model) && catalogue->IsAUModell(model);
}
