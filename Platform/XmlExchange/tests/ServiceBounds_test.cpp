// The receiving service under the caps of a small machine (2 GB of address space, 40 processes):
// many long requests at once and many idle connections wait or are answered busy, its threads
// stay few, and it goes on serving.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Exchange.h"
#include "ExchangeService.h"
#include "QelTest.h"

namespace {

// The threads of a process now.
int Threads(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
  return 0;
}

// The most threads the process had while this lived, looked at every few milliseconds.
class ThreadWatch {
public:
  explicit ThreadWatch(pid_t pid)
      : watcher_([this, pid] {
          while (!stop_) {
            most_ = std::max(most_.load(), Threads(pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
        }) {}
  ~ThreadWatch() { Stop(); }
  int Most() {
    Stop();
    return most_;
  }

private:
  void Stop() {
    stop_ = true;
    if (watcher_.joinable()) watcher_.join();
  }
  std::atomic<bool> stop_{false};
  std::atomic<int> most_{0};
  std::thread watcher_;
};

// How many of the connections were answered busy within a while: those that heard anything, and
// what they heard.
int AnsweredBusy(const std::vector<int>& connections) {
  std::vector<pollfd> waiting;
  for (const int fd : connections) waiting.push_back(pollfd{fd, POLLIN, 0});
  int busy = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (!waiting.empty() && std::chrono::steady_clock::now() < until &&
         ::poll(waiting.data(), waiting.size(), 50) >= 0) {
    for (size_t i = waiting.size(); i-- > 0;) {
      if (waiting[i].revents == 0) continue;
      char head[16] = {};
      busy += ::recv(waiting[i].fd, head, sizeof head - 1, 0) > 0 && std::string(head).rfind("HTTP/1.1 503 ", 0) == 0;
      waiting.erase(waiting.begin() + static_cast<long>(i));
    }
  }
  return busy;
}

// 16 requests of just under 2 MiB at once: half as costly as a request within the bounds can be,
// half of more nodes than the bounds allow: read four at a time, the others waiting, every one
// answered. Then 100 connections that send
// nothing: 32 held, the others answered busy at once. The service never has more threads than
// the caps allow, and answers a request once they went away. It used to make a thread per
// connection and end, out of memory, at a dozen such requests.
TEST(ExchangeServiceBounds, ManyRequestsAndIdleConnectionsAtOnceLeaveItServing) {
  qeltest::TempDir dir("xmlexchange");
  constexpr int kMostThreads = 40;
  qeltest::ExchangeService service(XMLEXCHANGE_TEST_SERVICE, dir.Path("service"), {},
                                   {{RLIMIT_AS, rlim_t{2} << 30}, {RLIMIT_NPROC, kMostThreads}});
  const std::string open = "<?xml version=\"1.0\"?><session xmlns=\"urn:stavelo:xmlexchange\" version=\"1\"";
  // `element` over and over, up to the largest document.
  const auto filled = [&](const std::string& element) {
    std::string text = open + ">";
    while (text.size() + element.size() + 20 < xmlexchange::kMaxDocumentBytes) text += element;
    return text + "</session>";
  };
  std::string wide = "<a";
  for (unsigned i = 0; i < xmlexchange::kMaxAttributes; ++i) wide += " b" + std::to_string(i) + "=\"1234\"";
  wide += "/>";
  // Elements at the attribute bound with as many nodes as a document of their size may hold,
  // read and refused by the schema; and empty elements between texts, more nodes, refused by the
  // scan before any tree (a tree of them cost some 80 times the document).
  const struct {
    std::string text;
    const char* code;
  } kinds[] = {{filled(wide), "0x200001F9"}, {filled("<a/>x"), "0x200001F8"}};

  ThreadWatch requests(service.Pid());
  std::vector<std::string> answers(16);
  std::vector<int> statuses(answers.size());
  std::vector<std::thread> senders;
  for (size_t i = 0; i < answers.size(); ++i)
    senders.emplace_back([&, i] { answers[i] = service.Post("session", kinds[i % 2].text, "", 60, &statuses[i]); });
  for (std::thread& t : senders) t.join();
  EXPECT_LE(requests.Most(), kMostThreads);
  ASSERT_TRUE(service.Running());
  for (size_t i = 0; i < answers.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(200, statuses[i]);
    EXPECT_NE(std::string::npos, answers[i].find(std::string("code=\"") + kinds[i % 2].code + "\""))
        << answers[i].substr(0, 200);
  }

  ThreadWatch connections(service.Pid());
  std::vector<int> idle;
  for (int i = 0; i < 100; ++i) idle.push_back(service.Connect());  // each sends nothing
  EXPECT_EQ(100 - 32, AnsweredBusy(idle));
  EXPECT_LE(connections.Most(), kMostThreads);
  ASSERT_TRUE(service.Running());
  for (const int fd : idle) ::close(fd);

  const std::string answer = service.Post("session", open + "/>", "", 10);
  EXPECT_NE(std::string::npos, answer.find("code=\"0x00000000\"")) << answer;
}

}  // namespace
