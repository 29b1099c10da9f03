// Bands: element ownership, the shorthands for common elements, group values.
#include "Report/Band.h"

#include "Report/RecordTable.h"
#include "Report/Report.h"

namespace report {

Band::Band(Report* report, BandType type, std::string name) : report_(report), type_(type), name_(std::move(name)) {}

Band::~Band() = default;

double Band::Width() const { return report_ ? report_->ContentWidth() : 0.0; }

// Called by Add before the element joins elements_. Only the two text kinds take the report's
// font; shapes pass through unchanged, and a band without a report leaves texts with the font they
// were built with.
void Band::InitElement(Element* element) {
  if (!report_) return;
  if (auto* text = dynamic_cast<CustomText*>(element)) text->SetFont(report_->GetFont());
  if (auto* rich = dynamic_cast<RichText*>(element)) rich->SetFont(report_->GetFont());
}

// The pointer returned is not the caller's to delete: elements_ owns the label, and ClearElements
// or the band's end makes the pointer dangle.
Label* Band::AddLabel(double left, double top, const std::string& caption, const std::string& name) {
  Label* l = Add<Label>(name);
  l->SetLeft(left);
  l->SetTop(top);
  l->SetCaption(caption);
  return l;
}

DBText* Band::AddDBText(double left, double top, DataSource* ds, const std::string& field, const std::string& name) {
  DBText* t = Add<DBText>(name);
  t->SetLeft(left);
  t->SetTop(top);
  t->SetDataSet(ds);
  t->SetDataField(field);
  return t;
}

Shape* Band::AddHLine(double left, double top, double width, int penWidth, const std::string& name) {
  Shape* s = Add<Shape>(name);
  s->SetShape(ShapeType::HorzLine);
  // Height 0 matters: the layout draws the line at Top plus half the height, so here exactly at
  // `top`.
  s->SetBounds(left, top, width, 0);
  s->SetPenWidth(penWidth);
  return s;
}

Shape* Band::AddVLine(double left, double top, double height, int penWidth, const std::string& name) {
  Shape* s = Add<Shape>(name);
  s->SetShape(ShapeType::VertLine);
  s->SetBounds(left, top, 0, height);
  s->SetPenWidth(penWidth);
  return s;
}

Shape* Band::AddRect(double left, double top, double width, double height, int penWidth, const std::string& name) {
  Shape* s = Add<Shape>(name);
  s->SetShape(ShapeType::Rectangle);
  s->SetBounds(left, top, width, height);
  s->SetPenWidth(penWidth);
  return s;
}

Element* Band::FindElement(const std::string& name) const {
  for (const auto& e : elements_) {
    if (e->Name() == name) return e.get();
  }
  return nullptr;
}

void GroupBand::SetExpressionField(const DataSource* ds, const std::string& field) {
  // The field is read at each Value() call, so the result follows the data set's current record.
  // The lambda keeps only the pointer, so the data set must outlive its use. With a null one the
  // value stays empty and no group change is seen.
  expr_ = [ds, field] { return ds ? ds->FieldText(field) : std::string(); };
}

}  // namespace report
