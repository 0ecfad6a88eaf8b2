/*
 * Plays clips on an Animation through engine frames and checks the time it keeps, the pose it
 * writes and the events it sends. Most clips move a child named "Arm" so that its x equals the
 * clip time, which lets a position stand for a time. Receivers write to the shared CallLog, and
 * each Take empties it, so a check sees what was logged since the one before. The first frame
 * after Play shows the clip's start, hence N frames advance it by N - 1 steps. The bundle tests
 * load their clip instead and never call Play, as the template's animation starts by itself.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/animation/animation.h"
#include "engine/assets/bundle.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/field_traits.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "support/call_log.h"
#include "support/engine_fixture.h"
#include "support/sample_bundle.h"

namespace velnari_test {
namespace {

using engine::Animation;
using engine::AnimationClip;
using engine::ClipWrap;
using engine::Object;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr double kFrame = 0.25;  // a quarter second a frame, so times stay exact

/// Takes clip events by name and logs them with its label.
class Listener : public engine::Component {
 public:
  explicit Listener(std::string label = "listener") : label(std::move(label)) {}
  std::string label;
  void Hit(const std::string& text) { CallLog::Add(label + " " + text); }
  // An event names its receiving method by text, so a clip event "Hit" arrives through the name
  // given here.
  static void Describe(engine::Describer<Listener>& d) { d.Message("Hit", &Listener::Hit); }
};

/// Plays another clip when told that one ended, as an idle that chains does.
class Chainer : public engine::Component {
 public:
  // Runs while the ending clip is still sending its events, so Play is called from inside the
  // animation's own step.
  void Ended(const std::string& text) {
    CallLog::Add("ended " + text);
    object().GetComponent<Animation>()->Play("Second");
  }
  static void Describe(engine::Describer<Chainer>& d) { d.Message("Ended", &Chainer::Ended); }
};

/// A clip of `length` seconds moving "Arm" along x from 0 to `length`, with
/// a "Hit" event at each of `events` (its text the time).
std::shared_ptr<AnimationClip> Slide(const std::string& name, float length, std::vector<float> events = {}) {
  auto clip = std::make_shared<AnimationClip>(name);
  clip->length = length;
  engine::AnimationCurve curve;
  curve.path = "Arm";
  curve.times = {0, length};
  // Three values a key: (0, 0, 0) and (length, 0, 0). With a length of 2, half a second in puts
  // the arm at x = 0.5.
  curve.values = {0, 0, 0, length, 0, 0};
  clip->curves.push_back(curve);
  // Events are stored in the order given, unsorted; the test of a frame that jumps over events
  // relies on that.
  for (float t : events) clip->events.push_back({t, "Hit", fmt::format("{}", t)});
  return clip;
}

/// Destroys its object at the first clip event it hears.
class Leaver : public engine::Component {
 public:
  void Hit(const std::string& text) {
    CallLog::Add("leaving at " + text);
    // This component goes with its object in the middle of event delivery, so the call has to stay
    // the last statement.
    engine::Engine::Current().DestroyImmediate(object());
  }
  static void Describe(engine::Describer<Leaver>& d) { d.Message("Hit", &Leaver::Hit); }
};

class AnimationPlayback : public EngineTest {
 protected:
  AnimationPlayback() {
    engine().registry().Register<Listener>("Listener");
    engine().registry().Register<Chainer>("Chainer");
    engine().registry().Register<Leaver>("Leaver");
  }
  /// An object with an "Arm" child and an Animation holding `clips` (the
  /// first the default), which plays nothing by itself.
  Animation& Dancer(std::vector<std::shared_ptr<AnimationClip>> clips, const std::string& name = "Dancer") {
    Object& root = Object::Create(name);
    Object::Create("Arm").SetParent(&root);
    auto& animation = root.AddComponent<Animation>();
    // Leaves the start to the test, which can then set a time or a speed before the first frame.
    animation.playAutomatically = false;
    // Reads the front before the next line moves the vector away; `clips` must hold at least one
    // clip.
    animation.clip = clips.front();
    animation.clips = std::move(clips);
    return animation;
  }
  static double ArmX(const Animation& a) { return a.object().Find("Arm")->transform().localPosition().x; }
};

TEST_F(AnimationPlayback, PlaysStopsAndKeepsTimeBySpeed) {
  Animation& a = Dancer({Slide("Slide", 2)});
  EXPECT_FALSE(a.IsPlaying());
  ASSERT_TRUE(a.Play());
  EXPECT_TRUE(a.IsPlaying("Slide"));
  Frames(1, kFrame);  // the frame it starts in shows its start
  EXPECT_EQ(a.currentState()->time, 0);
  // Two steps of 0.25 s reach 0.5 s, a quarter of the clip's 2 s.
  Frames(2, kFrame);
  EXPECT_EQ(a.currentState()->time, 0.5);
  EXPECT_DOUBLE_EQ(ArmX(a), 0.5);
  EXPECT_EQ(a.currentState()->length(), 2);
  EXPECT_EQ(a.currentState()->normalizedTime(), 0.25);

  // At double speed one 0.25 s frame adds 0.5 s.
  a.currentState()->speed = 2;
  Frames(1, kFrame);
  EXPECT_EQ(a.currentState()->time, 1.0);

  a.currentState()->speed = 0;  // by hand: only a time set moves it
  Frames(3, kFrame);
  EXPECT_EQ(a.currentState()->time, 1.0);
  // Sets the time to 0.75 * 2 = 1.5 s, while the arm still stands where the last sampling left it.
  a.currentState()->SetNormalizedTime(0.75);
  EXPECT_DOUBLE_EQ(ArmX(a), 1.0);  // shown at the next sampling step...
  Frames(1, kFrame);
  EXPECT_DOUBLE_EQ(ArmX(a), 1.5);
  a.currentState()->time = 0.25;
  a.Sample();  // ...or now
  EXPECT_DOUBLE_EQ(ArmX(a), 0.25);

  // Stop rewinds the time but does not sample, so the arm keeps the 0.25 it was just given.
  a.Stop();
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_EQ(a.currentState()->time, 0);
  Frames(2, kFrame);
  EXPECT_DOUBLE_EQ(ArmX(a), 0.25);  // a stopped clip leaves the pose alone
  EXPECT_FALSE(a.Play("Missing"));
}

TEST_F(AnimationPlayback, EachWrapPastTheEnd) {
  const struct {
    ClipWrap wrap;
    double arm;
    bool playing;
  } cases[] = {
      {ClipWrap::kOnce, 1, false},  {ClipWrap::kDefault, 1, false}, {ClipWrap::kLoop, 0.5, true},
      {ClipWrap::kPingPong, 0.5, true}, {ClipWrap::kClampForever, 1, true},
  };
  // At 1.5 s of a 1 s clip, once and default hold the end and stop. The loop is at 1.5 - 1 = 0.5,
  // ping-pong is on its way back at 2 - 1.5 = 0.5, and clamp-forever holds the end but still
  // counts as playing.
  for (const auto& c : cases) {
    Animation& a = Dancer({Slide("Slide", 1)}, fmt::format("Dancer {}", static_cast<int>(c.wrap)));
    a.wrapMode = c.wrap;
    a.Play();
    Frames(7, kFrame);  // 1.5 s of play
    EXPECT_DOUBLE_EQ(ArmX(a), c.arm) << static_cast<int>(c.wrap);
    EXPECT_EQ(a.IsPlaying(), c.playing) << static_cast<int>(c.wrap);
    engine::Destroy(a.object());
  }
}

TEST_F(AnimationPlayback, AClipPlayedOnceStartsAgainWhenPlayedAfterItsEnd) {
  Animation& a = Dancer({Slide("Slide", 0.5f, {0.5f})});
  a.Play();
  // These frames show 0, 0.25 and 0.5, then go one step past the end.
  Frames(4, kFrame);
  ASSERT_FALSE(a.IsPlaying());
  // Play rewinds a clip that has run out; a time set by hand before the first Play is kept, as the
  // next test shows.
  a.Play();
  Frames(1, kFrame);
  EXPECT_EQ(a.currentState()->time, 0);
  EXPECT_TRUE(a.IsPlaying());
}

TEST_F(AnimationPlayback, AClipStartedPartWayShowsThatTimeAndSkipsEarlierEvents) {
  Animation& a = Dancer({Slide("Slide", 2, {0, 0.5f, 1})});
  a.object().AddComponent<Listener>();
  // Makes the clip's state available before Play, so that its time can be set first.
  a.SetCurrentClip(a.clip);
  a.currentState()->time = 0.5;
  a.Play("Slide");
  Frames(1, kFrame);
  EXPECT_DOUBLE_EQ(ArmX(a), 0.5);
  // The event at the starting time itself fires, the one at 0 does not.
  EXPECT_THAT(CallLog::Take(), ElementsAre("listener 0.5"));
  Frames(2, kFrame);
  EXPECT_THAT(CallLog::Take(), ElementsAre("listener 1"));
}

TEST_F(AnimationPlayback, EventsFireOnceEachAtTheirTimesTheEndIncluded) {
  Animation& a = Dancer({Slide("Slide", 1, {0, 0.5f, 0.5f, 1})});
  a.object().AddComponent<Listener>("first");
  a.object().AddComponent<Listener>("second");
  a.Play();
  Frames(1, kFrame);
  EXPECT_THAT(CallLog::Take(), ElementsAre("first 0", "second 0"));
  Frames(1, kFrame);
  EXPECT_THAT(CallLog::Take(), IsEmpty());
  Frames(1, kFrame);
  // One event goes to both receivers before the next is sent, even when the two events share a
  // time.
  EXPECT_THAT(CallLog::Take(), ElementsAre("first 0.5", "second 0.5", "first 0.5", "second 0.5"));
  // The clip reaches 1 s in the second of these frames; the other two show that the end event does
  // not come again.
  Frames(4, kFrame);
  EXPECT_THAT(CallLog::Take(), ElementsAre("first 1", "second 1"));
}

TEST_F(AnimationPlayback, AFrameThatJumpsOverEventsFiresThemAllInOrder) {
  Animation& a = Dancer({Slide("Slide", 1, {0.75f, 0.25f, 0.5f})});
  a.object().AddComponent<Listener>();
  a.Play();
  Frames(1, kFrame);
  // A single 5 s frame overshoots the 1 s clip. The events come out by time, although the clip
  // lists them as 0.75, 0.25, 0.5.
  Frames(1, 5.0);
  EXPECT_THAT(CallLog::Take(), ElementsAre("listener 0.25", "listener 0.5", "listener 0.75"));
  EXPECT_FALSE(a.IsPlaying());
}

TEST_F(AnimationPlayback, ALoopFiresItsEventsEveryCycle) {
  Animation& a = Dancer({Slide("Slide", 1, {0, 0.5f, 1})});
  a.wrapMode = ClipWrap::kLoop;
  a.object().AddComponent<Listener>();
  a.Play();
  Frames(1, kFrame);
  // At each seam, 1 s and 2 s, the end event fires first and the start event of the next cycle
  // follows in the same frame.
  Frames(5, 0.5);  // to 2.5 s
  EXPECT_THAT(CallLog::Take(), ElementsAre("listener 0", "listener 0.5", "listener 1", "listener 0", "listener 0.5",
                                           "listener 1", "listener 0", "listener 0.5"));
}

TEST_F(AnimationPlayback, ATimeSetForwardByHandFiresWhatItPassesAndABackwardOneRestarts) {
  Animation& a = Dancer({Slide("Slide", 1, {0, 0.5f})});
  a.object().AddComponent<Listener>();
  a.Play();
  // With no speed, the times set below are the only thing that moves the clip.
  a.currentState()->speed = 0;
  Frames(1, kFrame);
  EXPECT_THAT(CallLog::Take(), ElementsAre("listener 0"));
  a.currentState()->time = 0.75;
  Frames(1, kFrame);
  EXPECT_THAT(CallLog::Take(), ElementsAre("listener 0.5"));
  Frames(1, kFrame);
  EXPECT_THAT(CallLog::Take(), IsEmpty());
  // Going back counts as a new start at 0, so that event fires again, while the one at 0.5 is not
  // sent on the way back.
  a.currentState()->time = 0;
  Frames(1, kFrame);
  EXPECT_THAT(CallLog::Take(), ElementsAre("listener 0"));
}

TEST_F(AnimationPlayback, AReceiverThatPlaysAnotherClipAtTheEndKeepsItPlaying) {
  auto first = Slide("First", 0.5f);
  // The event lies exactly on the clip's end, so "Second" starts in the very frame that finishes
  // "First", and finishing must not stop it.
  first->events.push_back({0.5f, "Ended", "First"});
  Animation& a = Dancer({first, Slide("Second", 2)});
  a.object().AddComponent<Chainer>();
  a.Play();
  Frames(3, kFrame);
  EXPECT_THAT(CallLog::Take(), ElementsAre("ended First"));
  EXPECT_TRUE(a.IsPlaying("Second"));
  // "Second" uses the first of these frames to show its start and the other to step 0.25 s.
  Frames(2, kFrame);
  EXPECT_EQ(a.currentState()->time, 0.25);
}

TEST_F(AnimationPlayback, AReceiverThatDestroysTheObjectEndsTheEventsOfTheFrame) {
  Animation& a = Dancer({Slide("Slide", 1, {0.25f, 0.5f})});
  a.object().AddComponent<Leaver>();
  a.Play();
  Frames(1, kFrame);
  // One second passes both events, but the receiver is gone after the first, so the one at 0.5
  // must not be sent.
  Frames(1, 1.0);
  EXPECT_THAT(CallLog::Take(), ElementsAre("leaving at 0.25"));
  // `a` refers to a destroyed component from here on, so the check goes by name. The frames after
  // it show that the engine runs on without the animation.
  EXPECT_FALSE(engine().FindObject("Dancer"));
  Frames(2, kFrame);
}

TEST_F(AnimationPlayback, AnEventNobodyTakesIsLoggedAndPlayGoesOn) {
  auto clip = Slide("Slide", 1);
  clip->events.push_back({0.25f, "Nobody", ""});
  Animation& a = Dancer({clip});
  a.Play();
  // The event is passed once, in the second frame, and so leaves a single warning.
  Frames(3, kFrame);
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_EQ(a.currentState()->time, 0.5);
  EXPECT_THAT(engine().console().lines(),
              ElementsAre("warning: clip \"Slide\" on \"Dancer\": no component takes its event \"Nobody\" at 0.25 s"));
}

TEST_F(AnimationPlayback, PartsSteppedTogetherStayAtOneTime) {
  Animation& body = Dancer({Slide("Body", 2)}, "Body");
  Animation& eyes = Dancer({Slide("Eyes", 2)}, "Eyes");
  for (Animation* part : {&body, &eyes}) {
    part->Play();
    // Keeps the frames from advancing the parts, so StepTogether alone moves their time.
    part->currentState()->speed = 0;
  }
  Frames(1, kFrame);
  const std::vector<Animation*> parts{&eyes, &body};
  for (int step = 1; step <= 8; ++step) {
    // The second argument is a clip time rather than a step: round 3 puts both parts at 3 / 15 =
    // 0.2 s. The frame that follows writes the pose.
    engine::StepTogether(parts, step / 15.0);
    Frames(1, kFrame);
    EXPECT_EQ(body.currentState()->time, eyes.currentState()->time);
    EXPECT_EQ(ArmX(body), ArmX(eyes));
    // Fifteenths have no exact binary form, so this needs a tolerance, whereas the two parts must
    // match each other exactly.
    EXPECT_NEAR(ArmX(body), step / 15.0, 1e-6);
  }
}

TEST_F(AnimationPlayback, AStoppedOrDisabledAnimationIsNotStepped) {
  Animation& a = Dancer({Slide("Slide", 2)});
  a.Play();
  Frames(2, kFrame);
  a.SetEnabled(false);
  Frames(2, kFrame);
  EXPECT_EQ(a.currentState()->time, 0.25);
  a.SetEnabled(true);
  Frames(1, kFrame);
  // The two disabled frames are not made up for: the time goes on from 0.25 by a single step.
  EXPECT_EQ(a.currentState()->time, 0.5);
}

/// A bundle's template plays its clip by itself, through the engine's frame.
class BundleClipPlayback : public EngineTest {
 protected:
  BundleClipPlayback() {
    RegisterSampleTypes(engine().registry());
    engine().registry().Register<Listener>("Listener");
  }
};

TEST_F(BundleClipPlayback, TheClipsWrapAndEventsComeFromItsExtras) {
  BundleBuilder b = SampleBundle();
  // The extras must be in place before Build. The events are listed out of time order, and the
  // last one has no text.
  b.json()["animations"][0]["extras"] = {
      {"wrapMode", "loop"},
      {"events", Json::array({Json{{"time", 1}, {"function", "Hit"}, {"text", "end"}},
                              Json{{"time", 0.5}, {"function", "Hit"}, {"text", "half"}}, Json{{"time", 0.5}, {"function", "Hit"}}})}};
  auto bundle = engine::OpenBundle(b.Build(), "avatar");
  auto clip = bundle->Load<AnimationClip>("Wave");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->wrapMode, ClipWrap::kLoop);
  ASSERT_EQ(clip->events.size(), 3u);
  EXPECT_EQ(clip->events[0].functionName, "Hit");
  // Loading keeps the listed order, so index 2 is the event without a text, which reads as an
  // empty string.
  EXPECT_EQ(clip->events[2].stringParameter, "");

  Object& avatar = engine::Instantiate(bundle->Load<engine::Template>("Avatar")->root());
  avatar.AddComponent<Listener>();
  Frames(1, kFrame);
  // Two seconds give two rounds of the one-second clip. The two events at 0.5 s keep their listed
  // order in each.
  Frames(4, 0.5);
  EXPECT_THAT(CallLog::Take(), ElementsAre("listener half", "listener ", "listener end", "listener half", "listener ",
                                           "listener end"));
  EXPECT_TRUE(avatar.GetComponent<Animation>()->IsPlaying());
}

TEST_F(BundleClipPlayback, TheHandFollowsTheWave) {
  auto bundle = engine::OpenBundle(SampleBundle().Build(), "avatar");
  Object& avatar = engine::Instantiate(bundle->Load<engine::Template>("Avatar")->root());
  Object& hand = *avatar.Find("Hips/Hand");
  // The wave turns the hand a quarter round glTF's y in its one second,
  // which the engine's mirrored x makes a quarter round -y.
  const struct {
    int frames;
    double degrees;
  } cases[] = {{1, 0}, {1, -22.5}, {1, -45}, {2, -90}, {4, -90}};
  // The cases continue one playback: their frames add up to 0, 0.25, 0.5, 1 and 2 s. The last is
  // past the end, where the hand stays at -90 degrees.
  for (const auto& c : cases) {
    Frames(c.frames, kFrame);
    const glm::dquat expected = glm::angleAxis(glm::radians(c.degrees), glm::dvec3(0, 1, 0));
    // A quaternion and its negative are the same turn, so the dot product may come out as 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(hand.transform().localRotation(), expected)), 1.0, 1e-6) << c.degrees;
  }
  EXPECT_FALSE(avatar.GetComponent<Animation>()->IsPlaying());
}

}  // namespace
}  // namespace velnari_test
