// The library's vehicle search dialog offscreen on seeded stations: the four modes, what a typed
// text lists (not a prefix match, cut at the field's length), owners, the date modes, choosing by
// OK, Enter and double click, and the work-order filter over our workshop stand-in.
#include "Frm_gepjarmukeres.h"

#include <gtest/gtest.h>

#include <memory>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "Frame4Station.h"
#include "Typing.h"
#include "VehicleSearchRules.h"
#include "Vcl/MessageBox.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

namespace {

using frame4test::Id;
using frame4test::kAbc;
using frame4test::kAbd;
using frame4test::kBcd;
using frame4test::kXyz;
using Cells = std::vector<std::string>;
using Ids = std::vector<std::string>;

class Dialog : public ::testing::Test {
protected:
  void SetUp() override {
    vcl::MessageBoxService::Instance().Reset();
    ASSERT_EQ(0, dialog.Init(station.connection));
  }
  Cells Row(int row) const {
    Cells cells;
    for (int col = 0; col < dialog.gGepjarmu->ColCount(); ++col) cells.push_back(dialog.gGepjarmu->Cells(col, row));
    return cells;
  }
  void Type(const std::string& text) {
    dialog.eFilter->clear();
    dialog.eFilter->setFocus();
    mdtest::TypeText(dialog.eFilter, text);
  }
  QPoint RowCenter(int row) {
    vcl::TStringGrid* g = dialog.gGepjarmu;
    return g->visualRect(g->model()->index(row - 1, 0)).center();
  }

  frame4test::PlainStation station;
  ormidex::TfrmGepjarmuKereses dialog;
};

TEST_F(Dialog, EachModeSetsColumnsCaptionsWidthsAndAnUnknownNameKeepsThemAndCloses) {
  struct Case {
    const char* name;
    Cells header;
    const char* label;
    const char* caption;
    std::vector<int> widths;
    const char* field;
    bool showDate;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"GJ_RENDSZAM", {"Rendszám", "Ügyfél neve", "Alvázszám"}, "Rendszám", "Keresés rendszám szerint",
       {180, 180, 180}, "GJ_RENDSZAM", false},
      {"GJ_ALVAZSZAM", {"Alvázszám", "Ügyfél neve", "Rendszám"}, "Alvázszám", "Keresés alvázszám szerint",
       {180, 180, 180}, "GJ_ALVAZSZAM", false},
      {"GJ_RENDSZAM_E", {"Rendszám", "Ügyfél neve", "Alvázszám", "Dátum"}, "Rendszám", "Keresés rendszám szerint",
       {120, 180, 140, 100}, "GJ_RENDSZAM", true},
      {"GJ_ALVAZSZAM_E", {"Alvázszám", "Ügyfél neve", "Rendszám", "Dátum"}, "Alvázszám", "Keresés alvázszám szerint",
       {120, 180, 140, 100}, "GJ_ALVAZSZAM", true},
  };
  // clang-format on
  EXPECT_EQ("Gépjarmű keresés", vcl::FromQt(dialog.windowTitle()));
  EXPECT_EQ("UNDEF_KEY", dialog.SearchField());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog.SetSearchField(c.name);
    Cells header;
    std::vector<int> widths;
    for (int col = 0; col < dialog.gGepjarmu->ColCount(); ++col) {
      header.push_back(dialog.gGepjarmu->Cells(col, 0));
      widths.push_back(dialog.gGepjarmu->ColWidths(col));
    }
    EXPECT_EQ(c.header, header);
    EXPECT_EQ(c.widths, widths);
    EXPECT_EQ(c.label, vcl::FromQt(dialog.lbFilterName->text()));
    EXPECT_EQ(c.caption, vcl::FromQt(dialog.windowTitle()));
    EXPECT_EQ(c.field, dialog.SearchField());
    EXPECT_EQ(c.showDate, dialog.ShowDate());
  }
  // An unknown name: the previous columns and captions stay, the name is kept, the dialog closes.
  dialog.SetSearchField("GJ_NINCS");
  EXPECT_EQ("Alvázszám", dialog.gGepjarmu->Cells(0, 0));
  EXPECT_EQ("Keresés alvázszám szerint", vcl::FromQt(dialog.windowTitle()));
  EXPECT_EQ("GJ_NINCS", dialog.SearchField());
  EXPECT_EQ(QDialog::Rejected, dialog.exec());
  // Its search fails with the database layer's error, shown, and the dialog goes on.
  dialog.eFilter->setText("A");
  ASSERT_EQ(1u, vcl::MessageBoxService::Instance().Records().size());
  EXPECT_EQ(vcl::MB_OK | vcl::MB_ICONERROR, vcl::MessageBoxService::Instance().Records()[0].flags);
  EXPECT_TRUE(dialog.RowIds().empty());
}

TEST_F(Dialog, TypedTextListsEveryVehicleFromItOnWithItsActiveOwner) {
  dialog.SetSearchField("GJ_RENDSZAM");
  dialog.show();
  EXPECT_FALSE(dialog.bOk->isEnabled());
  Type("ABD");
  // Not a prefix match: every plate not less than the text, to the end of the key.
  EXPECT_EQ(Ids({kAbd, kBcd, kXyz}), Ids(dialog.RowIds().begin(), dialog.RowIds().begin() + 3));
  EXPECT_EQ(Cells({"ABD200", "", "VIN0002"}), Row(1)) << "no owner link";
  EXPECT_EQ(Cells({"BCD234", "", "AAA0003"}), Row(2)) << "the link names a missing client";
  EXPECT_EQ(Cells({"XYZ999", "Béta Bt.", "VIN0004"}), Row(3));
  Type("ABC");
  EXPECT_EQ(Cells({"ABC123", "Alfa Kft.", "VIN0001"}), Row(1)) << "the open link, not the ended one";
  EXPECT_TRUE(dialog.bOk->isEnabled());

  dialog.SetSearchField("GJ_ALVAZSZAM");
  Type("VIN0002");
  EXPECT_EQ(Cells({"VIN0002", "", "ABD200"}), Row(1));
  EXPECT_EQ(kAbd, dialog.RowIds().front());
}

TEST_F(Dialog, AnOverlongTextIsCutToTheFieldLessOneAndNothingGreaterLeavesTheGridEmpty) {
  dialog.SetSearchField("GJ_RENDSZAM");
  dialog.show();
  // The plate holds seven characters: its first seven, "ABC1234", list from ABD200 on, no error.
  Type("ABC123456789");
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
  ASSERT_EQ(3u, dialog.RowIds().size());
  EXPECT_EQ(kAbd, dialog.RowIds().front());
  Type("ZZZ");
  EXPECT_TRUE(dialog.RowIds().empty());
  EXPECT_EQ(2, dialog.gGepjarmu->RowCount());
  // "Rendben" stays enabled once a search found something; pressing it with nothing listed does nothing.
  EXPECT_TRUE(dialog.bOk->isEnabled());
  QTest::mouseClick(dialog.bOk, Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ("-1", dialog.GetSelectedId());
}

TEST_F(Dialog, DateModesListClosedTestsWithTheirDatesAndLeaveOutTheRResult) {
  dialog.SetSearchField("GJ_RENDSZAM_E");
  dialog.show();
  Type("A");
  // ABC123: three rows, 301, 304 and 306 (302's result is left out, 303 has status 2); ABD200 and
  // BCD234 have none.
  ASSERT_EQ(Ids({Id(301), Id(304), Id(306), Id(305)}), dialog.RowIds());
  EXPECT_EQ(Cells({"ABC123", "Alfa Kft.", "VIN0001", "2024.01.15"}), Row(1));
  EXPECT_EQ(Cells({"ABC123", "Alfa Kft.", "VIN0001", "2023.03.10"}), Row(2));
  EXPECT_EQ(Cells({"ABC123", "Alfa Kft.", "VIN0001", "2021.07.07"}), Row(3));
  EXPECT_EQ(Cells({"XYZ999", "Béta Bt.", "VIN0004", "2022.05.05"}), Row(4));
  dialog.SetSearchField("GJ_ALVAZSZAM_E");
  Type("VIN0004");
  EXPECT_EQ(Ids({Id(305)}), dialog.RowIds());
  EXPECT_EQ(Cells({"VIN0004", "Béta Bt.", "XYZ999", "2022.05.05"}), Row(1));
}

TEST_F(Dialog, OkEnterAndDoubleClickChooseTheRowCancelDoesNot) {
  struct Case {
    const char* name;
    std::function<void()> act;
    int result;
    std::string id;
  };
  const std::vector<Case> cases = {
      {"Enter after typing takes the first row", [this] { QTest::keyClick(dialog.eFilter, Qt::Key_Return); },
       QDialog::Accepted, kAbc},
      {"OK on the second row",
       [this] {
         dialog.gGepjarmu->SetRow(2);
         QTest::mouseClick(dialog.bOk, Qt::LeftButton);
       },
       QDialog::Accepted, kAbd},
      {"double click on the third row",
       [this] { QTest::mouseDClick(dialog.gGepjarmu->viewport(), Qt::LeftButton, {}, RowCenter(3)); },
       QDialog::Accepted, kBcd},
      {"Cancel", [this] { QTest::mouseClick(dialog.bCancel, Qt::LeftButton); }, QDialog::Rejected, kAbc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog.SetSearchField("GJ_RENDSZAM");
    int result = -1;
    QTimer::singleShot(0, [&] {
      Type("A");
      c.act();
      if (dialog.isVisible()) dialog.reject();
    });
    result = dialog.exec();
    EXPECT_EQ(c.result, result);
    EXPECT_EQ(c.id, dialog.GetSelectedId());
  }
  // An empty filter: the header and one empty row, no ids, "-1".
  dialog.SetSearchField("GJ_RENDSZAM");
  EXPECT_EQ(2, dialog.gGepjarmu->RowCount());
  EXPECT_EQ("", dialog.gGepjarmu->Cells(0, 1));
  EXPECT_EQ("-1", dialog.GetSelectedId());
}

TEST_F(Dialog, KeepsTheRulesItSharesWithTheStationsDialog) {
  dialog.SetSearchField("GJ_RENDSZAM");
  dialog.show();
  mdtest::CheckSharedSearchRules({[this] { return dialog.gGepjarmu; }, [this](const std::string& text) { Type(text); },
                                  [this] { return dialog.GetSelectedId(); }, [this] { return dialog.RowIds().size(); }},
                                 "A");
}

// Work orders of the workshop stand-in, written as the workshop product would.
class WorkOrders : public ::testing::Test {
protected:
  void Open(frame4test::WorkshopStation& s) {
    map = std::make_unique<DbDescMap>();
    map->SetConnection(s.connection);
    ASSERT_TRUE(map->OpenAllTablespaces());
  }
  void Add(const char* db, const char* table, std::initializer_list<std::pair<const char*, long>> numbers,
           std::initializer_list<std::pair<const char*, char>> codes = {},
           std::initializer_list<std::pair<const char*, std::string>> texts = {}) {
    RdmTable t((*map)[db], table);
    t.ClearRecBuffer();
    for (const auto& [name, v] : numbers) t[name] = v;
    for (const auto& [name, v] : codes) t[name] = v;
    for (const auto& [name, v] : texts) t[name] = v;
    t.Append();
  }
  // Version 6: the owner's link to workshop client `code`, with a workbook and its records.
  void Plv6Link(const std::string& client, long code) {
    Add("NOXK_PLV6", "UgyfelLink", {{"S_UGY_ID", code}}, {}, {{"K_UGY_ID", client}});
    Add("KORVELT", "Ugyfel", {{"UCode", code * 10}, {"ParentCode", code}});
  }
  void Workbook(long code, long id, char flag, short type, char deleted) {
    Add("WORKS", "Workbook", {{"ID", id}, {"ClientId", code * 10}, {"WORKBOOKTYPE", type}},
        {{"Flag", flag}, {"DELETED", deleted}});
  }
  void Workrec(long workbook, long id, char deleted, char type) {
    Add("WORKS", "Workrec", {{"ID", id}, {"WorkbookID", workbook}}, {{"Deleted", deleted}, {"WorkrecType", type}});
  }
  Ids Listed(int32_t connection) {
    ormidex::GepjarmuKeresesSearch search;
    EXPECT_EQ(0, search.Init(connection));
    search.searchField = "GJ_RENDSZAM";
    search.workOrderFilter = true;
    std::vector<ormidex::GepjarmuKeresesSearch::Row> rows;
    search.Search("A", rows);
    Ids ids;
    for (const auto& r : rows) ids.push_back(r.id);
    return ids;
  }
  std::unique_ptr<DbDescMap> map;
};

TEST_F(WorkOrders, Version6ListsOnlyVehiclesWhoseOwnerHasAnOpenWorkbook) {
  frame4test::WorkshopStation station("--workshop=6");
  Open(station);
  // Owner 71 (ABC123): a qualifying workbook whose only closing record is deleted: open.
  Plv6Link(Id(71), 1);
  Workbook(1, 11, 0, 2, 0);
  Workrec(11, 111, 1, 3);
  Workrec(11, 112, 0, 2);
  // Owner 72 (XYZ999): its workbooks are flagged, of another type, deleted, or closed by a record.
  Plv6Link(Id(72), 2);
  Workbook(2, 21, 1, 2, 0);
  Workbook(2, 22, 0, 1, 0);
  Workbook(2, 23, 0, 2, 1);
  Workbook(2, 24, 0, 2, 0);
  Workrec(24, 241, 0, 17);
  // Owner 79 of BCD234 has no link at all; ABD200 has no owner.
  ormidex::GepjarmuKeresesSearch search;
  ASSERT_EQ(0, search.Init(station.connection));
  EXPECT_TRUE(search.HasPlv6());
  EXPECT_FALSE(search.HasPlv7());
  EXPECT_EQ(Ids({kAbc}), Listed(station.connection));

  // Each closing record type closes the workbook.
  for (const char type : {1, 3, 15, 16, 17}) {
    SCOPED_TRACE(static_cast<int>(type));
    frame4test::WorkshopStation s("--workshop=6");
    Open(s);
    Plv6Link(Id(71), 1);
    Workbook(1, 11, 0, 2, 0);
    Workrec(11, 111, 0, type);
    EXPECT_EQ(Ids(), Listed(s.connection));
  }
}

TEST_F(WorkOrders, Version7AskesForAWorkSheetThatIsNotClosedAndBothVersionsFollowVersion6) {
  frame4test::WorkshopStation station("--workshop=7");
  Open(station);
  Add("NOXK_PLV7", "GEPJLINK", {{"S_Gj_ID", 5}}, {}, {{"K_Gj_ID", kAbc}});
  Add("WORK", "munkalap", {{"ML_ID", 1}, {"gj_id", 5}, {"ML_Allapot", 3}});
  Add("WORK", "munkalap", {{"ML_ID", 2}, {"gj_id", 5}, {"ML_Allapot", 1}});
  Add("NOXK_PLV7", "GEPJLINK", {{"S_Gj_ID", 6}}, {}, {{"K_Gj_ID", kAbd}});
  Add("WORK", "munkalap", {{"ML_ID", 3}, {"gj_id", 6}, {"ML_Allapot", 3}});
  ormidex::GepjarmuKeresesSearch search;
  ASSERT_EQ(0, search.Init(station.connection));
  EXPECT_TRUE(search.HasPlv7Databases());
  // ABC123 has an open sheet; ABD200 only a closed one; the others no link.
  EXPECT_EQ(Ids({kAbc}), Listed(station.connection));

  frame4test::WorkshopStation both;
  Open(both);
  Add("NOXK_PLV7", "GEPJLINK", {{"S_Gj_ID", 5}}, {}, {{"K_Gj_ID", kAbc}});
  Add("WORK", "munkalap", {{"ML_ID", 1}, {"gj_id", 5}, {"ML_Allapot", 1}});
  ormidex::GepjarmuKeresesSearch twice;
  ASSERT_EQ(0, twice.Init(both.connection));
  EXPECT_FALSE(twice.HasPlv7Databases());
  EXPECT_EQ(Ids(), Listed(both.connection)) << "version 6 has no link for anybody";

  frame4test::PlainStation plain;
  EXPECT_EQ(Ids({kAbc, kAbd, kBcd, kXyz}), Listed(plain.connection)) << "no workshop: every vehicle";
}

}  // namespace
