// The management window's state and the cutting parameters it shows.
#include <gtest/gtest.h>

#include <map>

#include "../app/TempFolder.h"
#include "peripherals/BarCodeDlg.h"
#include "peripherals/JobParameters.h"
#include "peripherals/JobSheet.h"
#include "peripherals/JobStore.h"

namespace tresmont {
namespace {

using testing::TempFolder;

// The captions of the configuration window, as the language file has them.
std::string EnglishCaption(std::string_view section, std::string_view key) {
  // Lookups use only the key, so the section is ignored whenever a key is found. std::less<> lets
  // find take the string_view without building a std::string.
  static const std::map<std::string, std::string, std::less<>> texts = {
      {"Mode.caption", "Work &mode"},
      {"Labelspeed.caption", "Cutting speed"},
      {"Labelpower.caption", "Work power"},
      {"Labelstarttime.caption", "Heat-up time"},
      {"Labelpauza.caption", "Pause in a corner"},
      {"naMinute", "/min"},
      {"mode.2D", "Cutting"},
      {"mode.Toczenie", "Turning"},
      {"BrakPlikuDoUsuniecia", "There is no file to delete"},
  };
  auto it = texts.find(key);
  // An unknown key comes back as "section/key", so a missing caption is visible in the expected
  // text.
  return it == texts.end() ? std::string(section) + "/" + std::string(key) : it->second;
}

TEST(JobCuttingParameters, TextsFollowTheFilesUnitAndMode) {
  struct Case {
    const char* konfig;
    cfgNaEtykiecie expected;
  };
  // The unit follows radiounit. Unit 0 prints mm with one decimal. Unit 1 divides by 25.4 (2540 →
  // 100.00 in/min). Unit 2 divides by 304.8 (3048 → 10.000 ft/min). Keys absent from the file
  // leave the value empty between label and unit.
  const Case cases[] = {
      {"work_power := 3500\r\nCzasRozgrzewania := 2000\r\nPauza_w_kacie := 200\r\nszybkoscObrobki := 1000\r\n"
       "radiounit := 0\r\nMode := 0\r\n",
       {"Work mode: Cutting", "Cutting speed: 1000.0 [mm/min]", "Work power: 3500 [A]",
        "Heat-up time: 2000 [ms]", "Pause in a corner: 200 [ms]"}},
      {"szybkoscObrobki := 2540\r\nradiounit := 1\r\nMode := 3\r\n",
       {"Work mode: Turning", "Cutting speed: 100.00 [in/min]", "Work power:  [A]", "Heat-up time:  [ms]",
        "Pause in a corner:  [ms]"}},
      {"szybkoscObrobki := 3048\r\nradiounit := 2\r\nMode := 9\r\n",  // no such mode
       {"Work mode: ", "Cutting speed: 10.000 [ft/min]", "Work power:  [A]", "Heat-up time:  [ms]",
        "Pause in a corner:  [ms]"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(JobCuttingParametersOfText(c.konfig, EnglishCaption), c.expected) << c.konfig;
  TempFolder none;
  // A configuration file that does not exist gives an all-empty label set.
  EXPECT_EQ(JobCuttingParameters(none.file("missing.tcf"), EnglishCaption), cfgNaEtykiecie{});
}

TEST(TfBarCodDlg, ShowsSelectsEditsSavesAndDeletes) {
  TempFolder data;
  const auto konfig = data.write("m.tcf", "szybkoscObrobki := 1200\r\nMode := 0\r\n");
  // The first stored job gets serial 1 and the second serial 2; each code ends in its check digit.
  ASSERT_EQ(StoreJob(data.path(), konfig, {"/a.plt", "/b.plt"}).code, "5900000000015");
  ASSERT_EQ(StoreJob(data.path(), konfig, {}).code, "5900000000022");

  TfBarCodDlg dlg(data.path(), EnglishCaption);
  dlg.kodDoWyszukania = "5900000000022";
  // FormShow selects the code in kodDoWyszukania. std::nullopt means it has no message to show.
  EXPECT_EQ(dlg.FormShow(), std::nullopt);
  EXPECT_EQ(dlg.codes(), (std::vector<std::string>{"5900000000015", "5900000000022"}));
  EXPECT_EQ(dlg.selectedCode(), "5900000000022");
  EXPECT_EQ(dlg.aktualnyPlik, (data.path() / "5900000000022.cod").string());
  // A full EAN-13 bar pattern is 95 modules wide.
  EXPECT_EQ(dlg.kodKreskowyZerojedynkowo.size(), 95u);
  EXPECT_EQ(dlg.cfgOnLabel.szybkosc, "Cutting speed: 1200.0 [mm/min]");
  // Saving stays disabled until something is edited.
  EXPECT_FALSE(dlg.saveEnabled());

  // Clicking row 0 selects the first code and loads its job.
  dlg.lbKodyKreskoweClick(0);
  EXPECT_EQ(dlg.job().projects, (std::vector<std::string>{"/a.plt", "/b.plt"}));
  dlg.SetTitle("Cornice");
  EXPECT_TRUE(dlg.saveEnabled());
  // The stored label line is cut to 27 characters, giving "a label line longer than tw".
  dlg.SetLabelLine(0, "a label line longer than twenty-seven characters");
  dlg.RemoveProject(0);
  // Save returns a falsy value on success and disables saving again.
  ASSERT_FALSE(dlg.Save());
  EXPECT_FALSE(dlg.saveEnabled());
  // Selecting the row again reloads the job from disk, so the checks below see what Save wrote.
  dlg.lbKodyKreskoweClick(0);
  EXPECT_EQ(dlg.job().title, "Cornice");
  EXPECT_EQ(dlg.job().label[0], "a label line longer than tw");
  EXPECT_EQ(dlg.job().projects, std::vector<std::string>{"/b.plt"});

  const JobSheet sheet = MakeJobSheet(dlg.selectedCode(), dlg.job(), dlg.cfgOnLabel, dlg.aktualnyPlik, "now");
  EXPECT_EQ(sheet.pProjectsCont, "Number of PLT/DXF projects : 1");
  // The PDF path is the job file's path with .pdf in place of .cod.
  EXPECT_EQ(JobSheetPdfPath(dlg.aktualnyPlik), data.path() / "5900000000015.pdf");

  // Deleting: the list is filled again; a file gone meanwhile is reported.
  EXPECT_EQ(dlg.Delete(), std::nullopt);
  // After a delete the list is filled again without that code, and nothing stays selected.
  EXPECT_EQ(dlg.codes(), std::vector<std::string>{"5900000000022"});
  EXPECT_FALSE(dlg.codeSelected());
  dlg.lbKodyKreskoweClick(0);
  std::filesystem::remove(data.path() / "5900000000022.cod");
  // If the file is already gone, the message is the caption, then "\n\r", then the missing path.
  EXPECT_EQ(dlg.Delete(), "There is no file to delete\n\r" + (data.path() / "5900000000022.cod").string());
}

}  // namespace
}  // namespace tresmont
