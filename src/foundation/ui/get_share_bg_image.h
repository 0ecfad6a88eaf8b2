#pragma once

#include <memory>

#include "engine/assets/texture.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/graphic.h"

namespace Velnari {

/// Picks the background of shared pictures by where the app is sold: when
/// first enabled it asks the host whether the app is the foreign one;
/// "0" shows `shareBg_Domestic` in `bgImage`, any other answer (no answer
/// too) `shareBg_Foreign`. Without an image it writes an error and asks
/// nothing; a host without the query throws, which ends the enabling.
class GetShareBgImage : public engine::Component {
 public:
  static constexpr const char* kDomesticAnswer = "0";

  engine::Ref<engine::Image> bgImage;
  std::shared_ptr<engine::Sprite> shareBg_Domestic;
  std::shared_ptr<engine::Sprite> shareBg_Foreign;

  static void Describe(engine::Describer<GetShareBgImage>& d) {
    d.Field("bgImage", &GetShareBgImage::bgImage)
        .Field("shareBg_Domestic", &GetShareBgImage::shareBg_Domestic)
        .Field("shareBg_Foreign", &GetShareBgImage::shareBg_Foreign);
  }

 protected:
  void OnEnable() override;

 private:
  bool chosen_ = false;
};

}  // namespace Velnari
