// What the exchange library and the receiving service share: the documents of the protocol
// (FORMAT.md), rendered and read through Xerces against the one compiled schema, the result code
// texts, and the private files both sides write.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace xmlexchange {

inline constexpr const char* kNamespace = "urn:stavelo:xmlexchange";
inline constexpr const char* kProtocolVersion = "1";
// The largest document either side reads: 352 slots of 1000 characters of up to three bytes each.
inline constexpr size_t kMaxDocumentBytes = 2 * 1024 * 1024;
// A document is scanned against these before it is parsed, so that a parse takes time in
// proportion to its size: nesting, attributes on one element (namespace declarations among
// them) and distinct names of elements, attributes and namespaces. Our documents nest two levels,
// carry four attributes at most and use about twenty names.
inline constexpr unsigned kMaxDepth = 64;
inline constexpr unsigned kMaxAttributes = 128;
inline constexpr unsigned kMaxNames = 1000;
// And the nodes of its tree (elements, attributes, texts, processing instructions) for each MiB
// of it, one under 1 MiB counted as 1 MiB: a node costs a few hundred bytes, so that a tree costs
// at most some 25 times its document. A full measurement message holds about 1 100.
inline constexpr unsigned kMaxNodesPerMiB = 100000;

// Texts are UTF-8. `number` is the element's "number" attribute (slots), empty when absent.
struct Element {
  std::string name;
  std::string number;
  std::string text;
};
struct Document {
  std::string root;
  std::map<std::string, std::string> attributes;
  std::vector<Element> children;

  std::string Attribute(const std::string& name) const;
  // The text of the first child of that name; empty when there is none.
  std::string Child(const std::string& name) const;
};

// Xerces is started once for the process and never stopped (other users may hold its objects).
void StartXerces();

// The UTF-8 document in the protocol's namespace, with the root's attributes and children in order.
std::string Render(const Document& doc);

// 0, or the code a receiver gives: XMLEXCHANGE_INVALID_XML (not well-formed, or beyond the bounds),
// XMLEXCHANGE_BAD_VERSION (another protocol version), XMLEXCHANGE_INVALID_XML_FORMAT (the schema
// refuses it). `doc` is filled whenever the bytes are well-formed.
uint32_t Parse(std::string_view bytes, Document& doc);

// The system's Windows-1250 text as UTF-8; false for a control byte other than tab, CR and LF, or
// a byte without a character.
bool SystemToUtf8(std::string_view text, std::string& utf8);

// "0x200001F7", and back.
std::string CodeText(uint32_t code);
bool ParseCode(std::string_view text, uint32_t& code);

// UTC now as "2026-12-18T00:47:25Z", and as "20261218T004725Z" for file names.
std::string UtcTime();
std::string UtcStamp();

// Random bytes as lower-case hex digits.
std::string RandomHex(size_t bytes);

// Files private to the user (0600, folders 0700), never through a symbolic link. The replacing
// write goes to a temporary file beside the target and is renamed over it.
bool MakePrivateFolder(const std::string& path);
bool WritePrivateReplacing(const std::string& path, std::string_view bytes);
bool AppendPrivateLine(const std::string& path, const std::string& line);
bool ReadPrivateFile(const std::string& path, std::string& bytes, size_t limit);

}  // namespace xmlexchange
