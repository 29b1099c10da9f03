// The client data module of frame type 1: browses the station's clients in identifier order,
// reads a client's address and contacts, writes contacts at once, enters, edits (under the
// client's record lock), saves and deletes clients. Runs without a window: the frame hands it
// what its fields hold and follows its signals.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QObject>

#include "Registry/RegistryActions.h"
#include "QelCliStl/DbDesc.h"
#include "QelCliStl/RdmTable.h"
#include "QelCliStl/RdmView.h"
#include "WinControls/ClientControls.h"
#include "dm_SharedModule.h"

namespace vcl {
class TAction;
class TActionList;
}  // namespace vcl

// Rows as texts named after their columns.
struct Ugyfel {
  std::string UF_ID, CIM_ID, UF_NEV, UBFT_ID;
};
struct Cimek {
  std::string CIM_ID, CIM_IRSZAM, CIM_TELEPULES, CIM_KOZTER, CIM_HAZSZAM;
};
// The CIMEK row `table` stands on.
inline Cimek AddressRow(RdmTable& table) {
  return Cimek{std::string(table["CIM_ID"]), std::string(table["CIM_IRSZAM"]), std::string(table["CIM_TELEPULES"]),
               std::string(table["CIM_KOZTER"]), std::string(table["CIM_HAZSZAM"])};
}
struct Elerhetoseg {
  std::string ELE_ID, ELT_ID, ELE_ADAT;
};
struct Ugyf_eler {
  std::string ELE_ID, UF_ID;
};

class TdmClientHandler : public wincontrols::ClientModuleSignals, public registry::ClientActions {
  Q_OBJECT
public:
  enum State : uint8_t { stCreated = 0, stBrowse = 1, stEdit = 2, stInsert = 3 };

  // What the frame's fields hold; the frame hands it over on every change.
  struct FrameInput {
    std::string name, postalCode, settlement, street, houseNumber;
    // The row number the chosen payer-type item carries; 0 when none is chosen.
    int payerRow = 0;
  };
  // Opens the client search without its new-client action; true and the chosen UF_ID on OK.
  using SearchOpener = std::function<bool(std::string& selectedId)>;

  TdmClientHandler();
  ~TdmClientHandler() override;

  void SetInput(const FrameInput& input) { input_ = input; }
  const FrameInput& Input() const { return input_; }
  void SetSearchOpener(SearchOpener opener) { searchOpener_ = std::move(opener); }

  void Init(bool full);
  bool HideFrame();
  bool GoFirst();
  bool GoPrior();
  bool GoNext();
  bool GoLast();
  void ClearRecords();
  int LoadAddressAndContacts();
  int LoadPayerTypes();
  void EnableEditControls(bool on);
  void ReadForm();
  bool AddElerhetoseg(const std::string& typeId, const std::string& text);
  bool ModElerhetoseg(const std::string& typeId, const std::string& text, int index);
  bool DelElerhetoseg(int index);
  int GetTipusIndex(int index) const;
  void DelUgyfelLink();
  // The payer-type item the frame's user picked: its row's UBFT_ID goes into the client.
  void ChoosePayerRow(int row);

  void DataSetFirst1Execute();
  void DataSetPrior1Execute();
  void DataSetNext1Execute();
  void DataSetLast1Execute();
  void DataSetInsert1Execute();
  void DataSetDelete1Execute();
  void DataSetEdit1Execute();
  void DataSetCancel1Execute();
  void DataSetPost1Execute();
  void FindUgyfel1Execute();

  // The enable rules: the state's rule ANDed with the user's right.
  bool CanBrowse(int right) const;
  bool CanInsert() const { return CanBrowse(rInsert); }
  bool CanDelete() const { return CanBrowse(rDelete); }
  bool CanEdit() const { return CanBrowse(rEdit); }
  bool CanFind() const { return CanBrowse(rFind); }
  bool CanCancel() const { return state >= stEdit && Allowed(rCancel); }
  bool CanPost() const;
  // The frame's contact buttons.
  // A contact is written at once for the shown client, so there must be one.
  bool CanNewContact() const { return state != stInsert && !ugyfel.UF_ID.empty() && Allowed(rInsert); }
  bool CanChangeContact() const { return !elerhetosegek.empty() && Allowed(rEdit); }

  // The members in their order.
  Cimek cim;
  Ugyfel ugyfel;
  std::vector<Elerhetoseg> elerhetosegek;
  std::map<std::string, Eler_tipus> elerTipusok;
  uint8_t state = stCreated;
  RdmView clientView;
  DbDescription ugyfElerDb;
  RdmTable ugyfElerTable;
  DbDescription cimekDb;
  RdmTable cimekTable;
  DbDescription elerhetosegDb;
  RdmTable elerhetosegTable;
  std::map<int, std::map<std::string, std::string>> payerTypes;
  int32_t lockNo = -1;

signals:
  // Beyond ClientModuleSignals (the client shown is ugyfel, cim and elerhetosegek):
  // The frame hides itself.
  void hideRequested();

private:
  bool Allowed(int right) const;
  // The refusal of an execute whose rule does not hold (a shortcut or a stale button).
  bool Refused(bool allowed, const char* action) const;
  // 0 first, 1 prior, 2 next, 3 last; GoFirst alone also catches what is not an exception class.
  bool Move(int code, bool catchAll);
  void ReleaseLock();
  RdmTable* ClientTable();
  void PostNew();
  void PostEdited();
  void DeleteClient();
  // Shows a caught error of an operation that reports its own failures.
  void ShowError(const std::exception& e) const;

  FrameInput input_;
  SearchOpener searchOpener_;
};

extern TdmClientHandler* dmClientHandler;
