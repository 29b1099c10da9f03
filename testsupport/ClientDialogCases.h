// The rules the station's client dialogs and the instrument library's share, as one table of
// cases run against both: the contact dialog's enable rule and the client search's grid and
// selection rules. Each deliverable keeps its own classes; the members used here carry the same
// names in both.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QLineEdit>
#include <QPushButton>

#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/StringGrid.h"

namespace clientcases {

// "Ment" is enabled exactly when a type is chosen and the data is not empty.
template <class Dialog>
void CheckContactEnableRule(Dialog& dialog) {
  struct Case {
    const char* name;
    bool typeChosen;
    const char* data;
    bool enabled;
  };
  const Case cases[] = {{"nothing", false, "", false},
                        {"a type only", true, "", false},
                        {"data only", false, "x", false},
                        {"both", true, "x", true},
                        {"both, then the data emptied", true, "", false}};
  dialog.cbTipus->ClearItems();
  dialog.cbTipus->AddItem("Telefon");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog.cbTipus->SetItemIndex(c.typeChosen ? 0 : -1);
    dialog.cbTipusChange();
    dialog.eAdat->setText(QString::fromLatin1(c.data));
    dialog.eAdatChange();
    EXPECT_EQ(c.enabled, dialog.bOk->isEnabled());
  }
}

// The grid emptied by ClearResults, "Rendben" only with a first data cell, and the selected row
// naming its entry of the listed ids.
template <class Dialog>
void CheckSearchRules(Dialog& dialog, std::vector<std::string>& ids) {
  const auto list = [&](int count) {
    dialog.ClearResults();
    for (int i = 0; i < count; ++i) {
      ids.push_back(std::string(1, static_cast<char>('A' + i)));
      dialog.sgNames->SetRowCount(i + 2);
      dialog.sgNames->SetCells(0, i + 1, "név " + ids.back());
    }
  };
  struct Case {
    const char* name;
    int listed;
    int row;
    const char* selected;
  };
  const Case cases[] = {
      {"the first of three", 3, 1, "A"}, {"the last of three", 3, 3, "C"}, {"the only one", 1, 1, "A"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list(c.listed);
    dialog.sgNames->SetRow(c.row);
    dialog.TakeSelection();
    EXPECT_EQ(c.selected, dialog.SelectedId);
    dialog.aOk->Update();
    EXPECT_TRUE(dialog.aOk->Enabled());
  }
  list(3);
  dialog.sgNames->SetColWidths(0, 20);
  dialog.ClearResults();
  EXPECT_TRUE(ids.empty());
  EXPECT_EQ(180, dialog.sgNames->ColWidths(0));
  EXPECT_EQ(2, dialog.sgNames->RowCount());
  EXPECT_EQ("", dialog.sgNames->Cells(0, 1));
  dialog.aOk->Update();
  EXPECT_FALSE(dialog.aOk->Enabled());
}

}  // namespace clientcases
