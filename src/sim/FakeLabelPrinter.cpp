/*
 * Runs a TCP server that acts as a label printer, on a loopback address only and on its own
 * thread. Each line a client sends is recorded, handed to an optional callback, and answered
 * according to the current FakePrinterAnswer. The answer, the callback and the record of lines are
 * shared with the caller's thread under mutex_. The destructor stops the thread by writing one
 * byte to a pipe that Serve polls.
 */
#include "sim/FakeLabelPrinter.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <map>

namespace tresmont {
namespace {

// Bytes of a flood: many times what the program reads of a reply.
constexpr std::size_t kFloodBytes = 256 * 1024;
// A line longer than this is no printer command; the connection is dropped.
constexpr std::size_t kLongestCommand = 64 * 1024;

// Sends without ever blocking the printer's thread: what does not fit is dropped.
void SendSome(int fd, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
    // A full send buffer (EAGAIN) or a closed peer ends the send, and the rest of the text is
    // dropped.
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

FakeLabelPrinter::FakeLabelPrinter(uint16_t port, FakePrinterAnswer answer, const std::string& address)
    : answer_(answer) {
  in_addr host{};
  // Only addresses whose first octet is 127 are served. For any other address, nothing is opened
  // and no thread starts.
  if (::inet_pton(AF_INET, address.c_str(), &host) != 1 || (ntohl(host.s_addr) >> 24) != 127) return;
  listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_ < 0) return;
  const int one = 1;
  ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr = host;
  socklen_t len = sizeof a;
  // getsockname reads back the port the system chose when port 0 was asked for.
  if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 8) != 0 ||
      ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0) {
    ::close(listen_);
    listen_ = -1;
    return;
  }
  port_ = ntohs(a.sin_port);
  // The thread starts only after every descriptor it polls is open.
  thread_ = std::thread([this] { Serve(); });
}

FakeLabelPrinter::~FakeLabelPrinter() {
  if (thread_.joinable()) {
    // The byte makes poll report the wake pipe, and Serve then leaves its loop.
    const char stop = 1;
    (void)!::write(wake_[1], &stop, 1);
    thread_.join();
  }
  // Descriptors are closed after the join, so the thread never polls a closed one.
  for (const int fd : {listen_, wake_[0], wake_[1]})
    if (fd >= 0) ::close(fd);
}

void FakeLabelPrinter::SetAnswer(FakePrinterAnswer answer) {
  std::lock_guard lock(mutex_);
  answer_ = answer;
}

void FakeLabelPrinter::OnLine(std::function<void(const std::string&)> f) {
  std::lock_guard lock(mutex_);
  onLine_ = std::move(f);
}

std::vector<std::string> FakeLabelPrinter::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

std::string FakeLabelPrinter::AnswerTo() const {
  std::lock_guard lock(mutex_);
  switch (answer_.kind) {
    case FakePrinterAnswer::Kind::Ok:
      return "OK\r\n";
    case FakePrinterAnswer::Kind::Error:
      return "ERROR " + std::to_string(answer_.errorNumber) + "\r\n";
    case FakePrinterAnswer::Kind::Flood: {
      std::string flood;
      while (flood.size() < kFloodBytes) flood += "OK OK OK OK OK OK OK OK OK OK OK OK OK OK OK\r\n";
      return flood;
    }
    case FakePrinterAnswer::Kind::Silent:
    // No text is sent. For Close, Serve drops the connection before asking for an answer.
    case FakePrinterAnswer::Kind::Close:
      return "";
  }
  return "";
}

void FakeLabelPrinter::Serve() {
  std::map<int, std::string> clients;  // connection, what it sent that is no whole line yet
  for (;;) {
    // The poll list is rebuilt each round, so new and dropped clients are counted. Index 0 is the
    // wake pipe, 1 the listener, and 2 onward the clients.
    std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listen_, POLLIN, 0}};
    for (const auto& [fd, pending] : clients) fds.push_back({fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents) break;
    if (fds[1].revents & POLLIN) {
      const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      // Inserts the connection with nothing pending.
      if (fd >= 0) clients[fd];
    }
    for (std::size_t k = 2; k < fds.size(); ++k) {
      if (!fds[k].revents) continue;
      const int fd = fds[k].fd;
      char chunk[4096];
      // MSG_DONTWAIT makes a spurious wake-up yield EAGAIN, which does not drop the client.
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
      std::string& pending = clients[fd];
      // A zero-byte read means the peer has closed.
      bool drop = n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
      if (n > 0) pending.append(chunk, static_cast<std::size_t>(n));
      // One chunk may hold several lines, and each is handled in turn. A partial line stays
      // pending.
      for (std::size_t lf; !drop && (lf = pending.find('\n')) != std::string::npos;) {
        std::string line = pending.substr(0, lf);
        pending.erase(0, lf + 1);
        // Accepts both CRLF and LF endings.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::function<void(const std::string&)> notify;
        bool close;
        {
          std::lock_guard lock(mutex_);
          received_.push_back(line);
          notify = onLine_;
          close = answer_.kind == FakePrinterAnswer::Kind::Close;
        }
        // The callback is copied under the lock and called outside it, so it may call Received or
        // SetAnswer. AnswerTo also takes mutex_, so it runs after the lock is released.
        if (notify) notify(line);
        if (close)
          drop = true;
        else
          SendSome(fd, AnswerTo());
      }
      // More than 64 KiB without a newline drops the connection.
      if (pending.size() > kLongestCommand) drop = true;
      if (drop) {
        ::close(fd);
        clients.erase(fd);
      }
    }
  }
  // Connections still open when serving stops are closed.
  for (const auto& [fd, pending] : clients) ::close(fd);
}

}  // namespace tresmont
