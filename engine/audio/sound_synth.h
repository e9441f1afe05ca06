#pragma once
// Renders a SoundRecipe into samples. Runs at load, never in a frame.
#include <vector>

#include "engine/audio/sound_recipe.h"

namespace ss {

class SoundSynth {
  public:
    static std::vector<float> Render(const SoundRecipe& recipe, int sampleRate);

  private:
    static void RenderLayer(const SoundLayer& layer, int sampleRate, std::vector<float>& out);
};

}  // namespace ss
