// Template files from bytes: each input is written as an included template
// file of a scratch content folder (beside the shipped templates, which it
// may include in turn) whose scene includes it; compiling the scene expands
// every template the file defines. Whatever the file holds (templates nested
// in templates, includes of includes, bombs), the result is a plan or errors
// naming file and place, never a crash or all the memory.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/register_engine_types.h"
#include "engine/scene/content_loader.h"
#include "game/register_game_types.h"
#include "kits/register_kit_types.h"
#include "tests/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ss::RegisterEngineTypes();
    ss::RegisterKitTypes();
    ss::game::RegisterGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ss::fuzz::ScratchContent scratch;
    static const bool sceneWritten = [] {
        const std::string scene = R"({"include": ["templates/fuzz_library.json"], "objects": []})";
        ss::fuzz::Write(scratch.root / "scenes" / "Fuzz.json",
                        reinterpret_cast<const uint8_t*>(scene.data()), scene.size());
        return true;
    }();
    (void)sceneWritten;

    ss::fuzz::Write(scratch.root / "templates" / "fuzz_library.json", data, size);
    const ss::ContentFiles files(scratch.root);
    ss::ContentErrors errors;
    const ss::BuildEntry entry{"Fuzz", "scenes/Fuzz.json", 0};
    const bool built = ss::CompileSceneContent(files, entry, errors) != nullptr;
    if (built != errors.empty()) __builtin_trap();
    return 0;
}
