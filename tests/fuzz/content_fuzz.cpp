// Content JSON from bytes, through the real reading path: each input is
// written as a scene file of a scratch content folder (holding the shipped
// templates, so includes resolve) and compiled against every registered
// class; the same bytes are also read as a build list. Whatever they hold,
// the result is a plan or errors naming file and place, never a crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/register_engine_types.h"
#include "engine/scene/content_build_list.h"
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

    ss::fuzz::Write(scratch.root / "scenes" / "Fuzz.json", data, size);
    const ss::ContentFiles files(scratch.root);
    ss::ContentErrors errors;
    const ss::BuildEntry entry{"Fuzz", "scenes/Fuzz.json", 0};
    const bool built = ss::CompileSceneContent(files, entry, errors) != nullptr;
    if (built != errors.empty()) __builtin_trap();

    static const std::filesystem::path listFolder = [] {
        const std::filesystem::path l = scratch.base / "list";
        std::filesystem::create_directories(l);
        return l;
    }();
    ss::fuzz::Write(listFolder / ss::BuildList::kFile, data, size);
    ss::BuildList list;
    ss::ContentErrors listErrors;
    if (list.Load(ss::ContentFiles(listFolder), listErrors) != listErrors.empty()) __builtin_trap();
    return 0;
}
