// The station's new makes and models, and the engine-code search opened from the catalogue: each
// new row gets its identifier and is appended in one transaction, so a failure leaves neither the
// row nor a counter step.
#include <QTreeWidget>

#include "DbHandler/DbHandler.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelDbApi/ResultCodes.h"
#include "QelUtils/QelExcept.h"
#include "TdmKdb.h"
#include "TdmKdb_p.h"
#include "TfrmMotorkodkereso.h"
#include "TfrmUjGyartmany.h"
#include "TfrmUjModel.h"
#include "Vcl/Application.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

namespace {

using dbcode::kDuplicate;
constexpr const char* kDuplicateText = "Ilyen gyártmány már létezik!";

const char* CategoryName(char category) { return category == 'O' ? "Ottó motor" : "Dízel motor"; }

char NodeData(const QTreeWidgetItem* node) { return static_cast<char>(node->data(0, Qt::UserRole).toInt()); }

// A failed identifier draw, carried to the action's catch with its code.
struct IdFailure {
  int code;
};

}  // namespace

void TdmKdb::aNewCompanyExecute(QObject*) {
  QTreeWidgetItem* node = trGyartok != nullptr ? trGyartok->currentItem() : nullptr;
  // The tree is empty only when the catalogue could not be opened.
  if (node == nullptr) return;
  const char category = NodeData(node->parent() != nullptr ? node->parent() : node) == 'O' ? 'O' : 'D';
  TfrmUjGyartmany dialog(frame_ != nullptr ? frame_->window() : nullptr);
  frmUjGyartmany = &dialog;
  dialog.eCat->SetText(CategoryName(category));
  const bool ok = dialog.exec() == QDialog::Accepted;
  const std::string name = dialog.eName->Text();
  frmUjGyartmany = nullptr;
  if (!ok) return;
  try {
    RequireOpen("TdmKdb::aNewCompanyExecute");
    // A second make of this name and category, factory or own, would hide the station make's
    // models in the grid.
    if (!FindMakeId(name, category).empty()) {
      vcl::ShowMessage(kDuplicateText);
      return;
    }
    {
      kdb::Transaction transaction(*map_);
      std::string id;
      if (const int rc = GetUniqueRecId("S_Company", id)) throw IdFailure{rc};
      sCompany_->ClearRecBuffer();
      (*sCompany_)["co_name"] = name;
      (*sCompany_)["co_cat"] = category;
      (*sCompany_)["co_id"] = id;
      sCompany_->Append();
      transaction.Commit();
    }
    QTreeWidgetItem* parent = CategoryNode(category, false);
    auto* child = new QTreeWidgetItem(parent);
    child->setText(0, vcl::ToQt(name));
    child->setData(0, Qt::UserRole, 0);
  } catch (const IdFailure& f) {
    vcl::ShowMessage(kdb::ErrorText(options_.unitPath, "TdmKdb::aNewCompanyExecute",
                                    DbHandler::GetErrorText(f.code).c_str(), f.code));
  } catch (const QelExceptBase& e) {
    if (e.GetCode() == kDuplicate)
      vcl::ShowMessage(kDuplicateText);
    else
      ShowError("TdmKdb::aNewCompanyExecute", e);
  }
}

void TdmKdb::aNewModelExecute(QObject*) {
  QTreeWidgetItem* node = trGyartok != nullptr ? trGyartok->currentItem() : nullptr;
  if (node == nullptr || node->parent() == nullptr) return;
  const char category = NodeData(node->parent());
  const std::string makeName = vcl::FromQt(node->text(0));
  bool appended = false;
  try {
    RequireOpen("TdmKdb::aNewModelExecute");
    const std::string makeId = FindMakeId(makeName, category);
    // A make in neither table: no dialog, nothing written.
    if (makeId.empty()) return;
    TfrmUjModel dialog(frame_ != nullptr ? frame_->window() : nullptr);
    frmUjModel = &dialog;
    dialog.eCat->SetText(CategoryName(category));
    dialog.eGyartmany->SetText(makeName);
    const bool ok = dialog.exec() == QDialog::Accepted;
    frmUjModel = nullptr;
    if (!ok) return;
    // The append, the refill and the selection are one transaction: a failure anywhere keeps
    // neither the row nor the counter step.
    kdb::Transaction transaction(*map_);
    std::string id;
    if (const int rc = GetUniqueRecId("S_model", id)) throw IdFailure{rc};
    LastNewModelNumber = RowNumber(id, true);
    RdmTable& m = *sModel_;
    m.ClearRecBuffer();
    m["mo_id"] = id;
    m["mo_co_id"] = makeId;
    m["mo_adb"] = std::string();
    m["mo_name1"] = dialog.eTipus->Text();
    m["mo_name2"] = dialog.eModel->Text();
    m["mo_name3"] = dialog.eKivitel->Text();
    m["mo_spec"] = dialog.eSpec->Text();
    m["mo_enginecode"] = dialog.eMotorkod->Text();
    m["mo_hengerszam"] = dialog.eHengerszam->Text();
    m["mo_hengerurtartalom"] = dialog.eUrtartalom->Text();
    m["mo_teljesitmeny"] = dialog.eTeljesitmeny->Text();
    m["mo_uzellato_tipus"] = dialog.eUzaRendszer->Text();
    m["mo_gyujtas_tipus"] = dialog.eVezerles->Text();
    m["mo_modellev"] = dialog.eModellev->Text();
    m["mo_gyart_kezd"] = dialog.eGyartKezd->Text();
    m["mo_gyart_vege"] = dialog.eGyartVeg->Text();
    m["mo_oktanszam"] = dialog.eOktanszam->Text();
    m.Append();
    appended = true;
    ClearGrid();
    FillGridRows();
    if (sgModel != nullptr)
      for (int r = 0; r < sgModel->RowCount(); ++r)
        if (sgModel->Objects(0, r) == LastNewModelNumber) {
          SelectGridRow(r);
          break;
        }
    FillDatas();
    transaction.Commit();
  } catch (const IdFailure& f) {
    vcl::ShowMessage(
        kdb::ErrorText(options_.unitPath, "TdmKdb::aNewModelExecute", DbHandler::GetErrorText(f.code).c_str(), f.code));
  } catch (const QelExceptBase& e) {
    ShowError("TdmKdb::aNewModelExecute", e);
    // The grid may show a row that was rolled back.
    if (appended) {
      ClearGrid();
      FillGrid();
    }
  }
}

void TdmKdb::aMotorkodkeresoExecute(QObject*) {
  TfrmMotorkodkereso dialog(this, frame_ != nullptr ? frame_->window() : nullptr);
  frmMotorkodkereso = &dialog;
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (ok) {
    ClearGrid();
    const std::string id = dialog.GetSelectedModelId();
    frmMotorkodkereso = nullptr;
    try {
      SelectModel(id);
    } catch (const QelExceptBase& e) {
      ShowError("TdmKdb::aMotorkodkeresoExecute", e);
    }
    return;
  }
  frmMotorkodkereso = nullptr;
  // A search that could not read the catalogue said so and changed nothing here.
  if (dialog.Unread()) return;
  company_->SetIndex("namecat");
  sCompany_->SetIndex("namecat");
}
