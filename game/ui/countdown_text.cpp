#include "game/ui/countdown_text.h"

#include "engine/core/type_builder.h"
#include "engine/ui/text.h"
#include "game/level/timer.h"

namespace ss::game {

void CountdownText::Reflect(ss::TypeBuilder<CountdownText>& t) {
    t.Field("timer", &CountdownText::timer)
        .Required()
        .Field("label", &CountdownText::label)
        .Required()
        .Field("notStarted", &CountdownText::notStarted);
}

void CountdownText::LateUpdate() {
    const Timer* countdown = timer.get();
    ss::Text* text = label.get();
    if (!countdown || !text) return;
    // The Timer writes its texts from its first counted frame on.
    if (countdown->minuteText.empty()) {
        shown_ = notStarted;
    } else {
        shown_ = countdown->minuteText;
        shown_ += ':';
        shown_ += countdown->secondsText;
    }
    if (text->text != shown_) text->text = shown_;
}

}  // namespace ss::game
