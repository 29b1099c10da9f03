// The import side of the XML interface library: PellixWriter parses each written document, checks
// the schema it names and hands it by its root to an importer; whatever happens, the call ends
// with a result document. It also holds the tables, counters and buffers the importers share.
#pragma once

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <cstdint>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "D2MUtil.h"
#include "PellixParser.h"
#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmDateFld.h"
#include "QelCliStl/RdmTable.h"
#include "QelCliStl/RdmView.h"
#include "QelMuszMap.h"

// One item of a result document.
struct PellixResultItem {
  int code = 0;
  std::string text;
  std::string plate;  // written as `rendszam`, for code 0 only
};

// The databases of the vehicle consistency checks, on a map of their own.
class ImportHelper {
public:
  virtual ~ImportHelper();
  // 0, or the code of the exception that stopped it.
  int OpenDatabases(int32_t connection);

  // Compares a certificate's vehicle values (keys GJ_ID, HA_ID, KVO_ID, MKK_ID, BES_ID; a missing
  // one reads empty) with the stored vehicle and the valid combinations: 0, or a code with its
  // message. Only the stored vehicle's own read may raise.
  int CheckVehicleConsistency(std::map<std::string, std::string>& values, std::string& message);
  // 0 with the pair's ERK_ID, or 1; a database failure's code with its text.
  int CheckErvenyesKapcs(std::string fuel, std::string envClass, std::string& pairId, std::string& message);
  // 0 or 4; a database failure's code with its text.
  int CheckMotkevErvkap(std::string pairId, std::string engineDesign, std::string& message);
  // 0 or 3; a database failure's code with its text.
  int CheckOsztBesor(std::string fuel, std::string envClass, std::string usage, std::string& message);

  DbDescMap databases;
  DbDescription alap;
  DbDescription naplo;
  DbDescription muszer;
  DbDescription rakt;
  int current = -1;
};

class PellixWriter {
public:
  static constexpr size_t kMessageBytes = 10000;
  // Seconds since 1970 (UTC) of the server's clock; 0 or a code.
  using ServerClock = int32_t (*)(int32_t connection, int64_t* seconds);
  // For tests: replaces the server clock; nullptr returns to the server's own.
  static void SetServerClock(ServerClock clock);

  PellixWriter();
  virtual ~PellixWriter();
  PellixWriter(const PellixWriter&) = delete;
  PellixWriter& operator=(const PellixWriter&) = delete;

  // Binds the tables and the map to the databases; raises DbDescError.
  void Init(DbDescMap& databases, const char* schemaPrefix);
  // The parser both fronts share; configured by the library's initialisation.
  PellixParser& Parser() { return parser; }

  // Parses a written document; touches nothing the writer shares, so it runs before the session
  // lock is taken, on any thread.
  void Parse(PellixParsed& parsed, const char* documentName, const char* xmlText);
  // Under the session lock: imports what Parse made (or answers what it raised), stores the
  // address of the result document through result (when it was made) and answers a result code.
  int Write(const char* documentName, PellixParsed& parsed, char** result);
  int Write(const char* documentName, const char* xmlText, char** result);

  // The result document of the result list; 0, or 11-15 without touching result.
  int WriteResult(char** result);
  void AddResult(int code, const std::string& text, const std::string& plate = std::string());
  const std::list<PellixResultItem>& Results() const { return results; }

  // The identifier functions answer the identifier text member, valid until the next call of any.
  const char* PadId(const char* text);
  // A date written yyyy-mm-dd (a real calendar date), or eight digits already, as eight digits;
  // anything else raises PellixInvalidValue naming the value and the attribute that held it.
  const char* CompactDate(const char* text, const char* attribute = nullptr);
  // A new record id of a table of "noxkalap" or "noxknaplo", its counter moved inside the open
  // transaction (or one of its own); raises DbDescError.
  const char* GenerateUniqueId(const char* databaseName, const char* tableName);

  // The importers; each writes the result document and answers 0 (9 for a document that is not
  // theirs); every failure is thrown for the front to roll back and report.
  int ImportInstruments(const char* documentName, const xercesc::DOMDocument* document, char** result);
  int ImportVehicleDocument(const char* documentName, const xercesc::DOMDocument* document, char** result);
  int ImportVehicles(const xercesc::DOMDocument* document);
  // The certificates document (Xml2JarmuCertificates.cpp): each certificate stored in its own
  // transaction with its own item; the call answers 0 (9 for another root).
  int ImportCertificateDocument(const char* documentName, const xercesc::DOMDocument* document, char** result);
  int ImportCertificates(const xercesc::DOMDocument* document);

  // The certificate's steps; each refusal raises PellixException.
  // The 23-digit code of a kind name ("a1" … "e1", case ignored).
  const char* CertificateTypeCode(const char* kind);
  void CheckInstrument(const std::string& serial, const std::string& checksum);
  void ImportIssuer(const xercesc::DOMNodeList* results);
  // The registered vehicle of the `jarmu` attributes with its owner into the map; its GJ_ID out.
  void ImportCertificateVehicle(const AttributeMap& jarmu, std::string& vehicleId);

private:
  // The vehicle import's steps (Xml2JarmuVehicles.cpp).
  std::string ImportOwner(const xercesc::DOMElement* owner, const std::string& position);
  void ImportVehicle(const xercesc::DOMElement* vehicle, const std::string& position, const std::string& ownerId);
  void LinkOwner(const std::string& vehicleId, const std::string& ownerId);
  // One certificate inside its open transaction; the registration number of its vehicle out.
  void ImportCertificate(const xercesc::DOMElement* certificate, std::string& plate);
  void Put(const char* field, const std::string& value);
  // Finds the row of the key's value, else raises `missing`; copies the columns into the map.
  void LookUp(RdmTable& table, const char* key, const std::string& value, const char* missing,
              std::initializer_list<std::pair<const char*, const char*>> copies);
  // Today's UTC day by the server clock, as epoch seconds.
  unsigned long Today();

  // Formats into the message buffer (cut to its size), adds the item and writes the document.
  int Fail(char** result, int code, const std::string& text);
  void RollBack();
  int ServerSeconds(int64_t* seconds);

  DbDescription journal;
  DbDescription master;
  DbDescription journal2;
  RdmTable vehicles;
  RdmTable vehicleOwners;
  RdmTable classifications;
  RdmTable clients;
  RdmTable addresses;
  RdmTable mixturesAll;
  RdmTable mixtures;
  RdmTable information;
  RdmTable instruments;
  RdmTable classes;
  RdmTable fuels;
  RdmTable vehicles2;
  RdmTable uses;
  RdmView clientAddresses;
  RdmTable journalCounters;
  RdmTable masterCounters;
  RdmDateFld dateField;
  RdmTable vehicleKinds;
  RdmTable employees;
  RdmTable classAssignments;
  RdmTable certificates;
  std::string resultText;
  std::string schemaPrefix;
  std::string idText;
  std::string message;
  std::list<PellixResultItem> results;
  // Set when a failure rolls back a document whose earlier items said "Rendben".
  bool itemsRolledBack = false;
  // Made anew by each initialisation: its databases belong to that connection.
  std::unique_ptr<QelMuszMap> map;
  ImportHelper checks;

  std::string modulePrefix;
  PellixParser parser;
};
