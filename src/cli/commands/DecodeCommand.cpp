// tresmont-cli decode FILE: lists the commands of a program file.
#include <iostream>
#include <string>

#include "app/RegularFile.h"
#include "commands/Commands.h"
#include "program/StreamDecoder.h"

namespace tresmont::cli {

namespace {

// Upper bound passed to ReadRegularFile: 512u << 20 is 512 × 1,048,576 = 536,870,912 bytes. A
// larger file makes the read fail, and the message reads "file too large" when the error is
// file_too_large.
constexpr std::uintmax_t kLargestProgram = 512u << 20;

// "major.minor[.build]"
bool ParseFirmware(const std::string& text, FirmwareVersion& fw) {
  // Parts not given stay 0, so "9.17" yields build 0.
  int parts[3] = {0, 0, 0};
  std::size_t count = 0, start = 0;
  while (count < 3) {
    const std::size_t dot = text.find('.', start);
    const std::string piece = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // Each piece must be 1 to 4 decimal digits, so an empty piece ("9..17", "9.") or a sign or
    // letter refuses the whole text. Four digits keep stoi inside int and the value at most 9999,
    // which fits uint16_t.
    if (piece.empty() || piece.size() > 4 || piece.find_first_not_of("0123456789") != std::string::npos)
      return false;
    parts[count++] = std::stoi(piece);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  // A lone number such as "9" is refused, because major and minor are both required.
  if (count < 2) return false;
  fw = FirmwareVersion{static_cast<uint16_t>(parts[0]), static_cast<uint16_t>(parts[1]),
                       static_cast<uint16_t>(parts[2])};
  return true;
}

}  // namespace

void AddDecodeCommand(CLI::App& app, Context& context) {
  auto* cmd = app.add_subcommand("decode",
                                 "List the commands of a program file (one line each: moves, pauses, speed, "
                                 "power, heating, settings, end) and a summary");
  // The option values live in shared_ptrs that the callback captures, so they outlive this
  // function. CLI11 fills them during parsing, before the callback runs.
  auto file = std::make_shared<std::string>();
  auto model = std::make_shared<std::string>("KSP");
  auto firmware = std::make_shared<std::string>();
  cmd->add_option("FILE", *file, "program file, e.g. out.cn")->required();
  cmd->add_option("--model", *model, "controller model whose stream lengths apply")
      ->check(CLI::IsMember({"KSP", "KSX", "oZ"}));
  cmd->add_option("--firmware", *firmware,
                  "controller firmware as major.minor[.build] (default 9.17 for K models, 5.70 for oZ)");
  cmd->callback([&context, file, model, firmware] {
    // The default depends on the model and is replaced only when --firmware is given and parses.
    // fw is assigned only on success, so a refused text never leaves it half set.
    FirmwareVersion fw = *model == "oZ" ? FirmwareVersion{5, 70, 0} : FirmwareVersion{9, 17, 0};
    if (!firmware->empty() && !ParseFirmware(*firmware, fw)) {
      std::cerr << "error: firmware must be major.minor[.build]\n";
      // Exit codes: 2 for bad firmware text, 1 for an unreadable file, 3 when decoding reports an
      // error offset, 0 otherwise.
      context.exitCode = 2;
      return;
    }
    std::error_code ec;
    const auto read = ReadRegularFile(*file, kLargestProgram, ec);
    if (!read) {
      std::cerr << "error: cannot read " << *file << ": "
                << (ec == std::errc::file_too_large ? "file too large" : ec.message()) << "\n";
      context.exitCode = 1;
      return;
    }
    const std::string& bytes = *read;
    const DecodeMachine machine = DecodeMachineFor(*model, fw);
    // The span views the string's chars as bytes without copying, so `bytes` must stay alive until
    // DecodeStream returns.
    const auto span = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const DecodeResult result = DecodeStream(span, machine);
    std::cout << FormatDecode(result, machine);
    // The listing is printed even when decoding stopped early. Only errorOffset testing true turns
    // the exit code into 3.
    context.exitCode = result.errorOffset ? 3 : 0;
  });
}

}  // namespace tresmont::cli
