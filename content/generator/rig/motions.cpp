/*
 * Describes each animation as functions of time in seconds instead of stored keys: pose gives a
 * turn for each bone it names, lids gives the eye weights, and the dance adds a drop. The builders
 * shape these from a few curves, where Swell and Sway repeat and Ease and Hold rise and fall once.
 * Every pose comes back at the motion's length to where it began, so a changed time or cycle count
 * has to keep that. The bones list must name the same bones as the map pose returns. KeyTimes
 * supplies the moments at which to sample a motion.
 */
#include "rig/motions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kit {
namespace {

constexpr float kTau = 6.28318530718f;

// Turns in degrees, named from the avatar's side. The modelling frame has
// y up and the avatar facing -z with its own left at +x; glm turns by the
// right-hand rule in those numbers, so each helper picks its sign.
glm::quat About(const glm::vec3& axis, float degrees) { return glm::angleAxis(glm::radians(degrees), axis); }

/// A bone's turn: `nod` brings its top forward, `look` turns its front to
/// the avatar's left, `tilt` leans its top to the avatar's left.
glm::quat Turn(float nod, float look = 0, float tilt = 0) {
  // The rightmost factor acts first: tilt, then nod, then look. Turn(90) takes up (0, 1, 0) to (0,
  // 0, -1), the front. For a bone that hangs down, such as a thigh, a positive nod therefore
  // swings its lower end backwards.
  return About({0, 1, 0}, -look) * About({1, 0, 0}, -nod) * About({0, 0, 1}, -tilt);
}
/// An arm's turn: `forward` swings it to the front as it hangs, then
/// `raise` lifts it out to its side.
glm::quat Arm(bool left, float raise, float forward = 0) {
  // Forward acts before raise, so an arm already pointing straight ahead lies along the z axis and
  // raise only twists it. Flipping the sign for the right arm lets both sides share the same
  // positive angles.
  return About({0, 0, 1}, left ? raise : -raise) * About({1, 0, 0}, forward);
}

/// 0 at the ends of a cycle of `length`, 1 halfway: an in-and-out breath.
float Swell(float t, float length) { return 0.5f - 0.5f * std::cos(kTau * t / length); }
/// A sine of `cycles` whole periods over `length`, so the loop closes.
float Sway(float t, float length, float cycles, float phase = 0) {
  // cycles must be a whole number for the ends to meet. phase counts in whole turns, so 0.25 makes
  // the sine a cosine that starts at 1.
  return std::sin(kTau * (cycles * t / length + phase));
}
/// Eased from 0 at `from` to 1 at `to` (and back down from `back` to `end`).
float Ease(float t, float from, float to) {
  // from must be less than to, or the division breaks down. The curve is flat at both ends, so
  // motion starts and stops without a jerk; a quarter of the way in it has reached only about
  // 0.16.
  const float x = std::clamp((t - from) / (to - from), 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}
// Wants from < to <= back < end. Hold(t, 0.5, 1, 1.8, 2.5) is half up at 0.75 s, full from 1 to
// 1.8, and back to 0 at 2.5.
float Hold(float t, float from, float to, float back, float end) { return Ease(t, from, to) * (1 - Ease(t, back, end)); }

/// One blink centred on `at`: the lids close in 70 ms, stay 40 ms, open in 110 ms.
float Blink(float t, float at) {
  constexpr float kClose = 0.07f, kShut = 0.04f, kOpen = 0.11f;
  // A blink at 1.4 starts at 1.31, is shut from 1.38 to 1.42 and is open again at 1.53. To loop
  // cleanly, at must be at least 0.09 s after the start and 0.13 s before the end.
  const float start = at - kClose - kShut / 2;
  if (t < start || t > at + kShut / 2 + kOpen) return 0;
  if (t < start + kClose) return Ease(t, start, start + kClose);
  if (t <= at + kShut / 2) return 1;
  return 1 - Ease(t, at + kShut / 2, at + kShut / 2 + kOpen);
}

// Lid settings shared by both eyes, all 0 at rest.
struct Lids {
  float blink = 0, squint = 0, wide = 0, up = 0, down = 0;
  EyeWeights Weights() const {
    // A closing lid takes over from squint and wide so that they don't add up: a squint of 0.4 at
    // half a blink counts as 0.2, and at a full blink as 0. The gaze weights up and down are left
    // alone.
    const float each[5] = {blink, squint * (1 - blink), wide * (1 - blink), up, down};
    EyeWeights w{};
    // Each value fills a neighbouring pair of slots: blink 0 and 1, squint 2 and 3, and so on to
    // down in 8 and 9.
    for (int k = 0; k < 5; ++k) w[static_cast<std::size_t>(2 * k)] = w[static_cast<std::size_t>(2 * k + 1)] = each[k];
    return w;
  }
};

/// Blinks at the given times, nothing else.
std::function<EyeWeights(float, int)> Blinks(std::vector<float> at) {
  // Holds its own copy of the times because the function outlives this call. Taking the maximum
  // keeps overlapping blinks from exceeding 1; an empty list gives eyes at rest.
  return [at](float t, int) {
    Lids l;
    for (float b : at) l.blink = std::max(l.blink, Blink(t, b));
    return l.Weights();
  };
}

using Pose = std::map<std::string, glm::quat>;

// Sets only name and length. Whatever a builder doesn't assign, such as drop in all but the dance,
// stays at Motion's default.
Motion Named(const char* name, float length) {
  Motion m;
  m.name = name;
  m.length = length;
  return m;
}

Motion Breath() {
  Motion m = Named("breath", 4.0f);
  m.bones = {"Spine", "Chest", "Neck", "Head", "LeftShoulder", "RightShoulder", "LeftUpperArm", "RightUpperArm"};
  // L is copied into the lambda, here and in the builders below, since m is local and the pose is
  // called after the builder returns.
  m.pose = [L = m.length](float t) {
    const float in = Swell(t, L);  // breathing in lifts the chest and the shoulders
    const float sway = Sway(t, L, 1);
    // Neck and head nod forward 0.8 + 0.6 to cancel the chest's 1.4 backwards, so the face stays
    // nearly level while the chest lifts.
    return Pose{{"Spine", Turn(-0.6f * in, 0, 0.5f * sway)},
                {"Chest", Turn(-1.4f * in)},
                {"Neck", Turn(0.8f * in)},
                {"Head", Turn(0.6f * in, 0, -0.8f * sway)},
                {"LeftShoulder", Arm(true, 2.5f * in)},
                {"RightShoulder", Arm(false, 2.5f * in)},
                {"LeftUpperArm", Arm(true, 1.5f * in, 1.0f * sway)},
                {"RightUpperArm", Arm(false, 1.5f * in, -1.0f * sway)}};
  };
  m.lids = Blinks({1.4f, 3.5f});
  return m;
}

Motion EditFace() {
  Motion m = Named("edit_face", 3.0f);
  m.bones = {"Chest", "Neck", "Head"};
  m.pose = [L = m.length](float t) {
    // The tilt runs twice as fast as the look and is back at 0 when the look is widest: at 0.75 s
    // look is 1 and tilt is 0.
    const float look = Sway(t, L, 1), tilt = Sway(t, L, 2);
    return Pose{{"Chest", Turn(0, 2.0f * look)}, {"Neck", Turn(0, 4.0f * look)}, {"Head", Turn(-2.0f * Swell(t, L), 6.0f * look, 4.0f * tilt)}};
  };
  m.lids = [](float t, int shape) {
    Lids l;
    // The three lid actions take turns: wide ends at 1.4, the blink runs from 1.46 to 1.68, and
    // the squint starts at 1.9.
    l.wide = 0.35f * Hold(t, 0.2f, 0.6f, 1.0f, 1.4f);
    l.squint = (shape == 0 ? 0.45f : 0.35f) * Hold(t, 1.9f, 2.2f, 2.6f, 2.95f);
    l.blink = Blink(t, 1.55f);
    return l.Weights();
  };
  return m;
}

Motion NoGreeting() {
  Motion m = Named("no_greeting", 3.0f);
  m.bones = {"Chest", "Head", "LeftShoulder", "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm"};
  m.pose = [](float t) {
    // One curve drives every bone, so the whole shrug rises and settles together and the pose is
    // at rest before 0.5 and after 2.5 s.
    const float shrug = Hold(t, 0.5f, 1.0f, 1.8f, 2.5f);
    return Pose{{"Chest", Turn(1.5f * shrug)},
                {"Head", Turn(2.0f * shrug, 0, 7.0f * shrug)},
                {"LeftShoulder", Arm(true, 9.0f * shrug)},
                {"RightShoulder", Arm(false, 9.0f * shrug)},
                {"LeftUpperArm", Arm(true, 12.0f * shrug, 8.0f * shrug)},
                {"RightUpperArm", Arm(false, 12.0f * shrug, 8.0f * shrug)},
                {"LeftLowerArm", Arm(true, 18.0f * shrug, 20.0f * shrug)},
                {"RightLowerArm", Arm(false, 18.0f * shrug, 20.0f * shrug)}};
  };
  m.lids = [](float t, int) {
    Lids l;
    l.down = 0.4f * Hold(t, 0.5f, 1.0f, 1.8f, 2.5f);
    // Starts at 2.61, after the lowered gaze has returned at 2.5.
    l.blink = Blink(t, 2.7f);
    return l.Weights();
  };
  return m;
}

Motion NoMessage() {
  Motion m = Named("no_message", 3.0f);
  m.bones = {"Chest", "Neck", "Head"};
  m.pose = [L = m.length](float t) {
    // The Hold fades the sine in and out, so the head leaves and reaches rest softly. At 0.75 s
    // both factors are 1 and chest, neck and head look 4, 6 and 9 degrees to the left; at 2.25 s
    // they look as far to the right.
    const float look = Sway(t, L, 1) * Hold(t, 0.1f, 0.6f, 2.4f, 2.9f);
    return Pose{{"Chest", Turn(0, 4.0f * look)}, {"Neck", Turn(0, 6.0f * look)}, {"Head", Turn(-3.0f * Swell(t, L), 9.0f * look, 2.0f * look)}};
  };
  m.lids = [](float t, int) {
    Lids l;
    l.up = 0.35f * Hold(t, 0.3f, 0.8f, 2.2f, 2.7f);
    // Falls where the look crosses the middle on its way to the other side.
    l.blink = Blink(t, 1.5f);
    return l.Weights();
  };
  return m;
}

Motion EditHome() {
  Motion m = Named("edit_home", 4.0f);
  m.bones = {"Hips", "Spine", "Chest", "Head", "LeftUpperArm", "RightUpperArm"};
  m.pose = [L = m.length](float t) {
    const float sway = Sway(t, L, 2);
    // Spine and chest lean against the hips, so the upper body stays nearer upright as the hips
    // swing. In the arms, the second factor cancels the 2 degree raise whenever the Swell is 0, at
    // 0, 2 and 4 s, so the loop begins and ends with the arms at rest.
    return Pose{{"Hips", Turn(0, 0, 2.0f * sway)},
                {"Spine", Turn(0, 0, -1.5f * sway)},
                {"Chest", Turn(0, 2.0f * Sway(t, L, 1), -1.0f * sway)},
                {"Head", Turn(0, 0, 1.5f * sway)},
                {"LeftUpperArm", Arm(true, 2.0f, 3.0f * sway) * Arm(true, -2.0f * (1 - Swell(t, L / 2)))},
                {"RightUpperArm", Arm(false, 2.0f, -3.0f * sway) * Arm(false, -2.0f * (1 - Swell(t, L / 2)))}};
  };
  m.lids = Blinks({1.2f, 3.1f});
  return m;
}

Motion EditClothing() {
  Motion m = Named("edit_clothing", 3.0f);
  m.bones = {"Spine", "Chest", "Neck", "Head", "LeftUpperArm", "RightUpperArm"};
  m.pose = [L = m.length](float t) {
    // look bends chest, neck and head forward by 3, 6 and 8 degrees, about 17 in all, and the lids
    // lower on the same times so that the gaze goes down with the head.
    const float look = Hold(t, 0.3f, 0.8f, 2.2f, 2.8f), turn = Sway(t, L, 1);
    return Pose{{"Spine", Turn(0, 5.0f * turn)},
                {"Chest", Turn(3.0f * look, 4.0f * turn)},
                {"Neck", Turn(6.0f * look)},
                {"Head", Turn(8.0f * look)},
                {"LeftUpperArm", Arm(true, 6.0f * look, 4.0f * look)},
                {"RightUpperArm", Arm(false, 6.0f * look, 4.0f * look)}};
  };
  m.lids = [](float t, int) {
    Lids l;
    l.down = 0.5f * Hold(t, 0.3f, 0.8f, 2.2f, 2.8f);
    l.blink = Blink(t, 2.55f);
    return l.Weights();
  };
  return m;
}

Motion RecMsg() {
  Motion m = Named("rec_msg", 3.0f);
  m.bones = {"Spine", "Chest", "Neck", "Head"};
  m.pose = [L = m.length](float t) {
    // The quarter phase puts the peaks at 0, 1.5 and 3 s, and max drops the backward halves. Hold
    // silences the peaks at both ends, which leaves one full nod at 1.5 s and only faint traces
    // near the ends.
    const float lean = Swell(t, L), nod = std::max(0.0f, Sway(t, L, 2, 0.25f)) * Hold(t, 0.2f, 0.6f, 2.4f, 2.9f);
    return Pose{{"Spine", Turn(2.0f * lean)}, {"Chest", Turn(2.0f * lean)}, {"Neck", Turn(3.0f * nod)}, {"Head", Turn(5.0f * nod, 0, 3.0f * lean)}};
  };
  m.lids = [L = m.length](float t, int shape) {
    Lids l;
    l.squint = (shape == 0 ? 0.4f : 0.3f) * Swell(t, L);
    l.blink = Blink(t, 0.35f);
    return l.Weights();
  };
  return m;
}

}  // namespace

// These strings repeat the names the builders pass to Named, so a rename has to change both.
const char* IdleName(Idle idle) {
  switch (idle) {
    case Idle::kBreath: return "breath";
    case Idle::kEditFace: return "edit_face";
    case Idle::kNoGreeting: return "no_greeting";
    case Idle::kNoMessage: return "no_message";
    case Idle::kEditHome: return "edit_home";
    case Idle::kEditClothing: return "edit_clothing";
    case Idle::kRecMsg: return "rec_msg";
  }
  // Reached only by a value outside the enumerators. With no default case, compilers can warn when
  // a new enumerator is left out of the switch.
  throw std::logic_error("no such idle");
}

Motion IdleMotion(Idle idle) {
  switch (idle) {
    case Idle::kBreath: return Breath();
    case Idle::kEditFace: return EditFace();
    case Idle::kNoGreeting: return NoGreeting();
    case Idle::kNoMessage: return NoMessage();
    case Idle::kEditHome: return EditHome();
    case Idle::kEditClothing: return EditClothing();
    case Idle::kRecMsg: return RecMsg();
  }
  throw std::logic_error("no such idle");
}

// Lids only: bones stays empty and pose unset, so code that plays motions has to allow for a
// missing pose.
Motion BlinkMotion() {
  Motion m = Named("blink", 4.0f);
  m.lids = Blinks({3.7f});
  return m;
}

Motion WaveMotion() {
  Motion m = Named("wave", 2.0f);
  m.bones = {"Hips",          "Spine",         "Chest",         "Neck",      "Head",        "RightShoulder",
             "RightUpperArm", "RightLowerArm", "RightHand",     "LeftUpperArm", "LeftLowerArm"};
  m.pose = [L = m.length](float t) {
    constexpr float kUp = 0.35f, kDown = 1.65f;  // the hand is up between these
    const float up = Hold(t, 0.0f, kUp, kDown, L);
    // Three waves of the forearm while the hand is up, each a whole sine.
    const float wave = t > kUp && t < kDown ? Sway(t - kUp, kDown - kUp, 3) : 0.0f;
    const float sway = Sway(t, L, 1);
    // With the hand fully up, the forearm swings between 24 and 56 degrees (40 plus or minus 16)
    // on top of the upper arm's 62. The body leans to the left, away from the raised right arm.
    return Pose{{"Hips", Turn(0, -3.0f * sway, 2.5f * up)},
                {"Spine", Turn(0, -2.0f * sway, 2.0f * up)},
                {"Chest", Turn(-1.0f * up, -3.0f * up, 1.5f * up)},
                {"Neck", Turn(0, -2.0f * up, -2.0f * up)},
                {"Head", Turn(-3.0f * up + 1.5f * wave * up, -4.0f * up, -7.0f * up + 2.0f * wave)},
                {"RightShoulder", Arm(false, 6.0f * up)},
                {"RightUpperArm", Arm(false, 62.0f * up, 15.0f * up)},
                {"RightLowerArm", Arm(false, (40.0f + 16.0f * wave) * up)},
                {"RightHand", Arm(false, 10.0f * wave * up)},
                {"LeftUpperArm", Arm(true, 4.0f * up, 3.0f * sway)},
                {"LeftLowerArm", Arm(true, 5.0f * up, 6.0f * up)}};
  };
  m.lids = [](float t, int shape) {
    Lids l;
    l.squint = (shape == 0 ? 0.55f : 0.45f) * Hold(t, 0.15f, 0.5f, 1.5f, 1.9f);
    // Overlaps the fading squint, which Weights scales down while the lids close.
    l.blink = Blink(t, 1.75f);
    return l.Weights();
  };
  return m;
}

// legLength is the length of the straight leg, in whatever unit the drop is wanted. Unlike the
// other motions, this one does not start from rest: at t = 0 the left arm is already up.
Motion DanceMotion(float legLength) {
  Motion m = Named("dance", 2.4f);
  m.bones = {"Hips",         "Spine",         "Chest",        "Neck",          "Head",
             "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm", "LeftUpperLeg",
             "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot",     "RightFoot"};
  // The loop's 2.4 s must stay a whole number of beats, or down would jump where it restarts.
  constexpr float kBeat = 0.6f;  // four beats to the loop, 100 a minute
  constexpr float kKnee = 26;    // the deepest bend of the thighs, degrees
  m.pose = [L = m.length](float t) {
    // Down and side peak together: at 0.3 s down is 1 with the hips fully left, and at 0.9 s it is
    // 1 again with the hips fully right.
    const float down = Swell(t, kBeat);   // down on each beat's middle
    const float side = Sway(t, L, 2);     // the hips to one side a beat
    const float shake = Sway(t, L, 4);    // the head side to side each beat
    const float pump = Sway(t, L, 2, 0.25f);  // one arm up a beat, in turn
    // Splits one wave between the arms so that they are never up together: the left peaks at t = 0
    // with a raise of 5 + 115 = 120 degrees, the right at 0.6 s.
    const float leftUp = std::max(0.0f, pump), rightUp = std::max(0.0f, -pump);
    const float knee = kKnee * down;
    // The thighs undo the hips' lean, so both legs stay upright and the
    // feet flat; the shins bend back twice as far as the thighs come forward.
    const glm::quat hips = Turn(0, 10.0f * side, 6.0f * side);
    // A thigh turns within the hips' frame, so the conjugate, the inverse of a unit quaternion,
    // cancels the hips' turn and leaves only the bend. At full depth thigh, shin and foot turn by
    // -26, 52 and -26, which sum to 0 and keep the sole level.
    const glm::quat thigh = glm::conjugate(hips) * Turn(-knee);
    return Pose{{"Hips", hips},
                {"Spine", Turn(3.0f * down, 6.0f * side, -4.0f * side)},
                {"Chest", Turn(2.0f * down, 4.0f * side, -4.0f * side)},
                {"Neck", Turn(3.0f * down, 0, 4.0f * side)},
                {"Head", Turn(9.0f * down - 3.0f, 8.0f * side, 9.0f * shake)},
                {"LeftUpperArm", Arm(true, 5.0f + 115.0f * leftUp, 20.0f - 10.0f * leftUp)},
                {"RightUpperArm", Arm(false, 5.0f + 115.0f * rightUp, 20.0f - 10.0f * rightUp)},
                {"LeftLowerArm", Arm(true, 10.0f * leftUp, 85.0f - 70.0f * leftUp)},
                {"RightLowerArm", Arm(false, 10.0f * rightUp, 85.0f - 70.0f * rightUp)},
                {"LeftUpperLeg", thigh},
                {"RightUpperLeg", thigh},
                {"LeftLowerLeg", Turn(2 * knee)},
                {"RightLowerLeg", Turn(2 * knee)},
                {"LeftFoot", Turn(-knee)},
                {"RightFoot", Turn(-knee)}};
  };
  // Thigh and shin each slope by the same angle, so the leg's height shrinks by its cosine however
  // the length is split between them. At 26 degrees a leg of 0.5 loses about 0.05. The curve must
  // match the pose's knee, or the feet would leave the floor or sink into it.
  m.drop = [legLength](float t) { return legLength * (1 - std::cos(glm::radians(kKnee * Swell(t, kBeat)))); };
  m.lids = [](float t, int shape) {
    Lids l;
    l.squint = shape == 0 ? 0.4f : 0.3f;  // smiling throughout, so the loop closes
    l.blink = Blink(t, 1.35f);
    return l.Weights();
  };
  return m;
}

// Writes the motion once for both sides: inner and outer pick the bone names, toward mirrors the
// turns of the trunk and head, and Arm mirrors the limbs by its flag.
Motion HighFiveMotion(HighFiveSide side) {
  const bool left = side == HighFiveSide::kLeft;
  const float toward = left ? 1.0f : -1.0f;  // the partner is on the avatar's left for the left one
  const std::string inner = left ? "Left" : "Right", outer = left ? "Right" : "Left";
  Motion m = Named(left ? "highfive_l" : "highfive_r", 2.0f);
  m.bones = {"Spine", "Chest", "Neck", "Head", inner + "Shoulder", inner + "UpperArm", inner + "LowerArm", inner + "Hand",
             outer + "UpperArm", outer + "LowerArm"};
  // Copies every local it uses, the bone name strings included, because it runs after this
  // function has returned.
  m.pose = [=, L = m.length](float t) {
    constexpr float kSlap = 0.9f;  // when the hands meet
    const float turn = Hold(t, 0.0f, 0.35f, 1.5f, L);
    const float up = Hold(t, 0.1f, 0.7f, 1.3f, 1.9f);
    // kSlap is both the end of the rise and the start of the return, so the push is full for just
    // that instant. The inner upper arm goes from a raise of 90 at 0.7 s to 76 at 0.9 s, while up
    // still holds at 1.
    const float push = Hold(t, 0.7f, kSlap, kSlap, 1.15f);
    return Pose{{"Spine", Turn(0, 8.0f * toward * turn)},
                {"Chest", Turn(-1.5f * up, 7.0f * toward * turn, 6.0f * toward * push)},
                {"Neck", Turn(-2.0f * up, 4.0f * toward * turn)},
                {"Head", Turn(-5.0f * up, 6.0f * toward * turn, 3.0f * toward * up)},
                {inner + "Shoulder", Arm(left, 8.0f * up)},
                {inner + "UpperArm", Arm(left, 90.0f * up - 14.0f * push, 4.0f * push)},
                {inner + "LowerArm", Arm(left, 4.0f * up, 6.0f * up - 6.0f * push)},
                {inner + "Hand", Arm(left, -10.0f * up)},
                {outer + "UpperArm", Arm(!left, 6.0f * up, 8.0f * up)},
                {outer + "LowerArm", Arm(!left, 4.0f * up, 25.0f * up)}};
  };
  m.lids = [](float t, int shape) {
    Lids l;
    // The eyes are widest from 0.8 to 0.95 s, around the slap, and then give way to the squint.
    l.wide = 0.5f * Hold(t, 0.6f, 0.8f, 0.95f, 1.1f);
    l.squint = (shape == 0 ? 0.55f : 0.45f) * Hold(t, 1.05f, 1.3f, 1.7f, 1.95f);
    l.blink = Blink(t, 0.35f);
    return l.Weights();
  };
  return m;
}

// Rounds to a whole number of equal steps and includes both ends, so 3 s at 30 keys a second gives
// 91 times. The spacing may differ from the rate asked for: 2.4 s at 4 gives 10 steps of 0.24 s.
// At least one step is kept, so a very short motion still gets a first and a last key. Steps
// longer than 40 ms can miss the shut part of a blink.
std::vector<float> KeyTimes(const Motion& motion, float keysPerSecond) {
  const int steps = std::max(1, static_cast<int>(std::lround(motion.length * keysPerSecond)));
  std::vector<float> times;
  for (int k = 0; k <= steps; ++k) times.push_back(motion.length * static_cast<float>(k) / static_cast<float>(steps));
  return times;
}

}  // namespace kit
