/*
 * Renders recipes into clips and picks the reader by file extension; the match is exact, so
 * "a.JSON" goes to the WAV reader.
 */
#include "engine/audio/audio_clip_data.h"

#include "engine/audio/sound_recipe.h"
#include "engine/audio/sound_synth.h"

namespace ss {

AudioClipData AudioClipData::FromRecipe(const SoundRecipe& recipe) {
    AudioClipData clip;
    clip.name = recipe.name;
    clip.samples = SoundSynth::Render(recipe, kSampleRate);
    return clip;
}

AudioClipData AudioClipData::Load(const std::filesystem::path& path) {
    if (path.extension() == ".json") return FromRecipe(SoundRecipe::Load(path));
    return LoadWav(path);
}

}  // namespace ss
