#pragma once
// Reads a program file command by command through a fixed buffer, so a
// program of any size streams without being loaded whole. Each command's
// length comes from its first byte (the stream length table) or, for a
// composite move, from its records.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <vector>

#include "controller/StreamLengths.h"

namespace tresmont {

class ProgramReader {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;
  // More than the longest command the splitter accepts (a composite move of
  // sixteen records), so a command is never cut by the end of the buffer.
  static constexpr std::size_t kLookahead = 128;

  enum class Status {
    Command,    // bytes holds the next command
    End,        // the whole file was read
    Corrupt,    // the first byte is no command, or the file ends inside one
    ReadError,  // the file could not be read, or it ended before (or went on
                //   after) the size it had when it was opened
  };
  struct Next {
    Status status = Status::End;
    std::span<const uint8_t> bytes;  // valid until the next Read
    int64_t offset = 0;              // of the command (or of the offending byte)
    uint8_t firstByte = 0;
  };

  ProgramReader() = default;
  ~ProgramReader() { Close(); }
  ProgramReader(const ProgramReader&) = delete;
  ProgramReader& operator=(const ProgramReader&) = delete;

  // Opens the file from its start; false when it cannot be opened.
  bool Open(const std::filesystem::path& file);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

  // Size of the file when it was opened, and the bytes handed out so far.
  int64_t Size() const { return size_; }
  int64_t Position() const { return position_; }
  // Every byte has been handed out (or the file is not open).
  bool AtEnd();

  Next Read(const StreamLengthTable& lengths);

 private:
  // Keeps at least kLookahead bytes buffered unless the file ends first.
  bool Fill();

  std::FILE* file_ = nullptr;
  std::vector<uint8_t> buffer_;
  std::size_t begin_ = 0, end_ = 0;
  bool eof_ = false, failed_ = false;
  int64_t size_ = 0, position_ = 0;
  int64_t read_ = 0;  // bytes taken from the file
};

}  // namespace tresmont
