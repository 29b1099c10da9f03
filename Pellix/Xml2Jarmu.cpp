// The import front: binding to the station databases, the parse and schema check of each written
// document, the dispatch by root element, and the handlers that turn every failure into the last
// item of the result document after rolling the import's transaction back.
#include "Xml2Jarmu.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <cstdio>
#include <cstring>
#include <exception>
#include <strings.h>

#include "PellixApi/PellixApi.h"
#include "PellixDbError.h"
#include "PellixException.h"
#include "QelCliStl/DbDescError.h"

using namespace xercesc;

namespace {

bool SameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The last non-empty piece of a location split at every slash and backslash.
std::string LastPiece(const std::string& location) {
  std::string piece, last;
  for (const char c : location + "/") {
    if (c == '/' || c == '\\') {
      if (!piece.empty()) last = piece;
      piece.clear();
    } else {
      piece += c;
    }
  }
  return last;
}

// The parser's own message for a DOM exception's kind, not whatever text the exception carries.
std::string StandardMessage(const DOMException& e) {
  const DOMException standard(e.code, 0, XMLPlatformUtils::fgMemoryManager);
  return PellixNarrow(standard.getMessage());
}

}  // namespace

ImportHelper::~ImportHelper() = default;

int ImportHelper::OpenDatabases(int32_t connection) {
  try {
    // Descriptions of an earlier connection are not reused.
    databases = DbDescMap();
    databases.SetConnection(connection);
    databases.OpenAllTablespaces();
    alap = *databases.GetDescriptor("NOXKALAP");
    naplo = *databases.GetDescriptor("NOXKNAPLO");
    muszer = *databases.GetDescriptor("NOXKMUSZER");
    rakt = *databases.GetDescriptor("NOXKRAKT");
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
  return 0;
}

PellixWriter::PellixWriter() : map(std::make_unique<QelMuszMap>()) {}

PellixWriter::~PellixWriter() = default;

void PellixWriter::Init(DbDescMap& databases, const char* prefix) {
  schemaPrefix = prefix ? prefix : "";
  journal = *databases.GetDescriptor("noxknaplo");
  master = *databases.GetDescriptor("noxkalap");

  vehicles = RdmTable(journal, "GEPJARMU");
  vehicleKinds = RdmTable(journal, "GEPJ_FAJTAK");
  vehicleOwners = RdmTable(journal, "GEPJ_UGYFEL");
  mixturesAll = RdmTable(journal, "MOTORKIV_KEVEREK");
  classifications = RdmTable(journal, "BESOROLAS");
  uses = RdmTable(journal, "SZOLG_HASZ");
  classes = RdmTable(journal, "OSZTALY");
  classAssignments = RdmTable(journal, "OSZT_BESOR");
  certificates = RdmTable(journal, "TANUSITVANY");
  fuels = RdmTable(journal, "HAJTOANYAG");
  clients = RdmTable(journal, "UGYFEL");
  addresses = RdmTable(master, "CIMEK");
  mixtures = RdmTable(journal, "MOTORKIV_KEVEREK");
  information = RdmTable(master, "INFORMATION");
  instruments = RdmTable(journal, "MUSZER");

  // A view binds once: each initialisation's connection gets a new one.
  clientAddresses = RdmView();
  clientAddresses.Init(databases, "ufcim");
  clientAddresses.AddTable("", "NOXKNAPLO", "UGYFEL");
  clientAddresses.AddTable("", "NOXKALAP", "CIMEK", "CIM_ID", "UGYFEL", "CIM_ID");
  // A client without an address row still matches an owner given without an address.
  clientAddresses.AddTableOption(rtoKeepUnlinked);

  journal2 = *databases.GetDescriptor("noxknaplo");
  vehicles2 = RdmTable(journal2, "GEPJARMU");
  journalCounters = RdmTable(journal, "NOXKNAPLOSYS");
  masterCounters = RdmTable(master, "NOXKALAPSYS");
  employees = RdmTable(master, "DOLGOZO");
  // A plain date: nothing of the counter rows is read or written through it.
  dateField = RdmDateFld();

  journalCounters.SetIndex("TABLE_NAME");
  masterCounters.SetIndex("TABLE_NAME");
  vehicleOwners.SetIndex("GJUF_ID");
  mixturesAll.Select("", 5);

  information.SetIndex("INF_ID");
  information["INF_ID"] = "EXTERNAL_MODULE_ID";
  if (!information.Find())
    throw PellixDbError(10002, "A csatlakozó rendszer nem azonosítható", PELLIX_POS("Xml2Jarmu"));
  modulePrefix = static_cast<std::string>(information["INF_DATA"]);

  map = std::make_unique<QelMuszMap>();
  // The map's own Init (the model's, with its error text, is visible beside it).
  int (QelMuszMap::*initMap)(int32_t) = &QelMuszMap::Init;
  if (const int rc = (map.get()->*initMap)(databases.GetConnection()); rc != 0)
    throw PellixDbError(rc, "Az tanúsítványfeldolgozó inicializálása nem sikerült!", PELLIX_POS("Xml2Jarmu"));
  if (const int rc = checks.OpenDatabases(databases.GetConnection()); rc != 0)
    throw PellixDbError(rc, "A tanúsítványfeldolgozó inicializálása nem sikerült!", PELLIX_POS("Xml2Jarmu"));
}

void PellixWriter::AddResult(int code, const std::string& text, const std::string& plate) {
  results.push_back(PellixResultItem{code, text, plate});
}

void PellixWriter::RollBack() {
  try {
    journal.TransactionEnd(false);
  } catch (...) {
    // No transaction was open.
  }
}

int PellixWriter::Fail(char** result, int code, const std::string& text) {
  if (itemsRolledBack) {
    // Those vehicles were read, but the rollback took them back: their items must not say stored.
    for (PellixResultItem& item : results) {
      item.text =
          "Nem tárolva: a dokumentum egy későbbi hibája miatt minden változás visszavonva (rendszám: " + item.plate +
          ").";
      item.code = code;
    }
  }
  message = text.substr(0, kMessageBytes - 1);
  AddResult(code, message);
  return WriteResult(result);
}

void PellixWriter::Parse(PellixParsed& parsed, const char* documentName, const char* xmlText) {
  const char* text = xmlText ? xmlText : "";
  parser.ParseKept(parsed, documentName ? documentName : "", text, strnlen(text, PellixParser::kMaxInput), true,
                   PellixParser::Validation::RootAnyCase);
}

int PellixWriter::Write(const char* documentName, const char* xmlText, char** result) {
  PellixParsed parsed;
  Parse(parsed, documentName, xmlText);
  return Write(documentName, parsed, result);
}

int PellixWriter::Write(const char* documentName, PellixParsed& parsed, char** result) {
  results.clear();
  itemsRolledBack = false;
  PellixParseErrorHandler& handler = parsed.handler;
  const std::string name = documentName ? documentName : "";
  const std::string where = std::string(" Fájl: ") + name;
  try {
    if (parsed.failure) std::rethrow_exception(parsed.failure);
    PellixDocument& document = parsed.document;
    if (handler.HasErrors() || document == nullptr || document->getDocumentElement() == nullptr) {
      if (!handler.HasErrors()) handler.Refuse("A dokumentum nem olvasható.");
      AddResult(PELLIX_XML_ERROR, handler.GetText());
      WriteResult(result);
      return PELLIX_XML_ERROR;
    }
    const DOMElement* root = document->getDocumentElement();
    const std::string location = PellixNarrow(root->getAttribute(u"xsi:noNamespaceSchemaLocation"));
    const std::string piece = LastPiece(location);
    if (piece.empty()) throw DOMException(DOMException::NAMESPACE_ERR, 0, XMLPlatformUtils::fgMemoryManager);
    const size_t dot = piece.rfind('.');
    const std::string schema = dot == std::string::npos ? piece : piece.substr(0, dot);
    const std::string rootName = PellixNarrow(root->getTagName());

    if (SameName(rootName, "tanusitvanyok") && !SameName(schema, "tanusitvany"))
      throw DOMException(DOMException::NAMESPACE_ERR, 0, XMLPlatformUtils::fgMemoryManager);
    if (SameName(rootName, "tanusitvanyok")) return ImportCertificateDocument(name.c_str(), document.get(), result);
    if (SameName(rootName, "muszeradat")) return ImportInstruments(name.c_str(), document.get(), result);
    if (SameName(rootName, "jarmuvek")) return ImportVehicleDocument(name.c_str(), document.get(), result);
    AddResult(PELLIX_UNKNOWN_DOCUMENT, PellixCodeText(PELLIX_UNKNOWN_DOCUMENT));
    WriteResult(result);
    return PELLIX_UNKNOWN_DOCUMENT;
  } catch (const XMLException& e) {
    RollBack();
    return Fail(result, PELLIX_XML_ERROR,
                PellixCodeText(PELLIX_XML_ERROR) + where + "\nTovábbi információk:\n " + PellixNarrow(e.getMessage()));
  } catch (const OutOfMemoryException& e) {
    RollBack();
    return Fail(result, PELLIX_XML_ERROR,
                PellixCodeText(PELLIX_XML_ERROR) + where + "\nTovábbi információk:\n " + PellixNarrow(e.getMessage()));
  } catch (const DOMException& e) {
    RollBack();
    return Fail(result, PELLIX_DOM_ERROR,
                PellixCodeText(PELLIX_DOM_ERROR) + where + "\nTovábbi információk:\n " + StandardMessage(e));
  } catch (const QelExceptBase& e) {
    RollBack();
    return Fail(result, PELLIX_DATA_ERROR,
                PellixCodeText(PELLIX_DATA_ERROR) + where + "\nTovábbi információk:\n " + e.what());
  } catch (const PellixException& e) {
    RollBack();
    return Fail(result, PELLIX_DATA_ERROR,
                std::string(PellixCodeText(PELLIX_DATA_ERROR)) + "\nTovábbi információk:\n " + e.what());
  } catch (const PellixInvalidValue& e) {
    RollBack();
    return Fail(result, PELLIX_UNHANDLED, e.what() + where);
  } catch (const std::exception& e) {
    // What the value was belongs in the item; the plain text alone would not name it.
    RollBack();
    return Fail(result, PELLIX_UNHANDLED,
                PellixCodeText(PELLIX_UNHANDLED) + where + "\nTovábbi információk:\n " + e.what());
  } catch (...) {
    RollBack();
    return Fail(result, PELLIX_UNHANDLED, PellixCodeText(PELLIX_UNHANDLED) + where);
  }
}
