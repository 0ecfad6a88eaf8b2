#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace velnari_test {

/// A TCP socket bound to a free loopback port, which `address` names.
inline int BoundLoopbackSocket(sockaddr_in& address) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    throw std::runtime_error("no loopback socket");
  return s;
}

/// A loopback listener that never accepts, its backlog filled first, so the
/// next handshake gets no answer at all: what a connection time-out meets.
/// Its sockets close with it.
class FullBacklogListener {
 public:
  static constexpr int kMostFillers = 16;
  static constexpr int kHandshakeMilliseconds = 200;

  FullBacklogListener() : listener_(BoundLoopbackSocket(address_)) {
    if (listen(listener_, 0) != 0) throw std::runtime_error("the loopback socket does not listen");
    for (int i = 0; i < kMostFillers; ++i) {
      const int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      fillers_.push_back(s);
      connect(s, reinterpret_cast<sockaddr*>(&address_), sizeof address_);
      pollfd wait{s, POLLOUT, 0};
      if (poll(&wait, 1, kHandshakeMilliseconds) == 0) break;  // this handshake hangs: the backlog is full
    }
  }
  ~FullBacklogListener() {
    for (int s : fillers_) close(s);
    close(listener_);
  }
  FullBacklogListener(const FullBacklogListener&) = delete;
  FullBacklogListener& operator=(const FullBacklogListener&) = delete;

  int port() const { return ntohs(address_.sin_port); }

 private:
  sockaddr_in address_{};
  int listener_;
  std::vector<int> fillers_;
};

}  // namespace velnari_test
