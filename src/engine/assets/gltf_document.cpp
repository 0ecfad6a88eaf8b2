/*
 * Turns the bytes of a glTF binary into a GltfDocument, and offers lookups into the result.
 * ParseGltf splits the chunks, limits the nesting, parses the JSON for the engine, and checks it
 * before tinygltf parses the same bytes again into its model. The order matters: tinygltf follows
 * buffer, view and image references while it parses, so those must be proven first. Images leave
 * tinygltf through a callback that decodes them into an ImageSink, from which they move into the
 * document.
 */
#include "engine/assets/gltf_document.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/assets/bundle_errors.h"
#include "engine/assets/glb_container.h"
#include "engine/assets/gltf_schema.h"
#include "engine/assets/image_decoder.h"

namespace engine {
namespace {

constexpr std::uint64_t kMinStride = 4;
constexpr std::uint64_t kMaxStride = 252;
constexpr std::uint64_t kStrideStep = 4;
// Also the fallback that marks an absent index. Keeping offsets and lengths within 32 bits means
// that the sum of two cannot overflow 64 bits.
constexpr std::uint64_t kMaxOffset = std::numeric_limits<std::uint32_t>::max();
// glTF nests a few levels; extras a few more. Deeper text is refused before
// parsing, since tinygltf and JSON printing walk it recursively.
constexpr int kMaxJsonDepth = 64;

/// How deeply the arrays and objects of a JSON text nest (strings skipped).
int JsonDepth(std::string_view text) {
  // Counts brackets without matching their kinds, which is left to Json::parse. `{"a": [{}]}`
  // gives 3, and `{"a": "[["}` gives 1.
  int depth = 0, deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // Steps over the escaped character, so that `\"` does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// A missing section and one that is not a list both read as empty; CheckGltfSchema later refuses
// the second. The empty list is static because a reference to it is returned.
const Json& Section(const Json& json, const char* key) {
  static const Json empty = Json::array();
  auto it = json.find(key);
  return it != json.end() && it->is_array() ? *it : empty;
}

/// A whole number `key` of `object` in [min, max], or `fallback` when absent.
std::uint64_t Whole(const Json& object, const char* key, std::string_view what, std::size_t index,
                    std::uint64_t min, std::uint64_t max, std::uint64_t fallback) {
  // The fallback is returned without a range check, so a caller can pass one outside [min, max] to
  // recognise an absent key, as "byteLength" does with 0 below its minimum of 1.
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  // The parser stores whole numbers from 0 as unsigned, so -1 and 1.0 both fail here.
  if (!it->is_number_unsigned() || it->get<std::uint64_t>() < min || it->get<std::uint64_t>() > max)
    throw BundleError(fmt::format(bundle_text::kBadNumber, what, index, key, min, max));
  return it->get<std::uint64_t>();
}

// Refuses any "uri", even one that is not a text. Embedded data gets a message of its own, and
// other URIs are quoted up to 80 characters because they can be very long.
void RefuseUri(const Json& object, std::string_view what, std::size_t index) {
  auto it = object.find("uri");
  if (it == object.end()) return;
  const std::string uri = it->is_string() ? it->get<std::string>() : it->dump();
  if (uri.rfind("data:", 0) == 0) throw BundleError(fmt::format(bundle_text::kDataUri, what, index));
  throw BundleError(fmt::format(bundle_text::kExternalUri, what, index, uri.substr(0, 80)));
}

/// Checks what tinygltf reads while it parses: the one buffer against the
/// binary chunk, every buffer view against the buffer, every image's source.
void CheckBeforeParsing(const Json& json, const GlbChunks& chunks) {
  // The lookups below need an object at the root.
  if (!json.is_object()) throw BundleError(bundle_text::kJsonShape);
  const std::string version = json.contains("asset") && json["asset"].is_object()
                                  ? json["asset"].value("version", std::string())
                                  : std::string();
  // "2.0" passes; "2", "3.0" and a missing version do not.
  if (version.rfind("2.", 0) != 0) throw BundleError(fmt::format(bundle_text::kAssetVersion, version));
  // The body throws on the first name, so a bundle that requires any extension at all is refused.
  for (const Json& name : Section(json, "extensionsRequired"))
    throw BundleError(fmt::format(bundle_text::kExtensionRequired, name.is_string() ? name.get<std::string>() : name.dump()));

  const Json& buffers = Section(json, "buffers");
  if (buffers.size() > 1) throw BundleError(fmt::format(bundle_text::kBufferCount, buffers.size()));
  // Stays 0 without a buffer; the index check below then refuses every view.
  std::uint64_t buffer_length = 0;
  if (!buffers.empty()) {
    const Json& buffer = buffers[0];
    if (!buffer.is_object()) throw BundleError(fmt::format(bundle_text::kBadNumber, "buffer", 0, "byteLength", 1, kMaxOffset));
    RefuseUri(buffer, "buffer", 0);
    buffer_length = Whole(buffer, "byteLength", "buffer", 0, 1, kMaxOffset, 0);
    if (buffer_length == 0) throw BundleError(fmt::format(bundle_text::kBadNumber, "buffer", 0, "byteLength", 1, kMaxOffset));
    if (!chunks.hasBin) throw BundleError(fmt::format(bundle_text::kNoBinChunk, buffer_length));
    // The chunk may be longer than the buffer, as its length is padded to a multiple of 4: a
    // buffer of 10 bytes in a chunk of 12 passes.
    if (buffer_length > chunks.bin.size())
      throw BundleError(fmt::format(bundle_text::kBufferLength, buffer_length, chunks.bin.size()));
  }

  const Json& views = Section(json, "bufferViews");
  for (std::size_t i = 0; i < views.size(); ++i) {
    const Json& view = views[i];
    if (!view.is_object()) throw BundleError(fmt::format(bundle_text::kBadNumber, "buffer view", i, "buffer", 0, 0));
    // An absent "buffer" becomes kMaxOffset, which the next test refuses as out of range.
    const std::uint64_t buffer = Whole(view, "buffer", "buffer view", i, 0, kMaxOffset, kMaxOffset);
    if (buffer >= buffers.size())
      throw BundleError(fmt::format(bundle_text::kBadIndex, "buffer view", i, "buffer", buffer, buffers.size(), "buffers"));
    const std::uint64_t offset = Whole(view, "byteOffset", "buffer view", i, 0, kMaxOffset, 0);
    const std::uint64_t length = Whole(view, "byteLength", "buffer view", i, 1, kMaxOffset, 0);
    if (length == 0) throw BundleError(fmt::format(bundle_text::kBadNumber, "buffer view", i, "byteLength", 1, kMaxOffset));
    // A view of 8 bytes at offset 8 ends at 16, so a buffer of 12 refuses it and one of 16 takes
    // it.
    if (offset + length > buffer_length)
      throw BundleError(fmt::format(bundle_text::kViewBounds, i, offset, length, buffer_length));
    const std::uint64_t stride = Whole(view, "byteStride", "buffer view", i, 0, kMaxOffset, 0);
    // Tests for the key itself, because an absent stride and a written 0 both read as 0 and only
    // the written one is wrong.
    if (view.contains("byteStride") && (stride < kMinStride || stride > kMaxStride || stride % kStrideStep != 0))
      throw BundleError(fmt::format(bundle_text::kViewStride, i, stride));
  }

  const Json& images = Section(json, "images");
  for (std::size_t i = 0; i < images.size(); ++i) {
    if (!images[i].is_object()) throw BundleError(fmt::format(bundle_text::kImageNoView, i));
    RefuseUri(images[i], "image", i);
    const std::uint64_t view = Whole(images[i], "bufferView", "image", i, 0, kMaxOffset, kMaxOffset);
    // Tested before the range so that an image without a view gets its own message, not one about
    // index 4294967295.
    if (view == kMaxOffset) throw BundleError(fmt::format(bundle_text::kImageNoView, i));
    if (view >= views.size())
      throw BundleError(fmt::format(bundle_text::kBadIndex, "image", i, "bufferView", view, views.size(), "buffer views"));
  }
}

// tinygltf's file callbacks: a bundle never reaches outside its own bytes.
bool NoFile(const std::string&, void*) { return false; }
std::string NoPath(const std::string&, void*) { return {}; }
// A refusal also leaves a text in tinygltf's error string when it passes one.
bool NoRead(std::vector<unsigned char>*, std::string* err, const std::string&, void*) {
  if (err) *err += bundle_text::kNoFiles;
  return false;
}
bool NoWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += bundle_text::kNoFiles;
  return false;
}

/// Where tinygltf's image callback leaves its work.
struct ImageSink {
  // One budget for the whole bundle: each DecodeImage call receives the same object.
  PixelBudget budget;
  std::vector<std::shared_ptr<Texture>> images;
  // Kept beside tinygltf's error string so that ParseGltf can report the decoder's message alone.
  std::string error;
};

/// tinygltf's image callback: decodes with the engine's decoder into the
/// sink, leaving tinygltf's own pixel vector empty.
bool DecodeInto(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                const unsigned char* bytes, int size, void* user) {
  auto& sink = *static_cast<ImageSink*>(user);
  // Must follow the same rule as ImageName, so that both give one image the same name.
  const std::string name = image->name.empty() ? fmt::format("image{}", index) : image->name;
  try {
    auto texture = DecodeImage({bytes, static_cast<std::size_t>(size)}, name, sink.budget);
    // The model still learns the size and the four channels, though its pixel vector stays empty.
    image->width = texture->width();
    image->height = texture->height();
    image->component = 4;
    // Grows to reach `index`, so a slot depends on the image's number and not on the order of
    // calls; slots passed over hold null.
    if (sink.images.size() <= static_cast<std::size_t>(index)) sink.images.resize(static_cast<std::size_t>(index) + 1);
    sink.images[static_cast<std::size_t>(index)] = std::move(texture);
    return true;
  } catch (const BundleError& e) {
    sink.error = e.what();
    if (err) *err += sink.error;
    return false;
  }
}

}  // namespace

std::unique_ptr<GltfDocument> ParseGltf(std::span<const std::uint8_t> bytes) {
  const GlbChunks chunks = ReadGlb(bytes);
  // Has to come before Json::parse and tinygltf, which would already be walking the deep text.
  if (JsonDepth(chunks.json) > kMaxJsonDepth) throw BundleError(fmt::format(bundle_text::kJsonDepth, kMaxJsonDepth));
  auto document = std::make_unique<GltfDocument>();
  try {
    document->json = Json::parse(chunks.json);
  } catch (const nlohmann::json::exception& e) {
    throw BundleError(fmt::format(bundle_text::kJson, e.what()));
  }
  // Runs before the schema check, so its more exact messages for buffers, views and images come
  // first.
  CheckBeforeParsing(document->json, chunks);
  CheckGltfSchema(document->json);

  tinygltf::TinyGLTF loader;
  loader.SetFsCallbacks(tinygltf::FsCallbacks{&NoFile, &NoPath, &NoRead, &NoWrite, nullptr});
  ImageSink sink;
  loader.SetImageLoader(&DecodeInto, &sink);
  std::string error, warning;
  bool parsed = false;
  try {
    // The cast loses nothing: ReadGlb has matched the size with a length of 32 bits.
    parsed = loader.LoadBinaryFromMemory(&document->model, &error, &warning, bytes.data(),
                                         static_cast<unsigned int>(bytes.size()));
  } catch (const std::exception& e) {
    error = e.what();
  }
  // Looked at first, since a failed image also makes the parse fail and its message would be
  // buried in tinygltf's text.
  if (!sink.error.empty()) throw BundleError(sink.error);
  // Cuts trailing line breaks. When nothing else is there, npos + 1 wraps to 0 and the text is
  // empty.
  if (!parsed) throw BundleError(fmt::format(bundle_text::kParse, error.substr(0, error.find_last_not_of('\n') + 1)));
  // Gives every model image a slot, null where nothing was decoded, so that `images[i]` can be
  // indexed by the model's numbers.
  sink.images.resize(document->model.images.size());
  document->images = std::move(sink.images);
  return document;
}

// `image` must be a valid index into the model; it is not checked.
std::string ImageName(const tinygltf::Model& model, int image) {
  const std::string& name = model.images[static_cast<std::size_t>(image)].name;
  return name.empty() ? fmt::format("image{}", image) : name;
}

// The span points into the model's buffer and lives no longer than it. CheckBeforeParsing has
// proven the view's index and bounds, so neither is tested again.
std::span<const std::uint8_t> ViewBytes(const tinygltf::Model& model, int view) {
  const tinygltf::BufferView& v = model.bufferViews[static_cast<std::size_t>(view)];
  const tinygltf::Buffer& buffer = model.buffers[static_cast<std::size_t>(v.buffer)];
  return std::span<const std::uint8_t>(buffer.data).subspan(v.byteOffset, v.byteLength);
}

// Returns a reference into `json`, which must outlive it, or to a static null. A negative index is
// allowed and gives null, as do an index past the end and an item without extras.
const Json& Extras(const Json& json, const char* section, int index) {
  static const Json null;
  const Json& list = Section(json, section);
  if (index < 0 || static_cast<std::size_t>(index) >= list.size() || !list[static_cast<std::size_t>(index)].is_object())
    return null;
  auto it = list[static_cast<std::size_t>(index)].find("extras");
  return it == list[static_cast<std::size_t>(index)].end() ? null : *it;
}

}  // namespace engine
