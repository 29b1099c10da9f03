/*
 * Builds printable elements on the band that m_Band points to. The text operations go through
 * CreateCustomText, which checks the band, adds the element and hands it to PlaceText for
 * position, sizing, font and name; the caller then sets the content. Lines take a shorter path
 * through CreateLine. A derived report must set m_Band before the first Create call, and elements
 * filed under a name can be found again in m_Printables.
 */
#include "QelReports/qr_TabBase.h"

#include "QelReports/FontText.h"
#include "QelUtils/QelExcept.h"

TqrTabBase* qrTabBase = nullptr;

TqrTabBase::TqrTabBase(QObject* owner) : QObject(owner) {
  // The form's page is the report's default one (A4 portrait, 10 mm margins all round) and its
  // font the default black Arial, at the form's height.
  report::Font font;
  font.SetHeight(-13);
  SetFont(font);
  SetFirstPageHeader(true);
  SetLastPageFooter(true);
  SetPrintIfEmpty(true);
}

TqrTabBase::~TqrTabBase() {
  // The map holds plain pointers to elements that their bands own, so clearing it frees none of
  // them.
  m_Printables.clear();
  // Another instance may be the registered one, and its pointer must survive the end of this one.
  if (qrTabBase == this) qrTabBase = nullptr;
}

// The line argument is a fixed number that becomes part of the reported error position. It does
// not follow the real source line, and the tests compare it, so keep it when code moves.
void TqrTabBase::RequireBand(const char* function, int line) const {
  if (m_Band == nullptr) throw QelExceptBaseArg(8, QelErrPos("qr_TabBase", function, line), StrVector("m_Band"));
}

// The element takes its name even when the map already holds that name; only the map entry stays
// with the first one.
void TqrTabBase::File(const std::string& name, report::Element* printable) {
  if (name.empty()) return;
  printable->SetName(name);
  m_Printables.emplace(name, printable);  // a name already filed keeps its first printable
}

// Uses m_Band without a check, so callers run RequireBand first. A horizontal line comes with
// height 0 and a vertical one with width 0, and the thickness is the pen width alone.
report::Shape* TqrTabBase::CreateLine(report::ShapeType shape, long double left, long double top, long double width,
                                      long double height, int penWidth, report::Color color, const std::string& name) {
  report::Shape* line = m_Band->Add<report::Shape>();
  line->SetShape(shape);
  line->SetBounds(static_cast<double>(left), static_cast<double>(top), static_cast<double>(width),
                  static_cast<double>(height));
  line->SetFilled(true);
  line->SetPenColor(color);
  line->SetPenWidth(penWidth);
  File(name, line);
  return line;
}

report::Shape* TqrTabBase::CreateHLine(long double left, long double top, long double width, int penWidth,
                                       report::Color color, const std::string& name) {
  RequireBand("TqrTabBase::CreateHLine", 42);
  return CreateLine(report::ShapeType::HorzLine, left, top, width, 0, penWidth, color, name);
}

report::Shape* TqrTabBase::CreateVLine(long double left, long double top, long double height, int penWidth,
                                       report::Color color, const std::string& name) {
  RequireBand("TqrTabBase::CreateVLine", 65);
  return CreateLine(report::ShapeType::VertLine, left, top, 0, height, penWidth, color, name);
}

// Width and height together choose the sizing. 0 and 0 sizes to the text; 40 and 0 keeps 40 mm,
// wraps and stretches; 40 and 5 wraps inside 5 mm; 0 and 5 takes its width from the text with
// wrapping on.
void TqrTabBase::PlaceText(report::CustomText* text, long double left, long double top, const std::string& fontText,
                           long double width, report::Alignment alignment, long double height,
                           const std::string& name) {
  text->SetAlignment(alignment);
  text->SetLeft(static_cast<double>(left));
  text->SetTop(static_cast<double>(top));
  text->SetAutoSize(width == 0);
  if (width > 0) text->SetWidth(static_cast<double>(width));
  text->SetHeight(height > 0 ? static_cast<double>(height) : 0.0);
  text->SetAutoStretch(height == 0 && width > 0);
  // Reads AutoStretch back, so it has to follow the line that sets it.
  text->SetWordWrap(height > 0 || text->AutoStretch());
  if (!fontText.empty()) FontFromText(fontText, text->GetFont());
  File(name, text);
}

// The two empty pieces keep name and size, while the style set becomes bold alone. It must run
// after the value's own description is applied, since a later style piece would replace the bold.
void TqrTabBase::MakeBold(report::CustomText* text) { FontFromText(",,fsBold", text->GetFont()); }

report::Label* TqrTabBase::CreateLabel(long double left, long double top, const std::string& caption,
                                       const std::string& fontText, long double width, report::Alignment alignment,
                                       long double height, const std::string& name) {
  auto* label = CreateCustomText<report::Label>(left, top, fontText, width, alignment, height, name);
  // CreateCaptionedText reads the label's width as soon as this returns, so the caption has to be
  // in place by then for the value to be put behind it.
  label->SetCaption(caption);
  label->SetTransparent(true);
  return label;
}

report::DBText* TqrTabBase::CreateDBText(long double left, long double top, report::DataSource* dataSet,
                                         const std::string& fieldName, const std::string& fontText, long double width,
                                         report::Alignment alignment, long double height, const std::string& name) {
  auto* text = CreateCustomText<report::DBText>(left, top, fontText, width, alignment, height, name);
  text->SetDataSet(dataSet);
  text->SetDataField(fieldName);
  text->SetTransparent(true);
  return text;
}

// Only the value is filed under the name; the caption label gets none. With a total width of 60
// and a caption 20 mm wide, the value starts at left + 22 and is 38 wide.
report::Label* TqrTabBase::CreateCaptionedLabel(long double left, long double top, const std::string& caption,
                                                const std::string& valueText, const std::string& fontText,
                                                long double totalWidth, long double height, const std::string& name) {
  auto* value = CreateCaptionedText<report::Label>(left, top, caption, fontText, totalWidth, height, name);
  value->SetCaption(valueText);
  value->SetTransparent(true);
  return value;
}

report::SysData* TqrTabBase::CreateCaptionedSysData(long double left, long double top, const std::string& caption,
                                                    report::SysDataType data, const std::string& fontText,
                                                    long double totalWidth, long double height,
                                                    const std::string& name) {
  auto* value = CreateCaptionedText<report::SysData>(left, top, caption, fontText, totalWidth, height, name);
  value->SetTransparent(true);
  value->SetData(data);
  return value;
}
