// The client page's data module: browses the clients of the log database in name order with
// their addresses and contacts, enters and edits clients, adds, rewrites and deletes contacts, and
// keeps the contact and payer types. Runs without a window: the frame hands it what its fields
// hold and follows its signals.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QObject>

#include "Registry/RegistryActions.h"
#include "MasterData.h"
#include "ModuleCore.h"
#include "WinControls/ClientControls.h"

namespace vcl {
class TAction;
class TActionList;
}  // namespace vcl

class TdmUgyfel : public wincontrols::ClientModuleSignals,
                  public registry::ClientActions,
                  public masterdata::RegistryModule {
  Q_OBJECT
public:
  using Ugyfel = masterdata::Ugyfel;
  using Ugyf_eler = masterdata::Ugyf_eler;
  using Cimek = masterdata::Cimek;
  using Elerhetoseg = masterdata::Elerhetoseg;
  using Eler_tipus = masterdata::Eler_tipus;

  static constexpr int kClientRec = Ugyfel::kRecNo;              // 10024 of the log database
  static constexpr int kClientById = Ugyfel::Fld::UF_ID;         // 24000
  static constexpr int kClientByName = Ugyfel::Fld::UF_NEV;      // 24002
  static constexpr int kLinkRec = Ugyf_eler::kRecNo;             // 10047 of the log database
  static constexpr int kLinkByContact = Ugyf_eler::Fld::ELE_ID;  // 47000
  static constexpr int kLinkByClient = Ugyf_eler::Fld::UF_ID;    // 47001
  static constexpr int kCimekRec = Cimek::kRecNo;
  static constexpr int kCimIdKey = Cimek::Fld::CIM_ID;  // 2000
  static constexpr int kEleRec = Elerhetoseg::kRecNo;
  static constexpr int kEleIdKey = Elerhetoseg::Fld::ELE_ID;  // 22000

  // One active payer type, in the order the table delivers them. The list items stand for the
  // whole identifier, so types whose identifiers end alike stay apart.
  struct PayerType {
    std::string id;
    std::string name;
  };
  // What the frame's fields hold; the frame hands it over on every change.
  struct FrameInput {
    std::string name;
    std::string postalCode;
    std::string settlement;
    std::string street;
    std::string houseNumber;
    int payerItem = -1;
  };

  // Opens the client search without its new-client action; true and the chosen identifier on OK.
  using SearchOpener = std::function<bool(std::string& selectedId)>;

  explicit TdmUgyfel(TdmShared* shared, QObject* owner = nullptr);
  ~TdmUgyfel() override;

  void SetSearchOpener(SearchOpener opener) { searchOpener_ = std::move(opener); }
  void SetInput(const FrameInput& input) { input_ = input; }
  const FrameInput& Input() const { return input_; }

  // true once after the frames are made, false at each opening of the page and of the entry form.
  void Refresh(bool first);
  int GoFirst();
  int GoNext();
  int GoPrior();
  int GoLast();
  void ClearRecords();
  int LoadDetails();
  void ReadFrame();
  void SetEditable(bool on);
  int LoadPayerTypes();
  // The frame's choice of a payer type goes into the client at once.
  void ChoosePayerType(int item);
  // The list item of the client's payer type; -1 when it has none or it is not listed.
  int PayerItemOf(const Ugyfel& client) const;

  bool NewElerhetoseg(const std::string& typeId, const std::string& data);
  bool ModElerhetoseg(const std::string& typeId, const std::string& data, int index);
  bool DelElerhetoseg(int index);

  void DataSetInsert1Execute();
  void DataSetEdit1Execute();
  void DataSetCancel1Execute();
  void DataSetPost1Execute();
  void FindUgyfel1Execute();

  bool CanPost() const;
  // Contacts change only while the current client is edited by a user who may edit and save.
  bool CanNewContact() const;
  bool CanChangeContact() const;

  const Ugyfel& Client() const { return client_; }
  const Cimek& Address() const { return address_; }
  const std::vector<Elerhetoseg>& Contacts() const { return contacts_; }
  const std::map<std::string, Eler_tipus>& ContactTypes() const { return contactTypes_; }
  const std::vector<PayerType>& PayerTypes() const { return payerTypes_; }

signals:
  // Beyond ClientModuleSignals (the client shown is Client, Address and Contacts):
  // Changes began (true) or were saved or dropped (false): the shell's unsaved-data flag.
  void unsavedDataChanged(bool unsaved);

private:
  void SetMode(int mode);
  // The end steps: first or last in name order, the details, the frame.
  int GoEnd(bool last);
  int Step(bool next);
  // Reads the client of `id` again with its details and shows it.
  void ShowStored(const std::string& id);
  int SaveEdited();
  int SaveNew();
  // Ends the transaction begun for `rc`'s steps; the first failure's code, the commit's included.
  int Finish(int rc);

  SearchOpener searchOpener_;
  FrameInput input_;
  Ugyfel client_{};
  Cimek address_{};
  std::vector<Elerhetoseg> contacts_;
  std::map<std::string, Eler_tipus> contactTypes_;
  std::vector<PayerType> payerTypes_;
};

// The program-wide instance (made by the client frame).
extern TdmUgyfel* dmUgyfel;
