#pragma once
// A stand-in for the cell's networked label printers: it listens on a
// loopback address only, takes text command lines (CR LF or LF) on any number of
// connections and answers each line the way it is told (the printer's
// "OK", an error number, nothing, a flood, or a closed connection). It
// keeps every line it received, for tests and for trying the station
// without printers (tresmont-cli fake-printer).
//
// It serves from a thread of its own, since the program's printer client
// blocks while it waits for the reply.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tresmont {

struct FakePrinterAnswer {
  enum class Kind {
    Ok,      // "OK"
    Error,   // "ERROR" and the number
    Silent,  // no answer at all
    Flood,   // far more reply than any printer gives
    Close,   // the connection is closed instead of an answer
  };
  Kind kind = Kind::Ok;
  int32_t errorNumber = 12;
};

class FakeLabelPrinter {
 public:
  // Port 0 takes a free port; Port() tells which. address must be a
  // loopback address (127.x.y.z), so that several printers can share one
  // port as the cell's printers do; anything else is refused.
  explicit FakeLabelPrinter(uint16_t port = 0, FakePrinterAnswer answer = {},
                            const std::string& address = "127.0.0.1");
  ~FakeLabelPrinter();
  FakeLabelPrinter(const FakeLabelPrinter&) = delete;
  FakeLabelPrinter& operator=(const FakeLabelPrinter&) = delete;

  bool Listening() const { return listen_ >= 0; }
  uint16_t Port() const { return port_; }
  void SetAnswer(FakePrinterAnswer answer);
  // Every line received so far, in order, without its line end.
  std::vector<std::string> Received() const;
  // Called (from the printer's thread) with every line received.
  void OnLine(std::function<void(const std::string&)> f);

 private:
  void Serve();
  std::string AnswerTo() const;

  int listen_ = -1;
  int wake_[2] = {-1, -1};
  uint16_t port_ = 0;
  mutable std::mutex mutex_;
  FakePrinterAnswer answer_;
  std::function<void(const std::string&)> onLine_;
  std::vector<std::string> received_;
  std::thread thread_;
};

}  // namespace tresmont
