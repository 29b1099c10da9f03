// What the instrument host's walks share: the host's real window on a walk station with the
// library bound from beside the program, the previews closed and read back as text, the search
// dialog answered by keys, and the Makefile's recipes read as the README's commands.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HostOptions.h"
#include "HostScript.h"
#include "HostWindow.h"
#include "OrmidexBinding/OrmidexBinding.h"
#include "PrintPreview/Frm_qelpreview.h"
#include "Report/PreviewControl.h"
#include "Report/Render.h"
#include "RunTool.h"
#include "StationWalk.h"
#include "TypedText.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MessageBox.h"
#include "Vcl/StringGrid.h"
#include "WalkStation.h"

namespace hostwalk {

// Closes every print preview as it shows (the library's own copy of the preview window, found by
// its class name) and keeps the text of what it showed, as pdftotext reads it from its PDF.
class PreviewCloser : public QObject {
public:
  explicit PreviewCloser(const std::string& folder) : folder_(folder) { qApp->installEventFilter(this); }
  ~PreviewCloser() override { qApp->removeEventFilter(this); }
  std::vector<std::string> texts;
  std::vector<report::Document> docs;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->inherits("TfrmQelPreview")) {
      auto* preview = static_cast<TfrmQelPreview*>(watched);
      const report::Document* doc = preview->QRPreview != nullptr ? preview->QRPreview->GetDocument() : nullptr;
      const std::string pdf = folder_ + "/nyomtatas-" + std::to_string(texts.size()) + ".pdf";
      std::string text = "<no document>";
      if (doc != nullptr && report::SavePdf(*doc, pdf) &&
          qeltest::RunCapturing("/usr/bin/pdftotext", {"-enc", "UTF-8", "-layout", pdf, "-"}, text) != 0)
        text = "<pdftotext>";
      texts.push_back(text);
      docs.push_back(doc != nullptr ? *doc : report::Document{});
      QTimer::singleShot(0, preview, [preview] { preview->close(); });
    }
    return false;
  }

private:
  std::string folder_;
};

class HostWalk : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(station.Made());
    station.Env().Set(ormidex::kLibraryVariable, walks::WalkStation::App("libormidex.so").c_str());
    station.Env().Set(ormidexhost::kPasswordVariable, demotest::kPassword);
    station.Env().Set("OVRA_HOME", nullptr);
    Boxes().Reset();
  }
  void TearDown() override { Boxes().Reset(); }

public:
  // The steps below serve the walks that start a host of their own as well.
  static vcl::MessageBoxService& Boxes() { return vcl::MessageBoxService::Instance(); }
  static std::vector<std::string> TakeBoxes() {
    std::vector<std::string> texts;
    for (const vcl::MessageBoxRecord& r : Boxes().Records()) texts.push_back(r.text);
    Boxes().Reset();
    return texts;
  }
  // The host's window as the program makes it from these options.
  std::unique_ptr<ormidexhost::HostWindow> Host(const ormidexhost::HostOptions& options) {
    ormidexhost::ScriptError error;
    if (!options.script.empty() && !ormidexhost::LoadScript(options.script, script_, error)) {
      ADD_FAILURE() << error.Text();
      return nullptr;
    }
    return Window(options, script_);
  }
  // The host's window on the library bound from where the environment names it, at the station's
  // screen size; the script stays the caller's for the window's life.
  static std::unique_ptr<ormidexhost::HostWindow> Window(const ormidexhost::HostOptions& options,
                                                         const ormidexhost::HostScript& script) {
    std::string bindError;
    if (!ormidex::BindLibrary(bindError)) {
      ADD_FAILURE() << bindError;
      return nullptr;
    }
    auto window = std::make_unique<ormidexhost::HostWindow>(options, script, ormidex::Functions());
    window->resize(1280, 800);
    window->show();
    return window;
  }
  static std::string Log(const ormidexhost::HostWindow& window) { return window.Status()->toPlainText().toStdString(); }
  static void Choose(vcl::TComboBox* combo, int index) {
    ASSERT_NE(nullptr, combo);
    ASSERT_GE(index, 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  // The library's search dialog, answered with the plate typed and Enter once `open` opens it.
  static bool SearchByKeys(const std::function<void()>& open, const char* plate) {
    bool typed = false;
    // A timer of this call: gone with it when `open` opened no dialog.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      auto* filter = dialog == nullptr ? nullptr : dialog->findChild<QLineEdit*>("eFilter");
      if (filter == nullptr) {
        ADD_FAILURE() << "no vehicle search: "
                      << (dialog == nullptr ? std::string("no dialog") : dialog->objectName().toStdString());
        if (dialog != nullptr) dialog->close();
        return;
      }
      filter->setFocus();
      QTest::keyClicks(filter, plate);
      walk::ExpectWhole(dialog, dialog->objectName().toStdString());
      QTest::keyClick(filter, Qt::Key_Return);
      typed = true;
    });
    timer.start(0);
    open();
    return typed;
  }

  // Frame 4's "Gépjármű keresés" opens its menu; "Rendszám szerint" is clicked in it and the plate
  // typed in the search. False, with the reason added, when any of them is missing.
  static bool SearchFrame4ByPlate(QWidget* panel, const char* plate) {
    auto* search = panel->findChild<QToolButton*>("tbSearch");
    if (search == nullptr) return ADD_FAILURE() << "no tbSearch", false;
    QTest::mouseClick(search, Qt::LeftButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return ADD_FAILURE() << "no search menu", false;
    QAction* byPlate = nullptr;
    for (QAction* a : menu->actions())
      if (a->text().startsWith(QString::fromUtf8("Rendsz\xc3\xa1m"))) byPlate = a;
    if (byPlate == nullptr) return ADD_FAILURE() << "no search by plate", false;
    return SearchByKeys([&] { QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(byPlate).center()); },
                        plate);
  }

  // "Keret" ▸ the frame's entry, as the engineer chooses it; the window still fits the screen.
  static QWidget* ChooseFrame(ormidexhost::HostWindow& window, uint32_t frame, const char* name) {
    auto* action = window.findChild<QAction*>(QString("frame%1").arg(frame));
    EXPECT_NE(nullptr, action);
    if (action == nullptr) return nullptr;
    action->trigger();
    QApplication::processEvents();
    ExpectFits(window, name);
    return Child(window.Panel(), name);
  }
  // The window closed as the engineer closes it, the actions' states as the idle loop left them.
  static bool CloseHost(ormidexhost::HostWindow& window) {
    vcl::Application::Instance().Idle();
    return window.close();
  }
  static void ExpectFits(const ormidexhost::HostWindow& window, const std::string& where) {
    EXPECT_LE(window.height(), 800) << where << " makes the host taller than a 1280x800 screen";
    EXPECT_LE(window.width(), 1280) << where;
  }
  template <class T = QWidget>
  static T* Child(QWidget* root, const char* name) {
    T* found = root != nullptr ? root->findChild<T*>(name) : nullptr;
    EXPECT_NE(nullptr, found) << name;
    return found;
  }
  static void Press(QWidget* root, const char* button) {
    auto* b = Child<QAbstractButton>(root, button);
    ASSERT_NE(nullptr, b);
    vcl::Application::Instance().Idle();
    ASSERT_TRUE(b->isEnabled()) << button << " is not offered";
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
  }
  // A field typed as the engineer types it: focused, emptied, the keys.
  static void Type(QWidget* field, const std::string& keys) {
    ASSERT_NE(nullptr, field);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClick(field, Qt::Key_Home);
    qeltest::TypeText(field, keys);
    QApplication::processEvents();
  }
  // A list's item of that text, chosen with the keyboard.
  static void Pick(QWidget* f, const char* combo, const std::string& text) {
    auto* c = Child<vcl::TComboBox>(f, combo);
    ASSERT_NE(nullptr, c);
    std::string items;
    for (int i = 0; i < c->ItemCount(); ++i) items += c->ItemText(i) + "; ";
    ASSERT_TRUE(walk::ChooseItem(c, text)) << combo << " offers no " << text << ": " << items;
  }
  static void PickFirst(QWidget* f, const char* combo) {
    auto* c = Child<vcl::TComboBox>(f, combo);
    ASSERT_NE(nullptr, c);
    ASSERT_GT(c->ItemCount(), 0) << combo;
    Pick(f, combo, c->ItemText(0));
  }
  // The catalogue's picker ("Kivitelek"): the make clicked in the tree, its first model taken
  // with "Rendben".
  static std::function<void(QWidget*)> TakeFirstModelOf(const std::string& make) {
    return [make](QWidget* d) {
      auto* tree = d->findChild<QTreeWidget*>("trGyartok");
      const QList<QTreeWidgetItem*> makes = tree->findItems(vcl::ToQt(make), Qt::MatchExactly | Qt::MatchRecursive);
      if (makes.size() != 1) {
        ADD_FAILURE() << make << " is not in the picker";
        d->close();
        return;
      }
      tree->scrollToItem(makes.front());
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(makes.front()).center());
      walk::Settle(50);
      auto* models = d->findChild<vcl::TStringGrid*>("sgModel");
      walk::TypeCell(models, 0, models->FixedRows(), "");
      walk::ExpectWhole(d, "frmCarImpl");
      auto* ok = d->findChild<QToolButton*>("tbOk");
      vcl::Application::Instance().Idle();
      if (ok == nullptr || !ok->isEnabled()) {
        ADD_FAILURE() << "no \"Rendben\" in the picker: " << walk::GridText(models);
        d->close();
        return;
      }
      QTest::mouseClick(ok, Qt::LeftButton);
    };
  }

  walks::WalkStation station;
  ormidexhost::HostScript script_;
};

// The shell text of a Makefile target's recipe, its continued lines joined, make's `$$` as `$`.
inline std::string Recipe(const std::string& target) {
  std::ifstream in(walks::WalkStation::Source("Makefile"));
  std::string line, text;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!inside) {
      inside = line.starts_with(target + ":");
      continue;
    }
    if (line.empty() || line[0] != '\t') break;
    text += line.substr(line[1] == '@' ? 2 : 1);
    if (text.ends_with("\\")) text.pop_back();
  }
  for (size_t at = 0; (at = text.find("$$", at)) != std::string::npos; ++at) text.erase(at, 1);
  return text;
}

// The options of the recipe's `ormidex-host` call, make's variables left out.
inline ormidexhost::HostOptions HostOptionsOf(const std::string& recipe) {
  std::vector<std::string> args;
  const size_t at = recipe.find("/Stavelo/App/ormidex-host");
  EXPECT_NE(std::string::npos, at) << recipe;
  std::istringstream words(at == std::string::npos ? std::string() : recipe.substr(at));
  std::string word;
  words >> word;
  while (words >> word && word != "&&" && word != ";")
    if (word.find("$(") == std::string::npos)
      args.push_back(word.starts_with("Ormidex/") ? walks::WalkStation::Source(word) : word);
  ormidexhost::HostOptions options;
  std::string error;
  EXPECT_TRUE(ormidexhost::ParseOptions(args, options, error)) << error;
  return options;
}

// The statement the recipe hands `sqlite3`, as the shell passes it.
inline std::string SqliteStatementOf(const std::string& recipe) {
  const size_t open = recipe.find("stavelo.db \"");
  if (open == std::string::npos) return std::string();
  std::string statement;
  for (size_t i = open + 12; i < recipe.size() && recipe[i] != '"'; ++i) {
    if (recipe[i] == '\\' && i + 1 < recipe.size()) ++i;
    statement += recipe[i];
  }
  return statement;
}

}  // namespace hostwalk
