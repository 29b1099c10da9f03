// The base of the suites that parse documents with the library's own parser: one parser per suite
// on the library's schemas, the model running as the XML library's build, and the documents a test
// parsed kept for its life.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "ModelVariant.h"
#include "Pellix/PellixParser.h"

class ParserSuite : public ::testing::Test {
public:
  static void SetUpTestSuite() {
    PellixParser::StartPlatform();
    parser = new PellixParser;
    parser->Configure(PELLIX_TEST_SCHEMA_DIR);
    SetModelDeliverable(ModelDeliverable::XmlLibrary);
  }
  static void TearDownTestSuite() {
    delete parser;
    parser = nullptr;
    PellixParser::StopPlatform();
  }

protected:
  static inline PellixParser* parser = nullptr;
  std::vector<PellixDocument> documents;
};
