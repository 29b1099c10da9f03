// The result document of a write call and the identifier functions of the import front: code
// padding, the date compactor and the generator of record identifiers.
#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <charconv>
#include <cstring>
#include <ctime>
#include <strings.h>

#include "PellixDbError.h"
#include "PellixException.h"
#include "QelCliStl/RdmDateTimeFld.h"
#include "QelDbApi/ResultCodes.h"
#include "QelUtils/QelUtils.h"
#include "Xml2Jarmu.h"

using namespace xercesc;

namespace {

constexpr int64_t kMaxCounter = 999999999;
constexpr int kCounterExhausted = dbcode::kIdExhausted;

PellixWriter::ServerClock g_writerClock = nullptr;

struct DocumentRelease {
  void operator()(DOMDocument* d) const { d->release(); }
};

bool Digits(const char* text, size_t from, size_t count) {
  for (size_t i = from; i < from + count; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

int Number(const char* text, size_t from, size_t count) {
  int value = 0;
  std::from_chars(text + from, text + from + count, value);
  return value;
}

bool RealDate(int year, int month, int day) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace

void PellixWriter::SetServerClock(ServerClock clock) { g_writerClock = clock; }

int PellixWriter::ServerSeconds(int64_t* seconds) {
  *seconds = 0;
  if (g_writerClock != nullptr) return g_writerClock(journal.GetConnection(), seconds);
  RdmDateTimeFld now;
  now.Now(&journal);
  *seconds = now.ToUnixTime();
  return 0;
}

int PellixWriter::WriteResult(char** result) {
  DOMImplementation* core = DOMImplementationRegistry::getDOMImplementation(u"Core");
  if (core == nullptr) return 13;
  try {
    std::unique_ptr<DOMDocument, DocumentRelease> document(core->createDocument(nullptr, u"result_list", nullptr));
    DOMElement* root = document->getDocumentElement();
    root->setAttributeNS(u"http://www.w3.org/2000/xmlns/", u"xmlns:xsi", u"http://www.w3.org/2001/XMLSchema-instance");
    root->setAttributeNS(u"http://www.w3.org/2001/XMLSchema-instance", u"xsi:noNamespaceSchemaLocation",
                         PellixWide(schemaPrefix + "eredmeny.xsd").c_str());
    for (const PellixResultItem& item : results) {
      DOMElement* element = document->createElement(u"result");
      root->appendChild(element);
      element->setAttribute(u"result_code", PellixWide(std::to_string(item.code)).c_str());
      element->setAttribute(u"result_text", PellixWide(item.text).c_str());
      if (item.code == 0) element->setAttribute(u"rendszam", PellixWide(item.plate).c_str());
    }

    if (const int rc = PellixSerialize(*document, resultText); rc != 0) return rc;
    *result = resultText.data();
    return 0;
  } catch (const OutOfMemoryException&) {
    return 14;
  } catch (const DOMException&) {
    return 11;
  } catch (const XMLException&) {
    return 15;
  } catch (...) {
    return 12;
  }
}

const char* PellixWriter::PadId(const char* text) {
  const std::string value = text ? text : "";
  idText = value.size() >= 23 ? value : std::string(23 - value.size(), '0') + value;
  return idText.c_str();
}

const char* PellixWriter::CompactDate(const char* text, const char* attribute) {
  const std::string value = text ? text : "";
  const char* v = value.c_str();
  if (value.size() == 10 && v[4] == '-' && v[7] == '-' && Digits(v, 0, 4) && Digits(v, 5, 2) && Digits(v, 8, 2) &&
      RealDate(Number(v, 0, 4), Number(v, 5, 2), Number(v, 8, 2))) {
    idText = value.substr(0, 4) + value.substr(5, 2) + value.substr(8, 2);
    return idText.c_str();
  }
  if (value.size() == 8 && Digits(v, 0, 8) && RealDate(Number(v, 0, 4), Number(v, 4, 2), Number(v, 6, 2))) {
    idText = value;
    return idText.c_str();
  }
  const std::string holder = attribute ? std::string("a(z) '") + attribute + "' értéke" : std::string("az érték");
  throw PellixInvalidValue("Érvénytelen dátum: " + holder + " \"" + value +
                           "\" nem létező nap (a várt alak: ÉÉÉÉ-HH-NN).");
}

const char* PellixWriter::GenerateUniqueId(const char* databaseName, const char* tableName) {
  const std::string database = databaseName ? databaseName : "";
  RdmTable* counters = nullptr;
  DbDescription* owner = nullptr;
  if (strcasecmp(database.c_str(), "noxkalap") == 0)
    counters = &masterCounters, owner = &master;
  else if (strcasecmp(database.c_str(), "noxknaplo") == 0)
    counters = &journalCounters, owner = &journal;
  else
    throw PellixDbError(10002, "Egyedi azonosító generálása sikertelen!", PELLIX_POS("Xml2JarmuResult"));

  // One counter whatever the letter case; it moves inside the open transaction, or one of its own.
  const std::string name = qelutils::ToUpper(tableName ? tableName : "");
  const bool own = owner->TransactionBegin("egyedi azonosító", false);
  int64_t n = 1;
  try {
    (*counters)["TABLE_NAME"] = name;
    if (counters->Find()) {
      n = static_cast<long>((*counters)["NEXTID"]);
      if (n < 1 || n > kMaxCounter)
        throw PellixDbError(kCounterExhausted, "Egyedi azonosító generálása sikertelen!",
                            PELLIX_POS("Xml2JarmuResult"));
      (*counters)["NEXTID"] = static_cast<long>(n + 1);
      counters->Update(true);
    } else {
      counters->ClearRecBuffer();
      (*counters)["TABLE_NAME"] = name;
      (*counters)["NEXTID"] = 2L;
      counters->Append();
    }
    if (own) owner->TransactionEnd(true);
  } catch (...) {
    if (own) {
      try {
        owner->TransactionEnd(false);
      } catch (...) {
        // The counter's own failure is what is reported.
      }
    }
    throw;
  }

  int64_t seconds = 0;
  if (const int rc = ServerSeconds(&seconds); rc != 0)
    throw PellixDbError(rc, "Egyedi azonosító generálása sikertelen!", PELLIX_POS("Xml2JarmuResult"));
  const time_t t = static_cast<time_t>(seconds);
  struct tm utc {};
  gmtime_r(&t, &utc);
  const int year = utc.tm_year + 1900;
  std::string stamp;
  for (const int part : {year / 100, year % 100, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec})
    stamp += static_cast<char>(32 + part);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%09lld", static_cast<long long>(n));
  idText = modulePrefix + "VUD" + stamp + digits;
  return idText.c_str();
}
