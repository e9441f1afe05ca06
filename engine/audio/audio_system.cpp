#include "engine/audio/audio_system.h"

#include <exception>

#include "engine/core/log.h"

namespace ss {

ClipPtr AudioSystem::Clip(std::string_view name) {
    if (name.empty()) return nullptr;
    const std::string key(name);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    ClipPtr clip;
    const std::filesystem::path base = root_ / "sounds";
    for (const char* ext : {".json", ".wav"}) {
        const std::filesystem::path file = base / (key + ext);
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        try {
            clip = std::make_shared<const AudioClipData>(AudioClipData::Load(file));
        } catch (const std::exception& e) {
            log::Error(std::string("sound '") + key + "': " + e.what());
        }
        break;
    }
    if (!clip) log::Error("no sound named '" + key + "' in " + base.string());
    // Remember failures too, so a missing clip is reported once, not per play.
    cache_.emplace(key, clip);
    return clip;
}

}  // namespace ss
