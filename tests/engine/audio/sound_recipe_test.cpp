#include "engine/audio/sound_recipe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_error.h"

namespace ss {
namespace {

TEST(SoundRecipe, ReadsLayersSweepsAndDefaults) {
    SoundRecipe r = SoundRecipe::Parse(R"({
        "volume": 0.5,
        "layers": [
          {"wave": "square", "duty": 0.25, "frequency": {"start": 800, "end": 200, "curve": "linear"},
           "duration": 0.2,
           "envelope": {"attack": 0.01, "decay": 0.05, "sustain": 0.3, "release": 0.1},
           "filter": {"type": "highpass", "cutoff": {"start": 500, "end": 900}},
           "vibrato": {"rate": 6, "depth": 0.5}},
          {"wave": "noise", "start": 0.1, "duration": 0.3, "seed": 77},
          {"wave": "sine", "frequency": 440, "start": 0.05, "duration": 0.1}
        ]})",
                                       "sounds/zap.json");
    EXPECT_EQ(r.name, "zap");  // the file's name when the recipe gives none
    EXPECT_FLOAT_EQ(r.volume, 0.5f);
    // The recipe gives no duration, so it comes from the layers: they end at 0.2, 0.1 + 0.3 = 0.4
    // and 0.05 + 0.1 = 0.15 s, and the largest counts.
    EXPECT_FLOAT_EQ(r.duration, 0.4f);  // the latest layer end
    ASSERT_EQ(r.layers.size(), 3u);

    const SoundLayer& sq = r.layers[0];
    EXPECT_EQ(sq.wave, Waveform::Square);
    EXPECT_FLOAT_EQ(sq.duty, 0.25f);
    EXPECT_FLOAT_EQ(sq.frequency.start, 800);
    EXPECT_FLOAT_EQ(sq.frequency.end, 200);
    EXPECT_EQ(sq.frequency.curve, SweepCurve::Linear);
    EXPECT_FLOAT_EQ(sq.envelope.sustain, 0.3f);
    EXPECT_EQ(sq.filter.type, FilterType::HighPass);
    EXPECT_FLOAT_EQ(sq.filter.cutoff.end, 900);
    EXPECT_FLOAT_EQ(sq.vibrato.depth, 0.5f);

    const SoundLayer& noise = r.layers[1];
    EXPECT_EQ(noise.wave, Waveform::Noise);
    // The seed and the sweep values are stored as written; parsing makes no samples.
    EXPECT_EQ(noise.seed, 77u);
    EXPECT_FLOAT_EQ(noise.frequency.start, 44100);  // white unless told otherwise

    const SoundLayer& sine = r.layers[2];
    // A plain number is stored as a sweep with equal ends, here 440 to 440, so both ways of
    // writing a frequency end up in one form.
    EXPECT_EQ(sine.frequency.start, sine.frequency.end);
    EXPECT_EQ(sine.filter.type, FilterType::None);
}

TEST(SoundRecipe, LayerWithoutDurationFillsTheSound) {
    SoundRecipe r = SoundRecipe::Parse(
        R"({"name": "hum", "duration": 1.5, "layers": [{"wave": "saw", "frequency": 100, "start": 0.5}]})",
        "x.json");
    EXPECT_EQ(r.name, "hum");
    EXPECT_FLOAT_EQ(r.duration, 1.5f);
    // The layer starts at 0.5 s in a sound of 1.5 s, which leaves 1.0 s. This works only when the
    // recipe states its own duration; the table below shows the error when neither gives one.
    EXPECT_FLOAT_EQ(r.layers[0].duration, 1.0f);
}

// Each broken recipe must be refused with a message that names the file, the
// place and what was expected, so a content author can fix it without guessing.
TEST(SoundRecipe, RefusesBrokenRecipesSayingWhereAndWhat) {
    static const std::string kDeep(2000, '[');
    struct Case {
        const char* text;
        std::vector<const char*> fragments;
    };
    const std::vector<Case> cases = {
        {"{\n  \"layers\": [\n    {\"wave\": \"sine\",, }\n  ]\n}",
         {"bad.json:3:", "not valid JSON"}},
        {"", {"bad.json:1:1", "not valid JSON"}},
        {R"({"duration": 1e400, "layers": []})",
         {"bad.json:1:14: the number 1e400 is beyond the range of a double"}},
        {kDeep.c_str(), {"bad.json:1:1025:", "nested more than 1024"}},
        {"[1, 2]", {"at /:", "expected an object"}},
        {R"({"duration": 1})", {"at /:", "missing field \"layers\""}},
        {R"({"layers": []})", {"at /layers", "at least one layer"}},
        {R"({"layers": [{"wave": "sine", "frequency": 440}]})",
         {"at /layers/0", "missing field \"duration\""}},
        {R"({"duration": 1, "layers": [{"wave": "sinus", "frequency": 440}]})",
         {"at /layers/0/wave", "\"sine\"", "got \"sinus\""}},
        {R"({"duration": 1, "layers": [{"frequency": 440}]})",
         {"at /layers/0", "missing field \"wave\""}},
        {R"({"duration": 1, "layers": [{"wave": "square"}]})",
         {"at /layers/0", "missing field \"frequency\""}},
        {R"({"duration": 1, "layers": [{"wave": "sine", "frequency": "high"}]})",
         {"at /layers/0/frequency", "expected a number or {start, end, curve}"}},
        {R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 30000}]})",
         {"at /layers/0/frequency", "from 1 to 20000", "got 30000"}},
        {R"({"duration": 1, "layers": [{"wave": "sine", "frequency": {"end": 200}}]})",
         {"at /layers/0/frequency", "missing field \"start\""}},
        {R"({"duration": 1, "layers": [{"wave": "sine", "frequency": {"start": 200, "curve": "log"}}]})",
         {"at /layers/0/frequency/curve", "\"linear\" or \"exponential\""}},
        {R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 440, "envelope": {"atack": 0.1}}]})",
         {"at /layers/0/envelope/atack", "unknown field", "attack, decay, sustain, release"}},
        {R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 440, "envelope": {"sustain": 2}}]})",
         {"at /layers/0/envelope/sustain", "from 0 to 1"}},
        {R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 440, "filter": {"type": "bandpass", "cutoff": 100}}]})",
         {"at /layers/0/filter/type", "\"lowpass\" or \"highpass\""}},
        {R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 440, "filter": {"type": "lowpass"}}]})",
         {"at /layers/0/filter", "missing field \"cutoff\""}},
        {R"({"duration": 1, "layers": [{"wave": "noise", "seed": -3}]})",
         {"at /layers/0/seed", "whole number"}},
        {R"({"duration": 1, "layers": [{"wave": "noise", "volume": 1.5}]})",
         {"at /layers/0/volume", "from 0 to 1"}},
        {R"({"duration": 0.5, "layers": [{"wave": "noise", "start": 0.2, "duration": 0.4}]})",
         {"at /layers/0", "ends at 0.6 s", "duration of 0.5 s"}},
        {R"({"duration": 0.5, "layers": [{"wave": "noise", "start": 0.5}]})",
         {"at /layers/0/start", "not before the sound's end"}},
        {R"({"layers": [{"wave": "noise", "start": 9, "duration": 5}]})",
         {"at /layers/0", "past the longest sound allowed"}},
        {R"({"duration": 60, "layers": [{"wave": "noise"}]})",
         {"at /duration", "from 0.001 to 10"}},
        {R"({"duration": 1, "layers": [{"wave": "noise"}], "loop": true})",
         {"at /loop", "unknown field"}},
        {R"({"name": 5, "duration": 1, "layers": [{"wave": "noise"}]})",
         {"at /name", "non-empty string"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            SoundRecipe::Parse(c.text, "content/sounds/bad.json");
            ADD_FAILURE() << "accepted a broken recipe";
        } catch (const AudioError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("content/sounds/bad.json"), std::string::npos) << message;
            for (const char* f : c.fragments) {
                EXPECT_NE(message.find(f), std::string::npos)
                    << "missing \"" << f << "\" in: " << message;
            }
        }
    }
}

// A recipe that would take seconds to render is refused before any sample is
// made: 3000 ten-second layers once froze the start for 21 s.
TEST(SoundRecipe, RefusesMoreLayersThanASoundMayHave) {
    std::string many = R"({"duration": 10, "layers": [)";
    for (size_t i = 0; i <= SoundRecipe::kMaxLayers; ++i)
        many += std::string(i ? "," : "") + R"({"wave": "noise"})";
    many += "]}";
    try {
        SoundRecipe::Parse(many, "many.json");
        FAIL() << "accepted " << SoundRecipe::kMaxLayers + 1 << " layers";
    } catch (const AudioError& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "many.json: at /layers: 17 layers, more than the 16 a sound may have"),
                  std::string::npos)
            << e.what();
    }
}

TEST(SoundRecipe, LoadReadsOnlyASmallRegularFile) {
    for (const char* path : {"/dev/zero", "/tmp"}) {
        try {
            SoundRecipe::Load(path);
            FAIL() << "loaded " << path;
        } catch (const AudioError& e) {
            EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos)
                << e.what();
        }
    }
}

TEST(SoundRecipe, LoadNamesAMissingFile) {
    try {
        SoundRecipe::Load(std::string(STEELSTRIDE_TEST_DIR) + "/fixtures/audio/no_such.json");
        // FAIL returns from the test at once, so a load that succeeds never reaches the message
        // check.
        FAIL() << "loaded a missing file";
    } catch (const AudioError& e) {
        EXPECT_NE(std::string(e.what()).find("no_such.json: cannot open"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace ss
