// The certificate pages' controls on their own: each group the pages build alike, read back in its
// layout's order as a clerk reads it, captions beside the controls they name, under the names the
// pages' tests and handlers find them by.
#include "PageControls.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSet>
#include <QToolButton>
#include <QWidget>

#include "PageCoreStation.h"
#include "Vcl/Actions.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/Text.h"

namespace page_core {
namespace {

// Turns a widget into a short text that the expected lists can hold. An unnamed label gives its
// bare caption and any other unnamed widget "?", so a control that lost its name shows up as a
// difference. A named one stands in brackets: a label laKelt with the text "__.__.__" gives
// "[laKelt __.__.__]".
std::string Token(QWidget* w) {
  if (w->objectName().isEmpty()) {
    const auto* caption = qobject_cast<QLabel*>(w);
    return caption != nullptr ? vcl::FromQt(caption->text()) : std::string("?");
  }
  std::string token = "[" + vcl::FromQt(w->objectName());
  if (const auto* label = qobject_cast<QLabel*>(w); label != nullptr && !label->text().isEmpty())
    token += " " + vcl::FromQt(label->text());
  // The mask is part of the token, so a changed input mask fails the comparison just as a changed
  // name does, for example "[meKMOraallas 99999999;1;_]".
  if (const auto* edit = dynamic_cast<vcl::TMaskEdit*>(w)) token += " " + edit->EditMask();
  // The test never shows the page, so isVisible would be false for every control. isHidden still
  // tells the one hidden on purpose from those merely waiting for their parent.
  if (w->isHidden()) token += " hidden";
  return token + "]";
}

// A layout's widgets in reading order, a gap or stretch of a row as "_".
void Read(QLayout* layout, std::vector<std::string>& out) {
  // Calls Read again for a nested layout, so its widgets appear in the place where the layout
  // stands and the nesting itself leaves no trace in the list.
  auto item = [&out](QLayoutItem* it) {
    if (it->widget() != nullptr)
      out.push_back(Token(it->widget()));
    else if (it->layout() != nullptr)
      Read(it->layout(), out);
    else if (it->spacerItem() != nullptr)
      out.push_back("_");
  };
  // A grid is walked by cell, row by row, because its item index follows the order of adding and
  // not the place on the screen. An empty cell adds nothing; only a real spacer gives "_".
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    // itemAtPosition answers the same item for each cell it spans, so a control two columns wide
    // would be listed twice without this set.
    QSet<QLayoutItem*> seen;
    for (int r = 0; r < grid->rowCount(); ++r)
      for (int c = 0; c < grid->columnCount(); ++c)
        if (QLayoutItem* it = grid->itemAtPosition(r, c); it != nullptr && !seen.contains(it)) {
          seen.insert(it);
          item(it);
        }
    // Without this return the grid's items would be listed a second time by index below.
    return;
  }
  for (int i = 0; i < layout->count(); ++i) item(layout->itemAt(i));
}

// A group box puts its title first, as "<title>"; a plain widget such as the toolbar starts with
// its first control. The widget must already have a layout, since Read uses it unchecked.
std::vector<std::string> Contents(QWidget* w) {
  std::vector<std::string> out;
  if (auto* box = qobject_cast<QGroupBox*>(w)) out.push_back("<" + vcl::FromQt(box->title()) + ">");
  Read(w->layout(), out);
  return out;
}

class PageCoreControls : public PageCoreStation {};

TEST_F(PageCoreControls, EachGroupHoldsItsCaptionsAndNamedControlsInTheOrderTheClerkReadsThem) {
  vcl::TAction search("aKeres"), save("aMent"), issuer("aTanadKeres"), clerk("aUgyintKeres");
  // From here to the list view the variables serve as arguments for the builders. The expectations
  // are read from the widget each builder returns, not through these pointers, which matters
  // because the controls die with their page at the end of each case.
  VehiclePanel panel;
  // Its address asks for the validity pair. The case that passes nullptr instead expects no
  // "Érvényes:" caption, and an issue date label without text.
  QLabel* valid = nullptr;
  page_controls::TechnologyControls tc;
  QelCustomMaskEdit* sheet = nullptr;
  vcl::TComboBox *log = nullptr, *sheets = nullptr;
  vcl::TEdit* clerkEdit = nullptr;
  QPushButton* clerkButton = nullptr;
  QLabel *site = nullptr, *siteAddress = nullptr, *owner = nullptr, *ownerAddress = nullptr;
  vcl::TListView* list = nullptr;
  // Differs from the default layout in three points, so the two identification cases together
  // cover both positions of the odometer, both orders of the code numbers and both engine
  // captions.
  page_controls::IdentityLayout otherOrder;
  otherOrder.odometerAfterChassis = true;
  otherOrder.typeCodeFirst = true;
  otherOrder.engineCaption = "Motortípus azonosító jel:";
  const struct Case {
    const char* name;
    // Builds the group under the given parent and returns the widget whose layout is read.
    std::function<QWidget*(QWidget*)> build;
    std::vector<std::string> contents;
  } cases[] = {
      {"the toolbar: a button per action, a gap for none, then the stretch",
       [&](QWidget* p) {
         QWidget* bar = page_controls::ToolBar(p);
         // The null between the two actions gives the "_" in the middle of the expected list; the
         // last "_" is the stretch that ends the bar. The button names come from the actions:
         // aKeres gives tbaKeres.
         page_controls::ToolButtons(bar, {&search, nullptr, &save});
         return bar;
       },
       {"[tbaKeres]", "_", "[tbaMent]", "_"}},
      {"the identification with the odometer last but one and the make code first",
       [&](QWidget* p) { return page_controls::IdentityGroup(p, "gbAzonositas", {}, panel); },
       // clang-format off
       {"<Gépkocsi azonosítása>", "Rendszám:", "[lRendszam]", "Gyártmány:", "[lGyartmany]", "Típus és kivitel:",
        "[lTipusKivitel]", "Alvázszám:", "[lAlvazszam]", "Hajtóanyag:", "[lHajtoanyag]", "Gyártmány kódszám:",
        "[lGyartmanyKodszam]", "Típus kódszám:", "[lTipusKodszam]", "Motortípus azonosító jel (szám):",
        "[lMotorTipusJel]", "Motor kivitel és keverékképzés:", "[lMotorKivitelKeverek]", "Gyártási év:",
        "[lGyartasiEv]", "KM-számláló állás:", "[meKMOraallas 99999999;1;_]", "Első forgalomba helyezés éve:",
        "[meForgHelyEv 9999;1;_]"}},
      // clang-format on
      {"the identification with the odometer after the chassis and the type code first",
       [&](QWidget* p) { return page_controls::IdentityGroup(p, "gbAzonositas", otherOrder, panel); },
       // clang-format off
       {"<Gépkocsi azonosítása>", "Rendszám:", "[lRendszam]", "Gyártmány:", "[lGyartmany]", "Típus és kivitel:",
        "[lTipusKivitel]", "Alvázszám:", "[lAlvazszam]", "KM-számláló állás:", "[meKMOraallas 99999999;1;_]",
        "Hajtóanyag:", "[lHajtoanyag]", "Típus kódszám:", "[lTipusKodszam]", "Gyártmány kódszám:",
        "[lGyartmanyKodszam]", "Motortípus azonosító jel:", "[lMotorTipusJel]", "Motor kivitel és keverékképzés:",
        "[lMotorKivitelKeverek]", "Gyártási év:", "[lGyartasiEv]", "Első forgalomba helyezés éve:",
        "[meForgHelyEv 9999;1;_]"}},
      // clang-format on
      {"the data with a validity, both dates unknown",
       [&](QWidget* p) { return page_controls::DataGroup(p, "gbAdatok", panel, &valid); },
       {"<Műszaki, környezetvédelmi és üzemeltetési adatok>", "Járműfajta:", "[lJarmufajta]",
        "Környezetvédelmi osztály:", "[lKornyOsztaly]", "Használat módja:", "[lHasznalatModja]",
        "Kiállítás:", "[laKelt __.__.__]", "Érvényes:", "[laErv __.__.__]"}},
      {"the data without a validity",
       [&](QWidget* p) { return page_controls::DataGroup(p, "gbAdatok", panel, nullptr); },
       {"<Műszaki, környezetvédelmi és üzemeltetési adatok>", "Járműfajta:", "[lJarmufajta]",
        "Környezetvédelmi osztály:", "[lKornyOsztaly]", "Használat módja:", "[lHasznalatModja]",
        "Kiállítás:", "[laKelt]"}},
      {"the site and the owner, two to a row",
       [&](QWidget* p) { return page_controls::SiteOwnerGroup(p, "gbFH", site, siteAddress, owner, ownerAddress); },
       {"<A felülvizsgáló hely és a tulajdonos vagy üzembentartó adatai>", "A kijelöltt felülvizsgáló hely neve:",
        "[lFHNeve]", "Címe:", "[lFHCime]", "Tulajdonos v. üzembentartó neve:", "[lTULNeve]", "Címe:", "[lTULCime]"}},
      {"the work sheet, the log, the proof sheet and the clerk with its search",
       [&](QWidget* p) {
         // The clerk's edit and its search button share the last row, so the button follows the
         // edit directly in the expected list, with no caption of its own.
         return page_controls::WorkGroup(p, "gbMunkalap", "bUgyintKeres", &clerk, sheet, log, sheets, clerkEdit,
                                         clerkButton);
       },
       {"<Munkalap és igazolólapszám>", "Munkalapszám:", "[meMunkalapszam 99999999;1;_]", "Vizsgálati napló:",
        "[cbNaplo]", "Igazolólap száma:", "[cbIgazololapSzam]", "Ügyintéző:", "[ebUgyintezo]", "[bUgyintKeres]"}},
      {"the subjective checks",
       [&](QWidget* p) { return page_controls::SubjectiveGroup(p, "gbSzubj", shared.get(), list); },
       {"<Szubjektív vizsgálat>", "[lvSzemrevetelezes]"}},
      {"the technology under the grid, the OBD panel hidden",
       [&](QWidget* p) {
         // Here the captions and controls follow the grid without a gap, so the list holds no "_".
         return page_controls::TechnologyGroup(p, "gbTechnologia", "bTanadoKeres", &issuer, &save, tc);
       },
       {"<A felülvizsgálati technológiai adatok>", "[pOBD hidden]", "[sgTechnikaiAdatok]",
        "A felülvizsgálat minősítése:", "[cbFelulvizsgalatMinositese]", "A felülvizsgálatot végezte:",
        "[ebFelulvizsgalatVegzo]", "[bTanadoKeres]", "A plakett színe:", "[cbPlakettSzin]", "[bibMent]"}},
      {"the technology beside the grid, each caption over its control",
       [&](QWidget* p) {
         // Takes the same arguments as the layout under the grid and must hold the same names;
         // only the gaps differ, expected after the grid and on both sides of the save button.
         return page_controls::TechnologyGroupBeside(p, "gbTechnologia", "bTanadoKeres", &issuer, &save, tc);
       },
       {"<A felülvizsgálati technológiai adatok>", "[pOBD hidden]", "[sgTechnikaiAdatok]", "_",
        "A felülvizsgálat minősítése:", "[cbFelulvizsgalatMinositese]", "A felülvizsgálatot végezte:",
        "[ebFelulvizsgalatVegzo]", "[bTanadoKeres]", "A plakett színe:", "[cbPlakettSzin]", "_", "[bibMent]", "_"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh parent for each case: it owns what the builder creates and deletes it at the end of
    // the round, so controls of the same name from two cases never share a page.
    QWidget page;
    // The whole list is compared, so a missing, additional or swapped control fails, as does a
    // caption that has moved away from the control it names.
    EXPECT_EQ(c.contents, Contents(c.build(&page)));
  }
}

}  // namespace
}  // namespace page_core
