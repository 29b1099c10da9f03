// The rows of the module table and the orders in which the program entry, the first show of the
// main window and the start-up sequence walk them.
#include "ModuleTable.h"

#include <stdexcept>

namespace {

struct Listed {
  const char* name;
  ModuleKind kind;
};

// The program entry's creation order; the main window is created in its place.
const Listed kEntry[] = {
    {"TdmShared", ModuleKind::DataModule},
    {"TdmStatNox", ModuleKind::DataModule},
    {"TdmDolgozo", ModuleKind::DataModule},
    {"TdmIglap", ModuleKind::DataModule},
    {"TdmElszamolas", ModuleKind::DataModule},
    {"TdmPlakettPotlas", ModuleKind::DataModule},
    {"TdmCsakMeres", ModuleKind::DataModule},
    {"TdmIglapPotlas", ModuleKind::DataModule},
    {"TdmNaploPrint", ModuleKind::DataModule},
    {"TdmPrintMain", ModuleKind::DataModule},
    {"TdmResend", ModuleKind::DataModule},
    {"TdmElsoForg", ModuleKind::DataModule},
    {"TdmETanKiad", ModuleKind::DataModule},
    {"TdmBill", ModuleKind::DataModule},
    {"TdmIdoszakosPO", ModuleKind::DataModule},
    {"TdmNapiPO", ModuleKind::DataModule},
    {"TdmNapiOSSZ", ModuleKind::DataModule},
    {"TdmNoxBizPrint", ModuleKind::DataModule},
    {"TdmLezartNaplokOSSZ", ModuleKind::DataModule},
    {"TdmUgyiRont", ModuleKind::DataModule},
    {"TdmBizOssz", ModuleKind::DataModule},
    {"TdmBefizetoBontas", ModuleKind::DataModule},
    // The EDI report's preview before the main window: the installation dialog of its start-up
    // shows a refused reply's report.
    {"TfrmReportPrint", ModuleKind::Form},
    {"TfrmStaveloM", ModuleKind::Form},
    {"TfrmTanPrintView", ModuleKind::Form},
    {"TfrmIglapSearch", ModuleKind::Form},
    {"TfrmDolgozoKereses", ModuleKind::Form},
    {"TfrmNaploPrint", ModuleKind::Form},
    {"TfrmInfoWin", ModuleKind::Form},
    {"TfrmElsoForgPrint", ModuleKind::Form},
    {"TfrmBefizPrint", ModuleKind::Form},
    {"TfrmNevjegy", ModuleKind::Form},
    {"TdmRaktar", ModuleKind::DataModule},
    {"TfrmSzamBizPrintView", ModuleKind::Form},
    {"TqrTabBase", ModuleKind::Form},
};

// The task frames, created hidden at first show.
const Listed kTaskFrames[] = {
    {"TfrUgyintezoNezet", ModuleKind::Frame},
    {"TfrDolgozo", ModuleKind::Frame},
    {"TfrUgyfel", ModuleKind::Frame},
    {"TfrGepjarmu", ModuleKind::Frame},
    {"TfrCegadatok", ModuleKind::Frame},
    {"TfraTanusitvanyKiadas", ModuleKind::Frame},
    {"TfraIglap", ModuleKind::Frame},
    {"TfraElszamolas", ModuleKind::Frame},
    {"TfraIglapPotlas", ModuleKind::Frame},
    {"TfraPlakettPotlas", ModuleKind::Frame},
    {"TfraCsakMeres", ModuleKind::Frame},
    {"TfraPrintMain", ModuleKind::Frame},
    {"TfraKdb", ModuleKind::Frame},
    {"TfraKeszlet", ModuleKind::Frame},
    {"TfraResend", ModuleKind::Frame},
    {"TfraElsoForg", ModuleKind::Frame},
    {"TfraETanKiad", ModuleKind::Frame},
    {"TfraIdoszakosPO", ModuleKind::Frame},
    {"TfraNapiPO", ModuleKind::Frame},
    {"TfraNapiOSSZ", ModuleKind::Frame},
    {"TfraLezartNaplokOSSZ", ModuleKind::Frame},
    {"TfraBizOssz", ModuleKind::Frame},
    {"TfraBefizetoBontas", ModuleKind::Frame},
};

// The data modules initialised at first show, in that order; the modules the frames make for
// themselves have their rows here.
const Listed kModuleInits[] = {
    {"TdmUgyfel", ModuleKind::DataModule},           {"TdmDolgozo", ModuleKind::DataModule},
    {"TdmGepjarmu", ModuleKind::DataModule},         {"TdmTanusitvanyKiadas", ModuleKind::DataModule},
    {"TdmStatNox", ModuleKind::DataModule},          {"TdmIglap", ModuleKind::DataModule},
    {"TdmElszamolas", ModuleKind::DataModule},       {"TdmIglapPotlas", ModuleKind::DataModule},
    {"TdmPlakettPotlas", ModuleKind::DataModule},    {"TdmCsakMeres", ModuleKind::DataModule},
    {"TdmNaploPrint", ModuleKind::DataModule},       {"TdmKdb", ModuleKind::DataModule},
    {"TdmResend", ModuleKind::DataModule},           {"TdmElsoForg", ModuleKind::DataModule},
    {"TdmETanKiad", ModuleKind::DataModule},         {"TdmIdoszakosPO", ModuleKind::DataModule},
    {"TdmNapiPO", ModuleKind::DataModule},           {"TdmNapiOSSZ", ModuleKind::DataModule},
    {"TdmLezartNaplokOSSZ", ModuleKind::DataModule}, {"TdmUgyiRont", ModuleKind::DataModule},
    {"TdmBizOssz", ModuleKind::DataModule},          {"TdmBefizetoBontas", ModuleKind::DataModule},
};

// Services of other subsystems that the start-up sequence and the first show call, in the order
// they are reached: after the login, while the database handler is bound, at the installation
// gate, and at first show (the rights editor, the instrument library, the measurement sender).
const Listed kStartServices[] = {
    {"MessageHandler", ModuleKind::Service}, {"EdiManager", ModuleKind::Service},
    {"EdiHandlerEx", ModuleKind::Service},   {"TfrmSetupMsg", ModuleKind::Form},
    {"TfraAppRights", ModuleKind::Frame},    {"Ormidex", ModuleKind::Service},
    {"QelMuszMap2Xml", ModuleKind::Service},
};

// Targets of actions that no walk above names.
const Listed kActionTargets[] = {
    {"TdmCegadatok", ModuleKind::DataModule},
};

template <size_t N>
std::vector<ModuleRow*> Collect(ModuleTable& table, const Listed (&list)[N]) {
  std::vector<ModuleRow*> rows;
  rows.reserve(N);
  for (const Listed& l : list) rows.push_back(table.Find(l.name));
  return rows;
}

}  // namespace

void ModuleRow::Clear() {
  create = nullptr;
  init = nullptr;
  leave = nullptr;
  run = nullptr;
  release = nullptr;
  instance = nullptr;
}

ModuleTable& ModuleTable::Instance() {
  static ModuleTable table;
  return table;
}

ModuleTable::ModuleTable() {
  // One row per name, in the order of the first walk that names it.
  auto add = [this](const auto& list) {
    for (const Listed& l : list)
      if (Find(l.name) == nullptr) rows_.push_back(ModuleRow{l.name, l.kind, {}, {}, {}, {}, {}, {}});
  };
  add(kEntry);
  add(kTaskFrames);
  add(kModuleInits);
  add(kStartServices);
  add(kActionTargets);
}

ModuleRow* ModuleTable::Find(const std::string& name) {
  for (ModuleRow& row : rows_)
    if (row.name == name) return &row;
  return nullptr;
}

ModuleRow& ModuleTable::Row(const std::string& name) {
  ModuleRow* row = Find(name);
  if (row == nullptr) throw std::logic_error("no module row " + name);
  return *row;
}

bool ModuleTable::Filled(const std::string& name) {
  const ModuleRow* row = Find(name);
  return row != nullptr && row->Filled();
}

std::vector<ModuleRow*> ModuleTable::Rows(Walk walk) {
  switch (walk) {
    case Walk::Entry: return Collect(*this, kEntry);
    case Walk::TaskFrames: return Collect(*this, kTaskFrames);
    case Walk::ModuleInits: return Collect(*this, kModuleInits);
    case Walk::StartServices: return Collect(*this, kStartServices);
  }
  return {};
}

void ModuleTable::ClearAll() {
  for (ModuleRow& row : rows_) row.Clear();
}
