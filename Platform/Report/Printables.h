// What a band prints: labels, data-bound texts, system data, computed texts, memos, rich text and
// shapes. Positions and sizes are millimetres from the band's top-left corner; every element can
// be switched off and moved until the report is laid out.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "Report/Font.h"
#include "Report/PageModel.h"

namespace report {

class Band;
class DataSource;
class Report;

// What a text is printed with: the page it lands on and the facts of the run.
struct PrintContext {
  int page = 0;
  int pageCount = 0;  // known only to texts that wait for the end of the layout
  int detailNo = 0;   // 1-based number of the current master record
  std::time_t now = 0;
  const Report* report = nullptr;
};

class Element {
public:
  explicit Element(Band* parent) : parent_(parent) {}
  virtual ~Element() = default;
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  Band* Parent() const { return parent_; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }

  virtual double Left() const { return left_; }
  double Top() const { return top_; }
  virtual double Width() const { return width_; }
  virtual double Height() const { return height_; }
  void SetLeft(double v) { left_ = v; }
  void SetTop(double v) { top_ = v; }
  void SetWidth(double v) { width_ = v < 0 ? 0 : v; }
  void SetHeight(double v) { height_ = v < 0 ? 0 : v; }
  void SetBounds(double left, double top, double width, double height);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }

protected:
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;

private:
  Band* parent_;
  std::string name_;
  bool enabled_ = true;
};

// The label family. A text with auto size takes the width of its text and keeps the edge its
// alignment names (left edge, right edge left + width, or centre); one with auto stretch grows
// downwards with its wrapped lines and makes its band grow; word wrap breaks at blanks within the
// width and at line breaks.
class CustomText : public Element {
public:
  explicit CustomText(Band* parent);

  Font& GetFont() { return font_; }
  const Font& GetFont() const { return font_; }
  void SetFont(const Font& font) { font_ = font; }
  Alignment GetAlignment() const { return align_; }
  void SetAlignment(Alignment a) { align_ = a; }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on) { autoSize_ = on; }
  bool AutoStretch() const { return autoStretch_; }
  void SetAutoStretch(bool on) { autoStretch_ = on; }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool on) { wordWrap_ = on; }
  // A non-transparent text fills its box with its colour before printing.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on) { transparent_ = on; }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }

  // The text as it prints in the given context.
  virtual std::string Text(const PrintContext& ctx) const = 0;
  // The text the element shows while the report is built (what auto size measures then).
  virtual std::string DesignText() const = 0;
  // Texts that need the page count are filled in once the layout has counted the pages.
  virtual bool NeedsPageCount() const { return false; }

protected:
  // The context of a build-time text: page 1 of 1, first detail, the report's clock.
  PrintContext DesignContext() const;

public:
  double Left() const override;
  double Width() const override;
  double Height() const override;
  // Left edge and width of a box that auto-sizes to `text`.
  double LeftFor(const std::string& text) const;
  double WidthFor(const std::string& text) const;

private:
  Font font_;
  Alignment align_ = Alignment::Left;
  bool autoSize_ = true;
  bool autoStretch_ = false;
  bool wordWrap_ = false;
  bool transparent_ = false;
  Color color_ = clWhite;
};

class Label : public CustomText {
public:
  using CustomText::CustomText;
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }
  std::string Text(const PrintContext&) const override { return caption_; }
  std::string DesignText() const override { return caption_; }

private:
  std::string caption_;
};

class DBText : public CustomText {
public:
  using CustomText::CustomText;
  DataSource* DataSet() const { return dataSet_; }
  void SetDataSet(DataSource* ds) { dataSet_ = ds; }
  const std::string& DataField() const { return field_; }
  void SetDataField(const std::string& field) { field_ = field; }
  std::string Text(const PrintContext&) const override;
  std::string DesignText() const override;

private:
  DataSource* dataSet_ = nullptr;
  std::string field_;
};

enum class SysDataType { PageNumber, PageCount, Date, Time, DateTime, ReportTitle, DetailNumber };

// System data after an optional fixed text. Dates print "yyyy.mm.dd.", times "hh:mm:ss", local.
class SysData : public CustomText {
public:
  using CustomText::CustomText;
  SysDataType Data() const { return data_; }
  void SetData(SysDataType data) { data_ = data; }
  const std::string& FixedText() const { return text_; }
  void SetFixedText(const std::string& text) { text_ = text; }
  std::string Text(const PrintContext& ctx) const override;
  std::string DesignText() const override;
  bool NeedsPageCount() const override { return data_ == SysDataType::PageCount; }

private:
  SysDataType data_ = SysDataType::PageNumber;
  std::string text_;
};

// A text computed when it prints: sums, "page n of m", composed values.
class ExprText : public CustomText {
public:
  using Expression = std::function<std::string(const PrintContext&)>;
  using CustomText::CustomText;
  void SetExpression(Expression expr, bool needsPageCount = false);
  std::string Text(const PrintContext& ctx) const override { return expr_ ? expr_(ctx) : std::string(); }
  std::string DesignText() const override;
  bool NeedsPageCount() const override { return needsPageCount_; }

private:
  Expression expr_;
  bool needsPageCount_ = false;
};

// Lines of text; wraps within its width, stretches its band and flows on over further pages.
class Memo : public CustomText {
public:
  explicit Memo(Band* parent);
  const std::vector<std::string>& Lines() const { return lines_; }
  void SetLines(std::vector<std::string> lines) { lines_ = std::move(lines); }
  void AddLine(const std::string& line) { lines_.push_back(line); }
  // Every CR LF, CR or LF starts a new line.
  void SetText(const std::string& text);
  std::string Text(const PrintContext&) const override;
  std::string DesignText() const override;

private:
  std::vector<std::string> lines_;
};

// A paragraph of runs in their own fonts (bold runs within plain text), wrapped within its width.
class RichText : public Element {
public:
  struct Run {
    std::string text;
    Font font;
  };
  explicit RichText(Band* parent);

  Font& GetFont() { return font_; }
  void SetFont(const Font& font) { font_ = font; }
  void Clear() { runs_.clear(); }
  // A run in the element's font, or in it with bold set.
  void AddRun(const std::string& text, bool bold = false);
  void AddRun(const std::string& text, const Font& font);
  const std::vector<Run>& Runs() const { return runs_; }
  std::string PlainText() const;
  // Changes the font of the characters [from, from + count) of the plain text, splitting runs
  // where the range starts and ends; the rest keeps its fonts.
  void ApplyFont(size_t from, size_t count, const std::function<void(Font&)>& change);
  bool AutoStretch() const { return autoStretch_; }
  void SetAutoStretch(bool on) { autoStretch_ = on; }
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on) { transparent_ = on; }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }

private:
  Font font_;
  std::vector<Run> runs_;
  bool autoStretch_ = false;
  bool transparent_ = true;
  Color color_ = clWhite;
};

enum class ShapeType { Rectangle, HorzLine, VertLine };

// A line across the middle of its box, or a rectangle. Pen widths are in pen units (PenWidthMm).
class Shape : public Element {
public:
  explicit Shape(Band* parent) : Element(parent) {}
  ShapeType GetShape() const { return shape_; }
  void SetShape(ShapeType s) { shape_ = s; }
  int PenWidth() const { return penWidth_; }
  void SetPenWidth(int w) { penWidth_ = w < 0 ? 0 : w; }
  Color PenColor() const { return penColor_; }
  void SetPenColor(Color c) { penColor_ = c; }
  // Rectangles only: a solid brush fills the box.
  bool Filled() const { return filled_; }
  void SetFilled(bool on) { filled_ = on; }
  Color BrushColor() const { return brushColor_; }
  void SetBrushColor(Color c) { brushColor_ = c; }
  // Vertical lines only: the line runs down to the band's foot, however far its stretching texts
  // make the band grow (a table's column rule).
  bool ReachesBandFoot() const { return toFoot_; }
  void SetReachesBandFoot(bool on) { toFoot_ = on; }

private:
  ShapeType shape_ = ShapeType::Rectangle;
  bool toFoot_ = false;
  int penWidth_ = 1;
  Color penColor_ = clBlack;
  bool filled_ = false;
  Color brushColor_ = clWhite;
};

}  // namespace report
