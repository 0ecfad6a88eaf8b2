#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "script.h"

namespace velnari_host {

class Window;
struct WindowInput;

/// Plays the steps of a script against a running engine, one fixed frame
/// of 1/60 s at a time, and checks the host calls that the plugin records.
/// Calls are taken in order: a wait or an expectation that matches a call
/// consumes it and every call before it. With a window (which must
/// outlive the player), each frame first passes on the window's mouse and
/// keys and then waits for its turn at 60 a second; closing the window fails
/// the step that runs. Following wall time paces frames the same way.
class Player {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  /// `progress` prints a line on standard error for each engine second of a
  /// long wait, and a line for each saved screen.
  Player(int screen_width, int screen_height, bool progress, Window* window = nullptr);

  /// Throws ScriptError naming the step that failed and why.
  void Play(const std::vector<Step>& steps);

  /// After the last step: runs frames, showing the screen in the window,
  /// until the window is closed or, given `seconds`, that much engine time
  /// has passed. Needs a window.
  void ShowUntilClosed(std::optional<double> seconds);

  /// Makes these the answers of their queries, from now on.
  static void SetAnswers(const std::vector<Answer>& answers);

  /// Engine seconds played so far.
  double time() const { return time_; }

  /// From now on each frame also waits for its turn at 60 a second of wall
  /// time, so work outside the engine (a transfer) goes on as it would on
  /// a device, and `after_frame` runs after each frame and each step.
  void FollowWallTime(std::function<void()> after_frame);

 private:
  void Do(const SendStep& send);
  void Do(const TouchStep& touch);
  void Do(const DragStep& drag);
  void Do(const KeyStep& key);
  void Do(const FramesStep& frames);
  void Do(const WaitSecondsStep& wait);
  void Do(const WaitForStep& wait);
  void Do(const ExpectStep& expect);
  void Do(const ExpectCallsStep& expect);
  void Do(const SaveScreenStep& save);
  void Do(const SheetStep& sheet);
  void Do(const AnswerStep& answer);
  void Do(const ReachabilityStep& reachability);
  void Do(const WriteStep& write);

  /// Runs one frame; `waiting_for` names what a long wait is for.
  void Frame(const std::string& waiting_for = {});
  /// Passes on what the window's mouse and keys did since the last frame;
  /// false once the window is closed.
  bool TakeWindowInput();
  void Pass(const WindowInput& input);
  /// velnari_frame, then the window's pace.
  void StepEngine();
  /// Fails the step with velnari_last_error when `result` is non-zero.
  void Check(int result, const char* function) const;
  [[noreturn]] void Fail(const std::string& what) const;
  /// The calls not yet consumed, oldest first.
  std::vector<vhp_call> Unconsumed() const;
  std::string ListUnconsumed() const;

  int screen_width_, screen_height_;
  bool progress_;
  Window* window_;
  double time_ = 0;
  int waited_frames_ = 0;     // frames of the step running now
  std::size_t consumed_ = 0;  // recorded calls before this one are consumed
  const Step* step_ = nullptr;
  bool wall_time_ = false;
  std::chrono::steady_clock::time_point next_frame_;  // with wall time: when the next frame may run
  std::function<void()> after_frame_;
};

}  // namespace velnari_host
