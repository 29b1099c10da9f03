// Documents for the XML interface library's size and hostile-input tests and benchmarks: long
// lists of vehicles and of certificates that stay valid, and the shapes that cost a parser most
// for their size (distinct names, many siblings of one name, deep nesting, namespace declarations).
#pragma once

#include <string>

namespace qeltest::pellixshapes {

inline const char* const kXsi = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

// A vehicles document of `count` new vehicles, each with a new owner, numbered from `first`
// (plates "P" and six digits). `full`: every vehicle attribute given, about 640 bytes a vehicle,
// so that 16 000 vehicles come near the 10 MiB input limit.
inline std::string VehicleList(int count, int first = 0, bool full = false) {
  std::string t = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<jarmuvek " + std::string(kXsi) +
                  " xsi:noNamespaceSchemaLocation=\"jarmuvek.xsd\">\n";
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(first + i);
    n.insert(0, n.size() < 6 ? 6 - n.size() : 0, '0');
    t += "<gepjarmu><tulajdonos nev=\"Gazda " + n +
         "\" iranyitoszam=\"1111\" helyseg=\"Budapest\" kozterulet=\"Kő utca\" "
         "hazszam=\"" +
         n + "\" jogi_magan=\"MAGAN\"/><jarmu rendszam=\"P" + n + "\" alvazszam=\"CH" + n +
         "\" gyartmany=\"SÓLYOM\" tipus=\"S1\" hajtoanyag=\"1\" kornyezetvedelmi_osztaly=\"4\" "
         "elso_forg_helyez=\"2021-04-12\" hengerurtartalom=\"1598\"";
    if (full)
      t += " gyartasiev=\"2021\" gyartmany_kod=\"SOL\" hasznalat_modja=\"1\" jarmufajta=\"1\" kivitel=\"ferdehátú\" "
           "kivitel_kod=\"FH\" motorkod=\"M16-" +
           n + "\" motorszam=\"MS" + n +
           "\" ossztomeg=\"1650\" "
           "teljesitmeny=\"85\" tipus_kod=\"T1-16\" turbofeltolto=\"Nem\" gyartmany_megjegyzes=\"a gyártó adatlapja "
           "szerint, az okmányirodai nyilvántartással egyeztetve\"";
    t += "/></gepjarmu>\n";
  }
  return t + "</jarmuvek>\n";
}

// The certificates document of `count` copies of the first certificate of `example` (a
// certificates document).
inline std::string CertificateList(const std::string& example, int count) {
  const size_t from = example.find("<tanusitvany ");
  const size_t to = example.find("</tanusitvany>") + std::string("</tanusitvany>").size();
  std::string t = example.substr(0, example.find("<tanusitvanyok"));
  t += "<tanusitvanyok " + std::string(kXsi) + " xsi:noNamespaceSchemaLocation=\"tanusitvany.xsd\">\n";
  const std::string one = example.substr(from, to - from) + "\n";
  t.reserve(t.size() + one.size() * static_cast<size_t>(count) + 20);
  for (int i = 0; i < count; ++i) t += one;
  return t + "</tanusitvanyok>\n";
}

// A root and `size` bytes or more of empty children: every child named apart (`<n0/><n1/>...`)
// when `distinct`, else all `child`. With `schema`, the root names its schema file.
inline std::string Siblings(const std::string& root, size_t size, bool distinct, const std::string& schema = "",
                            const std::string& child = "<a/>") {
  std::string t = "<?xml version=\"1.0\"?>\n<" + root;
  if (!schema.empty()) t += " " + std::string(kXsi) + " xsi:noNamespaceSchemaLocation=\"" + schema + "\"";
  t += ">";
  t.reserve(size + 64);
  for (size_t i = 0; t.size() < size; ++i) t += distinct ? "<n" + std::to_string(i) + "/>" : child;
  return t + "</" + root + ">";
}

// `levels` elements each inside the one before, the outermost carrying `rootAttributes`.
inline std::string Nested(size_t levels, const std::string& name = "a", const std::string& rootAttributes = "") {
  std::string t = "<?xml version=\"1.0\"?>\n<" + name + (rootAttributes.empty() ? "" : " " + rootAttributes) + ">";
  t.reserve(levels * (2 * name.size() + 5) + 64);
  for (size_t i = 1; i < levels; ++i) t += "<" + name + ">";
  for (size_t i = 1; i < levels; ++i) t += "</" + name + ">";
  return t + "</" + name + ">";
}

}  // namespace qeltest::pellixshapes
