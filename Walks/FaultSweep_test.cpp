// The fault sweep: on a server station, every page of the module table and every frame of the
// instrument library, and every action on them found by walking their widgets (buttons, edits
// that act on a key, list rows, combo boxes, tree items, tabs, and the edits of the dialogs those
// open), run with the connection cut just before. An action that reached for the server while it
// was away says so in one box, "Hibás kapcsolat!" with the client library's reason in its details;
// nothing leaves a handler, nothing crashes, no printout is made of what could not be read, and
// once the connection is back the same action runs without a word of a lost connection. The
// table of page, action and outcome is printed and kept beside the walks' build.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QMenu>
#include <QDialog>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "FailSwitch.h"
#include "HostWalk.h"
#include "PgCluster.h"
#include "PreviewCatcher.h"
#include "ServerStation.h"
#include "OwnDataWalk.h"
#include "OwnVehicleWalk.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "StationPages.h"
#include "StationWalk.h"
#include "SummaryKit.h"
#include "ModuleTable.h"
#include "TdmShared.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "WalkStation.h"
#include "Win/CodePage.h"
#include "Win/Registry.h"

namespace {

namespace fs = std::filesystem;

// What the library says of a connection its test switch cut.
constexpr const char* kCutReason = "the connection was cut (test switch)";
constexpr const char* kLost = "Hibás kapcsolat!";
// How long a key's search may wait for its timer (the printing page's sheet search waits 2 s).
constexpr int kSearchWait = 2600;

// Qt's own words for an exception that left one of its event handlers, kept while a row runs.
std::vector<std::string>& QtComplaints() {
  static std::vector<std::string> complaints;
  return complaints;
}

void KeepComplaints(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (text.contains("exception")) QtComplaints().push_back(text.toStdString());
  if (type == QtFatalMsg) std::abort();
}

class ComplaintsKept {
public:
  ComplaintsKept() : previous_(qInstallMessageHandler(KeepComplaints)) {}
  ~ComplaintsKept() { qInstallMessageHandler(previous_); }

private:
  QtMessageHandler previous_;
};

std::string Caption(QAbstractButton* b) {
  QString caption = b->text();
  caption.remove(u'&');
  std::string text = vcl::FromQt(caption);
  if (text.empty()) text = vcl::FromQt(b->toolTip());
  return b->objectName().toStdString() + (text.empty() ? "" : " \"" + text + "\"");
}

// An edit that acts on each key: a handler of its own on its change, which the page or dialog
// set (a search, a list that follows what is typed).
bool ActsOnKeys(QLineEdit* edit) {
  if (auto* masked = qobject_cast<vcl::TMaskEdit*>(edit)) return static_cast<bool>(masked->OnChange);
  static const QMetaMethod changed = QMetaMethod::fromSignal(&QLineEdit::textChanged);
  static const QMetaMethod edited = QMetaMethod::fromSignal(&QLineEdit::textEdited);
  struct Peek : QLineEdit {
    bool Connected(const QMetaMethod& m) const { return isSignalConnected(m); }
  };
  return static_cast<Peek*>(edit)->Connected(changed) || static_cast<Peek*>(edit)->Connected(edited);
}

bool Usable(QWidget* w) { return w->isVisible() && w->isEnabled(); }

bool InsideOf(QWidget* w, QWidget* root, bool (*test)(QWidget*)) {
  for (QWidget* p = w->parentWidget(); p != nullptr && p != root; p = p->parentWidget())
    if (test(p)) return true;
  return false;
}

// The clerk's moves on a page, frame or dialog, found by walking its widgets.
struct Action {
  std::string name;
  QPointer<QWidget> widget;
  // Runs the move; `second` for the run with the connection back (another key, another item).
  std::function<void(bool second)> run;
  // What the move changed that later moves should not find (a key left in a field), undone.
  std::function<void()> undo = {};
};

void TypeKey(QLineEdit* edit, const char* key) {
  edit->window()->activateWindow();
  edit->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClicks(edit, key);
}

std::vector<Action> ActionsOf(QWidget* root, bool dialog) {
  std::vector<Action> actions;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (!Usable(w)) continue;
    const auto inView = [](QWidget* p) {
      return qobject_cast<QAbstractItemView*>(p) != nullptr || qobject_cast<QComboBox*>(p) != nullptr ||
             qobject_cast<QTabBar*>(p) != nullptr;
    };
    if (InsideOf(w, root, inView) || w->window() != root->window() ||
        InsideOf(w, root, [](QWidget* p) { return qobject_cast<QCalendarWidget*>(p) != nullptr; }))
      continue;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      if (edit->isReadOnly() || !ActsOnKeys(edit)) continue;
      QPointer<QLineEdit> e(edit);
      const QString held = edit->text();
      actions.push_back({"gépel " + edit->objectName().toStdString(), w,
                         [e](bool second) {
                           if (e) TypeKey(e, second ? "0" : "B");
                         },
                         [e, held] {
                           if (!e) return;
                           e->setText(held);
                           e->clearFocus();
                         }});
    } else if (dialog) {
      // In a dialog only what is typed is swept: its buttons end it.
      continue;
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      if (qobject_cast<QTabBar*>(w->parentWidget()) != nullptr) continue;
      QPointer<QAbstractButton> p(b);
      actions.push_back({"kattint " + Caption(b), w, [p](bool) {
                           if (p && Usable(p)) QTest::mouseClick(p, Qt::LeftButton);
                         }});
    } else if (auto* list = qobject_cast<vcl::TListView*>(w)) {
      if (list->ItemCount() == 0) continue;
      QPointer<vcl::TListView> l(list);
      actions.push_back({"első sor " + list->objectName().toStdString(), w, [l](bool second) {
                           if (!l || l->ItemCount() == 0) return;
                           const int row = second && l->ItemCount() > 1 ? 1 : 0;
                           QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, l->ItemRect(row).center());
                         }});
    } else if (auto* combo = qobject_cast<vcl::TComboBox*>(w)) {
      if (combo->ItemCount() < 2 || combo->isEditable()) continue;
      QPointer<vcl::TComboBox> c(combo);
      actions.push_back({"választ " + combo->objectName().toStdString(), w, [c](bool second) {
                           if (!c) return;
                           c->window()->activateWindow();
                           c->setFocus();
                           QTest::keyClick(c, second ? Qt::Key_Up : Qt::Key_Down);
                         }});
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
      std::vector<QTreeWidgetItem*> leaves;
      for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
        if ((*it)->childCount() == 0) leaves.push_back(*it);
      if (leaves.size() < 2) continue;
      QPointer<QTreeWidget> t(tree);
      QTreeWidgetItem* first = leaves[0];
      QTreeWidgetItem* next = leaves[1];
      actions.push_back({"fa " + tree->objectName().toStdString(), w, [t, first, next](bool second) {
                           if (!t) return;
                           QTreeWidgetItem* item = second ? next : first;
                           t->scrollToItem(item);
                           QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(item).center());
                         }});
    }
  }
  return actions;
}

// The lines of `now` that `held` did not have, each with what stood there.
std::string Changed(const std::string& held, const std::string& now) {
  const auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  };
  const std::vector<std::string> was = lines(held), is = lines(now);
  std::string changed;
  for (size_t i = 0; i < std::max(was.size(), is.size()); ++i) {
    const std::string a = i < was.size() ? was[i] : "", b = i < is.size() ? is[i] : "";
    if (a != b) changed += "[" + a + "] -> [" + b + "] ";
  }
  return changed;
}
// What the page shows in its fields, combo boxes and grids, a field a line.
std::string Held(QWidget* page) {
  std::string held;
  for (QLineEdit* e : page->findChildren<QLineEdit*>())
    if (e->isVisible()) {
      // A masked field shows its blanks as '_' while it has the focus.
      std::string text = vcl::FromQt(e->text());
      while (!text.empty() && (text.back() == '_' || text.back() == ' ')) text.pop_back();
      held += e->objectName().toStdString() + "=" + text + "\n";
    }
  for (vcl::TComboBox* c : page->findChildren<vcl::TComboBox*>())
    if (c->isVisible()) held += c->objectName().toStdString() + "=" + c->Text() + "\n";
  for (vcl::TStringGrid* g : page->findChildren<vcl::TStringGrid*>())
    if (g->isVisible()) held += g->objectName().toStdString() + ":\n" + walk::GridText(g);
  return held;
}

struct Line {
  std::string where, action, outcome;
  bool failed = false;
};

// Runs a move with the connection cut and back, and judges what it showed.
class Sweeper {
public:
  virtual ~Sweeper() = default;

  // `act` with the connection cut, then with it back.
  void Both(const std::string& where, const std::string& action, const std::function<void(bool)>& act) {
    Cut(where, action, [&] { act(false); });
    Back(where, action, [&] { act(true); });
  }

  // `mustReach`: the move is one that must reach the station (a save of a filled form).
  void Cut(const std::string& where, const std::string& action, const std::function<void()>& act,
           bool mustReach = false) {
    Reset();
    SetCut(true);
    const int32_t before = Calls();
    Run(act, false);
    const int32_t reached = Calls() - before;
    SetCut(false);
    walk::Settle(20);
    const auto& boxes = vcl::MessageBoxService::Instance().Records();
    std::string shown;
    for (const vcl::MessageBoxRecord& r : boxes) shown += " [" + r.caption + ": " + r.text + "]";
    for (const std::string& d : dialogs_) shown += " [ablak " + d + "]";
    std::string failure;
    size_t lost = 0;
    bool reason = false;
    for (const vcl::MessageBoxRecord& r : boxes)
      if (r.text.find(kLost) != std::string::npos) {
        ++lost;
        reason = (r.text + "\n" + r.detail).find(kCutReason) != std::string::npos;
      }
    for (const std::string& c : complaints_) failure += "kivétel hagyta el a kezelőt: " + c + "; ";
    if (mustReach && reached == 0) failure += "nem ért az állomáshoz; ";
    // A printout of what the page already shows needs no server; one made while a read failed
    // prints what it could not read.
    if (!catcher_.shown.empty() && reached > 0) failure += "nyomtatási kép arról, amit nem olvashatott; ";
    if (reached > 0 || lost > 0) {
      if (lost != 1 || boxes.size() != 1)
        failure += std::to_string(lost) + " doboz a megszakadt kapcsolatról, " + std::to_string(boxes.size()) +
                   " doboz, " + std::to_string(dialogs_.size()) + " ablak;";
      else if (!reason)
        failure += "a doboz nem mondja az okát;";
    }
    const std::string outcome =
        failure.empty() ? (reached > 0 ? "jelzi" : "nem ér az állomáshoz") + shown : "HIBA: " + failure + shown;
    Note(where, action + " (megszakadt)", outcome, !failure.empty());
  }

  void Back(const std::string& where, const std::string& action, const std::function<void()>& act) {
    Reset();
    Run(act, true);
    std::string failure;
    for (const std::string& c : complaints_) failure += "kivétel hagyta el a kezelőt: " + c + "; ";
    for (const vcl::MessageBoxRecord& r : vcl::MessageBoxService::Instance().Records())
      if (r.text.find(kLost) != std::string::npos) failure += "még mindig megszakadt: " + r.text + "; ";
    Note(where, action + " (visszatért)", failure.empty() ? "működik" : "HIBA: " + failure, !failure.empty());
  }

  // The table (printed row by row as it went) kept beside the walks' build as `file`, and its failing lines failed.
  void Report(const std::string& file) const {
    std::ostringstream table, failed;
    for (const Line& l : lines_) {
      const std::string row = l.where + " | " + l.action + " | " + l.outcome + "\n";
      table << row;
      if (l.failed) failed << row;
    }
    std::ofstream(fs::path(TEST_OUTPUT_DIR) / file) << win1250::ToUtf8(table.str());
    EXPECT_EQ("", win1250::ToUtf8(failed.str())) << "page | action | outcome";
  }

  // A filled form's save pressed with the connection cut: its row of the box, then the station
  // as `station` reads it before and after (nothing written) and the form as it was typed.
  void CutSave(QWidget* page, const std::string& what, const std::function<void()>& save,
               const std::function<std::string()>& station) {
    const std::string where = page->objectName().toStdString();
    const std::string before = station();
    const std::string held = Held(page);
    Cut(where, what, save, true);
    std::string failure;
    if (const std::string after = station(); after != before)
      failure += "más áll az állomáson: " + Changed(before, after) + "; ";
    if (const std::string now = Held(page); now != held)
      failure += "a lap nem tartotta meg, amit gépeltek: " + Changed(held, now);
    Note(where, what + " (megszakadt, utána)",
         failure.empty() ? "semmi sem tárolódott, a lap megtartotta, amit gépeltek" : "HIBA: " + failure,
         !failure.empty());
    vcl::MessageBoxService::Instance().Reset();
  }

  // A dialog that opens during a run with the connection back is handed here before it is closed.
  std::function<void(QDialog*)> inDialog;

protected:
  virtual void SetCut(bool cut) = 0;
  virtual int32_t Calls() = 0;

  void Note(const std::string& where, const std::string& action, const std::string& outcome, bool failed) {
    std::string flat;
    for (char ch : outcome)
      if (ch == '\n' || ch == '\r')
        flat += flat.ends_with(" / ") ? "" : " / ";
      else
        flat += ch;
    lines_.push_back({where, action, flat, failed});
    // As it goes, so that a row that ends the program is the last one read.
    std::cout << win1250::ToUtf8(where + " | " + action + " | " + flat) << std::endl;
  }

private:
  void Reset() {
    vcl::MessageBoxService::Instance().Reset();
    catcher_.shown.clear();
    catcher_.infos.clear();
    QtComplaints().clear();
    dialogs_.clear();
    complaints_.clear();
  }
  // The move, with any dialog it opens closed (the first handed to `inDialog` when the
  // connection is back); what its timers start (a search that follows the keys) is waited for.
  void Run(const std::function<void()>& act, bool second) {
    static QPointer<QDialog> sweeping;
    bool handed = false;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        dialogs_.push_back(popup->metaObject()->className());
        popup->close();
        return;
      }
      QDialog* dialog = OpenDialog();
      if (dialog == nullptr || dialog == sweeping || dialog->objectName() == "RdmLogin" ||
          dialog->inherits("TfrmQelPreview"))
        return;
      dialogs_.push_back(dialog->objectName().toStdString());
      if (second && inDialog && sweeping == nullptr && !handed) {
        handed = true;
        sweeping = dialog;
        const std::function<void(QDialog*)> sweep = inDialog;
        sweep(dialog);
        sweeping = nullptr;
      }
      if (dialog->isVisible()) dialog->reject();
    });
    closer.start();
    const std::map<QTimer*, int> before = Timers();
    try {
      act();
    } catch (const std::exception& e) {
      complaints_.push_back(std::string("a kivétel a tesztig jutott: ") + e.what());
    }
    WaitStarted(before);
    QApplication::processEvents();
    summaries::SummaryRun::WaitIdle();
    closer.stop();
    for (const std::string& c : QtComplaints()) complaints_.push_back(c);
    QtComplaints().clear();
  }

  // The dialog that stands open: the modal one, else a shown window of a dialog (a dialog a
  // page keeps and opens again need not come up as the active modal window offscreen).
  static QDialog* OpenDialog() {
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) return modal;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QDialog*>(w); d != nullptr && d->isVisible() && d->isModal()) return d;
    return nullptr;
  }

  // The program's running timers, with the time each has left: those of its windows and of its
  // modules.
  static std::map<QTimer*, int> Timers() {
    std::map<QTimer*, int> timers;
    std::vector<QObject*> roots;
    for (QWidget* w : QApplication::topLevelWidgets()) roots.push_back(w);
    for (QObject* o : qApp->children()) roots.push_back(o);
    for (ModuleRow& row : ModuleTable::Instance().All())
      if (row.instance != nullptr) roots.push_back(row.instance.data());
    for (QObject* root : roots)
      for (QTimer* t : root->findChildren<QTimer*>())
        if (t->isActive()) timers[t] = t->remainingTime();
    return timers;
  }
  // Until each timer the move started (or started again) has run out, at most kSearchWait.
  static void WaitStarted(const std::map<QTimer*, int>& before) {
    std::vector<QPointer<QTimer>> started;
    for (const auto& [t, left] : Timers()) {
      const auto was = before.find(t);
      if (t->interval() <= kSearchWait && (was == before.end() || left > was->second + 5)) {
        started.push_back(t);
      }
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSearchWait);
    std::map<QTimer*, int> last;
    for (const auto& t : started) last[t.data()] = t->remainingTime();
    while (std::chrono::steady_clock::now() < until) {
      bool waiting = false;
      for (const auto& t : started) {
        if (!t || !t->isActive()) continue;
        // A repeating timer that ran starts its time again.
        const int left = t->remainingTime();
        if (left > last[t.data()] + 5) continue;
        last[t.data()] = left;
        waiting = true;
      }
      if (!waiting) break;
      QTest::qWait(10);
    }
  }

  qeltest::PreviewCatcher catcher_;
  std::vector<std::string> dialogs_;
  std::vector<std::string> complaints_;
  std::vector<Line> lines_;
};

// The walk of one root: each action cut and back, the dialogs the back runs open swept for their
// keys, the tabs of the root chosen in turn and their actions walked.
class SweepRunner {
public:
  SweepRunner(Sweeper& s, std::function<QWidget*()> root, std::function<void()> restore)
      : s_(s), root_(std::move(root)), restore_(std::move(restore)) {}

  void Walk(const std::string& where) {
    WalkActions(where);
    QWidget* root = root_();
    if (root == nullptr) return;
    for (QPointer<QTabBar> bar : root->findChildren<QTabBar*>()) {
      if (!bar || !bar->isVisible()) continue;
      const int first = bar->currentIndex();
      for (int i = 0; bar && i < bar->count(); ++i) {
        if (i == first || !bar->isTabEnabled(i)) continue;
        const std::string tab = vcl::FromQt(bar->tabText(i)).empty() ? std::to_string(i) : vcl::FromQt(bar->tabText(i));
        s_.Both(where, "fül " + tab, [bar, i, first](bool second) {
          if (!bar) return;
          // The run with the connection back comes to the tab from the first again.
          if (second) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(first).center());
            QApplication::processEvents();
          }
          QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        });
        Restore();
        WalkActions(where + " / " + tab);
      }
      if (bar) QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(first).center());
      walk::Settle(10);
    }
  }

private:
  void WalkActions(const std::string& where) {
    QWidget* root = root_();
    if (root == nullptr) return;
    for (const Action& a : ActionsOf(root, false)) {
      if (!a.widget || !Usable(a.widget) || !done_.insert(a.widget.data()).second) continue;
      s_.inDialog = [this, where, a](QDialog* dialog) {
        for (const Action& key : ActionsOf(dialog, true)) {
          s_.Both(where + " > " + dialog->objectName().toStdString(), key.name, key.run);
          if (key.undo) key.undo();
        }
      };
      s_.Both(where, a.name, a.run);
      s_.inDialog = nullptr;
      if (a.undo) {
        a.undo();
        walk::Settle(10);
        vcl::MessageBoxService::Instance().Reset();
      }
      Restore();
    }
  }
  // Back to the root as the walk left it: a page or frame another move replaced is opened again,
  // an editing state left with its cancel.
  void Restore() {
    if (restore_) restore_();
    QWidget* root = root_();
    if (root == nullptr) return;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
      QString caption = b->text();
      caption.remove(u'&');
      if (Usable(b) && vcl::FromQt(caption).starts_with("Mégse")) {
        QTest::mouseClick(b, Qt::LeftButton);
        walk::Settle(10);
        break;
      }
    }
  }

  Sweeper& s_;
  std::function<QWidget*()> root_;
  std::function<void()> restore_;
  std::set<QWidget*> done_;
};

// A new server station seeded with the demo's seed files and attachments; its address.
std::string DemoOnServer() {
  std::vector<std::string> seeds;
  for (const auto& entry : fs::directory_iterator(walks::WalkStation::App("demo")))
    if (entry.path().extension() == ".seed") seeds.push_back(entry.path().string());
  std::sort(seeds.begin(), seeds.end());
  return qeltest::ServerStation::Seeded(
      walks::WalkStation::App("qeldb-create"), seeds,
      {"--admin", "ADMIN", "--attachments", walks::WalkStation::App("demo/attachments")});
}

// The demo on a new server station, which the client section at `clients` names; its address goes
// into `address`. The test is skipped where no server can be started.
void ServeDemo(const std::string& clients, std::string& address) {
  try {
    qeldbtest::PgCluster::Shared();
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no PostgreSQL server could be started: " << e.what();
  }
  address = DemoOnServer();
  ASSERT_NE("", address);
  win::SetClientConfigValues(clients, "STAVELO", {{"server", address}, {"timeout", "30"}});
}

// A walk on a new server station seeded as the demo, logged in; the cut is the main connection's.
template <class Walk>
class ServerSweep : public Walk, public Sweeper {
protected:
  void SetUp() override {
    Walk::SetUp();
    this->MakeStation();
    ASSERT_FALSE(this->HasFatalFailure());
    ServeDemo(this->demo.ClientsPath(), address_);
    if (this->IsSkipped() || this->HasFatalFailure()) return;
    this->LogIn();
    ASSERT_FALSE(this->HasFatalFailure());
    ASSERT_FALSE(this->Stopped()) << this->Boxes();
  }
  void TearDown() override {
    Walk::TearDown();
    if (!address_.empty()) qeltest::ServerStation::Drop(address_);
  }
  void SetCut(bool cut) override { qeltest::CutConnection(dmShared->GetDbHandler()->GetConnection(), cut); }
  int32_t Calls() override { return qeltest::CallCount(dmShared->GetDbHandler()->GetConnection()); }

  std::string address_;

private:
  const ComplaintsKept complaints_;
};

class FaultSweep : public ServerSweep<walk::StationWalk> {};

TEST_F(FaultSweep, EveryActionOfEveryPageCutSaysSoInOneBoxAndWorksWhenTheConnectionIsBack) {
  walk::StationPages pages(main);
  ASSERT_FALSE(pages.Pages().empty());
  for (size_t n = 0; n < pages.Pages().size(); ++n) {
    const walk::TablePage& page = pages.Pages()[n];
    const std::string where = page.row;
    QWidget* frame = nullptr;
    Cut(where, "megnyitás", [&] { frame = pages.OpenPage(n); });
    pages.ClosePage(n);
    Back(where, "megnyitás", [&] { frame = pages.OpenPage(n); });
    if (frame == nullptr) frame = pages.OpenPage(n);
    if (frame == nullptr) {
      ADD_FAILURE() << where << " did not open from " << page.action;
      continue;
    }
    QPointer<QWidget> root(frame);
    SweepRunner runner(
        *this, [root] { return root.data(); },
        [&pages, n, root] {
          if (root && dmShared->CurrentFrame() != root) pages.OpenPage(n);
        });
    runner.Walk(where);
    pages.ClosePage(n);
  }
  Report("fault-sweep.txt");
}

// The saves of filled forms: each page filled by the walks' own steps as a clerk fills it, its save
// (or save-print) pressed with the connection cut, then pressed again by the step with the
// connection back. The cut one says so in one box, leaves the station's rows as they were and the
// page holding what was typed; the one after stores the rows.
class SaveFaultSweep : public ServerSweep<walk::OwnDataWalk> {
protected:
  void SetUp() override {
    ServerSweep<walk::OwnDataWalk>::SetUp();
    beforeSave = [this](QWidget* page, const std::string& what, const std::function<void()>& save) {
      // What the workplace reads back of the tables its saves write, and every table's digest.
      CutSave(page, what, save, [this] {
        std::string read;
        for (const auto& [table, n] : Counts()) read += table + "=" + std::to_string(n) + "\n";
        for (const auto& row : walk::CertificatePlates(Map())) read += row.first + ":" + row.second + "\n";
        return read + qeltest::ServerStation(address_).Digest();
      });
    };
  }

  // The step's own save with the connection back, judged by what it stored.
  void Stored(const std::string& where, const std::string& what, bool stored, const std::string& shown) {
    Note(where, what + " (visszatért)", stored && shown.empty() ? "tárolta" : "HIBA: nem tárolta; " + shown,
         !stored || !shown.empty());
  }

  // The rows of the tables the swept saves write.
  std::map<std::string, int> Counts() {
    static const std::pair<const char*, const char*> kTables[] = {
        {"NOXKALAP", "CIMEK"},        {"NOXKNAPLO", "UGYFEL"},       {"NOXKNAPLO", "UGYF_ELER"},
        {"NOXKNAPLO", "GEPJARMU"},    {"NOXKNAPLO", "TANUSITVANY"},  {"NOXKNAPLO", "MERESI_EREDMENY"},
        {"NOXKNAPLO", "SZAMLAF_TAN"}, {"NOXKNAPLO", "POTLAS_TANUS"},
    };
    std::map<std::string, int> counts;
    for (const auto& [db, table] : kTables) {
      RdmTable t(Map()[db], table);
      counts[table] = t.GetRecCount();
    }
    return counts;
  }
};

TEST_F(SaveFaultSweep, EverySaveOfAFilledFormCutSaysSoStoresNothingKeepsWhatWasTypedAndStoresOnceBack) {
  const std::string log = "B0501231000126";
  // Registered nine years ago, so that its sheet may be replaced.
  walk::NewVehicle vehicle = Petrol();
  vehicle.year = "2017";
  vehicle.firstRegistration = "20170415";
  TypeClient(Private());
  ASSERT_FALSE(HasFatalFailure());
  Stored("frUgyfel", "új ügyfél mentése", !Row("NOXKNAPLO", "UGYFEL", "UF_NEV", Private().name, {"UF_ID"}).empty(),
         Boxes());
  AddModel(vehicle.model);
  ASSERT_FALSE(HasFatalFailure());
  TypeVehicle(vehicle);
  ASSERT_FALSE(HasFatalFailure());
  Stored("frGepjarmu", "új gépjármű mentése",
         !Row("NOXKNAPLO", "GEPJARMU", "GJ_RENDSZAM", vehicle.plate, {"GJ_ID"}).empty(), Boxes());
  const walk::Issued issued = IssueCertificate({vehicle.plate, log, "Megfelelt", "4711", "45678", PetrolGrid(true)});
  Stored("fraTanusitvanyKiadas", "Mentés-Nyomtatás", !issued.id.empty() && !issued.printouts.empty(),
         issued.boxes + issued.infos);
  ASSERT_FALSE(issued.id.empty());
  const walk::Issued sheet = Replace(false, vehicle.plate, issued.sheet, log, issued.validity);
  Stored("fraIglapPotlas", "Mentés-Nyomtatás", !sheet.id.empty() && !sheet.printouts.empty(),
         sheet.boxes + sheet.infos);
  const walk::Issued measured = MeasureOnly("ABC123", walk::FillGrid);
  Stored("fraCsakMeres", "Mentés-Nyomtatás", !measured.id.empty() && !measured.printouts.empty(),
         measured.boxes + measured.infos);
  const walk::Issued registered = Register("GHI789", log);
  Stored("fraElsoForg", "Mentés-Nyomtatás", !registered.id.empty() && !registered.printouts.empty(),
         registered.boxes + registered.infos);
  Report("fault-sweep-saves.txt");
}

// The instrument library's frames in the host, which logs in on the server station as the
// measuring program does; every connection of the process is cut, the library's own among them.
class HostFaultSweep : public hostwalk::HostWalk, public Sweeper {
protected:
  void SetUp() override {
    hostwalk::HostWalk::SetUp();
    ServeDemo(station.ClientsPath(), address_);
    if (IsSkipped() || HasFatalFailure()) return;
    ormidexhost::HostOptions options;
    options.frame = 4;
    options.params = {{4, "0"}};
    window_ = Host(options);
    ASSERT_NE(nullptr, window_);
    ASSERT_TRUE(window_->Start()) << Log(*window_);
  }
  void TearDown() override {
    window_.reset();
    hostwalk::HostWalk::TearDown();
    if (!address_.empty()) qeltest::ServerStation::Drop(address_);
  }
  void SetCut(bool cut) override { qeltest::CutEveryConnection(cut); }
  int32_t Calls() override { return qeltest::EveryCallCount(); }

  // The frame chosen in the host's menu, as the engineer chooses it.
  void ChooseFrame(int frame) {
    auto* action = window_->findChild<QAction*>(QString("frame%1").arg(frame));
    ASSERT_NE(nullptr, action) << frame;
    action->trigger();
    QApplication::processEvents();
  }
  QWidget* Shown() const {
    for (QWidget* child : window_->Panel()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!child->isHidden()) return child;
    return nullptr;
  }

  std::unique_ptr<ormidexhost::HostWindow> window_;

private:
  const ComplaintsKept complaints_;
  std::string address_;
};

TEST_F(HostFaultSweep, EveryActionOfEveryFrameCutSaysSoInOneBoxAndWorksWhenTheConnectionIsBack) {
  for (int frame = 0; frame < walk::StationPages::FrameCount(); ++frame) {
    const std::string where = "frame " + std::to_string(frame);
    // Made with the connection cut, then made again with it back; then shown from another frame.
    Both(where, "megjelenítés", [&](bool) { ChooseFrame(frame); });
    const int other = frame == 4 ? 1 : 4;
    ChooseFrame(other);
    Both(where, "újra megjelenítés", [&](bool second) {
      if (second) ChooseFrame(other);
      ChooseFrame(frame);
    });
    QPointer<QWidget> root(Shown());
    if (root == nullptr) {
      Note(where, "megjelenítés", "nem mutat keretet", false);
      continue;
    }
    SweepRunner runner(
        *this, [root] { return root.data(); },
        [this, frame, root] {
          if (root && Shown() != root) ChooseFrame(frame);
        });
    runner.Walk(where);
  }
  Report("fault-sweep-host.txt");
}

// The library's frames filled by the host walk's own steps on the server station, each save
// pressed with every connection of the process cut, then again by the step with them back.
class HostSaveFaultSweep : public hostwalk::OwnVehicleWalk, public Sweeper {
protected:
  void SetUp() override {
    hostwalk::OwnVehicleWalk::SetUp();
    if (HasFatalFailure()) return;
    ServeDemo(station.ClientsPath(), address_);
    if (IsSkipped() || HasFatalFailure()) return;
    beforeSave = [this](QWidget* frame, const std::string& what, const std::function<void()>& save) {
      CutSave(frame, what, save, [this] { return qeltest::ServerStation(address_).Digest(); });
      held_ = qeltest::ServerStation(address_).RowCounts();
    };
  }
  void TearDown() override {
    hostwalk::OwnVehicleWalk::TearDown();
    if (!address_.empty()) qeltest::ServerStation::Drop(address_);
  }
  void SetCut(bool cut) override { qeltest::CutEveryConnection(cut); }
  int32_t Calls() override { return qeltest::EveryCallCount(); }

  // The step's own save with the connection back: one more row in `table`, and no box.
  void Stored(const std::string& where, const std::string& what, const std::string& table, const std::string& shown) {
    const std::map<std::string, long> now = qeltest::ServerStation(address_).RowCounts();
    const auto rows = [&table](const std::map<std::string, long>& counts) {
      long n = -1;
      for (const auto& [name, count] : counts)
        if (QString::fromStdString(name).compare(QString::fromStdString(table), Qt::CaseInsensitive) == 0) n = count;
      return n;
    };
    const bool stored = rows(held_) >= 0 && rows(now) == rows(held_) + 1;
    Note(where, what + " (visszatért)",
         stored && shown.empty()
             ? "tárolta"
             : "HIBA: " + table + " " + std::to_string(rows(held_)) + " -> " + std::to_string(rows(now)) + "; " + shown,
         !stored || !shown.empty());
  }

  std::map<std::string, long> held_;

private:
  const ComplaintsKept complaints_;
  std::string address_;
};

TEST_F(HostSaveFaultSweep, EverySaveOfAFilledFrameCutSaysSoStoresNothingKeepsWhatWasTypedAndStoresOnceBack) {
  auto window = Start(2);
  ASSERT_NE(nullptr, window);
  ASSERT_NO_FATAL_FAILURE(TypeClient(*window));
  Stored("frmClientHandler", "új ügyfél mentése", "NOXKNAPLO$UGYFEL", Boxed());
  ASSERT_NO_FATAL_FAILURE(TypeMakeAndModel(*window));
  ASSERT_NO_FATAL_FAILURE(TypeVehicle(*window, hostwalk::kFourStroke));
  Stored("frmCar", "új gépjármű mentése", "NOXKNAPLO$GEPJARMU", Boxed());
  Report("fault-sweep-host-saves.txt");
}

}  // namespace
