#include "engine/audio/audio_device.h"

#include <SDL.h>

#include <span>

#include "engine/audio/mixer.h"

namespace ss {

std::unique_ptr<AudioDevice> AudioDevice::Open(Mixer& mixer, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    device->mixer_ = &mixer;

    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // About 12 ms a buffer: short enough that a shot sounds with its flash.
    want.samples = 512;
    want.callback = &AudioDevice::Fill;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->device_ == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->channels_ = have.channels;
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    // Closing waits for a running callback to return, so the mixer is safe after.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Fill(void* user, uint8_t* stream, int bytes) {
    auto* self = static_cast<AudioDevice*>(user);
    std::span<float> out(reinterpret_cast<float*>(stream),
                         static_cast<size_t>(bytes) / sizeof(float));
    self->mixer_->Mix(out, self->channels_);
}

}  // namespace ss
