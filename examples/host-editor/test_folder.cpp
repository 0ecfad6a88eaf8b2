// Makes the developer panel's test folder from the kit's store: each line of
// the table names an item of the store and the place and name the panel
// looks for it under. An item copied under another name is renamed inside
// too (its asset, and the parts and records named after it), so that it
// loads by its new name. Exits non-zero, naming the line, when an item is
// missing or is no bundle.
//
//   velnari_test_folder STORE OUT TABLE

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kMagic = 0x46546C67;  // "glTF"
constexpr std::uint32_t kJsonChunk = 0x4E4F534A;
constexpr std::size_t kHeaderBytes = 12, kChunkHeaderBytes = 8;

std::vector<char> ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Word(const std::vector<char>& bytes, std::size_t at) {
  std::uint32_t word = 0;
  std::memcpy(&word, bytes.data() + at, sizeof word);
  return word;
}

void PutWord(std::string& out, std::uint32_t word) { out.append(reinterpret_cast<const char*>(&word), sizeof word); }

/// Every string that is `from`, or starts with `from` and "_", starts with `to` instead.
void Rename(nlohmann::json& node, const std::string& from, const std::string& to) {
  if (node.is_string()) {
    const std::string text = node.get<std::string>();
    if (text == from || text.starts_with(from + "_")) node = to + text.substr(from.size());
    return;
  }
  if (node.is_structured())
    for (auto& child : node) Rename(child, from, to);
}

/// The bundle `source` written to `target` with its names changed.
void CopyBundle(const fs::path& source, const fs::path& target, const std::string& from, const std::string& to) {
  const std::vector<char> bytes = ReadAll(source);
  if (bytes.size() < kHeaderBytes + kChunkHeaderBytes || Word(bytes, 0) != kMagic ||
      Word(bytes, kHeaderBytes + 4) != kJsonChunk)
    throw std::runtime_error(source.string() + " is no bundle");
  const std::uint32_t jsonBytes = Word(bytes, kHeaderBytes);
  const std::size_t jsonAt = kHeaderBytes + kChunkHeaderBytes;
  if (jsonAt + jsonBytes > bytes.size()) throw std::runtime_error(source.string() + " is cut short");
  nlohmann::json gltf = nlohmann::json::parse(bytes.begin() + jsonAt, bytes.begin() + jsonAt + jsonBytes);
  Rename(gltf, from, to);
  std::string json = gltf.dump();
  json.append((4 - json.size() % 4) % 4, ' ');
  const std::string rest(bytes.begin() + jsonAt + jsonBytes, bytes.end());  // the binary chunk, as it was
  std::string out;
  PutWord(out, kMagic);
  PutWord(out, Word(bytes, 4));
  PutWord(out, static_cast<std::uint32_t>(kHeaderBytes + kChunkHeaderBytes + json.size() + rest.size()));
  PutWord(out, static_cast<std::uint32_t>(json.size()));
  PutWord(out, kJsonChunk);
  out += json;
  out += rest;
  fs::create_directories(target.parent_path());
  const fs::path temporary = target.string() + ".part";
  std::ofstream(temporary, std::ios::binary) << out;
  fs::rename(temporary, target);
}

/// A file item, or a folder item whose parts are named after it.
void CopyItem(const fs::path& source, const fs::path& target) {
  const std::string from = source.filename().string(), to = target.filename().string();
  if (!fs::is_directory(source)) return CopyBundle(source, target, from, to);
  for (const fs::directory_entry& part : fs::directory_iterator(source)) {
    std::string name = part.path().filename().string();
    if (name.starts_with(from)) name = to + name.substr(from.size());
    CopyBundle(part.path(), target / name, from, to);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: velnari_test_folder STORE OUT TABLE\n";
    return 2;
  }
  const fs::path store = argv[1], out = argv[2];
  std::ifstream table(argv[3]);
  std::string line;
  int number = 0;
  try {
    while (std::getline(table, line)) {
      ++number;
      std::istringstream words(line);
      std::string source, target;
      if (!(words >> source) || source.starts_with("#")) continue;
      if (!(words >> target)) throw std::runtime_error("a line names an item and its place");
      if (!fs::exists(store / source)) throw std::runtime_error("no item " + source + " in the store");
      CopyItem(store / source, out / target);
    }
  } catch (const std::exception& error) {
    std::cerr << "velnari_test_folder: " << argv[3] << ":" << number << ": " << error.what() << "\n";
    return 1;
  }
  return 0;
}
