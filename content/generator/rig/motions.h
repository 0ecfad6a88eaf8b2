#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kit {

/// The lids' blend-shape weights of both eyes, 0 to 1, in the order of the
/// eye meshes' shapes (kEyeUnits: blink, squint, wide, look up, look down,
/// each left then right).
using EyeWeights = std::array<float, 10>;

/// A motion of the avatar: bone turns from the rest pose and lid weights
/// over `length` seconds. Every rest rotation of the kit's skeleton is the
/// identity and both sexes share its bone list, so one motion fits both;
/// a motion only turns bones, as their rest positions differ by sex.
struct Motion {
  std::string name;
  float length = 0;
  std::string wrapMode = "loop";
  /// The turns at time t, in the modelling frame, for bones named in `bones`.
  std::function<std::map<std::string, glm::quat>(float t)> pose;
  std::vector<std::string> bones;
  /// How far the whole body drops at time t (the skeleton's "Root", whose
  /// rest position is the origin for both sexes); none when it stays put.
  std::function<float(float t)> drop;
  /// The lids at time t on an eye model of the given eye-shape index.
  std::function<EyeWeights(float t, int eyeShapeIndex)> lids;
};

/// The seven idles an avatar plays while it waits, in the order of the
/// animation player's fields: breathing, editing the face, no greeting, no
/// message, editing the home, editing clothes, recording a message. Each
/// loops and starts and ends at rest.
enum class Idle { kBreath, kEditFace, kNoGreeting, kNoMessage, kEditHome, kEditClothing, kRecMsg };
inline constexpr std::array<Idle, 7> kIdles = {Idle::kBreath,   Idle::kEditFace,     Idle::kNoGreeting, Idle::kNoMessage,
                                               Idle::kEditHome, Idle::kEditClothing, Idle::kRecMsg};
/// The idle's name: "breath", "edit_face", ...
const char* IdleName(Idle idle);
Motion IdleMotion(Idle idle);

/// The eye model's own loop: open eyes that blink once every 4 s (closed
/// about 3.7 s in).
Motion BlinkMotion();
/// The capture scenario's wave: exactly 2 s, the right hand raised, waved
/// three times and lowered, the body swaying with it, eyes smiling.
Motion WaveMotion();

/// The capture scenario's dance: a 2.4 s loop of four bounces on bent knees,
/// hips swaying, arms pumping in turn and the head bobbing on the beat.
/// `legLength` (hip joint to ankle) sets how far the body drops as the
/// knees bend, so that the feet stay on the floor.
Motion DanceMotion(float legLength);
/// One side of the two-avatar high five, exactly 2 s: turned toward the
/// partner, the inner hand (the left one for the avatar on the picture's
/// left) goes up, meets the partner's at 0.9 s and comes down, eyes wide at
/// the slap and smiling after.
enum class HighFiveSide { kLeft, kRight };
Motion HighFiveMotion(HighFiveSide side);

/// Keys of a motion sampled `keysPerSecond` times a second, the end included.
std::vector<float> KeyTimes(const Motion& motion, float keysPerSecond);

}  // namespace kit
