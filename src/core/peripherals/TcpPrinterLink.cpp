// The printers' TCP connection on POSIX sockets. The socket is
// non-blocking; connecting and reading wait in poll() for at most their
// time-out, so a printer that is off or silent never holds the program
// longer than that.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "peripherals/print_station.h"

namespace tresmont {
namespace {

// Returns revents when the descriptor is ready, 0 on time-out, and a negative value on error. An
// interrupted poll is retried. A negative time-out is clamped to 0, because -1 would make poll
// wait without limit.
int PollFor(int fd, short events, Clock::Ms timeout) {
  pollfd p{fd, events, 0};
  const int ms = static_cast<int>(std::max<Clock::Ms::rep>(0, timeout.count()));
  int r;
  do r = ::poll(&p, 1, ms);
  while (r < 0 && errno == EINTR);
  return r > 0 ? p.revents : r;
}

class TcpPrinterLink final : public PrinterLink {
 public:
  explicit TcpPrinterLink(Clock& clock) : clock_(clock) {}
  ~TcpPrinterLink() override { Close(); }

  // Any earlier connection is dropped first. AI_NUMERICHOST accepts only a numeric IPv4 address,
  // so no name lookup can stall the call; an empty host or a host name fails at once.
  bool Connect(const std::string& host, uint16_t port, Clock::Ms timeout) override {
    Close();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (host.empty() || ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) return false;
    // Only the first address getaddrinfo returns is tried.
    const bool ok = ConnectTo(*found, timeout);
    ::freeaddrinfo(found);
    return ok;
  }

  bool Connected() const override { return fd_ >= 0; }

  bool Disconnect() override {
    if (fd_ < 0) return true;
    // ENOTCONN counts as success: a peer that has already gone leaves nothing to shut down.
    const bool ok = ::shutdown(fd_, SHUT_RDWR) == 0 || errno == ENOTCONN;
    Close();
    return ok;
  }

  bool WriteLine(std::string_view text) override {
    if (fd_ < 0) return false;
    std::string line(text);
    line += "\r\n";
    std::size_t sent = 0;
    while (sent < line.size()) {
      // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end
      // the process.
      const ssize_t n = ::send(fd_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // Each time the send buffer is full, the write waits up to kWriteTimeout for room; an
        // error or hang-up on the socket fails the write.
        const int r = PollFor(fd_, POLLOUT, kWriteTimeout);
        if (r <= 0 || (r & (POLLERR | POLLHUP))) return false;
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        return false;
      }
    }
    return true;
  }

  ReadResult ReadLine(std::string& line, Clock::Ms timeout, std::size_t maxBytes) override {
    line.clear();
    const Clock::Ms until = clock_.Now() + timeout;
    for (;;) {
      // Data read past a newline stays in buffer_, so the next call returns the next line without
      // touching the socket.
      if (const auto lf = buffer_.find('\n'); lf != std::string::npos) {
        line = buffer_.substr(0, lf);
        buffer_.erase(0, lf + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // An over-long line is still removed from the buffer, so the following call starts at the
        // next line.
        return line.size() > maxBytes ? ReadResult::TooLong : ReadResult::Line;
      }
      if (buffer_.size() > maxBytes) return ReadResult::TooLong;
      if (fd_ < 0) return ReadResult::Closed;
      // The remaining time is recomputed on each pass, so several partial reads share the caller's
      // one time-out.
      const Clock::Ms left = until - clock_.Now();
      if (left.count() <= 0) return ReadResult::TimedOut;
      const int r = PollFor(fd_, POLLIN, left);
      if (r == 0) return ReadResult::TimedOut;
      if (r < 0) return ReadResult::Closed;
      char chunk[1024];
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n > 0)
        buffer_.append(chunk, static_cast<std::size_t>(n));
      else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
        return ReadResult::Closed;
    }
  }

  void DiscardPending() override {
    buffer_.clear();
    if (fd_ < 0) return;
    char chunk[1024];
    // Bounded: a printer that never stops sending is cut off by the reply caps.
    for (int k = 0; k < 64 && ::recv(fd_, chunk, sizeof chunk, 0) > 0; ++k) {
    }
  }

 private:
  static constexpr Clock::Ms kWriteTimeout{2000};

  bool ConnectTo(const addrinfo& a, Clock::Ms timeout) {
    // The socket is non-blocking from creation, so connect returns EINPROGRESS and poll bounds the
    // wait.
    fd_ = ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
    if (fd_ < 0) return false;
    if (::connect(fd_, a.ai_addr, a.ai_addrlen) != 0) {
      if (errno != EINPROGRESS) return Close(), false;
      const int r = PollFor(fd_, POLLOUT, timeout);
      int err = 0;
      socklen_t len = sizeof err;
      // Being writable does not prove the connection succeeded; SO_ERROR holds the outcome, such
      // as a refusal.
      if (r <= 0 || ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0)
        return Close(), false;
    }
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return true;
  }

  // Clearing buffer_ keeps a later connection from reading lines left over from an earlier one.
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    buffer_.clear();
  }

  Clock& clock_;
  int fd_ = -1;
  std::string buffer_;
};

}  // namespace

std::unique_ptr<PrinterLink> MakeTcpPrinterLink(Clock& clock) {
  return std::make_unique<TcpPrinterLink>(clock);
}

}  // namespace tresmont
