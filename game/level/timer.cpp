/*
 * Turns the remaining seconds into a minute text, a second text and a slider position on each
 * running frame. StartTimer arms the countdown and sets the slider's range. Update then takes off
 * the frame time until the value drops below 0, when it stops itself and reports the loss to
 * UIManager.
 */
#include "game/level/timer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/type_builder.h"
#include "engine/time/time.h"
#include "engine/ui/slider.h"
#include "game/ui/ui_manager.h"

namespace ss::game {

namespace {
// "04", "12", "00": two digits below ten. Rewritten every frame into the same
// strings, which keep their capacity, so the step does not allocate.
void TwoDigits(float value, std::string& out) {
    // The fraction is cut off and negatives print as 00; 7.9 gives 07.
    const int whole = static_cast<int>(value);
    out.clear();
    if (whole < 10) out.push_back('0');
    char buf[16];
    int n = 0;
    unsigned u = static_cast<unsigned>(whole < 0 ? 0 : whole);
    // Digits come out lowest first, so 125 is stored as 5, 2, 1 and copied back in reverse.
    do {
        buf[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    while (n) out.push_back(buf[--n]);
}
}  // namespace

void Timer::Reflect(ss::TypeBuilder<Timer>& t) {
    t.Field("timeLeft", &Timer::timeLeft)
        .Field("stop", &Timer::stop)
        .Field("timeSlider", &Timer::timeSlider)
        .Required()
        .State("minutes", &Timer::minutes)
        .State("seconds", &Timer::seconds)
        .State("minuteText", &Timer::minuteText)
        .State("secondsText", &Timer::secondsText)
        .State("totalTime", &Timer::totalTime)
        .Field("callOnce", &Timer::callOnce)
        .Op("StartTimer", &Timer::StartTimer);
}

void Timer::Update() {
    if (stop) return;
    timeLeft -= time().deltaTime;
    // For 125.5 seconds this gives 2 minutes and 5 seconds. Just below 0, floor yields -1, the end
    // signal tested below; exactly 0 still counts as running.
    minutes = std::floor(timeLeft / 60.0f);
    // fmod keeps the sign of timeLeft, as the remainder the countdown uses.
    seconds = std::min(std::floor(std::fmod(timeLeft, 60.0f)), 59.0f);
    if (minutes < 0.0f) {
        stop = true;
        minutes = 0.0f;
        seconds = 0.0f;
        if (UIManager* ui = UIManager::instance) ui->GameOverUI(false);
    }
    TwoDigits(minutes, minuteText);
    TwoDigits(seconds, secondsText);
    if (Slider* s = timeSlider.get()) s->SetValue(timeLeft);
}

void Timer::StartTimer(float from) {
    stop = false;
    timeLeft = from;
    totalTime = from;
    if (Slider* s = timeSlider.get()) s->SetMaxValue(from);
}

}  // namespace ss::game
