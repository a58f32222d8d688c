// tresmont-cli machine [--virtual] jog DIR MM: the manual control panel's jog
// by a given length. Refused before anything is sent when the safety
// circuit is open, when the move would leave the travel, or (with --heat)
// when the machine is not homed; prints the positions reached.
#include <cmath>
#include <iostream>
#include <map>

#include "commands/CliTexts.h"
#include "commands/MachineSession.h"
#include "manual/Tster.h"

namespace tresmont::cli {

namespace {

// The panel's messages in English for the terminal; any other from the
// language file.
std::string Text(const CliTexts& texts, std::string_view section, std::string_view key) {
  // These keys are answered from the table whatever the section. `std::less<>` lets a
  // `string_view` key be looked up without building a `std::string`.
  static const std::map<std::string, std::string, std::less<>> kTexts = {
      {"ukladBezpieczenstwa", "safety circuit"},
      {"maszynaZablokowana", "machine blocked (safety circuit open)"},
      {"blokadaBezpieczenstwaZatrzymanoCiecie", "the machine was stopped by its safety circuit"},
      {"wykonajBazowanie", "home the machine first"},
      {"ruchPozaObszarem", "the move would leave the machine's working area"},
      {"ploterBrakLacznosci", "no connection with the controller"},
      {"czasOczekiwaniaMinal", "the machine did not finish its motion in time; heating switched off"},
  };
  if (auto it = kTexts.find(key); it != kTexts.end()) return it->second;
  // Any other key falls back to the texts loaded by `CliTexts`.
  return texts.Text(section, key);
}

// Receives the panel's messages and writes each one as a single `error:` line on stderr; the
// message kind is ignored.
class PrintedHost final : public TsterHost {
 public:
  void Message(PanelMessageKind, const std::string& header, const std::string& text) override {
    std::string line = text;
    // Every CRLF becomes ": ", so "A\r\nB" is printed as "A: B". An empty header adds no prefix.
    for (std::size_t i; (i = line.find("\r\n")) != std::string::npos;) line.replace(i, 2, ": ");
    std::cerr << "error: " << (header.empty() ? "" : header + ": ") << line << "\n";
  }
};

// Turns the direction word into the panel's key code. The 0 returned for any other word cannot
// arise, because `IsMember` allows only these four.
int JogCode(const std::string& dir) {
  if (dir == "left") return vk::kLeft;
  if (dir == "right") return vk::kRight;
  if (dir == "up") return vk::kUp;
  if (dir == "down") return vk::kDown;
  return 0;
}

}  // namespace

void AddMachineJogCommand(CLI::App& machine, std::shared_ptr<MachineOptions> options, Context& context) {
  // The jog's direction, length, the towers that move, and whether to heat the wire.
  struct JogOptions {
    std::string dir;
    double mm = 0;
    std::string tower = "both";
    bool heat = false;
  };
  auto jog = std::make_shared<JogOptions>();
  auto* sub = machine.add_subcommand("jog", "Jog the wire by MM millimetres and print the positions reached");
  sub->add_option("DIR", jog->dir, "left, right, up or down")
      ->required()
      ->check(CLI::IsMember({"left", "right", "up", "down"}));
  // `PositiveNumber` rejects 0 and negative lengths, so the sign of a move comes only from `DIR`.
  sub->add_option("MM", jog->mm, "Length of the jog in millimetres")->required()->check(CLI::PositiveNumber);
  sub->add_option("--tower", jog->tower,
                  "Y towers that move (machines with independent Y): front, back, both")
      ->check(CLI::IsMember({"front", "back", "both"}));
  sub->add_flag("--heat", jog->heat, "Heat the wire while jogging (the machine must be homed)");
  sub->callback([&context, options, jog] {
    auto session = MachineSession::Open(*options, context);
    if (!session) return;
    Controller& ctl = session->ctl();
    PrintedHost host;
    const CliTexts texts;
    Tster panel(ctl, session->clock(), host,
                [&texts](std::string_view s, std::string_view k) { return Text(texts, s, k); });
    // `both` moves both towers; `front` or `back` moves only that one.
    const bool front = jog->tower != "back", back = jog->tower != "front";
    // `JogBy` makes the refusals described above and reports them through the host. The positions
    // are printed afterwards even when the jog was refused.
    const Tster::JogResult r = panel.JogBy(JogCode(jog->dir), jog->mm, front, back, jog->heat);
    const tplotstate& ps = ctl.PlotState;
    std::cout << "position: XF " << Mm(ps.abspos[XF]) << " YF " << Mm(ps.abspos[YF]) << " XB "
              << Mm(ps.abspos[XB]) << " YB " << Mm(ps.abspos[YB]) << " mm\n";
    // Any result other than `Done`, including a refusal, gives exit code 1.
    if (r != Tster::JogResult::Done) context.exitCode = 1;
  });
}

}  // namespace tresmont::cli
