// The vehicle catalogue's data module (unit dm_Kdb): the factory and the station's own makes and
// models of "kdb" in a tree by fuel category, the selected make's models and the selected model's
// data lines in two grids, identifiers for the station's rows, the technical data lines that
// certificate issuing reads and writes back, and the actions of the catalogue page and picker.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>

#include "AutoDataSt.h"
#include "QelDbApi/ResultCodes.h"

class DbDescMap;
class DbDescription;
class QelExceptBase;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class RdmTable;
class KdbServices;

namespace vcl {
class TAction;
class TActionList;
class TImageList;
class TStringGrid;
}  // namespace vcl

class TdmKdb : public QObject {
  Q_OBJECT
public:
  static constexpr int kKdb = 41;
  // Rows of "S_model" count from here, so they never meet factory rows.
  static constexpr int kStationRowBase = 1000000000;
  static constexpr int kLastCounter = 999999999;
  // Results of GetUniqueRecId besides the layer's codes.
  static constexpr int kUpdateFailed = dbcode::kSaveFailed;
  static constexpr int kCounterRefused = dbcode::kIdExhausted;

  enum Right { rNewCompany = 59, rNewModel = 60, rOk = 82, rEngineCode = 83 };

  using RightCheck = std::function<bool(long right)>;

  explicit TdmKdb(KdbServices* shared, QObject* owner = nullptr);
  ~TdmKdb() override;

  // The frame's controls; without them the module serves only the data lines and identifiers.
  void SetControls(QWidget* frame, QTreeWidget* tree, vcl::TStringGrid* models, vcl::TStringGrid* datas);
  void SetRightCheck(RightCheck check) { rights_ = std::move(check); }
  // Options of the instrument library's copy: two category nodes and no "PAAR" test; every action
  // enabled without rights; "namecat" also current on "S_company"; the unit path of its texts.
  struct Options {
    bool decreeNodes = true;
    bool checkRights = true;
    std::string unitPath = "Stavelo/dm_Kdb";
    // Runs right after Init(true) opened the catalogue (the library attaches its car-data link).
    std::function<void(TdmKdb&)> afterOpen;
  };
  void SetOptions(const Options& options) { options_ = options; }

  void Init(bool open);
  void FillTree();
  void ClearGrid();
  void FillGrid();
  void FillLine(RdmTable& table, int row);
  void ClearDatas();
  void FillDatas();
  std::string GetSelectedModelId() const;
  void SelectModel(const std::string& modelId);
  int GetUniqueRecId(const std::string& tableName, std::string& id);

  // Technical data lines.
  void GetDataList(const std::string& modelId, std::vector<AutoDataSt>& lines, bool onlyWithValue);
  int SetDataList(const std::string& modelId, const std::vector<SDataSt>& lines);
  bool IsAUModell(const std::string& modelId);

  void aNewCompanyExecute(QObject* sender = nullptr);
  void aNewCompanyUpdate(QObject* sender = nullptr);
  void aNewModelExecute(QObject* sender = nullptr);
  void aNewModelUpdate(QObject* sender = nullptr);
  void aExitExecute(QObject* sender = nullptr);
  void aOkExecute(QObject* sender = nullptr);
  void aOkUpdate(QObject* sender = nullptr);
  void aMotorkodkeresoExecute(QObject* sender = nullptr);
  void aMotorkodkeresoUpdate(QObject* sender = nullptr);

  bool IsOpen() const { return kdb_ != nullptr; }
  DbDescMap& Map() { return *map_; }
  KdbServices* Shared() const { return shared_; }
  const Options& GetOptions() const { return options_; }
  const std::vector<std::string>& GetModelIds() const { return ModelIds; }
  int GetLastNewModelNumber() const { return LastNewModelNumber; }
  // The row number of a model: the nine characters after the first thirteen of its id.
  static int RowNumber(const std::string& modelId, bool stationRow);
  // The error box of the module's catches.
  void ShowError(const char* function, const QelExceptBase& e) const;

  vcl::TActionList* ActionList1 = nullptr;
  vcl::TAction* aNewCompany = nullptr;
  vcl::TAction* aNewModel = nullptr;
  vcl::TAction* aExit = nullptr;
  vcl::TAction* aOk = nullptr;
  vcl::TAction* aMotorkodkereso = nullptr;

  QTreeWidgetItem* OttoNode = nullptr;
  QTreeWidgetItem* DizelNode = nullptr;
  QTreeWidgetItem* OttoDecreeNode = nullptr;
  QTreeWidgetItem* DizelDecreeNode = nullptr;
  bool Confirmed = false;

signals:
  // The form that holds the frame is asked to close (aOk, aExit).
  void closeRequested();

private:
  bool Has(long right) const { return !options_.checkRights || (rights_ && rights_(right)); }
  void RequireOpen(const char* function) const;
  // The plain or decree node of a category.
  QTreeWidgetItem* CategoryNode(char category, bool decree) const;
  // FillGrid without its catch.
  void FillGridRows();
  static char NodeCategory(const QTreeWidgetItem* node);
  // The make's co_id by name and category, factory table first; empty when neither has it.
  std::string FindMakeId(const std::string& name, char category);
  void SelectGridRow(int row);

  KdbServices* shared_;
  RightCheck rights_;
  Options options_;
  QWidget* frame_ = nullptr;
  QTreeWidget* trGyartok = nullptr;
  vcl::TStringGrid* sgModel = nullptr;
  vcl::TStringGrid* sgData = nullptr;

  std::unique_ptr<DbDescMap> map_;
  DbDescription* kdb_ = nullptr;
  std::unique_ptr<RdmTable> company_, model_, sCompany_, sModel_, kdbssys_;
  std::vector<std::string> ModelIds;
  std::unique_ptr<RdmTable> datas_, sDatas_, nameling_;
  int LastNewModelNumber = 0;
};

// The program-wide instance (made by the catalogue frame).
extern TdmKdb* dmKdb;
