// Sound recipes from bytes: a recipe is read (or refused with an error) and
// what is read renders within its limits to samples that are all numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/audio/audio_error.h"
#include "engine/audio/sound_recipe.h"
#include "engine/audio/sound_synth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ss::SoundRecipe recipe;
    try {
        recipe = ss::SoundRecipe::Parse(text, "fuzz.json");
    } catch (const ss::AudioError&) {
        return 0;
    }
    if (recipe.layers.size() > ss::SoundRecipe::kMaxLayers ||
        !(recipe.duration <= ss::SoundRecipe::kMaxDuration))
        __builtin_trap();
    // A low rate keeps a long recipe quick; the arithmetic is the same.
    for (float s : ss::SoundSynth::Render(recipe, 8000))
        if (!std::isfinite(s)) __builtin_trap();
    return 0;
}
