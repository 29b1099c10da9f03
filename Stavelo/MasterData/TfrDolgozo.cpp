// The employee page: every control built in one place, read-only, filled from the module.
#include "TfrDolgozo.h"

#include <initializer_list>
#include <type_traits>
#include <variant>
#include <vector>

#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

#include "DbIds/FixedIds.h"
#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/DateEdit.h"
#include "Vcl/Help.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "WinControls/Named.h"
#include "WinControls/RegistryToolBar.h"

using masterdata::Text;

// Builds the employee page and fills it from the module it is given. The constructor makes the
// controls, hands the frame to the module and connects two signals: typesLoaded fills the job type
// combo, and employeeShown passes the module's current employee, address and contacts to
// ShowEmployee. Record data flows only from the module to the controls; the toolbar works through
// the module's actions. Combo positions are the shared convention: an index found in the module's
// type or user list is used directly as the item index, so items must be added in list order. The
// page can also be built without a module.
TfrDolgozo* frDolgozo = nullptr;

namespace {

using wincontrols::Named;

// Display-only edits: disabled, read-only, with the button-face colour.
QLineEdit* ShowEdit(QWidget* parent, const char* name) {
  auto* edit = Named(new QLineEdit(parent), name);
  edit->setReadOnly(true);
  edit->setEnabled(false);
  edit->setBackgroundRole(QPalette::Button);
  return edit;
}

vcl::TDateEdit* ShowDate(QWidget* parent, const char* name) {
  auto* edit = new vcl::TDateEdit(parent, name);
  edit->SetReadOnly(true);
  edit->setEnabled(false);
  return edit;
}

vcl::TComboBox* ShowCombo(QWidget* parent, const char* name) {
  auto* combo = new vcl::TComboBox(parent, name);
  // A drop-down list takes no free text, so the shown value is chosen by item index, as
  // ShowEmployee does.
  combo->SetStyle(vcl::csDropDownList);
  combo->setEnabled(false);
  combo->setBackgroundRole(QPalette::Button);
  return combo;
}

QLabel* Caption(const char* text, QWidget* parent) { return new QLabel(vcl::ToQt(text), parent); }

// A display-only field of a group: its caption, its name and the member it is kept in.
struct FieldRow {
  const char* caption;
  const char* name;
  // Holds the address of the frame's member. Which alternative it holds decides the kind of widget
  // AddFields creates, so a row needs no separate type field.
  std::variant<QLineEdit**, vcl::TDateEdit**, vcl::TComboBox**> member;
};

// The group's fields made in the given order, then each added under its caption's label.
void AddFields(QFormLayout* form, QWidget* parent, std::initializer_list<FieldRow> rows) {
  // Keeps the widgets under their common base type, so that the second loop can add them without
  // visiting the variants again.
  std::vector<QWidget*> fields;
  for (const FieldRow& row : rows)
    fields.push_back(std::visit(
        [&](auto** member) -> QWidget* {
          using Field = std::remove_pointer_t<std::remove_pointer_t<decltype(member)>>;
          // Stripping two pointers turns QLineEdit** into QLineEdit. The test has to be if
          // constexpr, because every branch assigns a different widget type to *member and only
          // the matching one compiles.
          if constexpr (std::is_same_v<Field, QLineEdit>)
            *member = ShowEdit(parent, row.name);
          else if constexpr (std::is_same_v<Field, vcl::TDateEdit>)
            *member = ShowDate(parent, row.name);
          else
            *member = ShowCombo(parent, row.name);
          return *member;
        },
        row.member));
  // Both loops walk the same rows, so fields[i] is the widget of the row whose label is being
  // made.
  size_t i = 0;
  for (const FieldRow& row : rows) form->addRow(Caption(row.caption, parent), fields[i++]);
}

}  // namespace

TfrDolgozo::TfrDolgozo(QWidget* owner, TdmDolgozo* dm) : QWidget(owner), dm_(dm) {
  setObjectName("frDolgozo");
  if (frDolgozo == nullptr) frDolgozo = this;
  BuildControls();
  // SetCells takes the column first, then the row: (1, 0) is the heading of the second column.
  sgr_Eler->SetCells(0, 0, "Típus");
  sgr_Eler->SetCells(1, 0, "Adat");
  if (dm_ != nullptr) {
    dm_->SetFrame(this);
    // Passes the addresses of the module's own records, so none of the three is null on this path
    // and all parts of the page are refreshed together.
    connect(dm_.data(), &TdmDolgozo::employeeShown, this,
            [this] { ShowEmployee(&dm_->Current(), &dm_->Address(), &dm_->Contacts()); });
    connect(dm_.data(), &TdmDolgozo::typesLoaded, this, &TfrDolgozo::FillTypeCombo);
  }
}

TfrDolgozo::~TfrDolgozo() {
  if (frDolgozo == this) frDolgozo = nullptr;
  // The QPointer turns null if the module was destroyed earlier, and deleting null does nothing,
  // so an earlier end of the module causes no second delete.
  delete dm_.data();
}

void TfrDolgozo::BuildControls() {
  setMinimumSize(400, 300);
  vcl::SetHelpContext(this, 1600);
  vcl::SetHelpKeyword(this, "html\\Dolgozok.htm");
  auto* main = new QVBoxLayout(this);

  const wincontrols::RegistryBar bar = wincontrols::BuildRegistryBar(this, 2);
  ToolBar1 = bar.bar;
  // May be null. Each button is then still requested, with a null action in place of the module's.
  TdmDolgozo* dm = dm_.data();
  const auto button = [&bar](int row, const char* name, vcl::TAction* action) {
    return wincontrols::AddRegistryButton(bar, row, action, 84, name);
  };
  tob_First = button(0, "tob_First", dm ? dm->DataSetFirst : nullptr);
  tob_Prior = button(0, "tob_Prior", dm ? dm->DataSetPrior : nullptr);
  tob_Next = button(0, "tob_Next", dm ? dm->DataSetNext : nullptr);
  tob_Last = button(0, "tob_Last", dm ? dm->DataSetLast : nullptr);
  tob_Insert = button(1, "tob_Insert", dm ? dm->DataSetInsert : nullptr);
  tob_Delete = button(1, "tob_Delete", dm ? dm->DataSetDelete : nullptr);
  tob_Edit = button(1, "tob_Edit", dm ? dm->DataSetEdit : nullptr);
  tob_Post = button(1, "tob_Post", dm ? dm->DataSetPost : nullptr);
  tob_Cancel = button(1, "tob_Cancel", dm ? dm->DataSetCancel : nullptr);
  // Index 0 and 1 exist because two rows were asked for above. The stretch comes after the last
  // button of a row and pushes the buttons to the left.
  bar.rows[0]->addStretch();
  bar.rows[1]->addStretch();
  main->addWidget(ToolBar1);

  auto* body = new QGridLayout;
  main->addLayout(body, 1);

  auto* personal = new QFormLayout;
  AddFields(personal, this,
            {{"Név", "ed_Nev", &ed_Nev},
             {"Anyja neve", "ed_AnyN", &ed_AnyN},
             {"Születéskori név", "ed_LekN", &ed_LekN},
             {"Születési hely", "ed_SzulHely", &ed_SzulHely},
             {"Születési idő", "ded_SzulDat", &ded_SzulDat}});
  body->addLayout(personal, 0, 0);

  gb_Cim = Named(new QGroupBox(vcl::ToQt("Cím"), this), "gb_Cim");
  AddFields(new QFormLayout(gb_Cim), gb_Cim,
            {{"Irányítószám", "ed_Irszam", &ed_Irszam},
             {"Település", "ed_Telep", &ed_Telep},
             {"Közterület", "ed_Kozter", &ed_Kozter},
             {"Házszám", "ed_Hsz", &ed_Hsz}});
  body->addWidget(gb_Cim, 1, 0);

  gbMunkahely = Named(new QGroupBox(vcl::ToQt("Munkahelyi adatok"), this), "gbMunkahely");
  AddFields(new QFormLayout(gbMunkahely), gbMunkahely,
            {{"Azonosító", "ed_Azon", &ed_Azon},
             {"Bejelentkezési név", "cbx_Login", &cbx_Login},
             {"Beosztás", "cbx_Type", &cbx_Type},
             {"Belépés dátuma", "ded_BelDat", &ded_BelDat},
             {"Kilépés dátuma", "ded_KilDat", &ded_KilDat},
             {"Pénzforgalmi szám", "ed_PenzForgSzam", &ed_PenzForgSzam},
             {"Adószám", "ed_Adoszam", &ed_Adoszam}});
  body->addWidget(gbMunkahely, 0, 1);

  gbxEler = Named(new QGroupBox(vcl::ToQt("Elérhetőség"), this), "gbxEler");
  // Disabling the group disables the grid inside it as well, so the grid needs no call of its own.
  gbxEler->setEnabled(false);
  auto* contacts = new QVBoxLayout(gbxEler);
  sgr_Eler = new vcl::TStringGrid(gbxEler, "sgr_Eler");
  sgr_Eler->SetColCount(2);
  // One heading row, fixed below, and one data row; ShowEmployee sets the count again when there
  // are contacts.
  sgr_Eler->SetRowCount(2);
  sgr_Eler->SetFixedRows(1);
  sgr_Eler->SetFixedCols(0);
  sgr_Eler->SetColWidths(0, 76);
  sgr_Eler->SetColWidths(1, 190);
  sgr_Eler->SetDefaultRowHeight(18);
  sgr_Eler->SetOptions(sgr_Eler->Options() | vcl::goRowSelect);
  sgr_Eler->setBackgroundRole(QPalette::Button);
  contacts->addWidget(sgr_Eler);
  body->addWidget(gbxEler, 1, 1);

  frJogok = Named(new QGroupBox(vcl::ToQt("Jogok"), this), "frJogok");
  auto* rights = new QVBoxLayout(frJogok);
  sgrJogok = Named(new QListWidget(frJogok), "sgrJogok");
  sgrJogok->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgrJogok->setSelectionBehavior(QAbstractItemView::SelectRows);
  sgrJogok->setBackgroundRole(QPalette::Button);
  rights->addWidget(sgrJogok);
  // Row 0, column 2, two rows high and one column wide, so the rights stand beside both rows of
  // groups.
  body->addWidget(frJogok, 0, 2, 2, 1);

  Label1 = Named(Caption("A dolgozók adatait csak a Közlekedési Felügyelet módosíthatja!", this), "Label1");
  QFont bold(QStringLiteral("MS Sans Serif"));
  bold.setPixelSize(13);
  bold.setBold(true);
  Label1->setFont(bold);
  main->addWidget(Label1);
}

void TfrDolgozo::FillTypeCombo() {
  if (dm_ == nullptr) return;
  // Items are appended, so item n is entry n of EmployeeTypes() provided the combo was empty
  // before. ShowEmployee relies on that match.
  for (const masterdata::Dolgozo_tipus& type : dm_->EmployeeTypes()) cbx_Type->AddItem(Text(type.DGT_NEV));
}

void TfrDolgozo::ShowEmployee(const TdmDolgozo::Dolgozo* employee, const TdmDolgozo::Cimek* address,
                              const std::vector<TdmDolgozo::Elerhetoseg>* contacts) {
  if (dm_ == nullptr) return;
  if (employee != nullptr) {
    const TdmDolgozo::Dolgozo& e = *employee;
    ed_Nev->setText(vcl::ToQt(Text(e.DOL_NEV)));
    ed_Azon->setText(vcl::ToQt(Text(e.DOL_AZONOSITO)));
    ed_AnyN->setText(vcl::ToQt(Text(e.DOL_ANYJA_NEVE)));
    ed_LekN->setText(vcl::ToQt(Text(e.DOL_SZUL_NEV)));
    ed_SzulHely->setText(vcl::ToQt(Text(e.DOL_SZUL_HELY)));
    ed_PenzForgSzam->setText(vcl::ToQt(Text(e.DOL_PENZFORGSZ)));
    ed_Adoszam->setText(vcl::ToQt(Text(e.DOL_ADOSZAM)));
    ded_SzulDat->SetDate(TdmShared::IntToDate(e.DOL_SZUL_DATUM));
    ded_BelDat->SetDate(TdmShared::IntToDate(e.DOL_BELEPES));
    ded_KilDat->SetDate(TdmShared::IntToDate(e.DOL_KILEPES));

    const std::string type = Text(e.DGT_ID);
    // -1 means that no type matched. The loop condition ends the search at the first hit: if the
    // second entry has the employee's type, i is 1, typeIndex becomes 1 and the loop stops.
    int typeIndex = -1;
    const auto& types = dm_->EmployeeTypes();
    for (size_t i = 0; i < types.size() && typeIndex < 0; ++i)
      if (Text(types[i].DGT_ID) == type) typeIndex = static_cast<int>(i);
    cbx_Type->SetItemIndex(typeIndex);

    // The login combo lists the user rows in list order, so a position names a row.
    const auto& users = dm_->Users();
    // Rebuilt for each employee, so that the positions agree with Users() as it stands now.
    cbx_Login->ClearItems();
    const std::string user = Text(e.FEL_ID);
    int userIndex = -1;
    for (size_t i = 0; i < users.size(); ++i) {
      cbx_Login->AddItem(Text(users[i].FEL_ID));
      // An employee without a login must not match a user row whose id is blank. The loop goes on
      // after a match because the remaining users still have to be listed; the userIndex test
      // keeps the first match.
      if (userIndex < 0 && !user.empty() && Text(users[i].FEL_ID) == user) userIndex = static_cast<int>(i);
    }
    cbx_Login->SetItemIndex(userIndex);

    const bool issuer = type == ids::noxkalap::DOLGOZO_TIPUS::kIssuer;
    // For other types the box is only hidden. Its old rows stay in the list until the next issuer
    // is shown, when FillRights clears them.
    frJogok->setVisible(issuer);
    if (issuer) FillRights(e);
  }
  if (address != nullptr) {
    ed_Irszam->setText(vcl::ToQt(Text(address->CIM_IRSZAM)));
    ed_Telep->setText(vcl::ToQt(Text(address->CIM_TELEPULES)));
    ed_Kozter->setText(vcl::ToQt(Text(address->CIM_KOZTER)));
    ed_Hsz->setText(vcl::ToQt(Text(address->CIM_HAZSZAM)));
  }
  if (contacts != nullptr) {
    // An empty list needs its own branch, since a row count of fixed + 0 would leave the grid with
    // no data row.
    if (contacts->empty()) {
      TdmShared::ClearGrid(sgr_Eler);
    } else {
      const int fixed = sgr_Eler->FixedRows();
      // With one fixed row and three contacts the grid gets 4 rows, and contacts 0 to 2 go to rows
      // 1 to 3.
      sgr_Eler->SetRowCount(fixed + static_cast<int>(contacts->size()));
      const auto& types = dm_->ContactTypes();
      for (size_t i = 0; i < contacts->size(); ++i) {
        const TdmDolgozo::Elerhetoseg& c = (*contacts)[i];
        const int row = fixed + static_cast<int>(i);
        // A type the map does not hold leaves its cell as it was.
        if (const auto it = types.find(Text(c.ELT_ID)); it != types.end())
          sgr_Eler->SetCells(0, row, Text(it->second.ELT_NEV));
        // Written whether or not the type was found, so the contact's value shows even without a
        // type name.
        sgr_Eler->SetCells(1, row, Text(c.ELE_ADAT));
      }
    }
  }
}

void TfrDolgozo::FillRights(const TdmDolgozo::Dolgozo& employee) {
  sgrJogok->clear();
  // The module works out which rights apply to this employee; this method only turns its items
  // into rows.
  for (const TdmDolgozo::RightItem& item : dm_->FillRights(employee)) {
    auto* row = new QListWidgetItem(dm_->imlJogok->GetIcon(item.image), vcl::ToQt(item.caption), sgrJogok);
    // Keeps the image number with the row, because the icon alone does not give it back.
    row->setData(Qt::UserRole, item.image);
  }
}
