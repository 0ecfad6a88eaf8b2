#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

/// Logs a listener's failure on the running engine's console.
void ReportListenerFailure(std::exception_ptr failure);

/// A notice with listeners. Each listener is bound to an owner and is
/// dropped once the owner is gone, so no call reaches a destroyed component.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  /// Returns a token for Unsubscribe.
  std::uint64_t Subscribe(const Tracked& owner, Listener listener) {
    listeners_.push_back({next_++, owner.anchor(), std::move(listener)});
    return listeners_.back().token;
  }
  void Unsubscribe(std::uint64_t token) {
    std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
  }
  /// Drops every listener; tokens already given out stay unused.
  void Clear() { listeners_.clear(); }

  /// Calls each live listener in subscription order; those subscribed while
  /// it runs are called from the next time on. A listener that throws is
  /// logged and the others are still called.
  void Raise(Args... args) {
    std::erase_if(listeners_, [](const Entry& e) { return !e.owner->alive; });
    const std::vector<Entry> now = listeners_;
    for (const Entry& e : now) {
      if (!e.owner->alive) continue;
      try {
        e.listener(args...);
      } catch (...) {
        ReportListenerFailure(std::current_exception());
      }
    }
  }

  std::size_t size() const { return listeners_.size(); }

 private:
  struct Entry {
    std::uint64_t token;
    std::shared_ptr<Anchor> owner;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  std::uint64_t next_ = 1;
};

}  // namespace engine
