/*
 * Counts the part requests of one assembly down to a single completion call. BeginAssembly comes
 * first, then a StartPart for each part, then EndRequests; finished parts come back through
 * OnPartAssembled.
 */
#include "avatar/editor/assemble_from_keys.h"

#include "avatar/editor/assemble_double_character.h"
#include "avatar/editor/help_assemble.h"
#include "engine/core/object.h"
#include "foundation/util/help.h"

namespace Velnari::Characters {

void KeyDictionaryAssembler::Awake() {
  if (!_Character) _Character = engine::Ref<Character>(object().GetComponent<Character>());
}

void KeyDictionaryAssembler::BeginAssembly(Finished callback) {
  // Without a new callback the one from an earlier assembly stays and is called for this one.
  if (callback) mAssembleCreaterEnd = std::move(callback);
  engine::Object* parent = object().parent();
  if (engine::Object* grandparent = parent ? parent->parent() : nullptr)
    assembleDoubleCharacter = engine::Ref<AssembleDoubleCharacter>(grandparent->GetComponent<AssembleDoubleCharacter>());
  mAssembleCount = 0;
  // Parts still under way carry the old number, so they cannot lower the count that was just
  // reset.
  ++assembly_;
}

void KeyDictionaryAssembler::StartPart(Resources::AssetType kind, const std::string& value, const glm::vec4& color,
                                       bool otherBody) {
  BodyTypeData request;
  request._assetType = kind;
  request._character = _Character;
  request._assetBundleName = value;
  request._assetBundleSaveName = Help::GetSaveBundleName(value);
  request._sex = sexName();
  request._color = color;
  request.bOtherBody = otherBody;
  engine::Ref<KeyDictionaryAssembler> self(this);
  // The number is captured by value, so the part remembers the assembly it was started for.
  request.MyHanderAssembleCharacterItemBack = [self, assembly = assembly_](const BodyTypeData&) {
    if (KeyDictionaryAssembler* assembler = self.get()) assembler->OnPartAssembled(assembly);
  };
  // Counted before the routine starts, so a part that calls back finds itself in the count.
  ++mAssembleCount;
  StartRoutine(Help::StartAssembleCharacter(std::move(request)));
}

void KeyDictionaryAssembler::EndRequests() {
  if (mAssembleCount == 0) StartRoutine(CompleteNextFrame(assembly_));
}

void KeyDictionaryAssembler::OnPartAssembled(int assembly) {
  if (assembly != assembly_) return;  // a part of an assembly taken over since
  // Three parts count 3, 2, 1, 0, and the last one completes.
  if (--mAssembleCount <= 0 && mAssembleCreaterEnd) mAssembleCreaterEnd();
}

engine::Routine KeyDictionaryAssembler::CompleteNextFrame(int assembly) {
  co_await engine::NextFrame{};
  // Checked again after the wait, as a new assembly may have begun in that frame.
  if (assembly == assembly_ && mAssembleCreaterEnd) mAssembleCreaterEnd();
}

}  // namespace Velnari::Characters
