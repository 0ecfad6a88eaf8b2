// velnari-kit CONTENT_DIR [--threads N] [--list]
//
// Models, rigs and paints every item of the avatar kit and writes the
// store (CONTENT_DIR/store/) and the avatar templates
// (CONTENT_DIR/packaged/avatars/), after clearing both, so nothing of an
// earlier run or layout stays. The same bytes on every run, whatever the
// thread count. --list prints every file with its size.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "model/catalogue.h"
#include "package/kit_files.h"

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
  constexpr const char* kUsage = "usage: velnari-kit CONTENT_DIR [--threads N] [--list]\n";
  // The folder is cleared, so an option in its place must not be taken for it.
  if (argc < 2 || std::string_view(argv[1]).starts_with("-")) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  const fs::path out = argv[1];
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  bool list = false;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--threads" && i + 1 < argc) {
      threads = static_cast<unsigned>(std::max(1ul, std::stoul(argv[++i])));
    } else if (arg == "--list") {
      list = true;
    } else {
      std::fprintf(stderr, "velnari-kit: unknown option %s\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }
  const auto start = std::chrono::steady_clock::now();
  try {
    const auto items = kit::BuildAll(kit::Catalogue(), threads);
    const auto files = kit::KitFiles(items, threads);
    for (const char* owned : kit::kOwnedFolders) fs::remove_all(out / owned);
    std::size_t bytes = 0;
    for (const kit::OutputFile& file : files) {
      WriteFile(out / file.path, file.bytes);
      bytes += file.bytes.size();
      if (list) std::printf("%9zu %s\n", file.bytes.size(), file.path.c_str());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu items, %zu files, %zu bytes, %.1f s on %u threads\n", items.size(), files.size(), bytes, seconds,
                threads);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velnari-kit: %s\n", e.what());
    return 1;
  }
  return 0;
}
