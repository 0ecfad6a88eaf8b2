/*
 * Builds a small glTF-style bundle in memory, along with the component and data types its contents
 * name. SampleBundle adds the vertex data first, since meshes, skins and animations refer to it by
 * the index each call returns. Nodes are referred to by the fixed numbers in SampleNodes, and
 * assets in the extras by name. A registry therefore needs RegisterSampleTypes before it can make
 * sense of the "Rig" and "Outfit" entries.
 */
#include "support/sample_bundle.h"

#include <cmath>
#include <random>

namespace velnari_test {

void RegisterSampleTypes(engine::ComponentRegistry& registry) {
  constexpr bool kContent = true;
  registry.Register<Rig>("Rig", kContent);
  registry.Register<HostOnly>("HostOnly");
  registry.RegisterData<Outfit>("Outfit");
}

namespace {

/// A square of noise whose PNG is about `bytes` long (noise does not compress).
std::vector<std::uint8_t> NoisePng(std::size_t bytes) {
  // Four bytes a pixel: 1000000 bytes give a side of sqrt(250000) = 500. The lower bound of 1
  // keeps tiny sizes from making an empty picture.
  const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(bytes) / 4)));
  // The fixed seed makes the noise, and so the bundle, the same on every run.
  std::mt19937 random(7);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4);
  for (auto& b : rgba) b = static_cast<std::uint8_t>(random());
  return EncodePng(side, side, rgba);
}

}  // namespace

BundleBuilder SampleBundle(std::size_t padding_bytes) {
  BundleBuilder b;
  using N = SampleNodes;
  // A quad skinned to two joints, with one blend shape lifting a corner.
  const int position = b.AddFloats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, 3);
  const int normal = b.AddFloats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, 3);
  const int uv = b.AddFloats({0, 1, 1, 1, 1, 0, 0, 0}, 2);
  // Four joints a vertex, counted in the skin's joint list and not as node numbers: the lower two
  // vertices follow joint 0 (kHips), the upper two joint 1 (kHand). The weights below put
  // everything on the first slot.
  const int joints = b.AddUints({0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 4, 5121);
  const int weights = b.AddFloats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 4);
  const int indices = b.AddUints({0, 1, 2, 0, 2, 3}, 1, 5123);
  // Offsets from the base positions, not positions: only the third vertex moves, from (1, 1, 0) to
  // (1, 1.5, 0) at full weight.
  const int smile = b.AddFloats({0, 0, 0, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0}, 3);
  b.Add("meshes", {{"name", "Body"},
                   {"extras", {{"targetNames", {"Smile"}}}},
                   {"primitives", Json::array({Json{{"attributes", {{"POSITION", position}, {"NORMAL", normal},
                                                                    {"TEXCOORD_0", uv}, {"JOINTS_0", joints},
                                                                    {"WEIGHTS_0", weights}}},
                                                    {"indices", indices},
                                                    {"material", 0},
                                                    {"targets", Json::array({Json{{"POSITION", smile}}})}}})}});
  // Matrices are written column by column, so the last four numbers hold the translation: none for
  // the first joint, -1 in y for the second. Their order must match the skin's joints.
  const int bind = b.AddMatrices({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,    //
                                  1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1});
  b.Add("skins", {{"joints", {N::kHips, N::kHand}}, {"inverseBindMatrices", bind}, {"skeleton", N::kHips}});

  const int icon = b.AddImage("Icon", SolidPng(4, 4, 255, 0, 0));
  b.json()["images"][static_cast<std::size_t>(icon)]["extras"] = {{"sprite", {{"pivot", {0.5, 0}}}}};
  // Added after the icon, so the icon's index is the same with or without padding.
  if (padding_bytes) b.AddImage("Padding", NoisePng(padding_bytes));
  b.Add("textures", {{"source", icon}});
  b.Add("materials", {{"name", "Skin"},
                      {"extras", {{"shader", "Velnari/Body"}, {"colors", {{"_Color", {1, 0.8, 0.6, 1}}}},
                                  {"floats", {{"_Outline", 0.004}}}, {"textures", {{"_MainTex", "Icon"}}}}}});
  b.Add("cameras", {{"type", "perspective"}, {"perspective", {{"yfov", 0.8}, {"znear", 0.1}, {"zfar", 50}}}});

  // Nodes must be added in the order of SampleNodes, because the references are plain numbers:
  // Body comes second to be kBody = 1. The Rig here can point at nodes added later. Its `points`
  // holds an empty second entry, and `partner` is left out.
  b.AddNode({{"name", "Avatar"},
             {"extras", {{"components", Json::array({Json{{"type", "Rig"},
                                                          {"hand", {{"node", N::kHand}}},
                                                          {"body", {{"node", N::kBody}}},
                                                          {"camera", {{"node", N::kCamera}}},
                                                          {"wave", {{"clip", "Wave"}}},
                                                          {"points", Json::array({Json{{"node", N::kHips}}, nullptr})},
                                                          {"label", "hello"}}})}}}});
  b.AddNode({{"name", "Body"}, {"mesh", 0}, {"skin", 0}});
  b.AddNode({{"name", "Hips"}, {"translation", {0, 1, 0}}});
  b.AddNode({{"name", "Hand"}, {"translation", {0.5, 0.5, 0}}});
  b.AddNode({{"name", "Cam"}, {"camera", 0}, {"translation", {0, 1, 3}}});
  b.AddNode({{"name", "Prop"}, {"extras", {{"layer", 5}}}});
  b.AddChild(N::kAvatar, N::kBody);
  b.AddChild(N::kAvatar, N::kHips);
  b.AddChild(N::kHips, N::kHand);
  b.AddChild(N::kAvatar, N::kCamera);
  // Avatar and Prop are separate roots, so Prop is not part of the avatar's tree.
  b.AddRoot(N::kAvatar);
  b.AddRoot(N::kProp);

  const int times = b.AddFloats({0, 1}, 1);
  // Quaternions in x, y, z, w order, one for each time above: no turn at 0, then 90 degrees about
  // y at 1, as 2 * acos(0.7071068) is 90 degrees.
  const int turns = b.AddFloats({0, 0, 0, 1, 0, 0.7071068f, 0, 0.7071068f}, 4);
  b.Add("animations", {{"name", "Wave"},
                       {"samplers", Json::array({Json{{"input", times}, {"output", turns}}})},
                       {"channels", Json::array({Json{{"sampler", 0}, {"target", {{"node", N::kHand}, {"path", "rotation"}}}}})}});

  // "Prop", "Icon" and "Avatar" must match the node and image names given above, so rename them
  // together.
  b.json()["scenes"][0]["extras"] = {
      {"texts", {{"Greeting", "Hello there"}}},
      {"data", Json::array({Json{{"name", "Hat"}, {"type", "Outfit"},
                                 {"fields", {{"slot", 3}, {"kind", "hat"}, {"prefab", {{"template", "Prop"}}},
                                             {"icon", {{"texture", "Icon"}}}}}}})},
      {"references", {{"main", {{"template", "Avatar"}}}}}};
  return b;
}

}  // namespace velnari_test
