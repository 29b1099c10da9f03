// The receiving service's double (xmlexchange-service) as a child of the test program on a free
// loopback port, with its answers to list: started with the extra options a test gives (refusals,
// a hang), ended with the test; a request of any bytes can be posted to it as the library posts.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace qeltest {

class ExchangeService {
public:
  // A cap the service runs under (setrlimit's resource and value).
  struct Cap {
    int resource;
    rlim_t value;
  };
  // `program`: the service's path; `data`: its data folder.
  ExchangeService(const std::string& program, const std::string& data, std::vector<std::string> extra = {},
                  const std::vector<Cap>& caps = {})
      : out_(data + ".out") {
    std::vector<std::string> args{program, "serve", "--data", data, "--port", "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent) ::_exit(126);  // the test ended before the signal was set
      const int fd = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(fd, STDOUT_FILENO);
      for (const Cap& cap : caps) {
        const rlimit limit{cap.value, cap.value};
        if (::setrlimit(cap.resource, &limit) != 0) ::_exit(125);
      }
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline && port_ == 0) {
      std::ifstream in(out_);
      std::string line;
      if (std::getline(in, line) && line.rfind("xmlexchange-service: 127.0.0.1:", 0) == 0 && !in.eof())
        port_ = std::stoi(line.substr(line.rfind(':') + 1));
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (port_ == 0) throw std::runtime_error("the service did not start");
  }
  ~ExchangeService() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  ExchangeService(const ExchangeService&) = delete;
  ExchangeService& operator=(const ExchangeService&) = delete;
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int Port() const { return port_; }
  pid_t Pid() const { return pid_; }
  // Whether the service still runs.
  bool Running() const { return ::waitpid(pid_, nullptr, WNOHANG) == 0; }

  // A new connection to the service, for the caller to close; -1 when none was made.
  int Connect() const {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port_));
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
  }

  // POSTs `body` to the endpoint `kind` in the service's session `session` (none when empty) and
  // answers the answer's body; empty when the connection broke off without a whole answer or no
  // answer came within `seconds`. `status`, when given, gets the answer's HTTP status (0: none).
  std::string Post(const std::string& kind, const std::string& body, const std::string& session = "", int seconds = 30,
                   int* status = nullptr) const {
    const int fd = Connect();
    std::string in;
    if (fd >= 0) {
      std::string out = "POST /" + kind + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
      out += "Content-Type: application/xml; charset=UTF-8\r\n";
      if (!session.empty()) out += "X-Exchange-Session: " + session + "\r\n";
      out += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
      size_t sent = 0;
      while (sent < out.size()) {
        const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
      char chunk[65536];
      while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        in.append(chunk, static_cast<size_t>(n));
      }
    }
    if (fd >= 0) ::close(fd);
    if (status != nullptr) *status = in.rfind("HTTP/1.1 ", 0) == 0 && in.size() > 12 ? std::atoi(in.c_str() + 9) : 0;
    const size_t head = in.find("\r\n\r\n");
    const size_t length = in.find("Content-Length: ");
    if (head == std::string::npos || length == std::string::npos || length > head) return {};
    const std::string answer = in.substr(head + 4);
    return answer.size() == std::stoul(in.substr(length + 16)) ? answer : std::string();
  }

private:
  std::string out_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace qeltest
