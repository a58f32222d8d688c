#pragma once
// Appending to a journal without ever leaving a torn entry: each entry goes
// to the file in one write; a write that fails part-way (a full disk) is cut
// back to the old end, and an entry never starts on the tail of an earlier
// entry that a crash left without its line end.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tresmont {

// Appends entry (which ends with its own line end) to file, creating it when
// missing, and flushes it to the disk.
std::error_code AppendJournalEntry(const std::filesystem::path& file, std::string_view entry);

// The whole file as bytes; an error when it cannot be opened or is not a
// regular file. At most maxBytes are read (the tail when longer).
struct JournalText {
  std::string text;
  bool truncated = false;  // only the last maxBytes were read
  std::error_code error;
};
JournalText ReadJournalText(const std::filesystem::path& file, std::size_t maxBytes = 64u << 20);

// The names of the regular files in folder, sorted, so that the order never
// depends on how the file system lists them. Empty when the folder cannot
// be read.
std::vector<std::string> SortedFileNames(const std::filesystem::path& folder);

}  // namespace tresmont
