// Template files from bytes: each input is written as an included template
// file of a scratch content folder (beside the shipped templates, which it
// may include in turn) whose scene includes it; compiling the scene expands
// every template the file defines. Whatever the file holds (templates nested
// in templates, includes of includes, bombs), the result is a plan or errors
// naming file and place, never a crash or all the memory.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/register_engine_types.h"
#include "engine/scene/content_loader.h"
#include "game/register_game_types.h"
#include "kits/register_kit_types.h"

namespace fs = std::filesystem;

namespace {

struct Scratch {
    fs::path root;  // scenes/Fuzz.json, the shipped templates/ and the file under test

    Scratch() {
        std::string where = (fs::temp_directory_path() / "steelstride-fuzz-XXXXXX").string();
        if (!::mkdtemp(where.data())) std::abort();
        root = fs::path(where) / "content";
        fs::create_directories(root / "scenes");
        fs::copy(fs::path(STEELSTRIDE_SOURCE_DIR) / "content" / "templates", root / "templates");
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(root.parent_path(), ignored);
    }
};

void Write(const fs::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ss::RegisterEngineTypes();
    ss::RegisterKitTypes();
    ss::game::RegisterGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Scratch scratch;
    static const bool sceneWritten = [] {
        const std::string scene = R"({"include": ["templates/fuzz_library.json"], "objects": []})";
        Write(scratch.root / "scenes" / "Fuzz.json", reinterpret_cast<const uint8_t*>(scene.data()),
              scene.size());
        return true;
    }();
    (void)sceneWritten;

    Write(scratch.root / "templates" / "fuzz_library.json", data, size);
    const ss::ContentFiles files(scratch.root);
    ss::ContentErrors errors;
    const ss::BuildEntry entry{"Fuzz", "scenes/Fuzz.json", 0};
    const bool built = ss::CompileSceneContent(files, entry, errors) != nullptr;
    if (built != errors.empty()) __builtin_trap();
    return 0;
}
