// The stored-measurement search: its controls under their names, the key search from the typed
// text on (the text reaches the database only as the key's value), the type and status filters,
// the column sort and the choice by OK, Enter or a double click.
#include "frm_XmlBlobSearch.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "QelCliStl/DbDescError.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmJoinedRows.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/TQelActionList.h"
#include "Vcl/Text.h"
#include "XmlWindows_p.h"

namespace ormidex {

namespace {

constexpr int kBlobSearchIcon = 15;

// Ties together what changes with the kind of search: the label, the longest text allowed and the
// header field used as key.
struct BlobSearchKind {
  const char* label;
  int maxLength;
  const char* field;
};

// The index is the number the menu items carry as data. Anything but 1 or 2 falls back to the
// plate search.
const BlobSearchKind& BlobSearchKindOf(unsigned char kind) {
  static const BlobSearchKind kinds[] = {
      {"Rendszám:", 7, "TAN_RENDSZAM"}, {"Igazolólap szám:", 10, "XBH_IGLAPSZAM"}, {"Alvázszám:", 30, "TAN_ALVAZSZAM"}};
  return kind == 1 || kind == 2 ? kinds[kind] : kinds[0];
}

// The header fields the list shows, in the order their positions name them.
constexpr const char* kListed[] = {"XBH_ID",   "TAN_RENDSZAM", "XBH_IGLAPSZAM", "TAN_ALVAZSZAM",
                                   "XBH_TYPE", "XBH_STATUS",   "XBH_DATUM"};
// Field positions within kListed, used to read the joined rows; the two lists must be changed
// together.
enum Listed { kId, kPlate, kSheet, kVin, kType, kStatus, kDatum };

// The type outranks the status: type 2 with status 2 is "Megszakított", type 0 with status 2 is
// "Megfelelt". Any other status gives "---".
const char* BlobResultText(int64_t type, int64_t status) {
  if (type == 2) return "Megszakított";
  if (status == 1) return "Nem megfelelt";
  if (status == 2) return "Megfelelt";
  return "---";
}

// "yyyy.mm.dd." read back as a number: year from characters 1-4, month 6-7, day 9-10.
long BlobSearchDateKey(const std::string& text) {
  // Collects the digits in a stretch of the text and stops at its end, so a short or empty text is
  // no error. "2026.11.17." gives 2026 * 10000 + 11 * 100 + 17 = 20261117, and an empty date gives
  // 0.
  const auto part = [&text](size_t at, size_t n) {
    long value = 0;
    for (size_t i = at; i < at + n && i < text.size(); ++i)
      if (text[i] >= '0' && text[i] <= '9') value = value * 10 + (text[i] - '0');
    return value;
  };
  return part(0, 4) * 10000 + part(5, 2) * 100 + part(8, 2);
}

// The sort mark: a small dark triangle.
QIcon BlobSortMark() {
  QPixmap picture(12, 12);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x40, 0x40, 0x40));
  const QPointF points[] = {QPointF(2, 4), QPointF(10, 4), QPointF(6, 9)};
  p.drawPolygon(points, 3);
  // The painter has to let go of the pixmap before the icon takes it over.
  p.end();
  return QIcon(picture);
}

// Restores the cursor on every way out of a search.
struct BlobSearchHourglass {
  // Qt keeps override cursors on a stack, so each one set needs exactly one restore, also when the
  // search throws.
  BlobSearchHourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BlobSearchHourglass() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// The database function is only stored here; it is called at each show, so the databases need not
// be open when the form is constructed.
TfrmXmlBlobSearch::TfrmXmlBlobSearch(QWidget* owner, std::function<DbDescMap*()> databases,
                                     vcl::TImageList* toolbarImages)
    : QDialog(owner), databases_(std::move(databases)) {
  setObjectName("frmXmlBlobSearch");
  BuildControls(toolbarImages);
}

TfrmXmlBlobSearch::~TfrmXmlBlobSearch() = default;

// Every control gets a Qt parent, which deletes it with the form. The order is partly fixed: the
// menu items and tbSearch must exist before SetSearchItem, which writes the button's text, and aOk
// before the list handlers that use it.
void TfrmXmlBlobSearch::BuildControls(vcl::TImageList* toolbarImages) {
  setWindowTitle(vcl::ToQt("Tanusítvány kereső"));
  setGeometry(278, 168, 609, 472);
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  main->setSpacing(0);

  alCommand = new TQelActionList("alCommand", this);
  alCommand->SetImages(toolbarImages);
  aCancel = new vcl::TAction(alCommand, "aCancel");
  aCancel->SetCaption("Mégsem");
  aCancel->SetHint("Kilépés a keresésből");
  aCancel->SetImageIndex(0);
  aCancel->OnExecute = [this](vcl::TAction*) { aCancelExecute(); };
  aOk = new vcl::TAction(alCommand, "aOk");
  aOk->SetCaption("Rendben");
  aOk->SetHint("Kijelölt elem választása");
  aOk->SetImageIndex(18);
  aOk->OnExecute = [this](vcl::TAction*) { xmlwin::RunGuarded([this] { aOkExecute(); }); };

  ToolBar1 = new QWidget(this);
  ToolBar1->setObjectName("ToolBar1");
  auto* bar = new QHBoxLayout(ToolBar1);
  bar->setContentsMargins(2, 2, 2, 2);
  bar->setSpacing(0);
  tbCancel = xmlwin::MakeToolButton(ToolBar1, "tbCancel", 117, 0, 0);
  vcl::LinkButton(tbCancel, aCancel);
  ToolButton3 = new QWidget(ToolBar1);
  ToolButton3->setObjectName("ToolButton3");
  ToolButton3->setFixedWidth(8);
  tbOk = xmlwin::MakeToolButton(ToolBar1, "tbOk", 117, 0, 0);
  vcl::LinkButton(tbOk, aOk);

  pmSearch = new QMenu(this);
  pmSearch->setObjectName("pmSearch");
  // Without an image list the search button and its menu simply stay without a picture.
  const QIcon searchIcon = toolbarImages != nullptr ? toolbarImages->GetIcon(kBlobSearchIcon) : QIcon();
  const auto item = [this, &searchIcon](const char* name, const char* caption, int tag) {
    QAction* a = pmSearch->addAction(searchIcon, vcl::ToQt(caption));
    a->setObjectName(name);
    // The tag is the search kind; pmiSearchClick reads it back and passes it to SetConditionKind.
    a->setData(tag);
    return a;
  };
  pmiRegNum = item("pmiRegNum", "Rendszám keresés", 0);
  pmiVerifNum = item("pmiVerifNum", "Igazolólap keresés", 1);
  pmiVinCode = item("pmiVinCode", "Alvázszám keresés", 2);
  connect(pmSearch, &QMenu::triggered, this,
          [this](QAction* a) { xmlwin::RunGuarded([this, a] { pmiSearchClick(a); }); });

  tbSearch = xmlwin::MakeToolButton(ToolBar1, "tbSearch", 117, 0, 0);
  tbSearch->setMenu(pmSearch);
  tbSearch->setPopupMode(QToolButton::MenuButtonPopup);
  tbSearch->setIcon(searchIcon);
  // The button runs its current item, as a drop-down button of the VCL does.
  connect(tbSearch, &QToolButton::clicked, this,
          [this] { xmlwin::RunGuarded([this] { pmiSearchClick(searchItem_); }); });
  SetSearchItem(pmiRegNum);
  for (QWidget* w :
       {static_cast<QWidget*>(tbCancel), ToolButton3, static_cast<QWidget*>(tbOk), static_cast<QWidget*>(tbSearch)})
    bar->addWidget(w);
  bar->addStretch();
  main->addWidget(ToolBar1);

  pSection = new QWidget(this);
  pSection->setObjectName("pSection");
  pSection->setFixedHeight(44);
  auto* section = new QHBoxLayout(pSection);
  section->setSpacing(8);
  leConditionLabel = new QLabel(vcl::ToQt("Rendszám:"), pSection);
  leConditionLabel->setObjectName("leConditionLabel");
  leCondition = new QLineEdit(pSection);
  leCondition->setObjectName("leCondition");
  // Holds only until SetConditionKind puts the limit of the chosen kind in its place: 7, 10 or 30.
  leCondition->setMaxLength(11);
  leConditionLabel->setBuddy(leCondition);
  section->addWidget(leConditionLabel);
  section->addWidget(leCondition, 1);
  main->addWidget(pSection);
  connect(leCondition, &QLineEdit::textChanged, this, [this] { xmlwin::RunGuarded([this] { leConditionChange(); }); });
  // Lets eventFilter see Escape pressed in the field.
  leCondition->installEventFilter(this);

  ilSort = new vcl::TImageList(this, 12, 12);
  ilSort->setObjectName("ilSort");
  // The only picture in this list, hence the image number 0 in lvResultColumnClick.
  ilSort->Add(BlobSortMark());

  lvResult = new vcl::TListView(this, "lvResult");
  lvResult->SetSorted(false);
  lvResult->SetSmallImages(ilSort);
  lvResult->setSelectionMode(QAbstractItemView::SingleSelection);
  // The column order is a contract: Search pushes its cells in this order, and lvResultColumnClick
  // treats column 3 as the date.
  const struct {
    const char* caption;
    int width, minWidth;
  } columns[] = {{"Rendszám", 100, 75},
                 {"Igazolólap szám", 120, 100},
                 {"Alvázszám", 130, 75},
                 {"Dátum", 80, 55},
                 {"Eredmény", 100, 100}};
  for (const auto& c : columns) lvResult->AddColumn(c.caption, c.minWidth);
  for (int i = 0; i < 5; ++i) lvResult->SetColumnWidth(i, columns[i].width, columns[i].minWidth);
  lvResult->header()->setSectionsClickable(true);
  connect(lvResult->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { xmlwin::RunGuarded([this, column] { lvResultColumnClick(column); }); });
  lvResult->OnSelectItem = [this](int index, bool selected) {
    xmlwin::RunGuarded([this, index, selected] { lvResultSelectItem(index, selected); });
  };
  lvResult->OnKeyPress = [this](char& key) { xmlwin::RunGuarded([this, &key] { lvResultKeyPress(key); }); };
  // Goes through the action and not straight to aOkExecute, so a double click gets the same guard
  // as the button.
  lvResult->OnDblClick = [this] { aOk->Execute(); };
  main->addWidget(lvResult, 1);

  tSearch = new QTimer(this);
  tSearch->setObjectName("tSearch");
  // One shot of a second, restarted by each change of the text, so the database is searched when
  // the typing pauses and not at every key.
  tSearch->setSingleShot(true);
  tSearch->setInterval(1000);
  connect(tSearch, &QTimer::timeout, this, [this] { xmlwin::RunGuarded([this] { tSearchTimer(); }); });

  // Nothing is listed yet, so there is nothing to choose.
  aOk->SetEnabled(false);
}

// Remembers the item a click on the button itself will run and shows its caption on the button.
void TfrmXmlBlobSearch::SetSearchItem(QAction* item) {
  searchItem_ = item;
  tbSearch->setText(item->text());
}

// The kind takes effect at once and empties the field and the list; the two sets are only stored
// and apply from the next search. An empty set lets every value through.
void TfrmXmlBlobSearch::SetFilter(int kind, const IntSet& types, const IntSet& statuses) {
  SetConditionKind(kind);
  types_ = types;
  statuses_ = statuses;
}

// Switches the label, length limit, button and key field as one, then drops the old text and rows,
// which belonged to the previous kind. Clearing a filled field starts the timer, but the search it
// leads to stops at the empty text.
void TfrmXmlBlobSearch::SetConditionKind(int kind) {
  kind_ = static_cast<unsigned char>(kind);
  const BlobSearchKind& k = BlobSearchKindOf(kind_);
  leConditionLabel->setText(vcl::ToQt(k.label));
  leCondition->setMaxLength(k.maxLength);
  SetSearchItem(kind_ == 1 ? pmiVerifNum : kind_ == 2 ? pmiVinCode : pmiRegNum);
  leCondition->clear();
  lvResult->ClearItems();
  aOk->SetEnabled(false);
}

// Gives the header id that Search stored beside the chosen row. Throws when no row is chosen;
// after accept() the list is still filled, so a caller can ask once the dialog has closed.
long TfrmXmlBlobSearch::GetId() {
  const int index = lvResult->ItemIndex();
  if (index < 0)
    throw QelExceptBaseArg("Nem található kijelölt adat!",
                           QelErrPos("frm_XmlBlobSearch", "TfrmXmlBlobSearch::GetId", __LINE__), StrVector());
  return lvResult->ItemData(index);
}

void TfrmXmlBlobSearch::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimized window is
  // restored; running FormShow then would wipe the clerk's results.
  if (!event->spontaneous()) vcl::GuardedRun([this] { FormShow(); });
}

// Starts each showing from nothing: empty field and list, no sort mark, and the table opened anew.
// If it throws for lack of databases, headers_ and listed_ stay null and Search reports the same
// error number.
void TfrmXmlBlobSearch::FormShow() {
  leCondition->clear();
  lvResult->ClearItems();
  ClearSortMarks();
  // The joined rows are built on the table, so they go before it.
  listed_.reset();
  headers_.reset();
  DbDescMap* databases = databases_ ? databases_() : nullptr;
  if (databases == nullptr)
    throw DbDescError(10014, QelErrPos("frm_XmlBlobSearch", "TfrmXmlBlobSearch::FormShow", __LINE__), StrVector());
  instrumentDb_ = (*databases)["NOXKMUSZER"];
  headers_ = std::make_unique<RdmTable>(instrumentDb_, "XML_BLOB_HEADER");
  listed_ =
      std::make_unique<RdmJoinedRows>(*headers_, std::vector<std::string>(std::begin(kListed), std::end(kListed)));
  leCondition->setFocus();
}

// Restarts the waiting time: with changes at 0, 400 and 900 ms the search runs once, at about 1900
// ms.
void TfrmXmlBlobSearch::leConditionChange() {
  tSearch->stop();
  tSearch->start();
}

void TfrmXmlBlobSearch::tSearchTimer() {
  BlobSearchHourglass hourglass;
  // Stops a pending shot too, as this method can also be called directly and the same text would
  // then be searched twice.
  tSearch->stop();
  lvResult->ClearItems();
  // Comes after the clearing, so emptying the field also empties the list.
  if (leCondition->text().isEmpty()) return;
  Search();
  if (lvResult->ItemCount() > 0) lvResult->SetItemIndex(0);
  leCondition->setFocus();
  // Leaves the text unselected, so the next key extends it instead of replacing it.
  leCondition->deselect();
}

// Fills the list from the first key at or after the typed text to the end of the key order, not
// just with matches of the beginning: "AB" also lists "ZZZ001". The type and status filters drop
// rows while reading and do not end it.
void TfrmXmlBlobSearch::Search() {
  if (!headers_ || !listed_)
    throw DbDescError(10014, QelErrPos("frm_XmlBlobSearch", "TfrmXmlBlobSearch::tSearchTimer", __LINE__), StrVector());
  RdmTable& t = *headers_;
  const char* field = BlobSearchKindOf(kind_).field;
  // Empties the record buffer first, so no value of an earlier search remains beside the new key.
  t.ClearRecBuffer();
  t[field] = vcl::FromQt(leCondition->text());
  RdmJoinedRows& listed = *listed_;
  if (!listed.SelectGe(field)) return;
  // The rows read go to the list at once, also those read before a failed read.
  std::vector<std::vector<std::string>> rows;
  std::vector<int> ids;
  rows.reserve(listed.Count());
  ids.reserve(listed.Count());
  // The destructor does the filling, so it happens on a normal end and when reading a row throws.
  // It must be declared after rows and ids: locals are destroyed in reverse order, and it refers
  // to both.
  struct Fill {
    vcl::TListView* list;
    std::vector<std::vector<std::string>>& rows;
    std::vector<int>& ids;
    ~Fill() { list->AppendItems(std::move(rows), ids); }
  } fill{lvResult, rows, ids};
  qelDate::QelDateTime when;
  for (size_t i = 0; i < listed.Count(); ++i) {
    const RdmJoinedRows::Row row = listed[i];
    const int64_t type = row.Integer(0, kType);
    const int64_t status = row.Integer(0, kStatus);
    if (!types_.empty() && types_.count(static_cast<int32_t>(type)) == 0) continue;
    if (!statuses_.empty() && statuses_.count(static_cast<int32_t>(status)) == 0) continue;
    // Stored in UTC; the clerk reads the station's local date.
    when.FromNumber(row.Real(0, kDatum));
    // The views are copied into strings, as the list takes over texts of its own. The date is
    // written in the form BlobSearchDateKey reads back when sorting.
    rows.push_back({std::string(row.TextView(0, kPlate)), std::string(row.TextView(0, kSheet)),
                    std::string(row.TextView(0, kVin)), when.Format("%Y.%m.%d.", true), BlobResultText(type, status)});
    // Added right after its row, and only for rows that passed the filters, so both vectors stay
    // in step for GetId.
    ids.push_back(static_cast<int>(row.Integer(0, kId)));
  }
}

// Serves the menu and the button. A click on the button passes the current item, which begins the
// same kind again with an empty field and list.
void TfrmXmlBlobSearch::pmiSearchClick(QAction* item) {
  if (item == nullptr) return;
  SetSearchItem(item);
  SetConditionKind(item->data().toInt());
}

void TfrmXmlBlobSearch::ClearSortMarks() {
  for (int c = 0; c < lvResult->ColumnCount(); ++c) lvResult->SetColumnImage(c, -1);
}

void TfrmXmlBlobSearch::lvResultColumnClick(int column) {
  // Set before the sort, because the comparison reads the column from here.
  sortColumn_ = column;
  // Only plate, sheet number, chassis number and date can be sorted; a click on the result column
  // changes neither order nor mark.
  if (column < 0 || column > 3) return;
  lvResult->CustomSort([this](const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const size_t c = static_cast<size_t>(sortColumn_);
    if (sortColumn_ == 3) {
      const long da = BlobSearchDateKey(a[c]), db = BlobSearchDateKey(b[c]);
      // Newest first: 20261117 against 20261012 returns -1 and goes ahead, and rows without a
      // readable date, with key 0, end up last. The other columns ascend in Hungarian order.
      return da > db ? -1 : da < db ? 1 : 0;
    }
    return vcl::CompareHungarian(a[c], b[c]);
  });
  // All marks go before the new one is set, so a single column carries the triangle.
  ClearSortMarks();
  lvResult->SetColumnImage(column, 0);
}

// Keeps OK available just while a row is selected, which is what GetId needs.
void TfrmXmlBlobSearch::lvResultSelectItem(int, bool selected) { aOk->SetEnabled(selected); }

// Zeroing the key marks it as used up, after the VCL convention, before the action closes the
// dialog.
void TfrmXmlBlobSearch::lvResultKeyPress(char& key) {
  if (key == '\x1b') {
    key = 0;
    aCancel->Execute();
  } else if (key == '\r') {
    key = 0;
    aOk->Execute();
  }
}

void TfrmXmlBlobSearch::aOkExecute() {
  // Checked again here, so the dialog is not accepted without a row for GetId to return.
  if (lvResult->ItemIndex() >= 0) accept();
}

void TfrmXmlBlobSearch::aCancelExecute() { reject(); }

// Escape in the condition field closes the dialog as a cancel, and returning true ends the event
// there. Everything else goes on to QDialog.
bool TfrmXmlBlobSearch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == leCondition && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    reject();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace ormidex
