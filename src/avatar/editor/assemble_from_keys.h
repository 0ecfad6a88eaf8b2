#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "avatar/editor/body_type_data.h"
#include "avatar/model/character.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "foundation/resources/asset_type.h"

namespace Velnari::Characters {

class AssembleDoubleCharacter;

/// What the user's and another user's key-dictionary assemblers share: on
/// an avatar template of the sex `MysSex`, it starts one part request per
/// kind (Help::StartAssembleCharacter, all before the first is applied),
/// counts them down as they call back, and calls `mAssembleCreaterEnd` once
/// when the last is in, or one frame later when there was nothing to apply.
/// A new assembly started before the last one ended takes over: the earlier
/// parts still land, but only the new ones are counted, so the completion
/// runs once, after them. The callback is dropped with the component.
class KeyDictionaryAssembler : public engine::Component {
 public:
  using Finished = std::function<void()>;

  engine::Ref<Character> _Character;  // the template's Character; its own object's when unset
  Resources::Sex MysSex = Resources::Sex::female;
  /// The two-avatar scene's assembler, from the grandparent object when it has one.
  engine::Ref<AssembleDoubleCharacter> assembleDoubleCharacter;
  int mAssembleCount = 0;  // parts still to apply
  Finished mAssembleCreaterEnd;

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    d.Field("_Character", &KeyDictionaryAssembler::_Character).Field("MysSex", &KeyDictionaryAssembler::MysSex);
  }

 protected:
  void Awake() override;

  /// Keeps `callback` when given and looks up the two-avatar assembler.
  void BeginAssembly(Finished callback);
  /// Starts the part request of `kind` with the profile value `value`.
  void StartPart(Resources::AssetType kind, const std::string& value, const glm::vec4& color, bool otherBody);
  /// After the last StartPart: with nothing started, completes next frame.
  void EndRequests();
  std::string sexName() const { return std::string(Resources::SexName(MysSex)); }

 private:
  void OnPartAssembled(int assembly);
  engine::Routine CompleteNextFrame(int assembly);

  int assembly_ = 0;  // which assembly the parts under way belong to
};

}  // namespace Velnari::Characters
