// What the clerk waits for after the data of a certificate page is gathered: the report built from
// the print data, laid out and written to PDF, against drawing the same laid-out items straight
// onto a PDF page with a painter (the writer's and the fonts' own cost), in one run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <QApplication>
#include <QBuffer>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "BenchRatios.h"
#include "Report/Font.h"
#include "Report/Render.h"
#include "Win/CodePage.h"
#include "qr_TanPrintView.h"

namespace {

// A full page: every pair filled, OBD rows with fault codes, evaluation rows and a long remark.
// clang-format off
TanMainDataType FullPage() {
  TanMainDataType d;
  d.TanSysData.Tan = 3;
  d.TanTipusCaption = "Környezetvédelmi tanúsítvány";
  CaptionValue* pairs[] = {&d.TarnNev, &d.TarnCim, &d.Sorszam, &d.VizsgalatiNaploszam, &d.Rendszam, &d.KmAllas,
                           &d.Gyartmany, &d.Tipus, &d.Kivitel, &d.GyartoKod, &d.TipusKod, &d.GyartasiEv,
                           &d.Hajtoanyag, &d.KornyezetvedelmiOsztalyKod, &d.KivitelKeverekkepzesKod,
                           &d.HasznalatModja, &d.Alvazszam, &d.Uzembesorolas, &d.Jarmufajta, &d.Motorkod,
                           &d.ObdRendszer, &d.IgazololapSzam, &d.PlakettSzin, &d.ErvenyessegIdo, &d.FelulvizsgKezdet,
                           &d.TanusitvanyadoNev, &d.TanusitvanyadoAzon, &d.MuszerGyartoVerzio, &d.MuszerCrc,
                           &d.MuszerJovahagyasiSzam, &d.MuszerKffEngedelyszam, &d.MuszerHitelesitesErvenyes,
                           &d.MuszerAlkalmas, &d.TanSysData.Adatbazis, &d.TanSysData.Verzioszam,
                           &d.TanSysData.GkAzonositoSzam, &d.TanOBDData.ObdVizsgalhato, &d.TanOBDData.ObdVizsgalt,
                           &d.TanOBDData.ObdVizsgalatTerjedelme, &d.TanOBDData.LambdaSzondaMeresiMod};
  for (CaptionValue* p : pairs) *p = {"Megnevezés:", "Érték 123"};
  d.TechData = {"Mérés", "Gyári érték", "Tűrés", "Mért érték", "", "", "", "Eredmény"};
  for (int i = 0; i < 5; ++i) d.TechDatas.push_back({"Mérés " + std::to_string(i), "0,3", "0,2", "0,12", "", "", "", "Igen"});
  TanOBDDataType& o = d.TanOBDData;
  o.TechCaption = "OBD mérés";
  o.ErrTitle = "Hibakódok";
  o.TechData = {"Mérés", "Gyári", "Tűrés", "Mért", "", "", "Hely", "Eredmény"};
  for (int i = 0; i < 2; ++i) o.TechDatas.push_back({"Szonda " + std::to_string(i), "1", "0,1", "1,0", "", "", "B1S1", "Igen"});
  o.ErrDatas = {"P0100 Légtömegmérő", "P0171 Szegény keverék"};
  for (int i = 0; i < 2; ++i) d.MerDatasErtek.push_back({"Érték " + std::to_string(i), "1,01", "Megfelelt"});
  for (int i = 0; i < 3; ++i) d.MerDatasStatusz.push_back({"Szemrevételezés " + std::to_string(i), "", "Megfelelő"});
  d.Megjegyzes = {"Megjegyzés:", std::string(90, 'x') + "\r\nÁrvíztűrő tükörfúrógép"};
  return d;
}
// clang-format on

const std::string kPdf = "/tmp/ormidexprint_bench.pdf";

void BM_CertificatePagePdf(benchmark::State& state) {
  const TanMainDataType data = FullPage();
  for (auto _ : state) {
    TqrTanPrintView report;
    report.SetTanData(data);
    const report::Document& doc = report.Prepare();
    if (doc.PageCount() != 1) state.SkipWithError(("pages: " + std::to_string(doc.PageCount())).c_str());
    if (!report::SavePdf(doc, kPdf)) state.SkipWithError("no PDF written");
  }
}

// The same laid-out items drawn one by one with a painter onto a PDF page in memory.
void BM_RawPainterPdf(benchmark::State& state) {
  TqrTanPrintView report;
  report.SetTanData(FullPage());
  const report::Page page = report.Prepare().pages.at(0);
  for (auto _ : state) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    const double dpm = writer.resolution() / 25.4;
    for (const report::Item& i : page.items) {
      if (i.kind == report::ItemKind::Text) {
        painter.setFont(report::ToQFont(i.font));
        painter.drawText(QRectF(i.x * dpm, i.y * dpm, i.w * dpm, i.h * dpm), Qt::TextDontClip,
                         QString::fromUtf8(win1250::ToUtf8(i.text).c_str()));
      } else {
        QPen pen(Qt::black);
        pen.setWidthF(report::PenWidthMm(i.penWidth) * dpm);
        painter.setPen(pen);
        painter.drawLine(QPointF(i.x * dpm, i.y * dpm), QPointF((i.x + i.w) * dpm, (i.y + i.h) * dpm));
      }
    }
    painter.end();
    benchmark::DoNotOptimize(buffer.data().size());
  }
}

BENCHMARK(BM_CertificatePagePdf)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(20));
BENCHMARK(BM_RawPainterPdf)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(20));

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return qeltest::RunWithRatios(argc, argv, {{"BM_CertificatePagePdf", "BM_RawPainterPdf", 0}});
}
