/*
 * Drives up to three label printers as one station. TPrinterStation keeps one TPrinterController
 * per place, each owning a PrinterLink. Each Prn* call builds a command line, and SendToActive
 * passes it to each active controller in place order through TransmitCmdWait, which sends it and
 * gathers the reply. FStatus, FCurrentController and FCmdResult record the failure that
 * PrnGetErrorMessage reports. ConnectAll must come before the Prn* calls; otherwise each
 * controller reports PS_NOT_CONNECTED.
 */
#include "peripherals/print_station.h"

#include <algorithm>

#include "app/Numbers.h"
#include "app/Text.h"

namespace tresmont {

// Without a given link, the controller makes its own TCP link on the same clock.
TPrinterController::TPrinterController(std::string AHost, int32_t ATCPPort, Clock& clock, bool AActive,
                                       std::unique_ptr<PrinterLink> link)
    : FHost(std::move(AHost)),
      FTCPPort(static_cast<uint16_t>(ATCPPort)),
      FActive(AActive),
      clock_(clock),
      FTCPClient(link ? std::move(link) : MakeTcpPrinterLink(clock)) {}

void TPrinterController::Connect() {
  FStatus = PS_NO_ERROR;
  // An open link is kept as it is; only a closed one is connected, within timings.connect.
  if (!FTCPClient->Connected() && !FTCPClient->Connect(FHost, FTCPPort, timings.connect))
    FStatus = PS_CONNECTION_ERROR;
  FConnected = FTCPClient->Connected();
}

void TPrinterController::Disconnect() {
  if (!FTCPClient->Disconnect()) FStatus = PS_DISCONNECTION_ERROR;
  // The controller counts as disconnected even when the link reported a failure.
  FConnected = false;
}

void TPrinterController::Send(std::string_view text) {
  if (!FConnected || !FTCPClient->WriteLine(text)) FStatus = PS_SENDING_ERROR;
}

void TPrinterController::TransmitCmd(std::string_view text) {
  if (FConnected)
    Send(text);
  else
    FStatus = PS_NOT_CONNECTED;
}

std::string TPrinterController::TransmitCmdWait(std::string_view text) {
  if (!FConnected) {
    FStatus = PS_NOT_CONNECTED;
    return {};
  }
  // A late answer to an earlier command is not this command's reply.
  FTCPClient->DiscardPending();
  Send(text);
  std::string reply, line;
  // replyLimit bounds the whole reply, and each read waits at most replyWindow. room shrinks as
  // lines arrive, so the total stays within replyBytes. Lines are joined without separators.
  const Clock::Ms until = clock_.Now() + timings.replyLimit;
  for (;;) {
    const Clock::Ms left = until - clock_.Now();
    if (left.count() <= 0) break;
    const Clock::Ms wait = std::min(timings.replyWindow, left);
    const std::size_t room = timings.replyBytes - std::min(timings.replyBytes, reply.size());
    const auto r = FTCPClient->ReadLine(line, wait, room);
    if (r == PrinterLink::ReadResult::Line) {
      reply += line;
      continue;
    }
    // A whole window without a further line ends the reply.
    if (r == PrinterLink::ReadResult::TimedOut && wait == timings.replyWindow) return reply;
    // A printer that closes after its answer has answered; the next
    // command finds it not connected.
    if (r == PrinterLink::ReadResult::Closed && !reply.empty()) {
      FTCPClient->Disconnect();
      FConnected = false;
      return reply;
    }
    break;
  }
  // Closed by the printer, or a reply beyond the caps: what comes next
  // cannot be told apart from the next reply, so the connection is given up.
  FStatus = PS_SENDING_ERROR;
  FTCPClient->Disconnect();
  FConnected = false;
  return reply;
}

// Case and surrounding blanks are ignored, so " ok " gives 0. Otherwise the text after the first
// blank must parse as a nonzero number, which becomes the result. No blank, no number, or a zero
// gives -1.
int32_t PrinterReplyResult(std::string_view reply) {
  const std::string r = ToUpperAscii(Trim(reply));
  if (r == "OK") return 0;
  const std::size_t blank = r.find(' ');
  if (blank == std::string::npos) return -1;
  const auto number = ParseInt32(r.substr(blank));
  // An answer that is neither OK nor carries a number is no success either.
  return number && *number != 0 ? *number : -1;
}

std::string PrinterName(TPSController id) {
  switch (id) {
    case psPrinterTop:
      return "Górna (nr: 2)";
    case psPrinterLeft:
      return "Boczna lewa (nr: 1)";
    case psPrinterRight:
      return "Boczna prawa (nr: 3)";
  }
  return "";
}

void TPrinterStation::RegisterController(TPSController ID, const std::string& AHost, uint16_t ATCPPort,
                                         bool AActive, std::unique_ptr<PrinterLink> link) {
  FControllers[ID] = std::make_unique<TPrinterController>(AHost, ATCPPort, clock_, AActive, std::move(link));
}

void TPrinterStation::SetTimings(const PrinterTimings& t) {
  for (auto& c : FControllers)
    if (c) c->timings = t;
}

// FConnected is set first and cleared at the first failing connection, and controllers connected
// before that one stay connected. Inactive and already connected controllers are skipped.
void TPrinterStation::ConnectAll() {
  FConnected = true;
  for (int place = 0; place < 3; ++place) {
    TPrinterController* c = FControllers[static_cast<std::size_t>(place)].get();
    if (!c || !c->FActive || c->FConnected) continue;
    FCurrentController = static_cast<TPSController>(place);
    c->Connect();
    FStatus = c->FStatus;
    if (FStatus != PS_NO_ERROR) {
      FCmdResult = -1;
      FConnected = false;
      return;
    }
  }
}

void TPrinterStation::DisconnectAll() {
  for (auto& c : FControllers)
    if (c && c->FActive) c->Disconnect();
  FConnected = false;
}

TPSStatus TPrinterStation::SendToActive(std::string_view command) {
  // The first printer that fails is the one the operator hears of; a
  // printer that answered with an error does not keep the others from
  // printing.
  bool failed = false;
  for (int place = 0; place < 3; ++place) {
    TPrinterController* c = FControllers[static_cast<std::size_t>(place)].get();
    if (!c || !c->FActive) continue;
    const std::string reply = c->TransmitCmdWait(command);
    // A link failure ends the round at once, so later printers do not receive the command.
    if (c->FStatus != PS_NO_ERROR) {
      if (!failed) {
        FCurrentController = static_cast<TPSController>(place);
        FStatus = c->FStatus;
        FCmdResult = -1;
      }
      return c->FStatus;
    }
    // After a command error the remaining printers still get the command, but their answers no
    // longer change the recorded result.
    if (failed) continue;
    FCurrentController = static_cast<TPSController>(place);
    FCmdResult = PrinterReplyResult(reply);
    FStatus = FCmdResult != 0 ? PS_COMMAND_ERROR : PS_NO_ERROR;
    failed = FCmdResult != 0;
  }
  // The return value reports only link failures; a command error shows in FStatus and FCmdResult
  // while PS_NO_ERROR is returned.
  return PS_NO_ERROR;
}

bool TPrinterStation::Printable(std::string_view text) {
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // A double quote would end the quoted command argument, and a control character could split
    // the command line, so both are refused. Bytes from 0x80 up, such as UTF-8 letters, pass.
    if (c == '"' || c < 0x20 || c == 0x7F) {
      FStatus = PS_INVALID_TEXT;
      FCmdResult = -1;
      return false;
    }
  }
  return true;
}

TPSStatus TPrinterStation::PrnInit() {
  TPSStatus s = SendToActive("MARK STOP");
  if (s == PS_NO_ERROR) s = SendToActive("SELECTGROUP 1");
  return s;
}

TPSStatus TPrinterStation::PrnLoadPrj(std::string_view project) {
  if (!Printable(project)) return PS_INVALID_TEXT;
  TPSStatus s = SendToActive("LOADPROJECT \"" + std::string(project) + "\"");
  if (s == PS_NO_ERROR) s = SendToActive("MARK START");
  return s;
}

TPSStatus TPrinterStation::PrnPrintRec(int32_t record, std::string_view text) {
  // The text is trimmed before checking and sending: record 3 with "  ABC " sends BUFFERDATA 3
  // "ABC".
  const std::string_view label = Trim(text);
  if (!Printable(label)) return PS_INVALID_TEXT;
  return SendToActive("BUFFERDATA " + std::to_string(record) + " \"" + std::string(label) + "\"");
}

TPSStatus TPrinterStation::PrnDelRec(int32_t record) {
  return SendToActive("BUFFERREVOKE record " + std::to_string(record));
}

TPSStatus TPrinterStation::PrnFinish() {
  return SendToActive("MARK STOP");
}

// No error and invalid text return their message at once. Every other status adds the printer's
// name, and a command error also adds its number.
std::string TPrinterStation::PrnGetErrorMessage() const {
  std::string text;
  switch (FStatus) {
    case PS_NO_ERROR:
      return "Brak Błędu.";
    case PS_INVALID_TEXT:
      return "Tekst etykiety zawiera niedozwolone znaki (cudzysłów lub znak sterujący)!";
    case PS_CONNECTION_ERROR:
      text = "Wystąpił błąd w trakcie podłączania drukarki!";
      break;
    case PS_DISCONNECTION_ERROR:
      text = "Wystąpił błąd w trakcie rozłączania drukarki!";
      break;
    case PS_SENDING_ERROR:
      text = "Wystąpił błąd w trakcie komunikacji z drukarką!";
      break;
    case PS_NOT_CONNECTED:
      text = "Drukarka nie podłączona!";
      break;
    case PS_COMMAND_ERROR:
      text = "Wystąpił błąd w trakcie wykonywania komendy drukarki!";
      break;
  }
  text += "\r\n\r\nBłąd drukarki:" + PrinterName(FCurrentController);
  if (FStatus == PS_COMMAND_ERROR) text += "\r\nBłąd nr: " + std::to_string(FCmdResult);
  return text;
}

}  // namespace tresmont
