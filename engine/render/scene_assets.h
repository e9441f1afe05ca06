#pragma once
// What the scene renderer draws with, made once and shared by every frame:
// the five primitive meshes (on the GPU, and on the CPU for static
// batching), the content's pictures and the fonts. Pictures are read from
// the content folder: mesh textures from textures/, interface sprites from
// ui/, each `<name>.png`, all loaded by Preload at start-up so no frame
// waits on a file. A name with no picture is drawn as plain colour and
// reported once. Needs the GL context current while it is made and ended.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/components/mesh_renderer.h"
#include "engine/render/font.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_data.h"
#include "engine/render/texture.h"

namespace ss {

class SceneAssets {
  public:
    // The font interface text uses when it names none.
    static constexpr const char* kDefaultFont = "DejaVuSans-Bold";

    explicit SceneAssets(std::filesystem::path contentRoot);
    ~SceneAssets();
    SceneAssets(const SceneAssets&) = delete;
    SceneAssets& operator=(const SceneAssets&) = delete;

    // Loads every picture of textures/ and ui/ and the default font; returns
    // how many pictures loaded. Failures are logged with the file and why.
    int Preload();

    const Mesh& ShapeMesh(PrimitiveShape s) const { return meshes_[static_cast<int>(s)]; }
    const MeshData& ShapeData(PrimitiveShape s) const { return shapes_[static_cast<int>(s)]; }
    // Null for an empty name or a name with no picture.
    const Texture* FindTexture(std::string_view name) { return Find(textures_, "textures", name); }
    const Texture* FindSprite(std::string_view name) { return Find(sprites_, "ui", name); }
    // `name` empty: the default font. A font that cannot be found falls back
    // to the default one (reported once); null only if no font at all loads.
    const Font* FindFont(std::string_view name);

    const std::filesystem::path& contentRoot() const { return root_; }

  private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using TextureMap = std::unordered_map<std::string, Texture, NameHash, std::equal_to<>>;

    const Texture* Find(TextureMap& map, const char* folder, std::string_view name);
    int LoadFolder(TextureMap& map, const char* folder);
    const Font* LoadFont(const std::string& name);

    std::filesystem::path root_;
    std::array<MeshData, kPrimitiveShapeCount> shapes_;
    std::array<Mesh, kPrimitiveShapeCount> meshes_;
    TextureMap textures_;
    TextureMap sprites_;
    // Null entries remember fonts that could not be loaded.
    std::unordered_map<std::string, std::unique_ptr<Font>, NameHash, std::equal_to<>> fonts_;
    std::unordered_set<std::string, NameHash, std::equal_to<>> reported_;
};

// Where a font named `name` is looked for, first found wins: the content's
// fonts/<name>.ttf, then the system's DejaVu folder.
std::vector<std::filesystem::path> FontCandidates(const std::filesystem::path& contentRoot,
                                                  std::string_view name);

}  // namespace ss
