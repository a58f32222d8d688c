// `tresmont-cli config set` on any field name, value and file: the file is
// loaded, the value set as the command types it, the file saved, and a
// fresh load of the saved file must give the same value and write the same
// text again. Nothing may crash, whatever the bytes.
//
// Input: name '\0' value ['\0' file]. Without the second '\0' the file does
// not exist and is created with the defaults, as the command does.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "app/AppConfig.h"
#include "app/Numbers.h"
#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/KonfigTypedValue.h"
#include "config/WorkPowerLimits.h"
#include "config/konfig.h"

namespace {

using namespace tresmont;
namespace fs = std::filesystem;

// The configuration and its folder, one per fuzzing process, removed when
// it ends.
struct Scratch {
  fs::path dir = fs::temp_directory_path() / ("tresmont-config-fuzz-" + std::to_string(getpid()));
  Scratch() { fs::create_directories(dir); }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

struct Konfig {
  explicit Konfig(const fs::path& dir) : k(dir, facts, messages) {
    k.SetStraightWirePowerLimits(WorkPowerLimits{});
  }
  NoControllerFacts facts;
  RecordedKonfigMessages messages;
  TDlgkonfig k;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (fuzz::PastCap(size)) return 0;
  static Scratch scratch;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t nameEnd = bytes.find('\0');
  if (nameEnd == std::string_view::npos) return 0;
  const std::string name(bytes.substr(0, nameEnd));
  const std::string_view rest = bytes.substr(nameEnd + 1);
  const size_t valueEnd = rest.find('\0');
  const std::string value(rest.substr(0, valueEnd));

  const fs::path file = scratch.dir / TDlgkonfig::kKonfigFileName;
  std::error_code ec;
  fs::remove_all(file, ec);
  if (valueEnd != std::string_view::npos) {
    std::ofstream out(file, std::ios::binary);
    const std::string_view text = rest.substr(valueEnd + 1);
    out.write(text.data(), std::streamsize(text.size()));
  }

  Konfig set(scratch.dir);
  KonfigField* field = set.k.Field(name);
  if (!field || !field->Persisted()) return 0;
  if (set.k.LoadKonfig(file).status == KonfigLoadStatus::Failed) return 0;
  if (!SetTypedValue(*field, value)) return 0;
  if (field == &set.k.PowerOutput) set.k.ApplyPowerLimits();
  if (set.k.SaveKonfig(file)) std::abort();

  // What was saved is what the next reader of the file finds (read as
  // `config show` reads it).
  std::ifstream in(file, std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Konfig again(scratch.dir);
  again.k.ApplyKonfigText(saved);
  if (again.k.Field(name)->ValueText() != field->ValueText()) std::abort();
  if (again.k.KonfigText() != saved) std::abort();
  return 0;
}
