/*
 * Makes the interface components known to the registry by name and hooks pointer handling into the
 * engine's input steps. The two functions share no state and do not call each other.
 */
#include "engine/ui/ui_components.h"

#include "engine/core/engine.h"
#include "engine/core/field_traits.h"
#include "engine/core/registry.h"
#include "engine/render/renderer_components.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
  constexpr bool kContent = true;
  // The string is the name a type is registered under. It is separate from the C++ name, so
  // renaming a class does not change it.
  registry.Register<RectTransform>("RectTransform", kContent);
  registry.Register<Canvas>("Canvas", kContent);
  registry.Register<CanvasScaler>("CanvasScaler", kContent);
  registry.Register<CanvasGroup>("CanvasGroup", kContent);
  registry.Register<Image>("Image", kContent);
  registry.Register<RawImage>("RawImage", kContent);
  registry.Register<Text>("Text", kContent);
  registry.Register<Mask>("Mask", kContent);
  registry.Register<Button>("Button", kContent);
  registry.Register<Toggle>("Toggle", kContent);
  registry.Register<ToggleGroup>("ToggleGroup", kContent);
  registry.Register<InputField>("InputField", kContent);
  registry.Register<ScrollRect>("ScrollRect", kContent);
  registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup", kContent);
  registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup", kContent);
  registry.Register<GridLayoutGroup>("GridLayoutGroup", kContent);
  registry.Register<ContentSizeFitter>("ContentSizeFitter", kContent);
  registry.Register<PointerEvents>("PointerEvents", kContent);
}

void AddUiSteps(Engine& engine) {
  // The current UiInput is looked up inside the lambda, each time the step runs, so none needs to
  // exist when the step is added.
  engine.AddInputStep("interface events", [] { UiInput::Current().Step(); });
}

}  // namespace engine
