// Elements of bands: the label family's sizing rules, the texts of data-bound and system elements,
// memos and rich text.
#include "Report/Printables.h"

#include <algorithm>

#include "Report/RecordTable.h"
#include "Report/Report.h"

namespace report {

namespace {

std::string TwoDigits(int v) {
  std::string s(2, '0');
  s[0] = static_cast<char>('0' + (v / 10) % 10);
  s[1] = static_cast<char>('0' + v % 10);
  return s;
}

std::string Number(int v) { return std::to_string(v); }

}  // namespace

void Element::SetBounds(double left, double top, double width, double height) {
  SetLeft(left);
  SetTop(top);
  SetWidth(width);
  SetHeight(height);
}

CustomText::CustomText(Band* parent) : Element(parent) {}

// An auto-sized text keeps the edge its alignment names and grows from there. With left 10, width
// 50 and a text 20 wide, the result is 40 for right, 25 for centre and 10 for left.
double CustomText::LeftFor(const std::string& text) const {
  if (!autoSize_) return left_;
  const double w = TextWidthMm(font_, text);
  switch (align_) {
    case Alignment::Right: return left_ + width_ - w;
    case Alignment::Center: return left_ + (width_ - w) / 2.0;
    case Alignment::Left: break;
  }
  return left_;
}

double CustomText::WidthFor(const std::string& text) const { return autoSize_ ? TextWidthMm(font_, text) : width_; }

double CustomText::Left() const { return LeftFor(DesignText()); }

double CustomText::Width() const { return WidthFor(DesignText()); }

double CustomText::Height() const {
  // A height that was set wins even with auto-size; only without one does a single line of the
  // font decide.
  if (autoSize_ && height_ <= 0) return LineHeightMm(font_);
  return height_;
}

std::string DBText::Text(const PrintContext&) const { return dataSet_ ? dataSet_->FieldText(field_) : std::string(); }

std::string DBText::DesignText() const {
  // With no current record the field's name is shown, so the element still has a width to measure.
  if (dataSet_ && dataSet_->RecNo() >= 0) return dataSet_->FieldText(field_);
  return field_;
}

std::string SysData::Text(const PrintContext& ctx) const {
  std::string value;
  switch (data_) {
    case SysDataType::PageNumber: value = Number(ctx.page); break;
    case SysDataType::PageCount: value = Number(ctx.pageCount); break;
    case SysDataType::DetailNumber: value = Number(ctx.detailNo); break;
    case SysDataType::ReportTitle: value = ctx.report ? ctx.report->ReportTitle() : std::string(); break;
    case SysDataType::Date:
    case SysDataType::Time:
    case SysDataType::DateTime: {
      std::tm tm{};
      const std::time_t t = ctx.now;
      localtime_r(&t, &tm);
      // The tm struct counts years from 1900 and months from 0, hence the two corrections.
      const std::string date =
          Number(tm.tm_year + 1900) + "." + TwoDigits(tm.tm_mon + 1) + "." + TwoDigits(tm.tm_mday) + ".";
      const std::string time = TwoDigits(tm.tm_hour) + ":" + TwoDigits(tm.tm_min) + ":" + TwoDigits(tm.tm_sec);
      value = data_ == SysDataType::Date ? date : data_ == SysDataType::Time ? time : date + " " + time;
      break;
    }
  }
  // text_ serves as a prefix: "Page " with page 3 gives "Page 3".
  return text_ + value;
}

PrintContext CustomText::DesignContext() const {
  PrintContext ctx;
  ctx.page = 1;
  ctx.pageCount = 1;
  ctx.detailNo = 1;
  // An element without a band has no report; the title is then empty and the time is 0.
  ctx.report = Parent() ? Parent()->Parent() : nullptr;
  ctx.now = ctx.report ? ctx.report->Now() : 0;
  return ctx;
}

std::string SysData::DesignText() const { return Text(DesignContext()); }

void ExprText::SetExpression(Expression expr, bool needsPageCount) {
  expr_ = std::move(expr);
  needsPageCount_ = needsPageCount;
}

std::string ExprText::DesignText() const { return Text(DesignContext()); }

Memo::Memo(Band* parent) : CustomText(parent) {
  SetAutoSize(false);
  SetWordWrap(true);
}

// Splits at CR, LF or CR LF. "a", CR LF, CR LF, "b" gives the three lines "a", "" and "b", so
// blank lines inside the text survive.
void Memo::SetText(const std::string& text) {
  // As a string list takes a text: a closing line break adds no empty last line.
  lines_.clear();
  std::string line;
  bool afterBreak = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines_.push_back(line);
      line.clear();
      afterBreak = true;
      // Skips the LF of a CR LF pair, which would otherwise count as a second break and add an
      // empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
      afterBreak = false;
    }
  }
  if (!text.empty() && !afterBreak) lines_.push_back(line);
}

std::string Memo::Text(const PrintContext&) const { return DesignText(); }

// Joins with CR LF whatever breaks SetText was given, and puts none after the last line.
std::string Memo::DesignText() const {
  std::string all;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i) all += "\r\n";
    all += lines_[i];
  }
  return all;
}

RichText::RichText(Band* parent) : Element(parent) {}

void RichText::AddRun(const std::string& text, bool bold) {
  // Takes a copy of the element's font as it is now, so later changes to font_ do not reach this
  // run.
  Font f = font_;
  f.bold = bold;
  runs_.push_back(Run{text, f});
}

void RichText::AddRun(const std::string& text, const Font& font) { runs_.push_back(Run{text, font}); }

// Changes the font of count bytes starting at from, counted over all runs together, by splitting
// the runs at the borders. For one run "abcdef" with from 2 and count 3, the result is "ab", "cde"
// with the changed font, and "f".
void RichText::ApplyFont(size_t from, size_t count, const std::function<void(Font&)>& change) {
  std::vector<Run> result;
  size_t at = 0;
  const size_t end = from + count;
  for (Run& run : runs_) {
    const size_t runEnd = at + run.text.size();
    // The part of this run inside the range, in whole-text positions; a >= b means they do not
    // overlap.
    const size_t a = std::max(at, from), b = std::min(runEnd, end);
    if (count == 0 || a >= b) {
      result.push_back(std::move(run));
    } else {
      if (a > at) result.push_back(Run{run.text.substr(0, a - at), run.font});
      Run changed{run.text.substr(a - at, b - a), run.font};
      change(changed.font);
      result.push_back(std::move(changed));
      if (b < runEnd) result.push_back(Run{run.text.substr(b - at), run.font});
    }
    // runEnd was computed before the run's text could be moved away, so positions still follow the
    // original text.
    at = runEnd;
  }
  runs_ = std::move(result);
}

std::string RichText::PlainText() const {
  std::string all;
  for (const Run& r : runs_) all += r.text;
  return all;
}

}  // namespace report
