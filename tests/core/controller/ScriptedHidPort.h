#pragma once
// A HidPort whose devices, answers and failures the test sets up, and which
// records every report written.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/Clock.h"
#include "controller/Commands.h"
#include "controller/HidPort.h"

namespace tresmont::testing {

using Report = std::array<uint8_t, HidPort::kReportSize>;

inline HidDeviceInfo Device(std::string product, std::string vendor = "QuorVant",
                            std::string serial = "SN1") {
  return HidDeviceInfo{"/dev/" + product, std::move(vendor), std::move(product), std::move(serial)};
}

class ScriptedHidPort : public HidPort {
 public:
  std::vector<HidDeviceInfo> devices;
  // Answers per block index; the last one of a queue keeps being answered.
  std::map<uint8_t, std::deque<Bytes>> answers;
  std::deque<int> writeErrors;  // next writes fail with these codes (0: succeed)
  std::deque<int> readErrors;   // next reads fail with these codes (0: succeed)
  int failAllReadsWith = 0;     // every read fails with this code when set
  bool openFails = false;
  // Every read takes this long on the clock, when one is given.
  Clock* clock = nullptr;
  Clock::Ms readTakes{0};

  std::vector<Report> reports;
  std::vector<std::string> opened;
  std::vector<uint8_t> reads;
  int closes = 0;
  int enumerations = 0;

  void Answer(uint8_t index, Bytes block) { answers[index] = {std::move(block)}; }
  void AnswerSequence(uint8_t index, std::deque<Bytes> blocks) { answers[index] = std::move(blocks); }

  // Plugs or unplugs and tells the link, as the system would.
  void Change(std::vector<HidDeviceInfo> now) {
    devices = std::move(now);
    if (handler_) handler_();
  }

  // The commands as sent: report payloads with their leading letter.
  std::vector<Bytes> Payloads() const {
    std::vector<Bytes> out;
    for (const Report& r : reports) out.emplace_back(r.begin() + 1, r.end());
    return out;
  }

  std::vector<HidDeviceInfo> Enumerate() override {
    ++enumerations;
    return devices;
  }
  bool Open(const HidDeviceInfo& device) override {
    if (openFails) return false;
    opened.push_back(device.path);
    return true;
  }
  void Close() override { ++closes; }
  int WriteReport(std::span<const uint8_t, kReportSize> report) override {
    int error = 0;
    if (!writeErrors.empty()) {
      error = writeErrors.front();
      writeErrors.pop_front();
    }
    if (error == 0) {
      Report r;
      std::copy(report.begin(), report.end(), r.begin());
      reports.push_back(r);
    }
    return error;
  }
  HidReadResult ReadIndexedString(uint8_t index, std::span<uint8_t, kStringSize> out) override {
    reads.push_back(index);
    if (clock) clock->Sleep(readTakes);
    if (failAllReadsWith != 0) return {failAllReadsWith, 0};
    if (!readErrors.empty()) {
      const int error = readErrors.front();
      readErrors.pop_front();
      if (error != 0) return {error, 0};
    }
    auto it = answers.find(index);
    if (it == answers.end() || it->second.empty()) return {0, 0};
    const Bytes block = it->second.front();
    if (it->second.size() > 1) it->second.pop_front();
    const std::size_t n = std::min(block.size(), out.size());
    std::copy_n(block.begin(), n, out.begin());
    return {0, n};
  }
  void SetDeviceChangeHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

 private:
  std::function<void()> handler_;
};

// A block of n bytes with little-endian fields put at offsets.
class BlockBuilder {
 public:
  explicit BlockBuilder(std::size_t n = 40) : bytes_(n, 0) {}
  BlockBuilder& U8(std::size_t offset, uint8_t v) {
    bytes_.at(offset) = v;
    return *this;
  }
  BlockBuilder& I32(std::size_t offset, int64_t v) {
    for (int i = 0; i < 4; ++i)
      bytes_.at(offset + i) = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
    return *this;
  }
  BlockBuilder& U16(std::size_t offset, uint16_t v) {
    bytes_.at(offset) = static_cast<uint8_t>(v);
    bytes_.at(offset + 1) = static_cast<uint8_t>(v >> 8);
    return *this;
  }
  BlockBuilder& U64(std::size_t offset, uint64_t v) {
    I32(offset, static_cast<uint32_t>(v));
    return I32(offset + 4, static_cast<uint32_t>(v >> 32));
  }
  BlockBuilder& F32(std::size_t offset, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return I32(offset, bits);
  }
  Bytes Build() const { return bytes_; }
  operator Bytes() const { return bytes_; }
  operator std::span<const uint8_t>() const { return bytes_; }

 private:
  Bytes bytes_;
};

}  // namespace tresmont::testing
