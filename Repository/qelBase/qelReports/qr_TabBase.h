// The base of the table-like printouts: a report whose derived classes build their bands in code
// and fill them with lines, labels, data texts and system data through the Create operations,
// each placed on the current band in millimetres and optionally filed under a name.
#pragma once

#include <map>
#include <string>
#include <type_traits>

#include <QObject>

#include "Report/Band.h"
#include "Report/Printables.h"
#include "Report/Report.h"

class TqrTabBase : public QObject, public report::Report {
public:
  // A4 portrait, 10 mm margins, Arial -13 black, first-page header, last-page footer, printed
  // even without records.
  explicit TqrTabBase(QObject* owner = nullptr);
  ~TqrTabBase() override;

  report::Shape* CreateHLine(long double left, long double top, long double width, int penWidth, report::Color color,
                             const std::string& name = {});
  report::Shape* CreateVLine(long double left, long double top, long double height, int penWidth, report::Color color,
                             const std::string& name = {});

  // A text of the label family (report::Label, report::DBText, report::SysData). Width 0 sizes it
  // to its text; a fixed width with height 0 stretches and wraps; a fixed height wraps only.
  template <class T>
  T* CreateCustomText(long double left, long double top, const std::string& fontText, long double width,
                      report::Alignment alignment, long double height, const std::string& name = {}) {
    static_assert(std::is_base_of_v<report::CustomText, T>);
    RequireBand("TqrTabBase::CreateCustomText", 87);
    T* text = m_Band->Add<T>();
    PlaceText(text, left, top, fontText, width, alignment, height, name);
    return text;
  }

  report::Label* CreateLabel(long double left, long double top, const std::string& caption,
                             const std::string& fontText = {}, long double width = 0,
                             report::Alignment alignment = report::Alignment::Left, long double height = 0,
                             const std::string& name = {});
  report::DBText* CreateDBText(long double left, long double top, report::DataSource* dataSet,
                               const std::string& fieldName, const std::string& fontText = {}, long double width = 0,
                               report::Alignment alignment = report::Alignment::Left, long double height = 0,
                               const std::string& name = {});

  // A caption in the report's font, sized to its text, followed 2 mm further by the value in bold;
  // totalWidth covers caption, gap and value (0: the value sizes itself). Answers the value.
  template <class T>
  T* CreateCaptionedText(long double left, long double top, const std::string& caption, const std::string& fontText,
                         long double totalWidth, long double height, const std::string& name = {}) {
    report::Label* label = CreateLabel(left, top, caption, {}, 0, report::Alignment::Left, height);
    const long double valueLeft = label->Left() + label->Width() + 2;
    const long double valueWidth = totalWidth > 0 ? totalWidth - label->Width() - 2 : 0;
    T* value = CreateCustomText<T>(valueLeft, top, fontText, valueWidth, report::Alignment::Left, height, name);
    MakeBold(value);
    return value;
  }

  report::Label* CreateCaptionedLabel(long double left, long double top, const std::string& caption,
                                      const std::string& valueText, const std::string& fontText = {},
                                      long double totalWidth = 0, long double height = 0, const std::string& name = {});
  report::SysData* CreateCaptionedSysData(long double left, long double top, const std::string& caption,
                                          report::SysDataType data, const std::string& fontText = {},
                                          long double totalWidth = 0, long double height = 0,
                                          const std::string& name = {});

  // The band the Create operations add to; the derived report sets it and clears it afterwards.
  report::Band* m_Band = nullptr;
  // The printables created under a name; the first one filed under a name stays. Not owned.
  std::map<std::string, report::Element*> m_Printables;

private:
  // Raises code 8 with "m_Band" at the raising operation's position when no band is current.
  void RequireBand(const char* function, int line) const;
  void PlaceText(report::CustomText* text, long double left, long double top, const std::string& fontText,
                 long double width, report::Alignment alignment, long double height, const std::string& name);
  void MakeBold(report::CustomText* text);
  void File(const std::string& name, report::Element* printable);
  report::Shape* CreateLine(report::ShapeType shape, long double left, long double top, long double width,
                            long double height, int penWidth, report::Color color, const std::string& name);
};

// The instance the station program's entry creates as its last form.
extern TqrTabBase* qrTabBase;
