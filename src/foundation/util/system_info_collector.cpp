#include "foundation/util/system_info_collector.h"

#include "engine/render/renderer.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "engine/core/engine.h"

namespace Velnari::Utils {
namespace {

constexpr const char* kCpuInfoFile = "/proc/cpuinfo";
constexpr const char* kMaxFrequencyFile = "/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq";
constexpr const char* kOsReleaseFile = "/etc/os-release";
constexpr const char* kDeviceModelSetting = "device_model";
// Keys that name the processor: x86 first, then the ARM kernels' names.
constexpr std::string_view kProcessorKeys[] = {"model name", "Processor", "Hardware", "cpu model"};
constexpr double kKiloHertzPerMegaHertz = 1000;
constexpr double kMegabytesPerGigabyte = 1024;
constexpr std::int64_t kBytesPerMegabyte = 1024 * 1024;

std::string ReadWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n\"");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n\"") - first + 1);
}

/// "key : value" lines of /proc/cpuinfo, one at a time.
template <class Visit>
void ForEachField(std::string_view text, char separator, Visit visit) {
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    const std::size_t mark = line.find(separator);
    if (mark != std::string_view::npos) visit(Trim(line.substr(0, mark)), Trim(line.substr(mark + 1)));
  }
}

std::optional<double> Number(std::string_view text) {
  double value = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  if (parsed.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string OperatingSystem() {
  utsname names{};
  if (uname(&names) != 0) return SystemInfoCollector::kUnknown;
  std::string os = fmt::format("{} {}", names.sysname, names.release);
  ForEachField(ReadWhole(kOsReleaseFile), '=', [&](std::string_view key, std::string_view value) {
    if (key == "PRETTY_NAME" && !value.empty()) os += fmt::format(" ({})", value);
  });
  return os;
}

std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return SystemInfoCollector::kUnknown;
  return name;
}

std::string AsciiLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80) c = '?';
    else if (b < 0x20) c = ' ';
  }
  return line;
}

struct InfoSlot {
  std::optional<std::vector<std::uint8_t>> info;
};

}  // namespace

SystemInfoCollector::CpuFacts SystemInfoCollector::ReadCpuInfo(std::string_view cpuinfo) {
  CpuFacts cpu;
  std::size_t rank = std::size(kProcessorKeys);
  ForEachField(cpuinfo, ':', [&](std::string_view key, std::string_view value) {
    if (key == "processor") ++cpu.count;
    if (key == "cpu MHz" && cpu.frequencyMHz == 0)
      if (auto mhz = Number(value)) cpu.frequencyMHz = static_cast<int>(std::lround(*mhz));
    for (std::size_t i = 0; i < rank; ++i)
      if (key == kProcessorKeys[i] && !value.empty()) {
        cpu.type = std::string(value);
        rank = i;  // a better-ranked key may still come
      }
  });
  return cpu;
}

SystemInfoCollector::Facts SystemInfoCollector::Gather() {
  Facts facts;
  facts.os = OperatingSystem();
  if (engine::Engine* running = engine::Engine::TryCurrent()) {
    if (std::string model = running->settings().Text(kDeviceModelSetting); !model.empty())
      facts.deviceModel = std::move(model);
  }
  facts.deviceName = HostName();
  if (const engine::Renderer* renderer = engine::Renderer::TryCurrent()) {
    const engine::GraphicsDevice gpu = renderer->device();
    facts.gpu = fmt::format("{} {} {}MB", gpu.vendor, gpu.name, gpu.memoryMB);
    facts.graphicsApi = gpu.api;
    facts.shaderLevel = std::to_string(gpu.shaderLevel);
  }
  const CpuFacts cpu = ReadCpuInfo(ReadWhole(kCpuInfoFile));
  facts.processorType = cpu.type;
  facts.processorFrequencyMHz = cpu.frequencyMHz;
  if (auto khz = Number(Trim(ReadWhole(kMaxFrequencyFile))))
    facts.processorFrequencyMHz = static_cast<int>(std::lround(*khz / kKiloHertzPerMegaHertz));
  facts.processorCount = static_cast<int>(std::thread::hardware_concurrency());
  if (facts.processorCount == 0) facts.processorCount = cpu.count;
  const long pages = sysconf(_SC_PHYS_PAGES), page_size = sysconf(_SC_PAGESIZE);
  if (pages > 0 && page_size > 0)
    facts.systemMemoryMB = static_cast<std::int64_t>(pages) * page_size / kBytesPerMegabyte;
  return facts;
}

std::string SystemInfoCollector::Format(const Facts& f) {
  std::string report;
  report.reserve(INIT_SIZE);
  const auto line = [&](const char* key, std::string_view value) { report += key + AsciiLine(value) + "\n"; };
  line(KEY_OS, f.os);
  line(KEY_DEVICE, f.deviceModel + " " + f.deviceName);
  line(KEY_CPU, fmt::format("{} @ {}MHz x {}", f.processorType, f.processorFrequencyMHz, f.processorCount));
  line(KEY_MEMORY, fmt::format("{:.2f}GB", static_cast<double>(f.systemMemoryMB) / kMegabytesPerGigabyte));
  line(KEY_GPU, f.gpu);
  line(KEY_GRAPHICS_API, f.graphicsApi + ", Shader Level : " + f.shaderLevel);
  return report;
}

const std::vector<std::uint8_t>& SystemInfoCollector::GetInfo() {
  InfoSlot& slot = engine::Engine::Current().Local<InfoSlot>();
  if (!slot.info) {
    const std::string report = Format(Gather());
    slot.info.emplace(report.begin(), report.end());
  }
  return *slot.info;
}

}  // namespace Velnari::Utils
