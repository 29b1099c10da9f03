// Filling the stock statement from the stock, article and store rows (ordered by article, then
// store), and the report that prints the two line maps under the station header.
#include "Fra_keszlet.h"

#include <charconv>
#include <cstring>
#include <vector>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "PrintPreview/Frm_qelpreview.h"
#include "QelUtils/QelUtils.h"
#include "Raktardatamodule.h"
#include "TdmShared.h"
#include "Vcl/Help.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

// Reads stock, article and store rows in one pass and writes every line twice: formatted text into
// one of two grids, and raw field texts into the matching line map under the same row number.
// Printing works from those maps and the header alone, so a fill has to come before a print, and a
// print shows the state of the last fill. The report object lays out its bands once when it is
// made; each print then replaces its data set, captions and group expressions.
TfraKeszlet* fraKeszlet = nullptr;

namespace {

using report::Alignment;
using report::Band;
using report::BandType;

using fieldtext::Text;

// "%15.0f": no decimals, right-aligned in 15 characters, without the process locale.
std::string Fixed15(double value) {
  // The largest double has 309 digits before the point, so 400 characters hold any finite value
  // with its sign, and the result's error code need not be looked at.
  char buffer[400];
  // Precision 0 rounds to a whole number: 2.7 becomes "3" and 0.5 becomes "0".
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
  std::string text(buffer, r.ptr);
  // Pads on the left only: 12 gets 13 spaces in front, while a text of 15 characters or more comes
  // back uncut.
  return text.size() < 15 ? std::string(15 - text.size(), ' ') + text : text;
}

// The general form: shortest with up to 15 significant digits, decimal comma.
std::string General(double value) {
  char buffer[64];
  // General format drops trailing zeros and hides binary noise past 15 digits: 2.50 gives "2.5",
  // 0.1 + 0.2 gives "0.3". From 1e15 up it changes to exponent form.
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string text(buffer, r.ptr);
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

// Screen pixels of the report form (96 per inch) in millimetres.
constexpr double Px(double pixels) { return pixels * 25.4 / 96.0; }

// Works without a shared module or version data: the name falls back to a fixed one, and the
// number is added only when there is one, so no space is left hanging at the end.
std::string ProgramLine() {
  const QelVersionControl* version = dmShared != nullptr ? dmShared->GetProgramVersion() : nullptr;
  std::string name = version != nullptr ? version->GetValue("ProductName") : std::string();
  if (name.empty()) name = "Stavelo";
  const std::string number = version != nullptr ? version->GetFileVersion() : std::string();
  return number.empty() ? name : name + " " + number;
}

// Field width in characters for the quantity, which the data set holds as General's text and not
// as a number. Fifteen digits with a sign and a decimal comma take 17.
constexpr int kQuantityWidth = 20;

}  // namespace

// --- The report ---

TqrKeszletPrint::TqrKeszletPrint() { Build(); }
TqrKeszletPrint::~TqrKeszletPrint() = default;

// Runs once, from the constructor, and leaves the variable captions empty. Fill finds these
// elements again by band and element name, so a name changed here has to change there too.
void TqrKeszletPrint::Build() {
  report::Report& rep = qrKeszletPrint;
  rep.SetFirstPageHeader(true);
  rep.SetLastPageFooter(true);
  rep.GetFont().name = "Arial";
  rep.GetFont().SetHeight(-13);
  // Bound while the data set has no fields yet; Fill creates them before the report is laid out.
  rep.SetDataSet(&ClientDataSet1);

  Band* head = rep.AddBand(BandType::PageHeader, "QRBand1");
  head->SetHeight(Px(215));
  auto* when = head->Add<report::SysData>("qrsDatumIdo");
  when->SetData(report::SysDataType::DateTime);
  when->SetBounds(0, 0, Px(200), Px(17));
  auto* page = head->Add<report::ExprText>("qrsOldal");
  page->SetExpression([](const report::PrintContext& ctx) { return std::to_string(ctx.page) + ".oldal"; });
  page->SetAutoSize(false);
  page->SetBounds(Px(518), 0, Px(200), Px(17));
  page->SetAlignment(Alignment::Right);
  auto* title = head->AddLabel(0, Px(24), "", "qrlTitle");
  title->SetAutoSize(false);
  title->SetBounds(0, Px(24), Px(718), Px(30));
  title->SetAlignment(Alignment::Center);
  title->GetFont().size = 16;
  title->GetFont().bold = true;
  auto* date = head->Add<report::SysData>("qrsDatum");
  date->SetData(report::SysDataType::Date);
  date->SetAutoSize(false);
  date->SetBounds(0, Px(64), Px(718), Px(20));
  date->SetAlignment(Alignment::Center);
  date->GetFont().bold = true;
  head->AddRect(0, Px(104), Px(718), Px(89), 1, "qrsKeret");
  const char* captions[] = {"Név:", "TARN azonosító:", "Cím:"};
  // Parallel to the captions above: the label at index i shows the value for caption i, so both
  // arrays must keep the same order.
  const char* values[] = {"qrlNev", "qrlTarnAzon", "qrlCim"};
  for (int i = 0; i < 3; ++i) {
    // The rows start at 112, 138 and 164 pixels; the last one ends at 184, inside the frame, which
    // reaches down to 104 + 89 = 193.
    const double top = Px(112 + 26 * i);
    head->AddLabel(Px(8), top, captions[i], std::string("qrlCaption") + std::to_string(i + 1));
    auto* value = head->AddLabel(Px(140), top, "", values[i]);
    value->SetAutoSize(false);
    value->SetBounds(Px(140), top, Px(570), Px(20));
    value->GetFont().size = 10;
    value->GetFont().bold = true;
  }

  // The group has no expression yet. Fill sets both the one it breaks on and the one it prints.
  report::GroupBand* group = rep.AddGroup("QRGroup1");
  group->SetHeight(Px(84));
  group->AddHLine(0, Px(82), Px(718), 1, "qrsGroupLine");
  auto* groupText = group->Add<report::ExprText>("qrGroupExpr");
  groupText->SetAutoSize(false);
  groupText->SetBounds(Px(8), Px(40), Px(700), Px(30));
  groupText->GetFont().size = 14;
  groupText->GetFont().bold = true;

  Band* detail = rep.AddBand(BandType::Detail, "qrbDetail");
  detail->SetHeight(Px(24));
  detail->GetFrame() = report::Frame{false, true, true, true, 1, report::clBlack};
  struct Column {
    const char* name;
    const char* field;
    double left;
    double width;
  };
  // Left edge and width in pixels: the columns cover 8 to 280, 312 to 544 and 576 to 712, which
  // leaves gaps for the dividing lines at 288 and 552. The field names must be ones that Fill adds
  // to the data set.
  const Column columns[] = {{"qrdbCikknev", "CIK_NEV", 8, 272},
                            {"qrdbRaknev", "RAK_NEV", 312, 232},
                            {"qrdbMenny", "KESZ_MENNYISEG", 576, 136}};
  for (const Column& c : columns) {
    auto* text = detail->AddDBText(Px(c.left), Px(4), &ClientDataSet1, c.field, c.name);
    text->SetAutoSize(false);
    text->SetBounds(Px(c.left), Px(4), Px(c.width), Px(17));
    text->GetFont().size = 10;
    text->GetFont().bold = true;
  }
  static_cast<report::CustomText*>(detail->FindElement("qrdbMenny"))->SetAlignment(Alignment::Right);
  // As tall as the detail band, so the lines of neighbouring rows meet and read as one unbroken
  // divider.
  detail->AddVLine(Px(288), 0, Px(24), 1, "qrsLine1");
  detail->AddVLine(Px(552), 0, Px(24), 1, "qrsLine2");

  Band* foot = rep.AddBand(BandType::PageFooter, "QRBand2");
  foot->SetHeight(Px(16));
  foot->SetAlignToBottom(true);
  auto* line = foot->AddLabel(0, 0, "", "qrlProgram");
  line->SetAutoSize(false);
  line->SetBounds(0, 0, Px(718), Px(14));
  line->SetAlignment(Alignment::Center);
  line->GetFont().size = 6;
  line->GetFont().color = report::clGray;
}

// Shared by Prepare and Print. The maps are not const because the group name is also written into
// their lines.
void TqrKeszletPrint::Fill(StockLines& issuable, StockLines& used, const TPrintHeader& header) {
  // Drops the rows and fields of an earlier call, since the same four fields are added again
  // below.
  ClientDataSet1.Close();
  ClientDataSet1.ClearFields();
  report::Report& rep = qrKeszletPrint;
  const auto label = [&rep](const char* name) {
    return static_cast<report::Label*>(rep.FindBand("QRBand1")->FindElement(name));
  };
  label("qrlTitle")->SetCaption(header.GetValue("TITLE"));
  label("qrlNev")->SetCaption(header.GetValue("NEV"));
  label("qrlTarnAzon")->SetCaption(header.GetValue("TARN_AZON"));
  label("qrlCim")->SetCaption(header.GetValue("CIM"));
  static_cast<report::Label*>(rep.FindBand("QRBand2")->FindElement("qrlProgram"))->SetCaption(ProgramLine());

  ClientDataSet1.AddField("CIK_NEV", report::FieldType::String, 80, true);
  ClientDataSet1.AddField("RAK_NEV", report::FieldType::String, 80, false);
  ClientDataSet1.AddField("KESZ_MENNYISEG", report::FieldType::String, kQuantityWidth, true);
  ClientDataSet1.AddField("GROUPNAME", report::FieldType::String, 80, true);
  ClientDataSet1.CreateDataSet();
  // Looks a key up without inserting it, as operator[] would. FillStock leaves out CIK_NEV or
  // RAK_NEV when it finds no matching row, and such a field prints empty.
  const auto value = [](const std::map<std::string, std::string>& line, const char* key) {
    const auto it = line.find(key);
    return it != line.end() ? it->second : std::string();
  };
  // The map is ordered by grid row, so the report repeats the order on screen. All issuable lines
  // go in before the used ones: the group breaks when its name changes, and mixed lines would
  // print the headings again and again.
  for (auto& [row, line] : issuable) {
    line["GROUPNAME"] = "Készlet";
    ClientDataSet1.Append();
    ClientDataSet1.SetValue("CIK_NEV", value(line, "CIK_NEV"));
    ClientDataSet1.SetValue("KESZ_MENNYISEG", value(line, "KESZ_MENNYISEG"));
    // FillStock stores no store name for issuable lines, so the column stays blank in this group.
    ClientDataSet1.SetValue("RAK_NEV", "");
    ClientDataSet1.SetValue("GROUPNAME", "Készlet");
    ClientDataSet1.Post();
  }
  for (auto& [row, line] : used) {
    line["GROUPNAME"] = "Felhasználva";
    ClientDataSet1.Append();
    ClientDataSet1.SetValue("CIK_NEV", value(line, "CIK_NEV"));
    ClientDataSet1.SetValue("RAK_NEV", value(line, "RAK_NEV"));
    ClientDataSet1.SetValue("KESZ_MENNYISEG", value(line, "KESZ_MENNYISEG"));
    ClientDataSet1.SetValue("GROUPNAME", "Felhasználva");
    ClientDataSet1.Post();
  }
  // "UPPER(GROUPNAME)": the group breaks on the capitals of the group name and prints them.
  auto* group = static_cast<report::GroupBand*>(rep.FindBand("QRGroup1"));
  // Both expressions keep this pointer and read the field when the report calls them, so they
  // follow the current record. It points to a member of this object, which therefore has to stay
  // where it is while the report is in use.
  report::RecordTable* data = &ClientDataSet1;
  group->SetExpression([data] { return qelutils::ToUpper1250(data->FieldText("GROUPNAME")); });
  static_cast<report::ExprText*>(group->FindElement("qrGroupExpr"))->SetExpression([data](const report::PrintContext&) {
    return qelutils::ToUpper1250(data->FieldText("GROUPNAME"));
  });
}

// Clears the pages of an earlier layout before making new ones, so that repeated calls on one
// object do not mix.
const report::Document& TqrKeszletPrint::Prepare(StockLines& issuable, StockLines& used, const TPrintHeader& header) {
  Fill(issuable, used, header);
  qrKeszletPrint.ClearPages();
  return qrKeszletPrint.Prepare();
}

// Hands the filled report to the preview form, which is destroyed on return. The result is 0
// whatever happens in the preview.
int TqrKeszletPrint::Print(StockLines& issuable, StockLines& used, const TPrintHeader& header) {
  Fill(issuable, used, header);
  const auto preview = std::make_unique<TfrmQelPreview>(nullptr);
  preview->Preview(&qrKeszletPrint);
  return 0;
}

// --- The frame ---

TfraKeszlet::TfraKeszlet(QWidget* owner, TdmShared* shared) : QWidget(owner), shared_(shared) {
  setObjectName("fraKeszlet");
  // The first frame made becomes the program-wide one; a later frame leaves the pointer alone, and
  // the destructor clears it only if it points to the frame being destroyed.
  if (fraKeszlet == nullptr) fraKeszlet = this;
  BuildControls();
  vcl::SetHelpKeyword(this, "html\\raktarkeszlet.htm");
  vcl::SetHelpContext(this, 2500);
}

TfraKeszlet::~TfraKeszlet() {
  if (fraKeszlet == this) fraKeszlet = nullptr;
}

// Widgets are made with a parent, so Qt deletes them together with the frame and the raw pointers
// need no delete.
void TfraKeszlet::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  tbMain = new QWidget(this);
  tbMain->setObjectName("tbMain");
  auto* bar = new QHBoxLayout(tbMain);
  bar->setContentsMargins(0, 0, 0, 0);
  tbMegsem = new QToolButton(tbMain);
  tbMegsem->setObjectName("tbMegsem");
  tbMegsem->setText(vcl::ToQt("Mégsem"));
  tbMegsem->setToolTip(vcl::ToQt("Kilépés mentés nélkül"));
  tbMegsem->setVisible(false);
  tbNyomtat = new QToolButton(tbMain);
  tbNyomtat->setObjectName("tbNyomtat");
  tbNyomtat->setText(vcl::ToQt("Nyomtatás"));
  for (QToolButton* b : {tbMegsem, tbNyomtat}) {
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setMinimumWidth(77);
    bar->addWidget(b);
  }
  bar->addStretch();
  layout->addWidget(tbMain);

  pnlClient = new QWidget(this);
  pnlClient->setObjectName("pnlClient");
  auto* client = new QHBoxLayout(pnlClient);
  client->setContentsMargins(5, 5, 5, 5);
  sSplitter = new QSplitter(pnlClient);
  sSplitter->setObjectName("sSplitter");
  GroupBox1 = new QGroupBox(vcl::ToQt("Kiadható készlet"), sSplitter);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox2 = new QGroupBox(vcl::ToQt("Felhasznált készlet"), sSplitter);
  GroupBox2->setObjectName("GroupBox2");
  sgKKeszlet = new vcl::TStringGrid(GroupBox1, "sgKKeszlet");
  sgKeszlet = new vcl::TStringGrid(GroupBox2, "sgKeszlet");
  // A fixed-width font is what makes Fixed15's leading spaces line the quantities up by their last
  // digit.
  QFont font("Courier New");
  font.setPixelSize(15);
  font.setBold(true);
  for (auto [box, grid] : {std::pair{GroupBox1, sgKKeszlet}, std::pair{GroupBox2, sgKeszlet}}) {
    auto* inner = new QVBoxLayout(box);
    inner->addWidget(grid);
    grid->setFont(font);
  }
  sgKKeszlet->SetColCount(2);
  sgKKeszlet->SetColWidths(0, 187);
  sgKKeszlet->SetColWidths(1, 141);
  sgKeszlet->SetColCount(3);
  sgKeszlet->SetColWidths(0, 116);
  sgKeszlet->SetColWidths(1, 116);
  sgKeszlet->SetColWidths(2, 84);
  sgKeszlet->SetDefaultRowHeight(17);
  client->addWidget(sSplitter);
  layout->addWidget(pnlClient);
  connect(tbMegsem, &QToolButton::clicked, this, [this] { tbMegsemClick(); });
  connect(tbNyomtat, &QToolButton::clicked, this, [this] { tbNyomtatClick(); });
}

// Can be called again at will: it cuts both grids back to their heading row, reloads the print
// header and empties the maps before it reads. Without a database handler it stops there, with
// headings and no lines.
void TfraKeszlet::FillStock() {
  tbMegsem->setVisible(false);
  sgKeszlet->SetColCount(3);
  sgKeszlet->SetFixedCols(0);
  // An earlier fill may have left one fixed row. It is released before the grid shrinks to the
  // heading alone, and set again once a line stands below it.
  sgKeszlet->SetFixedRows(0);
  sgKeszlet->SetRowCount(1);
  sgKeszlet->SetCells(0, 0, "Cikk");
  sgKeszlet->SetCells(1, 0, "Állapot");
  sgKeszlet->SetCells(2, 0, "Mennyiség");
  sgKKeszlet->SetColCount(2);
  sgKKeszlet->SetFixedCols(0);
  sgKKeszlet->SetFixedRows(0);
  sgKKeszlet->SetRowCount(1);
  sgKKeszlet->SetCells(0, 0, "Cikk");
  sgKKeszlet->SetCells(1, 0, "Mennyiség");
  DbHandler* db = shared_ != nullptr ? shared_->GetDbHandler() : nullptr;
  header_.Load("", db != nullptr ? db->GetConnection() : 0);
  // Set after Load, so the title does not depend on what the load brings.
  header_.SetValue("TITLE", "Készletkimutatás");
  // Emptied before the early returns, so a fill that fails cannot leave old lines to be printed.
  issuable_.clear();
  used_.clear();
  if (db == nullptr) return;

  std::vector<TdmRaktar::Keszlet> stock;
  std::vector<TdmRaktar::Cikk> articles;
  std::vector<TdmRaktar::Raktar> stores;
  // All three tables are read before the first line is written. An error in any of them ends the
  // fill with empty lists, not half-filled ones.
  if (db->GetAllRec(TdmRaktar::kRakt, stock, TdmRaktar::Keszlet::kRecNo) != 0) return;
  if (db->GetAllRec(TdmRaktar::kRakt, articles, TdmRaktar::Cikk::kRecNo) != 0) return;
  if (db->GetAllRec(TdmRaktar::kRakt, stores, TdmRaktar::Raktar::kRecNo) != 0) return;

  while (!stock.empty()) {
    // The smallest article, then store, byte by byte; of equals the one read first.
    size_t pick = 0;
    // Rows read as (B,4), (A,5), (A,4) are taken as (A,4), (A,5), (B,4). The comparison is of
    // text, so an identifier "10" would come before "9". The strict less-than keeps the earlier of
    // two equal rows.
    for (size_t i = 1; i < stock.size(); ++i) {
      const int byArticle = Text(stock[i].CIK_ID).compare(Text(stock[pick].CIK_ID));
      if (byArticle < 0 || (byArticle == 0 && Text(stock[i].RAK_ID).compare(Text(stock[pick].RAK_ID)) < 0)) pick = i;
    }
    // A copy, because the erase that follows moves other rows into this place.
    const TdmRaktar::Keszlet row = stock[pick];
    // Erasing keeps the remaining rows in reading order, which the rule for equal rows relies on;
    // moving the last row into the gap would break it.
    stock.erase(stock.begin() + static_cast<std::ptrdiff_t>(pick));
    const bool issuable = Text(row.RAK_ID) == ids::noxkrakt::RAKTAR::kIssuable;
    vcl::TStringGrid* grid = issuable ? sgKKeszlet : sgKeszlet;
    StockLines& lines = issuable ? issuable_ : used_;
    // The heading is row 0, so the first line gets 1, and the same number becomes its key in the
    // map.
    const int at = grid->RowCount();
    grid->SetRowCount(at + 1);
    if (grid->RowCount() == 2) grid->SetFixedRows(1);
    // The quantity stands in the last column of either grid: column 1 of the issuable one, column
    // 2 of the other.
    grid->SetCells(grid->ColCount() - 1, at, Fixed15(row.KESZ_MENNYISEG));
    auto& line = lines[at];
    // The map takes the unrounded text: a quantity of 2.7 shows as 3 in the grid and prints as
    // 2,7.
    line["KESZ_MENNYISEG"] = General(row.KESZ_MENNYISEG);
    for (const TdmRaktar::Cikk& article : articles) {
      if (Text(article.CIK_ID) != Text(row.CIK_ID)) continue;
      grid->SetCells(0, at, Text(article.CIK_NEV));
      line["CIK_NEV"] = Text(article.CIK_NEV);
      break;
    }
    // The issuable grid has no store column. Its column 1 is the quantity, which a store name
    // written below would overwrite.
    if (issuable) continue;
    for (const TdmRaktar::Raktar& store : stores) {
      if (Text(store.RAK_ID) != Text(row.RAK_ID)) continue;
      grid->SetCells(1, at, Text(store.RAK_NEV));
      line["RAK_NEV"] = Text(store.RAK_NEV);
      break;
    }
  }
}

// Prints what the last FillStock left, without reading the database again. The report lives until
// this method returns.
void TfraKeszlet::tbNyomtatClick() {
  auto report = std::make_unique<TqrKeszletPrint>();
  report->Print(issuable_, used_, header_);
}
