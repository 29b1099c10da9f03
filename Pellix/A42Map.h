// The import of an imported certificate's A4 element into its measurement map: besides its tables,
// its lambda-probe tests, its fault memory and its OBD test.
#pragma once

#include <span>
#include <string>

#include "SectionImport.h"

namespace a4 {

// A kind of lambda-probe test, named by its test's first child element; field names hold "%d"
// for the test's number.
struct LambdaTest {
  const char* reference;
  bool minMax;  // else a minimum alone
  const char* minField;
  const char* maxField;
  const char* measured;
  const char* measuredField;
  const char* modeId;
  const char* modeText;
  const char* modeCode;
};
extern const std::span<const LambdaTest> kLambdaTests;
std::string Numbered(const char* format, int number);

}  // namespace a4

// `kinds`: the a4 elements below the certificate element, of which the first is read. Fields
// written before a refusal stay; the caller rolls the certificate back.
void ImportA4Section(const xercesc::DOMNodeList* kinds, QelMuszMap& map);
// The same, the allowed kinds asked of `query`.
void ImportA4Section(const xercesc::DOMNodeList* kinds, QelMuszMap& map, const section::KindQuery& query);
