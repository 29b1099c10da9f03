// Every section import over any parsed kind element, into a map holding every field they write
// and the kinds allowed by a stand-in of the model: no database. A refusal must be a
// PellixException; anything else escaping is a fault.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "A12Map.h"
#include "A22Map.h"
#include "A32Map.h"
#include "A42Map.h"
#include "B12Map.h"
#include "ModelBuilder.h"
#include "ModelVariant.h"
#include "PellixException.h"
#include "PellixParser.h"

namespace {

std::vector<std::string> FieldNames() {
  std::vector<std::string> names;
  std::ifstream in(PELLIX_FUZZ_FIELDS);
  for (std::string name; std::getline(in, name);) {
    if (name.empty()) continue;
    if (const size_t at = name.find("%d"); at != std::string::npos)
      for (int i = 1; i <= 4; ++i) names.push_back(std::string(name).replace(at, 2, std::to_string(i)));
    else
      names.push_back(name);
  }
  return names;
}

int AllowAll(const std::string&, const std::string&, const std::string&, section::KindList& kinds) {
  const char* names[] = {"A1", "A2", "A3", "A4", "B1"};
  for (int i = 0; i < 5; ++i) kinds[std::to_string(i)] = {{"TAF_NEV", names[i]}};
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PellixParser* parser = [] {
    PellixParser::StartPlatform();
    SetModelDeliverable(ModelDeliverable::XmlLibrary);
    auto* made = new PellixParser();
    made->Configure(PELLIX_FUZZ_SCHEMAS);
    return made;
  }();
  // The fields registered once; each import gets a copy.
  static QelMuszMap* blank = [] {
    auto* made = new QelMuszMap;
    modeltest::ModelBuilder b(*made);
    for (const std::string& field : FieldNames())
      for (const char* prefix : {"", "N_", "G_", "F_", "GY_"}) b.DataField(prefix + field);
    b.DataField("HAJTOANYAG_ID").DataField("KORNYEZETVEDELMI_OSZTALY_ID").DataField("SZEMRE_EREDMENY_ID");
    return made;
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  PellixParseErrorHandler errors;
  PellixDocument document;
  try {
    document = parser->Parse("fuzz.xml", text.c_str(), strnlen(text.c_str(), size), errors);
  } catch (...) {
    return 0;  // the front's to report
  }
  if (document == nullptr || errors.HasErrors()) return 0;
  using Import = void (*)(const xercesc::DOMNodeList*, QelMuszMap&, const section::KindQuery&);
  const std::pair<const char16_t*, Import> imports[] = {{u"a1", ImportA1Section},
                                                        {u"a2", ImportA2Section},
                                                        {u"a3", ImportA3Section},
                                                        {u"a4", ImportA4Section},
                                                        {u"b1", ImportB1Section}};
  for (const auto& [kind, import] : imports) {
    QelMuszMap map;
    map = *blank;
    try {
      import(document->getElementsByTagName(kind), map, AllowAll);
    } catch (const PellixException&) {
    }
  }
  return 0;
}
