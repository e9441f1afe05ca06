#pragma once
// The game's one mixer and its clip library. Clips are named by content:
// "shot" is content/sounds/shot.json (a synthesis recipe) or shot.wav, made or
// read once and shared by every source that plays it.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/mixer.h"

namespace ss {

class AudioSystem {
  public:
    Mixer& mixer() { return mixer_; }
    void SetContentRoot(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& contentRoot() const { return root_; }
    // Null (with an error line naming the clip) when there is no such clip.
    ClipPtr Clip(std::string_view name);
    // Moves silent play state on by real seconds; called by the frame.
    void Advance(double seconds) { mixer_.Advance(seconds); }

  private:
    Mixer mixer_;
    std::filesystem::path root_;
    std::unordered_map<std::string, ClipPtr> cache_;
};

}  // namespace ss
