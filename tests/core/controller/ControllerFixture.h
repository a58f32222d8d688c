/*
 * ControllerRig wires a scripted HID port, command line, virtual clock, event pump and recorded
 * messages into a TfUsb link and a Controller, and offers helpers that script answer blocks with
 * fields at fixed offsets. RecordedMessages keeps errors and notices as strings so tests can
 * compare them directly.
 */
#pragma once
// A controller over a scripted port, with recorded messages.
#include <string>
#include <vector>

#include "ScriptedHidPort.h"
#include "controller/Controller.h"

namespace tresmont::testing {

class RecordedMessages : public ControllerMessages {
 public:
  std::vector<std::string> errors;  // "section/key/header"
  std::vector<std::string> notices;
  void Error(std::string_view section, std::string_view key, std::string_view header) override {
    errors.push_back(std::string(section) + "/" + std::string(key) + "/" + std::string(header));
  }
  void Notice(std::string_view text) override { notices.emplace_back(text); }
};

struct ControllerRig {
  explicit ControllerRig(std::string product = "KSP-100", std::vector<std::string> args = {})
      : cmd(std::move(args)), usb(port, cmd, clock), ctl(usb, cmd, clock, pump, messages) {
    port.devices = {Device(std::move(product))};
    usb.Create();
    // Clearing the recorded reports after Create leaves only the commands sent during the test.
    port.reports.clear();
  }

  // Version block 19.
  void Firmware(uint8_t major, uint8_t minor, uint8_t build = 0) {
    // The build byte sits at offset 10, after the major and minor bytes at 0 and 1.
    port.Answer(19, BlockBuilder().U8(0, major).U8(1, minor).U8(10, build));
  }
  void Travels(int32_t x, int32_t y, int32_t areaX) {
    port.Answer(14, BlockBuilder().I32(2, x).I32(6, y).I32(10, areaX));
  }
  void Calibration(float x, float y, float z) {
    port.Answer(18, BlockBuilder().F32(2, x).F32(6, y).F32(10, z));
  }
  // Status block 10 in the older layout.
  static Bytes Status(uint32_t state) { return BlockBuilder().I32(2, static_cast<int32_t>(state)); }

  ScriptedHidPort port;
  CommandLine cmd;
  VirtualClock clock;
  ScriptedEventPump pump;
  RecordedMessages messages;
  TfUsb usb;
  Controller ctl;
};

}  // namespace tresmont::testing
