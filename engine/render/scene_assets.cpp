#include "engine/render/scene_assets.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/render/primitives.h"

namespace ss {

std::vector<std::filesystem::path> FontCandidates(const std::filesystem::path& contentRoot,
                                                  std::string_view name) {
    // The game's fonts ship with its content: text looks the same on every
    // machine, and no font the content did not bring is ever read.
    std::vector<std::filesystem::path> out;
    if (!contentRoot.empty()) out.push_back(contentRoot / "fonts" / (std::string(name) + ".ttf"));
    return out;
}

SceneAssets::SceneAssets(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {
    shapes_[static_cast<int>(PrimitiveShape::Box)] = primitives::Box();
    shapes_[static_cast<int>(PrimitiveShape::Sphere)] = primitives::Sphere();
    shapes_[static_cast<int>(PrimitiveShape::Cylinder)] = primitives::Cylinder();
    shapes_[static_cast<int>(PrimitiveShape::Capsule)] = primitives::Capsule();
    // Cells let fog and lighting vary across a wide ground.
    shapes_[static_cast<int>(PrimitiveShape::Plane)] = primitives::Plane(10.0f, 10.0f, 4);
    // The CPU copies stay in shapes_ after the upload because ShapeData hands them out.
    for (int i = 0; i < kPrimitiveShapeCount; ++i) meshes_[i] = Mesh::Upload(shapes_[i]);
}

SceneAssets::~SceneAssets() = default;

int SceneAssets::Preload() {
    const int pictures = LoadFolder(textures_, "textures") + LoadFolder(sprites_, "ui");
    // Called for its effect on the cache: the default font is loaded now, not at the first text
    // drawn. The result does not affect the count.
    FindFont({});
    return pictures;
}

int SceneAssets::LoadFolder(TextureMap& map, const char* folder) {
    if (root_.empty()) return 0;
    const std::filesystem::path dir = root_ / folder;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return 0;
    // Sorted so that logs and load order repeat from run to run.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            files.push_back(entry.path());
    // A picture that is a link to a file elsewhere is not the content's.
    std::erase_if(files, [&](const std::filesystem::path& file) {
        std::string why;
        if (file_read::ResolvesInside(root_, file, why)) return false;
        log::Error("picture not loaded: " + file.string() + ": " + why);
        return true;
    });
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const std::filesystem::path& file : files) {
        std::string error;
        std::optional<Texture> t = Texture::Load(file.string(), &error);
        if (!t) {
            log::Error("picture not loaded: " + error);
            continue;
        }
        map.insert_or_assign(file.stem().string(), std::move(*t));
        ++loaded;
    }
    return loaded;
}

const Texture* SceneAssets::Find(TextureMap& map, const char* folder, std::string_view name) {
    if (name.empty()) return nullptr;
    // The pointer stays good while the entry exists, since an unordered_map does not move its
    // elements when it grows.
    if (auto it = map.find(name); it != map.end()) return &it->second;
    if (!reported_.contains(name)) {
        const std::string key(name);
        reported_.insert(key);
        log::Info("no picture " + std::string(folder) + "/" + key + ".png in the content: '" + key +
                  "' is drawn as plain colour");
    }
    return nullptr;
}

const Font* SceneAssets::FindFont(std::string_view name) {
    if (name.empty()) name = kDefaultFont;
    // A cached null means the load failed earlier, so the disk is not tried again. Another name
    // then retries as the default, while the default itself returns null, which ends the
    // recursion.
    if (auto it = fonts_.find(name); it != fonts_.end()) {
        if (it->second) return it->second.get();
        return name == kDefaultFont ? nullptr : FindFont({});
    }
    const Font* font = LoadFont(std::string(name));
    if (font) return font;
    return name == kDefaultFont ? nullptr : FindFont({});
}

const Font* SceneAssets::LoadFont(const std::string& name) {
    std::string errors;
    for (const std::filesystem::path& path : FontCandidates(root_, name)) {
        std::string outside;
        if (!file_read::ResolvesInside(root_ / "fonts", path, outside)) {
            errors += "; " + outside;
            continue;
        }
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        std::string error;
        if (std::optional<Font> f = Font::Load(path.string(), &error)) {
            auto& slot = fonts_[name];
            slot = std::make_unique<Font>(std::move(*f));
            return slot.get();
        }
        errors += "; " + error;
    }
    fonts_[name] = nullptr;
    log::Error(
        "font '" + name + "' not loaded from the content's fonts/" + errors +
        (name == kDefaultFont ? "; interface text is not drawn" : "; the default font is used"));
    return nullptr;
}

}  // namespace ss
