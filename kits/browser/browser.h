#pragma once
// The platform's web browser and platform test, as the game's scripts reach
// them: `Browser::Of(engine()).OpenURL(address)` and `.onPhone()`.
//
// One per engine, kept on the scene that outlasts loads. Every address opened
// is recorded (tests and scenarios read `opened()`) and logged. Only when the
// window front end asks for it (`UseSystemOpener`) is it also handed to the
// desktop's opener program; headless runs never start a process.
//
// Only http and https addresses are opened: anything else (an empty link in
// the content, a local file, an option-like "-x") is refused with an error
// naming it, and the screen stays as it was.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_service.h"
#include "kits/browser/device_platform.h"

namespace ss {

class Engine;
class Scene;
class SystemOpener;

class Browser : public SceneService {
  public:
    explicit Browser(Scene& scene);
    ~Browser() override;
    static Browser& Of(Engine& engine);

    // True if the address was accepted (recorded, and handed on in window
    // mode). The opener's own result is not waited for.
    bool OpenURL(std::string_view url);
    const std::vector<std::string>& opened() const { return opened_; }
    void ClearOpened() { opened_.clear(); }

    // Window mode: addresses also go to `program` ("xdg-open").
    void UseSystemOpener(std::string program = "xdg-open");
    // Headless (the default): record and log only.
    void RecordOnly();
    SystemOpener* systemOpener() const { return opener_.get(); }

    // The build's platform unless a test set another.
    DevicePlatform platform() const { return platform_; }
    void SetPlatform(DevicePlatform p) { platform_ = p; }
    bool onPhone() const { return IsPhone(platform_); }

    // Empty if `url` may be opened, else what is wrong with it.
    static std::string CheckAddress(std::string_view url);

  private:
    std::vector<std::string> opened_;
    std::unique_ptr<SystemOpener> opener_;
    DevicePlatform platform_ = BuildPlatform();
};

}  // namespace ss
