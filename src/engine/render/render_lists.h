#pragma once

#include <cstddef>
#include <limits>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class Light;
class MeshRenderer;

/// Components of one kind that are enabled in a loaded scene, in the order in
/// which they were enabled. A member keeps its slot, so leaving costs no
/// search; the holes it leaves close at the next read. Main thread only.
template <class T>
class EnabledList {
 public:
  static constexpr std::size_t kNotListed = std::numeric_limits<std::size_t>::max();

  void Add(T& item) {
    if (item.listSlot_ != kNotListed) return;
    item.listSlot_ = items_.size();
    items_.push_back(&item);
  }
  void Remove(T& item) {
    if (item.listSlot_ == kNotListed) return;
    items_[item.listSlot_] = nullptr;
    item.listSlot_ = kNotListed;
    ++holes_;
  }
  static bool Listed(const T& item) { return item.listSlot_ != kNotListed; }

  /// The members now, without holes.
  const std::vector<T*>& items() {
    if (holes_ == 0) return items_;
    std::size_t kept = 0;
    for (T* item : items_)
      if (item) {
        item->listSlot_ = kept;
        items_[kept++] = item;
      }
    items_.resize(kept);
    holes_ = 0;
    return items_;
  }

 private:
  std::vector<T*> items_;
  std::size_t holes_ = 0;
};

/// What drawing needs of the loaded scenes: the cameras, renderers and lights
/// that are enabled there, kept up to date by the components themselves as
/// they are enabled, disabled and destroyed, so a drawing walks no tree. The
/// running engine owns them.
struct RenderLists {
  EnabledList<Camera> cameras;
  EnabledList<MeshRenderer> renderers;
  EnabledList<Light> lights;
  EnabledList<Canvas> canvases;

  /// The running engine's lists; throws when no engine runs.
  static RenderLists& Current();
};

}  // namespace engine
