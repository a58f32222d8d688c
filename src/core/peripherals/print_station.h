#pragma once
// The label printers of the roof-panel cell: up to three networked printers
// (left, top, right) that mark each cut panel. TPrinterStation drives them
// as one: one TPrinterController per printer, every text command sent to
// each active printer in turn over TCP, each printer's reply read, and the
// failures turned into one status and one message for the operator.
//
// The protocol is one command per line (CR LF); the printer answers "OK" or
// an error word, a blank and the error's number. Only the plain "OK" answer
// is success. A reply is read line by line until no further line comes
// within the reply window, but never beyond a size and a time cap: a
// printer that floods or drips is cut off, and its connection closed, since
// what it still sends would be taken for the next command's reply.
//
// Everything blocks the calling thread for at most the time-outs; the
// caps are measured on the clock passed in.
//
//   TPrinterStation ps(clock);
//   ps.RegisterController(psPrinterLeft, "169.254.10.1", 9100, true);
//   ps.ConnectAll();
//   if (ps.FStatus == PS_NO_ERROR) ps.PrnInit();
//   ... ps.PrnPrintRec(7, "N-12");  if (ps.FStatus != PS_NO_ERROR) show(ps.PrnGetErrorMessage());
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/Clock.h"

namespace tresmont {

enum TPSController : uint8_t { psPrinterTop = 0, psPrinterLeft = 1, psPrinterRight = 2 };

enum TPSStatus : uint8_t {
  PS_NO_ERROR = 0,
  PS_CONNECTION_ERROR = 1,
  PS_DISCONNECTION_ERROR = 2,
  PS_SENDING_ERROR = 3,
  PS_NOT_CONNECTED = 4,
  PS_COMMAND_ERROR = 5,
  // A label or template name with a double quote or a control character:
  // nothing was sent (it would end the quoted text or the command line).
  PS_INVALID_TEXT = 6,
};

// How long the printers are waited for.
struct PrinterTimings {
  Clock::Ms connect{2000};        // one connection attempt
  Clock::Ms replyWindow{800};     // a reply line must come within this
  Clock::Ms replyLimit{5000};     // a whole reply, however it trickles
  std::size_t replyBytes = 4096;  // a whole reply
};

// One TCP connection to a printer. TcpPrinterLink is the real one; it is an
// interface so the station's logic does not care what carries the lines.
class PrinterLink {
 public:
  virtual ~PrinterLink() = default;
  virtual bool Connect(const std::string& host, uint16_t port, Clock::Ms timeout) = 0;
  virtual bool Connected() const = 0;
  // False when the connection could not be closed cleanly; it is closed anyway.
  virtual bool Disconnect() = 0;
  // Writes the whole text and CR LF; false when it could not.
  virtual bool WriteLine(std::string_view text) = 0;
  enum class ReadResult { Line, TimedOut, Closed, TooLong };
  // One line ended by LF (without it, nor a CR before it) within timeout,
  // at most maxBytes long.
  virtual ReadResult ReadLine(std::string& line, Clock::Ms timeout, std::size_t maxBytes) = 0;
  // Drops whatever has arrived and not been read.
  virtual void DiscardPending() = 0;
};

// POSIX sockets, non-blocking, every wait bounded by poll(); the address
// is a numeric IPv4 address, as the configuration holds it.
std::unique_ptr<PrinterLink> MakeTcpPrinterLink(Clock& clock);

class TPrinterController {
 public:
  TPrinterController(std::string AHost, int32_t ATCPPort, Clock& clock, bool AActive = true,
                     std::unique_ptr<PrinterLink> link = nullptr);

  void Connect();
  void Disconnect();
  void Send(std::string_view text);
  void TransmitCmd(std::string_view text);
  // The reply's lines joined without separator; empty when nothing came.
  std::string TransmitCmdWait(std::string_view text);

  TPSStatus FStatus = PS_NO_ERROR;
  std::string FHost;
  uint16_t FTCPPort = 0;
  bool FConnected = false;
  bool FActive = true;
  PrinterTimings timings;

 private:
  Clock& clock_;
  std::unique_ptr<PrinterLink> FTCPClient;
};

class TPrinterStation {
 public:
  explicit TPrinterStation(Clock& clock) : clock_(clock) {}

  void RegisterController(TPSController ID, const std::string& AHost, uint16_t ATCPPort, bool AActive = true,
                          std::unique_ptr<PrinterLink> link = nullptr);
  TPrinterController* Controller(TPSController ID) { return FControllers[ID].get(); }
  void ConnectAll();
  void DisconnectAll();
  TPSStatus SendToActive(std::string_view command);

  TPSStatus PrnInit();
  TPSStatus PrnLoadPrj(std::string_view project);
  TPSStatus PrnPrintRec(int32_t record, std::string_view text);
  TPSStatus PrnDelRec(int32_t record);
  TPSStatus PrnFinish();
  std::string PrnGetErrorMessage() const;

  // Every registered printer's timings.
  void SetTimings(const PrinterTimings& t);

  std::array<std::unique_ptr<TPrinterController>, 3> FControllers;
  bool FConnected = false;
  TPSController FCurrentController = psPrinterTop;
  int32_t FCmdResult = 0;
  TPSStatus FStatus = PS_NO_ERROR;

 private:
  // Refuses text that cannot stand between double quotes on one line.
  bool Printable(std::string_view text);
  Clock& clock_;
};

// The result of a printer's reply: 0 for "OK" (nothing else around it,
// any case), the error number after the first blank, -1 for a reply that
// is neither (none at all, or no number).
int32_t PrinterReplyResult(std::string_view reply);
// "Górna (nr: 2)", "Boczna lewa (nr: 1)", "Boczna prawa (nr: 3)".
std::string PrinterName(TPSController id);

}  // namespace tresmont
