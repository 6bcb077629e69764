#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests: a free port, one thread, fixed answers by
// path. A path set to hang accepts the request and never answers, until the client gives up.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mk::test {

class TinyHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    bool hang = false;
  };

  TinyHttpServer() {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;  // any free port
    socklen_t len = sizeof addr;
    if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listen_, 16) != 0 ||
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return;
    port_ = ntohs(addr.sin_port);
    if (pipe(wake_) != 0) return;
    thread_ = std::thread([this] { Loop(); });
  }
  ~TinyHttpServer() {
    stop_ = true;
    if (wake_[1] >= 0) (void)!write(wake_[1], "x", 1);
    if (thread_.joinable()) thread_.join();
    for (int fd : hanging_) close(fd);
    for (int fd : {listen_, wake_[0], wake_[1]})
      if (fd >= 0) close(fd);
  }
  TinyHttpServer(const TinyHttpServer&) = delete;
  TinyHttpServer& operator=(const TinyHttpServer&) = delete;

  bool ok() const { return port_ != 0 && thread_.joinable(); }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  void Set(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
  }
  // Request lines seen ("GET /Fversion.json"), in order.
  std::vector<std::string> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // Hung requests whose client closed the connection.
  int ClosedByClient() const { return closedByClient_; }

 private:
  void Loop() {
    while (!stop_) {
      std::vector<pollfd> fds = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      for (int fd : hanging_) fds.push_back({fd, POLLIN, 0});
      if (poll(fds.data(), fds.size(), 1000) <= 0) continue;
      if (fds[0].revents & POLLIN) Serve(accept(listen_, nullptr, nullptr));
      for (size_t i = 2; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buf[256];
        if (read(fds[i].fd, buf, sizeof buf) > 0) continue;
        close(fds[i].fd);
        std::erase(hanging_, fds[i].fd);
        ++closedByClient_;
      }
    }
  }

  void Serve(int fd) {
    if (fd < 0) return;
    std::string request;
    char buf[1024];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 2000) <= 0) break;
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) break;
      request.append(buf, size_t(n));
    }
    const std::string line = request.substr(0, request.find("\r\n"));
    const size_t sp1 = line.find(' '), sp2 = line.find(' ', sp1 + 1);
    const std::string path = sp1 == std::string::npos ? "" : line.substr(sp1 + 1, sp2 - sp1 - 1);
    Reply reply{404, "", false};
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(line.substr(0, sp2));
      if (auto it = replies_.find(path); it != replies_.end()) reply = it->second;
    }
    if (reply.hang) {
      hanging_.push_back(fd);
      return;
    }
    const std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Type: application/json\r\n" +
                            "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                            reply.body;
    for (size_t sent = 0; sent < out.size();) {
      const ssize_t n = send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += size_t(n);
    }
    close(fd);
  }

  int listen_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> closedByClient_{0};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::vector<std::string> requests_;
  std::vector<int> hanging_;  // the server thread's only
};

}  // namespace mk::test
