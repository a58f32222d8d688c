// The event journal: data lines, the text entry, the XML journal and what
// happens to an XML journal that does not read.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "LogFixture.h"
#include "logs/EventLogger.h"

namespace tresmont {
namespace {

using testing::ReadFile;

// Each case pairs raw data with the lines EventData must hold: breaks happen only at "\r" (a
// "\r\n" gives one break, a bare "\n" stays inside its line), each line is trimmed of spaces and
// tabs, two "\r" in a row keep an empty line between them, and empty input gives one empty line
// rather than none.
TEST(AppEvent, DataIsSplitAtCarriageReturnsAndTrimmed) {
  struct Case {
    const char* data;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb", {"a", "b"}},
      {"  speed 500 \t", {"speed 500"}},
      {"one line\nwith a line feed", {"one line\nwith a line feed"}},
      {"a\r\r b", {"a", "", "b"}},
      {"", {""}},
  };
  for (const auto& c : cases) {
    // A fresh event for each case, so lines from an earlier case cannot carry over into the
    // comparison.
    TAppEvent e;
    e.AddEventData(c.data);
    EXPECT_EQ(e.EventData(), c.lines) << c.data;
  }
}

TEST(EventLogger, TextEntryHasTimeTextAndIndentedDataLines) {
  testing::TempFolder dir;
  TEventLogger log(dir.file("Log_2024_05.txt"));
  // Sets the indent for data lines: each one is written after 12 spaces, as the expected text
  // below shows.
  log.EventDataIdent = 12;
  log.AppEvent().RegisterEvent(TEventType::LOG_EV_CUT_STOP, MakeLocalTime(2024, 5, 17, 8, 9, 10), "a\r\nb");
  // DumpEventToTXT is falsy on success, so ASSERT_FALSE stops the test at the first failed write.
  ASSERT_FALSE(log.DumpEventToTXT());
  // Clears the event so the second registered event starts with no data lines of its own.
  log.AppEvent().Clear();
  log.AppEvent().RegisterEvent(TEventType::LOG_EV_APP_STOP, MakeLocalTime(2024, 5, 17, 9, 0, 0));
  ASSERT_FALSE(log.DumpEventToTXT());
  // Both dumps go to the same file: the second entry is appended after the first, and every line
  // ends in "\r\n".
  EXPECT_EQ(ReadFile(log.LogFile),
            "2024-05-17 08:09:10 - Cutting stop.\r\n"
            "            a\r\n"
            "            b\r\n"
            "2024-05-17 09:00:00 - Closing the application.\r\n");
}

TEST(EventLogger, EventTextsComeFromTheLanguageWhenGiven) {
  TEventLogger english("x", testing::English());
  TEventLogger builtIn("x");
  for (int i = 0; i < kEventTypeCount; ++i) {
    const auto type = static_cast<TEventType>(i);
    EXPECT_EQ(builtIn.EventText(type), BuiltInEventText(type));
    // "error" is what the lookup gives for a key it lacks, so this checks that every event type
    // has a text in the English file; the message names the key.
    EXPECT_NE(english.EventText(type), "error") << EventTextKey(type);
  }
  // A lookup that answers "PL " plus the key wherever the English file knows that key; the check
  // below then shows the logger asks the lookup by key rather than using its built-in text.
  auto polishText = [](std::string_view s, std::string_view k) {
    return testing::EnglishTexts().dajTxt(s, k) == "error" ? "error" : std::string("PL ") + std::string(k);
  };
  EXPECT_EQ(TEventLogger("x", polishText).EventText(TEventType::LOG_EV_HOMING), "PL ev_str_homing");
}

// Records a non-fatal failure that names the path when the file does not parse, and still returns
// the document, which is then empty.
pugi::xml_document LoadXml(const std::filesystem::path& p) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_file(p.c_str())) << p;
  return doc;
}

TEST(EventLogger, XmlJournalGrowsOneEventAtATime) {
  testing::TempFolder dir;
  TEventLogger log(dir.file("Log_2024_05.xml"));
  const LocalTime at = MakeLocalTime(2024, 5, 17, 8, 9, 10);
  // A single "\r" in the data splits it into two data items, param_1 and param_2, checked below.
  log.AppEvent().RegisterEvent(TEventType::LOG_EV_APP_START, at, "version 1\rfile x");
  // The XML dump returns a result whose error field is falsy on success.
  ASSERT_FALSE(log.DumpEventToXML(at).error);
  {
    auto doc = LoadXml(log.LogFile);
    auto root = doc.document_element();
    EXPECT_STREQ(root.name(), "event_log");
    EXPECT_EQ(std::distance(root.children("event").begin(), root.children("event").end()), 1);
  }
  log.AppEvent().Clear();
  log.AppEvent().RegisterEvent(TEventType::LOG_EV_CUT_END_OF_JOB, at, "00:15:00");
  ASSERT_FALSE(log.DumpEventToXML(at).error);

  auto doc = LoadXml(log.LogFile);
  const std::string text = ReadFile(log.LogFile);
  // rfind with position 0 only matches at the start, so this checks that the file begins with the
  // XML declaration.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);
  auto events = doc.document_element().children("event");
  std::vector<pugi::xml_node> list(events.begin(), events.end());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_STREQ(list[0].child("time").text().as_string(), "2024-05-17 08:09:10");
  EXPECT_EQ(list[0].child("event_type_id").text().as_int(), 1);
  EXPECT_STREQ(list[0].child("event_msg").text().as_string(), "Launching the application.");
  std::vector<std::pair<std::string, std::string>> data;
  for (auto d : list[0].children("event_data"))
    data.emplace_back(d.attribute("name").value(), d.text().as_string());
  EXPECT_EQ(data, (std::vector<std::pair<std::string, std::string>>{{"param_1", "version 1"},
                                                                    {"param_2", "file x"}}));
  // The second event was appended to the same root, with id 6 and its single data item named
  // param_1.
  EXPECT_EQ(list[1].child("event_type_id").text().as_int(), 6);
  EXPECT_STREQ(list[1].child("event_data").attribute("name").value(), "param_1");
}

// A journal cut short at any byte, or something else in its place, is set
// aside whole under a dated name and a new journal begins.
TEST(EventLogger, UnreadableXmlJournalIsSetAsideAndANewOneBegun) {
  testing::TempFolder dir;
  const LocalTime at = MakeLocalTime(2024, 5, 17, 8, 9, 10);
  TEventLogger log(dir.file("Log_2024_05.xml"));
  log.AppEvent().RegisterEvent(TEventType::LOG_EV_APP_START, at, "a");
  ASSERT_FALSE(log.DumpEventToXML(at).error);
  const std::string whole = ReadFile(log.LogFile);

  std::vector<std::string> damaged;
  // Prefixes cut every 7 bytes; the bound keeps each one at least two bytes short of the whole
  // file, and cut 0 gives the empty case handled below.
  for (size_t cut = 0; cut < whole.size() - 1; cut += 7) damaged.push_back(whole.substr(0, cut));
  // The length argument keeps the embedded NUL bytes, which the plain C-string constructor would
  // stop at.
  damaged.push_back(std::string("\x7f"
                                "ELF\x02\x01\x01\0\0\0",
                                10) +
                    std::string(300, '\xff'));
  // Well-formed XML whose root is not event_log must be set aside as well.
  damaged.push_back("<?xml version=\"1.0\"?><other/>");
  for (const auto& bytes : damaged) {
    // Each variant gets its own folder, so set-aside files from different variants cannot collide.
    testing::TempFolder d;
    TEventLogger l(d.write("Log_2024_05.xml", bytes));
    l.AppEvent().RegisterEvent(TEventType::LOG_EV_APP_STOP, at);
    const auto result = l.DumpEventToXML(at);
    // An empty file only has to be written without error; whether it was set aside is not checked.
    if (bytes.empty()) {
      // An empty file: nothing lost either way.
      EXPECT_FALSE(result.error);
      continue;
    }
    ASSERT_FALSE(result.error);
    ASSERT_TRUE(result.setAside) << bytes.size();
    // The set-aside name is the journal's base name, "_damaged_", the event time with underscores,
    // then the extension.
    EXPECT_EQ(result.setAside->filename(), "Log_2024_05_damaged_2024_05_17_08_09_10.xml");
    EXPECT_EQ(ReadFile(*result.setAside), bytes);
    auto doc = LoadXml(l.LogFile);
    // The new journal starts with the event that triggered the dump, LOG_EV_APP_STOP, id 2.
    EXPECT_EQ(doc.document_element().child("event").child("event_type_id").text().as_int(), 2);
  }
}

}  // namespace
}  // namespace tresmont
