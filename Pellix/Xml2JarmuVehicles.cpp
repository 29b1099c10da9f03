// The vehicle import: a `jarmuvek` document registers vehicles with their owners. Each owner is
// an existing client of the same name and address or a new one, each vehicle the stored one of
// the same chassis number and plate or a new one, and the owner links follow. The whole document
// is one transaction: one bad vehicle leaves nothing of any.
#include <xercesc/dom/DOM.hpp>

#include <cctype>
#include <ctime>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "DbIds/FixedIds.h"
#include "PellixApi/PellixApi.h"
#include "PellixDom.h"
#include "PellixException.h"
#include "QelCliStl/DbDescError.h"
#include "QelDbApi/ResultCodes.h"
#include "Xml2Jarmu.h"

using namespace xercesc;

namespace {

using dbcode::kNotFound;

enum class Conversion { Plain, Date, Code, Mixture, FirstCharacter, OwnerType };

struct Target {
  const char* attribute;
  const char* field;
  Conversion conversion;
};

const Target kOwnerTargets[] = {
    {"nev", "UF_NEV", Conversion::Plain},
    {"iranyitoszam", "CIM_IRSZAM", Conversion::Plain},
    {"helyseg", "CIM_TELEPULES", Conversion::Plain},
    {"kozterulet", "CIM_KOZTER", Conversion::Plain},
    {"hazszam", "CIM_HAZSZAM", Conversion::Plain},
    {"jogi_magan", "UBFT_ID", Conversion::OwnerType},
};

const Target kVehicleTargets[] = {
    {"alvazszam", "GJ_ALVAZSZAM", Conversion::Plain},
    {"elso_forg_helyez", "GJ_FORGALOMBA", Conversion::Date},
    {"gyartasiev", "GJ_GYARTASIEV", Conversion::Plain},
    {"gyartmany", "GJ_GYARTMANY", Conversion::Plain},
    {"gyartmany_kod", "GJ_GYARTMANYKOD", Conversion::Plain},
    {"hajtoanyag", "HA_ID", Conversion::Code},
    {"hasznalat_modja", "SZH_ID", Conversion::Code},
    {"hengerurtartalom", "GJ_HENGERURT", Conversion::Plain},
    {"jarmufajta", "GJF_ID", Conversion::Code},
    {"kivitel", "GJ_KIVITEL", Conversion::Plain},
    {"kivitel_kod", "GJ_KIVITELKOD", Conversion::Plain},
    {"kornyezetvedelmi_osztaly", "KVO_ID", Conversion::Code},
    {"motorkivitel", "MKK_ID", Conversion::Mixture},
    {"motorkod", "GJ_MOTORKOD", Conversion::Plain},
    {"motorszam", "GJ_MOTORSZAM", Conversion::Plain},
    {"ossztomeg", "GJ_LEGNTOMEG", Conversion::Plain},
    {"rendszam", "GJ_RENDSZAM", Conversion::Plain},
    {"teljesitmeny", "GJ_MOTORTELJ", Conversion::Plain},
    {"tipus", "GJ_TIPUS", Conversion::Plain},
    {"tipus_kod", "GJ_TIPUSKOD", Conversion::Plain},
    {"turbofeltolto", "GJ_TURBO", Conversion::FirstCharacter},
    {"uzembesorolas", "BES_ID", Conversion::Code},
};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The attributes of an element whose names are in the table, matched without regard to case, in
// document order; others are ignored.
std::vector<std::pair<const Target*, std::string>> Read(const DOMElement* element, const Target* begin,
                                                        const Target* end) {
  std::vector<std::pair<const Target*, std::string>> values;
  const DOMNamedNodeMap* list = element->getAttributes();
  for (XMLSize_t i = 0; list != nullptr && i < list->getLength(); ++i) {
    const DOMNode* a = list->item(i);
    const std::string name = Lower(PellixNarrow(a->getNodeName()));
    for (const Target* t = begin; t != end; ++t)
      if (name == t->attribute)
        values.emplace_back(t, PellixNarrowValue(a->getNodeValue(), t->attribute, PELLIX_POS("Xml2Jarmu")));
  }
  return values;
}

bool HasAttributes(const DOMElement* element) {
  return element != nullptr && element->getAttributes() != nullptr && element->getAttributes()->getLength() > 0;
}

const char* OwnerType(const std::string& value) {
  if (value == "MAGAN") return ids::noxkalap::UGYFBEFIZTIP::kPrivate;
  if (value == "JOGI") return ids::noxkalap::UGYFBEFIZTIP::kLegal;
  if (value == "ALLAMI") return ids::noxkalap::UGYFBEFIZTIP::kState;
  return "";
}

// The values a number field of this type holds.
std::pair<int64_t, int64_t> NumberRange(const FIELD_ENTRY_S& entry) {
  const bool isUnsigned = (entry.flags & kFldUnsigned) != 0;
  if (entry.type == 's') return {isUnsigned ? 0 : INT16_MIN, isUnsigned ? UINT16_MAX : INT16_MAX};
  return {isUnsigned ? 0 : INT32_MIN, isUnsigned ? int64_t(UINT32_MAX) : INT32_MAX};
}

// Whether a whole number read as the database layer reads it (blanks, a sign, the leading
// digits) lies in the field's range, rather than being clamped into it.
bool NumberFits(const FIELD_ENTRY_S& entry, const std::string& value) {
  const auto [low, high] = NumberRange(entry);
  size_t i = 0;
  while (i < value.size() && (value[i] == ' ' || (value[i] >= '\t' && value[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  int64_t magnitude = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (value[i] - '0');
    if (magnitude > int64_t(UINT32_MAX) + 1) return false;
  }
  const int64_t v = negative ? -magnitude : magnitude;
  return v >= low && v <= high;
}

// Nothing is cut to fit: a value longer than its text field, or a number beyond its number
// field, refuses the document.
void CheckLength(RdmTable& table, const Target& target, const std::string& value, const std::string& position) {
  const FIELD_ENTRY_S& entry = table[target.field].GetFldEntry();
  if (entry.type == 's' || entry.type == 'i' || entry.type == 'l') {
    if (!NumberFits(entry, value))
      throw PellixException("A(z) " + position + ". gépjármű \"" + target.attribute +
                                "\" értéke nem fér el a mezőjében (egész szám " +
                                std::to_string(NumberRange(entry).first) + " és " +
                                std::to_string(NumberRange(entry).second) + " között): \"" + value + "\"",
                            PELLIX_POS("Xml2Jarmu"));
    return;
  }
  if (entry.type != 'c') return;
  const int width = table.GetFldSize(target.field, true);
  if (static_cast<int>(value.size()) > width)
    throw PellixException("A(z) " + position + ". gépjármű \"" + target.attribute +
                              "\" értéke túl hosszú (legfeljebb " + std::to_string(width) + " karakter): \"" + value +
                              "\"",
                          PELLIX_POS("Xml2Jarmu"));
}

}  // namespace

int PellixWriter::ImportVehicleDocument(const char*, const DOMDocument* document, char** result) {
  journal.TransactionBegin("jarmu_ugyfel", true);
  int code = 0;
  try {
    code = ImportVehicles(document);
  } catch (...) {
    itemsRolledBack = true;
    throw;
  }
  journal.TransactionEnd(code == 0);
  if (const int rc = WriteResult(result); rc != 0) return rc;
  return code;
}

int PellixWriter::ImportVehicles(const DOMDocument* document) {
  const DOMElement* root = document != nullptr ? document->getDocumentElement() : nullptr;
  if (root == nullptr || Lower(PellixNarrow(root->getTagName())) != "jarmuvek") {
    AddResult(PELLIX_UNKNOWN_DOCUMENT, "Ismeretlen dokumentumtípus!");
    return PELLIX_UNKNOWN_DOCUMENT;
  }
  const PellixElementList list(root, u"gepjarmu");
  for (XMLSize_t i = 0; i < list.getLength(); ++i) {
    const DOMElement* element = list.Element(i);
    const std::string position = std::to_string(i + 1);
    const DOMElement* owner = PellixFirstBelow(element, u"tulajdonos");
    const DOMElement* vehicle = PellixFirstBelow(element, u"jarmu");
    // Without both there is no vehicle to store or no owner to link it to.
    if (!HasAttributes(owner) || !HasAttributes(vehicle))
      throw PellixException("A(z) " + position + ". gépjármű adatai hiányosak: a \"tulajdonos\" és a \"jarmu\" elem " +
                                "adatokkal együtt kötelező.",
                            PELLIX_POS("Xml2Jarmu"));
    const std::string ownerId = ImportOwner(owner, position);
    ImportVehicle(vehicle, position, ownerId);
    AddResult(0, "Rendben", vehicles["GJ_RENDSZAM"]);
  }
  return 0;
}

std::string PellixWriter::ImportOwner(const DOMElement* owner, const std::string& position) {
  clients.ClearRecBuffer();
  addresses.ClearRecBuffer();
  for (const auto& [target, value] : Read(owner, std::begin(kOwnerTargets), std::end(kOwnerTargets))) {
    RdmTable& table = target->field[0] == 'C' ? addresses : clients;
    if (target->conversion == Conversion::OwnerType) {
      table[target->field] = OwnerType(value);
      continue;
    }
    CheckLength(table, *target, value, position);
    table[target->field] = value;
  }

  RdmTable& viewClient = *clientAddresses.FindTable("UGYFEL");
  RdmTable& viewAddress = *clientAddresses.FindTable("CIMEK");
  viewClient.ClearRecBuffer();
  viewClient["UF_NEV"] = static_cast<std::string>(clients["UF_NEV"]);
  if (clientAddresses.Select("UF_NEV", 5)) {
    while (clientAddresses.Next()) {
      bool same = true;
      for (const char* field : {"CIM_IRSZAM", "CIM_TELEPULES", "CIM_KOZTER", "CIM_HAZSZAM"})
        same = same && viewAddress[field] == addresses[field];
      if (same) return viewClient["UF_ID"];
    }
  }

  const std::string addressId = GenerateUniqueId("noxkalap", "cimek");
  addresses["CIM_ID"] = addressId;
  clients["UF_ID"] = GenerateUniqueId("noxknaplo", "ugyfel");
  clients["CIM_ID"] = addressId;
  addresses.Append();
  clients.Append();
  return clients["UF_ID"];
}

void PellixWriter::ImportVehicle(const DOMElement* vehicle, const std::string& position, const std::string& ownerId) {
  // Converted and checked before anything is written; the stored vehicle keeps what is omitted.
  std::vector<std::pair<std::string, std::string>> fields;
  bool classGiven = false;
  for (const auto& [target, value] : Read(vehicle, std::begin(kVehicleTargets), std::end(kVehicleTargets))) {
    std::string v = value;
    switch (target->conversion) {
      case Conversion::Date: v = CompactDate(value.c_str(), target->attribute); break;
      case Conversion::Code: v = PadId(value.c_str()); break;
      case Conversion::Mixture:
        if (!mixturesAll.Locate("MKK_KOD", value, 0))
          throw DbDescError(kNotFound, QelErrPos("Xml2Jarmu", "NULL", __LINE__), StrVector() << "");
        v = static_cast<std::string>(mixturesAll["MKK_ID"]);
        break;
      case Conversion::FirstCharacter: v = value.substr(0, 1); break;
      default: break;
    }
    if (target->conversion == Conversion::Code && std::string(target->field) == "BES_ID") classGiven = true;
    CheckLength(vehicles, *target, v, position);
    fields.emplace_back(target->field, v);
  }
  vehicles.ClearRecBuffer();
  vehicleOwners.ClearRecBuffer();
  for (const auto& [field, value] : fields) vehicles[field] = value;

  if (!classGiven) {
    classAssignments.ClearRecBuffer();
    classAssignments["HA_ID"] = static_cast<std::string>(vehicles["HA_ID"]);
    classAssignments["KVO_ID"] = static_cast<std::string>(vehicles["KVO_ID"]);
    if (classAssignments.Select("KVO_HA", 5) && classAssignments.Fetch()) {
      const std::string classId = classAssignments["BES_ID"];
      vehicles["BES_ID"] = classId;
      fields.emplace_back("BES_ID", classId);
    }
  }

  std::string storedId;
  vehicles2.ClearRecBuffer();
  vehicles2["GJ_ALVAZSZAM"] = static_cast<std::string>(vehicles["GJ_ALVAZSZAM"]);
  if (vehicles2.Select("GJ_ALVAZSZAM", 5)) {
    while (storedId.empty() && vehicles2.Fetch())
      if (vehicles2["GJ_RENDSZAM"] == vehicles["GJ_RENDSZAM"]) storedId = static_cast<std::string>(vehicles2["GJ_ID"]);
  }

  if (storedId.empty()) {
    const std::string id = GenerateUniqueId("noxknaplo", "gepjarmu");
    vehicles["GJ_ID"] = id;
    vehicles.Append();
    LinkOwner(id, ownerId);
    return;
  }
  LinkOwner(storedId, ownerId);
  // The stored record with the document's values over it: its id and catalogue link stay.
  vehicles.SetIndex("GJ_ID");
  vehicles.ClearRecBuffer();
  vehicles["GJ_ID"] = storedId;
  if (!vehicles.Find()) throw DbDescError(kNotFound, QelErrPos("Xml2Jarmu", "NULL", __LINE__), StrVector() << storedId);
  for (const auto& [field, value] : fields) vehicles[field] = value;
  vehicles.Update(false);
}

void PellixWriter::LinkOwner(const std::string& vehicleId, const std::string& ownerId) {
  struct Link {
    std::string id, owner;
    unsigned long start;
  };
  std::vector<Link> open;
  vehicleOwners.ClearRecBuffer();
  vehicleOwners["GJ_ID"] = vehicleId;
  if (vehicleOwners.Select("GJ_ID", 5)) {
    while (vehicleOwners.Fetch()) {
      if (static_cast<unsigned long>(vehicleOwners["GJUF_VEGE"]) != 0) continue;
      const std::string owner = vehicleOwners["UF_ID"];
      // Already this owner's: nothing changes.
      if (owner == ownerId) return;
      open.push_back({vehicleOwners["GJUF_ID"], owner, static_cast<unsigned long>(vehicleOwners["GJUF_KEZDET"])});
    }
  }
  const unsigned long today = Today();
  vehicleOwners.SetIndex("GJUF_ID");
  for (const Link& link : open) {
    vehicleOwners.ClearRecBuffer();
    vehicleOwners["GJUF_ID"] = link.id;
    vehicleOwners["GJ_ID"] = vehicleId;
    vehicleOwners["UF_ID"] = link.owner;
    vehicleOwners["GJUF_KEZDET"] = link.start;
    vehicleOwners["GJUF_VEGE"] = today;
    vehicleOwners.Update(false);
  }
  vehicleOwners.ClearRecBuffer();
  vehicleOwners["GJUF_ID"] = GenerateUniqueId("noxknaplo", "gepj_ugyfel");
  vehicleOwners["GJ_ID"] = vehicleId;
  vehicleOwners["UF_ID"] = ownerId;
  vehicleOwners["GJUF_KEZDET"] = today;
  vehicleOwners["GJUF_VEGE"] = 0UL;
  vehicleOwners.Append();
}

unsigned long PellixWriter::Today() {
  int64_t seconds = 0;
  if (const int rc = ServerSeconds(&seconds); rc != 0)
    throw DbDescError(rc, QelErrPos("Xml2Jarmu", "NULL", __LINE__), StrVector());
  dateField.FromUnixTime(static_cast<time_t>(seconds), true);
  return static_cast<unsigned long>(dateField.ToUnixTime());
}
