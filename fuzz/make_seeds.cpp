// Writes the bundle fuzzer's seed corpus: bundles of every kind the loader
// reads, made by the tests' bundle builder, and a few that are broken.
//   velnari_bundle_seeds FOLDER

#include <filesystem>
#include <fstream>
#include <iostream>

#include "support/sample_bundle.h"

namespace {

using velnari_test::BundleBuilder;
using velnari_test::Json;

// The base of the other builders here, which count on its mesh and its node both having index 0.
// The rotation, in x, y, z, w order, is a quarter turn about y.
BundleBuilder PlainTriangle() {
  BundleBuilder b;
  b.AddTriangleMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}, "Tri");
  b.AddRoot(b.AddNode({{"name", "Tri"}, {"mesh", 0}, {"rotation", {0, 0.7071068, 0, 0.7071068}}}));
  return b;
}

// Covers the primitive modes other than plain triangles: 5 is a strip and 6 a fan. Neither has
// indices, so the four positions are taken in order and make two triangles each.
BundleBuilder StripsFansAndMatrices() {
  BundleBuilder b = PlainTriangle();
  const int positions = b.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, 3);
  const int colors = b.AddFloats({1, 0, 0, 1, 0, 1, 0, 0, 0, 1, 1, 1}, 3);
  b.Add("meshes", {{"name", "Strip"},
                   {"primitives", Json::array({Json{{"attributes", {{"POSITION", positions}, {"COLOR_0", colors}}}, {"mode", 5}},
                                               Json{{"attributes", {{"POSITION", positions}}}, {"mode", 6}}})}});
  // Mesh 1 is the one just added, after the triangle. The matrix is stored by columns: it scales
  // by 2 and moves by (1, 2, 3), the last column.
  b.AddRoot(b.AddNode({{"name", "Strip"}, {"mesh", 1}, {"matrix", {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1}}}));
  return b;
}

BundleBuilder CubicClipAndCamera() {
  BundleBuilder b = PlainTriangle();
  b.json()["scenes"][0]["extras"] = {{"texts", {{"Note", "cubic"}}}};
  b.Add("cameras", {{"type", "orthographic"}, {"orthographic", {{"xmag", 1}, {"ymag", 1}, {"znear", 0.1}, {"zfar", 10}}}});
  b.AddChild(0, b.AddNode({{"name", "Cam"}, {"camera", 0}}));
  const int times = b.AddFloats({0, 1}, 1);
  // A cubic spline key holds an in-tangent, a value and an out-tangent, so two keys of three
  // vectors need 18 floats. The tangents are zero and the values run from (1, 2, 3) to (4, 5, 6).
  const int values = b.AddFloats({0, 0, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 4, 5, 6, 0, 0, 0}, 3);
  // The channel moves node 1, the camera, which has that index because it was added right after
  // the triangle's node.
  b.Add("animations", {{"name", "Move"},
                       {"samplers", Json::array({Json{{"input", times}, {"output", values}, {"interpolation", "CUBICSPLINE"}}})},
                       {"channels", Json::array({Json{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}}})}});
  return b;
}

// Covers an image stored as JPEG, which carries no alpha, under a material whose alpha mode is
// MASK. The pixels are 8 by 8 of four bytes, 256 in all.
BundleBuilder JpegMaterial() {
  BundleBuilder b = PlainTriangle();
  std::vector<std::uint8_t> rgba(8 * 8 * 4, 128);
  b.AddImage("Photo", velnari_test::EncodeJpeg(8, 8, rgba), "image/jpeg");
  b.Add("textures", {{"source", 0}});
  b.Add("materials", {{"name", "Photo"}, {"alphaMode", "MASK"}, {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}});
  // The mesh was made without a material, so its primitive is linked here to material 0, the only
  // one added.
  b.json()["meshes"][0]["primitives"][0]["material"] = 0;
  return b;
}

// Replaces a file of the same name, so a second run renews the seeds in place.
void Write(const std::filesystem::path& folder, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(folder / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: velnari_bundle_seeds FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  // Kept in a variable because the truncated seed below is cut from the same bytes.
  const std::vector<std::uint8_t> sample = velnari_test::SampleBundle().Build();
  Write(folder, "sample", sample);
  Write(folder, "plain_triangle", PlainTriangle().Build());
  Write(folder, "strips_fans_matrices", StripsFansAndMatrices().Build());
  Write(folder, "cubic_clip_camera", CubicClipAndCamera().Build());
  Write(folder, "jpeg_material", JpegMaterial().Build());
  // Keeps the first half, rounded down, so the input ends before the content its start announces.
  Write(folder, "truncated_sample", std::vector<std::uint8_t>(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(sample.size() / 2)));
  Write(folder, "json_only", BundleBuilder::Container(velnari_test::SampleBundle().json().dump(), {}, false));
  return 0;
}
