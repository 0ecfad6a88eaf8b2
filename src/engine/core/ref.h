#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>

namespace engine {

/// Thrown when an empty `Ref` is used: its target was destroyed or never set.
class EmptyRefError : public std::logic_error {
 public:
  EmptyRefError() : std::logic_error("use of an empty Ref: its target is gone") {}
};

/// What a `Ref` points through. The tracked thing owns one and clears it when
/// it is destroyed; handles keep the anchor alive, never the thing.
struct Anchor {
  bool alive = true;
};

/// Base of everything a `Ref` can point at (objects and components).
class Tracked {
 public:
  Tracked() : anchor_(std::make_shared<Anchor>()) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { anchor_->alive = false; }

  bool alive() const { return anchor_->alive; }
  const std::shared_ptr<Anchor>& anchor() const { return anchor_; }

 protected:
  /// Makes every handle read empty from now on; memory is freed later.
  void MarkGone() { anchor_->alive = false; }

 private:
  std::shared_ptr<Anchor> anchor_;
};

/// A weak handle to an object or component. It reads empty once the target
/// is destroyed; dereferencing an empty handle throws `EmptyRefError`.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) anchor_ = target->anchor();
  }
  Ref(T& target) : Ref(&target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : anchor_(other.anchor_), ptr_(other.ptr_) {}

  /// The target, or nullptr when it is gone.
  T* get() const { return anchor_ && anchor_->alive ? ptr_ : nullptr; }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  explicit operator bool() const { return get() != nullptr; }
  bool empty() const { return get() == nullptr; }
  /// True when it was given a target, gone since or not.
  bool assigned() const { return anchor_ != nullptr; }
  void reset() {
    anchor_.reset();
    ptr_ = nullptr;
  }

  /// Same target (two empty handles are equal).
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
  }
  bool operator==(const T* other) const { return get() == other; }

 private:
  template <class U>
  friend class Ref;
  template <class U, class V>
  friend Ref<U> RefCast(const Ref<V>&);

  T& Checked() const {
    T* target = get();
    if (!target) throw EmptyRefError();
    return *target;
  }

  std::shared_ptr<Anchor> anchor_;
  T* ptr_ = nullptr;
};

/// The same target seen as a `U`, or an empty handle when it is not one.
template <class U, class V>
Ref<U> RefCast(const Ref<V>& ref) {
  return Ref<U>(dynamic_cast<U*>(ref.get()));
}

}  // namespace engine
