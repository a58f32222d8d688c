// tresmont-cli fake-printer --port N: a stand-in label printer on a
// loopback address (127.0.0.1 unless --address names another) for trying the cutting station without
// printers. It prints every command line it receives and answers as told (the printer's "OK" by default)
// until it is interrupted, or after --exit-after lines.
#include <signal.h>

#include <ctime>
#include <iostream>
#include <memory>
#include <string>

#include "commands/Commands.h"
#include "sim/FakeLabelPrinter.h"

namespace tresmont::cli {
namespace {

struct FakePrinterOptions {
  int port = 9100;
  std::string answer = "ok";
  int errorNumber = 12;
  int exitAfter = 0;
  std::string address = "127.0.0.1";
};

int RunFakePrinter(const FakePrinterOptions& o) {
  FakePrinterAnswer answer;
  if (o.answer == "error") answer.kind = FakePrinterAnswer::Kind::Error;
  if (o.answer == "silent") answer.kind = FakePrinterAnswer::Kind::Silent;
  if (o.answer == "flood") answer.kind = FakePrinterAnswer::Kind::Flood;
  if (o.answer == "close") answer.kind = FakePrinterAnswer::Kind::Close;
  answer.errorNumber = o.errorNumber;

  // Interrupts are taken here, one at a time, rather than by a handler.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);

  FakeLabelPrinter printer(static_cast<uint16_t>(o.port), answer, o.address);
  if (!printer.Listening()) {
    std::cerr << "error: cannot listen on " << o.address << ":" << o.port << " (a loopback address only)\n";
    return 3;
  }
  std::cout << "listening on " << o.address << ":" << printer.Port() << std::endl;
  std::size_t shown = 0;
  for (;;) {
    const timespec tick{0, 50'000'000};
    const bool interrupted = sigtimedwait(&stop, nullptr, &tick) > 0;
    const auto lines = printer.Received();
    for (; shown < lines.size(); ++shown) std::cout << "< " << lines[shown] << std::endl;
    if (interrupted || (o.exitAfter > 0 && shown >= static_cast<std::size_t>(o.exitAfter))) break;
  }
  std::cout << "lines received: " << shown << std::endl;
  return 0;
}

}  // namespace

void AddFakePrinterCommand(CLI::App& app, Context& context) {
  auto* cmd = app.add_subcommand(
      "fake-printer",
      "A stand-in label printer on 127.0.0.1: prints each command line it receives and answers it (\"OK\" "
      "unless told otherwise) until interrupted. Port 0 takes a free port; the first line names it");
  auto o = std::make_shared<FakePrinterOptions>();
  cmd->add_option("--port", o->port, "TCP port (default 9100)")->check(CLI::Range(0, 65535));
  cmd->add_option("--answer", o->answer, "ok, error, silent, flood or close")
      ->check(CLI::IsMember({"ok", "error", "silent", "flood", "close"}));
  cmd->add_option("--error-number", o->errorNumber, "with --answer error: the number (default 12)");
  cmd->add_option(
      "--address", o->address,
      "loopback address to listen on (default 127.0.0.1; 127.0.0.2 and so on give the three printers "
      "of a cell one port)");
  cmd->add_option("--exit-after", o->exitAfter, "end after this many command lines");
  cmd->callback([&context, o] { context.exitCode = RunFakePrinter(*o); });
}

}  // namespace tresmont::cli
