// The receiving service's double (xmlexchange-service) as a child of the test program on a free
// loopback port, with its answers to list: started with the extra options a test gives (refusals,
// a hang), ended with the test.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace qeltest {

class ExchangeService {
public:
  // `program`: the service's path; `data`: its data folder.
  ExchangeService(const std::string& program, const std::string& data, std::vector<std::string> extra = {})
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

private:
  std::string out_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace qeltest
