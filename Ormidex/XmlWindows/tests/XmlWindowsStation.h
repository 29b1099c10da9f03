// A fresh station with the model's kind fixture, two instruments and stored measurements written
// as the model stores them (the map's dump as a blob, a header naming the variants), the real
// exchange library and its service on a free loopback port, and a sender whose waiter processes
// the window's events as the library's does.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ExchangeService.h"
#include "ServiceList.h"
#include "KindStation.h"
#include "ModelBuilder.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "QelMuszMap2Xml.h"
#include "QelTest.h"
#include "RunTool.h"
#include "SenderMeasurement.h"
#include "Win/DataFolder.h"
#include "XmlCredential.h"

namespace xmlwintest {

using Fields = std::map<std::string, std::string>;

constexpr const char* kCredentialKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

using senderfixture::Measurement;

class XmlWindowsTest : public ::testing::Test {
protected:
  XmlWindowsTest() {
    env.Set("STAVELO_DATA", dir.Dir().c_str());
    win::ResetDataFolder();
    env.Set(xmlcredential::kKeyVariable, kCredentialKey);
    env.Set("XMLEXCHANGE_CONNECT_TIMEOUT_MS", "1000");
    env.Set("XMLEXCHANGE_TIMEOUT_MS", "5000");
    if (map.Init(station.connection) != 0) throw std::runtime_error("map");
    kindtest::Add(map.dbNaplo, "MUSZER", {{"MUS_ID", "00000000000000000000901"}, {"MUS_GYARISZ", "GA-1"}});
    kindtest::Add(map.dbNaplo, "MUSZER", {{"MUS_ID", "00000000000000000000902"}, {"MUS_GYARISZ", "GA-2"}});
  }
  ~XmlWindowsTest() override {
    sender.reset();
    service.reset();
    win::ResetDataFolder();
  }

  // The map's dump stored as a blob and its header with the variant ids.
  void Store(long xbhId, const Fields& fields, long subj, long normal, long gas) {
    QelMuszMap m;
    ASSERT_EQ(0, m.Init(station.connection));
    modeltest::ModelBuilder b(m);
    b.Kind(modeltest::Id(1));
    for (const auto& [k, v] : fields) b.DataField(k, k.find("MEGJEGYZES") != std::string::npos ? 8 : 1, v);
    int address = 0, size = 0;
    std::string err;
    ASSERT_EQ(0, m.StoreMapBlob(m, &address, &size, &err)) << err;
    Header(xbhId, {{"XBH_BLOB_ADDR", std::to_string(address)},
                   {"XBH_BLOB_SIZE", std::to_string(size)},
                   {"XBH_MERES_AZONOSITO_S", std::to_string(subj)},
                   {"XBH_MERES_AZONOSITO_N", std::to_string(normal)},
                   {"XBH_MERES_AZONOSITO_G", std::to_string(gas)}});
  }
  // A header row with the named fields; XBH_SENT_DTM 0 unless given.
  void Header(long xbhId, const Fields& fields) {
    RdmTable t(map.dbMuszer, "XML_BLOB_HEADER");
    t.ClearRecBuffer();
    t["XBH_ID"] = xbhId;
    t["XBH_SENT_DTM"] = 0.0;
    for (const auto& [name, value] : fields) t[name] = value;
    t.Append();
  }
  double SentTime(long xbhId) {
    RdmTable t(map.dbMuszer, "XML_BLOB_HEADER");
    t.ClearRecBuffer();
    t["XBH_ID"] = xbhId;
    if (!t.Find("XBH_ID")) return -1;
    return t["XBH_SENT_DTM"];
  }

  void StartService(std::vector<std::string> extra = {}) {
    service = std::make_unique<qeltest::ExchangeService>(XMLEXCHANGE_TEST_SERVICE, dir.Path("service"), extra);
    XmlSenderServices s;
    s.databases = [this] { return &map.dbMap; };
    s.dataFolder = [this] { return dir.Dir(); };
    s.now = [] { return static_cast<int64_t>(1213184105); };
    // The window's events go on while a post runs, the clerk's input included.
    s.wait = [this](const std::function<bool()>& ready) {
      while (!ready()) {
        ++waits;
        if (onWait) {
          std::function<void()> once = std::move(onWait);
          onWait = nullptr;
          once();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    };
    s.libraryPath = XMLEXCHANGE_TEST_LIBRARY;
    sender = std::make_unique<QelMuszMap2Xml>(s);
    std::string err;
    ASSERT_TRUE(sender->BindLibrary(&err)) << err;
    ASSERT_TRUE(sender->InitExchange(service->Url().c_str(), nullptr, nullptr, false, nullptr, true, nullptr, nullptr,
                                     0, nullptr, nullptr, nullptr, &err))
        << err;
  }

  std::vector<std::string> ServiceList(bool instruments = false) {
    return qeltest::ServiceList(XMLEXCHANGE_TEST_SERVICE, dir.Path("service"), instruments);
  }
  // Requests of a kind the service read ("registration", "message", ...).
  int Requests(const std::string& kind) {
    const std::string out = dir.Content("service.out");
    int n = 0;
    for (size_t at = out.find(" " + kind + " "); at != std::string::npos; at = out.find(" " + kind + " ", at + 1)) ++n;
    return n;
  }

  qeltest::TempDir dir{"xmlwindows"};
  qeltest::EnvGuard env;
  kindtest::KindStation station;
  QelMuszMap map;
  std::unique_ptr<qeltest::ExchangeService> service;
  std::unique_ptr<QelMuszMap2Xml> sender;
  // Runs once, at the next wait for a post.
  std::function<void()> onWait;
  int waits = 0;
};

}  // namespace xmlwintest
