#pragma once
// `--record-sound FILE`: a headless run's mixed sound, kept while it runs
// and written as a 16-bit stereo WAV at its end, with a log line of how many
// samples reached full scale (what a player hears as crackle).
#include <string>
#include <vector>

namespace ss {
class Mixer;
}

namespace ss::app {

class SoundRecording {
  public:
    explicit SoundRecording(Mixer& mixer);
    ~SoundRecording();
    SoundRecording(const SoundRecording&) = delete;
    SoundRecording& operator=(const SoundRecording&) = delete;

    // Stops recording and writes the file; false (with the reason) if it
    // cannot be written.
    bool Write(const std::string& file, std::string& error);
    const std::vector<float>& samples() const { return samples_; }

  private:
    Mixer* mixer_;
    std::vector<float> samples_;
};

// Samples of interleaved `samples` at 16-bit full scale or past it.
size_t FullScaleSamples(const std::vector<float>& samples);

}  // namespace ss::app
