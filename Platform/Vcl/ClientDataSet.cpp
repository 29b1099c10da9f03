// The client dataset's rows and its XML data packet, built as a DOM and written by Xerces'
// serialiser with an explicit UTF-8 encoding; Windows-1250 texts cross to UTF-16 on the way in.
#include "ClientDataSet.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "Exceptions.h"
#include "QelUtils/Files.h"
#include "Win/CodePage.h"

namespace vcl {

namespace x = xercesc;

namespace {

// Xerces is started once for the process and never stopped (other users may hold its objects).
void StartXerces() {
  static const bool started = [] {
    x::XMLPlatformUtils::Initialize();
    return true;
  }();
  (void)started;
}

// The result is a temporary: its c_str() holds only until the end of the calling statement, long
// enough for setAttribute(), which copies it.
std::u16string Wide(const std::string& text) { return win1250::ToUtf16(text); }

const char* TypeName(FieldType type) {
  switch (type) {
    case FieldType::String: return "string";
    case FieldType::Integer: return "i4";
    case FieldType::Date: return "date";
  }
  return "string";
}

// Gives the attribute text of a value: 42 becomes "42", and the date 2024, 3, 5 becomes
// "20240305". A null gives an empty text, but SaveToString() skips nulls before calling this.
std::string Format(const TClientDataSet::Value& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  if (const auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (const auto* d = std::get_if<FieldDate>(&value)) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", d->year, d->month, d->day);
    return text;
  }
  return {};
}

// Xerces DOM objects are given back with release(), not delete, so the unique_ptrs in
// SaveToString() need this deleter to free them on an exception too.
struct Releaser {
  template <class T>
  void operator()(T* p) const {
    if (p) p->release();
  }
};

}  // namespace

// The position in defs_ is also the position of the value in every row. Append() sizes a row by
// the definitions present then, so they must be complete before the first row.
void TClientDataSet::AddFieldDef(const std::string& name, FieldType type, int size) {
  defs_.push_back(FieldDef{name, type, type == FieldType::String ? size : 0});
}

// Drops posted rows and a row in edit but keeps the definitions, so a repeated call starts the
// same set afresh.
void TClientDataSet::CreateDataSet() {
  rows_.clear();
  editing_.reset();
  created_ = true;
  active_ = true;
}

void TClientDataSet::Open() {
  if (!created_) throw Exception("A " + name_ + " adathalmaz nincs létrehozva");
  active_ = true;
}

// Posted rows stay and are there again after Open(); a row not yet posted is lost.
void TClientDataSet::Close() {
  active_ = false;
  editing_.reset();
}

void TClientDataSet::Append() {
  if (!active_) throw Exception("A " + name_ + " adathalmaz nincs megnyitva");
  // Each value starts as monostate, the null. A row still in edit is replaced without being
  // posted.
  editing_.emplace(defs_.size());
}

// Compares names exactly, case included. An unknown name throws, so callers use the result without
// a check.
size_t TClientDataSet::Index(const std::string& name) const {
  for (size_t i = 0; i < defs_.size(); ++i)
    if (defs_[i].name == name) return i;
  throw Exception("Nincs " + name + " nevű mező");
}

// The cut counts bytes, which are characters in Windows-1250: with size 3, "abcd" is stored as
// "abc". An empty text on a string field is stored as an empty string, not as null, and so is
// still written as an attribute.
void TClientDataSet::SetField(const std::string& name, const std::string& value) {
  if (!editing_) throw Exception("A " + name_ + " adathalmaz nincs szerkesztés alatt");
  const size_t i = Index(name);
  const FieldDef& def = defs_[i];
  if (def.type == FieldType::Integer) throw Exception("A " + name + " mező nem szöveg");
  if (def.type == FieldType::Date) {
    if (!value.empty()) throw Exception("A " + name + " mező nem szöveg");
    (*editing_)[i] = std::monostate{};
    return;
  }
  (*editing_)[i] = value.substr(0, static_cast<size_t>(def.size));
}

// Takes integer fields only; there is no conversion to text or date.
void TClientDataSet::SetField(const std::string& name, int32_t value) {
  if (!editing_) throw Exception("A " + name_ + " adathalmaz nincs szerkesztés alatt");
  const size_t i = Index(name);
  if (defs_[i].type != FieldType::Integer) throw Exception("A " + name + " mező nem egész szám");
  (*editing_)[i] = value;
}

void TClientDataSet::SetField(const std::string& name, const FieldDate& value) {
  if (!editing_) throw Exception("A " + name_ + " adathalmaz nincs szerkesztés alatt");
  const size_t i = Index(name);
  if (defs_[i].type != FieldType::Date) throw Exception("A " + name + " mező nem dátum");
  (*editing_)[i] = value;
}

// Without a row in edit this does nothing, so a second Post() adds no row.
void TClientDataSet::Post() {
  if (!editing_) return;
  rows_.push_back(std::move(*editing_));
  // Moving the row out leaves the optional engaged; only the reset ends the edit state.
  editing_.reset();
}

// A row past the end throws std::out_of_range, an unknown name vcl::Exception. The reference holds
// only until the rows change.
const TClientDataSet::Value& TClientDataSet::FieldValue(size_t row, const std::string& name) const {
  return rows_.at(row).at(Index(name));
}

// Builds the whole packet in memory: the field list first, then one ROW per posted row. A row
// still in edit is left out.
std::string TClientDataSet::SaveToString() const {
  if (!active_) throw Exception("A " + name_ + " adathalmaz nincs megnyitva");
  StartXerces();
  // The "LS" feature asks for an implementation that can also make the serialiser and output used
  // below.
  x::DOMImplementation* impl = x::DOMImplementationRegistry::getDOMImplementation(u"LS");
  std::unique_ptr<x::DOMDocument, Releaser> doc(impl->createDocument(nullptr, u"DATAPACKET", nullptr));
  doc->setXmlStandalone(true);
  x::DOMElement* root = doc->getDocumentElement();
  root->setAttribute(u"Version", u"2.0");
  x::DOMElement* metadata = doc->createElement(u"METADATA");
  root->appendChild(metadata);
  x::DOMElement* fields = doc->createElement(u"FIELDS");
  metadata->appendChild(fields);
  for (const FieldDef& def : defs_) {
    // Elements belong to the document and go with its release, so the raw pointers need no
    // freeing, even when a later step throws.
    x::DOMElement* field = doc->createElement(u"FIELD");
    field->setAttribute(u"attrname", Wide(def.name).c_str());
    field->setAttribute(u"fieldtype", Wide(TypeName(def.type)).c_str());
    if (def.type == FieldType::String) field->setAttribute(u"WIDTH", Wide(std::to_string(def.size)).c_str());
    fields->appendChild(field);
  }
  // Written even though it is empty.
  metadata->appendChild(doc->createElement(u"PARAMS"));
  x::DOMElement* rowData = doc->createElement(u"ROWDATA");
  root->appendChild(rowData);
  for (const std::vector<Value>& row : rows_) {
    x::DOMElement* element = doc->createElement(u"ROW");
    // A null field has no attribute.
    for (size_t i = 0; i < defs_.size(); ++i)
      if (!std::holds_alternative<std::monostate>(row[i]))
        element->setAttribute(Wide(defs_[i].name).c_str(), Wide(Format(row[i])).c_str());
    rowData->appendChild(element);
  }

  std::unique_ptr<x::DOMLSSerializer, Releaser> writer(impl->createLSSerializer());
  std::unique_ptr<x::DOMLSOutput, Releaser> output(impl->createLSOutput());
  x::MemBufFormatTarget target;
  output->setEncoding(u"UTF-8");
  output->setByteStream(&target);
  writer->setNewLine(u"\r\n");
  if (!writer->write(doc.get(), output.get())) throw Exception("Az adatcsomag nem írható ki");
  // The length is passed explicitly, so the copy does not depend on a terminator in the buffer.
  return std::string(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
}

void TClientDataSet::SaveToFile(const std::string& path) const {
  // Built before the file is touched: a closed data set or a failed serialisation throws here and
  // leaves the old file as it was.
  const std::string text = SaveToString();
  // Replaced in one step, private to the user; a link or another account's file at the name is
  // refused, as the folder may be one others write.
  const int error = Files::WriteReplacing(path, path + ".tmp", text.data(), text.size(), true);
  if (error == ELOOP || error == EPERM)
    throw Exception("A " + path + " fájl link vagy más felhasználóé, nem írható felül!");
  // Any other error code, such as a full disk, ends in the general message.
  if (error != 0) throw Exception("Fájl létrehozása sikertelen : " + path);
}

}  // namespace vcl
