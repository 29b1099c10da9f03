// Print data of a whole certificate page and lambda check, and readers of the laid-out pages that
// give an item's place relative to the band that printed it.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "LambdaPrintData.h"
#include "Report/PageModel.h"
#include "Report/Render.h"
#include "RunTool.h"
#include "TanPrintData.h"
#include "Win/CodePage.h"

namespace reporttest {

// Builds fixed print data for the certificate and lambda pages and reads laid-out pages back for
// comparison. TanData fills a certificate without its OBD part, WithObd adds that part in place,
// and LambdaData copies the shared fields from TanData so that both printouts describe the same
// car. ItemsOf picks one band's items from a page and shifts them to the band's corner; the
// BandItems queries then work on those shifted copies. PdfText takes the other road, through a
// written PDF and an external reader, and returns UTF-8, so expected texts pass through Utf8
// first. Measures are compared within kTol, as layout results are floating point.
constexpr double kTol = 0.05;
// Used in two ways by ItemsOf: a side rule is recognised by standing at this x, and it is
// subtracted from each item's x. A page laid out with another left margin would fail on both
// counts.
constexpr double kLeftMargin = 6.0;

inline CaptionValue P(const std::string& caption, const std::string& value) { return {caption, value}; }

inline TanMainDataType TanData(int tan) {
  TanMainDataType d;
  // The cast lets a test pass values outside the range of int8_t: 255 is stored as -1.
  d.TanSysData.Tan = static_cast<int8_t>(tan);
  d.TanTipusCaption = "Környezetvédelmi tanúsítvány";
  d.TarnNev = P("Állomás:", "Őrség Vizsgáló Kft.");
  d.TarnCim = P("Cím:", "8000 Székesfehérvár, Fő utca 1.");
  d.Sorszam = P("Sorszám:", "000123");
  d.VizsgalatiNaploszam = P("Vizsgálati naplószám:", "N-2026/0042");
  d.Rendszam = P("Rendszám:", "ABC-123");
  d.KornyezetvedelmiOsztalyKod = P("Környezetvédelmi osztály:", "6");
  d.KmAllas = P("Km-állás:", "123456");
  d.GyartasiEv = P("Gyártási év:", "2004");
  d.Gyartmany = P("Gyártmány:", "Škoda");
  d.GyartoKod = P("Gyártó kód:", "SK");
  d.Tipus = P("Típus:", "Octavia");
  d.TipusKod = P("Típus kód:", "1U");
  d.Kivitel = P("Kivitel:", "Kombi");
  d.KivitelKeverekkepzesKod = P("Keverékképzés:", "Lambda");
  d.HasznalatModja = P("Használat módja:", "Magán");
  d.Hajtoanyag = P("Hajtóanyag:", "Benzin");
  d.Alvazszam = P("Alvázszám:", "TMBJJ21U842123456");
  d.Motorkod = P("Motorkód:", "AGN");
  d.Uzembesorolas = P("Üzembe sorolás:", "2004.05.06.");
  d.Jarmufajta = P("Járműfajta:", "M1");
  d.ObdRendszer = P("OBD rendszer:", "EOBD");
  d.TanSysData.Adatbazis = P("Adatbázis:", "KDB 12");
  d.TanSysData.Verzioszam = P("Verzió:", "3.1");
  d.TanSysData.GkAzonositoSzam = P("Gk. azonosító:", "778899");
  // Cells are filled by position. The three empty strings hold the places of the unused columns,
  // so that the result lands in the eighth cell; dropping one would shift it to the left.
  d.TechData = {"Mérés", "Gyári érték", "Tűrés", "Mért érték", "", "", "", "Megfelelt"};
  d.TechDatas = {{"CO alapjáraton", "0,3", "0,2", "0,12", "", "", "", "Igen"},
                 {"Fordulatszám", "850", "50", "840", "", "", "", "Igen"}};
  d.IgazololapSzam = P("Igazolólap:", "A123456");
  d.ErvenyessegIdo = P("Érvényes:", "2028.12.18.");
  d.PlakettSzin = P("Plakett:", "Kék");
  d.PotlasOk = P("Pótlás oka:", "Elveszett");
  d.MerDatasErtek = {{"Lambda", "1,01", "Megfelelt"}};
  d.MerDatasStatusz = {{"Kipufogórendszer", "", "Megfelelő"}};
  // The text holds every accented Hungarian vowel, and its CR LF makes the remark two lines, so
  // one value exercises both the code page and a multi-line field.
  d.Megjegyzes = P("Megjegyzés:", "Árvíztűrő tükörfúrógép\r\nMűszeres megjegyzés");
  d.TanusitvanyadoNev = P("Tanúsítványadó:", "Szőlősi Éva");
  d.TanusitvanyadoAzon = P("Azonosító:", "T-77");
  d.FelulvizsgKezdet = P("Felülvizsgálat kezdete:", "2026.12.18. 09:30");
  d.MuszerGyartoVerzio = P("Gyártó/verzió:", "Mérőmű 2.0");
  d.MuszerCrc = P("CRC:", "A1B2");
  d.MuszerAlkalmas = P("Alkalmas:", "Igen");
  d.MuszerJovahagyasiSzam = P("Jóváhagyási szám:", "J-11");
  d.MuszerKffEngedelyszam = P("KFF engedély:", "K-22");
  d.MuszerHitelesitesErvenyes = P("Hitelesítés érvényes:", "2027.06.30.");
  return d;
}

// Adds OBD rows and fault-code lines.
inline void WithObd(TanMainDataType& d, std::vector<std::string> faults) {
  // A reference into the caller's data, so the rows are added to the page already built and its
  // other fields stay as they are.
  TanOBDDataType& o = d.TanOBDData;
  o.ObdVizsgalhato = P("Vizsgálható:", "Igen");
  o.ObdVizsgalt = P("Vizsgált:", "Igen");
  o.ObdVizsgalatTerjedelme = P("Terjedelem:", "Teljes");
  o.LambdaSzondaMeresiMod = P("Szonda:", "Ugrásos");
  o.TechCaption = "OBD mérés";
  o.HibataroloEredmeny = "Hibátlan";
  o.ErrTitle = "Hibakódok";
  o.ErrCaption = "Darab:";
  // The count must be taken before faults is moved into ErrDatas below, as a moved-from vector has
  // no dependable size. Two fault lines give "2".
  o.ErrValue = std::to_string(faults.size());
  o.TechData = {"Mérés", "Gyári", "Tűrés", "Mért", "", "", "Hely", "Eredmény"};
  o.TechDatas = {{"Lambda szonda", "1", "0,1", "1,0", "", "", "B1S1", "Igen"}};
  o.ErrDatas = std::move(faults);
}

inline LambdaMainDataType LambdaData() {
  // The index 0 has no effect here, because TanSysData is not copied; the call serves as a source
  // of the common captions and values.
  const TanMainDataType t = TanData(0);
  LambdaMainDataType d;
  d.TarnNev = t.TarnNev;
  d.TarnCim = t.TarnCim;
  d.Sorszam = t.Sorszam;
  d.VizsgalatiNaploszam = t.VizsgalatiNaploszam;
  d.Rendszam = t.Rendszam;
  d.KmAllas = t.KmAllas;
  d.Gyartmany = t.Gyartmany;
  d.Tipus = t.Tipus;
  d.Kivitel = t.Kivitel;
  d.GyartoKod = t.GyartoKod;
  d.TipusKod = t.TipusKod;
  d.GyartasiEv = t.GyartasiEv;
  d.Hajtoanyag = t.Hajtoanyag;
  d.KornyezetvedelmiOsztalyKod = t.KornyezetvedelmiOsztalyKod;
  d.KivitelKeverekkepzesKod = t.KivitelKeverekkepzesKod;
  d.HasznalatModja = t.HasznalatModja;
  d.Alvazszam = t.Alvazszam;
  d.Uzembesorolas = t.Uzembesorolas;
  d.Jarmufajta = t.Jarmufajta;
  d.Motorkod = t.Motorkod;
  d.ObdRendszer = t.ObdRendszer;
  d.MuszerGyartoVerzio = t.MuszerGyartoVerzio;
  d.MuszerCrc = t.MuszerCrc;
  d.MuszerJovahagyasiSzam = t.MuszerJovahagyasiSzam;
  d.MuszerKffEngedelyszam = t.MuszerKffEngedelyszam;
  d.MuszerHitelesitesErvenyes = t.MuszerHitelesitesErvenyes;
  d.MuszerAlkalmas = t.MuszerAlkalmas;
  d.FelulvizsgVege = P("Felülvizsgálat vége:", "2026.12.18. 10:05");
  d.HitelesitesCompany = {P("Hitelesítő:", "Mérésügyi Hivatal"), P("Cím:", "Budapest"), P("Érvényes:", "2027.01.01."),
                          P("Végezte:", "Kiss Ödön")};
  d.PontossagCompany = {P("Ellenőrző:", "Pontosság Kft."), P("Cím:", "Győr"), P("Érvényes:", "2027.02.02."),
                        P("Végezte:", "Nagy Ágnes")};
  d.MeasureHead = {"Mért adatok táblája", "Érték"};
  d.MeasureDatas = {{"CO", "0,12"}, {"CO2", "14,8"}, {"O2", "0,4"}};
  d.ConstHead = {"Állandók", "fejléc, ami nem látszik"};
  d.ConstDatas = {{"Hcv", "1,7261"}, {"Ocv", "0,0175"}};
  return d;
}

// A band's items on a page with positions relative to the band's top-left corner, which its
// pen-5 left side rule gives (or `top` when given).
struct BandItems {
  // Position of the band's corner on the page. It has already been subtracted from the y of the
  // items, so adding it back gives the place on the page.
  double top = 0;
  std::vector<report::Item> items;

  // Compares the whole text and returns the first match in page order, or null. The pointer leads
  // into items, so it must not be used after this object is gone or items has changed.
  const report::Item* Text(const std::string& text) const {
    for (const report::Item& i : items)
      if (i.kind == report::ItemKind::Text && i.text == text) return &i;
    return nullptr;
  }
  // A vertical line needs no width and some height, while a horizontal one needs just zero height,
  // so a line of zero length counts as horizontal. A negative pen accepts every width. The
  // pointers are valid as long as items is unchanged.
  std::vector<const report::Item*> Lines(bool vertical, int pen = -1) const {
    std::vector<const report::Item*> out;
    for (const report::Item& i : items)
      if (i.kind == report::ItemKind::Line && (vertical ? i.w == 0 && i.h > 0 : i.h == 0) &&
          (pen < 0 || i.penWidth == pen))
        out.push_back(&i);
    return out;
  }
  // A line with these relative measures.
  bool HasLine(double x, double y, double w, double h, int pen) const {
    // The four measures may differ by less than kTol, while the pen width must be equal. With a
    // wanted y of 10, a line at 10.04 matches and one at 10.06 does not.
    for (const report::Item& i : items)
      if (i.kind == report::ItemKind::Line && i.penWidth == pen && std::abs(i.x - x) < kTol &&
          std::abs(i.y - y) < kTol && std::abs(i.w - w) < kTol && std::abs(i.h - h) < kTol)
        return true;
    return false;
  }
};

// Works in two passes, because the corner is known only after all items of the band have been
// seen. The results are copies, so the page keeps its own coordinates.
inline BandItems ItemsOf(const report::Page& page, const std::string& band, double top = -1) {
  BandItems out;
  std::vector<report::Item> raw;
  // Stands for "no side rule found" and is larger than any y on a page, so the first rule replaces
  // it through std::min.
  double side = 1e9;
  for (const report::Item& i : page.items) {
    if (i.band != band) continue;
    raw.push_back(i);
    // If the band printed several side rules on the page, the topmost one gives the corner.
    if (i.kind == report::ItemKind::Line && i.penWidth == 5 && i.w == 0 && std::abs(i.x - kLeftMargin) < kTol)
      side = std::min(side, i.y);
  }
  // A top of 0 or more is taken as given; a negative one asks for the rule. With the rule at y
  // 42.5, an item at 45 ends up at 2.5. Without a rule the corner is 0 and y stays the page's own.
  out.top = top >= 0 ? top : (side < 1e9 ? side : 0);
  for (report::Item i : raw) {
    i.x -= kLeftMargin;
    i.y -= out.top;
    out.items.push_back(i);
  }
  return out;
}

// The document's text as pdftotext reads it back from the written PDF (UTF-8). The PDF is written
// and read under a name of this process first, then kept at `path`: ctest runs a test alone and
// in its whole program at the same time, and both write the same file.
inline std::string PdfText(const report::Document& doc, const std::string& path) {
  const std::string own = path + "." + std::to_string(::getpid());
  if (!report::SavePdf(doc, own)) return "<no pdf>";
  std::string text;
  // The final "-" sends the text to standard output, where RunCapturing collects it. The -layout
  // option keeps words of one printed line together, which the phrase searches rely on.
  const int read = qeltest::RunCapturing("/usr/bin/pdftotext", {"-enc", "UTF-8", "-layout", own, "-"}, text);
  // Renamed before the result is checked, so the PDF is kept for inspection even if reading it
  // failed. The markers returned on failure contain none of the expected texts, so the caller's
  // search fails and can print the marker.
  std::rename(own.c_str(), path.c_str());
  if (read != 0) return "<pdftotext>";
  return text;
}

// The tests' literals are in the system code page, 1250, while PdfText answers in UTF-8; comparing
// them unconverted would fail on every accented letter.
inline std::string Utf8(const std::string& system) { return win1250::ToUtf8(system); }

}  // namespace reporttest
