// Content JSON from bytes, through the real reading path: each input is
// written as a scene file of a scratch content folder (holding the shipped
// templates, so includes resolve) and compiled against every registered
// class; the same bytes are also read as a build list. Whatever they hold,
// the result is a plan or errors naming file and place, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/register_engine_types.h"
#include "engine/scene/content_build_list.h"
#include "engine/scene/content_loader.h"
#include "game/register_game_types.h"
#include "kits/register_kit_types.h"

namespace fs = std::filesystem;

namespace {

struct Scratch {
    fs::path root;  // scenes/Fuzz.json and the shipped templates/
    fs::path list;  // build.json only

    Scratch() {
        std::string where = (fs::temp_directory_path() / "steelstride-fuzz-XXXXXX").string();
        if (!::mkdtemp(where.data())) std::abort();
        root = fs::path(where) / "content";
        list = fs::path(where) / "list";
        fs::create_directories(root / "scenes");
        fs::create_directories(list);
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

    Write(scratch.root / "scenes" / "Fuzz.json", data, size);
    const ss::ContentFiles files(scratch.root);
    ss::ContentErrors errors;
    const ss::BuildEntry entry{"Fuzz", "scenes/Fuzz.json", 0};
    const bool built = ss::CompileSceneContent(files, entry, errors) != nullptr;
    if (built != errors.empty()) __builtin_trap();

    Write(scratch.list / ss::BuildList::kFile, data, size);
    ss::BuildList list;
    ss::ContentErrors listErrors;
    if (list.Load(ss::ContentFiles(scratch.list), listErrors) != listErrors.empty())
        __builtin_trap();
    return 0;
}
