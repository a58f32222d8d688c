// tresmont-cli config: show a machine configuration, or change one field of
// it with the limits the program itself applies. Installers script a
// machine's set-up with it; tests read files with it.
#include <iostream>
#include <memory>

#include "app/AppConfig.h"
#include "app/Folders.h"
#include "app/Numbers.h"
#include "app/RegularFile.h"
#include "commands/Commands.h"
#include "commands/KonfigInUse.h"
#include "config/KonfigCatalogue.h"
#include "config/KonfigTypedValue.h"
#include "config/konfig.h"

namespace tresmont::cli {

namespace fs = std::filesystem;

namespace {

// When file is given, it wins over dataDir. Switches are program switches that widen the limits.
struct ShowOptions {
  std::string file;
  std::string dataDir;
  bool details = false;
  std::vector<std::string> switches;
};

// All three fields are required positionals, so none is empty by the time Set runs.
struct SetOptions {
  std::string file;
  std::string name;
  std::string value;
  std::vector<std::string> switches;
};

// A configuration file is a few kilobytes; nothing longer is read.
constexpr std::uintmax_t kLargestKonfig = 16u << 20;

// Reads a regular file without creating anything; nullopt with ec set when
// it cannot be read (a folder, a pipe or a device is never waited on).
std::optional<std::string> ReadFile(const fs::path& p, std::error_code& ec) {
  // The cap is 16u << 20 = 16,777,216 bytes.
  return ReadRegularFile(p, kLargestKonfig, ec);
}

// Fields kept only in controller memory are skipped. The plain form is "name := value". The
// detailed form is tab-separated, with the range added only when the field has one.
void PrintFields(const TDlgkonfig& k, bool details) {
  for (const KonfigField* f : k.Fields()) {
    if (!f->Persisted()) continue;
    if (!details) {
      std::cout << f->Name() << " := " << f->ValueText() << "\n";
      continue;
    }
    std::cout << f->Name() << "\t" << FieldKindName(f->Kind()) << "\tvalue=" << f->ValueText()
              << "\tdefault=" << f->DefaultText();
    if (auto range = f->RangeText(); !range.empty()) std::cout << "\trange=" << range;
    std::cout << "\n";
  }
}

// With FILE, its own folder serves as the data folder. Without FILE, the data folder is resolved
// as the program does, and KonfigInUse picks the file in it.
int Show(const ShowOptions& o) {
  NoControllerFacts facts;
  RecordedKonfigMessages messages;
  fs::path file;
  fs::path dataDir;
  if (!o.file.empty()) {
    file = o.file;
    dataDir = file.parent_path();
  } else {
    dataDir = o.dataDir.empty() ? DataFolder(CommandLine(), ShellFoldersFromEnvironment(ProcessEnvironment()))
                                : fs::path(o.dataDir);
    file = KonfigInUse(dataDir);
  }
  // Built before reading, so the defaults stand when no file is read.
  TDlgkonfig k(dataDir, facts, messages);
  k.SetStraightWirePowerLimits(WorkPowerLimitsFromCommandLine(CommandLine(o.switches)));
  std::error_code ec;
  auto text = ReadFile(file, ec);
  // Example: with no FILE and an absent file, text is nullopt and missing is true, so the field
  // defaults print with exit 0. A named file that is absent, or any other read error, gives exit
  // 1.
  const bool missing = ec == std::errc::no_such_file_or_directory;
  if (!text && (!o.file.empty() || !missing)) {
    std::cerr << "Cannot open the file: " << file.string() << ": " << ec.message() << "\n";
    return 1;
  }
  // The content is checked before anything is applied, so a foreign file changes no field.
  if (text && !k.IsKonfig(*text)) {
    std::cerr << file.string() << " is not a machine configuration\n";
    return 1;
  }
  if (text) k.ApplyKonfigText(*text);
  if (o.details) std::cout << "# " << file.string() << (text ? "" : " (not found: defaults)") << "\n";
  PrintFields(k, o.details);
  return 0;
}

// Exit 2 means a bad name or value; exit 1 means a file problem.
int Set(const SetOptions& o) {
  const fs::path file = o.file;
  NoControllerFacts facts;
  RecordedKonfigMessages messages;
  TDlgkonfig k(file.parent_path(), facts, messages);
  k.SetStraightWirePowerLimits(WorkPowerLimitsFromCommandLine(CommandLine(o.switches)));

  // The name is checked before LoadKonfig. An unknown name, or one held in controller memory,
  // therefore never creates or touches the file.
  KonfigField* field = k.Field(o.name);
  if (!field) {
    std::cerr << "No configuration field is named \"" << o.name << "\"\n";
    return 2;
  }
  if (!field->Persisted()) {
    std::cerr << o.name << " is kept in the controller's memory, not in the configuration file\n";
    return 2;
  }
  const auto load = k.LoadKonfig(file);
  if (load.notKonfig) {
    std::cerr << file.string() << " is not a machine configuration; it was left as it is\n";
    return 1;
  }
  if (load.status == KonfigLoadStatus::Failed) {
    std::cerr << "Cannot open the file: " << file.string() << "\n";
    return 1;
  }
  // A Created status with no file on disk still counts as a failure to create.
  if (load.status == KonfigLoadStatus::Created) {
    if (!fs::exists(file)) {
      std::cerr << "Cannot create the file: " << file.string() << "\n";
      return 1;
    }
    std::cerr << "Created " << file.string() << " with the default settings\n";
  }
  // The message names the field's kind, its range when it has one, and, for text fields, the
  // one-line rule.
  if (!SetTypedValue(*field, o.value)) {
    std::cerr << "\"" << o.value << "\" is not a value for " << o.name << " ("
              << FieldKindName(field->Kind());
    if (const std::string range = field->RangeText(); !range.empty()) std::cerr << ": " << range;
    if (field->Kind() == FieldKind::TEdit) std::cerr << ": one line without control characters";
    std::cerr << ")\n";
    return 2;
  }
  // Only PowerOutput triggers ApplyPowerLimits, and it runs before the save.
  if (field == &k.PowerOutput) k.ApplyPowerLimits();
  if (auto ec = k.SaveKonfig(file)) {
    std::cerr << "Cannot create the file: " << file.string() << ": " << ec.message() << "\n";
    return 1;
  }
  // Prints the field's ValueText, not the VALUE as typed.
  std::cout << o.name << " := " << field->ValueText() << "\n";
  return 0;
}

// Every field with its kind, unit, range and default; --markdown writes the
// reference page docs/configuration.md.
int Fields(bool markdown) {
  // An empty folder is given and no file is read, so the defaults are listed.
  NoControllerFacts facts;
  RecordedKonfigMessages messages;
  TDlgkonfig k(fs::path(), facts, messages);
  if (markdown) {
    std::cout << KonfigFieldsMarkdown(k);
    return 0;
  }
  // Unlike show, this lists every field, marking the ones not persisted as "controller memory".
  for (const KonfigField* f : k.Fields()) {
    const KonfigFieldInfo info = FieldInfo(f->Name());
    std::cout << f->Name() << "\t" << FieldKindName(f->Kind()) << "\tunit=" << info.unit
              << "\trange=" << f->RangeText() << "\tdefault=" << f->DefaultText()
              << (f->Persisted() ? "" : "\tcontroller memory") << "\n";
  }
  return 0;
}

}  // namespace

// require_subcommand(1) makes exactly one of show, set or fields required. Each option struct
// lives in a shared_ptr captured by its callback. CLI11 writes the parsed values into it after
// this function has returned, and the callback reads them later.
void AddConfigCommand(CLI::App& app, Context& context) {
  auto* config = app.add_subcommand("config", "Machine configuration files (Tresmont.tcf)");
  config->require_subcommand(1);

  auto show = std::make_shared<ShowOptions>();
  auto* showCmd = config->add_subcommand(
      "show", "Print every field of a configuration file (default: the one in use in the data folder)");
  showCmd->add_option("FILE", show->file, "configuration file");
  showCmd->add_option("--data-dir", show->dataDir, "data folder holding Tresmont.gcf and Tresmont.tcf");
  showCmd->add_flag("--details", show->details, "also print kind, default and range of each field");
  showCmd->add_option("--switch", show->switches, "program switch that widens limits, e.g. TSEP or RPML");
  showCmd->callback([show, &context] { context.exitCode = Show(*show); });

  auto set = std::make_shared<SetOptions>();
  auto* setCmd = config->add_subcommand("set", "Change one field within its limits and save the file");
  setCmd->add_option("FILE", set->file, "configuration file (created with defaults when missing)")
      ->required();
  setCmd->add_option("NAME", set->name, "field name, e.g. szybkoscObrobki")->required();
  setCmd->add_option("VALUE", set->value, "new value; numbers with \".\" or \",\"")->required();
  setCmd->add_option("--switch", set->switches,
                     "program switch that widens limits, e.g. TSEP or RPML; give the machine's switches on "
                     "every call, as the file is saved with the limits in force");
  setCmd->callback([set, &context] { context.exitCode = Set(*set); });

  // add_flag binds to a bool that must outlive this function, hence the shared_ptr.
  auto markdown = std::make_shared<bool>(false);
  auto* fieldsCmd =
      config->add_subcommand("fields", "List every setting with its kind, unit, range and default");
  fieldsCmd->add_flag("--markdown", *markdown, "write the reference page (docs/configuration.md)");
  fieldsCmd->callback([markdown, &context] { context.exitCode = Fields(*markdown); });
}

}  // namespace tresmont::cli
