// Fuzz target: a seed file, read and turned into record images against the test schema, as the
// creation tool does before it writes anything.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Ddl.h"
#include "DbdWriter.h"
#include "Dictionary.h"
#include "SeedFile.h"

namespace {

const qeldb::Dictionary& Schema() {
  // The lambda runs once, on the first input; later inputs share the parsed dictionary, so the
  // schema is compiled a single time.
  static const qeldb::Dictionary dict = [] {
    std::ifstream in(QELDB_FUZZ_DDL);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<ddl::Error> errors;
    const ddl::Database db = ddl::Parse(text.str(), "QDBTEST.ddl", errors);
    // Neither this throw nor the one below is caught in the target, so a broken test schema ends
    // the run instead of leaving it to test nothing.
    if (!errors.empty()) throw std::runtime_error(errors.front().Text());
    const std::vector<uint8_t> bytes = ddl::BuildDictionary(db);
    std::string why;
    auto d = qeldb::Dictionary::Parse(bytes.data(), bytes.size(), &why);
    if (!d) throw std::runtime_error(why);
    return *d;
  }();
  return dict;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qeldb::Dictionary& dict = Schema();
  qeldb::Seed seed;
  qeldb::SeedError error;
  // The message of a refused seed is built as well, so the error path is exercised with the same
  // input.
  if (!qeldb::ParseSeed(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.seed", seed, error)) {
    (void)error.Text();
    return 0;
  }
  for (const qeldb::SeedTable& table : seed.tables) {
    const qeldb::TableDesc* desc = nullptr;
    std::vector<qeldb::SeedRecord> records;
    // A refused table does not end the input: the next one is still tried, with an empty `records`
    // of its own.
    if (!qeldb::SeedRecords(seed, table, dict, &desc, records, error)) (void)error.Text();
  }
  return 0;
}
