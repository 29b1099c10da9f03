// The print centre tests' station: the certificate print station with vehicles, typable logs,
// vouchers, stock and rights of this folder's centre seeds, fixture certificates of every kind, a
// shared data module on the connection, the certificate and log print modules, the centre's
// module and frame offscreen, a scripted vehicle choice and recording services for the
// first-registration and receipt rows. Every printout reached is recorded in order.
#pragma once

#include <string>
#include <vector>

#include <QObject>

#include "PrintCentreServices.h"
#include "PrintStation.h"
#include "TdmNaploPrint.h"
#include "TdmShared.h"
#include "TfraPrintMain.h"
#include "TfrmNaploPrint.h"
#include "Vcl/ListView.h"
#include "dm_PrintMain.h"

namespace printtest {

// Certificates of the fixture (Id(n)).
enum Cert {
  kNormal = 201,          // plate "ABC12", sheet C00201 used, log B202600011
  kFirstReg = 202,        // plate "ABC12 ", first registration, sheet C00202 used
  kInStock = 203,         // sheet C00203 still in the issuing store
  kMeasureOnly = 204,     // no sheet, log B202600012
  kFailedCert = 205,      // no sheet, failed
  kSheetRepl = 206,       // proof-sheet replacement with sheet C00206
  kPlaqueRepl = 207,      // plaque replacement without sheet, log P2026/000001
  kNoCodes = 208,         // log, colour and qualification rows missing
  kLostVoucher = 209,     // log B202600021, linked to a voucher that is missing
  kFirstRegNoSheet = 210  // plate "XYZ99", first registration without sheet, log D202600011
};

inline const std::string kLog11 = "00000000000000000000011";
inline const std::string kLog12 = "00000000000000000000012";
inline const std::string kLog13 = "00000000000000000000013";
inline const std::string kLog14 = "00000000000000000000014";

class RecordingFirstRegistration {
public:
  explicit RecordingFirstRegistration(std::vector<std::string>* printouts) : printouts_(printouts) {}
  void PrintCertificate(const std::string& certificateId, bool preview);
  bool throwOnPrint = false;

private:
  std::vector<std::string>* printouts_;
};

class RecordingReceipt {
public:
  explicit RecordingReceipt(std::vector<std::string>* printouts) : printouts_(printouts) {}
  void OpenTables(DbDescMap& databases);
  int PrintByNumber(const std::string& number, std::string& errorText, bool original);
  int opened = 0;

private:
  std::vector<std::string>* printouts_;
};

class CentreStation : public PrintStation {
protected:
  void SetUp() override;
  void TearDown() override;
  std::vector<std::string> ExtraSeeds() const override;

  // The rights of a seeded account (901 all, 902 none, 903 67/69/71, 904 68/70/101).
  void UseRights(long account);
  // Binds recording services as the centre's printouts (before OpenCentre).
  void FillServiceRows(bool firstRegistration, bool receipt);
  // The centre's module and frame, opened as "Nyomtatások" opens them.
  void OpenCentre();
  // The next vehicle choice answers this result and, on 1, picks the vehicle.
  void ScriptVehicle(int result, const std::string& vehicleId = {});

  static std::vector<std::vector<std::string>> Rows(const vcl::TListView* list);
  static std::vector<std::string> Column(const vcl::TListView* list, int column);
  // A clerk's click on a row; -1 clears the selection.
  void Select(vcl::TListView* list, int row);
  void DoubleClick(vcl::TListView* list, int row);
  // Typing into a field as key presses.
  static void Type(QWidget* field, const std::string& text);
  // Waits until the timer fired (it stops itself) or a generous limit passed.
  static bool WaitFired(QTimer& timer);
  void ShowPage(int index);
  void ShowListPage(vcl::TListView* list);

  std::unique_ptr<TdmShared> shared;
  std::unique_ptr<TdmNaploPrint> naplo;
  std::unique_ptr<TfrmNaploPrint> naploForm;
  std::unique_ptr<TdmPrintMain> dm;
  std::unique_ptr<TfraPrintMain> frame;
  std::unique_ptr<RecordingFirstRegistration> firstReg;
  std::unique_ptr<RecordingReceipt> receipt;
  PrintCentreServices services;
  std::vector<int> pickedKeys;
  // "cert:<id>:<layout>", "log:<number>:<subtitle>", "first:<id>", "receipt:<number>".
  std::vector<std::string> printouts;
};

}  // namespace printtest
