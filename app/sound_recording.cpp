#include "app/sound_recording.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/audio/mixer.h"

namespace ss::app {

namespace {

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
int16_t Pcm(float s) {
    const float c = std::fmax(-1.0f, std::fmin(1.0f, s));
    return static_cast<int16_t>(std::lrint(c * 32767.0f));
}

}  // namespace

SoundRecording::SoundRecording(Mixer& mixer) : mixer_(&mixer) {
    samples_.reserve(size_t{Mixer::kSampleRate} * 2 * 60);
    mixer_->SetCapture(&samples_);
}

SoundRecording::~SoundRecording() {
    if (mixer_) mixer_->SetCapture(nullptr);
}

size_t FullScaleSamples(const std::vector<float>& samples) {
    size_t n = 0;
    for (float s : samples) n += std::abs(Pcm(s)) >= 32767;
    return n;
}

bool SoundRecording::Write(const std::string& file, std::string& error) {
    mixer_->SetCapture(nullptr);
    mixer_ = nullptr;
    const auto dataBytes = static_cast<uint32_t>(samples_.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 2);
    Put32(out, Mixer::kSampleRate);
    Put32(out, Mixer::kSampleRate * 4);
    Put16(out, 4);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (float s : samples_) Put16(out, static_cast<uint16_t>(Pcm(s)));
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (!f || !f.write(out.data(), static_cast<std::streamsize>(out.size())) || !f.flush()) {
        error = "cannot write the sound recording '" + file + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace ss::app
