/*
 * Turns the current TAppEvent into journal entries. A fixed table gives each event type its
 * built-in English text and language key, and TEventLogger may replace those texts with looked-up
 * ones at construction. RenderText builds the text entry that DumpEventToTXT appends.
 * DumpEventToXML loads the whole XML journal, sets an unreadable one aside, adds one event element
 * and rewrites the file. Callers fill AppEvent first, then dump.
 */
#include "logs/EventLogger.h"

#include <array>
#include <sstream>

#include <pugixml.hpp>

#include "app/AtomicFile.h"
#include "logs/JournalFile.h"

namespace tresmont {

namespace fs = std::filesystem;

namespace {
struct EventTypeText {
  std::string_view text;
  std::string_view key;
};
// Indexed by the enum's value, so the entries must stay in the enum's order; the array's size is
// tied to kEventTypeCount.
constexpr std::array<EventTypeText, kEventTypeCount> kEventTexts{{
    {"Unknown event.", "ev_str_unknown"},
    {"Launching the application.", "ev_str_app_start"},
    {"Closing the application.", "ev_str_app_stop"},
    {"Start cutting.", "ev_str_start_cut"},
    {"Cutting stop.", "ev_str_stop_cut"},
    {"Continue cutting.", "ev_str_cut_continue"},
    {"End of cutting.", "ev_str_end_of_job"},
    {"Machine homing.", "ev_str_homing"},
    {"Cutting interruption: BROKEN WIRE.", "ev_str_int_broken_wire"},
    {"Cutting interruption: SAFETY SYSTEM.", "ev_str_int_safetysys"},
    {"Printing the label.", "ev_str_funnel_roofs_printing"},
    {"Removing a label from the queue.", "ev_str_funnel_roofs_remove_label"},
    {"Damaged journal set aside.", "ev_str_journal_set_aside"},
}};

const EventTypeText& Entry(TEventType type) {
  const auto i = static_cast<size_t>(type);
  // Any value outside the table, including a negative one turned into a huge size_t, falls back to
  // entry 0, "Unknown event.".
  return kEventTexts[i < kEventTexts.size() ? i : 0];
}

bool IsTrimmed(unsigned char c) {
  // Covers space and every control byte below it. The unsigned char cast keeps bytes of 0x80 and
  // above, such as UTF-8 sequences, from counting as trimmed.
  return c <= ' ';
}
}  // namespace

std::string_view BuiltInEventText(TEventType type) {
  return Entry(type).text;
}
std::string_view EventTextKey(TEventType type) {
  return Entry(type).key;
}

void TAppEvent::Clear() {
  FEventTypeId = TEventType::LOG_EV_APP_NULL;
  FEventTime = LocalTime{};
  FEventData.clear();
}

void TAppEvent::RegisterEvent(TEventType event, LocalTime now) {
  FEventTypeId = event;
  FEventTime = now;
}

void TAppEvent::RegisterEvent(TEventType event, LocalTime now, std::string_view data) {
  RegisterEvent(event, now);
  AddEventData(data);
}

void TAppEvent::AddEventData(std::string_view data) {
  size_t start = 0;
  // "a\r\n  b\r" gives "a", then "b" (the line feed is trimmed), then a final empty line; empty
  // data still adds one empty line.
  while (true) {
    const size_t cr = data.find('\r', start);
    std::string_view piece =
        data.substr(start, cr == std::string_view::npos ? std::string_view::npos : cr - start);
    while (!piece.empty() && IsTrimmed(static_cast<unsigned char>(piece.front()))) piece.remove_prefix(1);
    while (!piece.empty() && IsTrimmed(static_cast<unsigned char>(piece.back()))) piece.remove_suffix(1);
    FEventData.emplace_back(piece);
    if (cr == std::string_view::npos) break;
    start = cr + 1;
  }
}

TEventLogger::TEventLogger(fs::path logFileName, TextLookup texts) : LogFile(std::move(logFileName)) {
  if (!texts) return;
  FStringsFromList = true;
  // One text per type, in enum order, so FEventStrings[i] belongs to type i.
  for (int i = 0; i < kEventTypeCount; ++i)
    FEventStrings.push_back(texts("JobLogger", EventTextKey(static_cast<TEventType>(i))));
}

std::string TEventLogger::EventText(TEventType type) const {
  const auto i = static_cast<size_t>(type);
  if (FStringsFromList && i < FEventStrings.size()) return FEventStrings[i];
  return std::string(BuiltInEventText(type));
}

std::string TEventLogger::RenderText() const {
  std::string text =
      FormatDateTime(FAppEvent.EventTime()) + " - " + EventText(FAppEvent.EventTypeId()) + "\r\n";
  // A negative EventDataIdent counts as no indent; each data line goes on its own CRLF-ended line
  // under the "time - text" heading.
  const std::string indent(size_t(std::max(0, EventDataIdent)), ' ');
  for (const auto& line : FAppEvent.EventData()) text += indent + line + "\r\n";
  return text;
}

std::error_code TEventLogger::DumpEventToTXT() {
  return AppendJournalEntry(LogFile, RenderText());
}

fs::path SetAsideName(const fs::path& file, LocalTime now) {
  return file.parent_path() /
         (file.stem().string() + "_damaged_" + FormatCompact(now, '_') + file.extension().string());
}

XmlDumpResult TEventLogger::DumpEventToXML(LocalTime now) {
  XmlDumpResult result;
  pugi::xml_document doc;
  std::error_code ec;
  if (fs::exists(LogFile, ec)) {
    const auto loaded = doc.load_file(LogFile.c_str());
    // A journal that fails to parse, or whose root is not event_log, is renamed aside. If the
    // rename fails, nothing is written and the error is returned, so the old file is never
    // overwritten.
    if (!loaded || std::string_view(doc.document_element().name()) != "event_log") {
      const fs::path aside = SetAsideName(LogFile, now);
      fs::rename(LogFile, aside, ec);
      if (ec) {
        result.error = ec;
        return result;
      }
      result.setAside = aside;
      // Starts from an empty document so the new journal holds only this event.
      doc.reset();
    }
  }
  pugi::xml_node root = doc.document_element();
  if (!root) root = doc.append_child("event_log");
  // pugixml's default parsing drops the declaration of a loaded file, so prepending leaves the
  // saved journal with exactly one.
  auto decl = doc.prepend_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  auto event = root.append_child("event");
  event.append_child("time").text() = FormatDateTime(FAppEvent.EventTime()).c_str();
  event.append_child("event_type_id").text() = static_cast<int>(FAppEvent.EventTypeId());
  event.append_child("event_msg").text() = EventText(FAppEvent.EventTypeId()).c_str();
  int index = 0;
  for (const auto& line : FAppEvent.EventData()) {
    auto param = event.append_child("event_data");
    // Data lines are named param_1, param_2 and so on, in order.
    param.append_attribute("name") = ("param_" + std::to_string(++index)).c_str();
    param.text() = line.c_str();
  }
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  // The whole journal is rewritten, so each dump costs time in proportion to the journal's size.
  result.error = WriteFileAtomically(LogFile, out.str());
  return result;
}

}  // namespace tresmont
