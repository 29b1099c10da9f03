// Views: binding, building the tree with its alias rules and errors, the description copies,
// copying a view, stepping the main table, and the walk over the joined rows with and without
// rows that have no linked detail row.
#include <gtest/gtest.h>

#include <functional>

#include "JournalStation.h"
#include "QelCliStl/DbDescMap.h"
#include "TestStation.h"

using namespace clitest;

namespace {

class View : public Journal {};

TEST_F(View, BindsOnceUnderTheUpperCasedName) {
  RdmView view;
  EXPECT_FALSE(view.IsBound());
  EXPECT_TRUE(view.Init(Map(), "bizOssz"));
  EXPECT_EQ("BIZOSSZ", view.GetName());
  DbDescMap other;
  EXPECT_FALSE(view.Init(other, "masik"));
  EXPECT_EQ("BIZOSSZ", view.GetName());
  EXPECT_EQ(&Map(), view.GetDbDescMap());
}

TEST_F(View, BuildingRefusals) {
  RdmView view(Map(), "Nezet");
  view.AddTable("tan", "NOXKNAPLO", "TANUSITVANY");
  struct Case {
    const char* name;
    std::function<void()> call;
    int code;
    StrVector args;
  };
  const std::vector<Case> cases = {
      {"a second table without master", [&] { view.AddTable("NAP", "NOXKNAPLO", "NAPLO"); }, 2002, StrVector("NEZET")},
      {"an unknown master", [&] { view.AddTable("NAP", "NOXKNAPLO", "NAPLO", "NAP_ID", "NINCS", "NAP_ID"); }, 2002,
       StrVector() << "NEZET"
                   << "NINCS"},
      {"an alias in use, in another case",
       [&] { view.AddTable("TAN", "NOXKNAPLO", "TANUSITVANY", "TAN_ID", "tan", "TAN_ID"); }, 2002,
       StrVector() << "NEZET"
                   << "TAN"},
      {"a database the map has not opened", [&] { view.AddTable("RAK", "noxkrakt", "KESZLET_LEIRO", "X", "TAN", "X"); },
       2000, StrVector("NOXKRAKT")},
      {"a table the database lacks", [&] { view.AddTable("X", "NOXKNAPLO", "NINCS", "X", "TAN", "X"); }, 2002,
       StrVector() << "NOXKNAPLO"
                   << "NINCS"},
      {"a member that is not there", [&] { view["NAP"]; }, 2002,
       StrVector() << "NEZET"
                   << "NAP"},
      {"the mode of a member that is not there", [&] { view.SetMasterDepMode("nap", false); }, 2002,
       StrVector() << "NEZET"
                   << "nap"},
      {"a fixed value of a member that is not there", [&] { view.SetDefFldValue("NAP", "NAP_ID", "1"); }, 2002,
       StrVector() << "NEZET"
                   << "NAP"},
      {"a fixed value of a field that is not there", [&] { view.SetDefFldValue("TAN", "NINCS", "1"); }, 2003,
       StrVector() << "TANUSITVANY"
                   << "NINCS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Raised r = Catch(c.call);
    EXPECT_EQ(c.code, r.code);
    EXPECT_EQ(c.args, r.args);
  }
  // Nothing was added by the refused calls.
  EXPECT_EQ(nullptr, view.FindTable("NAP", false));
  EXPECT_TRUE(view.GetMainTable()->GetDetails().empty());
}

TEST_F(View, AViewWithoutTablesRefusesTheOperationsOnIt) {
  RdmView view(Map(), "Ures");
  struct Case {
    const char* name;
    std::function<void()> call;
    int code;
    const char* function;
  };
  const std::vector<Case> cases = {
      {"find", [&] { view.Find("NAP_ID", 0); }, 2008, "RdmView::Find"},
      {"select", [&] { view.Select("", 5); }, 2008, "RdmView::Select"},
      {"select from", [&] { view.SelectGe("NAP_ID", 5); }, 2008, "RdmView::SelectGe"},
      {"go", [&] { view.Go(0, 0); }, 2008, "RdmView::Go"},
      {"a member", [&] { view["NAP"]; }, 2011, "RdmView::operator []"},
      {"a member found", [&] { view.FindTable("NAP", false); }, 2011, "RdmView::FindTable"},
      {"the mode", [&] { view.SetMasterDepMode("NAP", false); }, 2011, "RdmView::SetMasterDepMode"},
      {"an option", [&] { view.AddTableOption(rtoKeepUnlinked); }, 2011, "RdmView::AddTableOption"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Raised r = Catch(c.call);
    EXPECT_EQ(c.code, r.code);
    EXPECT_EQ(StrVector("URES"), r.args);
    EXPECT_EQ(c.function, r.function);
  }
  EXPECT_FALSE(view.Next());
  // The caller's position travels with the error.
  const Raised r = Catch([&] { view.FindTable("NAP", true, QelErrPos("hivo.cpp", "Hivo::Fuggveny", 7)); });
  EXPECT_EQ("Hivo::Fuggveny", r.function);
}

TEST_F(View, MembersAreFoundByAliasInEitherCaseAndShareOneDescriptionPerDatabase) {
  RdmView view;
  BuildCertificates(view);
  view.AddTable("Cím", "NOXKALAP", "CIMEK", "CIM_ID", "NAP", "NAT_ID", "CIM_ID");
  EXPECT_EQ(view.FindTable("TAN"), view["tan"]);
  EXPECT_EQ(view.FindTable("mee"), view["Mee"]);
  // Accented letters must match exactly.
  EXPECT_NE(nullptr, view.FindTable("cím", false));
  EXPECT_EQ(nullptr, view.FindTable("CÍM", false));

  DbDescription* journal = view["NAP"]->GetDescription();
  EXPECT_EQ(journal, view["TAN"]->GetDescription());
  EXPECT_EQ(journal, view["MEE"]->GetDescription());
  EXPECT_NE(&Naplo(), journal);
  EXPECT_NE(journal, view["Cím"]->GetDescription());

  // The view's record buffers are its own.
  RdmTable shared(Naplo(), "NAPLO");
  shared.ClearRecBuffer();
  (*view["NAP"])["NAP_ID"] = "N2";
  EXPECT_EQ("", Text(shared, "NAP_ID"));
}

TEST_F(View, TheMainTableStepsTheView) {
  RdmView view;
  BuildCertificates(view);
  ASSERT_TRUE(view.Select("", 5));
  EXPECT_EQ(-1, view["NAP"]->GetCursorPos());
  ASSERT_TRUE(view.Go(0, 0));
  EXPECT_EQ("T1", Text(*view["TAN"], "TAN_ID"));
  ASSERT_TRUE(view.Go(3, 0));
  EXPECT_EQ("N3", Text(*view["NAP"], "NAP_ID"));
  EXPECT_FALSE(view.Go(2, 0));
  ASSERT_TRUE(view.Go(1, 5));
  EXPECT_EQ("N2", Text(*view["NAP"], "NAP_ID"));

  // Switching a member's mode moves nothing: the buffer stays, and the position is the one last
  // set for all rows (none yet).
  ASSERT_TRUE(view.Go(0, 0));
  ASSERT_TRUE(view["TAN"]->Step(3, 0));
  view.SetMasterDepMode("Tan", false);
  EXPECT_FALSE(view.FindTable("TAN")->MasterDepMode());
  EXPECT_EQ("T3", Text(*view["TAN"], "TAN_ID"));
  EXPECT_EQ(-1, view["TAN"]->GetCursorPos());

  view.ClearBuffers();
  EXPECT_EQ("", Text(*view["NAP"], "NAP_ID"));
  EXPECT_EQ("", Text(*view["TAN"], "TAN_ID"));
  EXPECT_EQ("", Text(*view["MEE"], "MEE_ID"));
}

// The joined rows as "log/certificate/result/check", "-" for a member standing on no row.
std::string Walk(RdmView& view, bool checks) {
  std::string out;
  auto id = [&](const char* alias, const char* field) {
    const std::string text = Text(*view[alias], field);
    return text.empty() ? std::string("-") : text;
  };
  while (view.Next()) {
    out += (out.empty() ? "" : " ") + id("NAP", "NAP_ID") + "/" + id("TAN", "TAN_ID") + "/" + id("MEE", "MEE_ID");
    if (checks) out += "/" + id("SUB", "SUB_ID");
  }
  return out;
}

TEST_F(View, NextWalksTheJoinedRowsAndOptionFourKeepsRowsWithoutDetails) {
  Add("SZUBJEKTIV", {{"SUB_ID", "S3"}, {"TAN_ID", "T1"}});
  struct Case {
    const char* name;
    bool checks;
    bool keep;
    const char* rows;
  };
  const std::vector<Case> cases = {
      {"inner join", false, false, "N1/T1/M1 N1/T1/M2 N1/T3/M3 N3/T4/M4"},
      {"outer join", false, true, "N1/T1/M1 N1/T1/M2 N1/T2/- N1/T3/M3 N2/-/- N3/T4/M4"},
      {"two details of one master multiply", true, false,
       "N1/T1/M1/S1 N1/T1/M1/S3 N1/T1/M2/S1 N1/T1/M2/S3 N3/T4/M4/S2"},
      {"two details, outer join", true, true,
       "N1/T1/M1/S1 N1/T1/M1/S3 N1/T1/M2/S1 N1/T1/M2/S3 N1/T2/-/- N1/T3/M3/- N2/-/-/- N3/T4/M4/S2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RdmView view;
    BuildCertificates(view, c.checks);
    if (c.keep) view.AddTableOption(rtoKeepUnlinked);
    ASSERT_TRUE(view.Select("", 5));
    EXPECT_EQ(c.rows, Walk(view, c.checks));
    EXPECT_FALSE(view.Next());
    // A new selection starts the walk again, also when it left the first row current.
    ASSERT_TRUE(view.Select("", 0));
    EXPECT_EQ(c.rows, Walk(view, c.checks));
  }
}

// A load reads its rows and every detail row in one read snapshot that ends with the load:
// another workplace writes meanwhile without waiting, and the next load shows its commit.
TEST_F(View, ALoadEndsItsSnapshotSoTheNextLoadSeesAnotherWorkplacesCommit) {
  RdmView view;
  BuildCertificates(view);
  ASSERT_TRUE(view.Select("", 5));
  EXPECT_EQ("N1/T1/M1 N1/T1/M2 N1/T3/M3 N3/T4/M4", Walk(view, false));

  DbDescMap other;
  other.SetConnection(station.Connect(kAdminName, kAdminPassword));
  ASSERT_TRUE(other.OpenTablespace("NOXKNAPLO", 22));
  RdmTable results(*other.GetDescriptor("NOXKNAPLO"), "MERESI_EREDMENY");
  results.ClearRecBuffer();
  results["MEE_ID"] = "M5";
  results["TAN_ID"] = "T2";
  results.Append();

  ASSERT_TRUE(view.Select("", 5));
  EXPECT_EQ("N1/T1/M1 N1/T1/M2 N1/T2/M5 N1/T3/M3 N3/T4/M4", Walk(view, false));
}

// Inside the connection's own write transaction a load sees that transaction's writes, and the
// transaction stays open for the writes after it.
TEST_F(View, ALoadInsideTheWriteTransactionSeesItsWritesAndLeavesItOpen) {
  ASSERT_TRUE(Map().BeginTrans("NEZET"));
  Add("MERESI_EREDMENY", {{"MEE_ID", "M5"}, {"TAN_ID", "T2"}});
  RdmView view;
  BuildCertificates(view);
  ASSERT_TRUE(view.Select("", 5));
  EXPECT_EQ("N1/T1/M1 N1/T1/M2 N1/T2/M5 N1/T3/M3 N3/T4/M4", Walk(view, false));
  Add("MERESI_EREDMENY", {{"MEE_ID", "M6"}, {"TAN_ID", "T3"}});
  Map().EndTrans(false);
  ASSERT_TRUE(view.Select("", 5));
  EXPECT_EQ("N1/T1/M1 N1/T1/M2 N1/T3/M3 N3/T4/M4", Walk(view, false)) << "both writes rolled back";
}

TEST_F(View, FixedValuesNarrowTheLinkedRows) {
  Add("GEPJARMU", {{"GJ_ID", "G1"}});
  Add("GEPJARMU", {{"GJ_ID", "G2"}});
  Add("GEPJ_UGYFEL", {{"GJUF_ID", "K1"}, {"GJ_ID", "G1"}, {"UF_ID", "U1"}, {"GJUF_VEGE", "20200101"}});
  Add("GEPJ_UGYFEL", {{"GJUF_ID", "K2"}, {"GJ_ID", "G1"}, {"UF_ID", "U2"}, {"GJUF_VEGE", "0"}});
  Add("GEPJ_UGYFEL", {{"GJUF_ID", "K3"}, {"GJ_ID", "G2"}, {"UF_ID", "U3"}, {"GJUF_VEGE", "20210101"}});
  Add("UGYFEL", {{"UF_ID", "U2"}, {"UF_NEV", "Kovács"}});
  RdmView view;
  view.Init(Map(), "jarmu");
  view.AddTable("gepjarmu", "noxknaplo", "gepjarmu")
      .AddTable("gepj_ugyfel", "noxknaplo", "gepj_ugyfel", "gj_id", "gepjarmu", "gj_id", "gj_aktiv")
      .AddTable("ugyfel", "noxknaplo", "ugyfel", "uf_id", "gepj_ugyfel", "uf_id", "uf_id");
  view.SetDefFldValue("gepj_ugyfel", "gjuf_vege", "0");
  ASSERT_TRUE(view.Select("", 5));
  std::string rows;
  while (view.Next())
    rows += Text(*view["GEPJARMU"], "GJ_ID") + "/" + Text(*view["GEPJ_UGYFEL"], "GJUF_ID") + "/" +
            Text(*view["UGYFEL"], "UF_NEV") + " ";
  // G2 has no current owner and passes over.
  EXPECT_EQ("G1/K2/Kovács ", rows);
}

// A member's row range passes over its rows outside the range as they load, with their details;
// both bounds are in; cleared, the next selection loads every row; a copy keeps the range; an
// unknown field or member raises at once.
TEST_F(View, ARowRangeLeavesOutTheRowsAndTheirDetails) {
  Add("NAPLO", {{"NAP_ID", "RN1"}});
  Add("SZAMLAF_TAN", {{"SZF_ID", "RS1"}, {"TAN_ID", "RT1"}});
  Add("TANUSITVANY", {{"TAN_ID", "RT1"}, {"NAP_ID", "RN1"}});
  const std::vector<std::pair<const char*, const char*>> receipts = {
      {"RS1", "20240229225959"}, {"RS2", "20240229230000"}, {"RS3", "20240331215959"}, {"RS4", "20240331220000"}};
  for (const auto& [id, kelt] : receipts) {
    Add("SZAMLA_FEJ", {{"SZF_ID", id}, {"SZF_KELT", kelt}});
    if (std::string(id) != "RS1") Add("SZAMLAF_TAN", {{"SZF_ID", id}, {"TAN_ID", "RT1"}});
    Add("SZAMLA_TETEL", {{"SZE_ID", std::string("E") + id}, {"SZF_ID", id}});
  }
  RdmView view;
  view.Init(Map(), "BizOssz");
  view.AddTable("NAP", "NOXKNAPLO", "NAPLO")
      .AddTable("TAN", "NOXKNAPLO", "TANUSITVANY", "NAP_ID", "NAP", "NAP_ID", "NAP_ID")
      .AddTable("TANSZ", "NOXKNAPLO", "SZAMLAF_TAN", "TAN_ID", "TAN", "TAN_ID", "TAN_ID")
      .AddTable("SZAMLA", "NOXKNAPLO", "SZAMLA_FEJ", "SZF_ID", "TANSZ", "SZF_ID", "SZF_ID")
      .AddTable("SZAMLAT", "NOXKNAPLO", "SZAMLA_TETEL", "SZF_ID", "SZAMLA", "SZF_ID", "SZF_ID");
  // The one log of these rows, loaded with its dependants.
  const auto load = [](RdmView& v) {
    (*v["NAP"])["NAP_ID"] = "RN1";
    return v.Find("NAP_ID", 0);
  };
  const auto walk = [&] {
    std::string rows;
    while (view.Next()) rows += Text(*view["SZAMLA"], "SZF_ID") + "/" + Text(*view["SZAMLAT"], "SZE_ID") + " ";
    return rows;
  };
  view.SetRowRange("szamla", "SZF_KELT", 20240229230000.0, 20240331215959.0);
  ASSERT_TRUE(load(view));
  EXPECT_EQ("RS2/ERS2 RS3/ERS3 ", walk());
  // Every cached row, whatever the masters stand on.
  const auto cached = [](RdmView& v, const char* alias) {
    v.SetMasterDepMode(alias, false);
    const int size = v[alias]->Size();
    v.SetMasterDepMode(alias, true);
    return size;
  };
  EXPECT_EQ(2, cached(view, "SZAMLA"));
  EXPECT_EQ(2, cached(view, "SZAMLAT")) << "the items of the receipts left out were not loaded";
  RdmView copy(view);
  ASSERT_TRUE(load(copy));
  EXPECT_EQ(2, cached(copy, "SZAMLA"));
  view.ClearRowRange("SZAMLA");
  ASSERT_TRUE(load(view));
  EXPECT_EQ("RS1/ERS1 RS2/ERS2 RS3/ERS3 RS4/ERS4 ", walk());
  EXPECT_EQ(2003, Catch([&] { view.SetRowRange("SZAMLA", "NINCS", 0, 1); }).code);
  EXPECT_EQ(2002, Catch([&] { view.SetRowRange("NINCS", "SZF_KELT", 0, 1); }).code);
}

TEST_F(View, ACopyHasItsOwnDescriptionsAndTreeWithTheSameLinksAndOptions) {
  RdmView view;
  BuildCertificates(view);
  view.AddTableOption(rtoKeepUnlinked);
  view.SetMasterDepMode("TAN", false);
  ASSERT_TRUE(view.Select("", 0));

  RdmView copy(view);
  EXPECT_EQ("BIZONYLAT", copy.GetName());
  EXPECT_TRUE(copy.IsBound());
  EXPECT_NE(view["NAP"], copy["NAP"]);
  EXPECT_NE(view["NAP"]->GetDescription(), copy["NAP"]->GetDescription());
  EXPECT_EQ(copy["NAP"]->GetDescription(), copy["MEE"]->GetDescription());
  EXPECT_EQ("NAP_ID", copy.FindTable("TAN")->GetLinkKey());
  EXPECT_FALSE(copy.FindTable("TAN")->MasterDepMode());
  EXPECT_TRUE(copy["MEE"]->GetTableOptions().Has(rtoKeepUnlinked));
  EXPECT_EQ(0, copy["NAP"]->Size());

  // The copy loads on its own; the original keeps its rows and position.
  (*copy["NAP"])["NAP_ID"] = "N3";
  ASSERT_TRUE(copy.Find("NAP_ID", 0));
  EXPECT_EQ("T4", Column(*copy["TAN"], "TAN_ID"));
  EXPECT_EQ(3, view["NAP"]->Size());
  EXPECT_EQ("N1", Text(*view["NAP"], "NAP_ID"));

  // Assignment drops what the target held.
  RdmView target;
  target.Init(Map(), "Cel");
  target.AddTable("X", "NOXKALAP", "CIMEK");
  target = view;
  EXPECT_EQ("BIZONYLAT", target.GetName());
  EXPECT_EQ(nullptr, target.FindTable("X", false));
  ASSERT_TRUE(target.Select("", 5));
  EXPECT_EQ(3, target["NAP"]->Size());
}

// The rows of many master rows come in one selection and are filed by their link values: master
// rows that share a value each hold rows of their own with it (dropping one's leaves the others'),
// a value without rows gives its master row none, and every row sits under the right master row.
TEST_F(View, MasterRowsSharingALinkValueEachHoldTheirOwnRowsOfIt) {
  Add("TANUSITVANY", {{"TAN_ID", "T5"}, {"NAP_ID", "N9"}});
  RdmView view(Map(), "Naplok");
  view.AddTable("TAN", "NOXKNAPLO", "TANUSITVANY")
      .AddTable("LOG", "NOXKNAPLO", "NAPLO", "NAP_ID", "TAN", "NAP_ID", "NAP_ID");
  ASSERT_TRUE(view.Select("", 5));
  RdmStoreTab& tan = *view.FindTable("TAN");
  RdmStoreTab& log = *view.FindTable("LOG");
  auto walk = [&] {
    std::string out;
    for (int i = 0; i < tan.Size(); ++i) {
      tan.MoveTo(i, 0);
      out += Text(tan, "TAN_ID") + "/" + (log.Size() == 1 ? Text(log, "NAP_SZAM") : std::to_string(log.Size())) + " ";
    }
    return out;
  };
  EXPECT_EQ("T1/1 T2/1 T3/1 T4/3 T5/0 ", walk());
  log.SetMasterDepMode(false);
  EXPECT_EQ("N1,N1,N1,N3", Column(log, "NAP_ID"));
  log.SetMasterDepMode(true);
  ASSERT_TRUE(tan.MoveTo(1, 0));
  ASSERT_TRUE(log.Drop(0));
  EXPECT_EQ("T1/1 T2/0 T3/1 T4/3 T5/0 ", walk());
}

}  // namespace
