// Identification of the controller: model, travels, scales, speeds and
// capabilities from its answer blocks, its product string and the firmware.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>

#include "app/Numbers.h"
#include "controller/Controller.h"

namespace tresmont {

namespace {

// Compares the model code case-insensitively and only at equal length: "ksx" matches "KSX", but
// "KSX2" does not.
bool IsModel(std::string_view info1, std::initializer_list<std::string_view> codes) {
  const std::string code = ModelCode(info1);
  return std::any_of(codes.begin(), codes.end(), [&](std::string_view c) {
    return code.size() == c.size() && std::equal(code.begin(), code.end(), c.begin(), [](char a, char b) {
             return std::toupper(static_cast<unsigned char>(a)) ==
                    std::toupper(static_cast<unsigned char>(b));
           });
  });
}

}  // namespace

// Accepts only finite positive scales, so a zero or NaN quotient falls back to the model's nominal
// scale.
double Controller::CheckedScale(double value, double fallback, std::string_view name) {
  if (std::isfinite(value) && value > 0) return value;
  messages_.Notice(std::string("Controller scale ") + std::string(name) + " came out as " +
                   std::to_string(value) + "; using the model's " + std::to_string(fallback));
  return fallback;
}

void Controller::ControllerInit() {
  MachineParams& p = Params;
  tplotstate& ps = PlotState;
  // A default-constructed MachineParams supplies the fallbacks for missing or invalid values.
  const MachineParams defaults;

  // 1. Travels and counters; the model from the device's strings.
  if (Read(block::kInfo) && usb_.TheDev()) {
    const HidDeviceInfo& dev = *usb_.TheDev();
    ps.info0 = dev.vendor;
    ps.info1 = dev.product;
    ps.info2 = dev.serial;
    ps.name2 = ps.info1.substr(0, 2);
    const InfoBlock info = DecodeInfo(usb_.Block());
    auto positive = [&](int32_t value, int32_t fallback, const char* name) {
      if (value > 0) return value;
      messages_.Notice(std::string("Controller reported ") + name + " " + std::to_string(value) + "; using " +
                       std::to_string(fallback));
      return fallback;
    };
    // Only LimitY includes the configured extension. For example, a travel of 1200 with an
    // extension of 100 gives LimitY and LimitS of 1300 and AreaY of 1200.
    const int32_t travelY = positive(info.limitY, defaults.LimitY, "Y travel");
    p.LimitX = positive(info.limitX, defaults.LimitX, "X travel");
    p.LimitY = travelY + Settings.YRangeExtension;
    p.LimitS = p.LimitY;
    p.AreaX = positive(info.areaX, defaults.AreaX, "X working area");
    p.AreaY = travelY;
    ps.info_time = info.infoTime;
    ps.info_ilpl = info.infoIlpl;
  }

  // 2. Command-line overrides.
  if (const auto name = cmd_.CmdLineValue("MachineName"); name && !name->empty()) {
    // The name is truncated to 8 characters, and name2 is its first two.
    ps.info1 = name->substr(0, 8);
    ps.name2 = ps.info1.substr(0, 2);
  }
  // These overrides apply after the block, so they take precedence; an unparsable value is
  // ignored. LimitS keeps the LimitY from before the override.
  if (const auto v = cmd_.CmdLineValue("limitX"))
    if (const auto n = ParseInt32(*v)) p.LimitX = *n;
  if (const auto v = cmd_.CmdLineValue("limitY"))
    if (const auto n = ParseInt32(*v)) p.LimitY = *n;

  // 3. Family and the stream lengths that follow from it.
  p.KFamily = IsKFamilyModel(ps.info1);
  // Resetting first keeps a repeated identification from stacking the family and long-power
  // adjustments.
  StreamLengths = StreamLengthTable{};
  if (p.KFamily) StreamLengths.ApplyKFamily();

  // 4. Scales: nominal ones of the model corrected by the calibration.
  RecomputeScales();

  // 5. Speeds; the 64-bit state follows the version just read, so the first
  // identification already picks the right speed factor.
  p.StepsPerRevS = defaults.StepsPerRevS;
  // Resetting these keeps values of a previously identified model from surviving ApplyModelSpeeds.
  p.SpeedFactor = defaults.SpeedFactor;
  p.MaxRapidSpeed = defaults.MaxRapidSpeed;
  p.MaxCutSpeed = defaults.MaxCutSpeed;
  p.StepMultiplier = defaults.StepMultiplier;
  p.SpeedSliderMax = defaults.SpeedSliderMax;
  p.JogSpeedLimit = defaults.JogSpeedLimit;
  p.RampedHeating = false;
  // The firmware was refreshed by RecomputeScales just above, so this check uses the current
  // version.
  p.State64 = FwAtLeast(9, 13);
  ApplyModelSpeeds(ps.info1, p.Firmware, p);

  // 6. Independent Y towers and their stored geometry.
  p.IndependentY = IsTiltableWireModel(ps.info1);
  bool memoryRead = false;
  // A successful read here leaves the block in place, and step 7 reuses it instead of reading
  // again.
  if (p.IndependentY) memoryRead = ReadMachineMemory();

  // 7. Turntable.
  if (IsModel(ps.info1, {"KSX"})) {
    p.TurntableKind = 2;
  } else if (FwAtLeast(9, 15)) {
    uint8_t kind = 0;
    // When the read fails, the kind stays 0.
    if (memoryRead || Read(block::kMachineMemory)) kind = DecodeMachineMemory(usb_.Block()).turntableKind;
    if (kind > 3) {
      messages_.Notice("Controller reported turntable kind " + std::to_string(kind) + "; using none");
      kind = 0;
    }
    p.TurntableKind = kind;
  } else {
    p.TurntableKind = 0;
  }
  // Kinds 2 and 3 limit LimitS to 90.
  if (p.TurntableKind == 2 || p.TurntableKind == 3) p.LimitS = 90;
  if (p.KFamily) p.JogSpeedLimit = p.TurntableKind == 3 ? 1000 : p.MaxRapidSpeed;

  // 8. Power values of firmware 6 and later are 32-bit.
  if (p.Firmware.major > 5) StreamLengths.ApplyLongPower();

  // 9. The version once more.
  ReadVersion();
  // State64 follows the version read just before.
  p.State64 = FwAtLeast(9, 13);
}

void Controller::RecomputeScales() {
  MachineParams& p = Params;
  const BaseScales base = ModelBaseScales(PlotState.info1);
  p.BaseScaleX = base.x;
  p.BaseScaleY = base.y;
  p.BaseScaleZ = base.z;
  // The version is read first, so the firmware check below uses the current value.
  ReadVersion();
  // Firmware 5.66 and later divide by the stored factor: base 40 with calibration 1.25 gives 32.
  // Older firmware adds percent/100: base 40 with KalibracjaX 50 gives 40.5.
  if (FwAtLeast(5, 66)) {
    ReadCalibration();
    p.ScaleX = CheckedScale(p.BaseScaleX / CalibrationX, p.BaseScaleX, "X");
    p.ScaleY = CheckedScale(p.BaseScaleY / CalibrationY, p.BaseScaleY, "Y");
  } else {
    p.ScaleX = CheckedScale(p.BaseScaleX + Settings.KalibracjaX / 100.0, p.BaseScaleX, "X");
    p.ScaleY = CheckedScale(p.BaseScaleY + Settings.KalibracjaY / 100.0, p.BaseScaleY, "Y");
  }
  // Z gets no calibration.
  p.ScaleZ = p.BaseScaleZ;
}

void Controller::UpdateCalibration() {
  ReadVersion();
  if (FwAtLeast(5, 66)) {
    ReadCalibration();
  } else {
    // For older firmware the configured per-cent values themselves are stored, not converted to
    // factors.
    CalibrationX = static_cast<float>(Settings.KalibracjaX);
    CalibrationY = static_cast<float>(Settings.KalibracjaY);
    CalibrationZ = 1.0f;
  }
}

DefaultAccelerationResult Controller::DefaultAcceleration() {
  // With no controller, factor 0 and an empty model are returned without touching the link.
  if (!usb_.ControllerPresent()) return {};
  // A full identification runs first, so the model and firmware are current.
  ControllerInit();
  DefaultAccelerationResult r;
  r.factor = ModelDefaultAcceleration(PlotState.info1, Params.Firmware).value_or(0);
  // The model string is info1 with all spaces removed.
  for (char c : PlotState.info1)
    if (c != ' ') r.model += c;
  return r;
}

}  // namespace tresmont
