#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/field_traits.h"

namespace velnari_test {

using engine::Json;

/// Builds glTF binaries in memory for tests, benchmarks and the fuzzer's
/// seeds: a JSON document edited freely (hostile cases included) and one
/// binary chunk that views and accessors are appended to. Building gives
/// float accessors their "min" and "max" from the data, unless set.
class BundleBuilder {
 public:
  BundleBuilder();

  Json& json() { return json_; }
  std::vector<std::uint8_t>& bin() { return bin_; }

  /// Appends bytes as a buffer view (4-byte aligned); returns its index.
  int AddView(std::span<const std::uint8_t> bytes, int stride = 0);
  /// A float accessor of `components` numbers an element ("VEC3" and so on).
  int AddFloats(const std::vector<float>& values, int components);
  /// An unsigned accessor: 5121 (byte), 5123 (short) or 5125 (int) components.
  int AddUints(const std::vector<std::uint32_t>& values, int components, int component_type = 5125);
  /// A float MAT4 accessor of column-major matrices.
  int AddMatrices(const std::vector<float>& values);

  /// Appends to a top-level list, making it if need be; returns the index.
  int Add(const char* section, Json item);
  int AddNode(Json node) { return Add("nodes", std::move(node)); }
  /// Adds `node` to the scene's root nodes.
  void AddRoot(int node);
  void AddChild(int parent, int child);
  /// A mesh of one triangle-list primitive over these positions and indices.
  int AddTriangleMesh(const std::vector<float>& positions, const std::vector<std::uint32_t>& indices,
                      const std::string& name = "Mesh");
  /// An image stored in the binary chunk.
  int AddImage(const std::string& name, std::span<const std::uint8_t> encoded, const std::string& mime = "image/png");

  /// The glTF binary: header, JSON chunk and binary chunk.
  std::vector<std::uint8_t> Build() const;
  /// The JSON chunk's text as Build writes it, for edits that a JSON value
  /// cannot hold (a number too large for a double, say); pass the edited
  /// text and bin() to Container.
  std::string JsonText() const;
  /// A glTF binary of any JSON text and binary chunk, for broken containers.
  static std::vector<std::uint8_t> Container(const std::string& json_text, std::span<const std::uint8_t> bin,
                                             bool with_bin = true);

 private:
  Json json_;
  std::vector<std::uint8_t> bin_;
};

/// `width` x `height` RGBA pixels, top row first, as PNG or JPEG bytes.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);
std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgba);
/// A PNG of one colour, top row first.
std::vector<std::uint8_t> SolidPng(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b);

}  // namespace velnari_test
