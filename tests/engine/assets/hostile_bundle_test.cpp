// Bundles come from the network. Each broken or hostile file below is
// refused with its own message naming the file, and yields nothing.

#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <limits>

#include "engine/assets/bundle.h"
#include "support/engine_fixture.h"
#include "support/sample_bundle.h"

namespace velnari_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Computes the reflected CRC-32 one bit at a time and returns the raw register, without the final
// inversion. PngChunk applies that inversion, so a result could also be passed back in as `crc` to
// carry on over more data. Empty input returns `crc` unchanged.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xffffffffu) {
  for (std::size_t i = 0; i < size; ++i) {
    // The byte goes into the low eight bits because this form of the CRC takes the least
    // significant bit first.
    crc ^= data[i];
    // Shifts out one bit and folds in the polynomial only if that bit was 1. The subtraction makes
    // the mask without a branch: 0u - 1u wraps to 0xffffffff and 0u - 0u stays 0. So a register of
    // 1 becomes 0xedb88320, while a register of 2 simply becomes 1.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return crc;
}

// Appends `v` as four bytes, most significant first, which is the order PNG uses for its integers.
// 8193 is 0x00002001 and goes out as 00 20 01 after a leading 00. Rewritten works in the opposite
// order, because the glTF container is little-endian.
void PutBig(Bytes& out, std::uint32_t v) {
  // `s` has to be signed: after the last byte it becomes -8, and that ends the loop.
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// Appends one complete PNG chunk: length, four-letter type, data, checksum. `type` must point to
// at least four characters. The checksum is correct, so a loader that verifies it has no reason to
// refuse the chunk on that account.
void PngChunk(Bytes& out, const char* type, const Bytes& data) {
  // The length counts the data alone, without type or checksum: 13 for IHDR, 2 for the IDAT used
  // here and 0 for IEND.
  PutBig(out, static_cast<std::uint32_t>(data.size()));
  // Exactly four letters are copied, which leaves out the terminating zero of the literal. Type
  // and data are gathered in one buffer because the checksum runs over both.
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  // The checksum covers type and data but not the length. The `~` is the final inversion that
  // Crc32 leaves out. For IEND, with no data, the result is the familiar 0xae426082.
  PutBig(out, ~Crc32(body.data(), body.size()));
}

/// A PNG that claims `width` x `height` but holds no pixels: the loader must
/// refuse it from its header, before decoding (or allocating) anything.
Bytes PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  // The eight-byte signature that starts a PNG. Without it the image would be refused as neither
  // PNG nor JPEG, and the cases about size and decoding would not reach the checks they are meant
  // for.
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Bytes header;
  PutBig(header, width);
  PutBig(header, height);
  // The three zeros are the compression, filter and interlace methods. With eight bytes of width
  // and height before them, the header has the 13 bytes that IHDR requires.
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
  PngChunk(out, "IHDR", header);
  // Two bytes of zlib header with no compressed data behind them. The chunk itself is well formed,
  // so a 4x4 image passes the size limits and fails only when its pixels are decoded, as the
  // "broken PNG" case expects.
  PngChunk(out, "IDAT", {0x78, 0x9c});
  PngChunk(out, "IEND", {});
  return out;
}

using Edit = std::function<void(BundleBuilder&)>;

// Turns an Edit into the bytes of a finished bundle. The edit runs on the builder, before
// serialising, so it can change JSON and binary data together and add nodes, images or accessors.
Bytes Edited(const Edit& edit) {
  // A new sample for each call, so that no edit leaks from one case into the next.
  BundleBuilder b = SampleBundle();
  edit(b);
  // Build completes bounds only for an accessor that has neither "min" nor "max". A case that sets
  // just one of them keeps it half done, which is how "positions without bounds" gets its refusal.
  return b.Build();
}

/// Sets the JSON chunk's `path` (a JSON pointer) of the sample bundle.
Edit Set(const char* path, Json value) {
  // `value` is copied into the closure, but `path` is kept as a bare pointer, so it must outlive
  // the Edit; the callers pass string literals. Indexing with a JSON pointer creates members that
  // are absent, which lets a case add something like /nodes/5/extras/deep. A misspelt path is
  // therefore added quietly instead of failing.
  return [path, value](BundleBuilder& b) { b.json()[Json::json_pointer(path)] = value; };
}

/// Removes `key` from the object at `path` of the sample bundle.
Edit Erase(const char* path, const char* key) {
  // Erasing a key that is absent does nothing, so `key` must exist in the sample or the case tests
  // an unchanged bundle. A `path` that does not exist is created as null, and erasing from null
  // throws. Both pointers must outlive the Edit, as in Set.
  return [path, key](BundleBuilder& b) { b.json()[Json::json_pointer(path)].erase(key); };
}

/// Sets number `at` (counting every component of every element) of one of
/// the sample's float accessors, which are tightly packed.
Edit Float(int accessor, std::size_t at, float value) {
  // The arguments are captured by value because the edit runs later, inside Edited.
  return [=](BundleBuilder& b) {
    // Goes from the accessor to its buffer view to find where the numbers lie. Only the view's
    // offset is used, so the accessor must begin at the start of its view. The view must also have
    // an explicit "byteOffset", since reading a missing key through a const Json is undefined.
    const Json& view = b.json()["bufferViews"][b.json()["accessors"][accessor]["bufferView"].get<std::size_t>()];
    // `at` counts single numbers, while the loader's messages count elements. In three-component
    // accessor 0, number 4 is component 1 of element 1 (4 = 1 * 3 + 1). In the four-component
    // rotations of accessor 9, number 5 also falls in element 1. memcpy stores the float in a byte
    // buffer without aliasing or alignment trouble.
    std::memcpy(&b.bin()[view["byteOffset"].get<std::size_t>() + at * sizeof(float)], &value, sizeof(float));
  };
}

/// Gives the sample's mesh the same tangent at each of its four vertices.
Edit Tangents(std::vector<float> tangent) {
  // `tangent` must hold four numbers: a direction of three and then the sign. {2, 0, 0, 1} has a
  // direction of length 2 with a good sign, and {1, 0, 0, 0.5} a good direction with a bad sign,
  // so each case breaks a single rule.
  return [tangent](BundleBuilder& b) {
    std::vector<float> all;
    // Four copies give 16 numbers, one tangent for each vertex. Any other count would disagree
    // with the four positions and could be refused for that instead of for the tangent's value.
    for (int v = 0; v < 4; ++v) all.insert(all.end(), tangent.begin(), tangent.end());
    b.json()["meshes"][0]["primitives"][0]["attributes"]["TANGENT"] = b.AddFloats(all, 4);
  };
}

/// The sample bundle with its JSON text edited: `from` becomes `to`.
Bytes TextEdited(const std::string& from, const std::string& to) {
  // Works on the text because some inputs cannot exist as a Json value: 1e400 does not fit a
  // double, so it has to be written in after serialising.
  BundleBuilder b = SampleBundle();
  std::string text = b.JsonText();
  const std::size_t at = text.find(from);
  // `from` must match the builder's output to the letter, spacing included. If the sample changes
  // and the text is no longer found, this throws instead of testing an unedited bundle. The
  // exception is not a BundleError, so the test's catch does not mistake it for a refusal.
  if (at == std::string::npos) throw std::logic_error("the sample's JSON has no " + from);
  // Only the first occurrence is replaced. `replace` changes `text` in place and returns it, so
  // the container is built around the new text, whatever its length, with the binary data as it
  // was.
  return BundleBuilder::Container(text.replace(at, from.size(), to), b.bin());
}

// JSON has no way to write NaN or infinity, so these values go into the binary chunk through
// Float.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Overwrites the 32-bit word at byte `at` of the finished sample and leaves the rest alone, for
// damage to the container itself. Byte 4 holds the version, 8 the total length, 12 the JSON
// chunk's length and 16 its type; its text starts at 20. All four bytes from `at` must lie inside
// the file.
Bytes Rewritten(std::size_t at, std::uint32_t word) {
  Bytes bytes = SampleBundle().Build();
  // Least significant byte first: 99 is stored as 63 00 00 00 in hex. Likewise 0x004e4942 becomes
  // the letters BIN and a zero, so writing it at 16 relabels the JSON chunk as a binary one.
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(word >> (8 * i));
  return bytes;
}

/// The sample's JSON and binary chunk, buffers as the sample writes them.
Bytes WithBuffers(const Json& buffers) {
  // The container is put together directly, not through Build, so the declared buffers need not
  // agree with the data: "byteLength" can say 1 << 30 beside the sample's small chunk. In the
  // braces of the callers, a pair led by a string becomes a key and its value, and one more level
  // of braces makes a list of such objects.
  BundleBuilder b = SampleBundle();
  Json json = b.json();
  json["buffers"] = buffers;
  return BundleBuilder::Container(json.dump(), b.bin());
}

/// A chain of `count` nodes, each the child of the one before.
Edit Chain(int count) {
  // Every node has the same name, so depth is the only thing wrong with the chain. Chain(300) adds
  // 300 nodes, one below the other, which exceeds the limit of 256 levels. A `count` below 1 still
  // adds one node.
  return [count](BundleBuilder& b) {
    int previous = b.AddNode({{"name", "link"}});
    // Only the first link is listed as a root. The others have a parent, and a root that has a
    // parent is refused with a different message.
    b.AddRoot(previous);
    // Starts at 1 because the first node already exists: for 300 nodes the loop runs 299 times.
    for (int i = 1; i < count; ++i) {
      const int next = b.AddNode({{"name", "link"}});
      b.AddChild(previous, next);
      // Moving on to the new node is what makes the tree deep. Without it all later nodes would be
      // children of the first, and the depth limit would not be reached.
      previous = next;
    }
  };
}

// Merges `fields`, which must be an object, into the first component on node 0. A field named
// there is replaced or added and the others keep the sample's values, so the component stays sound
// except for what the case changes.
Edit Rig(Json fields) {
  return [fields](BundleBuilder& b) {
    // A reference, so that the assignments below reach the builder's JSON and not a copy.
    Json& rig = b.json()["nodes"][0]["extras"]["components"][0];
    for (const auto& [key, value] : fields.items()) rig[key] = value;
  };
}

// One row of the table: a label, a way to make the file, and the words its refusal must contain.
struct HostileCase {
  const char* what;
  // A function, not finished bytes, so the file is built while its case runs. The table is set up
  // before main, where an exception from a builder would end the whole program; here it comes up
  // under the label of its own case.
  std::function<Bytes()> bytes;
  // A part of the expected text, not all of it. The leading bundle name is checked separately by
  // the test.
  const char* message;
};

// The cases rely on the numbering of the sample: node 2 is "Hips" and node 5 "Prop"; accessor 0
// holds positions, 1 normals, 6 morph deltas, 7 bind matrices, 8 key times and 9 rotation keys.
// View numbers can differ from accessor numbers: the key times are accessor 8 but lie in view 9.
// Adding to the middle of the sample shifts these and breaks cases that look unrelated. Each edit
// should break one rule, because the message shows which check fired first.
const HostileCase kCases[] = {
    // The container.
    {"no header", [] { return Bytes{'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}; }, "is not a glTF binary"},
    {"short", [] { return Bytes{'g', 'l', 'T'}; }, "is not a glTF binary"},
    {"version 1", [] { return Rewritten(4, 1); }, "glTF binary version 1; only version 2"},
    {"wrong length", [] { return Rewritten(8, 99); }, "says it is 99 bytes long"},
    {"no JSON chunk", [] { return Rewritten(16, 0x004e4942); }, "has no JSON chunk"},
    {"JSON chunk past the end", [] { return Rewritten(12, 0x7ffffff0); }, "runs past the end of the file"},
    {"unaligned chunk", [] { return Rewritten(12, 13); }, "not a multiple of 4"},
    {"second chunk not binary",
     [] {
       Bytes bytes = SampleBundle().Build();
       // Reads the length of the JSON chunk from its three low bytes, least significant first, so
       // bytes 34 12 00 in hex give 0x1234, or 4660. The top byte is left out, which holds as long
       // as the JSON is shorter than 2^24 bytes.
       const std::size_t json = bytes[12] | bytes[13] << 8 | bytes[14] << 16;
       // The second chunk starts at 20 + json, after the 12-byte file header, the 8-byte chunk
       // header and the text. Skipping its four length bytes reaches the first letter of its type.
       // The lengths stay right, so the type is the only cause for refusal.
       bytes[20 + json + 4] = 'X';
       return bytes;
     },
     "not the binary chunk"},
    {"JSON that does not parse", [] { return BundleBuilder::Container("{\"asset\": ", {}, false); }, "does not parse"},
    {"nested too deeply", [] { return Edited(Set("/nodes/5/extras/deep", Json::parse(std::string(100, '[') + std::string(100, ']')))); },
     "nested more than 64 levels deep"},
    {"not an object", [] { return BundleBuilder::Container("[1, 2]", {}, false); }, "is not an object"},
    {"glTF 1", [] { return Edited(Set("/asset/version", "1.0")); }, "version \"1.0\""},
    {"required extension", [] { return Edited(Set("/extensionsRequired", {"KHR_draco_mesh_compression"})); },
     "requires the extension \"KHR_draco_mesh_compression\""},
    // Buffers and their views.
    {"two buffers", [] { return WithBuffers({{{"byteLength", 4}}, {{"byteLength", 4}}}); }, "has 2 buffers"},
    {"external buffer", [] { return WithBuffers({{{"byteLength", 4}, {"uri", "../../secret.bin"}}}); },
     "buffer 0 names the external file \"../../secret.bin\""},
    {"data URI buffer", [] { return WithBuffers({{{"byteLength", 4}, {"uri", "data:application/octet-stream;base64,AAAA"}}}); },
     "buffer 0 holds a data URI"},
    {"buffer longer than the chunk", [] { return WithBuffers({{{"byteLength", 1 << 30}}}); }, "the binary chunk holds"},
    {"buffer of no bytes", [] { return WithBuffers({{{"byteLength", 0}}}); }, "\"byteLength\" must be a whole number from 1"},
    {"no binary chunk",
     [] {
       // A copy, because the builder is a temporary that is gone at the end of this statement.
       Json json = SampleBundle().json();
       // Still promises 8 bytes of data, so the loader has to notice that there is no chunk to
       // take them from.
       json["buffers"] = {{{"byteLength", 8}}};
       // The empty data together with `false` gives a file without a binary chunk, not one with an
       // empty chunk.
       return BundleBuilder::Container(json.dump(), {}, false);
     },
     "but the file has no binary chunk"},
    {"view past its buffer", [] { return Edited(Set("/bufferViews/0/byteOffset", 1 << 20)); }, "buffer view 0 runs past the end of its buffer"},
    {"view of no buffer", [] { return Edited(Set("/bufferViews/0/buffer", 1)); }, "buffer view 0: \"buffer\" is 1, but there are 1 buffers"},
    {"negative view offset", [] { return Edited(Set("/bufferViews/0/byteOffset", -8)); }, "\"byteOffset\" must be a whole number"},
    {"odd stride", [] { return Edited(Set("/bufferViews/0/byteStride", 6)); }, "buffer view 0 has stride 6"},
    // Accessors.
    {"accessor of no view", [] { return Edited(Set("/accessors/0/bufferView", 99)); }, "accessor 0: \"bufferView\" is 99"},
    {"count 0", [] { return Edited(Set("/accessors/0/count", 0)); }, "accessors[0].count is 0, where a whole number from 1 is expected"},
    {"huge count", [] { return Edited(Set("/accessors/0/count", 1ull << 62)); }, "accessor 0 has count 4611686018427387904"},
    {"huge count without a view",
     [] { return Edited([](BundleBuilder& b) { b.json()["accessors"][0].erase("bufferView"); b.json()["accessors"][0]["count"] = 1ull << 40; }); },
     "accessor 0 has count"},
    {"zeros past the budget",  // 2^24 positions of three numbers from a file of a few bytes
     [] {
       // The changes have to be made together, so this is a lambda instead of a single Set.
       return Edited([](BundleBuilder& b) {
         Json& positions = b.json()["accessors"][0];
         // glTF reads an accessor without a view as all zeros, so a tiny file can ask for any
         // amount of memory. No view's size limits it; only the budget does.
         positions.erase("bufferView");
         // 16777216 positions of three numbers make 50331648, above the budget of 33554432. The
         // count alone is low enough to get past the check that refuses 1 << 40 with "accessor 0
         // has count".
         positions["count"] = 1 << 24;
         // Bounds that agree with data of all zeros, so that they give no reason of their own to
         // refuse the file.
         positions["min"] = positions["max"] = {0, 0, 0};
       });
     },
     "POSITION takes the bundle past its budget of 33554432 numbers"},
    {"stride times count past the view",
     [] { return Edited([](BundleBuilder& b) { b.json()["bufferViews"][0]["byteStride"] = 252; b.json()["accessors"][0]["count"] = 1 << 24; }); },
     "accessor 0 runs past the end of buffer view 0"},
    {"offset past the view", [] { return Edited(Set("/accessors/0/byteOffset", 1 << 20)); }, "accessor 0 runs past the end of buffer view 0"},
    {"last element past the view", [] { return Edited(Set("/accessors/0/count", 5)); }, "accessor 0 runs past the end of buffer view 0"},
    {"misaligned floats", [] { return Edited(Set("/accessors/0/byteOffset", 2)); }, "accessor 0 starts at byte 2"},
    {"sparse", [] { return Edited(Set("/accessors/0/sparse", {{"count", 1}, {"indices", {{"bufferView", 5}, {"componentType", 5123}}}, {"values", {{"bufferView", 0}}}})); },
     "accessor 0 is sparse"},
    {"unknown component type", [] { return Edited(Set("/accessors/0/componentType", 5130)); }, "accessors[0].componentType is 5130, where one of 5120, 5121, 5122, 5123, 5125, 5126 is expected"},
    // Meshes and skins.
    {"index past the vertices", [] { return Edited([](BundleBuilder& b) { b.bin()[b.json()["bufferViews"][5]["byteOffset"].get<std::size_t>()] = 7; }); },
     "index 0 names vertex 7, but there are 4"},
    {"attribute of no accessor", [] { return Edited(Set("/meshes/0/primitives/0/attributes/NORMAL", 42)); }, "mesh 0: \"NORMAL\" is 42"},
    {"positions of two numbers", [] { return Edited(Set("/accessors/0/type", "VEC2")); }, "POSITION: accessor 0 is 2 float"},
    {"normals too few", [] { return Edited(Set("/accessors/1/count", 3)); }, "NORMAL: accessor 1 has 3 elements, where 4 are needed"},
    {"indices as floats", [] { return Edited(Set("/meshes/0/primitives/0/indices", 0)); }, "indices: accessor 0 is 3 float"},
    {"points", [] { return Edited(Set("/meshes/0/primitives/0/mode", 0)); }, "draws mode 0"},
    {"node of no mesh", [] { return Edited(Set("/nodes/1/mesh", 5)); }, "node 1: \"mesh\" is 5, but there are 1 meshes"},
    {"joint past the skin", [] { return Edited([](BundleBuilder& b) { b.bin()[b.json()["bufferViews"][3]["byteOffset"].get<std::size_t>()] = 9; }); },
     "vertex 0 takes joint 9, but the skin has 2"},
    {"joint of no node", [] { return Edited(Set("/skins/0/joints/1", 77)); }, "skin 0: \"joints\" is 77"},
    {"joint outside the template", [] { return Edited(Set("/skins/0/joints/1", 5)); }, "joint \"Prop\" is not inside the template \"Avatar\""},
    {"too few bind matrices", [] { return Edited(Set("/accessors/7/count", 1)); }, "inverseBindMatrices: accessor 7 has 1 elements, where 2"},
    // Images.
    {"external image", [] { return Edited(Set("/images/0/uri", "file:///etc/passwd")); }, "image 0 names the external file \"file:///etc/passwd\""},
    {"data URI image", [] { return Edited(Set("/images/0/uri", "data:image/png;base64,iVBORw0KGgo=")); }, "image 0 holds a data URI"},
    {"image of no view", [] { return Edited(Set("/images/0/bufferView", 50)); }, "image 0: \"bufferView\" is 50"},
    {"image too wide", [] { return Edited([](BundleBuilder& b) { b.AddImage("Wide", PngHeaderOnly(8193, 1)); }); },
     "image \"Wide\" is 8193x1; a side runs from 1 to 8192"},
    {"image past the budget",
     [] { return Edited([](BundleBuilder& b) { b.AddImage("Huge", PngHeaderOnly(8192, 8192)); }); },  // after "Icon"'s 16 pixels
     "image \"Huge\" takes the bundle past its budget of 67108864 pixels"},
    {"image of no known kind", [] { return Edited([](BundleBuilder& b) { b.AddImage("Gif", Bytes{'G', 'I', 'F', '8', '9', 'a'}); }); },
     "image \"Gif\" is neither PNG nor JPEG"},
    {"broken PNG", [] { return Edited([](BundleBuilder& b) { b.AddImage("Broken", PngHeaderOnly(4, 4)); }); }, "image \"Broken\" does not decode"},
    {"JPEG of no size", [] { return Edited([](BundleBuilder& b) { b.AddImage("Broken", Bytes{0xff, 0xd8, 0xff, 0xe0, 0, 2}); }); },
     "image \"Broken\" is 0x0"},
    // Nodes.
    {"cycle", [] { return Edited([](BundleBuilder& b) { int x = b.AddNode({{"name", "x"}}), y = b.AddNode({{"name", "y"}}); b.AddChild(x, y); b.AddChild(y, x); }); },
     "the node tree has a cycle"},
    {"own child", [] { return Edited([](BundleBuilder& b) { b.AddChild(5, 5); }); }, "node 5 is its own child"},
    {"two parents", [] { return Edited([](BundleBuilder& b) { b.AddChild(5, 3); }); }, "node 3 is a child of both node 2 and node 5"},
    {"root with a parent", [] { return Edited([](BundleBuilder& b) { b.AddRoot(2); }); }, "lists node 2 as a root, but it is a child of node 0"},
    {"root twice", [] { return Edited([](BundleBuilder& b) { b.AddRoot(0); }); }, "scenes[0].nodes lists 0 twice"},
    {"child of no node", [] { return Edited([](BundleBuilder& b) { b.AddChild(2, 9); }); }, "node 2: \"children\" is 9"},
    {"too deep", [] { return Edited(Chain(300)); }, "lies more than 256 levels deep"},
    {"short translation", [] { return Edited(Set("/nodes/2/translation", {1, 2})); }, "nodes[2].translation is a list of 2, where a list of 3 finite numbers is expected"},
    {"scene of no node", [] { return Edited(Set("/scenes/0/nodes/0", 40)); }, "scene 0: \"nodes\" is 40"},
    {"no such scene", [] { return Edited(Set("/scene", 3)); }, "\"scene\" is 3, but there are 1 scenes"},
    // Every property of its type and range, before tinygltf could take a
    // wrong one as absent.
    {"plain glTF text", [] { const std::string text = SampleBundle().JsonText(); return Bytes(text.begin(), text.end()); },
     "is glTF text (JSON), not a bundle: a bundle is a binary .glb file with its buffers and images inside"},
    {"nodes an object", [] { return Edited(Set("/nodes", Json::object())); }, "nodes is an object, where a non-empty list of objects is expected"},
    {"mesh named by text", [] { return Edited(Set("/nodes/1/mesh", "Body")); },
     "nodes[1].mesh is the text \"Body\", where an index (a whole number from 0) is expected"},
    {"mesh -1", [] { return Edited(Set("/nodes/1/mesh", -1)); }, "nodes[1].mesh is -1, where an index"},
    {"index past 32 bits", [] { return Edited(Set("/nodes/1/mesh", 1ll << 32)); }, "nodes[1].mesh is 4294967296, where an index"},
    {"index of a fraction", [] { return Edited(Set("/meshes/0/primitives/0/indices", 5.5)); },
     "meshes[0].primitives[0].indices is 5.5, where an index"},
    {"scene named by text", [] { return Edited(Set("/scene", "Main")); }, "scene is the text \"Main\", where an index"},
    {"children an object", [] { return Edited(Set("/nodes/0/children", {{"Body", 1}})); },
     "nodes[0].children is an object, where a non-empty list of distinct indices is expected"},
    {"child twice", [] { return Edited(Set("/nodes/0/children/1", 1)); }, "nodes[0].children lists 1 twice"},
    {"scene of no nodes", [] { return Edited(Set("/scenes/0/nodes", Json::array())); }, "scenes[0].nodes is an empty list, where a non-empty list"},
    {"attributes a list", [] { return Edited(Set("/meshes/0/primitives/0/attributes", {0})); },
     "meshes[0].primitives[0].attributes is a list of 1, where an object of indices is expected"},
    {"attribute named by text", [] { return Edited(Set("/meshes/0/primitives/0/attributes/POSITION", "0")); },
     "attributes.POSITION is the text \"0\", where an index"},
    {"no primitives", [] { return Edited(Erase("/meshes/0", "primitives")); },
     "meshes[0].primitives is missing, where a non-empty list of objects is expected"},
    {"no component type", [] { return Edited(Erase("/accessors/0", "componentType")); }, "accessors[0].componentType is missing"},
    {"accessor of an unknown type", [] { return Edited(Set("/accessors/0/type", "VEC5")); },
     "accessors[0].type is the text \"VEC5\", where one of \"SCALAR\", \"VEC2\""},
    {"normalised as a number", [] { return Edited(Set("/accessors/4/normalized", 1)); }, "accessors[4].normalized is 1, where true or false is expected"},
    {"mode 7", [] { return Edited(Set("/meshes/0/primitives/0/mode", 7)); }, "meshes[0].primitives[0].mode is 7, where one of 0, 1, 2"},
    {"wrap by name", [] { return Edited(Set("/samplers", {{{"wrapS", "REPEAT"}}})); },
     "samplers[0].wrapS is the text \"REPEAT\", where a whole number is expected"},
    {"base colour above 1", [] { return Edited(Set("/materials/0/pbrMetallicRoughness", {{"baseColorFactor", {2, 0, 0, 1}}})); },
     "materials[0].pbrMetallicRoughness.baseColorFactor[0] is 2, where a finite number from 0 to 1 is expected"},
    {"rotation not of length 1", [] { return Edited(Set("/nodes/2/rotation", {0, 0, 0, 0.5})); },
     "nodes[2].rotation has length 0.5, where a rotation of length 1 is expected"},
    {"matrix beside a translation", [] { return Edited(Set("/nodes/2/matrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})); },
     "nodes[2] has both a \"matrix\" and a \"translation\""},
    {"camera without its projection", [] { return Edited(Erase("/cameras/0", "perspective")); },
     "cameras[0] is of type \"perspective\" but has no \"perspective\" object"},
    {"camera's far plane nearer than its near one", [] { return Edited(Set("/cameras/0/perspective/zfar", 0.05)); },
     "cameras[0].perspective: \"zfar\" must lie beyond \"znear\""},
    {"joint twice", [] { return Edited(Set("/skins/0/joints/1", 2)); }, "skins[0].joints lists 2 twice"},
    {"animation of no channels", [] { return Edited(Set("/animations/0/channels", Json::array())); }, "animations[0].channels is an empty list"},
    {"target without a path", [] { return Edited(Erase("/animations/0/channels/0/target", "path")); },
     "animations[0].channels[0].target.path is missing, where a text is expected"},
    {"extensions used a text", [] { return Edited(Set("/extensionsUsed", "KHR_lights_punctual")); },
     "extensionsUsed is the text \"KHR_lights_punctual\", where a non-empty list of distinct texts"},
    {"extensions a list", [] { return Edited(Set("/materials/0/extensions", Json::array())); },
     "materials[0].extensions is an empty list, where an object is expected"},
    // Numbers that are not finite, in the JSON and in the binary chunk.
    {"translation beyond a double", [] { return TextEdited("\"translation\":[0,1,0]", "\"translation\":[0,1e400,0]"); },
     "number overflow parsing '1e400'"},
    {"NaN position", [] { return Edited(Float(0, 4, kNaN)); }, "mesh 0 primitive 0 POSITION: accessor 0 element 1 holds nan, which is not a finite number"},
    {"infinite normal", [] { return Edited(Float(1, 2, kInfinity)); }, "NORMAL: accessor 1 element 0 holds inf"},
    {"infinite morph delta", [] { return Edited(Float(6, 7, -kInfinity)); }, "target 0 POSITION: accessor 6 element 2 holds -inf"},
    {"NaN bind matrix", [] { return Edited(Float(7, 0, kNaN)); }, "skin 0 inverseBindMatrices: accessor 7 element 0 holds nan"},
    {"NaN rotation key", [] { return Edited(Float(9, 5, kNaN)); }, "animation 0 sampler 0 output: accessor 9 element 1 holds nan"},
    // Bounds: positions and key times declare them, and no accessor's are
    // wrong. The builder fills in only what a case leaves without both.
    {"positions without bounds", [] { return Edited(Set("/accessors/0/max", {1, 1, 0})); }, "mesh 0 primitive 0 POSITION: accessor 0 has no \"min\" and \"max\""},
    {"key times without bounds", [] { return Edited(Set("/accessors/8/min", {0})); }, "animation 0 sampler 0 input: accessor 8 has no \"min\" and \"max\""},
    {"a maximum the data exceeds", [] { return Edited([](BundleBuilder& b) { b.json()["accessors"][0]["min"] = {0, 0, 0}; b.json()["accessors"][0]["max"] = {1, 0.5, 0}; }); },
     "POSITION: accessor 0 says the max of its component 1 is 0.5, but it is 1"},
    {"bounds of the wrong size", [] { return Edited(Set("/accessors/1/min", {0, 0})); }, "NORMAL: accessor 1 has 2 numbers in \"min\" for its 3 components"},
    {"zero normal", [] { return Edited(Float(1, 2, 0)); }, "mesh 0 primitive 0 NORMAL: vertex 0 has a normal of length 0; a normal has length 1"},
    {"short normal", [] { return Edited(Float(1, 5, 0.5f)); }, "NORMAL: vertex 1 has a normal of length 0.5"},
    {"long tangent", [] { return Edited(Tangents({2, 0, 0, 1})); }, "TANGENT: vertex 0 has a tangent of length 2"},
    {"tangent sign", [] { return Edited(Tangents({1, 0, 0, 0.5f})); }, "TANGENT: vertex 0 has the sign 0.5; the fourth number is 1 or -1"},
    {"short rotation key", [] { return Edited(Float(9, 3, 0.5f)); },
     "animation 0 sampler 0: rotation key 0 has length 0.5; a rotation is a unit quaternion"},
    // Animations.
    {"channel of no sampler", [] { return Edited(Set("/animations/0/channels/0/sampler", 4)); }, "animation 0: \"sampler\" is 4"},
    {"channel of no node", [] { return Edited(Set("/animations/0/channels/0/target/node", 40)); }, "animation 0: \"node\" is 40"},
    {"unknown interpolation", [] { return Edited(Set("/animations/0/samplers/0/interpolation", "BOUNCY")); }, "interpolates \"BOUNCY\""},
    {"too few keys", [] { return Edited(Set("/accessors/9/count", 1)); }, "4 values for 2 keys, where 8 are needed"},
    {"time going back", [] { return Edited([](BundleBuilder& b) { b.bin()[b.json()["bufferViews"][9]["byteOffset"].get<std::size_t>() + 3] = 0x7f; }); },
     "key times must be finite and never go back"},
    {"unknown channel path", [] { return Edited(Set("/animations/0/channels/0/target/path", "pointer")); }, "animates \"pointer\""},
    {"weights of a node without shapes", [] { return Edited(Set("/animations/0/channels/0/target/path", "weights")); },
     "animates the weights of node 3, which has no morph targets"},
    {"clip over two templates", [] { return Edited([](BundleBuilder& b) { b.json()["animations"][0]["channels"].push_back({{"sampler", 0}, {"target", {{"node", 5}, {"path", "rotation"}}}}); }); },
     "animation 0 animates nodes of both \"Avatar\" and \"Prop\""},
    {"clip root not above its nodes", [] { return Edited(Set("/animations/0/extras", {{"root", {{"node", 5}}}})); },
     "animation 0: \"extras\".root must be {\"node\": index} of a node at or above every node it animates"},
    {"clip root no node reference", [] { return Edited(Set("/animations/0/extras", {{"root", 3}})); },
     "animation 0: \"extras\".root must be"},
    {"clip extras a list", [] { return Edited(Set("/animations/0/extras", Json::array())); }, "animation 0: \"extras\" must be an object"},
    {"unknown clip wrap", [] { return Edited(Set("/animations/0/extras", {{"wrapMode", "bounce"}})); },
     "animation 0: \"extras\".wrapMode must be \"once\", \"loop\""},
    {"clip events not a list", [] { return Edited(Set("/animations/0/extras", {{"events", "Step"}})); }, ".events must be a list of events"},
    {"clip event before the start", [] { return Edited(Set("/animations/0/extras", {{"events", {{{"time", -1}, {"function", "Step"}}}}})); },
     ".events[0].time must be a number of seconds from 0"},
    {"clip event beyond a float", [] { return Edited(Set("/animations/0/extras", {{"events", {{{"time", 1e300}, {"function", "Step"}}}}})); },
     ".events[0].time must be a number of seconds from 0"},
    {"clip event without a function", [] { return Edited(Set("/animations/0/extras", {{"events", {{{"time", 1}}}}})); },
     ".events[0].function must be the name of a method"},
    {"clip event text a number", [] { return Edited(Set("/animations/0/extras", {{"events", {{{"time", 1}, {"function", "Step"}, {"text", 2}}}}})); },
     ".events[0].text must be a text"},
    // Components and references in extras.
    {"unknown component", [] { return Edited(Set("/nodes/5/extras/components", {{{"type", "Nope"}}})); }, "node \"Prop\": unknown component \"Nope\""},
    {"component that is not content", [] { return Edited(Set("/nodes/5/extras/components", {{{"type", "HostOnly"}}})); },
     "the component \"HostOnly\" is not allowed in bundles"},
    {"component without a type", [] { return Edited(Set("/nodes/5/extras/components", {{{"label", "x"}}})); }, "a component needs a \"type\""},
    {"components not a list", [] { return Edited(Set("/nodes/5/extras/components", "Rig")); }, "\"extras\".components must be a list of components"},
    {"unknown field", [] { return Edited(Rig({{"colour", 3}})); }, "the component \"Rig\" has no field \"colour\""},
    {"field of the wrong type", [] { return Edited(Rig({{"label", 3}})); }, "component \"Rig\", field \"label\""},
    {"reference to no node", [] { return Edited(Rig({{"hand", {{"node", 99}}}})); }, "node 99 does not exist"},
    {"reference into another template", [] { return Edited(Rig({{"hand", {{"node", 5}}}})); }, "node 5 lies outside the template \"Avatar\""},
    {"reference of another form", [] { return Edited(Rig({{"hand", {{"ref", "Hand"}}}})); }, "a node reference must be {\"node\": index}"},
    {"reference to the wrong component", [] { return Edited(Rig({{"body", {{"node", 2}}}})); }, "\"Hips\", which has no such component"},
    {"asset that is not there", [] { return Edited(Rig({{"wave", {{"clip", "Dance"}}}})); }, "the bundle has no clip named \"Dance\""},
    {"asset of an unknown kind", [] { return Edited(Rig({{"wave", {{"sound", "Wave"}}}})); }, "an asset reference must be {\"<kind>\": \"name\"}"},
    {"asset of another kind", [] { return Edited(Rig({{"wave", {{"texture", "Icon"}}}})); }, "the asset \"Icon\" is of another kind"},
    {"record of an unknown type", [] { return Edited(Set("/scenes/0/extras/data/0/type", "Shoe")); }, "data record \"Hat\": unknown type \"Shoe\""},
    {"record of an unknown field", [] { return Edited(Set("/scenes/0/extras/data/0/fields/size", 4)); }, "the type \"Outfit\" has no field \"size\""},
    {"record number out of range", [] { return Edited(Set("/scenes/0/extras/data/0/fields/slot", 1e300)); },
     "field \"slot\": number out of range"},
    {"record without a name", [] { return Edited(Set("/scenes/0/extras/data/0/name", 5)); }, "data record 0: needs a \"name\""},
    {"reference to no asset", [] { return Edited(Set("/scenes/0/extras/references/main", {{"template", "Robot"}})); }, "the bundle has no template named \"Robot\""},
    {"normal map of no texture", [] { return Edited(Set("/materials/0/normalTexture", {{"index", 7}})); },
     "material 0: \"normalTexture\" is 7, but there are"},
    {"material texture that is not there", [] { return Edited(Set("/materials/0/extras/textures/_MainTex", "Face")); }, "the bundle has no texture named \"Face\""},
    {"material colour of two numbers", [] { return Edited(Set("/materials/0/extras/colors/_Color", {1, 0})); }, "colour \"_Color\" must be 3 or 4 numbers"},
    {"text that is not a text", [] { return Edited(Set("/scenes/0/extras/texts/Greeting", 5)); }, "\"extras\".texts.Greeting must be a text"},
};

// Gives every test an engine that knows the sample's types. GoogleTest makes a new fixture object
// for each test, so the registration is repeated for each one.
class HostileBundle : public EngineTest {
 protected:
  // The base class is constructed first, so engine() can be used here. The sample carries the
  // component "Rig" and a record of type "Outfit"; the cases about their fields need these types
  // to be known, or they would end at the unknown type.
  HostileBundle() { RegisterSampleTypes(engine().registry()); }
};

// The baseline for the table. If the untouched sample were refused, the cases could fail or pass
// for reasons that have nothing to do with their edits, so look at this test first when many cases
// fail at once.
TEST_F(HostileBundle, SampleIsSound) { EXPECT_NO_THROW(engine::OpenBundle(SampleBundle().Build(), "hostile")); }

// What the format allows, written as exporters write it, still opens: the
// checks are strict, not stricter than the format.
TEST_F(HostileBundle, SoundVariantsOpen) {
  // Several of these need some tolerance in the checks. {0, 0.7071, 0, 0.7071} has length 0.99999,
  // not 1, and must pass although 0.5 is refused in the table. The float nearest to
  // 0.70710678118654752 is about 0.70710677, so a minimum written as a double can lie just above
  // the very value it describes.
  const struct { const char* what; Edit edit; } cases[] = {
      {"an alpha mode of its own", Set("/materials/0/alphaMode", "GLOW")},
      {"a wrap of its own", Set("/samplers", {{{"wrapS", 1}, {"magFilter", 1}}})},
      {"a rotation written to 4 digits", Set("/nodes/2/rotation", {0, 0.7071, 0, 0.7071})},
      {"bounds written to 7 digits", Set("/accessors/9/max", {0, 0.7071068, 0, 1})},
      {"bounds written as doubles", Set("/accessors/9/min", {0, 0, 0, 0.70710678118654752})},
      {"a scene without a node list", [](BundleBuilder& b) { b.json()["scenes"].push_back(Json::object()); }},
      {"extensions and extras of any content", Set("/nodes/2/extensions", {{"EXT_unknown", {1, "two"}}})},
      {"a camera without a far plane", Erase("/cameras/0/perspective", "zfar")},
  };
  // The label is added to the failure because all variants share this line. EXPECT, unlike ASSERT,
  // lets the remaining variants run after one fails.
  for (const auto& c : cases) EXPECT_NO_THROW(engine::OpenBundle(Edited(c.edit), "sound")) << c.what;
}

// Runs every row of the table through the same steps: build the bytes, expect a BundleError,
// compare its text, then check that nothing stayed open.
TEST_F(HostileBundle, EachIsRefusedWithItsOwnMessage) {
  for (const HostileCase& c : kCases) {
    // Adds the label to any failure in this round of the loop. It ends with the round, so labels
    // do not pile up.
    SCOPED_TRACE(c.what);
    try {
      // The bytes are built inside the try as well, but only a BundleError counts as a refusal.
      // Any other exception, from the loader or from a helper such as TextEdited, leaves the loop
      // and fails the test.
      engine::OpenBundle(c.bytes(), "hostile");
      // Reached only if the bundle opened. The failure is not fatal, so the check below and the
      // remaining cases still run.
      ADD_FAILURE() << "opened";
    } catch (const engine::BundleError& e) {
      // The message must begin with the name passed to OpenBundle, so that a user with several
      // bundles can tell which one was refused.
      EXPECT_THAT(e.what(), testing::StartsWith("hostile: "));
      // Being refused is not enough: a file stopped by an earlier, unrelated check fails here.
      // This also ties the table to the order of the loader's checks, so reordering them can
      // change which message a case gets.
      EXPECT_THAT(e.what(), testing::HasSubstr(c.message));
    }
    // Checked after every case, not once at the end, so that a bundle left registered by a failed
    // load is reported under the case that caused it.
    EXPECT_TRUE(engine::OpenBundles().empty());
  }
}

}  // namespace
}  // namespace velnari_test
