// Answer blocks of any length and content, through the decoders and through
// the controller's reads and identification (which divide and index by
// values taken from the blocks).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzInput.h"
#include "app/Clock.h"
#include "app/CommandLine.h"
#include "controller/AnswerBlocks.h"
#include "controller/Controller.h"

namespace {

using namespace tresmont;

// Answers every block index with the same bytes.
class OneBlockPort final : public HidPort {
 public:
  // The input bytes are copied once into block_, and the device reports kControllerVendor with the
  // chosen product, so Enumerate hands the controller exactly that one device.
  OneBlockPort(const uint8_t* data, size_t size, std::string product) : block_(data, data + size) {
    device_ = {"fuzz", kControllerVendor, std::move(product), "0"};
  }
  std::vector<HidDeviceInfo> Enumerate() override { return {device_}; }
  bool Open(const HidDeviceInfo&) override { return true; }
  void Close() override {}
  int WriteReport(std::span<const uint8_t, kReportSize>) override { return 0; }
  // Every string index gets the same bytes: a block longer than kStringSize is cut to it, and a
  // shorter one returns only n bytes, so the decoders and reads also meet short answers.
  HidReadResult ReadIndexedString(uint8_t, std::span<uint8_t, kStringSize> out) override {
    const size_t n = std::min(block_.size(), out.size());
    std::copy_n(block_.begin(), n, out.begin());
    return {0, n};
  }
  void SetDeviceChangeHandler(std::function<void()>) override {}

 private:
  std::vector<uint8_t> block_;
  HidDeviceInfo device_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (tresmont::fuzz::PastCap(size)) return 0;
  // The first byte selects and the rest is the block; an empty input gives selector 0 and an empty
  // block, and a one-byte input also gives an empty block.
  const uint8_t selector = size > 0 ? data[0] : 0;
  const Block block(size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);
  // Bit 0 picks the state64 layout for the status and panel counter, and bit 1 picks the kFamily
  // power layout.
  const bool state64 = selector & 1;
  const bool kFamily = selector & 2;

  DecodeStatus(block, state64);
  DecodeSpeeds(block);
  DecodePower(block, kFamily);
  DecodeInfo(block);
  DecodeDriveStatus(block);
  DecodeDriverErrors(block);
  DecodeCalibration(block);
  DecodeVersion(block);
  DecodeMachineMemory(block);
  DecodePanelCounter(block, state64);

  static const char* const kProducts[] = {"KSP-1", "KSX-2", "oZ-3", "KLP-4",
                                          "ZA-5",  "KTU-6", "QQ-7", "KJP-8"};
  // Bits 2-4 of the selector pick one of the eight product names; for example, selector 0x0C gives
  // (0x0C >> 2) & 7 = 3, which is "KLP-4".
  OneBlockPort port(block.data(), block.size(), kProducts[(selector >> 2) & 7]);
  CommandLine cmd;
  VirtualClock clock;
  ScriptedEventPump pump;
  SilentControllerMessages messages;
  TfUsb usb(port, cmd, clock);
  usb.Create();
  Controller ctl(usb, cmd, clock, pump, messages);
  // Bit 5 turns the turntable on, so the reads also take the paths that depend on it.
  ctl.Settings.hasTurntable = selector & 0x20;
  // Identification runs before any read, on the same block the decoders saw.
  ctl.ControllerInit();
  ctl.ReadStatus();
  ctl.ReadPositions();
  ctl.ReadSpeeds();
  ctl.ReadPower();
  ctl.ReadDriveStatus();
  ctl.ReadDriverErrors();
  ctl.ReadMachineMemory();
  ctl.ReadPanelCounter();
  // The conversions and BuildMove get PlotState's speed and step positions as they stand after the
  // reads above.
  ctl.SpeedToPeriod(ctl.PlotState.speed);
  ctl.PeriodToSpeed(ctl.PlotState.speed);
  ctl.BuildMove('a', ctl.PlotState.KrokPos[XF], ctl.PlotState.KrokPos[YF], ctl.PlotState.KrokPos[S], 0x1234);
  return 0;
}
