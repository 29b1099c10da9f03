// Whole numbers in Hungarian words, as amounts are written out on invoices and receipts: one
// word, hyphens between the groups of thousands ("tizenkettőezer-háromszáznegyvenöt").
// Results are Windows-1250 texts; the fraction is declared but not built (it raises code 5).
#pragma once

#include <locale>
#include <string>

#include "QelUtils/plvString.h"

namespace qelutils {

class NumAsText {
public:
  NumAsText();

  // Replaces the locale (source of the thousands and decimal characters) by the named one;
  // an unknown name raises std::runtime_error as the standard locale construction does.
  virtual bool SetLocale(const char* name);
  virtual ~NumAsText();

  virtual std::string ToText(short value, bool integerOnly);
  virtual std::string ToText(unsigned short value, bool integerOnly);
  virtual std::string ToText(int value, bool integerOnly);
  virtual std::string ToText(unsigned int value, bool integerOnly);
  virtual std::string ToText(long value, bool integerOnly);
  virtual std::string ToText(unsigned long value, bool integerOnly);
  // The value as DoubleToStdString writes it with as many decimals as needed ("." separator).
  virtual std::string ToText(double value, bool integerOnly);
  // Thousands characters are dropped; the integer part before the decimal character is written
  // (also a single digit: "5.75" gives "öt"); a fraction with integerOnly clear raises code 5.
  virtual std::string ToText(const std::string& text, bool integerOnly);
  // Words of a digit text with an optional leading "-"; empty or over 21 characters gives "".
  virtual std::string ToTextInt(const std::string& digits);
  // Not built: always raises QelExceptBase code 5.
  virtual std::string ToTextFract(const std::string& digits);

protected:
  PlvMap<std::string, std::string> words_;
  PlvMap<short, std::string> places_;
  short maxLength_ = 21;
  // The classic "C" locale until SetLocale (number texts never follow the process locale).
  std::locale locale_;
};

}  // namespace qelutils
