#include "package/maker_bundles.h"

#include <string>

#include <nlohmann/json.hpp>

#include "export/glb_writer.h"
#include "paint/maker_pictures.h"
#include "package/scenario_bundles.h"

namespace kit {
namespace {

using Json = nlohmann::ordered_json;

/// The interface layer: the movie camera draws it and nothing else.
constexpr int kInterfaceLayer = 5;
constexpr int kMovieCameraDepth = 10;
/// The layouts' sizes in canvas units, one a pixel of the movie camera's
/// target (720 x 720, 720 x 1280): the card's margin in the square and
/// its side in the tall one, the picture's inset inside the card, and the
/// watermark's size and its margin from the canvas's lower right corner:
/// inside the picture's corner in the square layout, on the wash below the
/// card in the tall one.
constexpr float kSquareMargin = 40;
constexpr float kWideCard = 660;
constexpr float kWideCardRise = 40;
constexpr float kPictureInset = 26;
constexpr float kWatermarkWidth = 180, kWatermarkHeight = 54, kWatermarkMargin = 80;

Json Stretch(float inset = 0) {
  return {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}},
          {"anchoredPosition", {0, 0}}, {"sizeDelta", {-2 * inset, -2 * inset}}};
}
Json Centred(float width, float height, float rise = 0) {
  return {{"type", "RectTransform"}, {"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}},
          {"anchoredPosition", {0, rise}}, {"sizeDelta", {width, height}}};
}

class MakerWriter {
 public:
  explicit MakerWriter(GlbBuilder& b) : b_(b) {}

  /// An interface element: a node of the interface layer with its components.
  int Element(const std::string& name, int parent, Json components) {
    const int node = b_.AddNode(name, parent);
    b_.SetExtras(node, {{"layer", kInterfaceLayer}, {"components", std::move(components)}});
    return node;
  }

  /// One maker template; `component` is its maker's type, `extra` its further fields.
  void Maker(const std::string& name, const std::string& component, const Json& extra) {
    const int root = b_.AddNode(name, -1);
    const int camera = b_.AddNode("movieCamera", root);
    b_.SetExtras(camera, {{"components", Json::array({{{"type", "Camera"},
                                                        {"cullingMask", 1 << kInterfaceLayer},
                                                        {"depth", kMovieCameraDepth},
                                                        {"backgroundColor", {1, 1, 1, 1}}}})}});
    const int canvas = Element("Canvas", root, Json::array({{{"type", "Canvas"}, {"renderMode", 1},
                                                             {"worldCamera", {{"node", camera}}}},
                                                            {{"type", "CanvasScaler"}}}));
    const auto [square, squarePicture] = Layout("mObject1_1", canvas, Stretch(kSquareMargin), "movieImage1_1");
    const auto [wide, widePicture] = Layout("mObject16_9", canvas, Centred(kWideCard, kWideCard, kWideCardRise),
                                            "movieImage16_9");
    const int mark = Element("mWaterMark", canvas,
                             Json::array({{{"type", "RectTransform"}, {"anchorMin", {1, 0}}, {"anchorMax", {1, 0}},
                                           {"pivot", {1, 0}},
                                           {"anchoredPosition", {-kWatermarkMargin, kWatermarkMargin}},
                                           {"sizeDelta", {kWatermarkWidth, kWatermarkHeight}}},
                                          {{"type", "RawImage"}, {"texture", {{"texture", "maker_watermark"}}},
                                           {"raycastTarget", false}}}));
    Json maker = {{"type", component},
                  {"movieCamera", {{"node", camera}}},
                  {"mObject1_1", {{"node", square}}},
                  {"mObject16_9", {{"node", wide}}},
                  {"movieImage1_1", {{"node", squarePicture}}},
                  {"movieImage16_9", {{"node", widePicture}}},
                  {"mWaterMark", {{"node", mark}}}};
    maker.update(extra);
    b_.SetExtras(root, {{"components", Json::array({maker})}});
  }

 private:
  /// A layout: the wash over the whole canvas, the card placed by `card`,
  /// and the picture inside it. Returns the layout's and the picture's nodes.
  std::pair<int, int> Layout(const std::string& name, int canvas, const Json& card, const std::string& picture) {
    const int layout = Element(name, canvas, Json::array({Stretch()}));
    Element("Background", layout,
            Json::array({Stretch(), {{"type", "RawImage"}, {"texture", {{"texture", "maker_background"}}},
                                     {"raycastTarget", false}}}));
    const int frame = Element("Card", layout,
                              Json::array({card, {{"type", "Image"}, {"sprite", {{"sprite", "maker_card"}}},
                                                  {"imageType", 1}, {"raycastTarget", false}}}));
    const int image = Element(picture, frame, Json::array({Stretch(kPictureInset), {{"type", "RawImage"},
                                                                                    {"raycastTarget", false}}}));
    return {layout, image};
  }

  GlbBuilder& b_;
};

}  // namespace

std::vector<std::uint8_t> MakerBundle() {
  GlbBuilder b;
  b.AddImage(PaintMakerBackground());
  b.AddImage(PaintMakerWatermark());
  const SpritePicture card = PaintMakerCard();
  b.AddSprite(card.image, card.border);

  MakerWriter writer(b);
  writer.Maker("MovieMaker", "MovieGenerator", Json::object());
  writer.Maker("DoubleMovieMaker", "DoubleMovieGenerator",
               {{"doubleCharacterPre", {{"template", "doubleCharacterPre"}}}});

  // The stage: in the kit's modelling frame a camera in front sees +x on
  // its right, so the left avatar stands at -x.
  const int stage = b.AddNode("doubleCharacterPre", -1);
  const int left = b.AddNode("L_Character", stage, {-kStageHalfApart, 0, 0});
  const int right = b.AddNode("R_Character", stage, {kStageHalfApart, 0, 0});
  b.SetExtras(stage, {{"components", Json::array({{{"type", "AssembleDoubleCharacter"},
                                                   {"L_Character", {{"node", left}}},
                                                   {"R_Character", {{"node", right}}}}})}});
  b.SetSceneExtras({{"kit", {{"kind", "makers"}}}});
  return b.Finish("makers");
}

}  // namespace kit
