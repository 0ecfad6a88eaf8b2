#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Velnari::Utils {

/// A six-line report of the device for diagnostics, built once per run and
/// kept. What cannot be found out shows as "unknown" (or 0 for numbers).
/// No renderer reports to it yet, so its GPU lines say only that. Main
/// thread.
class SystemInfoCollector {
 public:
  static constexpr std::size_t INIT_SIZE = 1024;
  static constexpr const char* KEY_OS = "OS : ";
  static constexpr const char* KEY_DEVICE = "Device : ";
  static constexpr const char* KEY_CPU = "CPU : ";
  static constexpr const char* KEY_MEMORY = "MEMORY : ";
  static constexpr const char* KEY_GPU = "GPU : ";
  static constexpr const char* KEY_GRAPHICS_API = "Graphics API : ";
  static constexpr const char* kUnknown = "unknown";
  static constexpr const char* kNoRendererGpu = "unknown (no renderer reports it)";
  static constexpr const char* kNoRendererApi = "none";

  struct Facts {
    std::string os = kUnknown;
    std::string deviceModel = kUnknown;  // the "device_model" setting
    std::string deviceName = kUnknown;   // the host name
    std::string processorType = kUnknown;
    int processorFrequencyMHz = 0;
    int processorCount = 0;
    std::int64_t systemMemoryMB = 0;
    std::string gpu = kNoRendererGpu;
    std::string graphicsApi = kNoRendererApi;
    std::string shaderLevel = kNoRendererApi;
  };
  struct CpuFacts {
    std::string type = kUnknown;
    int frequencyMHz = 0;
    int count = 0;
  };

  /// The report as ASCII bytes (other characters become "?"), each line
  /// ended by a line feed; built on the first call of the run.
  static const std::vector<std::uint8_t>& GetInfo();

  /// This machine's facts; the device model comes from the running engine's
  /// settings.
  static Facts Gather();
  static std::string Format(const Facts& facts);
  /// The processor's name, frequency and count from /proc/cpuinfo text.
  static CpuFacts ReadCpuInfo(std::string_view cpuinfo);
};

}  // namespace Velnari::Utils
