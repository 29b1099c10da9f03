// Every field of every page and frame holds what was typed into it: the sweep finds the editable
// controls by walking each page's widgets (line and masked edits, date editors, the edit parts of
// combo boxes, grid cells), types into each, by keys, every input of one table for its kind, leaves
// it with Tab and reads what it holds. A field passes a row when it holds the value the row means
// in its form, or when one box refused the row and the field holds what it held before; anything
// else (a shortened, shifted or other value, no word or two) is a failing row of the table, which
// is kept beside the walks' build.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLineEdit>
#include <QTabBar>
#include <QTreeWidget>
#include <QTest>
#include <QTimer>

#include "StationPages.h"
#include "StationWalk.h"
#include "WalkStation.h"
#include "TdmShared.h"
#include "TfrmStaveloM.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/DateEdit.h"
#include "Vcl/EditMask.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "Win/CodePage.h"

namespace {

enum class Kind { Date, Integer, Decimal, Text };

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Date: return "dátum";
    case Kind::Integer: return "egész";
    case Kind::Decimal: return "tizedes";
    case Kind::Text: return "szöveg";
  }
  return "";
}

// One input of the table: the keys (or a paste) and what it means in a field of each kind; no
// meaning: the field's form cannot hold it and only a refusal passes.
struct Input {
  std::string keys;
  bool paste = false;
  std::optional<std::string> date;  // "yyyy.mm.dd"
  std::optional<double> integer, decimal;
};

std::string LongText() {
  std::string text;
  while (text.size() < 500) text += "Árvíztűrő tükörfúrógép 0123456789 ";
  return text.substr(0, 500);
}

Input DateInput(const char* keys, bool meansTheDay) {
  Input in;
  in.keys = keys;
  if (meansTheDay) in.date = "2028.12.30";
  return in;
}

Input NumberInput(const char* keys, std::optional<double> integer, std::optional<double> decimal) {
  Input in;
  in.keys = keys;
  in.integer = integer;
  in.decimal = decimal;
  return in;
}

Input TextInput(const std::string& text, bool paste) {
  Input in;
  in.keys = text;
  in.paste = paste;
  return in;
}

std::vector<Input> InputsFor(Kind kind) {
  const std::nullopt_t none = std::nullopt;
  switch (kind) {
    case Kind::Date:
      return {DateInput("20281230", true),   DateInput("2028.12.30", true),  DateInput("2028.12.30.", true),
              DateInput("2028-12-30", true), DateInput("2028/12/30", true),  DateInput("30.12.2028", true),
              DateInput("2028.1", false),    DateInput("2028.02.30", false), DateInput("2O28.12.30", false)};
    case Kind::Integer:
    case Kind::Decimal:
      return {NumberInput("1020", 1020, 1020),  NumberInput("1o20", none, none),    NumberInput("1.020", none, 1.02),
              NumberInput("1 020", 1020, 1020), NumberInput("2.198,5", none, none), NumberInput("110,5", none, 110.5),
              NumberInput("0.97", none, 0.97),  NumberInput("0,97", none, 0.97),    NumberInput("-5", -5, -5),
              NumberInput("12x", none, none)};
    case Kind::Text: return {TextInput(LongText(), true), TextInput("ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP", false)};
  }
  return {};
}

// A mask's body is a date when its input places are digits laid out as yyyy.mm.dd.
bool DateMask(const vcl::EditMask& mask) {
  if (mask.Length() != 10) return false;
  for (size_t i = 0; i < 10; ++i) {
    const bool literal = i == 4 || i == 7;
    if (literal != mask.IsLiteral(i) || (!literal && (!mask.Accept(i, '5') || mask.Accept(i, 'A')))) return false;
  }
  return true;
}

Kind KindOfMask(const std::string& text) {
  const vcl::EditMask mask(text);
  if (!mask.IsMasked()) return Kind::Text;
  if (DateMask(mask)) return Kind::Date;
  if (mask.IsNumberMask())
    return text.substr(0, text.find(';')).find(',') != std::string::npos ? Kind::Decimal : Kind::Integer;
  return Kind::Text;
}

// One field found in a page: a widget, or a cell of a grid.
struct Field {
  QWidget* widget = nullptr;
  vcl::TStringGrid* grid = nullptr;
  int col = 0, row = 0;
  Kind kind = Kind::Text;
  std::string name;
};

bool Editable(QWidget* w) { return w->isVisible() && w->isEnabled(); }

bool InsideOf(QWidget* w, QWidget* root, bool (*test)(QWidget*)) {
  for (QWidget* p = w->parentWidget(); p != nullptr && p != root; p = p->parentWidget())
    if (test(p)) return true;
  return false;
}

std::string NameOf(QWidget* w, QWidget* root) {
  std::string name = w->objectName().toStdString();
  if (name.empty()) {
    for (QWidget* p = w->parentWidget(); p != nullptr && p != root && name.empty(); p = p->parentWidget())
      name = p->objectName().toStdString();
    name = std::string(w->metaObject()->className()) + " in " + name;
  }
  return name;
}

std::vector<Field> FieldsOf(QWidget* root) {
  std::vector<Field> fields;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (!Editable(w)) continue;
    if (auto* date = qobject_cast<vcl::TDateEdit*>(w)) {
      if (!date->ReadOnly()) fields.push_back({w, nullptr, 0, 0, Kind::Date, NameOf(w, root)});
    } else if (auto* picker = qobject_cast<QDateTimeEdit*>(w)) {
      if (!picker->isReadOnly()) fields.push_back({w, nullptr, 0, 0, Kind::Date, NameOf(w, root)});
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      if (combo->isEditable() && combo->lineEdit() != nullptr && !combo->lineEdit()->isReadOnly())
        fields.push_back({w, nullptr, 0, 0, Kind::Text, NameOf(w, root)});
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      const auto owned = [](QWidget* p) {
        return qobject_cast<vcl::TDateEdit*>(p) || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) ||
               qobject_cast<QAbstractItemView*>(p);
      };
      if (edit->isReadOnly() || InsideOf(w, root, owned)) continue;
      Kind kind = Kind::Text;
      if (auto* masked = qobject_cast<vcl::TMaskEdit*>(w)) kind = KindOfMask(masked->EditMask());
      fields.push_back({w, nullptr, 0, 0, kind, NameOf(w, root)});
    } else if (auto* grid = qobject_cast<vcl::TStringGrid*>(w)) {
      if (!(grid->Options() & vcl::goEditing)) continue;
      // One cell for each column and form: cells alike share their reading.
      std::set<std::pair<int, std::string>> seen;
      for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
        for (int c = grid->FixedCols(); c < grid->ColCount(); ++c) {
          if (grid->DisabledCell(c, r)) continue;
          std::string mask = grid->CellMask(c, r);
          if (grid->OnGetEditMask) grid->OnGetEditMask(c, r, mask);
          if (!seen.insert({c, mask}).second) continue;
          fields.push_back({w, grid, c, r, KindOfMask(mask),
                            NameOf(w, root) + "[" + std::to_string(c) + "," + std::to_string(r) + "]"});
        }
    }
  }
  return fields;
}

// What the field holds, as its kind reads it: a date as "yyyy.mm.dd", anything else as its text.
std::string Held(const Field& f) {
  if (f.grid != nullptr) return f.grid->Cells(f.col, f.row);
  if (auto* date = qobject_cast<vcl::TDateEdit*>(f.widget))
    return date->IsValid() ? date->Text() : "<" + date->Edit()->EditText() + ">";
  if (auto* picker = qobject_cast<QDateTimeEdit*>(f.widget))
    return vcl::FromQt(picker->date().toString(QStringLiteral("yyyy.MM.dd")));
  if (auto* combo = qobject_cast<QComboBox*>(f.widget)) return vcl::FromQt(combo->currentText());
  // A masked date shows its points even where its value leaves them out.
  if (auto* masked = qobject_cast<vcl::TMaskEdit*>(f.widget))
    return f.kind == Kind::Date ? masked->EditText() : masked->Text();
  if (auto* edit = qobject_cast<QLineEdit*>(f.widget)) return vcl::FromQt(edit->text());
  return {};
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<double> Number(const std::string& text) {
  std::string plain;
  for (char ch : Trim(text))
    if (ch != ' ') plain += ch == ',' ? '.' : ch;
  if (plain.empty()) return std::nullopt;
  size_t used = 0;
  try {
    const double value = std::stod(plain, &used);
    return used == plain.size() ? std::optional<double>(value) : std::nullopt;
  } catch (...) {
    return std::nullopt;
  }
}

std::string Upper(const std::string& text) {
  std::string upper;
  for (char ch : text) upper += vcl::UpperChar(ch);
  return upper;
}

// Whether the field holds what the input means in its form.
bool Means(const Field& f, const Input& in, const std::string& held) {
  switch (f.kind) {
    case Kind::Date: return in.date && (Trim(held) == *in.date || Trim(held) == *in.date + ".");
    case Kind::Integer:
    case Kind::Decimal: {
      const std::optional<double> meant = f.kind == Kind::Integer ? in.integer : in.decimal;
      const std::optional<double> value = Number(held);
      return meant && value && std::fabs(*meant - *value) < 1e-9;
    }
    case Kind::Text: return Upper(Trim(held)) == Upper(Trim(in.keys));
  }
  return false;
}

// Closes any dialog a field's handler opens (a search, a question), naming it for the table; while
// `open` is set, a dialog that opens is handed to it first (once: a dialog opened from that one is
// only closed).
class DialogCloser : public QObject {
public:
  DialogCloser() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || dialog->objectName() == "RdmLogin" || dialog == inside_) return;
      if (open && inside_ == nullptr) {
        inside_ = dialog;
        open(dialog);
        inside_ = nullptr;
      } else {
        closed.push_back(dialog->objectName().toStdString());
      }
      dialog->reject();
    });
    timer_.start();
  }
  std::vector<std::string> closed;
  std::function<void(QDialog*)> open;

private:
  QTimer timer_;
  QDialog* inside_ = nullptr;
};

// What the event loop does between a clerk's moves: the events, then the idle update of the
// actions that follow the page.
void Settled() {
  QApplication::processEvents();
  vcl::Application::Instance().Idle();
}

void Activate(QWidget* widget) {
  QWidget* window = widget->window();
  if (window->isActiveWindow()) return;
  window->activateWindow();
  (void)QTest::qWaitForWindowActive(window);
}

// Each character as a key press with its text to whatever holds the keyboard focus then (a grid
// opens its editor on the first one). A box that comes up takes the keys that follow, as it does
// on the clerk's screen.
void Keys(QWidget* fallback, const std::string& keys) {
  const size_t boxes = vcl::MessageBoxService::Instance().Records().size();
  for (const QChar ch : vcl::ToQt(keys)) {
    if (vcl::MessageBoxService::Instance().Records().size() != boxes) break;
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : fallback;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(target, &release);
  }
}

QWidget* Focus(QWidget* fallback) {
  return QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : fallback;
}

// The clerk goes into the field and types the input: a masked edit or a date is typed over from
// its start, any other edit has its text selected first, a grid's cell is made current.
void Type(const Field& f, const Input& in) {
  Activate(f.widget);
  QWidget* target = f.widget;
  if (f.grid != nullptr) {
    f.grid->setFocus(Qt::MouseFocusReason);
    f.grid->FocusCell(f.col, f.row);
  } else {
    if (auto* date = qobject_cast<vcl::TDateEdit*>(f.widget)) target = date->Edit();
    if (auto* combo = qobject_cast<QComboBox*>(f.widget)) target = combo->lineEdit();
    QTest::mouseClick(target, Qt::LeftButton);
    auto* masked = qobject_cast<vcl::TMaskEdit*>(target);
    const bool overtyped = (masked != nullptr && masked->IsMasked()) || qobject_cast<QDateTimeEdit*>(target) != nullptr;
    QTest::keyClick(target, Qt::Key_Home);
    if (!overtyped) QTest::keyClick(target, Qt::Key_End, Qt::ShiftModifier);
  }
  if (in.paste) {
    QGuiApplication::clipboard()->setText(vcl::ToQt(in.keys));
    // Ctrl+V as the keyboard sends it, with its control character.
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    QApplication::sendEvent(Focus(target), &paste);
  } else {
    Keys(target, in.keys);
  }
  QTest::keyClick(Focus(target), Qt::Key_Tab);
  Settled();
}

bool TakesTyping(const Field& f) {
  Activate(f.widget);
  f.grid->setFocus(Qt::MouseFocusReason);
  if (!f.grid->FocusCell(f.col, f.row)) return false;
  QTest::keyClick(f.grid, Qt::Key_F2);
  const bool editor = f.grid->EditorMode();
  QTest::keyClick(Focus(f.grid), Qt::Key_Escape);
  f.grid->SetEditorMode(false);
  return editor;
}

std::string Shown(const std::string& text) {
  if (text.size() <= 40) return text;
  return text.substr(0, 20) + "..(" + std::to_string(text.size()) + ")";
}

struct Line {
  std::string where, field, kind, input, held, verdict;
  bool failed = false;
};

class FieldSweep : public walk::StationWalk {
protected:
  void SetUp() override {
    walk::StationWalk::SetUp();
    MakeStation();
    ASSERT_FALSE(HasFatalFailure());
    // The station measures in-house, so that the library shows its certificate frame (frame 0)
    // instead of handing the vehicle to the external program.
    ASSERT_TRUE(Sql("UPDATE \"NOXKALAP$INFORMATION\" SET INF_DATA = '' WHERE INF_ID || '' = 'EXTERNAL_MODULE_ID'"));
    LogIn();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(Stopped()) << Boxes();
    vcl::MessageBoxService::Instance().Reset();
  }

  // One statement on the station that changes exactly one row.
  bool Sql(const std::string& statement) const {
    int changed = 0;
    return walks::StationSql(demo.Station(), statement, &changed) && changed == 1;
  }

  // Sweeps every field under the root, `where` naming the page or frame, on each of its tabs.
  void Sweep(QWidget* root, const std::string& where) {
    swept_.clear();
    SweepWaysIn(root, where);
    for (QTabBar* bar : root->findChildren<QTabBar*>()) {
      if (!bar->isVisible()) continue;
      const int first = bar->currentIndex();
      for (int i = 0; i < bar->count(); ++i) {
        if (i == first || !bar->isTabEnabled(i) || !bar->isTabVisible(i)) continue;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        Settled();
        SweepWaysIn(root, where + " / " + vcl::FromQt(bar->tabText(i)));
      }
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(first).center());
      Settled();
    }
  }

  // The fields open as the page shows, then those its buttons for changing the record shown and
  // for new data open (in the page, or in the dialog a button opens), each way in ended by its
  // cancel.
  void SweepWaysIn(QWidget* root, const std::string& where) {
    SweepFields(root, where);
    // A way in may need a record chosen: the first of each tree the page lists them in, opened
    // down to it.
    for (QTreeWidget* tree : root->findChildren<QTreeWidget*>()) {
      const QTreeWidgetItem* current = tree->currentItem();
      if (!tree->isVisible() || (current != nullptr && current->childCount() == 0) || tree->topLevelItemCount() == 0)
        continue;
      QTreeWidgetItem* item = tree->topLevelItem(0);
      for (; item->childCount() > 0; item = item->child(0)) tree->expandItem(item);
      tree->scrollToItem(item);
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
      Settled();
    }
    for (const char* way : {"Módosítás", "Új"})
      for (QAbstractButton* button : ButtonsOf(root, way)) {
        if (!button->isVisible() || !button->isEnabled()) continue;
        const std::string wayIn = where + " (" + Caption(button) + ")";
        closer_.open = [this, wayIn](QDialog* dialog) {
          Settled();
          SweepFields(dialog, wayIn + " " + dialog->objectName().toStdString());
        };
        QTest::mouseClick(button, Qt::LeftButton);
        Settled();
        closer_.open = nullptr;
        SweepFields(root, wayIn);
        for (QAbstractButton* cancel : ButtonsOf(root, "Mégse"))
          if (cancel->isVisible() && cancel->isEnabled()) {
            QTest::mouseClick(cancel, Qt::LeftButton);
            Settled();
            break;
          }
      }
  }

  // Before each row a date or number field is given another value than the rows mean (a day of
  // 2026, a small number), typed as well, so that a row the field ignores cannot pass for one it
  // read.
  void TypeOtherValue(const Field& f) {
    std::vector<Input> others;
    if (f.kind == Kind::Date) others = {DateInput("20260315", false)};
    if (f.kind == Kind::Integer || f.kind == Kind::Decimal)
      others = {NumberInput("7", 7, 7), NumberInput("2007", 2007, 2007)};
    for (const Input& other : others) {
      vcl::MessageBoxService::Instance().Reset();
      Type(f, other);
      if (vcl::MessageBoxService::Instance().Records().empty()) return;
    }
  }

  static std::string Caption(QAbstractButton* button) {
    QString caption = button->text();
    caption.remove(u'&');
    return vcl::FromQt(caption);
  }

  // The buttons whose caption begins with `start`.
  static std::vector<QAbstractButton*> ButtonsOf(QWidget* root, const std::string& start) {
    std::vector<QAbstractButton*> found;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
      if (Caption(b).starts_with(start)) found.push_back(b);
    return found;
  }

  void SweepFields(QWidget* root, const std::string& where) {
    auto& boxes = vcl::MessageBoxService::Instance();
    for (const Field& f : FieldsOf(root)) {
      if (!swept_.insert({f.widget, f.col * 1000 + f.row}).second) continue;
      // A cell the clerk cannot make current, or no key opens an editor in, takes no typing.
      if (f.grid != nullptr && !TakesTyping(f)) continue;
      for (const Input& in : InputsFor(f.kind)) {
        if (!Editable(f.widget)) break;
        TypeOtherValue(f);
        boxes.Reset();
        closer_.closed.clear();
        const std::string before = Held(f);
        Type(f, in);
        const std::string held = Held(f);
        const size_t said = boxes.Records().size() + closer_.closed.size();
        Line line{where, f.name, KindName(f.kind), Shown(in.paste ? "(beillesztés) " + in.keys : in.keys), Shown(held),
                  "",    false};
        if (said == 1 && held == before) {
          line.verdict = "elutasítva: " + (boxes.Records().empty() ? closer_.closed[0] : boxes.Records()[0].text);
        } else if (Means(f, in, held)) {
          line.verdict = said == 0 ? "ok" : "ok, " + std::to_string(said) + " ablak";
        } else {
          line.failed = true;
          line.verdict = "HIBA: " + (held == before ? "nem változott" : "előtte " + Shown(before)) + ", " +
                         std::to_string(said) + " ablak";
          for (const vcl::MessageBoxRecord& r : boxes.Records()) line.verdict += " [" + r.text + "]";
          for (const std::string& d : closer_.closed) line.verdict += " [" + d + "]";
        }
        lines_.push_back(line);
      }
    }
  }

  void TearDown() override {
    std::ostringstream table, failed;
    for (const Line& l : lines_) {
      const std::string row =
          l.where + " | " + l.field + " | " + l.kind + " | " + l.input + " | " + l.held + " | " + l.verdict + "\n";
      table << row;
      if (l.failed) failed << row;
    }
    // The table in UTF-8, to be read as it is.
    std::ofstream(std::filesystem::path(TEST_OUTPUT_DIR) / "field-sweep.txt") << win1250::ToUtf8(table.str());
    EXPECT_EQ("", win1250::ToUtf8(failed.str())) << "page or frame | field | kind | typed | held | verdict";
    walk::StationWalk::TearDown();
  }

  DialogCloser closer_;
  std::vector<Line> lines_;
  // The fields of the page swept so far, a grid's cells by column and row.
  std::set<std::pair<QWidget*, int>> swept_;
};

TEST_F(FieldSweep, EveryFieldOfEveryPageAndFrameHoldsWhatWasTypedOrRefusesIt) {
  walk::StationPages pages(main);
  // The instrument page is the library's frames, swept below.
  EXPECT_EQ(std::vector<std::string>{"TfraETanKiad"}, pages.Unreached());
  for (size_t n = 0; n < pages.Pages().size(); ++n) {
    const walk::TablePage& page = pages.Pages()[n];
    QWidget* root = pages.OpenPage(n);
    if (root == nullptr) {
      ADD_FAILURE() << page.row << " did not open from " << page.action;
      continue;
    }
    Sweep(root, page.row);
    EXPECT_TRUE(pages.ClosePage(n)) << page.row;
  }
  for (int type = 0; type < walk::StationPages::FrameCount(); ++type) {
    QWidget* root = pages.OpenFrame(type);
    if (root == nullptr) {
      ADD_FAILURE() << "frame " << type << " did not show";
      continue;
    }
    Sweep(root, "frame " + std::to_string(type));
    EXPECT_TRUE(pages.CloseFrame(type)) << type;
  }
}

}  // namespace
