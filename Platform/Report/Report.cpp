// The report object: page set-up, bands and their kinds, options, printer settings and printing.
#include "Report/Report.h"

#include "Report/Layout_p.h"
#include "Report/Printers.h"
#include "Report/RecordTable.h"

namespace report {

Report::Report(std::string name) : name_(std::move(name)) {}

Report::~Report() = default;

// The page set-up keeps portrait measures whatever the orientation, and only these two getters
// swap them: A4 in landscape is 297 wide and 210 long.
double Report::PageWidth() const {
  return page_.orientation == Orientation::Portrait ? page_.paperWidth : page_.paperLength;
}

double Report::PageLength() const {
  return page_.orientation == Orientation::Portrait ? page_.paperLength : page_.paperWidth;
}

double Report::ContentWidth() const { return PageWidth() - page_.leftMargin - page_.rightMargin; }

// The report owns the band and the caller gets a bare pointer. It stays good while more bands are
// added, because the vector moves the owning pointers and not the bands.
Band* Report::AddBand(BandType type, const std::string& name) {
  if (type == BandType::SubDetail) return AddSubDetail(name);
  if (type == BandType::Child) throw ReportError("Report::AddBand: a child band needs its parent");
  bands_.push_back(std::make_unique<Band>(this, type, name));
  return bands_.back().get();
}

GroupBand* Report::AddGroup(const std::string& name) {
  auto band = std::make_unique<GroupBand>(this, name);
  GroupBand* raw = band.get();
  bands_.push_back(std::move(band));
  return raw;
}

SubDetailBand* Report::AddSubDetail(const std::string& name) {
  auto band = std::make_unique<SubDetailBand>(this, name);
  SubDetailBand* raw = band.get();
  bands_.push_back(std::move(band));
  return raw;
}

// The child sits in the same list as the other bands, so FindBand finds it too; what ties it to
// its parent is the link set here.
Band* Report::AddChild(Band* parent, const std::string& name) {
  if (!parent) throw ReportError("Report::AddChild: no parent band");
  if (parent->child_) throw ReportError("Report::AddChild: band " + parent->Name() + " has a child");
  bands_.push_back(std::make_unique<Band>(this, BandType::Child, name));
  parent->child_ = bands_.back().get();
  return parent->child_;
}

Band* Report::FindBand(const std::string& name) const {
  for (const auto& b : bands_) {
    if (b->Name() == name) return b.get();
  }
  return nullptr;
}

Band* Report::BandOf(BandType type) const {
  for (const auto& b : bands_) {
    if (b->Type() == type) return b.get();
  }
  return nullptr;
}

std::time_t Report::Now() const { return nowSet_ ? now_ : std::time(nullptr); }

// The title is set after the run because the assignment replaces the whole document. The result
// refers to the report's own member, so a reference from an earlier call shows the new pages,
// while pointers to the old items no longer hold.
const Document& Report::Prepare() {
  Layout layout(*this);
  document_ = layout.Run();
  document_.title = title_;
  prepared_ = true;
  return document_;
}

void Report::ClearPages() {
  document_ = Document{};
  prepared_ = false;
}

// Pages already prepared are printed as they are: a change to the bands shows only after another
// Prepare or ClearPages. Title, orientation and printer settings are read at the time of this
// call.
bool Report::Print() {
  if (!prepared_) Prepare();
  PrintJob job;
  job.title = title_;
  job.copies = printer_.copies;
  job.firstPage = printer_.firstPage;
  job.lastPage = printer_.lastPage;
  job.collate = printer_.collate;
  job.printerIndex = printer_.printerIndex;
  job.orientation = page_.orientation;
  return Printers::Instance().Print(document_, job);
}

}  // namespace report
