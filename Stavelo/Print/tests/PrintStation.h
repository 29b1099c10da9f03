// The certificate print tests' station: a fresh station file made by the creation tool with the
// code tables, logs and stock items of this folder's seed files, the first user logged in, the
// log and stock databases open, and builders of fixture certificates with their rows. Boxes are
// recorded, the printer list is a fixed one, and every preview form is closed as it opens.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QObject>

#include "DbHandler/DbHandler.h"
#include "DbSchema/NOXKNAPLO.h"
#include "DbSchema/NOXKRAKT.h"
#include "FieldText.h"
#include "PreviewCloser.h"
#include "QelTest.h"
#include "Report/Report.h"
#include "TdmStatNox.h"
#include "TfrmTanPrintView.h"
#include "UserStation.h"
#include "Vcl/MessageBox.h"

namespace printtest {

// A fixed-width text field of a record, NUL-filled and cut to leave its terminator.
template <size_t N>
void Set(char (&field)[N], const std::string& text) {
  fieldtext::SetText(field, text);
}

using Tanusitvany = dbs::noxknaplo::TANUSITVANY;

// Ids of the seed rows.
std::string Id(int n);
inline const std::string kPetrol = "00000000000000000000001";
inline const std::string kDiesel = "00000000000000000000002";
inline const std::string kPassed = "00000000000000000000001";
inline const std::string kFailed = "00000000000000000000003";
inline const std::string kPetrolLog = "00000000000000000000001";
inline const std::string kPLog = "00000000000000000000002";
inline const std::string kLowerPLog = "00000000000000000000003";
inline const std::string kDieselLog = "00000000000000000000004";
// Stock items: petrol sheets 101 and 102 on hand, 103 with quantity 0, diesel sheet 104,
// plaques 105 (on hand) and 106 (quantity -1).
inline const std::string kSheetB1 = "00000000000000000000101";
inline const std::string kSheetB2 = "00000000000000000000102";
inline const std::string kSheetB0 = "00000000000000000000103";
inline const std::string kSheetD1 = "00000000000000000000104";
inline const std::string kPlaque = "00000000000000000000105";
inline const std::string kPlaqueGone = "00000000000000000000106";

using qeltest::PreviewCloser;

class PrintStation : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // Seed files of this folder loaded after the common ones, before the login.
  virtual std::vector<std::string> ExtraSeeds() const { return {}; }

  DbHandler& Db() { return *db; }
  static const std::vector<vcl::MessageBoxRecord>& Boxes() { return vcl::MessageBoxService::Instance().Records(); }

  // A passed petrol certificate of the petrol log with every own field filled.
  static Tanusitvany Petrol(const std::string& id);
  static Tanusitvany Diesel(const std::string& id);
  void Add(const Tanusitvany& rec);
  void AddResult(const std::string& tanId, const std::string& meeId, int mtip, const std::string& value,
                 bool gas = false);
  void AddFactory(const std::string& meeId, const std::string& gyaId, bool factory, const std::string& value);
  void AddSubjective(const std::string& tanId, const std::string& subId, int item, int status);
  void AddReplacement(const std::string& tanId, int kind);
  void AddStockLink(const std::string& tanId, const std::string& kelId);

  // The module after Init on the test's connection, with the program's form.
  void MakeModule();
  // Makes the nth record read of the connection from now answer `code`; 0 switches it off.
  void FailNthRead(int nth, int code);

  // Prints through the module with a preview; keeps the print data as the chosen layout saw it
  // before printing (empty when no layout printed) and which layout that was.
  void PrintAndCapture(const std::string& id, bool preview = true);
  std::map<std::string, std::string> data;
  report::Report* printed = nullptr;

  // Texts the element printed on the layout's first prepared page; empty when none printed.
  static std::vector<std::string> Printed(const report::Report* layout, const std::string& element);
  // The first text of the element; empty when it printed none.
  static std::string Text(const report::Report* layout, const std::string& element);

  clitest::UserStation station;
  int32_t connection = 0;
  std::unique_ptr<DbHandler> db;
  std::unique_ptr<TdmStatNox> module;
  std::unique_ptr<TfrmTanPrintView> form;
  std::unique_ptr<PreviewCloser> closer;
};

}  // namespace printtest
