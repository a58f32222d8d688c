/*
 * Checks how LoadAppConfig layers its settings: built-in defaults first, then Tresmont.ini from
 * the shared folder (or from the program folder when there is no shared folder), then key='value'
 * command-line parameters. Command-line values that cannot be converted are listed in Rejected
 * instead of being applied. The same tests cover the helpers the loader uses: boolean words, the
 * data folder and EnsureFolder, and how XDG environment variables map onto ShellFolders. Each test
 * builds its own fake install in a temporary folder through Machine.
 */
#include "app/AppConfig.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TempFolder.h"
#include "app/IniFile.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;

// Creates the program folder but not the shared folder, so each test chooses whether the shared
// folder exists and therefore which folder supplies the settings file.
struct Machine {
  testing::TempFolder root;
  fs::path program = root.path() / "opt";
  ShellFolders shell{root.path() / "local", root.path() / "common", root.path() / "docs"};
  fs::path shared = shell.commonAppData / "Quorvant" / "Tresmont";
  Machine() { fs::create_directories(program); }
};

// With an empty command line and an empty shared folder, every value is a default, and the
// settings file is expected inside the shared folder.
TEST(AppConfig, DefaultsFollowTheSharedFolder) {
  Machine m;
  fs::create_directories(m.shared);
  const auto cfg = LoadAppConfig({}, m.shell, m.program);
  EXPECT_EQ(cfg.AppDir, m.program);
  EXPECT_EQ(cfg.AppDataDir, m.shared);
  EXPECT_EQ(cfg.LogsDir, m.shared / "Logs");
  EXPECT_EQ(cfg.LogRetention, 92);
  EXPECT_EQ(cfg.MaxPoints, 20'000'000u);
  EXPECT_EQ(cfg.MaxGridCells, 100'000'000u);
  EXPECT_TRUE(cfg.EnableWorkFolderMonitor);
  EXPECT_EQ(cfg.WorkFolder, m.shell.commonDocuments / "Quorvant" / "Tresmont" / "Data");
  EXPECT_EQ(cfg.DxfExportDir, m.shell.commonDocuments / "Quorvant" / "Tresmont" / "Data" / "Dxf");
  EXPECT_EQ(cfg.DadoRozPrgDir, m.shell.commonDocuments / "BPS-GMBH" / "DadoROZ" / "Data");
  EXPECT_EQ(SettingsFileName(m.shell, m.program), m.shared / "Tresmont.ini");
}

// The shared folder is never created here, so the program folder supplies both the settings file
// and the base for Logs.
TEST(AppConfig, WithoutSharedFolderTheProgramFolderServes) {
  Machine m;
  m.root.write("opt/Tresmont.ini", "[Config]\nLogRetention=30\n");
  const auto cfg = LoadAppConfig({}, m.shell, m.program);
  EXPECT_EQ(cfg.AppDataDir, m.program);
  EXPECT_EQ(cfg.LogsDir, m.program / "Logs");
  EXPECT_EQ(cfg.LogRetention, 30);
}

// Section names match in any letter case ("[config]"), CRLF line ends and spaces around "=" are
// accepted, and "0x10" is read as hexadecimal 16. Backslashes in paths stay literal, whether a
// Windows drive path or a UNC path.
TEST(AppConfig, SettingsFileOverridesDefaultsAndKeepsBackslashes) {
  Machine m;
  fs::create_directories(m.shared);
  m.root.write("common/Quorvant/Tresmont/Tresmont.ini",
               "; installed by hand\r\n"
               "[config]\r\n"
               "LogsDir = E:\\L\r\n"
               "LogRetention=0x10\r\n"
               "MaxPoints=5000\r\n"
               "MaxGridCells=2000000\r\n"
               "[Work Folder Monitor]\r\n"
               "Enabled=0\r\n"
               "WorkFolder=\\\\server\\share\\in\r\n"
               "[File Import]\r\n"
               "DxfExportDir=/srv/dxf\r\n");
  const auto cfg = LoadAppConfig({}, m.shell, m.program);
  EXPECT_EQ(cfg.LogsDir, fs::path("E:\\L"));
  EXPECT_EQ(cfg.AppDataDir, m.shared);  // untouched by LogsDir
  EXPECT_EQ(cfg.LogRetention, 16);
  EXPECT_EQ(cfg.MaxPoints, 5000u);
  EXPECT_EQ(cfg.MaxGridCells, 2'000'000u);
  EXPECT_FALSE(cfg.EnableWorkFolderMonitor);
  EXPECT_EQ(cfg.WorkFolder, fs::path("\\\\server\\share\\in"));
  EXPECT_EQ(cfg.DxfExportDir, fs::path("/srv/dxf"));
}

TEST(AppConfig, BadSettingsFilesLeaveDefaults) {
  const std::string bad[] = {
      "",
      "LogRetention=5\nEnabled=0\n",                                        // no sections
      "[Config]\nLogRetention=many\n[Work Folder Monitor]\nEnabled=yes\n",  // not integers
      std::string("\0\xff\xfe[Config\x01\nLogRe\0tention=1\n", 28),
      std::string(200000, 'x'),
  };
  // A fresh Machine on each pass keeps one bad file from affecting the next. Every case must give
  // LogRetention 92, the monitor switched on and Logs under the shared folder.
  for (const auto& text : bad) {
    Machine m;
    fs::create_directories(m.shared);
    m.root.write("common/Quorvant/Tresmont/Tresmont.ini", text);
    const auto cfg = LoadAppConfig({}, m.shell, m.program);
    EXPECT_EQ(cfg.LogRetention, 92);
    EXPECT_TRUE(cfg.EnableWorkFolderMonitor);
    EXPECT_EQ(cfg.LogsDir, m.shared / "Logs");
  }
  // A pipe in the file's place is never waited on.
  Machine m;
  fs::create_directories(m.shared);
  // Opening a FIFO for reading blocks until a writer appears, so this test would hang if the
  // loader tried to read it.
  ASSERT_EQ(::mkfifo((m.shared / "Tresmont.ini").c_str(), 0600), 0);
  EXPECT_EQ(LoadAppConfig({}, m.shell, m.program).LogRetention, 92);
}

// The key "logsdir" matches in any letter case, CommonAppDataDir sets AppDataDir, and 3000000000
// only fits because MaxGridCells is wider than a signed 32-bit integer.
TEST(AppConfig, CommandLineOverridesTheFile) {
  Machine m;
  fs::create_directories(m.shared);
  m.root.write("common/Quorvant/Tresmont/Tresmont.ini", "[Config]\nLogsDir=E:\\L\nLogRetention=10\n");
  const CommandLine cmd({"logsdir='/var/log/t'", "LogRetention='45'", "EnableWorkFolderMonitor='False'",
                         "CommonAppDataDir='/srv/t'", "DadoRozPrgDir='/d'", "DxfExportDir='/x'",
                         "MaxPoints='1000'", "MaxGridCells='3000000000'"});
  const auto cfg = LoadAppConfig(cmd, m.shell, m.program);
  EXPECT_EQ(cfg.LogsDir, fs::path("/var/log/t"));
  EXPECT_EQ(cfg.LogRetention, 45);
  EXPECT_FALSE(cfg.EnableWorkFolderMonitor);
  EXPECT_EQ(cfg.AppDataDir, fs::path("/srv/t"));
  EXPECT_EQ(cfg.DadoRozPrgDir, fs::path("/d"));
  EXPECT_EQ(cfg.DxfExportDir, fs::path("/x"));
  EXPECT_EQ(cfg.MaxPoints, 1000u);
  EXPECT_EQ(cfg.MaxGridCells, 3'000'000'000u);
  // EnableWorkFolderMonitor does not also set the work folder.
  EXPECT_EQ(cfg.WorkFolder, m.shell.commonDocuments / "Quorvant" / "Tresmont" / "Data");
  EXPECT_TRUE(cfg.Rejected.empty());
}

// Each of the four values fails in its own way: a word where a number belongs, a word that is not
// boolean, zero, and a negative number. Each one leaves the default in place and adds one entry to
// Rejected, and that entry quotes the bad value.
TEST(AppConfig, UnconvertibleCommandLineValuesKeepEarlierValueAndAreReported) {
  Machine m;
  const auto cfg = LoadAppConfig(CommandLine({"LogRetention='ninety'", "EnableWorkFolderMonitor='maybe'",
                                              "MaxPoints='0'", "MaxGridCells='-5'"}),
                                 m.shell, m.program);
  EXPECT_EQ(cfg.LogRetention, 92);
  EXPECT_TRUE(cfg.EnableWorkFolderMonitor);
  EXPECT_EQ(cfg.MaxPoints, 20'000'000u);
  EXPECT_EQ(cfg.MaxGridCells, 100'000'000u);
  ASSERT_EQ(cfg.Rejected.size(), 4u);
  EXPECT_NE(cfg.Rejected[0].find("ninety"), std::string::npos);
}

// Any integer counts, and a non-zero one such as -3 means true. "TRUE" and "false" match in any
// letter case, while "yes" and the empty string give no value.
TEST(AppConfig, BooleanWords) {
  struct Case {
    const char* text;
    std::optional<bool> value;
  } cases[] = {{"0", false},     {"1", true},           {"-3", true},      {"TRUE", true},
               {"false", false}, {"yes", std::nullopt}, {"", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ParseBooleanWord(c.text), c.value) << c.text;
}

// EnsureFolder reports failure by returning true: it returns false after creating a three-level
// nested path, and true when a plain file sits where a folder is needed.
TEST(AppConfig, DataFolderIsDataDirSettingOrLocalApplicationData) {
  Machine m;
  EXPECT_EQ(DataFolder({}, m.shell), m.shell.localAppData / "Quorvant" / "Tresmont");
  EXPECT_EQ(DataFolder(CommandLine({"dataDir='/srv/data'"}), m.shell), fs::path("/srv/data"));
  const auto nested = m.root.path() / "a" / "b" / "c";
  EXPECT_FALSE(EnsureFolder(nested));
  EXPECT_TRUE(fs::is_directory(nested));
  const auto file = m.root.write("plain", "x");
  EXPECT_TRUE(EnsureFolder(file / "sub"));  // a file in the way cannot become a folder
}

// With only HOME set, the paths fall back to HOME/.local/share, /etc/xdg and HOME/Documents.
// XDG_CONFIG_DIRS is a colon-separated list, and only its first entry ("/etc/site") becomes
// commonAppData.
TEST(AppConfig, LinuxShellFolders) {
  auto env = [](std::map<std::string, std::string> vars) -> EnvironmentLookup {
    return [vars](const char* n) -> std::optional<std::string> {
      auto it = vars.find(n);
      if (it == vars.end()) return std::nullopt;
      return it->second;
    };
  };
  const auto defaults = ShellFoldersFromEnvironment(env({{"HOME", "/home/op"}}));
  EXPECT_EQ(defaults.localAppData, fs::path("/home/op/.local/share"));
  EXPECT_EQ(defaults.commonAppData, fs::path("/etc/xdg"));
  EXPECT_EQ(defaults.commonDocuments, fs::path("/home/op/Documents"));
  const auto set = ShellFoldersFromEnvironment(env({{"HOME", "/home/op"},
                                                    {"XDG_DATA_HOME", "/d"},
                                                    {"XDG_CONFIG_DIRS", "/etc/site:/etc/xdg"},
                                                    {"XDG_DOCUMENTS_DIR", "/docs"}}));
  EXPECT_EQ(set.localAppData, fs::path("/d"));
  EXPECT_EQ(set.commonAppData, fs::path("/etc/site"));
  EXPECT_EQ(set.commonDocuments, fs::path("/docs"));
}

}  // namespace
}  // namespace tresmont
