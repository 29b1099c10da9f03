// The certificate import: every `tanusitvany` of a `tanusitvanyok` document is stored as an
// instrument certificate of the station, as if its own frame had measured it. Each certificate is
// one transaction: whatever refuses it rolls back that certificate alone and becomes its item, and
// the import goes on with the next one.
#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <cstring>
#include <iterator>
#include <ctime>
#include <strings.h>

#include "A12Map.h"
#include "A22Map.h"
#include "A32Map.h"
#include "A42Map.h"
#include "B12Map.h"
#include "D2MUtil.h"
#include "DbIds/FixedIds.h"
#include "PellixApi/PellixApi.h"
#include "PellixDom.h"
#include "PellixException.h"
#include "QelCliStl/DbDescError.h"
#include "Xml2Jarmu.h"

using namespace xercesc;

namespace {

// Turns each certificate element into values of the shared map, then has the map evaluate and
// close it as a stored certificate. ImportCertificateDocument clears the map and runs the loop of
// ImportCertificates, which calls ImportCertificate once per element and then commits, or rolls
// back and records the reason. Steps inside a certificate report refusal by throwing, so none of
// them needs cleanup of its own. They share the writer's table objects, whose current row is
// state: the vehicle row found by ImportCertificateVehicle is read again when the certificate is
// closed.
constexpr const char* kCertificateUnit = "Xml2Jarmu";

// A missing attribute and one present but empty both read as an empty string. Code that must tell
// them apart has to search the map itself, as ImportCertificateVehicle does for the
// classification.
std::string CertificateAttribute(const AttributeMap& a, const char* name) {
  const auto it = a.find(name);
  return it == a.end() ? std::string() : it->second;
}

// Reads from the table's current row, so a Find, Fetch or Locate must have succeeded on that table
// first.
std::string ColumnText(RdmTable& table, const char* field) { return static_cast<std::string>(table[field]); }

bool SameCertificateText(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// Local wall-clock text "yyyy.mm.dd hh:mm:ss" as epoch seconds; false when it cannot be read.
bool LocalCertificateSeconds(const std::string& text, int64_t* seconds) {
  // Zeroed first, because strptime sets only the fields its format names.
  struct tm t {};
  const char* end = strptime(text.c_str(), "%Y.%m.%d %H:%M:%S", &t);
  // The whole text must be used up: a time ending in "10:20:30Z" stops at the Z and is refused.
  if (end == nullptr || *end != '\0') return false;
  // Lets mktime work out whether daylight saving applied. Left at 0, a summer time would be taken
  // as standard time and come out an hour too late.
  t.tm_isdst = -1;
  const time_t value = mktime(&t);
  // mktime reports failure as -1, which is also the second before the epoch, so that one moment is
  // refused as well.
  if (value == static_cast<time_t>(-1)) return false;
  *seconds = value;
  return true;
}

}  // namespace

// The vehicle consistency checks.

int ImportHelper::CheckVehicleConsistency(std::map<std::string, std::string>& values, std::string& message) {
  // The stages run from the particular to the general: the vehicle must exist, the given
  // classification must equal the stored one, and only then are the combinations themselves looked
  // up. The first failing stage sets the message and the code. Reading a missing key through
  // values[] also adds it, empty, to the caller's map, which is why the parameter is not const.
  message.clear();
  // A table object of its own, so the search moves no row that the writer is still using.
  RdmTable vehicle(naplo, "GEPJARMU");
  vehicle.ClearRecBuffer();
  vehicle["GJ_ID"] = values["GJ_ID"];
  if (!vehicle.Find("GJ_ID")) {
    message = "A gépjármű nem talűlható!";
    return 10002;
  }
  // Ids are compared as exact text, so the caller has to bring them to their stored form first,
  // which it does with PadId.
  if (ColumnText(vehicle, "HA_ID") != values["HA_ID"]) {
    message = "Az importálandó hajtóanyag nem felel meg a gepjarműnek.";
    return 5;
  }
  // These three share one message and one code, so the answer 6 does not tell which of them
  // differed.
  for (const char* field : {"KVO_ID", "MKK_ID", "BES_ID"}) {
    if (ColumnText(vehicle, field) != values[field]) {
      message = "Az importálandó környezetvédelmi osztály nem felel meg a gepjarműnek.";
      return 6;
    }
  }
  // Filled by the first check and needed by the second, so these two cannot change places. The
  // third looks at fuel, class and usage directly and does not use the pair.
  std::string pairId;
  if (const int rc = CheckErvenyesKapcs(values["HA_ID"], values["KVO_ID"], pairId, message); rc != 0) return rc;
  if (const int rc = CheckMotkevErvkap(pairId, values["MKK_ID"], message); rc != 0) return rc;
  return CheckOsztBesor(values["HA_ID"], values["KVO_ID"], values["BES_ID"], message);
}

// Walks the rows of the table until both columns match, and hands out the id of that row. When
// nothing matches, or the selection is empty, the answer is 1 and pairId keeps the value it had.
int ImportHelper::CheckErvenyesKapcs(std::string fuel, std::string envClass, std::string& pairId,
                                     std::string& message) {
  try {
    RdmTable pairs(naplo, "ERVENYES_KAPCS");
    if (pairs.Select("", 5)) {
      while (pairs.Fetch()) {
        if (ColumnText(pairs, "HA_ID") == fuel && ColumnText(pairs, "KVO_ID") == envClass) {
          pairId = ColumnText(pairs, "ERK_ID");
          return 0;
        }
      }
    }
    message = "A környezetvédelmi osztály nem felel meg a hajtóanyagnak!";
    return 1;
  } catch (const QelExceptBase& e) {
    // The exception ends here and becomes a code with its text, so the caller handles a database
    // failure just like a failed check.
    message = e.what();
    return e.GetCode();
  }
}

// Both columns of the MKK_ERK index are set in the buffer before Find, since the two together are
// the key; the existence of the row is the whole answer.
int ImportHelper::CheckMotkevErvkap(std::string pairId, std::string engineDesign, std::string& message) {
  try {
    RdmTable designs(naplo, "MOTKEV_ERVKAP");
    designs.ClearRecBuffer();
    designs["ERK_ID"] = pairId;
    designs["MKK_ID"] = engineDesign;
    if (designs.Find("MKK_ERK")) return 0;
    message = "A motorkivitel és keverékképzés nem felel meg a hajtóanyagnak!";
    return 4;
  } catch (const QelExceptBase& e) {
    message = e.what();
    return e.GetCode();
  }
}

// Works like CheckMotkevErvkap but with a key of three columns, so a usage valid for the class
// with one fuel can still be refused with another.
int ImportHelper::CheckOsztBesor(std::string fuel, std::string envClass, std::string usage, std::string& message) {
  try {
    RdmTable assignments(naplo, "OSZT_BESOR");
    assignments.ClearRecBuffer();
    assignments["KVO_ID"] = envClass;
    assignments["BES_ID"] = usage;
    assignments["HA_ID"] = fuel;
    if (assignments.Find("KVO_BES_HA")) return 0;
    message = "Az üzembesorolás nem felel meg a kornyezetvédelmi osztálynak!";
    return 3;
  } catch (const QelExceptBase& e) {
    message = e.what();
    return e.GetCode();
  }
}

// The model's setter; a refused field fails the certificate with the model's reason.
void PellixWriter::Put(const char* field, const std::string& value) {
  // SetValue reports a refusal by its return value; turning it into an exception here lets the
  // long runs of Put calls go unchecked and still stop at the first refused field.
  std::string error;
  if (!map->SetValue(field, value, &error)) throw PellixException(error, PELLIX_POS(kCertificateUnit));
}

// The two arrays are parallel: the position of the name selects the code. "a1" matches kNames[0]
// and gives kCodes[0], kA1; "e1" matches the last of the sixteen, index 15, and gives kE1. The
// loop is bounded by kNames alone, so a new kind must be added to both arrays at the same
// position.
const char* PellixWriter::CertificateTypeCode(const char* kind) {
  static const char* const kNames[] = {"A1", "A2", "A3", "A4", "B1", "IB", "ID", "PB",
                                       "PD", "EB", "ED", "AL", "2U", "E3", "E4", "E1"};
  namespace kinds = ids::noxkmuszer::TAN_FAJTA;
  static const char* const kCodes[] = {kinds::kA1, kinds::kA2, kinds::kA3, kinds::kA4, kinds::kB1, kinds::kIB,
                                       kinds::kID, kinds::kPB, kinds::kPD, kinds::kEB, kinds::kED, kinds::kAL,
                                       kinds::k2U, kinds::kE3, kinds::kE4, kinds::kE1};
  // Null becomes an empty string, which matches no name and ends in the same refusal as an unknown
  // kind.
  const char* value = kind ? kind : "";
  for (size_t i = 0; i < std::size(kNames); ++i)
    if (strcasecmp(value, kNames[i]) == 0) return kCodes[i];
  throw PellixException("Ismeretlen tanúsítványtípus!", PELLIX_POS(kCertificateUnit));
}

// The serial number narrows the rows and the checksum picks among them. All checks come before the
// first Put, so a refused instrument leaves no values of its own in the map.
void PellixWriter::CheckInstrument(const std::string& serial, const std::string& checksum) {
  instruments.ClearRecBuffer();
  instruments["MUS_GYARISZ"] = serial;
  if (!instruments.Select("MUS_GYARISZ", 5))
    throw PellixException("Ismeretlen mérőműszer!", PELLIX_POS(kCertificateUnit));
  // The active row with the checksum; an inactive row with it does not shadow that one.
  bool matched = false, active = false;
  // The loop stops on the accepted row and leaves it current for the Puts below. With two rows of
  // the same checksum, the first inactive and the second active, the first sets matched and the
  // second sets active, and the second is the one copied.
  while (!active && instruments.Fetch()) {
    if (!SameCertificateText(ColumnText(instruments, "MUS_CHK"), checksum)) continue;
    matched = true;
    // Taking the first character with substr copes with an empty column, which simply counts as
    // not active.
    active = ColumnText(instruments, "MUS_AKTIV").substr(0, 1) == "1";
  }
  // Tested before the active flag, because that flag is false here too, and the wrong reason would
  // be reported.
  if (!matched) throw PellixException("Checksum nem egyezik!", PELLIX_POS(kCertificateUnit));
  if (!active)
    throw PellixException("A kiválasztott mérőműszer nem használható mérésre!", PELLIX_POS(kCertificateUnit));

  Put("MUSZER_GYARISZAM", serial);
  Put("MUSZER_GYARTO_VERZIO", ColumnText(instruments, "MUS_GYART"));
  Put("MUSZER_CRC", ColumnText(instruments, "MUS_CHK"));
  Put("MUSZER_ALKALMAS", ColumnText(instruments, "MUS_ALK"));
  Put("MUSZER_JOVAHAGYASI_SZAM", ColumnText(instruments, "MUS_JOVHSZ"));
  Put("MUSZER_KFF_ENGEDELYSZAM", ColumnText(instruments, "MUS_KFFENGSZ"));
  Put("MUSZER_HITELESITES_ERVENYES", ColumnText(instruments, "MUS_HITELERV"));
}

// Takes the issuer's code from the first element of the list, so the caller must have made sure
// that the list is not empty.
void PellixWriter::ImportIssuer(const DOMNodeList* results) {
  AttributeMap a;
  GetAttributeList(a, results->item(0));
  const std::string code = CertificateAttribute(a, "tanusitvanyado_kod");

  // An issuer is an employee of the issuer type whom the station has not deleted.
  employees.ClearRecBuffer();
  // The empty value is the search key: it selects the employees whose deletion column is empty.
  employees["DOL_TOROLT"] = std::string();
  bool found = false;
  if (employees.Select("DOL_TOROLT", 5)) {
    // found is tested before Fetch, so the matching row stays current and the name and identifier
    // below come from it.
    while (!found && employees.Fetch())
      found = SameCertificateText(ColumnText(employees, "DOL_AZONOSITO"), code) &&
              ColumnText(employees, "DGT_ID") == ids::noxkalap::DOLGOZO_TIPUS::kIssuer;
  }
  if (!found) throw PellixException("Tanúsítványadó ismeretlen!", PELLIX_POS(kCertificateUnit));
  Put("TANUSITVANYADO_NEV", ColumnText(employees, "DOL_NEV"));
  Put("TANUSITVANYADO_AZON", ColumnText(employees, "DOL_AZONOSITO"));
  ReadEvaluation(results, *map);
}

// The key serves both as the column that receives the value and as the name passed to Find, so it
// must be valid as both. The copies run only after the row is found, and a field refused by Put
// ends them.
void PellixWriter::LookUp(RdmTable& table, const char* key, const std::string& value, const char* missing,
                          std::initializer_list<std::pair<const char*, const char*>> copies) {
  table.ClearRecBuffer();
  table[key] = value;
  if (!table.Find(key)) throw PellixException(missing, PELLIX_POS(kCertificateUnit));
  for (const auto& [column, field] : copies) Put(field, ColumnText(table, column));
}

// Chassis number and registration number must both point to the same row: the first selects, the
// second is compared without regard to case. The method leaves vehicles on that row, and
// ImportCertificate relies on this after it returns.
void PellixWriter::ImportCertificateVehicle(const AttributeMap& jarmu, std::string& vehicleId) {
  vehicles.ClearRecBuffer();
  vehicles["GJ_ALVAZSZAM"] = CertificateAttribute(jarmu, "alvazszam");
  bool found = false;
  if (vehicles.Select("GJ_ALVAZSZAM", 5)) {
    while (!found && vehicles.Fetch())
      found = SameCertificateText(ColumnText(vehicles, "GJ_RENDSZAM"), CertificateAttribute(jarmu, "rendszam"));
  }
  if (!found) throw PellixException("Ismeretlen gépjármű!", PELLIX_POS(kCertificateUnit));

  // The document's classification where it gives one, the stored one where it does not.
  std::map<std::string, std::string> values = {{"GJ_ID", ColumnText(vehicles, "GJ_ID")}};
  // Pairs each document attribute with its id column. A document that gives only hajtoanyag has
  // its fuel compared with the stored one, while the other three ids are copied from the vehicle
  // and so compare equal; the combination checks still run on all four.
  const struct {
    const char* attribute;
    const char* field;
  } given[] = {{"hajtoanyag", "HA_ID"},
               {"kornyezetvedelmi_osztaly", "KVO_ID"},
               {"motorkivitel", "MKK_ID"},
               {"uzembesorolas", "BES_ID"}};
  for (const auto& g : given) {
    // Searched directly, because an attribute that is present but empty counts as given and must
    // not fall back to the stored value.
    const auto it = jarmu.find(g.attribute);
    if (it == jarmu.end()) {
      values[g.field] = ColumnText(vehicles, g.field);
    } else if (std::strcmp(g.field, "MKK_ID") == 0) {
      // A mixture is sent by its code; one the station does not know matches no vehicle.
      values[g.field] = mixturesAll.Locate("MKK_KOD", it->second, 0) ? ColumnText(mixturesAll, "MKK_ID") : it->second;
    } else {
      // PadId answers a buffer that its next call reuses; assigning it to the string in the map
      // copies it in time.
      values[g.field] = PadId(it->second.c_str());
    }
  }
  vehicleId = values["GJ_ID"];
  std::string message;
  // Every code other than 0, a database failure included, becomes the same kind of refusal; only
  // the message is carried on.
  if (checks.CheckVehicleConsistency(values, message) != 0)
    throw PellixException(message, PELLIX_POS(kCertificateUnit));

  // Reads the vehicle's current row throughout. The LookUp calls in between move other tables, so
  // the copies may be mixed with them freely.
  const auto copy = [&](const char* column, const char* field) { Put(field, ColumnText(vehicles, column)); };
  copy("GJ_MOTORTELJ", "MOTOR_TELJESITMENY");
  copy("GJ_HENGERURT", "HENGERURTARTALOM");
  copy("GJ_LEGNTOMEG", "LEGNAGYOBB_OSSZES_TOMEG");
  copy("GJ_RENDSZAM", "RENDSZAM");
  copy("GJ_ALVAZSZAM", "ALVAZSZAM");
  copy("GJ_GYARTMANY", "GYARTMANY");
  copy("GJ_TIPUS", "TIPUS");
  copy("GJ_MODELL", "KIVITEL");
  copy("GJF_ID", "JARMUFAJTA_ID");
  LookUp(vehicleKinds, "GJF_ID", ColumnText(vehicles, "GJF_ID"), "A gépjármű fajtája nem található!",
         {{"GJF_NEV", "JARMUFAJTA"}});
  copy("HA_ID", "HAJTOANYAG_ID");
  LookUp(fuels, "HA_ID", ColumnText(vehicles, "HA_ID"), "A gépjármű hajtóanyaga nem található!",
         {{"HA_NEV", "HAJTOANYAG"}});
  copy("GJ_GYARTMANYKOD", "GYARTO_KOD");
  copy("GJ_TIPUSKOD", "TIPUS_KOD");
  copy("GJ_MOTORKOD", "MOTORKOD");
  copy("GJ_MOTORSZAM", "MOTORSZAM");
  copy("KVO_ID", "KORNYEZETVEDELMI_OSZTALY_ID");
  LookUp(classes, "KVO_ID", ColumnText(vehicles, "KVO_ID"), "A gépjármű környezetvédelmi osztálya nem található!",
         {{"KVO_NEV", "KORNYEZETVEDELMI_OSZTALY"}, {"KVO_KOD", "KORNYEZETVEDELMI_OSZTALY_KOD"}});
  copy("MKK_ID", "KIVITEL_KEVEREKKEPZES_ID");
  // Uses mixtures and not mixturesAll, though both are bound to the same database table:
  // mixturesAll keeps the selection made in Init, which Locate searches for every certificate.
  LookUp(mixtures, "MKK_ID", ColumnText(vehicles, "MKK_ID"),
         "A gépjármű motorkivitele és keverékképzése nem található!",
         {{"MKK_NEV", "KIVITEL_KEVEREKKEPZES"}, {"MKK_KOD", "KIVITEL_KEVEREKKEPZES_KOD"}});
  copy("BES_ID", "UZEMBESOROLAS_ID");
  LookUp(classifications, "BES_ID", ColumnText(vehicles, "BES_ID"), "A gépjármű besorolása nem található!",
         {{"BES_NEV", "UZEMBESOROLAS"}});
  copy("SZH_ID", "HASZNALAT_MODJA_ID");
  LookUp(uses, "SZH_ID", ColumnText(vehicles, "SZH_ID"), "A gépjármű használati módja nem található!",
         {{"SZH_NEV", "HASZNALAT_MODJA"}});
  copy("GJ_GYARTASIEV", "GYARTASI_EV");
  copy("GJ_FORGALOMBA", "ELSO_FORG_HELYEZES");
  // These two come from the document and not from the stored vehicle, since they belong to this
  // test; a missing one is put as an empty value.
  Put("GK_AZONOSITO_SZAM", CertificateAttribute(jarmu, "gk_azonosito_szam"));
  Put("KM_ALLAS", CertificateAttribute(jarmu, "km_ora_allas"));

  // The owner: the vehicle's open link, whatever the order of its links.
  vehicleOwners.ClearRecBuffer();
  vehicleOwners["GJ_ID"] = vehicleId;
  bool open = false;
  // A link whose end, GJUF_VEGE, reads as 0 is still open. Earlier owners have an end and are
  // passed over, and the loop halts on the open one so that its UF_ID can be read.
  if (vehicleOwners.Select("GJ_ID", 5)) {
    while (!open && vehicleOwners.Fetch()) open = static_cast<unsigned long>(vehicleOwners["GJUF_VEGE"]) == 0;
  }
  if (!open) throw PellixException("Ismeretlen a gépjármű tulajdonosa!", PELLIX_POS(kCertificateUnit));
  clients.ClearRecBuffer();
  clients["UF_ID"] = ColumnText(vehicleOwners, "UF_ID");
  if (!clients.Find("UF_ID")) throw PellixException("Ismeretlen a gépjármű tulajdonosa!", PELLIX_POS(kCertificateUnit));
  // The last step of the chain from link to client to address. Each step takes its key from the
  // row found before it, and a gap at any step refuses the certificate.
  addresses.ClearRecBuffer();
  addresses["CIM_ID"] = ColumnText(clients, "CIM_ID");
  if (!addresses.Find("CIM_ID"))
    throw PellixException("Ismeretlen a gépjármű tulajdonosának címe!", PELLIX_POS(kCertificateUnit));
  const std::string form = ColumnText(clients, "UBFT_ID");
  if (form == ids::noxkalap::UGYFBEFIZTIP::kPrivate)
    Put("TULAJ_JOGI_SZEMELY", "természetes személy");
  else if (form == ids::noxkalap::UGYFBEFIZTIP::kLegal)
    Put("TULAJ_JOGI_SZEMELY", "jogi személy");
  else if (form == ids::noxkalap::UGYFBEFIZTIP::kState)
    Put("TULAJ_JOGI_SZEMELY", "államkincstári");
  Put("TULAJ_HAZSZAM", ColumnText(addresses, "CIM_HAZSZAM"));
  Put("TULAJ_IRSZAM", ColumnText(addresses, "CIM_IRSZAM"));
  Put("TULAJ_KOZTERULET", ColumnText(addresses, "CIM_KOZTER"));
  Put("TULAJ_NEV", ColumnText(clients, "UF_NEV"));
  Put("TULAJ_VAROS", ColumnText(addresses, "CIM_TELEPULES"));
}

// Clears out the values left by an earlier document, then writes one result document for all
// certificates together, after the last of them has been dealt with.
int PellixWriter::ImportCertificateDocument(const char*, const DOMDocument* document, char** result) {
  map->Clear();
  const int code = ImportCertificates(document);
  WriteResult(result);
  return code;
}

// Answers 0 even when certificates were refused; the caller learns of those only from the result
// items.
int PellixWriter::ImportCertificates(const DOMDocument* document) {
  const DOMElement* root = document->getDocumentElement();
  // The method can be called directly as well as through Write, so it checks the root itself.
  if (strcasecmp(PellixNarrow(root->getTagName()).c_str(), "tanusitvanyok") != 0) {
    AddResult(PELLIX_UNKNOWN_DOCUMENT, PellixCodeText(PELLIX_UNKNOWN_DOCUMENT));
    return PELLIX_UNKNOWN_DOCUMENT;
  }
  const PellixElementList list(root, u"tanusitvany");
  for (XMLSize_t i = 0; i < list.getLength(); ++i) {
    const DOMElement* element = list.Element(i);
    // Set up in advance as a data error, so that the handlers for database and general exceptions
    // only have to supply the detail.
    int code = PELLIX_DATA_ERROR;
    std::string first = PellixCodeText(PELLIX_DATA_ERROR), detail;
    try {
      std::string plate;
      // Returns with the transaction still open. The commit stands inside the try as well, so a
      // commit that throws is reported as a failure and not as stored.
      ImportCertificate(element, plate);
      // Said stored only once the commit has stored it.
      journal.TransactionEnd(true);
      AddResult(0, PellixCodeText(0), plate);
      // Jumps over the rollback and the error item below, which are reached only through a
      // handler.
      continue;
    } catch (const XMLException& e) {
      code = PELLIX_XML_ERROR, first = PellixCodeText(code), detail = PellixNarrow(e.getMessage());
    } catch (const OutOfMemoryException& e) {
      code = PELLIX_XML_ERROR, first = PellixCodeText(code), detail = PellixNarrow(e.getMessage());
    } catch (const DOMException& e) {
      // A fresh exception with the same code yields the parser's standard text for it, whatever
      // message the caught one carries.
      const DOMException standard(e.code, 0, XMLPlatformUtils::fgMemoryManager);
      code = PELLIX_DOM_ERROR, first = PellixCodeText(code), detail = PellixNarrow(standard.getMessage());
    } catch (const QelExceptBase& e) {
      detail = e.what();
    } catch (const std::exception& e) {
      detail = e.what();
    } catch (...) {
      detail = "Ismeretlen kivétel.";
    }
    // Comes before the next certificate opens its own transaction. RollBack swallows its own
    // exceptions, so this is harmless even if the failure came before a transaction was open.
    RollBack();
    // Cut to 9999 bytes: a text of 12000 bytes loses its last 2001. The code's own text comes
    // first, so it is the detail that gets shortened.
    message = (first + "\nTovábbi információk:\n " + detail).substr(0, kMessageBytes - 1);
    AddResult(code, message);
  }
  return 0;
}

// Opens the transaction but never ends it: a normal return leaves the commit to
// ImportCertificates, and any exception leaves it the rollback.
void PellixWriter::ImportCertificate(const DOMElement* element, std::string& plate) {
  journal.TransactionBegin("tanusitvany", true);
  AttributeMap a;
  GetAttributeList(a, element);
  const std::string kind = CertificateAttribute(a, "tanusitvanytipus");
  std::string error;
  if (map->LoadCertificateKind(CertificateTypeCode(kind.c_str()), &error) != 0)
    throw PellixException(error, PELLIX_POS(kCertificateUnit));
  // The separators produce the "yyyy.mm.dd hh:mm:ss" form that LocalCertificateSeconds reads back
  // below, so the two must be changed together.
  const auto dateTime = [&](const char* name) {
    return FormatXmlDateTime(CertificateAttribute(a, name), ".", ":", " ");
  };
  Put("MERESVEZERLO_PRG_SORSZAM", kind);
  Put("FELULVIZSG_KEZDET", dateTime("felulvizsgalat_kezdete"));
  Put("FELULVIZSG_VEGE", dateTime("felulvizsgalat_vege"));
  const std::string start = dateTime("meres_kezdete");
  Put("MERES_KEZDET", start);

  // Epoch seconds on both sides: the server clock, the newest certificate's creation time (the
  // largest, whatever its record id) and the measurement start read afresh for each certificate.
  int64_t startSeconds = 0;
  // The start carries no zone, so it is taken as local time of the machine running the import
  // before it is compared with the server's seconds.
  if (!LocalCertificateSeconds(start, &startSeconds))
    throw PellixException("A mérés kezdete nem olvasható: \"" + start + "\"", PELLIX_POS(kCertificateUnit));
  int64_t now = 0;
  if (const int rc = ServerSeconds(&now); rc != 0)
    throw PellixException("Az adatbázis szerver ideje nem olvasható (hibakód: " + std::to_string(rc) + ")!",
                          PELLIX_POS(kCertificateUnit));
  certificates.SetIndex("TAN_LETREHOZAS");
  // False when there is no certificate yet; the stored creation time is then not read, and only
  // the measurement start limits the clock.
  const bool any = certificates.Go(3);
  // With a newest certificate at 1000 and a start at 900, a server time of 950 is refused,
  // although it lies after the start; 1000 is accepted, because equal times pass.
  if ((any && now < static_cast<int64_t>(static_cast<unsigned long>(certificates["TAN_LETREHOZAS"]))) ||
      now < startSeconds)
    throw PellixException("Az adatbázis szerver rendszerideje hibásan van beállítva!", PELLIX_POS(kCertificateUnit));

  const DOMElement* instrument = PellixFirstBelow(element, u"muszer");
  if (instrument == nullptr) throw PellixException("Nincsenek műszer adatok!", PELLIX_POS(kCertificateUnit));
  AttributeMap m;
  GetAttributeList(m, instrument);
  CheckInstrument(CertificateAttribute(m, "muszer_gyariszam"), CertificateAttribute(m, "muszer_checksum"));

  const DOMElement* vehicle = PellixFirstBelow(element, u"jarmu");
  if (vehicle == nullptr) throw PellixException("Nincsenek gépjármű adatok!", PELLIX_POS(kCertificateUnit));
  AttributeMap v;
  GetAttributeList(v, vehicle);
  std::string vehicleId;
  ImportCertificateVehicle(v, vehicleId);

  // A test held by another workplace is a refusal, not a test to write into.
  if (map->CreateMtt(vehicleId, "PELLIX") != 0)
    throw PellixException("A műszeres tanúsítvány létrehozása sikertelen!", PELLIX_POS(kCertificateUnit));

  // The check for an empty list protects ImportIssuer, which reads the first item without asking.
  const PellixElementList results(element, u"eredmeny");
  if (results.getLength() == 0) throw PellixException("Nincsenek eredmény adatok!", PELLIX_POS(kCertificateUnit));
  ImportIssuer(&results);

  // The section's element bears the kind's name, so a certificate of kind "a1" must contain an
  // "a1" element; otherwise the content contradicts the declared kind.
  const std::u16string sectionName = PellixWide(kind);
  const PellixElementList sections(element, sectionName.c_str());
  if (sections.getLength() == 0)
    throw PellixException("A tanúsítvány adattartalma nem egyezik meg a beállított típussal!",
                          PELLIX_POS(kCertificateUnit));
  using Import = void (*)(const DOMNodeList*, QelMuszMap&);
  // Covers five of the sixteen kinds that CertificateTypeCode knows. A kind such as "e3" therefore
  // gets through the earlier steps and is refused here, provided that its section is present. A
  // new importer needs only its row in this table.
  static const struct {
    const char* kind;
    Import import;
  } kImports[] = {{"a1", ImportA1Section},
                  {"a2", ImportA2Section},
                  {"a3", ImportA3Section},
                  {"a4", ImportA4Section},
                  {"b1", ImportB1Section}};
  Import import = nullptr;
  for (const auto& k : kImports)
    if (kind == k.kind) import = k.import;
  if (import == nullptr)
    throw PellixException("Ennek tanúsítványtípusnak a feldogozása még nem támogatott!", PELLIX_POS(kCertificateUnit));
  import(&sections, *map);

  // Runs after the section's values are in the map; the overall result read next is expected to be
  // there by then.
  if (!map->Evaluate(error)) throw PellixException(error, PELLIX_POS(kCertificateUnit));
  std::string finalId;
  // A field that cannot be read and one that is empty are refused alike, as closing needs an
  // actual result id.
  if (!map->GetValue("OSSZESEN_EREDMENY_ID", &finalId) || finalId.empty())
    throw PellixException("A végeredmény nincs megadva!", PELLIX_POS(kCertificateUnit));
  // Emptied so that a text left from an earlier step cannot be reported as the reason for a failed
  // close.
  error.clear();
  if (map->CloseTanusitvany(finalId, ColumnText(vehicles, "GJ_ID"), 1, false, &error) != 0)
    throw PellixException(error, PELLIX_POS(kCertificateUnit));
  // Taken from the stored vehicle, so the result item shows the station's spelling even if the
  // document's differs in case.
  plate = ColumnText(vehicles, "GJ_RENDSZAM");
}
