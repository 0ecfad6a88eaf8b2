// The device report: its lines, what it reads from /proc/cpuinfo, and that
// it is built once per run from the settings.

#include "foundation/util/system_info_collector.h"

#include <gmock/gmock.h>

#include "engine/core/engine.h"
#include "engine/core/field_traits.h"
#include "support/temp_dir.h"

namespace velnari_test {
namespace {

using ::testing::StartsWith;
using Velnari::Utils::SystemInfoCollector;

TEST(SystemInfoCollector, ReadsTheProcessorOfEachKernelsForm) {
  const struct {
    const char* what;
    const char* cpuinfo;
    const char* type;
    int mhz;
    int count;
  } cases[] = {
      {"x86", "processor\t: 0\nmodel name\t: AMD EPYC\ncpu MHz\t\t: 2445.6\n\nprocessor\t: 1\nmodel name\t: AMD EPYC\n",
       "AMD EPYC", 2446, 2},
      {"ARM", "processor\t: 0\nBogoMIPS\t: 38.40\n\nprocessor\t: 1\n\nHardware\t: Qualcomm SM8150\n",
       "Qualcomm SM8150", 0, 2},
      {"ARM, both names", "Processor\t: AArch64 rev 4\nprocessor\t: 0\nHardware\t: Exynos\n", "AArch64 rev 4", 0, 1},
      {"nothing", "", SystemInfoCollector::kUnknown, 0, 0},
  };
  // Each row is a whole cpuinfo text with the three facts expected from it; the last row shows
  // that an empty text gives the unknown type and zeros.
  for (const auto& c : cases) {
    const auto cpu = SystemInfoCollector::ReadCpuInfo(c.cpuinfo);
    EXPECT_EQ(cpu.type, c.type) << c.what;
    // The frequency is rounded, 2445.6 to 2446, and stays 0 when there is no "cpu MHz" line:
    // BogoMIPS is not taken in its place.
    EXPECT_EQ(cpu.frequencyMHz, c.mhz) << c.what;
    // Counts the lower-case "processor" entries. In the row with both names the capitalised
    // "Processor" gives the type and is not counted, which leaves 1.
    EXPECT_EQ(cpu.count, c.count) << c.what;
  }
}

TEST(SystemInfoCollector, WritesSixAsciiLines) {
  SystemInfoCollector::Facts facts;
  facts.os = "Linux 6.1";
  facts.deviceModel = "Pixel 7";
  facts.deviceName = "h\xC3\xA9st";
  facts.processorType = "AMD EPYC";
  facts.processorFrequencyMHz = 2445;
  facts.processorCount = 8;
  // Divided by 1024 and written with two decimals: 3000 / 1024 = 2.9297, so 2.93GB.
  facts.systemMemoryMB = 3000;
  EXPECT_EQ(SystemInfoCollector::Format(facts),
            "OS : Linux 6.1\n"
            "Device : Pixel 7 h??st\n"
            "CPU : AMD EPYC @ 2445MHz x 8\n"
            "MEMORY : 2.93GB\n"
            "GPU : unknown (no renderer reports it)\n"
            "Graphics API : none, Shader Level : none\n");
}

TEST(SystemInfoCollector, IsBuiltOncePerRunWithTheDeviceModelSetting) {
  TempDir dir;
  engine::EngineSettings settings;
  settings.packaged_data = dir / "packaged";
  settings.persistent_data = dir / "persistent";
  settings.extra = std::make_shared<const engine::Json>(engine::Json{{"device_model", "Pixel 7"}});
  // The engine must be running before the report is asked for, since the device model comes from
  // its settings.
  engine::Engine running(settings);
  const std::vector<std::uint8_t>& info = SystemInfoCollector::GetInfo();
  const std::string report(info.begin(), info.end());
  // The same address twice shows that the report is kept and not built again.
  EXPECT_EQ(&SystemInfoCollector::GetInfo(), &info);
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 6) << report;
  // The newline before and the space after pin the model to the start of its line, with the device
  // name following.
  EXPECT_THAT(report, ::testing::HasSubstr("\nDevice : Pixel 7 "));
  EXPECT_THAT(report, StartsWith(SystemInfoCollector::KEY_OS));
  EXPECT_THAT(report, ::testing::Not(::testing::HasSubstr("MEMORY : 0.00GB"))) << "sysconf knows the memory";
}

}  // namespace
}  // namespace velnari_test
