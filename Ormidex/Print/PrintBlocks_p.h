// The blocks the certificate page and the lambda check print alike: the title block, the vehicle
// identification grid and the instrument rows of the signature block. Both reports lay them out
// through these (the title and vehicle blocks through their base TqrBlocksView), so the two
// printouts cannot drift apart.
#pragma once

#include <functional>
#include <string>

#include "QelReports/qr_TabBase.h"
#include "TanPrintData.h"
#include "qr_BlocksView.h"

namespace printblocks {

// The printout frame's geometry in millimetres: content width, rule gap, text line.
struct Geometry {
  long double W;
  long double g;
  long double h;
};

// A caption and its value; with a width the pair keeps to its one line inside it (a longer value
// is set smaller there, not wrapped into the row below).
inline report::Label* Pair(TqrTabBase& r, long double x, long double y, const CaptionValue& pair,
                           long double width = 0) {
  report::Label* value = r.CreateCaptionedLabel(x, y, pair.first, pair.second, "", width, 0);
  if (width > 0) value->SetWordWrap(false);
  return value;
}

inline void HLine(TqrTabBase& r, long double x, long double y, long double length, int pen,
                  const std::string& name = {}) {
  r.CreateHLine(x, y, length, pen, report::clBlack, name);
}

inline void VLine(TqrTabBase& r, long double x, long double y, long double length, int pen,
                  const std::string& name = {}) {
  r.CreateVLine(x, y, length, pen, report::clBlack, name);
}

inline void SetHeight(TqrTabBase& r, long double height) { r.m_Band->SetHeight(static_cast<double>(height)); }

// Station name and address of the title block's left cell; answers the y below it.
template <class Data>
long double HeadLeft(TqrTabBase& r, const Geometry& geo, const Data& d, long double top, long double left) {
  long double y = top + 2.0L + geo.g;
  Pair(r, left + 2.0L, y, d.TarnNev);
  y += 6.0L;
  Pair(r, left + 2.0L, y, d.TarnCim);
  return y + 6.0L + geo.g;
}

// Serial number, a rule across the cell and the inspection log number; answers the y below it.
template <class Data>
long double HeadRight(TqrTabBase& r, const Geometry& geo, const Data& d, long double top, long double left,
                      long double width) {
  long double y = top + geo.g;
  Pair(r, left + 2.0L, y, d.Sorszam);
  y += 4.0L + geo.g;
  HLine(r, left, y, width, 1);
  y += geo.g;
  r.CreateLabel(left + 2.0L, y, d.VizsgalatiNaploszam.first, "", 0, report::Alignment::Left, 0);
  y += 4.0L;
  r.CreateLabel(left + 4.0L, y, d.VizsgalatiNaploszam.second, ",,fsBold", 0, report::Alignment::Left, 0);
  return y + 4.0L + geo.g;
}

using CellBuilder = std::function<long double(long double top, long double left, long double width)>;

// The title block on the current band, whose height it sets.
inline void Head(TqrTabBase& r, const Geometry& geo, const std::string& title, const char* decree,
                 const CellBuilder& left, const CellBuilder& right) {
  constexpr long double kSplit = 135.0L;
  long double y = 1.1L;
  r.CreateLabel(2.0L, y, title, ",,fsBold", geo.W - 4.0L, report::Alignment::Center, 0);
  y += geo.h;
  // The decree line is centred over the full width from 2 mm, so it sits 2 mm right of the title.
  r.CreateLabel(2.0L, y, decree, "", geo.W, report::Alignment::Center, 0);
  y += geo.h + geo.g;
  HLine(r, 0, y, geo.W, 3);
  const long double top = y;
  const long double yl = left(top, 0.0L, kSplit);
  const long double yr = right(top, kSplit, geo.W - kSplit);
  y = (yl >= yr ? yl : yr) + geo.g;
  VLine(r, kSplit, top, y - top, 3);
  HLine(r, 0, y, geo.W, 3);
  y += geo.g;
  HLine(r, 0, 0, geo.W, 5);
  SetHeight(r, y);
}

// The vehicle identification grid on the current band, whose height it sets; with obdCell the
// heading row carries the OBD system beside the heading.
template <class Data>
void CarBlock(TqrTabBase& r, const Geometry& geo, const Data& d, bool obdCell) {
  const long double W = geo.W;
  const long double H = W * 0.5L;
  const long double box = 4 * geo.h;
  r.CreateLabel(2.0L, 0, "Gépkocsi azonosító adatok", ",,fsBold", 0, report::Alignment::Left, 0);
  long double y = geo.h + geo.g;
  if (obdCell) {
    Pair(r, H + 2.0L, 0, d.ObdRendszer);
    VLine(r, H, 0, y, 3);
    HLine(r, 0, y, H, 3);
    HLine(r, H, y, W - H, 1);
  } else {
    HLine(r, 0, y, W, 3);
  }
  const long double top = y;
  y += geo.g;
  const CaptionValue* rows[6][2] = {{&d.Rendszam, &d.KornyezetvedelmiOsztalyKod},
                                    {&d.KmAllas, &d.GyartasiEv},
                                    {&d.Gyartmany, &d.GyartoKod},
                                    {&d.Tipus, &d.TipusKod},
                                    {&d.Kivitel, &d.KivitelKeverekkepzesKod},
                                    {&d.HasznalatModja, &d.Hajtoanyag}};
  for (const auto& row : rows) {
    Pair(r, 2.0L, y, *row[0]);
    Pair(r, H + 2.0L, y, *row[1]);
    y += geo.h + geo.g;
    HLine(r, 0, y, W, 1);
    y += geo.g;
  }
  // The engine code's box reaches over the rule below it into the next row, as on the form.
  Pair(r, 2.0L, y, d.Alvazszam);
  r.CreateCaptionedLabel(H + 2.0L, y, d.Motorkod.first, d.Motorkod.second, "", W - H - 4.0L, box);
  y += geo.h + geo.g;
  HLine(r, 0, y, W, 1);
  y += geo.g;
  r.CreateCaptionedLabel(2.0L, y, d.Uzembesorolas.first, d.Uzembesorolas.second, "", H - 4.0L, box, "ELSO");
  r.CreateCaptionedLabel(H + 2.0L, y, d.Jarmufajta.first, d.Jarmufajta.second, "", W - H - 4.0L, box);
  y += box + geo.g;
  VLine(r, H, top, y - top, 1);
  HLine(r, 0, y, W, 3);
  y += geo.g;
  SetHeight(r, y);
}

// "Felülvizsgáló műszer:" and the two rows of instrument data from y; answers the y of the rule
// under them, whose column rules are drawn.
template <class Data>
long double InstrumentRows(TqrTabBase& r, const Geometry& geo, const Data& d, long double y) {
  r.CreateLabel(2.0L, y, "Felülvizsgáló műszer:", ",,fsBold", 0, report::Alignment::Left, 0);
  y += geo.h + geo.g;
  HLine(r, 0, y, geo.W, 1);
  const long double top = y;
  y += geo.g;
  // Each pair inside its cell between the column rules.
  const long double cell = 56.0L, last = geo.W - 124.0L;
  Pair(r, 2.0L, y, d.MuszerGyartoVerzio, cell);
  Pair(r, 62.0L, y, d.MuszerCrc, cell);
  Pair(r, 122.0L, y, d.MuszerAlkalmas, last);
  y += geo.h + geo.g;
  HLine(r, 0, y, geo.W, 1);
  y += geo.g;
  Pair(r, 2.0L, y, d.MuszerJovahagyasiSzam, cell);
  Pair(r, 62.0L, y, d.MuszerKffEngedelyszam, cell);
  Pair(r, 122.0L, y, d.MuszerHitelesitesErvenyes, last);
  y += geo.h + geo.g;
  VLine(r, 60.0L, top, y - top, 1);
  VLine(r, 120.0L, top, y - top, 1);
  return y;
}

// Two vertical pen-5 rules at the printable area's edges over the band's height.
inline void SideRules(TqrTabBase& r, long double width) {
  const long double height = r.m_Band->Height();
  VLine(r, 0, 0, height, 5);
  VLine(r, width, 0, height, 5);
}

}  // namespace printblocks

// The shared blocks' members, laid out through the functions above.
template <class Data>
long double TqrBlocksView<Data>::BuildHeadLeft(long double top, long double left, long double) {
  return printblocks::HeadLeft(*this, {m_ContentWidth, m_RowGap, m_TextHeight}, m_BlockData, top, left);
}

template <class Data>
long double TqrBlocksView<Data>::BuildHeadRight(long double top, long double left, long double width) {
  return printblocks::HeadRight(*this, {m_ContentWidth, m_RowGap, m_TextHeight}, m_BlockData, top, left, width);
}

template <class Data>
void TqrBlocksView<Data>::BuildTitleBlock(const std::string& title, const char* decree) {
  printblocks::Head(
      *this, {m_ContentWidth, m_RowGap, m_TextHeight}, title, decree,
      [this](long double t, long double l, long double w) { return BuildHeadLeft(t, l, w); },
      [this](long double t, long double l, long double w) { return BuildHeadRight(t, l, w); });
}

template <class Data>
void TqrBlocksView<Data>::BuildCarBlock(bool obdCell) {
  printblocks::CarBlock(*this, {m_ContentWidth, m_RowGap, m_TextHeight}, m_BlockData, obdCell);
}
