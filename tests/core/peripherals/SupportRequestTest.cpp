// The support request page: its values, and hostile values kept inert.
#include <gtest/gtest.h>

#include "../app/TempFolder.h"
#include "../config/KonfigTestSupport.h"
#include "peripherals/SupportRequest.h"

namespace tresmont {
namespace {

std::size_t CountOf(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  // The search restarts one character after each hit, so overlapping matches are counted.
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(SupportRequest, MachineValuesAndAttachments) {
  SupportMachine m;
  m.info0 = "QuorVant";
  m.info1 = "KSX-2";
  m.info2 = "2019-03";
  m.info_time = 125;
  m.info_ilpl = 42;
  m.LimitX = 2540;
  m.LimitY = 1270;
  m.FrameSpacing = 2413;
  const SupportRequestData d =
      MakeSupportRequestData("3.8.0 [2026-12-01 10:00:00]", "Debian GNU/Linux 12", m, 1,
                             {"/data/Tresmont.tcf", "/cut/front.plt", "/cut/back.dxf"});
  // 125 minutes become "2 h 5 min.". With unit 1, 2540 / 25.4 = 100.0, 1270 / 25.4 = 50.0 and 2413
  // / 25.4 = 95.0 inches.
  EXPECT_EQ(d.ploterWorkingTime, "2 h 5 min.");
  EXPECT_EQ(d.ploterWorkingArea, "100.0x50.0 in");
  EXPECT_EQ(d.ploterWidth, "95.0 in");
  const std::string page = SupportRequestPage(d);
  EXPECT_NE(page.find("action=\"https://"), std::string::npos);
  EXPECT_EQ(page.find("No communication"), std::string::npos);
  for (const char* entry : {"name=\"atach0\" value=\"Tresmont.tcf\"", "name=\"atach1\" value=\"front.plt\"",
                            "name=\"atach2\" value=\"back.dxf\""})
    EXPECT_NE(page.find(entry), std::string::npos) << entry;
  // Attachments are numbered from atach0 in the order given, and only the file name is shown.
  EXPECT_EQ(page.find("atach3"), std::string::npos);
  EXPECT_EQ(page.find("/cut/"), std::string::npos) << "names only, no folders";
  EXPECT_NE(page.find("name=\"ploterWorkingTime\" size=\"30\" readonly value=\"2 h 5 min.\""),
            std::string::npos);
}

TEST(SupportRequest, WithoutControllerEveryMachineValueSaysNoData) {
  const std::string page = SupportRequestPage(MakeSupportRequestData("3.8.0", "Linux", std::nullopt, 0, {}));
  EXPECT_NE(page.find("No communication, no data! Please connect ploter and try again"), std::string::npos);
  // With no machine data, seven fields show the no-data value and a notice about the missing
  // connection appears.
  EXPECT_EQ(CountOf(page, "value=\"!!! no data !!!\""), 7u);
}

TEST(SupportRequest, HostileValuesStayInert) {
  const std::string hostile = "\"><script>alert('x')</script><img src=x onerror=alert(1)>&";
  SupportMachine m;
  m.info0 = hostile;
  m.info1 = "</textarea><form action=http://evil>";
  m.info2 = "' onfocus='alert(2)";
  const SupportRequestData d = MakeSupportRequestData(hostile, hostile, m, 0, {"/cut/" + hostile + ".plt"});
  const std::string page = SupportRequestPage(d);
  // Only the page's own two script blocks, its own form and no injected attributes.
  EXPECT_EQ(CountOf(page, "<script"), 2u);
  EXPECT_EQ(CountOf(page, "<form"), 1u);
  EXPECT_EQ(CountOf(page, "<img"), 0u);
  EXPECT_EQ(CountOf(page, "onerror="), CountOf(page, "&lt;img src=x onerror="));
  EXPECT_EQ(page.find("' onfocus='"), std::string::npos);
  EXPECT_NE(page.find("&quot;&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"), std::string::npos);
  EXPECT_EQ(CountOf(page, "http://"), CountOf(page, "action=http://evil&gt;"))
      << "the form itself posts over https only";
  // HtmlEscape replaces each of &, <, >, " and ' with its entity.
  EXPECT_EQ(HtmlEscape("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
}

TEST(SupportRequest, PageIsWrittenWholeIntoTheGivenFolder) {
  testing::TempFolder data;
  std::filesystem::path page;
  // WriteSupportRequestPage returns a falsy value on success and sets the output path to
  // SupportRequest.html in the given folder.
  ASSERT_FALSE(
      WriteSupportRequestPage(data.path(), MakeSupportRequestData("v", "os", std::nullopt, 0, {}), page));
  EXPECT_EQ(page, data.path() / "SupportRequest.html");
  EXPECT_EQ(testing::ReadAll(page).rfind("<!DOCTYPE html>", 0), 0u);
}

}  // namespace
}  // namespace tresmont
