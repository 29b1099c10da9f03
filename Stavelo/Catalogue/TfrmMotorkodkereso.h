// The engine-code search (unit frm_Motorkodkereso): as the clerk types, every model of the
// station's and the factory catalogue whose engine code sorts at or after the text, by engine
// code, station rows first among equal codes; the chosen row's model id goes to the caller.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>

class DbDescMap;
class DbDescription;
class QPushButton;
class RdmTable;
class TdmKdb;

namespace vcl {
class TEdit;
class TStringGrid;
}  // namespace vcl

class TfrmMotorkodkereso : public QDialog {
  Q_OBJECT
public:
  TfrmMotorkodkereso(TdmKdb* owner, QWidget* parent = nullptr);
  ~TfrmMotorkodkereso() override;

  // Reads the makes; false, with the failure reported, when the catalogue could not be read.
  bool FormShow(QObject* sender = nullptr);
  // Whether its last opening could not read the catalogue.
  bool Unread() const { return unread_; }
  void eMotorkodChange(QObject* sender = nullptr);
  void ClearGrid();
  void FillGrid();
  void sgModelDblClick(QObject* sender = nullptr);
  std::string GetSelectedModelId() const;

  vcl::TEdit* eMotorkod;
  vcl::TStringGrid* sgModel;
  QPushButton* bOk;
  QPushButton* bCancel;

protected:
  void showEvent(QShowEvent* event) override;

private:
  // One listed model; `make` is the make's name.
  struct ResultRow {
    std::string id, engineCode, make, name2, volume, power, start, end, modelYear;
  };

  TdmKdb* owner_;
  std::unique_ptr<DbDescMap> map_;
  DbDescription* kdb_ = nullptr;
  std::unique_ptr<RdmTable> company_, model_, sCompany_, sModel_;
  std::vector<std::string> ModelIds;
  std::map<std::string, std::string> CompanyNames;
  bool unread_ = false;
  bool shown_ = false;
};

extern TfrmMotorkodkereso* frmMotorkodkereso;
