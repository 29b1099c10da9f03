// The vehicle pages' shared window parts: the search menu, the identification grid, the technical
// group and the emptying of the fields.
#include "VehicleControls.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "Vcl/Text.h"
#include "Vcl/Actions.h"

namespace wincontrols {

// A maxLength of 0 or less skips SetMaxLength, leaving the length to the mask.
QelCustomMaskEdit* VehicleMaskEdit(QWidget* parent, const char* name, const char* mask, int maxLength) {
  auto* edit = new QelCustomMaskEdit(parent, name);
  edit->SetEditMask(mask);
  if (maxLength > 0) edit->SetMaxLength(maxLength);
  edit->QelErrorText = "A megadott adat nem megfelelő!";
  return edit;
}

// Hands both menu items back through the reference parameters, so the caller can reach them later.
QMenu* BuildVehicleSearchMenu(QWidget* owner, QAction*& byPlate, QAction*& byChassis,
                              const std::function<void(bool byChassisNumber)>& search) {
  auto* menu = new QMenu(owner);
  menu->setObjectName("mnTool");
  byPlate = menu->addAction(vcl::ToQt("Rendszám szerinti keresés"));
  byPlate->setObjectName("Rendszmszerintikeress1");
  byChassis = menu->addAction(vcl::ToQt("Alvázszám szerinti keresés"));
  byChassis->setObjectName("Alvzszmszerintikeress1");
  // Each handler keeps its own copy of `search`, since the caller's function object may be gone
  // when the item is clicked. With `owner` as context, the connections end when it is destroyed.
  QObject::connect(byPlate, &QAction::triggered, owner, vcl::Guarded([search] { search(false); }));
  QObject::connect(byChassis, &QAction::triggered, owner, vcl::Guarded([search] { search(true); }));
  return menu;
}

QLabel* CaptionLabel(QWidget* parent, const char* caption) {
  auto* label = new QLabel(vcl::ToQt(caption), parent);
  // A caption of two lines keeps their height: the row grows with it, not over it.
  if (label->text().contains(u'\n')) label->setMinimumHeight(label->sizeHint().height());
  return label;
}

// Four grid columns hold caption, field, caption, field. Both sides count rows from 0 and share
// them, so a tall two-line caption on one side also heightens the row on the other.
void LayOutVehicleIdentification(QGroupBox* box, std::initializer_list<CaptionedField> left, QWidget* belowLeft,
                                 std::initializer_list<CaptionedField> right) {
  auto* grid = new QGridLayout(box);
  grid->setVerticalSpacing(2);
  int row = 0;
  for (const CaptionedField& item : left) {
    grid->addWidget(CaptionLabel(box, item.caption), row, 0);
    grid->addWidget(item.field, row++, 1);
  }
  // `row` now equals the number of left fields: after three of them in rows 0 to 2, this widget
  // lands in row 3, under the fields and not the captions.
  if (belowLeft != nullptr) grid->addWidget(belowLeft, row, 1);
  row = 0;
  for (const CaptionedField& item : right) {
    grid->addWidget(CaptionLabel(box, item.caption), row, 2);
    grid->addWidget(item.field, row++, 3);
  }
}

// Sets four members of `fields` (cbHasznalat, cbKivitel, eMotorkod, cbUzem) from what the two
// callbacks return. Code that uses these members, such as ClearVehicleFields and
// WireVehicleChanges, has to run after it.
QGroupBox* BuildVehicleTechnical(QWidget* owner, QVBoxLayout* main, const char* name, VehicleFields& fields,
                                 const std::function<vcl::TComboBox*(QWidget*, const char*, int)>& combo,
                                 const std::function<vcl::TEdit*(QWidget*)>& engineCode) {
  auto* box = new QGroupBox(vcl::ToQt("Műszaki környezetvédelmi és üzemeltetési adatok"), owner);
  box->setObjectName(name);
  auto* tech = new QFormLayout(box);
  tech->setVerticalSpacing(2);
  // The fields are made in the order of the rows below; Qt's default tab order follows creation,
  // so keep the two orders alike.
  fields.cbHasznalat = combo(box, "cbHasznalat", 5);
  fields.cbKivitel = combo(box, "cbKivitel", 0);
  fields.eMotorkod = engineCode(box);
  fields.cbUzem = combo(box, "cbUzem", 10);
  tech->addRow(CaptionLabel(box, "Használat\r\nmódja:"), fields.cbHasznalat);
  tech->addRow(CaptionLabel(box, "Motorkivitel/\r\nkeverékképzés:"), fields.cbKivitel);
  tech->addRow(CaptionLabel(box, "Motorkód:"), fields.eMotorkod);
  tech->addRow(CaptionLabel(box, "Üzembesorolás:"), fields.cbUzem);
  main->addWidget(box);
  return box;
}

// No pointer is tested for null, so each field listed here, `model` and the entries of `more` must
// exist before the call. The two push buttons of the structure are left alone.
void ClearVehicleFields(const VehicleFields& f, vcl::TEdit* model, std::initializer_list<vcl::TEdit*> more) {
  for (vcl::TComboBox* combo : {f.cbKivitel, f.cbHajtoanyag, f.cbJarmufajta, f.cbHasznalat, f.cbKVO, f.cbUzem})
    combo->SetItemIndex(-1);
  for (vcl::TEdit* edit : more) edit->SetText("");
  // The masked edits are cast because the braced list needs one common pointer type.
  for (vcl::TEdit* edit :
       {f.eTulaj, f.eIranyitoszam, f.eHelyseg, f.eKozter, f.eHazszam, static_cast<vcl::TEdit*>(f.meRendszam),
        static_cast<vcl::TEdit*>(f.eGyartEv), f.eAlvazszam, f.eMotorszam, f.eGyartmany, f.eGyartmanykod, f.eTipus,
        f.eTipuskod, model, static_cast<vcl::TEdit*>(f.eForgalombahelyez), f.eMotorkod,
        static_cast<vcl::TEdit*>(f.meLbbTomeg), static_cast<vcl::TEdit*>(f.meVol), static_cast<vcl::TEdit*>(f.mePower)})
    edit->SetText("");
}

// Assigns OnChange, so a handler set earlier on these fields is replaced. The owner fields (eTulaj
// to eHazszam) are not among them; a page that wants their changes reported passes them in `more`.
void WireVehicleChanges(const VehicleFields& f, vcl::TEdit* model, std::initializer_list<vcl::TEdit*> more,
                        const std::function<void()>& changed, const std::function<void()>& fuelChanged,
                        const std::function<void()>& classChanged) {
  for (vcl::TEdit* edit : {static_cast<vcl::TEdit*>(f.meRendszam), f.eAlvazszam, f.eMotorszam, f.eGyartmany,
                           f.eGyartmanykod, f.eTipus, f.eTipuskod, model, static_cast<vcl::TEdit*>(f.eGyartEv),
                           static_cast<vcl::TEdit*>(f.meLbbTomeg), static_cast<vcl::TEdit*>(f.eForgalombahelyez),
                           static_cast<vcl::TEdit*>(f.meVol), static_cast<vcl::TEdit*>(f.mePower), f.eMotorkod})
    edit->OnChange = changed;
  for (vcl::TEdit* edit : more) edit->OnChange = changed;
  // Fuel and class are kept out of the common loop below so that their own handlers are not
  // overwritten by `changed`.
  f.cbHajtoanyag->OnChange = fuelChanged;
  f.cbKVO->OnChange = classChanged;
  for (vcl::TComboBox* combo : {f.cbJarmufajta, f.cbHasznalat, f.cbKivitel, f.cbUzem}) combo->OnChange = changed;
}

// The order matters: the first push gives `narrow` the choice just made, and the second passes on
// what the narrowing left in the fields. With `quiet` set, neither function runs, which lets a
// caller change lists without starting a round.
void NarrowBetweenPushes(bool quiet, const std::function<void()>& push, const std::function<void()>& narrow) {
  if (quiet) return;
  push();
  narrow();
  push();
}

// Without `empty` the texts go after the items already there, so list positions continue: two
// texts added to three items get positions 3 and 4.
void FillVehicleList(vcl::TComboBox* combo, const std::vector<std::string>& texts, bool empty) {
  if (empty) combo->ClearItems();
  for (const std::string& text : texts) combo->AddItem(text);
  // Runs in both cases, so a choice made before the call is dropped even when the old items stay.
  combo->SetItemIndex(-1);
}

}  // namespace wincontrols
