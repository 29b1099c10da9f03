// The vehicle search: a find-greater request on the plate or chassis key with the typed text as
// the key's value, the open owner per vehicle and, in the certificate modes, the instrument
// certificates of status 1 per vehicle.
#include "TfrmGepjarmuKereses.h"

#include <algorithm>
#include <charconv>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "DbHandler/DbHandler.h"
#include "TdmShared.h"
#include "Vcl/SoftCheck.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

using namespace masterdata;

namespace {

constexpr int kByPlate = Gepjarmu::Fld::GJ_RENDSZAM;
constexpr int kByChassis = Gepjarmu::Fld::GJ_ALVAZSZAM;
// A result of this value is left out of the certificate lists.
constexpr char kLeftOutResult[] = "0000000000000000000000R";

// "YYYY.MM.DD" from the first eight digits of the stored creation number.
std::string CreatedDate(double created) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, created, std::chars_format::fixed, 0);
  const std::string digits(buf, r.ec == std::errc() ? r.ptr : buf);
  const auto part = [&digits](size_t at, size_t n) { return at < digits.size() ? digits.substr(at, n) : std::string(); };
  return part(0, 4) + "." + part(4, 2) + "." + part(6, 2);
}

}  // namespace

TfrmGepjarmuKereses::TfrmGepjarmuKereses(QWidget* owner, TdmShared* shared)
    : VehicleSearchDialog(owner, 360, 0), shared_(shared) {
  setObjectName("frmGepjarmuKereses");
  ClearGrid();
  connect(eFilter, &QLineEdit::textChanged, this, &TfrmGepjarmuKereses::eFilterChange);
  connect(bOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  gGepjarmu->OnDblClick = [this] { gGepjarmuDblClick(); };
  gGepjarmu->OnKeyPress = [this](char& key) {
    if (key == '\r' && bOk->isEnabled()) {
      key = 0;
      accept();
    }
  };
}

TfrmGepjarmuKereses::~TfrmGepjarmuKereses() = default;

bool TfrmGepjarmuKereses::Prepare(int mode) {
  struct Layout {
    int mode, key;
    const char* columns[4];
    bool certificates;
  };
  static const Layout layouts[] = {
      {0, kByPlate, {"Rendszám", "Ügyfél neve", "Alvázszám", "Dátum"}, true},
      {1, kByChassis, {"Alvázszám", "Ügyfél neve", "Rendszám", "Dátum"}, true},
      {kByPlate, kByPlate, {"Rendszám", "Ügyfél neve", "Alvázszám", nullptr}, false},
      {kByChassis, kByChassis, {"Alvázszám", "Ügyfél neve", "Rendszám", nullptr}, false},
  };
  const auto it = std::find_if(std::begin(layouts), std::end(layouts), [mode](const Layout& l) { return l.mode == mode; });
  if (it == std::end(layouts)) {
    closeAsked_ = true;
    reject();
    return false;
  }
  key_ = it->key;
  certificateMode_ = it->certificates;
  const int columns = certificateMode_ ? 4 : 3;
  gGepjarmu->SetColCount(columns);
  for (int col = 0; col < columns; ++col) gGepjarmu->SetCells(col, 0, it->columns[col]);
  if (certificateMode_) {
    const int widths[] = {120, 180, 140, 100};
    for (int col = 0; col < 4; ++col) gGepjarmu->SetColWidths(col, widths[col]);
  }
  const bool plate = key_ == kByPlate;
  lbFilterName->setText(vcl::ToQt(plate ? "Rendszám" : "Alvázszám"));
  setWindowTitle(vcl::ToQt(plate ? "Keresés rendszám szerint" : "Keresés alvázszám szerint"));
  return true;
}

void TfrmGepjarmuKereses::ClearGrid() {
  wincontrols::EmptySearchGrid(gGepjarmu);
  ids_.clear();
  selectedId_.clear();
}

void TfrmGepjarmuKereses::eFilterChange() {
  ClearGrid();
  if (!eFilter->text().isEmpty()) Search();
  // "Rendben" only while a row is listed: an empty list never answers with a choice.
  bOk->setEnabled(!ids_.empty());
}

void TfrmGepjarmuKereses::gGepjarmuDblClick() {
  if (bOk->isEnabled()) accept();
}

std::string TfrmGepjarmuKereses::OwnerName(const std::string& vehicleId) {
  DbHandler& db = *shared_->GetDbHandler();
  Gepj_ugyfel link{};
  SetText(link.GJ_ID, vehicleId);
  link.GJUF_VEGE = 0;
  if (db.FindRec(kNaplo, link, Gepj_ugyfel::kRecNo, Gepj_ugyfel::Fld::GJ_AKTIV) != 0) return {};
  Ugyfel client{};
  SetText(client.UF_ID, Text(link.UF_ID));
  if (db.FindRec(kNaplo, client, Ugyfel::kRecNo, Ugyfel::Fld::UF_ID) != 0) return {};
  return Text(client.UF_NEV);
}

void TfrmGepjarmuKereses::Search() {
  ClearGrid();
  VCL_SOFT_CHECK(shared_ != nullptr && shared_->GetDbHandler() != nullptr, return);
  DbHandler& db = *shared_->GetDbHandler();
  const DbHandler::ReadSnapshot snapshot(db);
  const std::string filter = vcl::FromQt(eFilter->text());
  const bool plate = key_ == kByPlate;
  // The typed text is only ever the value of the plate or chassis key.
  Gepjarmu key{};
  if (plate) SetText(key.GJ_RENDSZAM, filter);
  else SetText(key.GJ_ALVAZSZAM, filter);
  std::vector<Gepjarmu> vehicles;
  if (db.FindGreater(kNaplo, key, vehicles, Gepjarmu::kRecNo, key_) != 0) return;

  std::vector<std::vector<std::string>> rows;
  const auto cells = [plate](const Gepjarmu& v, const std::string& owner) {
    return plate ? std::vector<std::string>{Text(v.GJ_RENDSZAM), owner, Text(v.GJ_ALVAZSZAM)}
                 : std::vector<std::string>{Text(v.GJ_ALVAZSZAM), owner, Text(v.GJ_RENDSZAM)};
  };
  for (const Gepjarmu& vehicle : vehicles) {
    const std::string id = Text(vehicle.GJ_ID);
    const std::string owner = OwnerName(id);
    if (!certificateMode_) {
      ids_.push_back(id);
      rows.push_back(cells(vehicle, owner));
      continue;
    }
    Muszer_Tanusitvany certKey{};
    SetText(certKey.GJ_ID, id);
    certKey.MTT_STATUS = 1;
    std::vector<Muszer_Tanusitvany> certificates;
    if (db.FindList(kNaplo, certKey, certificates, Muszer_Tanusitvany::kRecNo,
                    Muszer_Tanusitvany::Fld::GJ_ID_MTT_STATUS) != 0)
      continue;
    for (const Muszer_Tanusitvany& cert : certificates) {
      if (SameId(cert.MTT_RESULT, kLeftOutResult)) continue;
      ids_.push_back(Text(cert.MTT_ID));
      std::vector<std::string> row(3);
      if (plate) {
        // The plate mode reads its vehicle again by identifier for these cells.
        Gepjarmu again{};
        SetText(again.GJ_ID, id);
        if (db.FindRec(kNaplo, again, Gepjarmu::kRecNo, Gepjarmu::Fld::GJ_ID) == 0) row = cells(again, owner);
      } else {
        row = cells(vehicle, owner);
      }
      row.push_back(CreatedDate(cert.MTT_CREATED));
      rows.push_back(std::move(row));
    }
  }
  gGepjarmu->SetRowCount(std::max<int>(2, static_cast<int>(rows.size()) + 1));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size() && static_cast<int>(c) < gGepjarmu->ColCount(); ++c)
      gGepjarmu->SetCells(static_cast<int>(c), static_cast<int>(r) + 1, rows[r][c]);
}

std::string TfrmGepjarmuKereses::GetSelectedId() {
  const int row = gGepjarmu->Row();
  if (row >= 1 && !ids_.empty() && row <= static_cast<int>(ids_.size()))
    selectedId_ = ids_[static_cast<size_t>(row - 1)];
  else
    selectedId_ = "-1";
  return selectedId_;
}
