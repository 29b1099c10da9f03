// The closed-logs summary's report form: the section form over its three layouts.
#include "qr_LezartNaplokOSSZ.h"

#include <string>

using summaries::SectionColumn;
using summaries::SectionLayout;

namespace {

// Positions in the vector Layouts() returns, and in Sections. kLogLayout = 2 holds as long as the
// base class contributes exactly two layouts before the one pushed here.
constexpr size_t kUsedLayout = 0;
constexpr size_t kFaultyLayout = 1;
constexpr size_t kLogLayout = 2;

summaries::SectionForm ClosedLogsForm() {
  summaries::SectionForm form;
  form.objectName = "qrLezartNaplokOSSZ";
  form.title = "Lezárt naplók összesítő";
  // The log layout's columns read fields of these names, so the texts must stay the same as in
  // Layouts().
  form.moreColumns = {{"Naplószám", "Naplószám"}, {"Elszámolva", "Elszámolva"}};
  form.pumpPerRow = true;
  return form;
}

}  // namespace

std::vector<SectionLayout> TqrLezartNaplokOSSZ::Layouts() {
  std::vector<SectionLayout> layouts = TqrIdoszakosPO::Layouts();
  // Must be pushed after the base layouts, since kLogLayout counts on the place. The settling time
  // is right-aligned: 187.6 is where its text ends, not where it starts.
  layouts.push_back(SectionLayout{"GCS4",
                                  "CSOP3",
                                  "DCS3",
                                  {SectionColumn{"Naplószám", 2.1, "DATA111", "Naplószám", 2.1},
                                   SectionColumn{"Elszámolás időpontja", 117.5, "DATA222", "Elszámolva", 187.6, true}},
                                  {115.5},
                                  90.8});
  return layouts;
}

TqrLezartNaplokOSSZ::TqrLezartNaplokOSSZ(QObject* owner)
    : TqrIdoszakosPO(
          ClosedLogsForm(), Layouts(),
          [](const std::string& group) -> size_t {
            if (group == kFaultyStock) return kFaultyLayout;
            if (group == kUsedItems) return kUsedLayout;
            return kLogLayout;
          },
          [](const std::string& group) { return group == kUsedItems; }, owner) {
  // Readable here because the base constructor has already filled Sections.
  GCS4 = Sections[kLogLayout].heading;
  DCS3 = Sections[kLogLayout].row;
}
