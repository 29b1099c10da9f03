// The value types every part passes around: a string that may carry a locale, the list of texts
// that builds exception arguments, and the standard containers with checked access.
#pragma once

#include <locale>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Supplies the string and container types with the convenience the standard ones lack: checked
// lookups that throw, appends that chain and conversions from numbers. PlvVector, PlvMap and
// PlvSet add to their standard bases without replacing anything, so the unchecked operator[] stays
// available beside Get and GetValue. StrVector builds on PlvVector and turns what is appended into
// text. The two exception classes are merely declared, and the throwing functions keep their
// definitions out of every includer.
class PlvVectorExcept;
class PlvMapExcept;
[[noreturn]] void ThrowPlvVectorExcept();
[[noreturn]] void ThrowPlvMapExcept();

// Number texts in a radix (2..36), as the C run time's itoa/ultoa write them.
std::string ToStr(int value, int radix = 10);
std::string ToStr(unsigned int value, int radix = 10);
std::string ToStr(long value, int radix = 10);
std::string ToStr(unsigned long value, int radix = 10);
std::string ToStr(long long value, int radix = 10);
std::string ToStr(unsigned long long value, int radix = 10);

// Upper-cases [first, last) through the locale's ctype facet, else a-z only.
void ToUpperRange(char* first, char* last, const std::locale* locale);

template <typename T>
class PlvVector : public std::vector<T> {
public:
  using std::vector<T>::vector;

  // Throws for an index at or past the size, so any index into an empty vector is refused.
  T& Get(size_t index) {
    if (index >= this->size()) ThrowPlvVectorExcept();
    return (*this)[index];
  }
  const T& Get(size_t index) const {
    if (index >= this->size()) ThrowPlvVectorExcept();
    return (*this)[index];
  }
};

class StrVector : public PlvVector<std::string> {
public:
  StrVector() = default;
  // The one-argument constructors are implicit on purpose of use: a single text can stand where a
  // list is expected. A plain int fits long, unsigned long and double equally well and is
  // ambiguous; append it with << instead.
  StrVector(const std::string& s) { push_back(s); }
  StrVector(const char* s) { push_back(s ? s : ""); }
  StrVector(long n);
  StrVector(unsigned long n);
  StrVector(double x);
  StrVector(const StrVector&) = default;
  StrVector(StrVector&&) = default;
  StrVector& operator=(const StrVector&) = default;
  StrVector& operator=(StrVector&&) = default;
  virtual ~StrVector();

  void Assign(const std::string& s);
  void Add(const std::string& s) { push_back(s); }

  // Returning the list lets one expression build it, with entries in the order of the appends:
  // StrVector() << "a" << 5 holds "a" and "5".
  StrVector& operator<<(const char* s);
  StrVector& operator<<(const std::string& s);
  StrVector& operator<<(int n);
  StrVector& operator<<(unsigned int n);
  StrVector& operator<<(long n);
  StrVector& operator<<(unsigned long n);
  StrVector& operator<<(long long n);
  StrVector& operator<<(unsigned long long n);
  StrVector& operator<<(double x);
};

template <typename K, typename V, typename Compare = std::less<K>>
class PlvMap : public std::map<K, V, Compare> {
public:
  using std::map<K, V, Compare>::map;

  // A missing key throws and leaves the map unchanged, where operator[] would insert a default
  // value. The reference stays valid until that entry is erased.
  V& GetValue(const K& key) {
    auto it = this->find(key);
    if (it == this->end()) ThrowPlvMapExcept();
    return it->second;
  }
  const V& GetValue(const K& key) const {
    auto it = this->find(key);
    if (it == this->end()) ThrowPlvMapExcept();
    return it->second;
  }
};

template <typename T, typename Compare = std::less<T>>
class PlvSet : public std::set<T, Compare> {
public:
  using std::set<T, Compare>::set;

  // An item already present is left as it is, and Remove of an absent item does nothing; both
  // return the set for chaining.
  PlvSet& operator<<(const T& item) {
    this->insert(item);
    return *this;
  }
  bool Has(const T& item) const { return this->find(item) != this->end(); }
  PlvSet& Remove(const T& item) {
    this->erase(item);
    return *this;
  }
};

class plvString : public std::string {
public:
  plvString() = default;
  plvString(const std::string& s) : std::string(s) {}
  plvString(const char* s) : std::string(s ? s : "") {}
  // Makes a text of the character itself: plvString('A') is "A", while plvString(65) is "65".
  explicit plvString(char c) : std::string(1, c) {}
  plvString(short n, int radix = 10);
  plvString(unsigned short n, int radix = 10);
  plvString(int n, int radix = 10);
  plvString(unsigned int n, int radix = 10);
  plvString(long n, int radix = 10);
  plvString(unsigned long n, int radix = 10);
  // No default for the decimals, unlike the radix above, so a lone double does not select this
  // constructor.
  plvString(double x, int decimals);
  plvString(const plvString& other);
  plvString(plvString&&) noexcept = default;
  virtual ~plvString();

  plvString& operator=(const plvString& other);
  plvString& operator=(plvString&&) noexcept = default;
  plvString& operator=(const std::string& s);
  plvString& operator=(const char* s);

  // Copies the locale in; nullptr removes the string's own locale.
  void SetLocale(const std::locale* locale);
  // The string keeps ownership. Null means it has no locale of its own; the pointer dies with the
  // string or when SetLocale(nullptr) removes the locale.
  const std::locale* GetLocale() const { return locale_.get(); }

  // The attribute counts the hidden this as argument 1, so the pattern is 2 and the first value 3.
  plvString& Format(const char* pattern, ...) __attribute__((format(printf, 2, 3)));

  bool operator==(const plvString& other) const;
  bool operator!=(const plvString& other) const { return !(*this == other); }

private:
  std::unique_ptr<std::locale> locale_;
};
