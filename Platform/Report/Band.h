// Bands of a report: horizontal strips across the printable width that the layout prints by
// their kind (title, page header and footer, column header, detail, sub-detail, group header and
// footer, summary, child), each holding its elements, with a height set at run time, frames per
// side and events before and after it prints.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Report/Font.h"
#include "Report/Printables.h"

namespace report {

class DataSource;
class Report;

enum class BandType {
  Title,         // once, on the first page below the page header
  PageHeader,    // at the top of every page (the first one as the report's option says)
  ColumnHeader,  // below the page header (and title) on every page
  Detail,        // once per record of the report's data set
  SubDetail,     // once per record of its own data set, for every record of its master
  GroupHeader,   // a group's header, or the header of a sub-detail
  GroupFooter,   // a group's footer, or the footer of a sub-detail
  Summary,       // once, after the last record
  PageFooter,    // at the foot of every page (the last one as the report's option says)
  Child,         // right after its parent band whenever that prints
};

struct Frame {
  bool top = false;
  bool bottom = false;
  bool left = false;
  bool right = false;
  int width = 1;  // pen units, as shape pens
  Color color = clBlack;
};

class Band {
public:
  using BeforePrintEvent = std::function<void(Band& band, bool& printBand)>;
  using AfterPrintEvent = std::function<void(Band& band, bool printed)>;

  Band(Report* report, BandType type, std::string name);
  virtual ~Band();
  Band(const Band&) = delete;
  Band& operator=(const Band&) = delete;

  Report* Parent() const { return report_; }
  BandType Type() const { return type_; }
  const std::string& Name() const { return name_; }

  // Bands span the printable width of their report.
  double Width() const;
  double Height() const { return height_; }
  void SetHeight(double mm) { height_ = mm < 0 ? 0 : mm; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  Frame& GetFrame() { return frame_; }
  const Frame& GetFrame() const { return frame_; }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // Starts a new page before the band prints, unless nothing has printed on the page yet.
  bool ForceNewPage() const { return forceNewPage_; }
  void SetForceNewPage(bool on) { forceNewPage_ = on; }
  // Prints at the foot of the free space of the page.
  bool AlignToBottom() const { return alignToBottom_; }
  void SetAlignToBottom(bool on) { alignToBottom_ = on; }
  // Kept on one page together with this band (its height is asked for as well).
  Band* LinkBand() const { return linkBand_; }
  void SetLinkBand(Band* band) { linkBand_ = band; }
  Band* ChildBand() const { return child_; }

  BeforePrintEvent BeforePrint;
  AfterPrintEvent AfterPrint;

  // Adds an element of the label family or a shape; texts start with the report's font.
  template <class T>
  T* Add(const std::string& name = {}) {
    static_assert(std::is_base_of_v<Element, T>);
    auto owned = std::make_unique<T>(this);
    T* raw = owned.get();
    raw->SetName(name);
    InitElement(raw);
    elements_.push_back(std::move(owned));
    return raw;
  }
  // Shorthands for the common elements.
  Label* AddLabel(double left, double top, const std::string& caption, const std::string& name = {});
  DBText* AddDBText(double left, double top, DataSource* ds, const std::string& field, const std::string& name = {});
  Shape* AddHLine(double left, double top, double width, int penWidth, const std::string& name = {});
  Shape* AddVLine(double left, double top, double height, int penWidth, const std::string& name = {});
  Shape* AddRect(double left, double top, double width, double height, int penWidth, const std::string& name = {});

  const std::vector<std::unique_ptr<Element>>& Elements() const { return elements_; }
  // The first element of that name; null when there is none.
  Element* FindElement(const std::string& name) const;
  // Drops every element, so a derived form can lay the band out anew.
  void ClearElements() { elements_.clear(); }

private:
  friend class Report;
  void InitElement(Element* element);

  Report* report_;
  BandType type_;
  std::string name_;
  double height_ = 10.0;
  bool enabled_ = true;
  Frame frame_;
  Color color_ = clWhite;
  bool forceNewPage_ = false;
  bool alignToBottom_ = false;
  Band* linkBand_ = nullptr;
  Band* child_ = nullptr;
  std::vector<std::unique_ptr<Element>> elements_;
};

class SubDetailBand;

// A group header: a new group starts wherever the expression's value changes from one record of
// its master to the next. Its footer prints after the group's last record.
class GroupBand : public Band {
public:
  using Expression = std::function<std::string()>;
  GroupBand(Report* report, std::string name) : Band(report, BandType::GroupHeader, std::move(name)) {}

  void SetExpression(Expression expr) { expr_ = std::move(expr); }
  // The group value is the text of a field of the data set.
  void SetExpressionField(const DataSource* ds, const std::string& field);
  std::string Value() const { return expr_ ? expr_() : std::string(); }
  Band* FooterBand() const { return footer_; }
  void SetFooterBand(Band* band) { footer_ = band; }
  // Prints again at the top of each new page the group runs on to.
  bool ReprintOnNewPage() const { return reprint_; }
  void SetReprintOnNewPage(bool on) { reprint_ = on; }
  // The sub-detail whose records the group follows; null for the report's own records.
  SubDetailBand* Master() const { return master_; }
  void SetMaster(SubDetailBand* master) { master_ = master; }

private:
  Expression expr_;
  Band* footer_ = nullptr;
  bool reprint_ = false;
  SubDetailBand* master_ = nullptr;
};

// Prints once per record of its own data set, for every record of its master. Without records
// it prints (header, itself once, footer) only when it prints if empty.
class SubDetailBand : public Band {
public:
  SubDetailBand(Report* report, std::string name) : Band(report, BandType::SubDetail, std::move(name)) {}

  DataSource* DataSet() const { return dataSet_; }
  void SetDataSet(DataSource* ds) { dataSet_ = ds; }
  Band* HeaderBand() const { return header_; }
  void SetHeaderBand(Band* band) { header_ = band; }
  Band* FooterBand() const { return footer_; }
  void SetFooterBand(Band* band) { footer_ = band; }
  bool PrintIfEmpty() const { return printIfEmpty_; }
  void SetPrintIfEmpty(bool on) { printIfEmpty_ = on; }
  // Null: the report itself is the master.
  SubDetailBand* Master() const { return master_; }
  void SetMaster(SubDetailBand* master) { master_ = master; }

private:
  DataSource* dataSet_ = nullptr;
  Band* header_ = nullptr;
  Band* footer_ = nullptr;
  bool printIfEmpty_ = true;
  SubDetailBand* master_ = nullptr;
};

}  // namespace report
