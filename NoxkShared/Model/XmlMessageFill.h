// The fill of one measurement message: the field rules every section writes through, the common
// section and the five kind sections as tables of steps, walked in slot order. One object per
// fill; it writes only the slots it is given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "MeasurementSource.h"

class QelMuszMap2Xml;

namespace xmlfill {

// Leading blanks, an optional sign and the digits up to the first other character; 0 without.
double ReadWhole(std::string_view text);
// Leading blanks, an optional sign, digits with a point and an optional exponent; 0 without.
double ReadDecimal(std::string_view text);
// Shortest general form, at most 15 significant digits, a point, no locale.
std::string FormatNumber(double value);
// A short slot's text: commas become points, and a trailing point is dropped; true when one was.
bool ToDecimalForm(std::string& text);
// Writes the text into the slot of the capacity: the whole slot zeroed, then at most capacity - 1
// characters (a short slot's text first put into decimal form, a dropped point costing one
// character of room). An empty text writes nothing. The text is left in its converted form.
void WriteSlot(char* slot, unsigned capacity, std::string& text);

// clang-format off
enum class Rule : uint8_t {
  // Common section.
  Plain, Substring, Date, Month, Time, FirstWord, SecondWord, EngineCode, UsageCode, PlaqueColour,
  KindDigit, AdminFlag, FuelLetter,
  // Kind sections.
  Limit, LimitLow, LimitHigh, MeanWhole, MeanTruncated, MeanDecimal, IdleHcMean, ModeFlag, Subjective,
  Summary, Variant, VariantCodeA, VariantCodeB, Remarks, DiagPort, ProbeTests, FaultList, Accelerations,
};
// clang-format on

// One step of a section: the slot, its rule and the key it reads (for limits and variant picks
// the quantity without its prefix). For the common section's cuts `from` and `count` give the
// substring (count 255: to the end) and `least` the fewest characters the value needs; for a
// subjective check `group` is its summary flag (1, 2, 0 for none).
struct Step {
  uint16_t slot;
  Rule rule;
  const char* key = nullptr;
  uint8_t group = 0;
  uint8_t from = 0;
  uint8_t count = 0;
  uint8_t least = 1;
};

class MessageFill {
public:
  MessageFill(char* const* slots, MeasurementSource& source, int variant, QelMuszMap2Xml& sender);

  // Certificate type, first allowed kind, the common section, then each kind whose test holds.
  void Run();

  const std::string& CertificateType() const { return type_; }
  const std::string& FirstAllowedKind() const { return firstAllowed_; }

  // The rules, each writing its slot through WriteSlot.
  void Write(int slot, std::string& text);
  void Write(int slot, std::string_view text);
  bool PlainCopy(int slot, const char* key, size_t least = 0);
  // The working text after the write (decimal form, not cut); empty when neither limit is held.
  const std::string& LimitPick(int slot, const std::string& quantity);
  void VariantPick(int slot, const std::string& quantity);
  // The variant's own value, or empty.
  std::string VariantValue(const std::string& quantity);
  void SubjectiveCode(int slot, const char* key, int group);
  void FaultList(int firstSlot);

private:
  void Walk(const Step* steps, size_t count);
  void RunStep(const Step& step);
  void Mean(int slot, Rule form, std::string_view low, std::string_view high);
  bool IsKind(int n) const;

  char* const* slots_;
  MeasurementSource& source_;
  int variant_;
  QelMuszMap2Xml& sender_;
  std::string type_;
  std::string firstAllowed_;
  std::string work_;
  std::string low_, high_;
  bool flags_[3] = {true, true, true};
};

}  // namespace xmlfill
