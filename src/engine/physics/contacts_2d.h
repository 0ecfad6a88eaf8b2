#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/colliders_2d.h"
#include "engine/render/render_lists.h"

namespace engine {

class Object;

/// The 2D colliders enabled in the loaded scenes and the contacts between
/// them, judged once a frame at step 6, after clip sampling: the step lays
/// out the canvases the colliders lie on, finds the pairs that overlap and
/// sends the notices (see ICollision2DHandler). Two colliders meet when
/// they lie on different objects in one plane: under the same root canvas
/// (in its space), or both outside every canvas (in the world's x and y).
/// Every layer meets every other. The pairs are tested each with each, so
/// this is made for the tens of colliders an interface has. The running
/// engine owns it; main thread only.
class Contacts2D {
 public:
  /// The running engine's; throws when no engine runs.
  static Contacts2D& Current();

  /// Step 6: this frame's contacts and their notices. A notice's handler
  /// may move, disable or destroy colliders: what it changes counts at the
  /// next step.
  void Step();
  /// `collider` was disabled or is going: its contacts end at the next step.
  void Leave(BoxCollider2D& collider);
  /// The contacts that stand now, for code that asks rather than listens.
  std::size_t contactCount() const { return contacts_.size(); }

  EnabledList<BoxCollider2D> colliders;

 private:
  struct Contact {
    Ref<BoxCollider2D> a, b;
    Ref<Object> objectA, objectB;  // outlive a collider destroyed alone
    bool leaving = false;
  };
  /// A notice to send once this step's contacts stand: which, and of what.
  struct Pending {
    void (ICollision2DHandler::*notice)(const Collision2D&);
    Contact contact;
  };
  std::vector<Contact> Touching();
  static void Send(const Pending& pending);

  std::vector<Contact> contacts_;
};

}  // namespace engine
