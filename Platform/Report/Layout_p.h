// The layout of a report into pages: bands in the order their kinds and links give, pagination
// with page headers and footers, stretching texts that flow over pages, and the texts that wait
// for the page count.
#pragma once

#include <vector>

#include "Report/PageModel.h"
#include "Report/Printables.h"

namespace report {

class Band;
class DataSource;
class GroupBand;
class Report;
class SubDetailBand;

class Layout {
public:
  explicit Layout(Report& report);
  Document Run();

private:
  // Items of a band relative to its top-left corner; a piece prints whole on one page.
  struct Piece {
    double top = 0;
    double height = 0;
    std::vector<Item> items;
    std::vector<const CustomText*> sources;  // per item: the element when its text waits for the page count
  };
  struct Measured {
    double height = 0;
    std::vector<Piece> fixed;    // prints on the band's first page
    std::vector<Piece> flow;     // stretching lines, may continue on the next pages
    std::vector<size_t> toFoot;  // fixed pieces of lines that run down to the band's foot
  };

  Measured Measure(const Band& band);
  void MeasureText(const CustomText& text, Measured& m);
  void MeasureRich(const RichText& rich, Measured& m);
  void MeasureShape(const Shape& shape, Measured& m);

  bool PrintBand(Band* band);
  void PrintStatic(Band* band, bool atFoot);
  void PlaceWhole(const Band& band, const Measured& m);
  void PlaceSplit(const Band& band, const Measured& m);
  void Place(const Band& band, const std::vector<const Piece*>& pieces, double offset, double chunkHeight);
  void Emit(Item item, const CustomText* source);

  void NewPage();
  void EndPage(bool last);
  double BottomLimit() const;

  void RunRecords(DataSource* ds, int count, Band* detail, SubDetailBand* master, bool reportLevel);
  void RunSubDetail(SubDetailBand* sub);
  std::vector<GroupBand*> GroupsOf(const SubDetailBand* master) const;
  std::vector<SubDetailBand*> SubsOf(const SubDetailBand* master) const;
  void ResolveDeferred();

  struct Deferred {
    size_t page;
    size_t item;
    const CustomText* source;
    double originX;
    PrintContext ctx;
  };

  Report& r_;
  Document doc_;
  PrintContext ctx_;
  double y_ = 0;
  double freshSpace_ = 0;
  bool bodyUsed_ = false;
  std::vector<GroupBand*> openGroups_;
  std::vector<Deferred> deferred_;
};

}  // namespace report
