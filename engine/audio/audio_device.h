#pragma once
// The SDL output behind a Mixer: SDL's audio thread asks for frames and the
// mixer fills them. Stereo 32-bit float at the mixer's rate; SDL converts if
// the hardware wants something else.
#include <cstdint>
#include <memory>
#include <string>

namespace ss {

class Mixer;

class AudioDevice {
  public:
    // Null, with `error` saying why, when there is no usable output.
    static std::unique_ptr<AudioDevice> Open(Mixer& mixer, std::string& error);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    int channels() const { return channels_; }

  private:
    AudioDevice() = default;
    static void Fill(void* user, uint8_t* stream, int bytes);

    Mixer* mixer_ = nullptr;
    uint32_t device_ = 0;
    int channels_ = 2;
};

}  // namespace ss
