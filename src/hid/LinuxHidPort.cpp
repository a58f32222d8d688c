/*
 * Drives the controller's HID device on Linux through two handles to the same device: hidapi's for
 * enumeration and output reports, and a libusb handle for string descriptor requests, bus reset
 * and hot-plug events. The libusb device is found by the bus number and address read from sysfs
 * for the hidraw node. Open closes any earlier device and needs both handles. Reports go through a
 * ReportWriter thread, which Close and ResetDevice drain first. Hot-plug callbacks run inside
 * PollDeviceChanges, which passes a change on once no further event has come for kSettleTime.
 */
#include "hid/LinuxHidPort.h"

#include <hidapi.h>
#include <libusb.h>
#include <sys/time.h>

#include <span>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace tresmont {

namespace {

using SteadyTime = std::chrono::steady_clock::time_point;

// Encodes one code point per wchar_t as UTF-8; values above U+10FFFF and surrogate values become
// U+FFFD. E.g. 0xE9 gives the bytes 0xC3 0xA9; a null pointer gives an empty string.
std::string Utf8(const wchar_t* text) {
  std::string out;
  if (!text) return out;
  for (; *text; ++text) {
    auto c = static_cast<uint32_t>(*text);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Reads the first integer of a text file; a missing file or non-numeric text gives nothing.
std::optional<int> ReadNumber(const std::filesystem::path& file) {
  std::ifstream in(file);
  int value = 0;
  if (in >> value) return value;
  return std::nullopt;
}

// Bus number and address of the USB device behind a hidraw node: the
// node's sysfs device, walked up to the first folder that names them.
std::optional<std::pair<int, int>> UsbAddressOf(const std::string& hidrawPath) {
  namespace fs = std::filesystem;
  const std::string node = fs::path(hidrawPath).filename().string();
  // Only names starting with hidraw are accepted, so any other path yields nothing before sysfs is
  // read.
  if (node.rfind("hidraw", 0) != 0) return std::nullopt;
  std::error_code ec;
  fs::path dir = fs::canonical(fs::path("/sys/class/hidraw") / node / "device", ec);
  if (ec) return std::nullopt;
  // At most 8 levels upward, stopping at the root; the nearest folder holding both busnum and
  // devnum gives the answer.
  for (int depth = 0; depth < 8 && !dir.empty() && dir != dir.root_path(); ++depth, dir = dir.parent_path()) {
    const auto bus = ReadNumber(dir / "busnum");
    const auto address = ReadNumber(dir / "devnum");
    if (bus && address) return std::make_pair(*bus, *address);
  }
  return std::nullopt;
}

// libusb codes are negative; the result is positive, with a time-out counted as a stall. Unlisted
// codes give 1000 − code, e.g. LIBUSB_ERROR_OVERFLOW (−8) gives 1008.
int ErrorOfLibusb(int code) {
  switch (code) {
    case LIBUSB_ERROR_TIMEOUT:
      return HidPort::kErrorStalled;
    case LIBUSB_ERROR_NO_DEVICE:
      return ENODEV;
    case LIBUSB_ERROR_PIPE:
      return EPIPE;
    case LIBUSB_ERROR_ACCESS:
      return EACCES;
    case LIBUSB_ERROR_IO:
      return EIO;
    default:
      return 1000 - code;  // keeps other libusb errors distinct and positive
  }
}

// Writes output reports on its own thread, so that a device that does not
// take a report holds the program up for kTransferTimeout at most.
class ReportWriter {
 public:
  // thread_ is declared last, so the mutex, flags and buffer are built before Run first touches
  // them.
  ReportWriter() : thread_([this] { Run(); }) {}
  // Run writes a report still in flight before it returns, so join may wait for that write to end.
  ~ReportWriter() {
    {
      std::lock_guard lock(m_);
      quit_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;

  // 0, the write's errno, or ETIMEDOUT while the report is still in flight.
  int Write(hid_device* device, std::span<const uint8_t, HidPort::kReportSize> report,
            std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_);
    // A report that timed out earlier may still be on its way.
    if (!cv_.wait_for(lock, timeout, [this] { return !busy_; })) return ETIMEDOUT;
    // The report is copied, so the caller's buffer may go once Write returns even while the write
    // goes on.
    std::copy(report.begin(), report.end(), report_.begin());
    device_ = device;
    busy_ = true;
    cv_.notify_all();
    // On a time-out busy_ stays true and the thread keeps the report; the next Write or Drain
    // waits for it first.
    if (!cv_.wait_for(lock, timeout, [this] { return !busy_; })) return ETIMEDOUT;
    return result_;
  }
  // Waits for a report in flight (before its device is closed).
  void Drain() {
    std::unique_lock lock(m_);
    // No time limit: Close must not release a device the thread is still writing to.
    cv_.wait(lock, [this] { return !busy_; });
  }

 private:
  void Run() {
    std::unique_lock lock(m_);
    for (;;) {
      // Wakes for quit or a queued report; with both set the report is still written, since the
      // return below needs busy_ false.
      cv_.wait(lock, [this] { return quit_ || (busy_ && device_); });
      if (quit_ && !busy_) return;
      hid_device* device = device_;
      const auto report = report_;
      // hid_write runs without the mutex, so Write's wait can time out while the call is blocked.
      lock.unlock();
      errno = 0;
      const int written = hid_write(device, report.data(), report.size());
      const int error = errno;
      lock.lock();
      // A short write with errno 0 counts as EIO, so a failure never reads as 0.
      result_ = written == static_cast<int>(report.size()) ? 0 : (error != 0 ? error : EIO);
      device_ = nullptr;
      busy_ = false;
      cv_.notify_all();
    }
  }

  std::mutex m_;
  std::condition_variable cv_;
  bool busy_ = false, quit_ = false;
  hid_device* device_ = nullptr;
  std::array<uint8_t, HidPort::kReportSize> report_{};
  int result_ = 0;
  std::thread thread_;
};

}  // namespace

// device and strings are two handles on one device; both are null unless Open succeeded.
// changePending and lastChange are written by OnHotplug during PollDeviceChanges's event handling
// on the program's thread.
struct LinuxHidPort::Impl {
  ReportWriter writer;
  bool hidReady = false;
  libusb_context* usb = nullptr;
  libusb_hotplug_callback_handle hotplug{};
  bool hotplugReady = false;
  hid_device* device = nullptr;
  libusb_device_handle* strings = nullptr;
  // The language sent with every string request; ChooseLanguage replaces it once a device is open.
  uint16_t language = 0x0409;
  std::function<void()> handler;
  bool changePending = false;
  SteadyTime lastChange{};

  static int LIBUSB_CALL OnHotplug(libusb_context*, libusb_device*, libusb_hotplug_event, void* self) {
    // Only the time of the latest event is kept, so a burst of arrival and removal events becomes
    // one pending change.
    auto* impl = static_cast<Impl*>(self);
    impl->changePending = true;
    impl->lastChange = std::chrono::steady_clock::now();
    return 0;  // stay registered
  }

  libusb_device_handle* OpenStrings(const std::string& hidrawPath) {
    if (!usb) return nullptr;
    const auto address = UsbAddressOf(hidrawPath);
    if (!address) return nullptr;
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(usb, &list);
    libusb_device_handle* handle = nullptr;
    for (ssize_t i = 0; i < count && !handle; ++i) {
      if (libusb_get_bus_number(list[i]) == address->first &&
          libusb_get_device_address(list[i]) == address->second) {
        // A failed open leaves handle null, so the search goes on and the result may be null.
        if (libusb_open(list[i], &handle) != 0) handle = nullptr;
      }
    }
    // Passing 1 also unreferences the listed devices; the opened handle keeps its own reference.
    if (list) libusb_free_device_list(list, 1);
    return handle;
  }

  void ChooseLanguage() {
    unsigned char table[255];
    // String index 0 holds the device's language list; bytes 2 and 3 are its first entry,
    // little-endian, and a reply under 4 bytes keeps the default.
    const int n = libusb_get_string_descriptor(strings, 0, 0, table, sizeof table);
    language = n >= 4 ? static_cast<uint16_t>(table[2] | (table[3] << 8)) : 0x0409;
  }
};

LinuxHidPort::LinuxHidPort() : impl_(std::make_unique<Impl>()) {
  // A failed hid_init leaves the port unable to enumerate or open; a failed libusb_init leaves no
  // strings, reset or hot-plug.
  impl_->hidReady = hid_init() == 0;
  if (libusb_init(&impl_->usb) != 0) {
    impl_->usb = nullptr;
    return;
  }
  if (libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG)) {
    const auto events = static_cast<libusb_hotplug_event>(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED |
                                                          LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT);
    // Registered without the enumerate flag, so devices already present raise no event; only later
    // arrivals and removals do.
    impl_->hotplugReady = libusb_hotplug_register_callback(
                              impl_->usb, events, static_cast<libusb_hotplug_flag>(0),
                              LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY,
                              &Impl::OnHotplug, impl_.get(), &impl_->hotplug) == LIBUSB_SUCCESS;
  }
}

LinuxHidPort::~LinuxHidPort() {
  Close();
  if (impl_->usb) {
    if (impl_->hotplugReady) libusb_hotplug_deregister_callback(impl_->usb, impl_->hotplug);
    libusb_exit(impl_->usb);
  }
  if (impl_->hidReady) hid_exit();
}

bool LinuxHidPort::HotplugAvailable() const {
  return impl_->hotplugReady;
}

std::vector<HidDeviceInfo> LinuxHidPort::Enumerate() {
  std::vector<HidDeviceInfo> devices;
  if (!impl_->hidReady) return devices;
  hid_device_info* list = hid_enumerate(0, 0);
  for (hid_device_info* d = list; d; d = d->next) {
    if (!d->path) continue;
    devices.push_back(
        {d->path, Utf8(d->manufacturer_string), Utf8(d->product_string), Utf8(d->serial_number)});
  }
  hid_free_enumeration(list);
  return devices;
}

bool LinuxHidPort::Open(const HidDeviceInfo& device) {
  Close();
  if (!impl_->hidReady) return false;
  impl_->device = hid_open_path(device.path.c_str());
  if (!impl_->device) return false;
  impl_->strings = impl_->OpenStrings(device.path);
  // Without the libusb handle no answers can be read, so the open fails and the hidapi handle is
  // closed again.
  if (!impl_->strings) {
    Close();
    return false;
  }
  impl_->ChooseLanguage();
  return true;
}

void LinuxHidPort::Close() {
  impl_->writer.Drain();
  if (impl_->strings) libusb_close(impl_->strings);
  impl_->strings = nullptr;
  if (impl_->device) hid_close(impl_->device);
  impl_->device = nullptr;
}

bool LinuxHidPort::ResetDevice() {
  // A bus reset: the controller's USB side starts afresh and drops what it
  // had of an unfinished command. The device keeps its address when its
  // descriptors are unchanged, so the open handles stay usable.
  if (!impl_->strings) return false;
  impl_->writer.Drain();
  // Drained first so no report is being written while the device resets.
  return libusb_reset_device(impl_->strings) == LIBUSB_SUCCESS;
}

int LinuxHidPort::WriteReport(std::span<const uint8_t, kReportSize> report) {
  if (!impl_->device) return ENODEV;
  const int error = impl_->writer.Write(impl_->device, report, kTransferTimeout);
  if (error == 0) return 0;
  // Time-outs and busy or pipe errors all count as a stall; other errors pass through unchanged.
  if (error == ETIMEDOUT || error == EAGAIN || error == EBUSY || error == EPIPE) return kErrorStalled;
  return error;
}

HidReadResult LinuxHidPort::ReadIndexedString(uint8_t index, std::span<uint8_t, kStringSize> out) {
  if (!impl_->strings) return {ENODEV, 0};
  unsigned char descriptor[kStringSize];
  // libusb_get_string_descriptor waits a whole second; this request has our
  // own time-out.
  const int n =
      libusb_control_transfer(impl_->strings, LIBUSB_ENDPOINT_IN, LIBUSB_REQUEST_GET_DESCRIPTOR,
                              static_cast<uint16_t>((LIBUSB_DT_STRING << 8) | index), impl_->language,
                              descriptor, sizeof descriptor, static_cast<unsigned>(kTransferTimeout.count()));
  // Negative results are libusb errors, mapped as in ErrorOfLibusb.
  if (n < 0) return {ErrorOfLibusb(n), 0};
  // A reply shorter than the two-byte header, or not of the string type, is a protocol error.
  if (n < 2 || descriptor[1] != LIBUSB_DT_STRING) return {EPROTO, 0};
  // The block is the descriptor's payload, as the firmware put it.
  const int total = std::min<int>(n, descriptor[0]);
  // The descriptor's own length may claim more than arrived, so the smaller value is used: 20
  // bytes received with a length byte of 18 give a 16-byte block; a length byte of 0 or 2 gives an
  // empty one.
  const std::size_t length = total > 2 ? static_cast<std::size_t>(total - 2) : 0;
  std::copy_n(descriptor + 2, length, out.begin());
  return {0, length};
}

void LinuxHidPort::SetDeviceChangeHandler(std::function<void()> handler) {
  impl_->handler = std::move(handler);
}

void LinuxHidPort::PollDeviceChanges() {
  if (!impl_->usb) return;
  timeval immediately{0, 0};
  // A zero timeout only runs callbacks for events already queued, so the program's thread does not
  // wait here.
  libusb_handle_events_timeout_completed(impl_->usb, &immediately, nullptr);
  if (!impl_->changePending) return;
  // E.g. events at 0 ms and 300 ms pass one change on at the first poll from 700 ms.
  if (std::chrono::steady_clock::now() - impl_->lastChange < kSettleTime) return;
  impl_->changePending = false;
  // The flag is cleared before the call, so an event raised while the handler runs is kept for a
  // later poll.
  if (impl_->handler) impl_->handler();
}

}  // namespace tresmont
