// The instrument data import: an instrument program registers its instrument (a `muszeradat`
// document). The active row of its serial number is updated, or a new one added; the verifying
// and calibrating institutes' addresses are new master-data rows each time. One transaction.
#include <xercesc/dom/DOM.hpp>

#include <map>
#include <string>

#include "DbIds/FixedIds.h"
#include "PellixException.h"
#include "Xml2Jarmu.h"

using namespace xercesc;

namespace {

// The root's attributes by their exact names; an absent one reads as empty text.
class AttributeList {
public:
  explicit AttributeList(const DOMElement* element) {
    const DOMNamedNodeMap* list = element->getAttributes();
    for (XMLSize_t i = 0; list != nullptr && i < list->getLength(); ++i) {
      const DOMNode* a = list->item(i);
      const std::string name = PellixNarrow(a->getNodeName());
      values[name] = PellixNarrowValue(a->getNodeValue(), name, PELLIX_POS("Xml2Jarmu"));
    }
  }
  std::string operator[](const char* name) const {
    const auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
  }

private:
  std::map<std::string, std::string> values;
};

const char* KindCode(const std::string& kind) {
  if (kind == "GAZELEMZO") return ids::noxknaplo::MUSZER_FAJ::kGasAnalyser;
  if (kind == "FUSTOLESMERO") return ids::noxknaplo::MUSZER_FAJ::kSmokeMeter;
  if (kind == "KOMBINALT") return ids::noxknaplo::MUSZER_FAJ::kCombined;
  return nullptr;
}

}  // namespace

int PellixWriter::ImportInstruments(const char*, const DOMDocument* document, char** result) {
  const AttributeList a(document->getDocumentElement());
  const std::string serial = a["gyari_szam"];

  instruments.ClearRecBuffer();
  instruments["MUS_GYARISZ"] = serial;
  bool found = false;
  if (instruments.Select("MUS_GYARISZ", 5)) {
    while (!found && instruments.Fetch()) found = static_cast<std::string>(instruments["MUS_AKTIV"]) == "1";
  }
  // A new instrument inherits nothing of a row the search read.
  if (!found) instruments.ClearRecBuffer();
  addresses.SetIndex("CIM_ID");

  journal.TransactionBegin("műszer adatok", true);
  if (found) {
    for (const char* field : {"MUS_HIT_CIM", "MUS_PONT_CIM"}) {
      const std::string id = instruments[field];
      addresses.ClearRecBuffer();
      addresses["CIM_ID"] = id;
      addresses.Delete(false);
    }
  }
  const char* kind = KindCode(a["muszer_fajta"]);
  if (kind == nullptr) throw PellixException("Ismeretlen műszerfajta!", PELLIX_POS("Xml2Jarmu"));

  instruments["MUF_ID"] = kind;
  instruments["MUS_GYARISZ"] = serial;
  instruments["MUS_GYART"] = a["gyartmany"];
  instruments["MUS_TIP"] = a["tipus"];
  instruments["MUS_CHK"] = a["checksum"];
  instruments["MUS_ALK"] = a["alkalmassag"];
  instruments["MUS_JOVHSZ"] = a["jovahagyasi_szam"];
  instruments["MUS_KFFENGSZ"] = a["kff_eng_szam"];
  instruments["MUS_HITELERV"] = CompactDate(a["hitelesites_ervenyes"].c_str(), "hitelesites_ervenyes");
  instruments["MUS_HITINTEZET"] = a["hitelesito_intezet_neve"];

  const auto appendAddress = [&](const std::string& prefix) {
    addresses.ClearRecBuffer();
    addresses["CIM_ID"] = GenerateUniqueId("noxkalap", "CIMEK");
    addresses["CIM_IRSZAM"] = a[(prefix + "iranyitoszam").c_str()];
    addresses["CIM_TELEPULES"] = a[(prefix + "telepules").c_str()];
    addresses["CIM_KOZTER"] = a[(prefix + "kozterulet").c_str()];
    addresses["CIM_HAZSZAM"] = a[(prefix + "hazszam").c_str()];
    addresses.Append();
    return static_cast<std::string>(addresses["CIM_ID"]);
  };
  instruments["MUS_HIT_CIM"] = appendAddress("hitelesito_intezet_");
  instruments["MUS_HITVEGZO"] = a["hitelesitest_vegezte"];
  instruments["MUS_PONTCEG"] = a["kalibralo_intezet_neve"];
  instruments["MUS_PONT_CIM"] = appendAddress("kalibralo_intezet_");
  instruments["MUS_PONTVEGZO"] = a["kalibralast_vegezte"];
  instruments["MUS_KALIB_VEG"] = CompactDate(a["kalibralas_ervenyes"].c_str(), "kalibralas_ervenyes");
  instruments["MUS_AKTIV"] = "1";

  if (found) {
    instruments.SetIndex("MUS_ID");
    instruments.Update(true);
  } else {
    instruments["MUS_ID"] = GenerateUniqueId("noxknaplo", "MUSZER");
    instruments.Append();
  }
  journal.TransactionEnd(true);

  AddResult(0, "Rendben", instruments["MUS_GYARISZ"]);
  WriteResult(result);
  return 0;
}
