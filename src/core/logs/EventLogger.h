#pragma once
// The event journal: what the machine did, one entry per event, appended to
// the month's text journal and, when asked, to its XML journal.
//
// TAppEvent is the one event being reported; TEventLogger renders it and
// writes it to LogFile. The text journal is appended entry by entry (see
// AppendJournalEntry); the XML journal is read, extended and written back
// whole through a temporary file, so a crash leaves the old or the new file.
// An XML journal that does not parse is renamed aside with the date of the
// move and a new one begun; the caller records the move.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "controller/Controller.h"
#include "logs/LocalTime.h"

namespace tresmont {

enum class TEventType : int32_t {
  LOG_EV_APP_NULL = 0,
  LOG_EV_APP_START,
  LOG_EV_APP_STOP,
  LOG_EV_CUT_START,
  LOG_EV_CUT_STOP,
  LOG_EV_CUT_CONTINUE,
  LOG_EV_CUT_END_OF_JOB,
  LOG_EV_HOMING,
  LOG_EV_CUT_INT_BROKEN_WIRE,
  LOG_EV_CUT_INT_SAFETYSYS,
  LOG_EV_PRINTING,
  LOG_EV_REM_LAB,
  // A journal that could not be read was renamed aside and a new one begun.
  LOG_EV_JOURNAL_SET_ASIDE,
  _END_EVENT_TYPE_
};
inline constexpr int kEventTypeCount = static_cast<int>(TEventType::_END_EVENT_TYPE_);

// Built-in English text and language key (section "JobLogger") of a type.
std::string_view BuiltInEventText(TEventType type);
std::string_view EventTextKey(TEventType type);

class TAppEvent {
 public:
  void Clear();
  void ClearEventData() { FEventData.clear(); }
  void RegisterEvent(TEventType event, LocalTime now);
  void RegisterEvent(TEventType event, LocalTime now, std::string_view data);
  // Splits data at every carriage return; each piece, trimmed of blanks and
  // control characters, is one data line (empty pieces included).
  void AddEventData(std::string_view data);

  TEventType EventTypeId() const { return FEventTypeId; }
  LocalTime EventTime() const { return FEventTime; }
  const std::vector<std::string>& EventData() const { return FEventData; }

 private:
  TEventType FEventTypeId = TEventType::LOG_EV_APP_NULL;
  LocalTime FEventTime{};
  std::vector<std::string> FEventData;
};

struct XmlDumpResult {
  std::error_code error;
  // Where an unreadable journal was moved before a new one was begun.
  std::optional<std::filesystem::path> setAside;
};

class TEventLogger {
 public:
  // Without texts the built-in English event texts are used; with them the
  // texts of section "JobLogger".
  explicit TEventLogger(std::filesystem::path logFileName, TextLookup texts = {});

  std::filesystem::path LogFile;
  int32_t EventDataIdent = 4;
  TAppEvent& AppEvent() { return FAppEvent; }
  const TAppEvent& AppEvent() const { return FAppEvent; }

  std::string EventText(TEventType type) const;
  // The text journal's entry of the current event.
  std::string RenderText() const;
  std::error_code DumpEventToTXT();
  XmlDumpResult DumpEventToXML(LocalTime now);

 private:
  TAppEvent FAppEvent;
  std::vector<std::string> FEventStrings;
  bool FStringsFromList = false;
};

// An unreadable journal's new name: "Log_2024_05.xml" set aside on
// 2024-05-17 08:09:10 becomes "Log_2024_05_damaged_2024_05_17_08_09_10.xml".
std::filesystem::path SetAsideName(const std::filesystem::path& file, LocalTime now);

}  // namespace tresmont
