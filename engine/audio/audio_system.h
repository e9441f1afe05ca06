#pragma once
// The game's one mixer and its clip library, kept as a service of the scene
// that lives as long as the engine (the one holding objects kept across
// loads): every AudioSource of every scene reaches the same mixer, and sounds
// outlive scene loads. Clips are named by content: "shot" is
// content/sounds/shot.json (a synthesis recipe) or shot.wav, made or read once
// and shared by every source that plays it. Silent until the window front end
// calls `mixer().OpenDevice()`.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/scene/scene_service.h"

namespace ss {

class AudioListener;
class Engine;
class Scene;

class AudioSystem final : public SceneService {
  public:
    explicit AudioSystem(Scene& scene);
    static AudioSystem& Of(Engine& engine);

    Mixer& mixer() { return *mixer_; }
    // Sources keep a weak share: one torn down after the engine's scenes
    // (or during their teardown) never reaches a freed mixer.
    std::weak_ptr<Mixer> sharedMixer() const { return mixer_; }

    // Forgets the loaded clips.
    void SetContentRoot(std::filesystem::path root);
    const std::filesystem::path& contentRoot() const { return root_; }
    // Null (with one error line naming the clip, however often it is asked
    // for) when there is no such clip or it cannot be loaded.
    ClipPtr Clip(std::string_view name);
    // Loads every sound in the sounds folder now, so that no frame waits on
    // one (a long recipe takes milliseconds to synthesise). The app calls it
    // once at start-up. Returns how many loaded; failures are logged.
    int PreloadAll();

    // Last service step of the frame: sounds move on by the frame's real
    // time, so they keep playing (muted) while the time scale is 0.
    void LateUpdate(float dt) override;

    // Live listeners, the latest last (AudioListener keeps this).
    void AddListener(AudioListener& l);
    void RemoveListener(AudioListener& l);
    ~AudioSystem() override;

  private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    Scene* scene_;
    std::vector<AudioListener*> listeners_;
    std::shared_ptr<Mixer> mixer_;
    std::filesystem::path root_;
    // Looked up by view, so playing a clip by name allocates nothing.
    std::unordered_map<std::string, ClipPtr, NameHash, std::equal_to<>> cache_;
};

}  // namespace ss
