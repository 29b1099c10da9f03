// The station program's table of every data module, form, frame and service the shell creates,
// initialises or runs, in the orders the shell walks them. A row is empty until the unit it names
// exists; the shell skips empty rows and hides every action that would reach one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

class QWidget;

enum class ModuleKind { DataModule, Form, Frame, Service };

struct ModuleRow {
  std::string name;
  ModuleKind kind = ModuleKind::DataModule;

  // Filled by the unit's own code once it exists.
  // Makes the instance; the owner is the main window for frames, null otherwise.
  std::function<QObject*(QWidget* owner)> create;
  // Initialisation: true at start-up, false when its action opens it.
  std::function<void(bool first)> init;
  // The leave operation handed to the frame switch.
  std::function<void(QObject* sender)> leave;
  // What an action or a start-up step runs on it that is no frame switch; the answer decides
  // where a step asks one (the installation gate, the library start).
  std::function<bool(const std::string& operation)> run;
  // Gives back its use of the database connection before the log-out.
  std::function<void()> release;

  QPointer<QObject> instance;

  bool Filled() const { return create || init || leave || run || release; }
  // Empties the row (tests).
  void Clear();
};

class ModuleTable {
public:
  // The walks of the shell, each in its own order.
  enum class Walk {
    Entry,         // created by the program entry, the main window among them
    TaskFrames,    // created at first show, after the five header frames
    ModuleInits,   // initialised at first show
    StartServices  // run by the start-up sequence and at first show
  };

  static ModuleTable& Instance();

  // The row of that name; null for a name the table does not hold.
  ModuleRow* Find(const std::string& name);
  ModuleRow& Row(const std::string& name);
  bool Filled(const std::string& name);
  // The rows of a walk in its order, empty ones included.
  std::vector<ModuleRow*> Rows(Walk walk);
  std::vector<ModuleRow>& All() { return rows_; }
  // Empties every row (tests).
  void ClearAll();

private:
  ModuleTable();
  std::vector<ModuleRow> rows_;
};
