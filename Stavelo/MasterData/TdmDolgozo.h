// The employee page's data module: steps through the employees of the master-data database in
// name order, skipping deleted ones, with the current employee's address, contacts and
// withdrawals, the code lists of the page and the rights list of a certificate issuer. Read-only:
// employee data are changed by the authority. Runs without a window; the frame follows its signals.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include <QObject>

#include "MasterData.h"
#include "ModuleCore.h"

class TQelActionList;

namespace vcl {
class TAction;
}  // namespace vcl

class TdmDolgozo : public QObject, public masterdata::ModuleDb {
  Q_OBJECT
public:
  using Dolgozo = masterdata::Dolgozo;
  using Cimek = masterdata::Cimek;
  using Elerhetoseg = masterdata::Elerhetoseg;

  // Record numbers and keys of the master-data database the module works with.
  static constexpr int kDolgozoRec = Dolgozo::kRecNo;
  static constexpr int kNameKey = Dolgozo::Fld::DOL_NEV;  // 24003
  static constexpr int kCimekRec = Cimek::kRecNo;
  static constexpr int kCimIdKey = Cimek::Fld::CIM_ID;  // 2000
  static constexpr int kEleRec = Elerhetoseg::kRecNo;
  static constexpr int kEleIdKey = Elerhetoseg::Fld::ELE_ID;  // 22000
  static constexpr int kDolgElerRec = masterdata::Dolg_eler::kRecNo;
  static constexpr int kDolgElerByEmployee = masterdata::Dolg_eler::Fld::DOL_ID;  // 30001

  // Images of the rights list.
  enum RightImage { riNone = 0, riFlagSet = 1, riFlagClear = 2 };
  using RightItem = masterdata::RightItem;

  // The reason and time lists come in four pairs, chosen by the employee's and the withdrawal's type.
  enum WithdrawalPair { wpOtherOther, wpIssuerOther, wpOtherType1, wpIssuerType1, wpCount };

  // `shared` gives the database handler and the boxes.
  explicit TdmDolgozo(TdmShared* shared, QObject* owner = nullptr);
  ~TdmDolgozo() override;

  // The frame whose input controls browse mode keeps read-only.
  void SetFrame(QObject* frame) { frame_ = frame; }

  // true once after the frames are made (code lists), false at each opening of the page.
  int Refresh(bool first);
  void ShowFirst();
  void ShowLast();
  void ShowPrior();
  void ShowNext();
  int LoadDetails();
  int LoadContacts(const std::string& employeeId);
  void ClearCurrent();
  void SetMode(int mode);
  void UpdateActions();
  void HideEditActions();

  int LoadCodeLists();
  int LoadEmployeeTypes();
  int LoadContactTypes();
  int LoadWithdrawalTypes();
  int LoadWithdrawals(const std::string& employeeId);
  // The rights list of an employee: every validity category in read order with its image.
  std::vector<RightItem> FillRights(const Dolgozo& employee);

  int Mode() const { return mode_; }
  bool HasCurrent() const { return current_.DOL_ID[0] != '\0'; }
  const Dolgozo& Current() const { return current_; }
  const Cimek& Address() const { return address_; }
  const std::string& CurrentType() const { return typeId_; }
  const std::vector<Elerhetoseg>& Contacts() const { return contacts_; }
  const std::vector<masterdata::Dolgozo_megvonas>& Withdrawals() const { return withdrawals_; }
  const std::vector<masterdata::Felhasznalo>& Users() const { return users_; }
  const std::vector<masterdata::Dolgozo_tipus>& EmployeeTypes() const { return employeeTypes_; }
  const std::map<std::string, masterdata::Eler_tipus>& ContactTypes() const { return contactTypes_; }
  const std::map<std::string, masterdata::Dolgozo_mv_tipus>& WithdrawalTypes() const { return withdrawalTypes_; }

  // The pair of lists a withdrawal of the current employee belongs to, its reason and time list,
  // and its reason code (kept at the pair's own place in the record).
  WithdrawalPair PairOf(const masterdata::Dolgozo_megvonas& withdrawal) const;
  const std::vector<masterdata::Oka>& ReasonList(WithdrawalPair pair) const { return reasons_[pair]; }
  const std::vector<masterdata::Ido>& TimeList(WithdrawalPair pair) const { return times_[pair]; }
  std::string ReasonCode(const masterdata::Dolgozo_megvonas& withdrawal) const;

  TQelActionList* alToolbar;
  vcl::TAction* DataSetFirst;
  vcl::TAction* DataSetPrior;
  vcl::TAction* DataSetNext;
  vcl::TAction* DataSetLast;
  vcl::TAction* DataSetInsert;
  vcl::TAction* DataSetDelete;
  vcl::TAction* DataSetEdit;
  vcl::TAction* DataSetPost;
  vcl::TAction* DataSetCancel;
  vcl::TAction* CallElerhInsert;
  vcl::TAction* CallElerhEdit;
  vcl::TAction* CallElerhDelete;
  vcl::TAction* CallMegvonInsert;
  vcl::TAction* CallMegvonSInsert;
  vcl::TAction* CallMegvonValid;
  // The rights list's images: none, qualified with the flag set, qualified with the flag clear.
  vcl::TImageList* imlJogok;

signals:
  // A move reached an employee whose details loaded: the frame shows Current, Address, Contacts.
  void employeeShown();
  // The first refresh loaded the employee types.
  void typesLoaded();

private:
  void Report(const char* caption, int code);
  // Makes a read record the current employee and loads its details; the details' code.
  int Become(const Dolgozo& rec);
  // First or last, then onwards past deleted rows.
  void ShowEnd(bool last);
  // Prior or next from the server's position, falling back to the end.
  void Step(bool next);
  vcl::TAction* MakeAction(const char* name, const char* caption, const char* hint, const char* category, int image);

  QObject* frame_ = nullptr;
  int mode_ = 0;
  Dolgozo current_{};
  Cimek address_{};
  std::string typeId_;
  std::vector<Elerhetoseg> contacts_;
  std::vector<masterdata::Dolgozo_megvonas> withdrawals_;
  std::vector<masterdata::Felhasznalo> users_;
  std::vector<masterdata::Dolgozo_tipus> employeeTypes_;
  std::map<std::string, masterdata::Eler_tipus> contactTypes_;
  std::map<std::string, masterdata::Dolgozo_mv_tipus> withdrawalTypes_;
  std::array<std::vector<masterdata::Oka>, wpCount> reasons_;
  std::array<std::vector<masterdata::Ido>, wpCount> times_;
};

// The program-wide instance.
extern TdmDolgozo* dmDolgozo;
