// Lays a report out into pages. Order on paper: page header (and title on the first page) and
// column header at the top of each page; for every master record its groups' headers, the detail
// band, the sub-details with their headers, rows and footers, and the footers of the groups that
// end there; the summary after the last record; the page footer at the foot of each page.
#include "Report/Layout_p.h"

#include <algorithm>

#include "Report/Band.h"
#include "Report/RecordTable.h"
#include "Report/Report.h"

namespace report {

namespace {

// Slack in millimetres for fit tests. Without it rounding could push out a line that fits exactly:
// three lines of 0.1 add up to slightly more than 0.3 in doubles.
constexpr double kEps = 1e-6;

// CR, LF and the pair CR LF each end one paragraph: "a\r\nb\n" gives "a", "b" and "". Empty text
// gives one empty paragraph, so the result has at least one entry.
std::vector<std::string> Paragraphs(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      out.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  out.push_back(line);
  return out;
}

// Breaks are dropped with no blank in their place: "ab\r\ncd" becomes "abcd".
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '\r' && c != '\n') out += c;
  }
  return out;
}

// Greedy word wrap at blanks; a word wider than the box is cut between characters.
std::vector<std::string> Wrap(const std::string& text, const Font& font, double width) {
  std::vector<std::string> lines;
  for (const std::string& para : Paragraphs(text)) {
    std::string line;
    bool started = false;
    size_t pos = 0;
    // The test is <= so that an empty paragraph still makes one pass and yields an empty line,
    // which keeps blank lines in the text. After the last word pos is size + 1 and the loop ends.
    while (pos <= para.size()) {
      size_t blank = para.find(' ', pos);
      if (blank == std::string::npos) blank = para.size();
      const std::string word = para.substr(pos, blank - pos);
      pos = blank + 1;
      const std::string candidate = started ? line + " " + word : word;
      if (TextWidthMm(font, candidate) <= width + kEps) {
        line = candidate;
        started = true;
        continue;
      }
      if (started) lines.push_back(line);
      line.clear();
      started = true;
      if (TextWidthMm(font, word) <= width + kEps) {
        line = word;
        continue;
      }
      // The check for an empty line puts at least one character on each line, even when the width
      // is 0. With a width of 10 and characters 4 wide, "abcde" becomes "ab", "cd" and "e"; the
      // "e" stays in `line`, so the next word may join it.
      for (char c : word) {
        if (!line.empty() && TextWidthMm(font, line + c) > width + kEps) {
          lines.push_back(line);
          line.clear();
        }
        line += c;
      }
    }
    lines.push_back(line);
  }
  return lines;
}

// An item of `kind` in the box at (x, y), w wide and h high.
Item Boxed(ItemKind kind, double x, double y, double w, double h) {
  Item item;
  item.kind = kind;
  item.x = x;
  item.y = y;
  item.w = w;
  item.h = h;
  return item;
}

// A background: a filled box without an outline.
Item Fill(double x, double y, double w, double h, Color color) {
  Item fill = Boxed(ItemKind::Rect, x, y, w, h);
  fill.filled = true;
  fill.fillColor = color;
  fill.framed = false;
  return fill;
}

}  // namespace

std::vector<std::string> WrapLines(const std::string& text, const Font& font, double width) {
  return Wrap(text, font, width);
}

// One pen unit is 1/96 inch: a pen of 1 is about 0.26 mm, a pen of 4 about 1.06 mm.
double PenWidthMm(int penWidth) { return penWidth * 25.4 / 96.0; }

Layout::Layout(Report& report) : r_(report) {}

Document Layout::Run() {
  // State left by an earlier run is cleared first; deferred_ above all, since its entries index
  // into the pages of the old document.
  doc_ = Document{};
  deferred_.clear();
  openGroups_.clear();
  r_.pageNumber_ = 0;
  ctx_ = PrintContext{};
  ctx_.now = r_.Now();
  ctx_.report = &r_;

  bool print = true;
  if (r_.BeforePrint) r_.BeforePrint(r_, print);
  // A refusal here, or an empty data set below, returns a document without pages, and the report's
  // AfterPrint does not run.
  if (!print) return doc_;
  DataSource* ds = r_.DataSet();
  // A report without a data set makes one pass with no record, so its detail band prints once.
  const int count = ds ? ds->RecordCount() : 1;
  if (ds && count == 0 && !r_.PrintIfEmpty()) return doc_;

  NewPage();
  // The title opens the first page like the page's own bands, but its children may flow on.
  PrintBand(r_.BandOf(BandType::Title));
  // A title that flowed on to page 2 has already had the column header printed there by NewPage,
  // so it is printed here only while page 1 is current. Clearing bodyUsed_ keeps a first band with
  // ForceNewPage from breaking right after the title.
  if (doc_.PageCount() == 1) {
    PrintStatic(r_.BandOf(BandType::ColumnHeader), false);
    bodyUsed_ = false;
  }
  RunRecords(ds, count, r_.BandOf(BandType::Detail), nullptr, true);
  PrintBand(r_.BandOf(BandType::Summary));
  EndPage(true);
  // The page total is known only once the last page has ended, and the texts must be filled in
  // before AfterPrint sees the finished report.
  ResolveDeferred();
  if (ds && ds->RecordCount() > 0) ds->MoveTo(0);
  if (r_.AfterPrint) r_.AfterPrint(r_);
  return doc_;
}

std::vector<GroupBand*> Layout::GroupsOf(const SubDetailBand* master) const {
  // Bands that serve as a sub-detail's header or footer are printed by RunSubDetail. If they were
  // also returned as groups, they would print twice.
  std::vector<const Band*> linked;
  for (const auto& b : r_.Bands()) {
    if (auto* sub = dynamic_cast<const SubDetailBand*>(b.get())) {
      linked.push_back(sub->HeaderBand());
      linked.push_back(sub->FooterBand());
    }
  }
  std::vector<GroupBand*> out;
  // The order of Bands() becomes the nesting order: the first group found is the outermost. A null
  // master selects the groups of the report's own records.
  for (const auto& b : r_.Bands()) {
    auto* g = dynamic_cast<GroupBand*>(b.get());
    if (g && g->Master() == master && std::find(linked.begin(), linked.end(), g) == linked.end()) out.push_back(g);
  }
  return out;
}

std::vector<SubDetailBand*> Layout::SubsOf(const SubDetailBand* master) const {
  std::vector<SubDetailBand*> out;
  for (const auto& b : r_.Bands()) {
    auto* s = dynamic_cast<SubDetailBand*>(b.get());
    if (s && s->Master() == master) out.push_back(s);
  }
  return out;
}

// Prints the records of one level. RunSubDetail calls back into this method for each sub-detail,
// so levels nest by recursion, each with its own groups and keys.
void Layout::RunRecords(DataSource* ds, int count, Band* detail, SubDetailBand* master, bool reportLevel) {
  const std::vector<GroupBand*> groups = GroupsOf(master);
  const std::vector<SubDetailBand*> subs = SubsOf(master);
  std::vector<std::string> keys(groups.size());
  for (int i = 0; i < count; ++i) {
    if (ds) ds->MoveTo(i);
    size_t from = groups.size();
    // The outermost group whose value changed reopens together with all groups inside it. With
    // groups country and city, a new country gives from = 0 and both headers print, even if the
    // city's text is the same as before.
    for (size_t g = 0; g < groups.size(); ++g) {
      if (i == 0 || groups[g]->Value() != keys[g]) {
        from = g;
        break;
      }
    }
    for (size_t g = from; g < groups.size(); ++g) {
      keys[g] = groups[g]->Value();
      // The header prints before its group counts as open. Otherwise a page break caused by the
      // header itself could reprint it at the top of the new page and then print it again.
      PrintBand(groups[g]);
      openGroups_.push_back(groups[g]);
    }
    // Only the report's own records are numbered here; rows of a sub-detail keep the number of the
    // record they belong to.
    if (reportLevel) ctx_.detailNo = i + 1;
    PrintBand(detail);
    for (SubDetailBand* sub : subs) RunSubDetail(sub);
    // Sub-details and band events may have moved the data set, and the group footers below must
    // read record i.
    if (ds) ds->MoveTo(i);

    // A group ends where the next record's value differs; its footer prints while the group's
    // last record is still current.
    size_t close = groups.size();
    if (i == count - 1) {
      close = 0;
    } else if (ds && !groups.empty()) {
      // Looks ahead one record to find the outermost group that ends, then steps back before any
      // footer prints. If only the city changes among country and city, close is 1 and just the
      // city's footer prints.
      ds->MoveTo(i + 1);
      for (size_t g = 0; g < groups.size(); ++g) {
        if (groups[g]->Value() != keys[g]) {
          close = g;
          break;
        }
      }
      ds->MoveTo(i);
    }
    // Footers run from the innermost group outwards. The decrement inside the condition lets the
    // unsigned index reach 0 without wrapping. A group leaves openGroups_ only after its footer,
    // so a page break before the footer can still reprint its header.
    for (size_t g = groups.size(); g-- > close;) {
      PrintBand(groups[g]->FooterBand());
      openGroups_.erase(std::remove(openGroups_.begin(), openGroups_.end(), groups[g]), openGroups_.end());
    }
  }
}

void Layout::RunSubDetail(SubDetailBand* sub) {
  if (!sub->Enabled()) return;
  DataSource* ds = sub->DataSet();
  // Counted anew on each call, because the number of rows can depend on the master's current
  // record. No data set counts as no records.
  const int count = ds ? ds->RecordCount() : 0;
  if (count == 0) {
    if (!sub->PrintIfEmpty()) return;
    PrintBand(sub->HeaderBand());
    PrintBand(sub);
    PrintBand(sub->FooterBand());
    return;
  }
  PrintBand(sub->HeaderBand());
  // The band is passed twice: as the detail to print per record, and as the master whose own
  // groups and sub-details nest inside it.
  RunRecords(ds, count, sub, sub, false);
  PrintBand(sub->FooterBand());
}

// The lowest position the body may use. An enabled footer's set height is reserved on each page,
// also on a last page that leaves the footer out. A 297 mm page with a 10 mm margin and a 15 mm
// footer gives 272.
double Layout::BottomLimit() const {
  const Band* footer = r_.BandOf(BandType::PageFooter);
  const double reserved = footer && footer->Enabled() ? footer->Height() : 0.0;
  return r_.PageLength() - r_.GetPage().bottomMargin - reserved;
}

void Layout::NewPage() {
  Page page;
  page.number = static_cast<int>(doc_.pages.size()) + 1;
  page.width = r_.PageWidth();
  page.height = r_.PageLength();
  // The page has to be in the document before any event or band runs, since Emit writes to the
  // last page; the page number is set first for the same reason.
  doc_.pages.push_back(std::move(page));
  r_.pageNumber_ = doc_.pages.back().number;
  ctx_.page = r_.pageNumber_;
  y_ = r_.GetPage().topMargin;
  // PrintStatic does not set this flag, so a page holding only headers counts as unused. The break
  // tests in PrintBand rely on that to avoid turning out pages without a body.
  bodyUsed_ = false;
  if (r_.OnStartPage) r_.OnStartPage(r_);

  Band* header = r_.BandOf(BandType::PageHeader);
  const bool withHeader = header && header->Enabled() && (ctx_.page > 1 || r_.FirstPageHeader());
  if (withHeader) PrintStatic(header, false);
  Band* columns = r_.BandOf(BandType::ColumnHeader);
  // On page 1 the column header is left to Run, which prints it after the title.
  if (ctx_.page > 1) {
    PrintStatic(columns, false);
    // Walks a copy, so the loop does not depend on openGroups_ staying unchanged while the bands'
    // events run.
    for (GroupBand* g : std::vector<GroupBand*>(openGroups_)) {
      if (g->ReprintOnNewPage()) PrintStatic(g, false);
    }
  }
  // The room a band finds on the top of a following page.
  freshSpace_ = BottomLimit() - r_.GetPage().topMargin - (header && header->Enabled() ? header->Height() : 0.0) -
                (columns && columns->Enabled() ? columns->Height() : 0.0);
}

void Layout::EndPage(bool last) {
  Band* footer = r_.BandOf(BandType::PageFooter);
  if (footer && (!last || r_.LastPageFooter())) PrintStatic(footer, true);
  if (r_.OnEndPage) r_.OnEndPage(r_);
  // Texts that wait for the page count are still provisional at this point; ResolveDeferred fills
  // them in after the last page.
  if (r_.OnPageAvailable) r_.OnPageAvailable(ctx_.page);
}

// Bands that belong to the page itself: no pagination, no page breaks inside.
void Layout::PrintStatic(Band* band, bool atFoot) {
  if (!band || !band->Enabled()) return;
  bool print = true;
  if (band->BeforePrint) band->BeforePrint(*band, print);
  if (print) {
    // Measured after BeforePrint, so heights and texts set by the event take effect.
    const Measured m = Measure(*band);
    // Counts up from the bottom margin and not from BottomLimit, which already lies above the
    // footer.
    if (atFoot) y_ = r_.PageLength() - r_.GetPage().bottomMargin - m.height;
    PlaceWhole(*band, m);
  }
  if (band->AfterPrint) band->AfterPrint(*band, print);
  if (print && band->ChildBand()) PrintStatic(band->ChildBand(), false);
}

// Prints a band and then its child, breaking pages as needed. The band is placed whole if it fits;
// moved to a new page if it cannot be broken or would fit there whole; otherwise split at its
// stretching lines. Returns whether the band printed.
bool Layout::PrintBand(Band* band) {
  if (!band || !band->Enabled()) return false;
  bool print = true;
  if (band->BeforePrint) band->BeforePrint(*band, print);
  if (!print) {
    if (band->AfterPrint) band->AfterPrint(*band, false);
    return false;
  }
  // Without the bodyUsed_ test, a band that forces a page right after another break would leave an
  // empty page behind.
  if (band->ForceNewPage() && bodyUsed_) {
    EndPage(false);
    NewPage();
  }
  Measured m = Measure(*band);
  const Band* link = band->LinkBand();
  // The linked band is not printed here. Its set height is only added to the room asked for, so
  // that both can stand on one page.
  const double need = m.height + (link && link->Enabled() ? link->Height() : 0.0);
  const double room = BottomLimit() - y_;
  if (need <= room + kEps) {
    PlaceWhole(*band, m);
  } else if (m.flow.empty()) {
    if (bodyUsed_) {
      EndPage(false);
      NewPage();
      // Measured again after the break, because the page number in ctx_ and anything the page
      // events changed can alter the texts.
      m = Measure(*band);
    }
    PlaceWhole(*band, m);  // taller than a page and nothing to break: it runs over the foot
  } else if (bodyUsed_ && need <= freshSpace_ + kEps) {
    EndPage(false);
    NewPage();
    m = Measure(*band);
    PlaceWhole(*band, m);
  } else {
    const Piece& firstLine = m.flow.front();
    // Breaks first when not even the first stretching line fits, so the fixed parts do not stand
    // alone at the foot. A line at top 2, 4 high, needs 6 mm; with 5 left the band starts on the
    // next page.
    if (bodyUsed_ && firstLine.top + firstLine.height > room + kEps) {
      EndPage(false);
      NewPage();
      m = Measure(*band);
    }
    PlaceSplit(*band, m);
  }
  bodyUsed_ = true;
  if (band->AfterPrint) band->AfterPrint(*band, true);
  // The child goes through the full page logic, so it may land on the page after its parent.
  if (band->ChildBand()) PrintBand(band->ChildBand());
  return true;
}

void Layout::PlaceWhole(const Band& band, const Measured& m) {
  // A band without height leaves no trace: no items, background or frame.
  if (m.height <= 0) return;
  std::vector<const Piece*> pieces;
  for (const Piece& p : m.fixed) pieces.push_back(&p);
  for (const Piece& p : m.flow) pieces.push_back(&p);
  // The max only moves the band down, so it cannot climb over what is already printed.
  if (band.AlignToBottom()) y_ = std::max(y_, BottomLimit() - m.height);
  Place(band, pieces, 0.0, m.height);
  y_ += m.height;
}

// A band taller than the room left: what fits prints here, the rest of its stretching lines
// continues at the top of the next pages.
void Layout::PlaceSplit(const Band& band, const Measured& m) {
  std::vector<const Piece*> rest;
  for (const Piece& p : m.flow) rest.push_back(&p);
  // Lines of several stretching elements are merged by their top, so each page takes them from
  // above down. The stable sort keeps the elements' order for lines at the same height.
  std::stable_sort(rest.begin(), rest.end(), [](const Piece* a, const Piece* b) { return a->top < b->top; });
  // How much of the band, measured from its top, earlier pages have dealt with. Place subtracts
  // it: a line at 50 with an offset of 45 prints 5 mm below y_.
  double offset = 0.0;
  bool first = true;
  for (;;) {
    const double room = BottomLimit() - y_;
    std::vector<const Piece*> chunk;
    if (first) {
      for (const Piece& p : m.fixed) chunk.push_back(&p);
    }
    size_t taken = 0;
    while (taken < rest.size() && rest[taken]->top - offset + rest[taken]->height <= room + kEps) {
      chunk.push_back(rest[taken]);
      ++taken;
    }
    // Guarantees progress: on a fresh page a line that does not fit would not fit on the next
    // either, and the loop would not end.
    if (taken == 0 && !rest.empty() && !bodyUsed_ && !first) {
      chunk.push_back(rest[0]);  // one line taller than a page: print it anyway
      taken = 1;
    }
    rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(taken));
    // While lines remain, the chunk fills the page down to the limit, so background and side
    // frames reach the foot; the last chunk takes what is left of the band's height.
    const double chunkHeight = rest.empty() ? m.height - offset : room;
    Place(band, chunk, offset, chunkHeight);
    bodyUsed_ = true;
    if (rest.empty()) {
      y_ += chunkHeight;
      return;
    }
    EndPage(false);
    NewPage();
    offset = rest.front()->top;
    first = false;
  }
}

void Layout::Place(const Band& band, const std::vector<const Piece*>& pieces, double offset, double chunkHeight) {
  const double left = r_.GetPage().leftMargin;
  const double width = r_.ContentWidth();
  // The background joins the page's items before the pieces, and the frame after them. Keep this
  // order: where pages are drawn in item order, a later fill would cover the texts.
  if (band.GetColor() != clWhite && band.GetColor() != clNone) {
    Item fill = Fill(left, y_, width, chunkHeight, band.GetColor());
    fill.band = band.Name();
    Emit(fill, nullptr);
  }
  for (const Piece* p : pieces) {
    for (size_t i = 0; i < p->items.size(); ++i) {
      // Works on a copy of the measured item, whose position is relative to the band, and shifts
      // it to page coordinates.
      Item item = p->items[i];
      item.band = band.Name();
      item.x += left;
      item.y += y_ - offset;
      Emit(std::move(item), p->sources[i]);
    }
  }
  const Frame& f = band.GetFrame();
  auto line = [&](double x, double y, double w, double h) {
    Item it = Boxed(ItemKind::Line, x, y, w, h);
    it.band = band.Name();
    it.penWidth = f.width;
    it.penColor = f.color;
    Emit(it, nullptr);
  };
  // Runs for each chunk, so a band split over two pages gets its top and bottom lines on both.
  if (f.top) line(left, y_, width, 0);
  if (f.bottom) line(left, y_ + chunkHeight, width, 0);
  if (f.left) line(left, y_, 0, chunkHeight);
  if (f.right) line(left + width, y_, 0, chunkHeight);
}

void Layout::Emit(Item item, const CustomText* source) {
  Page& page = doc_.pages.back();
  if (source) {
    // Page and item are noted as indices, since pointers would dangle when the vectors grow. It
    // must happen before the push_back below, while items.size() is still the index this item will
    // get.
    Deferred d{doc_.pages.size() - 1, page.items.size(), source, r_.GetPage().leftMargin, ctx_};
    deferred_.push_back(d);
  }
  page.items.push_back(std::move(item));
}

void Layout::ResolveDeferred() {
  const int pages = doc_.PageCount();
  for (Deferred& d : deferred_) {
    d.ctx.pageCount = pages;
    Item& item = doc_.pages[d.page].items[d.item];
    const std::string text = OneLine(d.source->Text(d.ctx));
    item.text = text;
    // The place of an auto-sized text follows from its width, which changes with the final page
    // count, for instance from one digit to two. LeftFor counts from the band's left edge, so the
    // page margin is added again.
    if (d.source->AutoSize()) {
      item.x = d.originX + d.source->LeftFor(text);
      item.w = d.source->WidthFor(text);
    }
  }
}

// Turns the elements into pieces relative to the band's top left corner. Pieces in `fixed` stay
// together with the band's start; those in `flow` make the band grow and may move on to further
// pages.
Layout::Measured Layout::Measure(const Band& band) {
  Measured m;
  // A band set to height 0 prints nothing, though its events still run.
  if (band.Height() <= 0) return m;
  for (const auto& e : band.Elements()) {
    if (!e->Enabled()) continue;
    if (auto* text = dynamic_cast<const CustomText*>(e.get())) {
      MeasureText(*text, m);
    } else if (auto* rich = dynamic_cast<const RichText*>(e.get())) {
      MeasureRich(*rich, m);
    } else if (auto* shape = dynamic_cast<const Shape*>(e.get())) {
      MeasureShape(*shape, m);
    }
  }
  m.height = band.Height();
  // Only stretching lines raise the height: a band of 10 with such a line at 8, 4.5 high, becomes
  // 12.5. A fixed element reaching below the foot does not.
  for (const Piece& p : m.flow) m.height = std::max(m.height, p.top + p.height);
  // Has to come after the height is final. A line from top 2 with height 5 grows to 10.5 in a band
  // of 12.5; the max keeps a longer line as it is.
  for (size_t at : m.toFoot) {
    Piece& p = m.fixed[at];
    p.items.front().h = std::max(p.items.front().h, m.height - p.top);
    p.height = p.items.front().h;
  }
  return m;
}

void Layout::MeasureText(const CustomText& el, Measured& m) {
  // The final text is not known until all pages exist, so a waiting text is held to a single line.
  // Filling it in later then cannot change the height of the band.
  const bool waits = el.NeedsPageCount();
  const std::string text = waits ? OneLine(el.Text(ctx_)) : el.Text(ctx_);
  const Font& font = el.GetFont();
  const double lh = LineHeightMm(font);
  std::vector<std::string> lines;
  if (el.AutoSize() || waits) {
    // An auto-sized text breaks only at its own line ends, since it has no fixed width to wrap to.
    lines = el.WordWrap() && !waits ? Paragraphs(text) : std::vector<std::string>{OneLine(text)};
  } else if (el.WordWrap() || (el.Width() > 0 && TextWidthMm(font, OneLine(text)) > el.Width() + kEps)) {
    // A value wider than its fixed place goes on in further lines of the place at its own size,
    // never set smaller: a place too low for them shows what it holds and marks that it is cut.
    lines = Wrap(text, font, el.Width());
  } else {
    lines = {OneLine(text)};
  }
  // A stretching text that its box holds stays in its place, as a fixed one does.
  const bool stretch = el.AutoStretch() && !el.AutoSize() && lines.size() * lh > el.Height() + kEps;
  bool leftOut = false;
  // A height of 0 sets no limit, so such a box keeps all its lines.
  if (!stretch && !el.AutoSize() && el.Height() > 0) {
    // A fixed box shows the lines that fit (at least the first); the last one shown says that the
    // place holds less than its text.
    size_t fit = 1;
    while (fit < lines.size() && (fit + 1) * lh <= el.Height() + kEps) ++fit;
    // With lines of 4 in a box of 10, two fit (8) and a third does not (12), so the second of
    // three lines carries the cut mark.
    leftOut = fit < lines.size();
    lines.resize(std::min(fit, lines.size()));
  }
  const double boxHeight = stretch ? std::max(el.Height(), lines.size() * lh) : el.Height();

  if (!el.Transparent() && el.GetColor() != clWhite && el.GetColor() != clNone) {
    Piece bg;
    bg.top = el.Top();
    bg.height = boxHeight;
    Item fill = Fill(el.Left(), el.Top(), el.Width(), boxHeight, el.GetColor());
    fill.element = el.Name();
    bg.items.push_back(fill);
    // `sources` runs parallel to `items`, and Place reads both by one index, so each push to one
    // needs a push to the other. Null means the item is final.
    bg.sources.push_back(nullptr);
    m.fixed.push_back(std::move(bg));
  }
  for (size_t k = 0; k < lines.size(); ++k) {
    // An empty line yields no item but keeps its room, because y is computed from k. A waiting
    // text gets its item even when empty, or there would be nothing to fill in later.
    if (lines[k].empty() && !waits) continue;
    Item item;
    item.kind = ItemKind::Text;
    item.element = el.Name();
    item.text = lines[k];
    item.font = font;
    item.cut = leftOut && k + 1 == lines.size();
    item.align = el.GetAlignment();
    item.x = el.AutoSize() ? el.LeftFor(lines[k]) : el.Left();
    item.w = el.AutoSize() ? el.WidthFor(lines[k]) : el.Width();
    item.y = el.Top() + k * lh;
    item.h = lh;
    Piece p;
    p.top = item.y;
    p.height = lh;
    p.items.push_back(std::move(item));
    p.sources.push_back(waits ? &el : nullptr);
    (stretch ? m.flow : m.fixed).push_back(std::move(p));
  }
}

// Works in two passes: the runs are first broken into lines of fragments, one per stretch of equal
// font, and then each line becomes one piece.
void Layout::MeasureRich(const RichText& el, Measured& m) {
  struct Frag {
    std::string text;
    Font font;
    double x = 0;
    double w = 0;
  };
  struct Line {
    std::vector<Frag> frags;
    double width = 0;
  };
  const double box = el.Width();
  std::vector<Line> lines(1);
  auto append = [&](const std::string& piece, const Font& font) {
    Line& line = lines.back();
    const double w = TextWidthMm(font, piece);
    // Text in the same font joins the last fragment, which is measured anew as a whole, so a line
    // in one font becomes a single item.
    if (!line.frags.empty() && line.frags.back().font == font) {
      line.frags.back().text += piece;
      line.frags.back().w = TextWidthMm(font, line.frags.back().text);
    } else {
      line.frags.push_back(Frag{piece, font, line.width, w});
    }
    line.width = line.frags.back().x + line.frags.back().w;
  };
  auto trimEnd = [](Line& line) {
    // Blanks at the end can spread over several fragments, so emptied ones are dropped until one
    // with text remains. line.width is not updated; a trimmed line takes no more text.
    while (!line.frags.empty()) {
      Frag& f = line.frags.back();
      while (!f.text.empty() && f.text.back() == ' ') f.text.pop_back();
      if (!f.text.empty()) {
        f.w = TextWidthMm(f.font, f.text);
        break;
      }
      line.frags.pop_back();
    }
  };
  for (const RichText::Run& run : el.Runs()) {
    const std::vector<std::string> paras = Paragraphs(run.text);
    for (size_t pi = 0; pi < paras.size(); ++pi) {
      // Breaks between paragraphs but not after the last, so the next run goes on in the same
      // line: "a\nb" followed by "c" gives "a" and "bc".
      if (pi > 0) {
        trimEnd(lines.back());
        lines.emplace_back();
      }
      const std::string& para = paras[pi];
      size_t pos = 0;
      while (pos < para.size()) {
        // A token is a word with the blanks that follow it.
        size_t end = pos;
        while (end < para.size() && para[end] != ' ') ++end;
        const std::string word = para.substr(pos, end - pos);
        size_t after = end;
        while (after < para.size() && para[after] == ' ') ++after;
        const std::string blanks = para.substr(end, after - end);
        pos = after;
        // The blanks after the word do not count towards the fit. A word of 7 after 24 in a box of
        // 30 moves to a new line. On an empty line a word wider than the box stays whole and runs
        // over.
        if (!word.empty() && !lines.back().frags.empty() &&
            lines.back().width + TextWidthMm(run.font, word) > box + kEps) {
          trimEnd(lines.back());
          lines.emplace_back();
        }
        if (!word.empty()) append(word, run.font);
        // Blanks at the start of a line are dropped, so wrapped lines begin flush left.
        if (!blanks.empty() && !lines.back().frags.empty()) append(blanks, run.font);
      }
    }
  }
  trimEnd(lines.back());

  double top = el.Top();
  for (const Line& line : lines) {
    double lh = 0;
    // The largest font sets the height of the whole line; a line without text takes the height of
    // the first run's font.
    for (const Frag& f : line.frags) lh = std::max(lh, LineHeightMm(f.font));
    if (lh == 0) lh = LineHeightMm(el.Runs().empty() ? Font{} : el.Runs().front().font);
    // In a fixed box the first line shows even if it is too high; output ends at the first later
    // line that does not fit.
    const bool fits = el.AutoStretch() || top == el.Top() || top + lh <= el.Top() + el.Height() + kEps;
    if (!fits) break;
    // One piece holds the whole line, so a page break cannot separate its fragments.
    Piece p;
    p.top = top;
    p.height = lh;
    for (const Frag& f : line.frags) {
      Item item;
      item.kind = ItemKind::Text;
      item.element = el.Name();
      item.text = f.text;
      item.font = f.font;
      item.x = el.Left() + f.x;
      item.y = top;
      item.w = f.w;
      item.h = lh;
      p.items.push_back(std::move(item));
      p.sources.push_back(nullptr);
    }
    (el.AutoStretch() ? m.flow : m.fixed).push_back(std::move(p));
    top += lh;
  }
}

void Layout::MeasureShape(const Shape& s, Measured& m) {
  Item item;
  item.element = s.Name();
  item.penWidth = s.PenWidth();
  item.penColor = s.PenColor();
  switch (s.GetShape()) {
    case ShapeType::HorzLine:
      item.kind = ItemKind::Line;
      item.x = s.Left();
      // The line runs through the middle of its box: top 5 and height 2 put it at 6.
      item.y = s.Top() + s.Height() / 2.0;
      item.w = s.Width();
      break;
    case ShapeType::VertLine:
      item.kind = ItemKind::Line;
      item.x = s.Left() + s.Width() / 2.0;
      item.y = s.Top();
      item.h = s.Height();
      // Notes the index that the push_back at the end of this method will fill, so no other piece
      // may be added to m.fixed in between. Measure later lengthens the line found there.
      if (s.ReachesBandFoot()) m.toFoot.push_back(m.fixed.size());
      break;
    case ShapeType::Rectangle:
      item.kind = ItemKind::Rect;
      item.x = s.Left();
      item.y = s.Top();
      item.w = s.Width();
      item.h = s.Height();
      item.filled = s.Filled();
      item.fillColor = s.BrushColor();
      break;
  }
  Piece p;
  p.top = s.Top();
  p.height = s.Height();
  p.items.push_back(std::move(item));
  p.sources.push_back(nullptr);
  // Shapes are fixed pieces: they do not make the band grow, and in a split band they print with
  // its first part only.
  m.fixed.push_back(std::move(p));
}

}  // namespace report
