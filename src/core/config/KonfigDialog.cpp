// The configuration dialog's actions on the store: start-up, activation,
// OK, Cancel, save under another name and open another file.
#include <chrono>
#include <ctime>

#include "config/konfig.h"

namespace tresmont {

namespace fs = std::filesystem;

namespace {

// Gives the local date and time of the file's last write as "YYYY-MM-DD HH:MM:SS". Any failure (a
// missing file, a failed conversion or formatting) gives the fixed text "Nieznana" instead.
std::string FileDateText(const fs::path& file) {
  std::error_code ec;
  const auto written = fs::last_write_time(file, ec);
  if (ec) return "Nieznana";
  const auto sys = std::chrono::file_clock::to_sys(written);
  const std::time_t t = std::chrono::system_clock::to_time_t(sys);
  std::tm local{};
  if (!localtime_r(&t, &local)) return "Nieznana";
  char buf[32];
  if (std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local) == 0) return "Nieznana";
  return buf;
}

// Three tries in turn. First the file system's identity of two existing files; if that gives no
// match, their weakly canonical forms, which resolve the part that exists. If those fail, plain
// lexical normalisation is compared, so "a/./b" and "a/b" still match.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec) && !ec) return true;
  const auto na = fs::weakly_canonical(a, ec);
  if (ec) return a.lexically_normal() == b.lexically_normal();
  const auto nb = fs::weakly_canonical(b, ec);
  if (ec) return a.lexically_normal() == b.lexically_normal();
  return na == nb;
}

}  // namespace

std::string TDlgkonfig::WindowCaption() const {
  return captionPrefix_ + KonfigPath().string();
}

bool TDlgkonfig::IsDefaultKonfigInUse() const {
  return SameFile(KonfigPath(), DefaultKonfigFile());
}

void TDlgkonfig::Create(const CommandLine& cmd, const fs::path& programFile) {
  // Limits are set first, so values set while loading go through SetValue's bounding against the
  // controller's limits rather than only the defaults.
  ApplyControllerLimits();
  programFileDate_ = FileDateText(programFile);
  LoadLastPaths();
  LoadKonfig(KonfigPath());
  const auto machine = cmd.CmdLineValue("OnlyMachine");
  const auto machineCaption = cmd.CmdLineValue("OnlyMachineCaption");
  captionPrefix_.clear();
  // Both OnlyMachine and OnlyMachineCaption must be given and non-empty; a caption "A" makes the
  // prefix " [A]   ", which WindowCaption puts before the path.
  if (machine && !machine->empty() && machineCaption && !machineCaption->empty())
    captionPrefix_ = " [" + *machineCaption + "]   ";
  displayUnit_ = radiounit.ItemIndex();
  RefreshDerived();
}

void TDlgkonfig::Activate() {
  ApplyControllerLimits();
  ApplyPowerLimits();
  updateactiv();
  // The snapshot stays in memory; the default file is written only while it
  // is the configuration in use, never over another machine's settings.
  snapshot_ = KonfigText();
  if (IsDefaultKonfigInUse()) SaveKonfig(DefaultKonfigFile());
  // Clears the change flags, so that at OK only the edits made after this activation count.
  zmieniano_kalibracje = false;
  ZmianaTrybu = false;
  PrzyspieszenieZmienione = false;
}

void TDlgkonfig::Deactivate() {
  displayUnit_ = radiounit.ItemIndex();
}

KonfigOkResult TDlgkonfig::Ok() {
  KonfigOkResult result;
  if (zmieniano_kalibracje) facts_.RecomputeScales();
  result.lastPaths = SaveLastPaths();
  if (AutoSave.Checked()) result.konfig = SaveKonfig(KonfigPath());
  RefreshDerived();
  if (zmieniano_kalibracje) facts_.RecomputeScales();
  return result;
}

void TDlgkonfig::Cancel() {
  // snapshot_ is set in Activate; without it Cancel falls back to the default file rather than to
  // the one in use.
  if (snapshot_) {
    ladowanie = true;
    ApplyKonfigText(*snapshot_);
    AfterLoad(KonfigPath(), true);
  } else {
    LoadKonfig(DefaultKonfigFile());
  }
  ZmianaTrybu = false;
}

std::error_code TDlgkonfig::Zapis(const fs::path& file) {
  if (auto ec = SaveKonfig(file)) return ec;
  lastPaths_.SetKonfigFile(file);
  return {};
}

KonfigLoadResult TDlgkonfig::Odczyt(const fs::path& file) {
  auto result = LoadKonfig(file);
  // Any status but Failed records the file as the last one.
  if (result.status != KonfigLoadStatus::Failed) lastPaths_.SetKonfigFile(file);
  return result;
}

void TDlgkonfig::PowerOutputClick() {
  ZmienioneWyjscie = true;
  ApplyPowerLimits();
}

}  // namespace tresmont
