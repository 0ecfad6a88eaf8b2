#include "engine/input/input.h"

namespace engine {

bool Input::IsKeyName(const std::string& name) {
  if (name == "Escape") return true;
  return name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z';
}

void Input::QueueTouch(const Touch& touch) {
  std::lock_guard lock(mutex_);
  queued_touches_.push_back(touch);
}

void Input::QueueKey(const std::string& name, bool down) {
  std::lock_guard lock(mutex_);
  queued_keys_.push_back({name, down});
}

void Input::Step() {
  std::vector<KeyEvent> keys;
  {
    std::lock_guard lock(mutex_);
    touches_.swap(queued_touches_);
    queued_touches_.clear();
    keys.swap(queued_keys_);
  }
  pressed_.clear();
  released_.clear();
  for (const KeyEvent& key : keys) {
    if (key.down && held_.insert(key.name).second) pressed_.insert(key.name);
    if (!key.down && held_.erase(key.name)) released_.insert(key.name);
  }
}

}  // namespace engine
