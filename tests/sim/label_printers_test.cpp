// The label printer station over real TCP connections to fake printers on
// 127.0.0.1 (free ports): the command lines each printer receives, the
// order top, left, right, and what the operator is told when a printer is
// off, silent, answers an error or floods its reply.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "peripherals/print_station.h"
#include "sim/FakeLabelPrinter.h"

namespace tresmont {
namespace {

using Lines = std::vector<std::string>;

// Short waits keep the tests quick; the logic is the same as with the
// printers' own.
PrinterTimings QuickTimings() {
  PrinterTimings t;
  t.connect = Clock::Ms(1000);
  t.replyWindow = Clock::Ms(60);
  t.replyLimit = Clock::Ms(1500);
  t.replyBytes = 1024;
  return t;
}

// Each fake printer listens on its own port and reports every line it receives through OnLine,
// which appends that printer's name to order under mutex, so order records the delivery sequence
// across all three printers. Members are built in declaration order, so clock exists before
// station is constructed with it.
struct PrinterCell {
  SteadyClock clock;
  std::mutex mutex;
  std::vector<std::string> order;  // which printer took each line, first to last
  FakeLabelPrinter left, top, right;
  TPrinterStation station{clock};

  PrinterCell() {
    left.OnLine([this](const std::string&) { Note("left"); });
    top.OnLine([this](const std::string&) { Note("top"); });
    right.OnLine([this](const std::string&) { Note("right"); });
  }
  // The lock is taken both here and in Order, so order is only touched while mutex is held.
  void Note(const char* who) {
    std::lock_guard lock(mutex);
    order.push_back(who);
  }
  void Register(bool leftOn = true, bool topOn = true, bool rightOn = true) {
    station.RegisterController(psPrinterLeft, "127.0.0.1", left.Port(), leftOn);
    station.RegisterController(psPrinterTop, "127.0.0.1", top.Port(), topOn);
    station.RegisterController(psPrinterRight, "127.0.0.1", right.Port(), rightOn);
    station.SetTimings(QuickTimings());
  }
  // Returns a copy made under the lock, so the caller can inspect it without holding mutex.
  Lines Order() {
    std::lock_guard lock(mutex);
    return order;
  }
};

TEST(LabelPrinters, EveryActivePrinterGetsEachCommandTopLeftRight) {
  PrinterCell cell;
  ASSERT_TRUE(cell.left.Listening() && cell.top.Listening() && cell.right.Listening());
  cell.Register();
  cell.station.ConnectAll();
  ASSERT_EQ(cell.station.FStatus, PS_NO_ERROR);
  EXPECT_TRUE(cell.station.FConnected);
  EXPECT_EQ(cell.station.PrnInit(), PS_NO_ERROR);
  EXPECT_EQ(cell.station.PrnLoadPrj("ks_2.lbl"), PS_NO_ERROR);
  EXPECT_EQ(cell.station.PrnPrintRec(7, "  N-12 east  "), PS_NO_ERROR);
  EXPECT_EQ(cell.station.PrnDelRec(7), PS_NO_ERROR);
  EXPECT_EQ(cell.station.PrnFinish(), PS_NO_ERROR);
  EXPECT_EQ(cell.station.FStatus, PS_NO_ERROR);
  EXPECT_EQ(cell.station.PrnGetErrorMessage(), "Brak Błędu.");
  // Five station calls yield these seven lines. The record text arrives with its surrounding
  // spaces trimmed, as "N-12 east" inside quotes, and all three printers must receive exactly the
  // same sequence.
  const Lines expected = {"MARK STOP",
                          "SELECTGROUP 1",
                          "LOADPROJECT \"ks_2.lbl\"",
                          "MARK START",
                          "BUFFERDATA 7 \"N-12 east\"",
                          "BUFFERREVOKE record 7",
                          "MARK STOP"};
  EXPECT_EQ(cell.left.Received(), expected);
  EXPECT_EQ(cell.top.Received(), expected);
  EXPECT_EQ(cell.right.Received(), expected);
  const Lines order = cell.Order();
  ASSERT_GE(order.size(), 3u);
  // Only the first three entries are checked: the first command reaches top, then left, then
  // right. How later lines interleave is not asserted.
  EXPECT_EQ(Lines(order.begin(), order.begin() + 3), (Lines{"top", "left", "right"}));
  cell.station.DisconnectAll();
  EXPECT_FALSE(cell.station.FConnected);
}

// Left and right are registered inactive with an empty address and port 0, and ConnectAll still
// ends with PS_NO_ERROR and FConnected, so inactive entries are skipped rather than dialled.
TEST(LabelPrinters, AnInactivePrinterIsNeverConnectedEvenWithoutAnAddress) {
  SteadyClock clock;
  FakeLabelPrinter top;
  TPrinterStation station(clock);
  station.RegisterController(psPrinterLeft, "", 0, false);
  station.RegisterController(psPrinterTop, "127.0.0.1", top.Port(), true);
  station.RegisterController(psPrinterRight, "", 0, false);
  station.SetTimings(QuickTimings());
  station.ConnectAll();
  EXPECT_EQ(station.FStatus, PS_NO_ERROR);
  EXPECT_TRUE(station.FConnected);
  top.SetAnswer({FakePrinterAnswer::Kind::Error, 12});
  // The return value stays PS_NO_ERROR because the command was delivered. The printer's refusal
  // shows only in FStatus, PS_COMMAND_ERROR, and in FCmdResult, which holds the 12 that the
  // printer answered.
  EXPECT_EQ(station.PrnPrintRec(1, "L1"), PS_NO_ERROR);  // reached; the printer refused
  EXPECT_EQ(station.FStatus, PS_COMMAND_ERROR);
  EXPECT_EQ(station.FCmdResult, 12);
  EXPECT_EQ(station.PrnGetErrorMessage(),
            "Wystąpił błąd w trakcie wykonywania komendy drukarki!\r\n\r\nBłąd drukarki:Górna (nr: "
            "2)\r\nBłąd nr: 12");
}

TEST(LabelPrinters, FailuresNameTheFirstPrinterThatFailed) {
  struct Case {
    const char* name;
    FakePrinterAnswer::Kind left;  // the second printer in the order
    TPSStatus status;
    int32_t result;
    bool rightReached;  // the printer after the failing one
  };
  // Left is second in the order top, left, right. An error answer or silence leaves the line
  // usable, so right still receives the command. A flood or a closed connection gives
  // PS_SENDING_ERROR and the station goes no further. Only the error answer carries a number; the
  // other three cases leave FCmdResult at -1.
  const Case cases[] = {
      {"error answer", FakePrinterAnswer::Kind::Error, PS_COMMAND_ERROR, 12, true},
      {"silent", FakePrinterAnswer::Kind::Silent, PS_COMMAND_ERROR, -1, true},
      {"flood", FakePrinterAnswer::Kind::Flood, PS_SENDING_ERROR, -1, false},
      {"closes", FakePrinterAnswer::Kind::Close, PS_SENDING_ERROR, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrinterCell cell;
    cell.Register();
    cell.station.ConnectAll();
    ASSERT_EQ(cell.station.FStatus, PS_NO_ERROR);
    cell.left.SetAnswer({c.left, 12});
    // The right printer's clean answer does not hide the left one's failure.
    cell.station.PrnPrintRec(3, "L3");
    EXPECT_EQ(cell.station.FStatus, c.status);
    EXPECT_EQ(cell.station.FCmdResult, c.result);
    EXPECT_EQ(cell.station.FCurrentController, psPrinterLeft);
    EXPECT_NE(cell.station.PrnGetErrorMessage().find("Boczna lewa (nr: 1)"), std::string::npos);
    EXPECT_EQ(cell.top.Received().size(), 1u);
    EXPECT_EQ(cell.right.Received().size(), c.rightReached ? 1u : 0u);
  }
}

// After the left connection closes, restoring its answer does not reconnect it. The next command
// returns PS_NOT_CONNECTED with FCmdResult -1 and still stops at left: top has received both lines
// and right none.
TEST(LabelPrinters, AfterACommunicationFailureLaterCommandsStopAtThatPrinter) {
  PrinterCell cell;
  cell.Register();
  cell.station.ConnectAll();
  cell.left.SetAnswer({FakePrinterAnswer::Kind::Close, 0});
  EXPECT_EQ(cell.station.PrnPrintRec(1, "A"), PS_SENDING_ERROR);
  cell.left.SetAnswer({});
  EXPECT_EQ(cell.station.PrnPrintRec(2, "B"), PS_NOT_CONNECTED);
  EXPECT_EQ(cell.station.FCmdResult, -1);
  EXPECT_EQ(cell.station.FCurrentController, psPrinterLeft);
  EXPECT_EQ(cell.top.Received().size(), 2u);
  EXPECT_TRUE(cell.right.Received().empty());
}

// Surrounding spaces and a carriage return are ignored, and "ok" counts as success whatever its
// case. A word followed by a number yields that number, as "BOOK 3" gives 3. Any other reply,
// including an empty one, gives -1.
TEST(LabelPrinters, OnlyThePlainOkAnswerIsSuccess) {
  EXPECT_EQ(PrinterReplyResult("OK"), 0);
  EXPECT_EQ(PrinterReplyResult("  ok \r"), 0);
  EXPECT_EQ(PrinterReplyResult("ERROR 12"), 12);
  EXPECT_EQ(PrinterReplyResult("NOT OK"), -1);
  EXPECT_EQ(PrinterReplyResult("BOOK 3"), 3);
  EXPECT_EQ(PrinterReplyResult("ERROR OK"), -1);
  EXPECT_EQ(PrinterReplyResult(""), -1);
}

// Only top is active here. A text containing a double quote, a CR/LF pair or a tab is refused with
// PS_INVALID_TEXT by both PrnPrintRec and PrnLoadPrj before anything is written. Non-ASCII letters
// pass through unchanged.
TEST(LabelPrinters, ATextThatWouldBreakTheCommandLineIsNotSent) {
  PrinterCell cell;
  cell.Register(false, true, false);
  cell.station.ConnectAll();
  for (const char* bad : {"N \"12\"", "N\r\nMARK STOP", "N\t12"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(cell.station.PrnPrintRec(1, bad), PS_INVALID_TEXT);
    EXPECT_EQ(cell.station.FStatus, PS_INVALID_TEXT);
    EXPECT_EQ(cell.station.PrnLoadPrj(bad), PS_INVALID_TEXT);
  }
  EXPECT_TRUE(cell.top.Received().empty());
  EXPECT_EQ(cell.station.PrnPrintRec(1, "Ł-12 ą"), PS_NO_ERROR);
  EXPECT_EQ(cell.top.Received(), (Lines{"BUFFERDATA 1 \"Ł-12 ą\""}));
}

TEST(LabelPrinters, APrinterThatIsOffStopsTheConnectingThere) {
  SteadyClock clock;
  FakeLabelPrinter right;
  uint16_t closedPort;
  {
    // The port is taken from a fake printer that is destroyed when this block ends, so a
    // connection to it is refused.
    FakeLabelPrinter gone;  // a port nobody listens on any more
    closedPort = gone.Port();
  }
  TPrinterStation station(clock);
  station.RegisterController(psPrinterTop, "127.0.0.1", closedPort, true);
  station.RegisterController(psPrinterRight, "127.0.0.1", right.Port(), true);
  station.SetTimings(QuickTimings());
  station.ConnectAll();
  // Top comes first in the connect order and cannot be reached, so ConnectAll reports
  // PS_CONNECTION_ERROR and never connects right, even though right is listening.
  EXPECT_EQ(station.FStatus, PS_CONNECTION_ERROR);
  EXPECT_FALSE(station.FConnected);
  EXPECT_EQ(station.FCmdResult, -1);
  EXPECT_EQ(station.PrnGetErrorMessage(),
            "Wystąpił błąd w trakcie podłączania drukarki!\r\n\r\nBłąd drukarki:Górna (nr: 2)");
  EXPECT_FALSE(station.Controller(psPrinterRight)->FConnected);
}

}  // namespace
}  // namespace tresmont
