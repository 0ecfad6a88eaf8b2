/*
 * Plays script steps by handing each one to the Do overload for its type, which drives the engine
 * through the velnari functions. Engine time moves in StepEngine alone, reached through Frame
 * while a step runs and through ShowUntilClosed afterwards. The steps that check calls read the
 * plugin's log from consumed_ on and move that index forward when they match, so the log must not
 * be cleared while a player is in use. Failures end in Fail, which throws a ScriptError that names
 * the step in step_.
 */
#include "player.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "call_text.h"
#include "contact_sheet.h"
#include "png_file.h"
#include "velnari/velnari.h"
#include "window.h"
#include "window_texts.h"

namespace velnari_host {
namespace {

constexpr int kFramesPerSecond = 60;
/// How many of the unconsumed calls a failure lists, the latest ones.
constexpr std::size_t kListedCalls = 12;

/// The frames that cover `seconds` of engine time; a hair under a whole
/// frame, left by rounding, still counts as that frame.
int FramesFor(double seconds) {
  // Without the subtraction, a product a hair above 30 would become 31 frames. For example, 0.51 s
  // is 30.6 frames and gives 31, while 0 s gives none.
  constexpr double kRounding = 1e-6;
  return static_cast<int>(std::ceil(seconds * kFramesPerSecond - kRounding));
}

}  // namespace

Player::Player(int screen_width, int screen_height, bool progress, Window* window)
    : screen_width_(screen_width), screen_height_(screen_height), progress_(progress), window_(window) {}

void Player::Play(const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    step_ = &step;
    waited_frames_ = 0;
    std::visit([this](const auto& what) { Do(what); }, step.what);
    // Also called here because many steps run no frame, and their effects should not wait for the
    // next one.
    if (after_frame_) after_frame_();
  }
  // Cleared so that a later failure, in ShowUntilClosed, is not blamed on the last step.
  step_ = nullptr;
}

void Player::Do(const SendStep& send) {
  Check(velnari_send_message(send.object.c_str(), send.method.c_str(), send.argument ? send.argument->c_str() : nullptr),
        "velnari_send_message");
}

void Player::Do(const TouchStep& touch) {
  Check(velnari_touch(touch.finger, touch.phase, touch.x, touch.y), "velnari_touch");
}

// Runs frames + 2 frames: one after the touch begins, one for each move and one after it ends.
// From x 100 to 200 in 4 frames, the moves go to 125, 150, 175 and 200. With 0 frames the loop,
// and so the division, is skipped.
void Player::Do(const DragStep& drag) {
  Check(velnari_touch(drag.finger, VELNARI_TOUCH_BEGAN, drag.from[0], drag.from[1]), "velnari_touch");
  Frame();
  for (int k = 1; k <= drag.frames; ++k) {
    const float t = static_cast<float>(k) / drag.frames;
    Check(velnari_touch(drag.finger, VELNARI_TOUCH_MOVED, drag.from[0] + (drag.to[0] - drag.from[0]) * t,
                        drag.from[1] + (drag.to[1] - drag.from[1]) * t),
          "velnari_touch");
    Frame();
  }
  Check(velnari_touch(drag.finger, VELNARI_TOUCH_ENDED, drag.to[0], drag.to[1]), "velnari_touch");
  Frame();
}

void Player::Do(const KeyStep& key) {
  // With a direction given, the key just changes state and no frame runs, so it can stay down over
  // later steps. Otherwise it is held for one frame and released.
  if (key.down) {
    Check(velnari_key(key.name.c_str(), *key.down ? 1 : 0), "velnari_key");
    return;
  }
  Check(velnari_key(key.name.c_str(), 1), "velnari_key");
  Frame();
  Check(velnari_key(key.name.c_str(), 0), "velnari_key");
}

void Player::Do(const FramesStep& frames) {
  for (int i = 0; i < frames.count; ++i) Frame(fmt::format("{} frames", frames.count));
}

void Player::Do(const WaitSecondsStep& wait) {
  const int count = FramesFor(wait.seconds);
  for (int i = 0; i < count; ++i) Frame(fmt::format("{} s", wait.seconds));
}

void Player::Do(const WaitForStep& wait) {
  const int limit = FramesFor(wait.timeout);
  // Kept across frames, so each call is tested once. The log is searched before the first frame
  // and again after the last: a timeout of 0 still finds a call already recorded, and 0.5 s allows
  // 30 frames.
  std::size_t looked = consumed_;  // the calls before this one did not match
  for (int frame = 0;; ++frame) {
    vhp_call call;
    for (; vhp_get_call(looked, &call) == 0; ++looked) {
      if (wait.call.Matches(call)) {
        consumed_ = looked + 1;
        return;
      }
    }
    if (frame >= limit) break;
    Frame("for " + wait.call.description);
  }
  Fail(fmt::format("{} did not come within {} engine seconds.\nCalls since the last match:{}",
                   wait.call.description, wait.timeout, ListUnconsumed()));
}

void Player::Do(const ExpectStep& expect) {
  const std::vector<vhp_call> calls = Unconsumed();
  // Patterns must match in order, but other calls may lie between them. With A, X, B, C unconsumed
  // and A, B expected, next ends at 3 and C is left for later steps. No frame runs here, so the
  // calls must already be recorded.
  std::size_t next = 0;
  for (const CallPattern& pattern : expect.calls) {
    while (next < calls.size() && !pattern.Matches(calls[next])) ++next;
    if (next == calls.size())
      Fail(fmt::format("expected {}, which has not come.\nCalls since the last match:{}", pattern.description,
                       ListUnconsumed()));
    ++next;
  }
  consumed_ += next;
}

void Player::Do(const ExpectCallsStep& expect) {
  const std::vector<vhp_call> calls = Unconsumed();
  // The sizes are compared first, which keeps the index below within expect.calls. An empty
  // expectation passes when no call has come since the last match.
  bool same = calls.size() == expect.calls.size();
  for (std::size_t i = 0; same && i < calls.size(); ++i) same = expect.calls[i].Matches(calls[i]);
  if (!same) {
    std::vector<std::string> expected;
    for (const CallPattern& pattern : expect.calls) expected.push_back(pattern.description);
    Fail(fmt::format("expected exactly these calls: {}\nCalls since the last match:{}",
                     expected.empty() ? "none" : fmt::format("{}", fmt::join(expected, ", ")), ListUnconsumed()));
  }
  consumed_ += calls.size();
}

void Player::Do(const SaveScreenStep& save) {
  // Four bytes a pixel, so 360 by 640 needs 921600 bytes. The cast comes first so that the product
  // is computed in size_t.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(screen_width_) * screen_height_ * 4);
  Check(velnari_read_screen(rgba.data(), rgba.size()), "velnari_read_screen");
  try {
    if (save.file.has_parent_path()) std::filesystem::create_directories(save.file.parent_path());
    WritePng(save.file, screen_width_, screen_height_, rgba.data());
  } catch (const std::exception& error) {
    Fail(error.what());
  }
  if (progress_) std::fprintf(stderr, "velnari-host: saved the screen to %s\n", save.file.c_str());
}

void Player::Do(const SheetStep& sheet) {
  try {
    std::vector<Picture> pictures;
    for (const auto& image : sheet.images) {
      Picture picture = ReadPng(image);
      if (const auto& c = sheet.crop) picture = CropPicture(picture, (*c)[0], (*c)[1], (*c)[2], (*c)[3]);
      pictures.push_back(std::move(picture));
    }
    const Picture made = ContactSheet(pictures, sheet.columns, sheet.tile, sheet.tileHeight);
    if (sheet.file.has_parent_path()) std::filesystem::create_directories(sheet.file.parent_path());
    WritePng(sheet.file, made.width, made.height, made.rgba.data());
  } catch (const std::exception& error) {
    Fail(error.what());
  }
  if (progress_) std::fprintf(stderr, "velnari-host: saved a sheet of %zu pictures to %s\n", sheet.images.size(),
                              sheet.file.c_str());
}

void Player::SetAnswers(const std::vector<Answer>& answers) {
  for (const Answer& answer : answers)
    vhp_set_answer(answer.name.c_str(), answer.argument ? answer.argument->c_str() : nullptr,
                   answer.text ? answer.text->c_str() : nullptr);
}

void Player::Do(const AnswerStep& step) { SetAnswers(step.answers); }

void Player::Do(const ReachabilityStep& step) {
  Check(velnari_set_reachability(step.reachability), "velnari_set_reachability");
}

void Player::Do(const WriteStep& write) {
  std::ifstream in(write.from, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Catches a file that could not be opened. An empty file passes and gives an empty output.
  if (!in) Fail(fmt::format("cannot read {}", write.from.string()));
  try {
    if (write.file.has_parent_path()) std::filesystem::create_directories(write.file.parent_path());
  } catch (const std::exception& error) {
    Fail(error.what());
  }
  std::ofstream out(write.file, std::ios::binary | std::ios::trunc);
  out << ExpandPlaceholders(text.str(), *write.places);
  // The flush brings out write errors still hidden in the buffer, and a failed open shows here
  // too.
  if (!out.flush()) Fail(fmt::format("cannot write {}", write.file.string()));
  if (progress_) std::fprintf(stderr, "velnari-host: wrote %s from %s\n", write.file.c_str(), write.from.c_str());
}

void Player::FollowWallTime(std::function<void()> after_frame) {
  wall_time_ = true;
  next_frame_ = std::chrono::steady_clock::now();
  after_frame_ = std::move(after_frame);
}

void Player::ShowUntilClosed(std::optional<double> seconds) {
  if (progress_ && seconds) fmt::print(stderr, fmt::runtime(WindowTexts::kScriptEndedFor), *seconds);
  if (progress_ && !seconds) std::fputs(WindowTexts::kScriptEnded, stderr);
  // The counter starts at 0 and goes up, so it does not meet -1 and the window alone ends the
  // loop. The loop calls StepEngine and not Frame, which treats closing as a failure and needs a
  // running step.
  const int limit = seconds ? FramesFor(*seconds) : -1;
  for (int frame = 0; frame != limit && TakeWindowInput(); ++frame) StepEngine();
}

bool Player::TakeWindowInput() {
  // Input is passed on before the closed state is checked, so what came just before closing still
  // reaches the engine.
  for (const WindowInput& input : window_->TakeInput()) Pass(input);
  return !window_->closed();
}

void Player::Pass(const WindowInput& input) {
  // The mouse acts as finger 0, the same finger a script's touch or drag may use.
  if (input.kind == WindowInput::Kind::kTouch)
    Check(velnari_touch(0, input.phase, input.point.x, input.point.y), "velnari_touch");
  else if (input.kind == WindowInput::Kind::kKey)
    Check(velnari_key(input.key.c_str(), input.down ? 1 : 0), "velnari_key");
}

void Player::StepEngine() {
  Check(velnari_frame(kFrameSeconds), "velnari_frame");
  time_ += kFrameSeconds;
  if (window_) window_->Pace();
  if (wall_time_ && !window_) {
    // Counts from the previous due time and not from now, so a slow frame is made up for: after
    // one of 20 ms, the next has about 13 ms. With a window, Pace does the waiting instead.
    next_frame_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(kFrameSeconds));
    std::this_thread::sleep_until(next_frame_);
  }
  if (after_frame_) after_frame_();
}

// Needs step_ to be set, so it may run only inside Play. The progress line comes at every 60th
// frame of the step.
void Player::Frame(const std::string& waiting_for) {
  if (window_ && !TakeWindowInput()) Fail(WindowTexts::kClosed);
  StepEngine();
  ++waited_frames_;
  if (progress_ && waited_frames_ % kFramesPerSecond == 0)
    std::fprintf(stderr, "velnari-host: step %zu, waiting %s: %d s\n", step_->number,
                 (waiting_for.empty() ? step_->action : waiting_for).c_str(), waited_frames_ / kFramesPerSecond);
}

void Player::Check(int result, const char* function) const {
  if (result == 0) return;
  const std::string error = velnari_last_error();
  Fail(error.empty() ? fmt::format("{} failed", function) : error);
}

void Player::Fail(const std::string& what) const {
  throw ScriptError(step_ ? fmt::format("step {} ({}): {}", step_->number, step_->action, what) : what);
}

std::vector<vhp_call> Player::Unconsumed() const {
  std::vector<vhp_call> calls;
  vhp_call call;
  for (std::size_t i = consumed_; vhp_get_call(i, &call) == 0; ++i) calls.push_back(call);
  return calls;
}

std::string Player::ListUnconsumed() const {
  const std::vector<vhp_call> calls = Unconsumed();
  if (calls.empty()) return " none";
  std::string list;
  // With 15 calls, first is 3: the list says 3 earlier and shows the last 12.
  const std::size_t first = calls.size() > kListedCalls ? calls.size() - kListedCalls : 0;
  if (first > 0) list += fmt::format("\n  ... {} earlier", first);
  for (std::size_t i = first; i < calls.size(); ++i) list += "\n  " + DescribeCall(calls[i]);
  return list;
}

}  // namespace velnari_host
