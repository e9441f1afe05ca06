#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"

namespace ss {

void AudioListener::Reflect(TypeBuilder<AudioListener>& /*t*/) {}

AudioListener::~AudioListener() {
    if (system_) system_->RemoveListener(*this);
}

void AudioListener::OnEnable() {
    if (!attached() || gameObject().isTemplate()) return;
    system_ = &AudioSystem::Of(engine());
    system_->AddListener(*this);
}

void AudioListener::OnDisable() {
    if (system_) system_->RemoveListener(*this);
    system_ = nullptr;
}

}  // namespace ss
