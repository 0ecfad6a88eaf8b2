// velnari-kit OUT_DIR [--threads N] [--list]
//
// Models, rigs and paints every item of the avatar kit and writes each as a
// glTF binary: OUT_DIR/<sex>/<kind>/<item>, without an extension, as item
// bundles are named. The same bytes on every run,
// whatever the thread count. --list prints every item with its triangles.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "export/glb_writer.h"
#include "model/catalogue.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  const fs::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + temp.string());
  }
  fs::rename(temp, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: velnari-kit OUT_DIR [--threads N] [--list]\n");
    return 2;
  }
  const fs::path out = argv[1];
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  bool list = false;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--threads" && i + 1 < argc) threads = static_cast<unsigned>(std::stoul(argv[++i]));
    else if (arg == "--list") list = true;
  }
  const auto start = std::chrono::steady_clock::now();
  try {
    const auto entries = kit::Catalogue();
    const auto items = kit::BuildAll(entries, threads);
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const kit::Item& item = items[i];
      const auto glb = kit::WriteGlb(item, kit::SkeletonOf(item.sex));
      bytes += glb.size();
      WriteFile(out / kit::SexName(item.sex) / item.kind / item.name, glb);
      if (list)
        std::printf("%-7s %-9s %-22s %6zu triangles %8zu bytes\n", kit::SexName(item.sex), item.kind.c_str(),
                  item.name.c_str(), item.triangleCount(), glb.size());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu items, %zu bytes, %.1f s on %u threads\n", items.size(), bytes, seconds, threads);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velnari-kit: %s\n", e.what());
    return 1;
  }
  return 0;
}
