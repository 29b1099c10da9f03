// The filled rows of the module table: the shared module, the main window and the small windows
// and frames of the shell. Every other row stays empty until its unit is built.
#include "ModuleRows.h"

#include "ModuleTable.h"
#include "TdmShared.h"
#include "TfrMain.h"
#include "TfrmInfoWin.h"
#include "TfrmNevjegy.h"
#include "TfrmStaveloM.h"
#include "Vcl/Application.h"

void FillModuleTable() {
  ModuleTable& table = ModuleTable::Instance();
  table.Row("TdmShared").create = [](QWidget*) -> QObject* { return new TdmShared(); };
  table.Row("TfrmStaveloM").create = [](QWidget*) -> QObject* {
    auto* main = new TfrmStaveloM();
    // The first form made is the application's main form.
    vcl::Application::Instance().SetMainForm(main);
    main->FormCreate();
    return main;
  };
  table.Row("TfrmInfoWin").create = [](QWidget*) -> QObject* { return new TfrmInfoWin(); };
  table.Row("TfrmNevjegy").create = [](QWidget*) -> QObject* { return new TfrmNevjegy(frmStaveloM); };
  table.Row("TfrUgyintezoNezet").create = [](QWidget* owner) -> QObject* { return new TfrUgyintezoNezet(owner); };
}
