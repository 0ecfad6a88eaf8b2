/*
 * Puts glTF binaries together in memory from a JSON document and a growing run of bytes. Calls
 * that add an item return its index, by which later JSON refers to it, so the order is view,
 * accessor, mesh, node. Build gets its text from JsonText, which works out the buffer length and
 * float bounds on a copy, and passes it with bin_ to Container, which frames both as chunks. The
 * functions at the end make image bytes that AddImage can store.
 */
#include "support/bundle_builder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>

#include <turbojpeg.h>

#include "engine/media/png_codec.h"

namespace velnari_test {
namespace {

constexpr std::uint32_t kMagic = 0x46546c67;
constexpr std::uint32_t kJsonChunk = 0x4e4f534a;
constexpr std::uint32_t kBinChunk = 0x004e4942;
constexpr int kFloat = 5126;
constexpr int kJpegQuality = 90;
// AddBounds holds each number it reads to this, so that sums fit in 64 bits. It also stands in for
// a missing bufferView: no list of views is that long, so the index check drops the accessor.
constexpr std::uint64_t kMaxSpan = 1ull << 32;  // past any test's binary chunk

// Throws for a size not listed, such as 9. Four components come out as VEC4, never MAT2.
const char* TypeName(int components) {
  switch (components) {
    case 1: return "SCALAR";
    case 2: return "VEC2";
    case 3: return "VEC3";
    case 4: return "VEC4";
    case 16: return "MAT4";
    default: throw std::logic_error("no accessor type of that size");
  }
}

// Knows more types than TypeName because a test may have written the accessor itself. An unknown
// name gives 0, and AddBounds then passes the accessor over.
int Components(const std::string& type) {
  const struct { const char* name; int components; } kTypes[] = {
      {"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4}, {"MAT2", 4}, {"MAT3", 9}, {"MAT4", 16}};
  for (const auto& t : kTypes)
    if (type == t.name) return t.components;
  return 0;
}

/// Gives each float accessor without them the "min" and "max" that readers
/// expect, from the binary chunk as it stands (so tests may edit the data
/// freely). One that a test gave bounds, or that a hostile edit sends
/// outside the chunk, is left as it is.
void AddBounds(Json& json, const std::vector<std::uint8_t>& bin) {
  if (!json.contains("accessors") || !json["accessors"].is_array()) return;
  for (Json& a : json["accessors"]) {
    try {
      // value() throws when the key holds another kind of value, say a string for componentType.
      // The catch below then leaves this accessor alone and the loop goes on to the next.
      if (!a.is_object() || a.contains("min") || a.contains("max") || a.value("componentType", 0) != kFloat) continue;
      // Hostile edits may leave any value here: take only what reads plainly.
      const auto whole = [](const Json& o, const char* key, std::size_t fallback) -> std::optional<std::size_t> {
        if (!o.contains(key)) return fallback;
        const Json& v = o[key];
        // The sign is tested first, as -1 read as unsigned would be a huge number. A fraction,
        // even 3.0, is refused.
        if (!v.is_number_integer() || (!v.is_number_unsigned() && v.get<std::int64_t>() < 0) ||
            v.get<std::uint64_t>() > kMaxSpan)
          return std::nullopt;
        return v.get<std::size_t>();
      };
      const int components = Components(a.value("type", std::string()));
      const auto count = whole(a, "count", 0), view_at = whole(a, "bufferView", kMaxSpan);
      if (!components || !count || !*count || !view_at || !json["bufferViews"].is_array() ||
          *view_at >= json["bufferViews"].size())
        continue;
      const Json& view = json["bufferViews"][*view_at];
      const std::size_t element = static_cast<std::size_t>(components) * sizeof(float);
      // A view without byteStride is tightly packed, so a VEC3 steps 12 bytes.
      const auto stride = whole(view, "byteStride", element), view_offset = whole(view, "byteOffset", 0),
                 offset = whole(a, "byteOffset", 0);
      if (!stride || !view_offset || !offset) continue;
      const std::size_t start = *view_offset + *offset;  // each is bounded: no overflow
      // The count is checked before it is multiplied, which keeps the product small enough. The
      // last element needs only its own bytes, not a whole stride: two VEC3 at stride 16 from 0
      // end at 16 + 12 = 28.
      if (start % sizeof(float) || *stride < element || *count > bin.size() ||
          start + *stride * (*count - 1) + element > bin.size())
        continue;
      std::vector<float> low(static_cast<std::size_t>(components), INFINITY), high(low.size(), -INFINITY);
      for (std::size_t i = 0; i < *count; ++i)
        for (std::size_t c = 0; c < low.size(); ++c) {
          float v;
          std::memcpy(&v, &bin[start + i * *stride + c * sizeof(float)], sizeof v);
          if (!std::isfinite(v)) continue;  // JSON cannot hold it; the loader refuses the data
          low[c] = std::min(low[c], v);
          high[c] = std::max(high[c], v);
        }
      // low and high are updated together, so an infinite low means that no value of that
      // component was finite. One such component leaves the whole accessor without bounds.
      if (std::any_of(low.begin(), low.end(), [](float v) { return std::isinf(v); })) continue;  // nothing finite
      a["min"] = low;
      a["max"] = high;
    } catch (const Json::exception&) {
    }
  }
}

// Writes the low byte first whatever the machine, as glTF asks: 0x46546c67 goes out as 67 6c 54
// 46.
void PutWord(std::vector<std::uint8_t>& out, std::uint32_t word) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
}

}  // namespace

BundleBuilder::BundleBuilder() {
  json_["asset"] = {{"version", "2.0"}};
  json_["scene"] = 0;
  json_["scenes"] = Json::array({Json::object()});  // "nodes" comes with the first root: it may not be empty
}

int BundleBuilder::Add(const char* section, Json item) {
  if (!json_.contains(section)) json_[section] = Json::array();
  json_[section].push_back(std::move(item));
  // The index is the item's place in the list, so removing or reordering items through json()
  // makes indices already handed out point elsewhere.
  return static_cast<int>(json_[section].size()) - 1;
}

// The missing key starts as null, and push_back turns null into an array, so the first root
// creates the list.
void BundleBuilder::AddRoot(int node) { json_["scenes"][0]["nodes"].push_back(node); }

// parent has to be the index of a node already added; child is stored unchecked.
void BundleBuilder::AddChild(int parent, int child) {
  Json& node = json_["nodes"][static_cast<std::size_t>(parent)];
  if (!node.contains("children")) node["children"] = Json::array();
  node["children"].push_back(child);
}

int BundleBuilder::AddView(std::span<const std::uint8_t> bytes, int stride) {
  while (bin_.size() % 4) bin_.push_back(0);
  // The offset is read before the bytes go in and after the padding: behind 5 bytes of data the
  // next view starts at 8.
  Json view = {{"buffer", 0}, {"byteOffset", bin_.size()}, {"byteLength", bytes.size()}};
  if (stride) view["byteStride"] = stride;
  bin_.insert(bin_.end(), bytes.begin(), bytes.end());
  return Add("bufferViews", std::move(view));
}

int BundleBuilder::AddFloats(const std::vector<float>& values, int components) {
  std::vector<std::uint8_t> bytes(values.size() * sizeof(float));
  std::memcpy(bytes.data(), values.data(), bytes.size());
  const int view = AddView(bytes);
  // The count is a whole division: 9 values at 3 components give 3 elements.
  return Add("accessors", {{"bufferView", view}, {"componentType", kFloat},
                           {"count", values.size() / static_cast<std::size_t>(components)},
                           {"type", TypeName(components)}});
}

int BundleBuilder::AddMatrices(const std::vector<float>& values) { return AddFloats(values, 16); }

int BundleBuilder::AddUints(const std::vector<std::uint32_t>& values, int components, int component_type) {
  // Types other than 5121 and 5123 take 4 bytes a value. Narrower ones keep only the low bytes:
  // 300 as a byte is stored as 44.
  const std::size_t size = component_type == 5121 ? 1 : component_type == 5123 ? 2 : 4;
  std::vector<std::uint8_t> bytes(values.size() * size);
  for (std::size_t i = 0; i < values.size(); ++i)
    for (std::size_t b = 0; b < size; ++b) bytes[i * size + b] = static_cast<std::uint8_t>(values[i] >> (8 * b));
  const int view = AddView(bytes);
  return Add("accessors", {{"bufferView", view}, {"componentType", component_type},
                           {"count", values.size() / static_cast<std::size_t>(components)},
                           {"type", TypeName(components)}});
}

int BundleBuilder::AddTriangleMesh(const std::vector<float>& positions, const std::vector<std::uint32_t>& indices,
                                   const std::string& name) {
  const int position = AddFloats(positions, 3);
  const int index = AddUints(indices, 1);
  // The primitive names no mode, which glTF reads as triangles.
  return Add("meshes", {{"name", name},
                        {"primitives", Json::array({Json{{"attributes", {{"POSITION", position}}}, {"indices", index}}})}});
}

int BundleBuilder::AddImage(const std::string& name, std::span<const std::uint8_t> encoded, const std::string& mime) {
  const int view = AddView(encoded);
  return Add("images", {{"name", name}, {"bufferView", view}, {"mimeType", mime}});
}

std::string BundleBuilder::JsonText() const {
  // The copy keeps buffers and bounds out of json_, so each call works them out afresh from bin_
  // as it then stands.
  Json json = json_;
  // This is the length before Container pads the data: 5 bytes are declared as 5, though the chunk
  // holds 8.
  if (!bin_.empty()) json["buffers"] = Json::array({Json{{"byteLength", bin_.size()}}});
  AddBounds(json, bin_);
  return json.dump();
}

std::vector<std::uint8_t> BundleBuilder::Build() const { return Container(JsonText(), bin_, !bin_.empty()); }

std::vector<std::uint8_t> BundleBuilder::Container(const std::string& json_text, std::span<const std::uint8_t> bin,
                                                   bool with_bin) {
  // The text is not parsed. It is padded with spaces, which JSON allows at its end, and the data
  // with zeros.
  std::string text = json_text;
  while (text.size() % 4) text.push_back(' ');
  std::vector<std::uint8_t> padded(bin.begin(), bin.end());
  while (padded.size() % 4) padded.push_back(0);
  // The lengths count the padding: 10 bytes of text and 5 of data become 12 and 8, so the total is
  // 12 + 8 + 12 + 8 + 8 = 48.
  const std::size_t total = 12 + 8 + text.size() + (with_bin ? 8 + padded.size() : 0);
  std::vector<std::uint8_t> out;
  out.reserve(total);
  PutWord(out, kMagic);
  PutWord(out, 2);
  PutWord(out, static_cast<std::uint32_t>(total));
  PutWord(out, static_cast<std::uint32_t>(text.size()));
  PutWord(out, kJsonChunk);
  out.insert(out.end(), text.begin(), text.end());
  if (with_bin) {
    PutWord(out, static_cast<std::uint32_t>(padded.size()));
    PutWord(out, kBinChunk);
    out.insert(out.end(), padded.begin(), padded.end());
  }
  return out;
}

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
  return engine::png::Encode(width, height, rgba.data(), engine::png::Rows::kTopFirst);
}

std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgba) {
  tjhandle encoder = tjInitCompress();
  // A null buffer of size 0 lets TurboJPEG allocate the output, which is why tjFree releases it.
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  const int failed = tjCompress2(encoder, rgba.data(), width, width * 4, height, TJPF_RGBA, &jpeg, &size, TJSAMP_444,
                                 kJpegQuality, 0);
  std::vector<std::uint8_t> out;
  if (!failed) out.assign(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(encoder);
  // Thrown only now, so that the buffer and the encoder are released on failure too.
  if (failed) throw std::runtime_error("jpeg encoding failed");
  return out;
}

std::vector<std::uint8_t> SolidPng(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
  return EncodePng(width, height, rgba);
}

}  // namespace velnari_test
