// tresmont-cli job save|list|show|sheet: barcode jobs in the data folder.
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Folders.h"
#include "app/RegularFile.h"
#include "app/Version.h"
#include "commands/CliTexts.h"
#include "commands/Commands.h"
#include "commands/KonfigInUse.h"
#include "config/LastPaths.h"
#include "config/konfig.h"
#include "logs/LocalTime.h"
#include "peripherals/BarCodeJob.h"
#include "peripherals/Ean13.h"
#include "peripherals/JobParameters.h"
#include "peripherals/JobRecall.h"
#include "peripherals/JobSheet.h"
#include "peripherals/JobStore.h"
#ifdef TRESMONT_WITH_PLOT
#include <QGuiApplication>

#include "plot/JobSheetPainter.h"
#endif

namespace tresmont::cli {

namespace {

namespace fs = std::filesystem;

// One instance is shared by all four job verbs; each verb reads only the fields its own options
// fill.
struct JobOptions {
  std::string data;
  std::string config;
  std::vector<std::string> files;
  std::string code;
  std::string out;
};

// `--data` wins; otherwise the program's data folder is derived from the command line and the
// shell folders in the environment.
fs::path JobDataFolder(const JobOptions& o) {
  return o.data.empty() ? DataFolder(CommandLine(), ShellFoldersFromEnvironment(ProcessEnvironment()))
                        : fs::path(o.data);
}

// Absolute, as the program stores the paths of open windows.
std::string Absolute(const std::string& file) {
  // If the path cannot be made absolute, the text is returned as given. Otherwise
  // `lexically_normal` drops `.` and `..` parts, so `a/../b.plt` becomes `<cwd>/b.plt`.
  std::error_code ec;
  const fs::path p = fs::absolute(file, ec);
  return ec ? file : p.lexically_normal().string();
}

// `EnsureFolder` returning a truthy value is treated as failure to create the folder, which gives
// exit code 3.
int Save(const JobOptions& o) {
  const fs::path dataDir = JobDataFolder(o);
  if (EnsureFolder(dataDir)) {
    std::cerr << "error: cannot create the data folder " << dataDir.string() << "\n";
    return 3;
  }
  // A `--config` given is stored as an absolute path. Otherwise the configuration named by the
  // data folder's last-paths file is used, or the folder's default one.
  const fs::path konfig = o.config.empty() ? KonfigInUse(dataDir) : fs::path(Absolute(o.config));
  std::vector<fs::path> projects;
  // Cut files are made absolute and kept in command-line order, which is their opening order.
  for (const std::string& f : o.files) projects.emplace_back(Absolute(f));
  const JobStoreResult r = StoreJob(dataDir, konfig, projects);
  // Exit codes are 0 with the new code printed, 1 when the code exists or none is free, and 3 when
  // the job file cannot be written.
  switch (r.status) {
    case JobStoreResult::Status::Written:
      std::cout << r.code << "\n";
      return 0;
    case JobStoreResult::Status::Exists:
      std::cerr << "error: Taki kod kreskowy już istnieje (" << r.path.string() << ")\n";
      return 1;
    case JobStoreResult::Status::NoFreeCode:
      std::cerr << "error: every barcode up to serial " << kLastJobSerial << " is taken\n";
      return 1;
    case JobStoreResult::Status::Failed:
      std::cerr << "error: cannot write " << r.path.string() << ": " << r.ec.message() << "\n";
      return 3;
  }
  // Reached only for a status value outside the four handled above.
  return 1;
}

// Each stored code is read in turn. A damaged or unreadable job file is reported on stderr, but
// listing goes on and the exit code stays 0.
int List(const JobOptions& o) {
  const fs::path dataDir = JobDataFolder(o);
  const CliTexts texts;
  for (const std::string& code : StoredJobCodes(dataDir)) {
    const fs::path path = JobFilePath(dataDir, code);
    const JobFileRead read = ReadJobFile(path);
    if (read.status == JobFileStatus::Read)
      std::cout << code << "\t" << read.job.title << "\n";
    else
      std::cerr << "error: " << JobFileErrorText(read, path, [&](auto s, auto k) { return texts.Text(s, k); })
                << "\n";
  }
  return 0;
}

// The job of a code given on the command line; nullopt with the exit code printed for.
std::optional<BarCodeJob> ReadJobOfCode(const JobOptions& o, const CliTexts& texts, int& exitCode) {
  // Only the length and the digits are checked here. The EAN-13 check digit is tested only by
  // `Sheet`, so `show` also accepts a code with a wrong check digit.
  if (!IsThirteenDigits(o.code)) {
    std::cerr << "error: a barcode is 13 digits: " << o.code << "\n";
    exitCode = 2;
    return std::nullopt;
  }
  const fs::path path = JobFilePath(JobDataFolder(o), o.code);
  const JobFileRead read = ReadJobFile(path);
  if (read.status != JobFileStatus::Read) {
    std::cerr << "error: " << JobFileErrorText(read, path, [&](auto s, auto k) { return texts.Text(s, k); })
              << "\n";
    // 3 when the file could not be read at all, and 1 for any other failure, such as no job under
    // that code or a damaged file.
    exitCode = read.status == JobFileStatus::Unreadable ? 3 : 1;
    return std::nullopt;
  }
  return read.job;
}

int Show(const JobOptions& o) {
  const CliTexts texts;
  int exitCode = 0;
  const auto job = ReadJobOfCode(o, texts, exitCode);
  if (!job) return exitCode;
  const cfgNaEtykiecie p =
      JobCuttingParameters(job->configFileName, [&](auto s, auto k) { return texts.Text(s, k); });
  std::cout << "code: " << o.code << "\n"
            << "file: " << JobFilePath(JobDataFolder(o), o.code).string() << "\n"
            << "title: " << job->title << "\n"
            << "configuration: " << job->configFileName << "\n";
  // Only the cutting parameter lines that are non-empty are printed, in this fixed order.
  for (const std::string* t : {&p.tryb, &p.szybkosc, &p.moc, &p.czasRozgrz, &p.pauza})
    if (!t->empty()) std::cout << "  " << *t << "\n";
  // Label lines are numbered from 1.
  for (std::size_t i = 0; i < job->label.size(); ++i)
    std::cout << "label " << i + 1 << ": " << job->label[i] << "\n";
  std::cout << "projects: " << job->projects.size() << "\n";
  for (const std::string& f : job->projects) std::cout << "  " << f << "\n";
  return 0;
}

int Sheet(const JobOptions& o) {
#ifdef TRESMONT_WITH_PLOT
  const CliTexts texts;
  int exitCode = 0;
  const auto job = ReadJobOfCode(o, texts, exitCode);
  if (!job) return exitCode;
  // The barcode is drawn as EAN-13, so a code with a wrong check digit is refused with exit code 1
  // even though its job file was read.
  if (!IsValidEan13(o.code)) {
    std::cerr << "error: " << o.code << " has a wrong check digit and cannot be printed as EAN-13\n";
    return 1;
  }
  const fs::path jobFile = JobFilePath(JobDataFolder(o), o.code);
  // Without `-o`, the PDF path is derived from the job file's path by `JobSheetPdfPath`.
  const fs::path pdf = o.out.empty() ? JobSheetPdfPath(jobFile) : fs::path(o.out);
  const cfgNaEtykiecie p =
      JobCuttingParameters(job->configFileName, [&](auto s, auto k) { return texts.Text(s, k); });
  // The sheet is stamped with the current wall-clock time.
  const JobSheet sheet = MakeJobSheet(o.code, *job, p, jobFile, FormatDateTime(SystemWallClock().Now()));
  // Qt paints without a display here.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // `QGuiApplication` keeps references to `argc` and `argv`, so both must stay alive, and `argv`
  // must point at writable text, until `app` is destroyed at the end of this block.
  int argc = 1;
  char name[] = "tresmont-cli";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  std::string error;
  if (!WriteJobSheetPdf(sheet, pdf, kApplicationTitle, error)) {
    std::cerr << "error: " << error << "\n";
    return 3;
  }
  std::cout << pdf.string() << "\n";
  return 0;
#else
  // Builds without `TRESMONT_WITH_PLOT` accept the verb but always fail with exit code 2.
  std::cerr << "error: this tresmont-cli was built without Qt and cannot draw job sheets\n";
  return 2;
#endif
}

}  // namespace

void AddJobCommand(CLI::App& app, Context& context) {
  auto* job = app.add_subcommand("job",
                                 "Barcode jobs: a configuration file and cut files stored under an EAN-13 "
                                 "code in the data folder (<code>.cod)");
  // Exactly one of `save`, `list`, `show` or `sheet` must follow `job`.
  job->require_subcommand(1);
  auto o = std::make_shared<JobOptions>();
  // Adds the same `--data` option to each verb. It captures `o` by reference, which holds because
  // it is called only within this function.
  auto dataOption = [&o](CLI::App* cmd) {
    cmd->add_option("--data", o->data, "data folder of the job files (default: the program's data folder)");
  };

  auto* save = job->add_subcommand(
      "save",
      "Store the configuration in use and the given cut files under the next free code; prints the code");
  save->add_option("FILES", o->files, "cut files, in opening order");
  save->add_option("-c,--config", o->config,
                   "configuration file (default: the one in use in the data folder)");
  dataOption(save);
  save->callback([&context, o] { context.exitCode = Save(*o); });

  auto* list = job->add_subcommand("list", "List the stored codes with their titles");
  dataOption(list);
  list->callback([&context, o] { context.exitCode = List(*o); });

  auto* show = job->add_subcommand("show",
                                   "Print a stored job: title, configuration and its cutting "
                                   "parameters, label lines, cut files. Exit code 1 when there is no "
                                   "such job or its file is damaged");
  show->add_option("CODE", o->code, "13-digit code")->required();
  dataOption(show);
  show->callback([&context, o] { context.exitCode = Show(*o); });

  auto* sheet = job->add_subcommand("sheet", "Write a stored job's sheet with its barcode as PDF");
  sheet->add_option("CODE", o->code, "13-digit code")->required();
  sheet->add_option("-o,--output", o->out, "PDF file (default: the job file with the extension .pdf)");
  dataOption(sheet);
  sheet->callback([&context, o] { context.exitCode = Sheet(*o); });
}

}  // namespace tresmont::cli
