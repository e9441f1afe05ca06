// Cost of the sound paths that run every frame (mixing, silent advance) and of
// synthesising the game's clips at load.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "engine/audio/audio_clip_data.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_recipe.h"

// Counts heap allocations, to show the per-buffer and per-frame paths make none.
// The replacement pairs malloc with free; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> gAllocations{0};
void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

std::shared_ptr<const ss::AudioClipData> Clip(double seconds) {
    auto clip = std::make_shared<ss::AudioClipData>();
    clip->samples.resize(static_cast<size_t>(seconds * ss::Mixer::kSampleRate));
    for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = (i % 100) / 200.0f;
    return clip;
}

// One device buffer (512 stereo frames, about 11.6 ms) with N voices playing.
void BM_MixDeviceBuffer(benchmark::State& state) {
    ss::Mixer mixer;
    auto clip = Clip(5.0);
    for (int i = 0; i < state.range(0); ++i) {
        ss::SoundSourceId s = mixer.CreateSource();
        mixer.SetClip(s, clip);
        mixer.SetLoop(s, true);
        mixer.SetPitch(s, 0.5f + 0.1f * (i % 10));
        mixer.Play(s);
    }
    std::vector<float> out(512 * 2);
    const long before = gAllocations;
    for (auto _ : state) {
        mixer.Mix(out, 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
    state.counters["allocs_per_buffer"] =
        static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MixDeviceBuffer)->Arg(1)->Arg(16)->Arg(64);

// The silent back end's per-frame cost with a full voice pool.
void BM_SilentAdvanceFrame(benchmark::State& state) {
    ss::Mixer mixer;
    auto clip = Clip(5.0);
    for (int i = 0; i < ss::Mixer::kMaxVoices; ++i) {
        ss::SoundSourceId s = mixer.CreateSource();
        mixer.SetClip(s, clip);
        mixer.SetLoop(s, true);
        mixer.Play(s);
    }
    const long before = gAllocations;
    for (auto _ : state) mixer.Advance(1.0 / 60.0);
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SilentAdvanceFrame);

// Load-time cost of turning every content recipe into samples.
void BM_SynthesiseGameClips(benchmark::State& state) {
    std::vector<ss::SoundRecipe> recipes;
    for (const auto& e : std::filesystem::directory_iterator(
             std::filesystem::path(STEELSTRIDE_TEST_DIR) / "../content/sounds"))
        if (e.path().extension() == ".json") recipes.push_back(ss::SoundRecipe::Load(e.path()));
    for (auto _ : state) {
        for (const auto& r : recipes) benchmark::DoNotOptimize(ss::AudioClipData::FromRecipe(r));
    }
    state.SetItemsProcessed(state.iterations() * recipes.size());
}
BENCHMARK(BM_SynthesiseGameClips)->Unit(benchmark::kMillisecond);

}  // namespace
