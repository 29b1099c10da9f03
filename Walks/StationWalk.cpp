// The walks' station, login, clicks and dialog answers.
#include "StationWalk.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "CutReportTexts.h"
#include "CutTexts.h"
#include "EdiLibrary.h"
#include "ModuleTable.h"
#include "OrmidexBinding/OrmidexBinding.h"
#include "QelCliStl/CliNotifier.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "Report/Render.h"
#include "RunTool.h"
#include "ShellStation.h"
#include "TdmShared.h"
#include "TypedText.h"
#include "TfrmStaveloM.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MessageBox.h"
#include "Vcl/StringGrid.h"
#include "Vcl/OutlookBar.h"
#include "Vcl/Text.h"
#include "Win/CodePage.h"

namespace walk {

Dialogs::Dialogs() {
  timer_.setInterval(20);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start();
}

void Dialogs::Expect(const std::string& name, std::function<void(QWidget*)> step) {
  steps_.push_back(Step{name, std::move(step)});
}

void Dialogs::Poll() {
  QWidget* shown = QApplication::activeModalWidget();
  if (shown == nullptr) shown = QApplication::activePopupWidget();
  if (shown == nullptr) return;
  if (steps_.empty()) {
    // A dialog no step waits for is left as the clerk leaves it, so that a wrong turn fails
    // instead of waiting; the login and the previews have their own hands.
    auto* dialog = qobject_cast<QDialog*>(shown);
    if (closeTheRest_ && running_ == 0 && dialog != nullptr && shown->objectName() != "RdmLogin" &&
        !shown->inherits("TfrmQelPreview")) {
      left_.push_back(shown->objectName().toStdString());
      QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
    }
    return;
  }
  if (shown->objectName().toStdString() != steps_.front().name &&
      vcl::FromQt(shown->windowTitle()) != steps_.front().name)
    return;
  const Step step = steps_.front();
  steps_.erase(steps_.begin());
  // Run outside the timer's slot: a click of the step may open the next dialog, whose own loop
  // must see the timer fire again.
  ++running_;
  QTimer::singleShot(0, shown, [this, step, shown] {
    step.run(shown);
    --running_;
  });
}

bool Dialogs::Done(int ms) {
  for (int waited = 0; (!steps_.empty() || running_ > 0) && waited < ms; waited += 10) QTest::qWait(10);
  return steps_.empty() && running_ == 0;
}

std::vector<std::string> Dialogs::pending() const {
  std::vector<std::string> names;
  for (const Step& s : steps_) names.push_back(s.name);
  return names;
}

QAbstractButton* Button(QWidget* root, const std::string& text) {
  for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
    QString caption = b->text();
    caption.remove(u'&');
    if (b->isVisible() && vcl::FromQt(caption) == text) return b;
  }
  return nullptr;
}

bool Click(QWidget* root, const std::string& text) {
  QAbstractButton* b = Button(root, text);
  if (b == nullptr || !b->isEnabled()) return false;
  QTest::mouseClick(b, Qt::LeftButton);
  return true;
}

void Settle(int ms) {
  // An event loop of its own, as the program runs it: it waits for events, and the kit's idle
  // work (the actions following the page) runs each time it does.
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

std::function<void(QWidget*)> TypeAndTake(const std::string& edit, const std::string& text, const std::string& ok) {
  return [edit, text, ok](QWidget* dialog) {
    auto* field = dialog->findChild<QLineEdit*>(QString::fromStdString(edit));
    if (field != nullptr) {
      field->setFocus();
      qeltest::TypeText(field, text);
    }
    // The lists narrow a second after the last key.
    Settle(1300);
    ExpectWhole(dialog, dialog->objectName().toStdString());
    auto* button = dialog->findChild<QAbstractButton*>(QString::fromStdString(ok));
    if (button != nullptr) QTest::mouseClick(button, Qt::LeftButton);
  };
}

std::function<void(QWidget*)> TakeAsOpened(const std::string& name) {
  return [name](QWidget* dialog) {
    Settle(200);
    ExpectWhole(dialog, name);
    QTest::mouseClick(dialog->findChild<QPushButton*>("bOk"), Qt::LeftButton);
  };
}

namespace {

// A closed dialog leaves no window active on the offscreen platform, and keys go to the focus
// of the active window: the clerk's window is brought back first.
void Activate(QWidget* widget) {
  QWidget* window = widget->window();
  if (window->isActiveWindow()) return;
  window->activateWindow();
  (void)QTest::qWaitForWindowActive(window);
}

void TypeCellAndLeave(vcl::TStringGrid* grid, int col, int row, const std::string& keys, Qt::Key leave) {
  Activate(grid);
  const QModelIndex index = grid->model()->index(row - grid->FixedRows(), col - grid->FixedCols());
  grid->scrollTo(index);
  // The click goes where the window system sends it: to an editor open over the cell, if any.
  const QPoint at = grid->visualRect(index).center();
  QWidget* under = grid->viewport()->childAt(at);
  if (under != nullptr)
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(grid->viewport(), at));
  else
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
  QTest::qWait(QApplication::doubleClickInterval() + 100);
  // Each key goes where the keyboard focus is, as the window system sends it.
  for (const QChar key : vcl::ToQt(keys)) {
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : grid;
    QTest::keyClicks(target, QString(key));
    QApplication::processEvents();
  }
  QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : grid, leave);
  Settle(20);
}

}  // namespace

void TypeCell(vcl::TStringGrid* grid, int col, int row, const std::string& keys) {
  TypeCellAndLeave(grid, col, row, keys, Qt::Key_Return);
}

void TypeCellThenDown(vcl::TStringGrid* grid, int col, int row, const std::string& keys) {
  TypeCellAndLeave(grid, col, row, keys, Qt::Key_Down);
}

void KeyCell(vcl::TStringGrid* grid, int col, int row, const std::string& keys) {
  Activate(grid);
  grid->setFocus();
  if (!grid->FocusCell(col, row)) {
    ADD_FAILURE() << "cell " << col << "," << row << " \"" << grid->Cells(0, row) << "\" cannot be made current";
    return;
  }
  const auto focus = [grid] { return QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : grid; };
  for (const QChar key : vcl::ToQt(keys)) QTest::keyClicks(focus(), QString(key));
  QTest::keyClick(focus(), Qt::Key_Return);
  QApplication::processEvents();
}

std::string KeysFor(const std::string& mask) {
  const std::string shape = mask.substr(0, mask.find(';'));
  if (shape.find("---") != std::string::npos) return "";
  std::string keys;
  const size_t dash = shape.find('-');
  // A clerk types the decimal mark and the range's dash, not the mask's blanks, and leaves a
  // place that may stay empty empty.
  for (size_t i = 0; i < shape.size(); ++i)
    if (shape[i] == '0' || shape[i] == '9')
      keys += dash == std::string::npos ? '2' : (i < dash ? '1' : '3');
    else if (std::string("LAC").find(shape[i]) != std::string::npos)
      keys += 'A';
    else if (shape[i] == ',' || shape[i] == '.' || shape[i] == '-')
      keys += shape[i];
  return keys;
}

void FillGrid(vcl::TStringGrid* grid) {
  for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
    for (int col = grid->FixedCols(); col < grid->ColCount(); ++col) {
      if (!grid->Cells(col, row).empty() || !grid->OnGetEditMask) continue;
      std::string mask;
      grid->OnGetEditMask(col, row, mask);
      const std::string keys = KeysFor(mask);
      if (!keys.empty()) TypeCell(grid, col, row, keys);
    }
}

std::string GridText(const vcl::TStringGrid* grid) {
  std::string text;
  for (int r = 0; r < grid->RowCount(); ++r) {
    for (int c = 0; c < grid->ColCount(); ++c) text += (c > 0 ? " | " : "") + grid->Cells(c, r);
    text += "\n";
  }
  return text;
}

void TypeInto(QWidget* field, const std::string& keys) {
  Activate(field);
  QTest::mouseClick(field, Qt::LeftButton);
  QTest::keyClick(field, Qt::Key_Home);
  qeltest::TypeText(field, keys);
  Settle(20);
}

bool ChooseItem(vcl::TComboBox* combo, const std::string& text) {
  int at = -1;
  for (int i = 0; i < combo->ItemCount(); ++i)
    if (combo->ItemText(i) == text) at = i;
  if (at < 0) return false;
  Activate(combo);
  combo->setFocus();
  // Home goes to the first item; Down walks to the wanted one, each step a change as the clerk makes it.
  QTest::keyClick(combo, Qt::Key_Home);
  for (int i = combo->ItemIndex(); i < at; ++i) QTest::keyClick(combo, Qt::Key_Down);
  Settle(20);
  return combo->ItemIndex() == at;
}

std::vector<std::map<std::string, std::string>> Rows(DbDescMap& map, const char* db, const char* table, const char* key,
                                                     const std::string& value,
                                                     std::initializer_list<const char*> columns) {
  std::vector<std::map<std::string, std::string>> rows;
  RdmTable t(map[db], table);
  t.ClearRecBuffer();
  t[key] = value;
  if (t.Select(key))
    while (t.Fetch()) {
      std::map<std::string, std::string>& row = rows.emplace_back();
      for (const char* column : columns) row[column] = std::string(t[column]);
    }
  return rows;
}

std::map<std::string, std::string> CertificatePlates(DbDescMap& map) {
  std::map<std::string, std::string> rows;
  RdmTable t(map["NOXKNAPLO"], "TANUSITVANY");
  t.ClearRecBuffer();
  t["TAN_ID"] = "0";
  if (t.SelectGe("TAN_ID"))
    while (t.Fetch()) rows[std::string(t["TAN_ID"])] = std::string(t["TAN_RENDSZAM"]);
  return rows;
}

namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

}  // namespace

void ExpectWhole(QWidget* root, const std::string& where) {
  // As the clerk sees it: after the layout's pending work.
  QApplication::processEvents();
  const std::vector<std::string> cuts = qeltest::CutTexts(root, where);
  EXPECT_TRUE(cuts.empty()) << "cut on " << where << ":\n" << Lines(cuts);
}

void ExpectWhole(const std::vector<report::Document>& docs, const std::string& where) {
  std::vector<std::string> cuts;
  for (size_t i = 0; i < docs.size(); ++i)
    for (const std::string& cut : qeltest::CutReportTexts(docs[i], where + " " + std::to_string(i + 1)))
      cuts.push_back(cut);
  EXPECT_TRUE(cuts.empty()) << "cut on " << where << "'s printouts:\n" << Lines(cuts);
}

std::string PdfText(const report::Document& doc, const std::string& path) {
  if (!report::SavePdf(doc, path)) return "<no pdf>";
  std::string text;
  if (qeltest::RunCapturing("/usr/bin/pdftotext", {"-enc", "UTF-8", "-layout", path, "-"}, text) != 0)
    return "<pdftotext>";
  // pdftotext speaks UTF-8; the program's texts are Windows-1250.
  return win1250::FromUtf8(text, win1250::OnUnmapped::QuestionMark);
}

void Shot(QWidget* window, const std::string& name) {
  QApplication::processEvents();
  const std::filesystem::path folder = std::filesystem::path(TEST_OUTPUT_DIR) / "shots";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  window->window()->grab().save(QString::fromStdString((folder / (name + ".png")).string()));
}

void StationWalk::SetUp() {
  vcl::MessageBoxService::Instance().Reset();
  // What lies beside the program when it is installed lies in the build tree here.
  demo.Env().Set("STAVELO_XMLEXCHANGE_LIBRARY", XMLEXCHANGE_TEST_LIBRARY);
  demo.Env().Set(edi::kLibraryVariable, EDI_TEST_LIBRARY);
  demo.Env().Set(TdmShared::kEdiLibraryVariable, EDI_TEST_LIBRARY);
  demo.Env().Set(ormidex::kLibraryVariable, ORMIDEX_TEST_LIBRARY);
  // The demo station hands its vehicles to an external measuring program in $OVRA_HOME.
  std::filesystem::create_directories(ovra.Path("bin"));
  std::filesystem::create_symlink(FAKE_TRANSFER_PROGRAM, ovra.Path("bin/transfer"));
  demo.Env().Set("OVRA_HOME", ovra.Dir().c_str());
  demo.Env().Set("FAKE_TRANSFER_LOG", ovra.Path("transfer.log").c_str());
  demo.Env().Set("FAKE_TRANSFER_EXIT", "0");
}

void StationWalk::MakeStation() {
  ASSERT_EQ(FirstStart::Outcome::Created,
            demo.Start(FirstStart::Sources{WALK_APP_DIR "/qeldb-create", WALK_APP_DIR "/demo"}));
}

void StationWalk::LogIn(const std::string& user, const std::string& password) {
  std::string error;
  ASSERT_TRUE(edi::BindLibrary(error)) << error;
  ormidex::ResetBinding();
  ASSERT_TRUE(ormidex::BindLibrary(error)) << error;
  if (entry) {
    SetCliNotifier(nullptr);
    entry->Finish();
    entry.reset();
    ModuleTable::Instance().ClearAll();
  }
  entry = std::make_unique<StaveloEntry>();
  const int typed = shelltest::StartLoggedIn(*entry, user, password);
  main = entry->MainWindow();
  ASSERT_NE(nullptr, main);
  ASSERT_EQ(1, typed);
  if (main->Terminated()) return;
  main->setWindowState(Qt::WindowNoState);
  main->resize(1280, 800);
  main->show();
  // Keys go where the keyboard focus is, which needs the window active.
  main->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(main));
  QApplication::processEvents();
}

void StationWalk::TearDown() {
  SetCliNotifier(nullptr);
  if (entry) entry->Finish();
  entry.reset();
  ormidex::ResetBinding();
  ModuleTable::Instance().ClearAll();
  vcl::MessageBoxService::Instance().Reset();
}

void StationWalk::Open(const std::string& action) {
  for (vcl::TmxOutlookHeader* header : {main->hdKiadas, main->hdTorzsadat, main->hdNaplokezeles, main->hdStatisztika})
    for (QToolButton* button : header->Buttons())
      if (button->objectName().toStdString() == action) {
        // The header is clicked only when its buttons are not shown already.
        if (!button->isVisible()) QTest::mouseClick(header->HeaderButton(), Qt::LeftButton);
        Settle(20);
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << action << " is not offered";
        QTest::mouseClick(button, Qt::LeftButton);
        Settle(50);
        return;
      }
  FAIL() << "no button of " << action;
}

bool StationWalk::Stopped() const { return main == nullptr || main->Terminated(); }

DbDescMap& StationWalk::Map() { return dmShared->GetDbDescMap(); }

std::string StationWalk::TransferLog() const {
  std::ifstream in(ovra.Path("transfer.log"));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string StationWalk::Boxes() {
  std::string out;
  for (const vcl::MessageBoxRecord& r : vcl::MessageBoxService::Instance().Records())
    out += r.caption + ": " + r.text + "\n";
  return out;
}

}  // namespace walk
