// The visual checks of the instrument certificate frame: the kind's checks listed with their
// results, a result stepped by double click or space, and the overall result derived from them,
// which alone lets the instrument measurement follow.
#include <charconv>

#include "DbIds/FixedIds.h"
#include "MuszerTanRules.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "frm_MuszerTan.h"

namespace {

// The SZUE_NEV of the result with this index; empty when there is none.
std::string SubjResultName(const muszertan::RecordList& results, int index) {
  const auto row = results.find(index);
  if (row == results.end()) return {};
  const auto name = row->second.find("SZUE_NEV");
  return name == row->second.end() ? std::string() : name->second;
}

}  // namespace

int TfrmMuszerTan::FillSubjList() {
  lvSzubjektiv->ClearItems();
  const int count = FMuszMap.GetSubjCount();
  for (int position = 0; position < count; ++position) {
    std::string id, caption;
    FMuszMap.GetSubjOrder(position, id);
    if (!id.empty()) FMuszMap.GetSubjCaption(id, caption);
    const int line = lvSzubjektiv->AddItem(caption);
    lvSzubjektiv->SetItemData(line, position);
    // A position no check holds stays an empty line without a result.
    int index = -1;
    if (!id.empty()) {
      std::string text;
      const bool known = FMuszMap.GetSubjResultIndex(id, text) &&
                         std::from_chars(text.data(), text.data() + text.size(), index).ec == std::errc();
      // A check without a valid result gets index 1 the moment it is shown.
      if (!known) {
        FMuszMap.SetSubjResultIndex(id, "1");
        index = 1;
      }
    }
    lvSzubjektiv->SetItemStateIndex(line, index);
    lvSzubjektiv->AddSubItem(line, index < 0 ? std::string() : SubjResultName(FSubjResults, index));
  }
  if (lvSzubjektiv->ItemCount() > 0) lvSzubjektiv->SetItemIndex(0);
  DeriveSubjFinalResult();
  return 0;
}

// Results step through 0, 2, 1, 0 …
void TfrmMuszerTan::lvSzubjektivDblClick() {
  const int line = lvSzubjektiv->ItemIndex();
  if (line < 0) return;
  std::string id;
  FMuszMap.GetSubjOrder(lvSzubjektiv->ItemData(line), id);
  if (id.empty()) return;
  const int current = lvSzubjektiv->ItemStateIndex(line);
  const int next = current == 0 ? 2 : current - 1;
  lvSzubjektiv->SetItemStateIndex(line, next);
  lvSzubjektiv->SetSubItem(line, 0, SubjResultName(FSubjResults, next));
  FMuszMap.SetSubjResultIndex(id, std::to_string(next));
  DeriveSubjFinalResult();
}

void TfrmMuszerTan::lvSzubjektivKeyDown(int& key) {
  if (key == 32) lvSzubjektivDblClick();
}

bool TfrmMuszerTan::DeriveSubjFinalResult() {
  bool passed = true;
  const int count = FMuszMap.GetSubjCount();
  for (int position = 0; position < count && passed; ++position) {
    std::string id, index;
    FMuszMap.GetSubjOrder(position, id);
    if (id.empty()) continue;
    if (FMuszMap.GetSubjResultIndex(id, index) && index == "1") passed = false;
  }
  const std::string target =
      passed ? ids::noxkmuszer::SZUBJ_VEGEREDMENY::kPassed : ids::noxkmuszer::SZUBJ_VEGEREDMENY::kFailed;
  for (const auto& [position, row] : FSubjFinalResults) {
    const auto id = row.find("SZUV_ID");
    if (id == row.end() || id->second != target) continue;
    cbSzubjEredmeny->SetItemIndex(static_cast<int>(position));
    cbSzubjEredmenyChange();
  }
  return passed;
}

void TfrmMuszerTan::cbSzubjEredmenyChange() {
  const int position = cbSzubjEredmeny->ItemIndex();
  if (position >= 0) {
    const auto row = FSubjFinalResults.find(position);
    if (row != FSubjFinalResults.end()) {
      const auto id = row->second.find("SZUV_ID");
      const auto name = row->second.find("SZUV_NEV");
      FSzuvId = id == row->second.end() ? std::string() : id->second;
      FSzuvNev = name == row->second.end() ? std::string() : name->second;
    }
    std::string err;
    FMuszMap.SetValue("SZEMRE_EREDMENY", FSzuvNev, &err);
    FMuszMap.SetValue("SZEMRE_EREDMENY_ID", FSzuvId, &err);
  }
  UpdateMeasurementPage();
  // A failed visual check voids what was measured, as if the clerk had emptied the first cell.
  if (FSzuvId == ids::noxkmuszer::SZUBJ_VEGEREDMENY::kFailed &&
      FMuszMap.GetTanusitvanyTipus() != ids::noxkmuszer::TAN_FAJTA::kA1)
    qelsgAlapSetEditText(1, 1, "");
}

bool TfrmMuszerTan::UpdateMeasurementPage() {
  const bool allowed = FSzuvId == ids::noxkmuszer::SZUBJ_VEGEREDMENY::kPassed;
  SetTabShown(tsMuszer, allowed);
  aLimitShow->SetEnabled(allowed);
  aBegin->SetEnabled(allowed);
  return allowed;
}
