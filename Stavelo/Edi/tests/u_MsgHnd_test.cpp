// The message handler's key store and envelopes: the key rules, a golden envelope read back by
// Xerces, the time-stamp name from an injected clock, escaped texts, refused addresses writing
// nothing, and no settings object.
#include "u_MsgHnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DataPacket.h"
#include "EdiSettings.h"
#include "QelTest.h"
#include "QelUtils/QelExcept.h"
#include "Win/CodePage.h"
#include "Win/DataFolder.h"

namespace msghnd_test {

namespace fs = std::filesystem;

using Envelope = qeltest::DataPacket;

Envelope Read(const std::string& path) { return qeltest::ReadDataPacketFile(path); }

// 14:25:01.007 local time on 31 January 2024.
std::chrono::system_clock::time_point At() {
  std::tm tm{};
  tm.tm_year = 124;
  tm.tm_mon = 0;
  tm.tm_mday = 31;
  tm.tm_hour = 14;
  tm.tm_min = 25;
  tm.tm_sec = 1;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(7);
}

class Envelopes : public ::testing::Test {
protected:
  void SetUp() override {
    editest::UseDataFolder(env, data);
    Settings({{"Edi", "EMail", "hatosag@edi.invalid"}, {"MESSAGES", "EMail", "  allomas@edi.invalid  "}});
    handler = std::make_unique<MessageHandler>(ini.get(), [] { return At(); });
    fs::create_directories(data.Path("ki"));
  }
  void TearDown() override { win::ResetDataFolder(); }
  void Settings(const std::vector<std::vector<std::string>>& values) { ini.reset(editest::WriteSettings(values)); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data.Path("ki"))) names.push_back(e.path().filename().string());
    return names;
  }

  qeltest::TempDir data{"msghnd"};
  qeltest::EnvGuard env;
  std::unique_ptr<IniHandler> ini;
  std::unique_ptr<MessageHandler> handler;
};

TEST_F(Envelopes, TheKeyStoreRegistersOnceAndReadsPresentEmptyBlankAndAbsentKeysAsSpecified) {
  EXPECT_TRUE(handler->SetKey("Edi", "EMail", "", true));
  try {
    handler->SetKey("Edi", "EMail", "", true);
    ADD_FAILURE() << "a second registration was taken";
  } catch (const QelExceptBaseArg& e) {
    EXPECT_STREQ("A EMail kulcs már létezik!", e.what());
  }
  EXPECT_FALSE(handler->SetKey("MESSAGES", "EMail", "EMail", false));
  EXPECT_EQ("hatosag@edi.invalid", handler->GetKey("EMail", true));
  EXPECT_EQ("", handler->GetKey("Soha", false));

  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> settings;
    bool raises;
    std::string value;
  };
  const std::vector<Case> cases = {
      {"absent", {{"Edi", "Mas", "x"}}, true, ""},
      {"present but empty", {{"Edi", "EMail", ""}}, false, ""},
      {"present", {{"Edi", "EMail", "a@b"}}, false, "a@b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings(c.settings);
    MessageHandler h(ini.get(), {});
    h.SetKey("Edi", "EMail", "", true);
    if (c.raises) {
      try {
        h.GetKey("EMail", true);
        ADD_FAILURE() << "no exception";
      } catch (const QelExceptBaseArg& e) {
        EXPECT_STREQ("A EMail kulcs nem található!", e.what());
      }
      EXPECT_EQ("", h.GetKey("EMail", false));
    } else {
      EXPECT_EQ(c.value, h.GetKey("EMail", true));
    }
  }
}

TEST_F(Envelopes, AGoldenEnvelopeHoldsTheFieldsTypesWidthsAndOneRowWithTheFixedValues) {
  std::string name = "ABC.dat";
  ASSERT_TRUE(
      handler->WriteEnvelope("NOXB NOX adatok", "Elszámolás", "hatosag@edi.invalid", name, data.Path("ki"), ""));
  EXPECT_EQ("ABC.dat", name);
  const Envelope e = Read(data.Path("ki/ABC.env"));
  const std::vector<std::pair<std::string, std::string>> fields = {{"APP_NAME", "string"},
                                                                   {"APP_VERSION_MAJOR", "i4"},
                                                                   {"APP_VERSION_MINOR", "i4"},
                                                                   {"SERV_PACK_VERSION_MAJOR", "i4"},
                                                                   {"SERV_PACK_VERSION_MINOR", "i4"},
                                                                   {"SERV_PACK_VERSION_RELEASE", "i4"},
                                                                   {"SERV_PACK_VERSION_BUILD", "i4"},
                                                                   {"SERV_PACKS_NUMBER", "i4"},
                                                                   {"ATTACHENT_NUMBER", "i4"},
                                                                   {"SENDER", "string"},
                                                                   {"SUBJECT", "string"},
                                                                   {"RECIPIENT", "string"},
                                                                   {"DATE_OF_SEND", "date"},
                                                                   {"DATE_OF_ARRIVE", "date"},
                                                                   {"ANSWER_TYPE", "i4"},
                                                                   {"OTHER_INSTRUCTION", "string"},
                                                                   {"SENDER_CODE", "string"}};
  const std::map<std::string, std::string> widths = {
      {"APP_NAME", "30"},           {"SENDER", "50"},     {"SUBJECT", "50"}, {"RECIPIENT", "50"},
      {"OTHER_INSTRUCTION", "200"}, {"SENDER_CODE", "16"}};
  ASSERT_EQ(fields.size(), e.fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(fields[i].first);
    EXPECT_EQ(fields[i].first, e.fields[i].at("attrname"));
    EXPECT_EQ(fields[i].second, e.fields[i].at("fieldtype"));
    const auto w = widths.find(fields[i].first);
    EXPECT_EQ(w != widths.end() ? w->second : "", e.fields[i].count("WIDTH") ? e.fields[i].at("WIDTH") : "");
  }
  ASSERT_EQ(1u, e.rows.size());
  const std::map<std::string, std::string> row = {
      {"APP_NAME", "NOXB NOX adatok"},  {"APP_VERSION_MAJOR", "1"},
      {"APP_VERSION_MINOR", "0"},       {"SERV_PACK_VERSION_MAJOR", "0"},
      {"SERV_PACK_VERSION_MINOR", "0"}, {"SERV_PACK_VERSION_RELEASE", "0"},
      {"SERV_PACK_VERSION_BUILD", "0"}, {"SERV_PACKS_NUMBER", "1"},
      {"ATTACHENT_NUMBER", "1"},        {"SENDER", "allomas@edi.invalid"},
      {"SUBJECT", "Elszámolás"},        {"RECIPIENT", "hatosag@edi.invalid"},
      {"DATE_OF_SEND", "20240131"},     {"ANSWER_TYPE", "0"},
      {"OTHER_INSTRUCTION", ""},        {"SENDER_CODE", ""}};
  EXPECT_EQ(row, e.rows[0]);

  // The name without an extension gives the same envelope; a second envelope carries nothing over.
  std::string bare = "ABC";
  handler->WriteEnvelope("Masik", "<&\"'>", "hatosag@edi.invalid", bare, data.Path("ki"), "a < b & \"c\"");
  const Envelope second = Read(data.Path("ki/ABC.env"));
  ASSERT_EQ(1u, second.rows.size());
  EXPECT_EQ("Masik", second.rows[0].at("APP_NAME"));
  EXPECT_EQ("<&\"'>", second.rows[0].at("SUBJECT"));
  EXPECT_EQ("a < b & \"c\"", second.rows[0].at("OTHER_INSTRUCTION"));
  EXPECT_EQ(0u, second.rows[0].count("DATE_OF_ARRIVE"));
}

TEST_F(Envelopes, AnEmptyNameBecomesTheTimeStampFromTheClockAndIsHandedBack) {
  EXPECT_EQ("20240131_142501_7", handler->GetTimeStamp());
  std::string name;
  handler->WriteEnvelope("A", "B", "hatosag@edi.invalid", name, data.Path("ki"), "");
  EXPECT_EQ("20240131_142501_7.env", name);
  EXPECT_TRUE(fs::exists(data.Path("ki/20240131_142501_7.env")));
}

TEST_F(Envelopes, ASenderOrRecipientThatIsNoPlainAddressIsRefusedAndNothingIsWritten) {
  struct Case {
    const char* name;
    std::string sender;
    std::string recipient;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"blank sender", "   ", "a@b.invalid", MessageHandler::kNoSender},
      {"sender with a header after a blank", "a@b.invalid Bcc:c@d", "a@b.invalid", MessageHandler::kNoSender},
      {"two addresses", "a@b.invalid, c@d.invalid", "a@b.invalid", MessageHandler::kNoSender},
      {"empty recipient", "a@b.invalid", "", MessageHandler::kNoRecipient},
      {"recipient without domain", "a@b.invalid", "a@", MessageHandler::kNoRecipient},
      {"recipient with a line break", "a@b.invalid", "a@b.invalid\r\nBcc: c@d", MessageHandler::kNoRecipient},
      {"recipient over 50 bytes", "a@b.invalid", std::string(45, 'x') + "@b.invalid", MessageHandler::kNoRecipient},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings({{"MESSAGES", "EMail", c.sender}});
    MessageHandler h(ini.get(), [] { return At(); });
    std::string name = "X.dat";
    try {
      h.WriteEnvelope("A", "B", c.recipient, name, data.Path("ki"), "");
      ADD_FAILURE() << "written";
    } catch (const QelExceptBase& e) {
      EXPECT_STREQ(c.text, e.what());
    }
    EXPECT_TRUE(Files().empty());
  }
}

TEST_F(Envelopes, WithoutASettingsObjectTheHandlerIsNotMade) {
  try {
    MessageHandler h(nullptr, {});
    ADD_FAILURE() << "made";
  } catch (const QelExceptBaseArg& e) {
    EXPECT_EQ(8, e.GetCode());
    ASSERT_EQ(1u, e.GetArgs().size());
    EXPECT_EQ("Default Ini Handler", e.GetArgs()[0]);
  }
}

// The e-mail folder may be one others write: what they planted at the envelope's name is neither
// followed nor written into (where they could change the recipient).
TEST(EnvelopeFolder, PlantedEnvelopeNamesAreRefusedAndLeftAsTheyAre) {
  qeltest::TempDir data{"msghnd"};
  qeltest::EnvGuard env;
  editest::UseDataFolder(env, data);
  std::unique_ptr<IniHandler> ini(editest::WriteSettings({{"MESSAGES", "EMail", "allomas@edi.invalid"}}));
  MessageHandler h(ini.get(), [] { return At(); });
  const std::string folder = data.Path("ki");
  fs::create_directories(folder);
  ASSERT_EQ(0, ::chmod(folder.c_str(), 0777));
  const std::string victim = data.Make("own/secret.txt", "mine");
  struct Case {
    const char* what;
    std::function<void(const std::string&)> plant;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"link to an own file", [&](const std::string& t) { fs::create_symlink(victim, t); }, "mine"},
      {"another account's file", [](const std::string& t) { ASSERT_NE(-1, qeltest::PlantForeignFile(t)); }, "planted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = folder + "/A.env";
    fs::remove(target);
    c.plant(target);
    std::string name = "A.dat";
    try {
      h.WriteEnvelope("A", "B", "hatosag@edi.invalid", name, folder, "");
      ADD_FAILURE() << "written";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find(target)) << e.what();
    }
    EXPECT_EQ(c.expected, data.Content("ki/A.env"));
  }
  EXPECT_EQ("mine", data.Content("own/secret.txt"));
  // An own envelope is replaced, privately.
  fs::remove(folder + "/A.env");
  data.Make("ki/A.env", "old");
  std::string name = "A.dat";
  EXPECT_TRUE(h.WriteEnvelope("A", "B", "hatosag@edi.invalid", name, folder, ""));
  EXPECT_TRUE(qeltest::IsPrivateFile(folder + "/A.env"));
  EXPECT_NE("old", data.Content("ki/A.env"));
  win::ResetDataFolder();
}

}  // namespace msghnd_test
