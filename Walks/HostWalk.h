// What the instrument host's walks share: the host's real window on a walk station with the
// library bound from beside the program, the previews closed and read back as text, the search
// dialog answered by keys, and the Makefile's recipes read as the README's commands.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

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
#include "Vcl/ComboBox.h"
#include "Vcl/MessageBox.h"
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
    std::string bindError;
    if (!ormidex::BindLibrary(bindError)) {
      ADD_FAILURE() << bindError;
      return nullptr;
    }
    auto window = std::make_unique<ormidexhost::HostWindow>(options, script_, ormidex::Functions());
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
