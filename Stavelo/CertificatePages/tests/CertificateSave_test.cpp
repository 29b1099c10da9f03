// The certificate pages' save steps on their own: the two levels around a page's writes, kept whole
// or ended without a trace on every way out, and the give-out of the pieces before any link.
#include "CertificateSave.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "DbIds/FixedIds.h"
#include "PageCoreStation.h"
#include "QelDbApi/ResultCodes.h"
#include "QelUtils/QelExcept.h"
#include "Raktardatamodule.h"

namespace page_core {
namespace {

using fieldtext::SetText;

class PageCoreSave : public PageCoreStation {
protected:
  // One measured result written as a page writes its rows.
  int WriteResult(const char* text) {
    // Each row gets a fresh id, so one case can write two rows. The code of NewRec is passed on
    // because the save step takes it as the outcome of the writes.
    Meresi_eredmeny row{};
    SetText(row.MEE_ID, shared->NewId(22, "10035"));
    SetText(row.MEE_EREDMENY, text);
    return Db().NewRec(22, row, Meresi_eredmeny::kRecNo);
  }
};

TEST_F(PageCoreSave, TheWritesStandWholeUnderBothLevelsOrLeaveNothingOnEveryWayOut) {
  const struct Case {
    const char* name;
    // After the first row is written.
    std::function<int()> then;
    int status;
    // The rows left in the table, the codes handed to the failure callback and the texts shown to
    // the user. A returned code goes to the callback, while a thrown exception is shown as text
    // and the callback stays silent.
    std::vector<std::string> stored, reported, shown;
  } cases[] = {
      {"both rows written", [this] { return WriteResult("second"); }, 0, {"first", "second"}, {}, {}},
      {"a write that fails", [] { return 7; }, 7, {}, {"7"}, {}},
      {"a library fault", []() -> int { throw QelExceptBase(10002); }, 10002, {}, {}, {QelExceptBase(10002).what()}},
      {"a library fault of a text alone",
       []() -> int { throw QelExceptBase("Elromlott."); },
       -1,
       {},
       {},
       {"Elromlott."}},
      {"a foreign exception",
       []() -> int { throw std::runtime_error("foreign"); },
       dbcode::kUnknownCode,
       {},
       {},
       {"foreign"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The shown texts pile up in the fixture, so each case starts from an empty list.
    infos.clear();
    std::vector<std::string> reported;
    // Zero is a real depth, so -1 tells that the writes never ran.
    int depth = -1;
    const int status = certificate_page::TwoLevelSave(
        *shared, Db(), "Mentés", certificate_page::WriteLocks({{22, Meresi_eredmeny::kRecNo}}),
        [&] {
          depth = Db().Depth();
          // The first row is in place before the case's own step runs, so each failing case has a
          // write that must be undone.
          const int rc = WriteResult("first");
          return rc != 0 ? rc : c.then();
        },
        [&](int failed) { reported.push_back(std::to_string(failed)); });
    EXPECT_EQ(c.status, status);
    EXPECT_EQ(2, depth) << "the writes run under the outer and the inner level";
    EXPECT_EQ(0, Db().Depth()) << "every level is ended";
    // For a failing case the expected list is empty: "first" was written and must be gone again.
    EXPECT_EQ(c.stored, Results());
    EXPECT_EQ(c.reported, reported);
    EXPECT_EQ(c.shown, infos);
    // The successful case really stores its two rows; left there, they would turn up in the
    // results of the next case.
    for (Meresi_eredmeny& row : All<Meresi_eredmeny>(22))
      ASSERT_EQ(0, Db().DelRec(22, row, Meresi_eredmeny::kRecNo, Meresi_eredmeny::Fld::MEE_ID));
  }
}

// Two ways to fail before anything is written: without a stock module the call gives
// kBadConnection, with one that has no piece it gives 1.
TEST_F(PageCoreSave, PiecesTheStockCannotGiveOutAreNeitherMovedNorLinked) {
  const struct Case {
    const char* name;
    bool withStock;
    int status;
  } cases[] = {
      {"no stock module", false, dbcode::kBadConnection},
      {"no piece on hand", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<StoreItem> items(1);
    items[0].CIK_ID = ids::noxkrakt::CIKK::kPetrolSheet;
    items[0].EGYEDIAZON = "B-01-0000001";
    EXPECT_EQ(c.status, certificate_page::GiveOutAndLink(Db(), c.withStock ? stock.get() : nullptr, items, "T1"));
    // The certificate id is set on the item even though the give-out failed, so a filled TAN_ID
    // does not prove that a link exists.
    EXPECT_EQ("T1", items[0].TAN_ID);
    // The failure must leave neither a certificate link nor a stock descriptor behind.
    EXPECT_TRUE(All<TTanusitvanyBase::Tanus_Keszlei>(23).empty());
    EXPECT_TRUE(All<TTanusitvanyBase::Keszlet_Leiro>(23).empty());
  }
}

}  // namespace
}  // namespace page_core
