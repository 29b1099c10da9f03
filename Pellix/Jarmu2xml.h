// The query side of the XML interface library: PellixReader parses a small query document, looks
// the vehicles, their owners or the certificates up through fixed keys only and answers with a
// document that carries its code and text in its root, also for every refusal.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "MyAbs2Kdb.h"
#include "PellixParser.h"
#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelCliStl/RdmView.h"

namespace pellix_answer {
struct Element;
}

class PellixReader {
public:
  // The formatted error texts of a query and of a certificates answer.
  static constexpr size_t kMessageBytes = 1000;
  static constexpr size_t kCertificateMessageBytes = 10000;
  static constexpr size_t kDomMessageBytes = 2047;

  PellixReader();
  virtual ~PellixReader();
  PellixReader(const PellixReader&) = delete;
  PellixReader& operator=(const PellixReader&) = delete;

  // Binds the views, the fuel table and the catalogue look-up; raises QelExceptBase.
  void Init(DbDescMap& databases, const char* schemaPrefix);
  // The parser of the queries; configured by the library's initialisation.
  PellixParser& Parser() { return parser; }

  // Parses a query; touches nothing the reader shares, so it runs before the session lock is
  // taken, on any thread.
  void Parse(PellixParsed& parsed, const char* documentName, const char* queryText);
  // Under the session lock: the answer's address goes to `answer` when one was built.
  int Read(const char* documentName, PellixParsed& parsed, char** answer);
  int Read(const char* documentName, const char* queryText, char** answer);
  int FindVehicles(const char* queryType, const char* queryParam, char** answer);

  // yyyymmdd as yyyy-mm-dd, yyyymm as yyyy-mm-01, anything else "1900-01-01"; valid until the
  // message buffer is used again.
  const char* FormatDate(long value);
  // The text without its leading "0" characters; valid until the next call.
  const char* StripLeadingZeros(const std::string& text);

  int WriteCertificates(const char* queryType, const char* queryParam, char** answer);
  int WriteEmptyCertificates(int code, const char* text, char** answer);
  int WriteVehicles(int code, const char* text, char** answer);
  int WriteVehiclesOffice(RdmView& view, int code, const char* text, char** answer);

  // An error text formatted as into a buffer of `bytes` bytes: what does not fit is cut.
  static std::string FormatMessage(size_t bytes, const char* format, const char* a, const char* b,
                                   const char* c = nullptr);
  // The DOM implementation's message for an exception code, at most kDomMessageBytes characters.
  static std::string DomMessage(short code);

  // The key a query type selects by, from a fixed table (case ignored); null for any other type.
  static const char* VehicleKey(const char* queryType);
  static const char* CertificateKey(const char* queryType);

  const std::string& AnswerText() const { return answerText; }

private:
  struct Document;
  // Answers the failure of a query with a vehicles document.
  int AnswerFailure(int code, const std::string& text, char** answer);
  void WriteReferenceBlock(Document& document, pellix_answer::Element vehicle);
  // Completes the answer text; 0, or 11 or 14 with the answer pointer untouched.
  int Finish(Document& document, char** answer);

  RdmView certificates;
  RdmView vehicles;
  RdmView clients;
  DbDescription journal;
  RdmTable fuelSheets;
  std::string answerText;
  std::string schemaPrefix;
  char message[kMessageBytes] = {};
  MyAbs2Kdb catalogue;
  // The catalogue lines of each model one answer has looked up: the answer reads one committed
  // state, so a model's lines are read once for it. Emptied as each answer starts.
  std::map<std::string, std::list<AutoDataSt>> modelLines;
  std::string scratch;
  PellixParser parser;
};
