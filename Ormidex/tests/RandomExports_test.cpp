// The library's exports called in random sequences (seeded, so a failing run repeats) by a host on
// a connected demo station, offscreen, every box answered at random by the box script and every
// modal window closed as soon as it is up: each sequence runs in a workplace of its own that must
// neither crash nor hang, every answer is one of the documented codes, and the station is sound
// afterwards. Beside some of them a second thread of the host calls exports in a sequence of its
// own seed, which must end with documented codes as well.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FrameZeroHere.h"
#include "SeededStation.h"
#include "ExportsTest.h"
#include "HandedStation.h"
#include "QelDbApi/ResultCodes.h"

namespace random_exports_test {

using qeltest::DemoStation;

// What an export may answer: its own codes, a message alone (-1), a failure (1), no Qt application
// or a refused argument (4), and the codes a database failure passes on: the client layer's
// (2000-2045) and the client library's (10000-10072). KVQ_SetKey answers the token's check, 0-3.
bool Documented(const std::string& call, int32_t code) {
  static const std::set<int32_t> own = {KVQ_OK,
                                        KVQ_FAILED,
                                        -1,
                                        4,
                                        KVQ_FIELD_FAILED,
                                        KVQ_LOGIN_REFUSED,
                                        KVQ_NO_MEMORY,
                                        KVQ_NO_CONNECTION,
                                        KVQ_NO_CERTIFICATE_FRAME,
                                        KVQ_XML_INIT_FAILED,
                                        KVQ_XML_SEND_FAILED,
                                        KVQ_MISSING_VALUE,
                                        KVQ_NO_ISSUE_FRAME,
                                        KVQ_KEPT_OPEN};
  if (call == "SetKey") return code >= 0 && code <= 3;
  return own.count(code) != 0 || (code >= 2000 && code <= 2045) || (code >= 10000 && code <= 10072);
}

constexpr int kBadCode = 10;

// One random sequence on the demo station (arguments: seed, calls), and beside it, with a seed
// other than 0, a sequence of that seed on a second thread.
class Sequence : public ormidextest::ExportsTest<DemoStation> {
public:
  void TestBody() override {}
  int Run(qeltest::ChildProcess& self, unsigned seed, int calls, unsigned otherSeed) {
    SetUp();
    if (HasFatalFailure()) return 2;
    if (!ormidextest::RunFrameZeroHere(host.connection)) return 3;
    host.parent->resize(1000, 700);
    host.parent->show();
    if (!qeltest::HandOverStation(self, host.station.File(), {host.Data().Dir()})) return 4;
    // A hang ends the workplace with SIGALRM.
    ::alarm(240);
    Draws mine;
    mine.random.seed(seed);
    draws_ = &mine;
    vcl::MessageBoxService::Instance().SetAnswerer([this](const vcl::MessageBoxRecord&) {
      static const int answers[] = {vcl::IDOK, vcl::IDCANCEL, vcl::IDYES, vcl::IDNO};
      return answers[Pick(4)];
    });
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
          dialog->reject();
        else
          modal->close();
      }
    });
    closer.start();
    // The other thread calls until this one is done, a little apart so that its calls fall
    // among this thread's.
    std::atomic<bool> done{false};
    Draws others;
    others.offThread = true;
    others.random.seed(otherSeed);
    std::thread other;
    if (otherSeed != 0)
      other = std::thread([&] {
        draws_ = &others;
        for (int i = 0; !done && others.bad.empty(); ++i) {
          const std::string call = Call();
          std::fprintf(stderr, "%u/other %d %s\n", otherSeed, i, call.c_str());
          std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
      });
    for (int i = 0; i < calls && mine.bad.empty(); ++i) {
      const std::string call = Call();
      std::fprintf(stderr, "%u/%d %s\n", seed, i, call.c_str());
      QApplication::processEvents();
    }
    done = true;
    if (other.joinable()) other.join();
    for (const Draws* d : {&mine, &others})
      if (!d->bad.empty()) {
        std::fprintf(stderr, "undocumented answer: %s\n", d->bad.c_str());
        return kBadCode;
      }
    std::fprintf(stderr, "%u: %d host callbacks\n", seed, callbacks);
    closer.stop();
    vcl::MessageBoxService::Instance().SetAnswerer(nullptr);
    TearDown();
    return 0;
  }

private:
  // What a thread draws from: its own numbers, its first undocumented answer, whether it believes
  // the host connected; off the library's thread 4 is every export's answer.
  struct Draws {
    std::mt19937 random;
    std::string bad;
    bool connected = true;
    bool offThread = false;
  };
  // The draws of the calling thread.
  static thread_local Draws* draws_;

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(draws_->random); }
  template <size_t N>
  const char* OneOf(const char* const (&items)[N]) {
    return items[Pick(static_cast<int>(N))];
  }
  KvqFrameType Frame() {
    static const int64_t frames[] = {-1, 0, 1, 2, 3, 4, 4, 4, 5, 6, 7, 8, 9, 10, 11, 99};
    return static_cast<KvqFrameType>(frames[Pick(16)]);
  }
  const char* Text() {
    static const std::string longText(300, 'W');
    static const char* const texts[] = {"",
                                        "00000000000000000000501",
                                        "00000000000000000000901",
                                        "ABC123",
                                        "-1",
                                        "MUSZER_GYARISZAM",
                                        "RENDSZAM",
                                        "MEGJEGYZES",
                                        "NINCS",
                                        "őű ÁÉ",
                                        "%s%n",
                                        longText.c_str()};
    return OneOf(texts);
  }
  int32_t Number() {
    static const int32_t numbers[] = {0, 1, 2, 3, 4, 5, -1, 100, 901, 2147483647};
    return numbers[Pick(10)];
  }
  std::string Answer(const std::string& name, int32_t code) {
    const bool documented = Documented(name.substr(0, name.find(' ')), code) || (draws_->offThread && code == 4);
    if (!documented && draws_->bad.empty()) draws_->bad = std::string(name) + " " + std::to_string(code);
    return std::string(name) + " " + std::to_string(code);
  }
  static std::string Of(int64_t n) { return std::to_string(static_cast<int32_t>(n)); }
  static int32_t SaveAnswer(const char*, void* data) {
    auto* self = static_cast<Sequence*>(data);
    ++self->callbacks;
    return self->Pick(2) == 0 ? 0 : 5;
  }
  static int32_t MeasureAnswer(const char*, void* data) {
    ++static_cast<Sequence*>(data)->callbacks;
    return 0;
  }
  static void FrameClosed() { std::fprintf(stderr, "frame closed\n"); }

  // One export with random arguments; what it was and what it answered.
  std::string Call() {
    char* buffer = nullptr;
    int32_t number = 0;
    KvqFrameType frame = 0;
    std::string said;
    // Mostly connected: ending the connection or the frames is rarer than the rest, and a host
    // that lost its connection mostly lends it again at once.
    int which = Pick(30);
    while ((which == 4 || which == 7) && Pick(4) != 0) which = Pick(30);
    bool& connected = draws_->connected;
    if (!connected && Pick(2) == 0) which = 5;
    // Said before the call, so a crash names it.
    std::fprintf(stderr, "call %d\n", which);
    switch (which) {
      case 0:
        frame = Frame();
        return Answer("Init " + Of(frame), lib->KVQ_Init(0, static_cast<int32_t>(host.parentHandle), frame));
      case 1: frame = Frame(); return Answer("ShowFrame " + Of(frame), lib->KVQ_ShowFrame(frame));
      case 2: frame = Frame(); return Answer("HideFrame " + Of(frame), lib->KVQ_HideFrame(frame));
      case 3: lib->KVQ_ResizeFrame(Number(), Number(), Pick(1200), Pick(900)); return "ResizeFrame";
      case 4: return Answer("DeInit", lib->KVQ_DeInit());
      case 5:
        number = Pick(4) == 0 ? Number() : host.connection;
        said = Answer("ConnectToConnection", lib->KVQ_ConnectToConnection(number));
        if (number == host.connection) connected = true;
        return said;
      case 6:
        number = lib->KVQ_InitConnection(Pick(4) == 0 ? Text() : ormidextest::kClientName, clitest::kAdminName,
                                         Pick(4) == 0 ? Text() : clitest::kAdminPassword, Pick(5) == 0 ? 1 : 0);
        if (number == KVQ_OK) connected = true;
        return Answer("InitConnection", number);
      case 7: connected = false; return Answer("CloseConnection", lib->KVQ_CloseConnection());
      case 8: return Answer("NoxFree", lib->KVQ_NoxFree(nullptr));
      case 9: number = Number(); return Answer("TanPrint " + Of(number), lib->KVQ_TanPrint(number));
      case 10: number = Number(); return Answer("LambdaPrint " + Of(number), lib->KVQ_LambdaPrint(number));
      case 11:
        said = Answer("GetTanusitvanyField", lib->KVQ_GetTanusitvanyField(Number(), Text(), &buffer));
        if (buffer != nullptr) lib->KVQ_NoxFree(buffer);
        return said;
      case 12: return Answer("SetTanusitvanyField", lib->KVQ_SetTanusitvanyField(Text(), Text(), Text()));
      case 13:
        lib->KVQ_SetMuszerTanusPrintCallbackFn(Pick(3) == 0 ? nullptr : &Sequence::SaveAnswer, this);
        return "SetMuszerTanusPrintCallbackFn";
      case 14:
        lib->KVQ_SetMuszerCallbackFn(Pick(3) == 0 ? nullptr : &Sequence::MeasureAnswer, this);
        return "SetMuszerCallbackFn";
      case 15: return Answer("GetNextMeresId", lib->KVQ_GetNextMeresId(&number));
      case 16:
        said = Answer("Dump", lib->KVQ_Dump(&buffer));
        if (buffer != nullptr) lib->KVQ_NoxFree(buffer);
        return said;
      case 17:
        // Nothing listens on port 1 of the loopback address.
        return Answer("InitXML", lib->KVQ_InitXML(Pick(2) == 0 ? "http://127.0.0.1:1/" : Text(), Pick(2),
                                                  host.Data().Dir().c_str(), 1, "", "", 0, "", "", ""));
      case 18: lib->KVQ_GetErrorText(); return "GetErrorText";
      case 19: return Answer("SendXMLData", lib->KVQ_SendXMLData(static_cast<uint32_t>(Number()), Pick(4), Number()));
      case 20: return Answer("SendAllXML", lib->KVQ_SendAllXML());
      case 21: return Answer("SetHashMark", lib->KVQ_SetHashMark(Text(), Pick(3) - 1));
      case 22: frame = Frame(); return Answer("AlignToClient " + Of(frame), lib->KVQ_AlignToClient(frame, Pick(3) - 1));
      case 23: return Answer("SetKey", lib->KVQ_SetKey(Text()));
      case 24: number = Number(); return Answer("SetSubWin " + Of(number), lib->KVQ_SetSubWin(number));
      case 25: return Answer("SetGepjmID", lib->KVQ_SetGepjmID(Text()));
      case 26:
        lib->KVQ_SetFrameClosedCallbackFn(Pick(2) == 0 ? nullptr : &Sequence::FrameClosed);
        return "SetFrameClosedCallbackFn";
      case 27:
        frame = Frame();
        number = Pick(8) - 1;
        return Answer("SetFrameParam " + Of(frame) + " " + Of(number),
                      lib->KVQ_SetFrameParam(static_cast<int32_t>(frame), number, Text()));
      case 28:
        lib->KVQ_SetMuszerTanusSaveCallbackFn(Pick(3) == 0 ? nullptr : &Sequence::SaveAnswer, this);
        return "SetMuszerTanusSaveCallbackFn";
      default:
        said = Answer("GetMuszerek", lib->KVQ_GetMuszerek(&buffer, &number));
        if (buffer != nullptr) lib->KVQ_NoxFree(buffer);
        return said;
    }
  }

  int callbacks = 0;
};

thread_local Sequence::Draws* Sequence::draws_ = nullptr;

int RandomSequence(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  // Never freed: the station outlives the workplace for the test to read.
  auto* sequence = new Sequence();
  return sequence->Run(self, static_cast<unsigned>(std::stoul(args.at(0))), std::stoi(args.at(1)),
                       static_cast<unsigned>(std::stoul(args.at(2))));
}
const bool kRandomSequence = qeltest::RegisterChildRole("random-export-sequence", RandomSequence);

// A frame made on one connection and reached again after the host connected again (a new login,
// its own connection lent again) or closed the connection, before any KVQ_Init made the library's
// databases again: the frame read through the released module (arguments: the frame, how the host
// connects again, which export reaches the frame).
class Reconnected : public ormidextest::ExportsTest<DemoStation> {
public:
  void TestBody() override {}
  int Run(KvqFrameType frame, const std::string& how, const std::string& reach) {
    SetUp();
    if (HasFatalFailure()) return 2;
    vcl::MessageBoxService::Instance().SetAnswerer([](const vcl::MessageBoxRecord&) { return vcl::IDYES; });
    if (lib->KVQ_Init(0, static_cast<int32_t>(host.parentHandle), frame) != KVQ_OK) return 3;
    if (lib->KVQ_ShowFrame(frame) != KVQ_OK) return 4;
    if (how == "login") {
      if (lib->KVQ_InitConnection(ormidextest::kClientName, clitest::kAdminName, clitest::kAdminPassword, 0) != KVQ_OK)
        return 5;
    } else if (lib->KVQ_CloseConnection() != KVQ_OK) {
      return 5;
    } else if (how == "lend" && lib->KVQ_ConnectToConnection(host.connection) != KVQ_OK) {
      return 6;
    }
    // Before a KVQ_Init of this connection the databases are not open: showing the vehicle frame,
    // whose view needs them, fails once with the database layer's code and text, for the host's
    // one box (the library shows none); the client frame reads its client anew and shows; hiding
    // and taking the frames down need no database.
    vcl::MessageBoxService::Instance().Reset();
    const int32_t answer = reach == "show"   ? lib->KVQ_ShowFrame(frame)
                           : reach == "hide" ? lib->KVQ_HideFrame(frame)
                                             : lib->KVQ_DeInit();
    if (reach == "show" && frame == KVQ_FRAME_CAR) {
      if (answer == KVQ_OK || std::string(lib->KVQ_GetErrorText()).rfind("Táblatér nem elérhető!", 0) != 0) return 7;
    } else if (answer != KVQ_OK) {
      return 7;
    }
    if (!vcl::MessageBoxService::Instance().Records().empty()) return 8;
    if (how == "close") return 0;
    // The next KVQ_Init opens them on the connection lent, and the frame shows.
    vcl::MessageBoxService::Instance().Reset();
    if (lib->KVQ_Init(0, static_cast<int32_t>(host.parentHandle), frame) != KVQ_OK) return 9;
    if (lib->KVQ_ShowFrame(frame) != KVQ_OK) return 10;
    return vcl::MessageBoxService::Instance().Records().empty() ? 0 : 11;
  }
};

int ReachAfterReconnect(qeltest::ChildProcess&, const std::vector<std::string>& args) {
  auto* host = new Reconnected();
  return host->Run(static_cast<KvqFrameType>(std::stoi(args.at(0))), args.at(1), args.at(2));
}
const bool kReachAfterReconnect = qeltest::RegisterChildRole("reach-after-reconnect", ReachAfterReconnect);

TEST(RandomExports, AFrameReachedAfterTheHostConnectedAgainBeforeAnInitSaysItsDatabasesAreNotOpen) {
  for (const KvqFrameType frame : {KVQ_FRAME_CAR, KVQ_FRAME_CLIENT})
    for (const char* how : {"login", "lend", "close"})
      for (const char* reach : {"show", "hide", "deinit"}) {
        SCOPED_TRACE(std::to_string(frame) + " " + how + " " + reach);
        qeltest::ChildProcess child("reach-after-reconnect", {std::to_string(frame), how, reach});
        EXPECT_EQ(0, child.Wait());
      }
}

// Sequences of the seeds 1..seeds of `calls` calls each, beside each (with otherSeeds) a second
// thread's sequence of the seed otherSeeds + seed.
void ExpectSequencesEndWell(unsigned seeds, int calls, unsigned otherSeeds) {
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const unsigned other = otherSeeds == 0 ? 0 : otherSeeds + seed;
    qeltest::ChildProcess child("random-export-sequence",
                                {std::to_string(seed), std::to_string(calls), std::to_string(other)});
    const std::vector<std::string> handed = qeltest::ReceiveHanded(child);
    child.Send('G');
    const int status = child.Wait();
    EXPECT_EQ(0, status) << "the sequence's workplace ended with " << status
                         << (status == kBadCode ? " (an undocumented answer)" : "") << "; its calls are on stderr";
    ASSERT_FALSE(handed.empty());
    EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", handed.front()}));
    qeltest::RemoveHanded(handed);
  }
}

TEST(RandomExports, SeededSequencesOnAConnectedDemoStationEndWellWithDocumentedAnswers) {
  constexpr unsigned kSeeds = 40;
  constexpr int kCalls = 250;
  ExpectSequencesEndWell(kSeeds, kCalls, 0);
  RecordProperty("calls", static_cast<int>(kSeeds) * kCalls);
}

// The host's second thread calls exports while the first runs its sequence: neither crashes nor
// gets an undocumented answer.
TEST(RandomExports, SeededSequencesFromTwoThreadsEndWithCodesOnly) {
  constexpr unsigned kSeeds = 6;
  constexpr int kCalls = 150;
  ExpectSequencesEndWell(kSeeds, kCalls, 1000);
}

}  // namespace random_exports_test
