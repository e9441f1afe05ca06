#include "engine/audio/audio_system.h"

#include "engine/audio/audio_error.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/scene/engine.h"

namespace ss {
namespace {

// Content names a sound, never a place: a name may not leave the sounds folder.
bool InsideSoundsFolder(std::string_view name) {
    const std::filesystem::path p(name);
    // On Windows "C:shot" counts as relative yet names a drive, hence the root-name test.
    // "ui/shot" passes, while "ui/../shot" is refused although it would resolve inside.
    if (name.empty() || !p.is_relative() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

AudioSystem::AudioSystem(Scene& scene)
    : scene_(&scene), mixer_(std::make_shared<Mixer>()), root_(STEELSTRIDE_CONTENT_DIR) {}

AudioSystem& AudioSystem::Of(Engine& engine) {
    return engine.persistentScene().Service<AudioSystem>();
}

void AudioSystem::SetContentRoot(std::filesystem::path root) {
    root_ = std::move(root);
    // Remembered failures go too; clips still held by sources or voices live on through their
    // shared pointers.
    cache_.clear();
}

ClipPtr AudioSystem::Clip(std::string_view name) {
    if (name.empty()) return nullptr;
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    ClipPtr clip;
    const std::filesystem::path base = root_ / "sounds";
    if (!InsideSoundsFolder(name)) {
        log::Error("sound '" + std::string(name) + "': not a name inside " + base.string());
    } else {
        bool found = false;
        for (const char* ext : {".json", ".wav"}) {
            const std::filesystem::path file = base / (std::string(name) + ext);
            std::error_code ec;
            if (!std::filesystem::exists(file, ec)) continue;
            found = true;
            // A link inside the folder may not lead out of it.
            std::string why;
            if (!file_read::ResolvesInside(base, file, why)) {
                log::Error("sound '" + std::string(name) + "': " + why);
                break;
            }
            try {
                auto loaded = std::make_shared<AudioClipData>(AudioClipData::Load(file));
                loaded->name = std::string(name);
                clip = std::move(loaded);
            } catch (const AudioError& e) {
                log::Error("sound '" + std::string(name) + "': " + e.what());
            }
            break;
        }
        if (!found) log::Error("no sound named '" + std::string(name) + "' in " + base.string());
    }
    // Failures are remembered too, so a missing clip is reported once, not per play.
    cache_.emplace(std::string(name), clip);
    return clip;
}

int AudioSystem::PreloadAll() {
    std::error_code ec;
    int loaded = 0;
    // Not recursive: a sound in a subfolder loads on its first use.
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "sounds", ec)) {
        const std::filesystem::path& file = entry.path();
        if (file.extension() != ".json" && file.extension() != ".wav") continue;
        loaded += Clip(file.stem().string()) != nullptr;
    }
    if (ec) log::Error("sounds: cannot list " + (root_ / "sounds").string() + ": " + ec.message());
    return loaded;
}

AudioSystem::~AudioSystem() {
    for (AudioListener* l : listeners_) l->system_ = nullptr;
}

void AudioSystem::AddListener(AudioListener& l) {
    RemoveListener(l);
    listeners_.push_back(&l);
}

void AudioSystem::RemoveListener(AudioListener& l) {
    std::erase(listeners_, &l);
}

void AudioSystem::LateUpdate(float) {
    // After the cameras' late step, so the pan matches the frame drawn.
    if (listeners_.empty()) {
        mixer_->ClearListener();
    } else {
        const Transform& ears = listeners_.back()->transform();
        mixer_->SetListener(ears.position(), ears.right());
    }
    mixer_->FollowTransforms();
    mixer_->Advance(scene_->engine().time().unscaledDeltaTime);
}

}  // namespace ss
