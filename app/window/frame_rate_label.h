#pragma once
// Frames per second, on F3 or from launch with --fps: a small label in the
// bottom-left corner, under the joystick's margin and clear of every control,
// on a canvas of its own drawn over the game's and taking no touches. It
// counts real frame times and shows a new figure about twice a second, so
// the number can be read rather than flicker. The label lives in the scene
// that outlasts loads, so it stays through menus and levels.
#include <string>

#include "engine/core/ref.h"

namespace ss {
class Engine;
class GameObject;
class Text;
}  // namespace ss

namespace ss::app {

// Frames counted over at least half a second of real time.
class FrameRateMeter {
  public:
    static constexpr double kPeriod = 0.5;
    // One frame that took `seconds`; true when a new figure is ready.
    bool Add(double seconds);
    // Whole frames per second over the last period; -1 before the first.
    int perSecond() const { return reading_; }
    void Reset();

  private:
    double sum_ = 0.0;
    int frames_ = 0;
    int reading_ = -1;
};

class FrameRateLabel {
  public:
    explicit FrameRateLabel(Engine& engine) : engine_(engine) {}

    void SetShown(bool shown);
    void Toggle() { SetShown(!shown_); }
    bool shown() const { return shown_; }
    // Each drawn frame, with its real length.
    void Frame(double realSeconds);
    // What the label reads now ("60 FPS"; "-- FPS" until the first figure).
    std::string text() const;
    // The label's object while it exists (tests, scenarios).
    GameObject* object() const { return object_.get(); }

  private:
    void Make();
    Engine& engine_;
    bool shown_ = false;
    Ref<GameObject> object_;
    Ref<Text> text_;
    FrameRateMeter meter_;
};

}  // namespace ss::app
