// The key store and the envelope data set with its fixed values.
#include "u_MsgHnd.h"

#include <ctime>

#include "PlainText.h"
#include "QelUtils/QelExcept.h"
#include "TdmShared.h"

MessageHandler* messageHandler = nullptr;

namespace {

const char* const kMsgHndUnit = "u_MsgHnd";

struct LocalTime {
  std::tm tm{};
  int millisecond = 0;
};

LocalTime Local(std::chrono::system_clock::time_point at) {
  LocalTime local;
  const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
  ::localtime_r(&seconds, &local.tm);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count() % 1000;
  local.millisecond = static_cast<int>(ms < 0 ? ms + 1000 : ms);
  return local;
}

}  // namespace

MessageHandler::MessageHandler(Clock clock) : MessageHandler(dmShared ? dmShared->GetIniHandler() : nullptr, clock) {}

MessageHandler::MessageHandler(IniHandler* settings, Clock clock)
    : settings_(settings), clock_(clock ? std::move(clock) : Clock(&std::chrono::system_clock::now)) {
  DefineFields();
  if (settings_ == nullptr)
    throw QelExceptBaseArg(8, QelErrPos(kMsgHndUnit, "MessageHandler::MessageHandler", __LINE__),
                           StrVector("Default Ini Handler"));
}

MessageHandler::~MessageHandler() {
  if (messageHandler == this) messageHandler = nullptr;
}

void MessageHandler::DefineFields() {
  using vcl::FieldType;
  cdsEnv.AddFieldDef("APP_NAME", FieldType::String, 30);
  for (const char* name :
       {"APP_VERSION_MAJOR", "APP_VERSION_MINOR", "SERV_PACK_VERSION_MAJOR", "SERV_PACK_VERSION_MINOR",
        "SERV_PACK_VERSION_RELEASE", "SERV_PACK_VERSION_BUILD", "SERV_PACKS_NUMBER", "ATTACHENT_NUMBER"})
    cdsEnv.AddFieldDef(name, FieldType::Integer);
  cdsEnv.AddFieldDef("SENDER", FieldType::String, 50);
  cdsEnv.AddFieldDef("SUBJECT", FieldType::String, 50);
  cdsEnv.AddFieldDef("RECIPIENT", FieldType::String, 50);
  cdsEnv.AddFieldDef("DATE_OF_SEND", FieldType::Date);
  cdsEnv.AddFieldDef("DATE_OF_ARRIVE", FieldType::Date);
  cdsEnv.AddFieldDef("ANSWER_TYPE", FieldType::Integer);
  cdsEnv.AddFieldDef("OTHER_INSTRUCTION", FieldType::String, 200);
  cdsEnv.AddFieldDef("SENDER_CODE", FieldType::String, 16);
}

bool MessageHandler::PlainAddress(const std::string& address) {
  if (address.empty() || address.size() > 50) return false;
  const size_t at = address.find('@');
  if (at == 0 || at == std::string::npos || at + 1 == address.size()) return false;
  if (address.find('@', at + 1) != std::string::npos) return false;
  for (unsigned char c : address)
    if (c <= ' ' || c == 0x7F) return false;
  return true;
}

std::string MessageHandler::GetTimeStamp() {
  const LocalTime now = Local(clock_());
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d_%H%M%S_", &now.tm);
  // The millisecond comes from a second reading of the clock.
  return text + std::to_string(Local(clock_()).millisecond);
}

bool MessageHandler::WriteEnvelope(const std::string& appName, const std::string& subject, const std::string& recipient,
                                   std::string& fileName, const std::string& folder,
                                   const std::string& otherInstruction) {
  const std::string sender = plaintext::TrimBlanks(settings_->GetValue("MESSAGES", "EMail", " "));
  // An address that is not one plain address would carry other headers into the mail program.
  if (!PlainAddress(sender)) throw QelExceptBase(kNoSender);
  if (!PlainAddress(recipient)) throw QelExceptBase(kNoRecipient);
  if (fileName.empty()) fileName = GetTimeStamp() + ".env";

  cdsEnv.SetFileName("");
  cdsEnv.Close();
  cdsEnv.CreateDataSet();
  cdsEnv.Open();
  cdsEnv.Append();
  const LocalTime today = Local(clock_());
  cdsEnv.SetField("APP_NAME", appName);
  cdsEnv.SetField("APP_VERSION_MAJOR", 1);
  cdsEnv.SetField("APP_VERSION_MINOR", 0);
  cdsEnv.SetField("SERV_PACK_VERSION_MAJOR", 0);
  cdsEnv.SetField("SERV_PACK_VERSION_MINOR", 0);
  cdsEnv.SetField("SERV_PACK_VERSION_RELEASE", 0);
  cdsEnv.SetField("SERV_PACK_VERSION_BUILD", 0);
  cdsEnv.SetField("SERV_PACKS_NUMBER", 1);
  cdsEnv.SetField("ATTACHENT_NUMBER", 1);
  cdsEnv.SetField("SENDER", sender);
  cdsEnv.SetField("SUBJECT", subject);
  cdsEnv.SetField("RECIPIENT", recipient);
  cdsEnv.SetField("DATE_OF_SEND", vcl::FieldDate{today.tm.tm_year + 1900, today.tm.tm_mon + 1, today.tm.tm_mday});
  cdsEnv.SetField("DATE_OF_ARRIVE", std::string());
  cdsEnv.SetField("ANSWER_TYPE", 0);
  cdsEnv.SetField("OTHER_INSTRUCTION", otherInstruction);
  cdsEnv.SetField("SENDER_CODE", std::string());
  cdsEnv.Post();
  std::string name = fileName;
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
  cdsEnv.SaveToFile(folder + "/" + name + ".env");
  cdsEnv.SetFileName("");
  cdsEnv.Close();
  return true;
}

bool MessageHandler::SetKey(const std::string& section, const std::string& key, std::string name, bool mustBeNew) {
  if (name.empty()) name = key;
  if (keys_.count(name) != 0) {
    if (mustBeNew)
      throw QelExceptBaseArg("A %s kulcs már létezik!", QelErrPos(kMsgHndUnit, "MessageHandler::SetKey", __LINE__),
                             StrVector(name));
    return false;
  }
  keys_[name] = {section, key};
  return true;
}

std::string MessageHandler::GetKey(const std::string& name, bool mustExist) {
  const auto it = keys_.find(name);
  if (it != keys_.end()) {
    const std::string value = settings_->GetValue(it->second.first, it->second.second, " ");
    if (value != " ") return value;
  }
  if (mustExist)
    throw QelExceptBaseArg("A %s kulcs nem található!", QelErrPos(kMsgHndUnit, "MessageHandler::GetKey", __LINE__),
                           StrVector(name));
  return {};
}
