// A recording export table for the host's tests: each export notes its call and answers what the
// test set for it (0 by default); the measurement callback the host registers is kept so the test
// can call it as the library would.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "OrmidexBinding/OrmidexBinding.h"

namespace hosttest {

struct Recording {
  std::vector<std::string> calls;
  std::map<std::string, int32_t> answers;  // by export name
  std::string errorText = "a hiba szövege";
  std::string dumpText = "dump";
  KvqMeasureCallback measure = nullptr;
  void* measureData = nullptr;
  bool freed = false;

  int32_t Answer(const std::string& name) const {
    const auto it = answers.find(name);
    return it == answers.end() ? 0 : it->second;
  }
};

inline Recording& Rec() {
  static Recording recording;
  return recording;
}

// Every export the host may call, recording; the field exports included.
inline OrmidexFunctions RecordingTable() {
  OrmidexFunctions fn;
  fn.KVQ_InitConnection = [](const char* client, const char* user, const char* password, int32_t interactive) {
    Rec().calls.push_back(std::string("InitConnection ") + client + " " + user + " " + password + " " +
                          std::to_string(interactive));
    return Rec().Answer("InitConnection");
  };
  fn.KVQ_CloseConnection = [] {
    Rec().calls.push_back("CloseConnection");
    return Rec().Answer("CloseConnection");
  };
  fn.KVQ_GetErrorText = [] { return Rec().errorText.c_str(); };
  fn.KVQ_Init = [](int32_t application, int32_t parent, KvqFrameType frame) {
    Rec().calls.push_back("Init " + std::string(application != 0 ? "app" : "0") + " " + (parent != 0 ? "panel" : "0") +
                          " " + std::to_string(frame));
    return Rec().Answer("Init");
  };
  fn.KVQ_ShowFrame = [](KvqFrameType frame) {
    Rec().calls.push_back("ShowFrame " + std::to_string(frame));
    return Rec().Answer("ShowFrame");
  };
  fn.KVQ_HideFrame = [](KvqFrameType frame) {
    Rec().calls.push_back("HideFrame " + std::to_string(frame));
    return Rec().Answer("HideFrame");
  };
  fn.KVQ_ResizeFrame = [](int32_t left, int32_t top, int32_t width, int32_t height) {
    Rec().calls.push_back("ResizeFrame " + std::to_string(left) + " " + std::to_string(top) + " " +
                          std::to_string(width) + " " + std::to_string(height));
  };
  fn.KVQ_DeInit = [] {
    Rec().calls.push_back("DeInit");
    return Rec().Answer("DeInit");
  };
  fn.KVQ_AlignToClient = [](KvqFrameType frame, int32_t align) {
    Rec().calls.push_back("AlignToClient " + std::to_string(frame) + " " + std::to_string(align));
    return Rec().Answer("AlignToClient");
  };
  fn.KVQ_SetKey = [](const char* token) {
    Rec().calls.push_back("SetKey " + std::to_string(std::string(token).size()));
    return Rec().Answer("SetKey");
  };
  fn.KVQ_SetMuszerCallbackFn = [](KvqMeasureCallback callback, void* data) {
    Rec().calls.push_back("SetMuszerCallbackFn");
    Rec().measure = callback;
    Rec().measureData = data;
  };
  fn.KVQ_SetTanusitvanyField = [](const char* id, const char* field, const char* value) {
    Rec().calls.push_back(std::string("SetTanusitvanyField ") + id + " " + field + " " + value);
    return Rec().Answer(std::string("SetTanusitvanyField ") + field);
  };
  fn.KVQ_SetHashMark = [](const char* field, int32_t marked) {
    Rec().calls.push_back(std::string("SetHashMark ") + field + " " + std::to_string(marked));
    return Rec().Answer("SetHashMark");
  };
  fn.KVQ_Dump = [](char** text) {
    Rec().calls.push_back("Dump");
    *text = const_cast<char*>(Rec().dumpText.c_str());
    return Rec().Answer("Dump");
  };
  fn.KVQ_NoxFree = [](void*) {
    Rec().freed = true;
    return 0;
  };
  fn.KVQ_InitXML = [](const char* url, int32_t logFile, const char* logPath, int32_t lan, const char* dialUp,
                      const char* proxy, int32_t port, const char* proxyUser, const char* proxyPassword,
                      const char* base) {
    Rec().calls.push_back(std::string("InitXML ") + url + " " + std::to_string(logFile) + " " + logPath + " " +
                          std::to_string(lan) + " " + dialUp + " " + proxy + " " + std::to_string(port) + " " +
                          proxyUser + " " + proxyPassword + " " + base);
    return Rec().Answer("InitXML");
  };
  fn.KVQ_SendAllXML = [] {
    Rec().calls.push_back("SendAllXML");
    return Rec().Answer("SendAllXML");
  };
  return fn;
}

inline void ResetRecording() { Rec() = Recording(); }

}  // namespace hosttest
