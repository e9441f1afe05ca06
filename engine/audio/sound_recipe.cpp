#include "engine/audio/sound_recipe.h"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/audio/audio_error.h"
#include "engine/core/file_read.h"
#include "engine/core/json_text.h"

namespace ss {
namespace {

using Json = nlohmann::json;

// Upper bound in Hz for tone frequencies and filter cutoffs; noise has its own limit below.
constexpr float kMaxFrequency = 20000.0f;
// Sample-and-hold noise may redraw at up to every output sample.
constexpr float kMaxNoiseRate = 44100.0f;

// Walks a parsed recipe, keeping the file name so that every complaint can say
// where it is. Places are JSON pointers ("/layers/1/envelope/attack").
class RecipeReader {
  public:
    explicit RecipeReader(std::string_view file) : file_(file) {}

    // Ends the parse by throwing. Being [[noreturn]], it lets callers carry on as if their check
    // had passed, and lets WaveValue end without a return. An empty place is the document root and
    // is shown as "/".
    [[noreturn]] void Fail(const std::string& place, const std::string& what) const {
        throw AudioError(file_ + ": at " + (place.empty() ? "/" : place) + ": " + what);
    }

    // Quotes the offending value, cut so that a large object cannot flood the message: 41
    // characters of JSON become the first 37 plus three dots, 40 in all.
    static std::string Shown(const Json& j) {
        std::string s = j.dump();
        if (s.size() > 40) s = s.substr(0, 37) + "...";
        return s;
    }

    void RequireObject(const Json& j, const std::string& place) const {
        if (!j.is_object()) Fail(place, "expected an object, got " + Shown(j));
    }

    // Unknown keys are refused: a misspelt "atack" would otherwise be ignored
    // and the sound would quietly differ from what its author wrote.
    void CheckKeys(const Json& j, const std::string& place,
                   std::initializer_list<const char*> allowed) const {
        for (const auto& item : j.items()) {
            const std::string& key = item.key();
            bool known = std::any_of(allowed.begin(), allowed.end(),
                                     [&](const char* a) { return key == a; });
            if (known) continue;
            std::string list;
            for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
            Fail(place + "/" + key, "unknown field \"" + key + "\" (expected one of " + list + ")");
        }
    }

    float NumberValue(const Json& j, const std::string& place, float lo, float hi) const {
        if (!j.is_number()) Fail(place, "expected a number, got " + Shown(j));
        double v = j.get<double>();
        // Compared in double before narrowing, so 1e300 fails the range check instead of becoming
        // infinite.
        if (!(v >= lo && v <= hi)) {
            std::ostringstream os;
            os << "expected a number from " << lo << " to " << hi << ", got " << Shown(j);
            Fail(place, os.str());
        }
        return static_cast<float>(v);
    }

    // An absent key gives nullopt and leaves the default to the caller. A key that holds null
    // counts as present and is refused as not being a number.
    std::optional<float> Number(const Json& obj, const char* key, const std::string& place,
                                float lo, float hi) const {
        auto it = obj.find(key);
        if (it == obj.end()) return std::nullopt;
        return NumberValue(*it, place + "/" + key, lo, hi);
    }

    // The fallback is returned unchecked, so it may lie outside lo to hi; LayerValue uses this to
    // mark a missing duration with 0.
    float Number(const Json& obj, const char* key, const std::string& place, float lo, float hi,
                 float fallback) const {
        return Number(obj, key, place, lo, hi).value_or(fallback);
    }

    // A constant number, or {"start", "end", "curve"} for a sweep.
    Sweep SweepValue(const Json& j, const std::string& place, float lo, float hi) const {
        Sweep s;
        if (j.is_number()) {
            // A plain number sets both ends, which SweepAt treats as a constant whatever the
            // curve.
            s.start = s.end = NumberValue(j, place, lo, hi);
            return s;
        }
        if (!j.is_object())
            Fail(place, "expected a number or {start, end, curve}, got " + Shown(j));
        CheckKeys(j, place, {"start", "end", "curve"});
        auto start = Number(j, "start", place, lo, hi);
        if (!start)
            Fail(place,
                 "missing field \"start\" (a number from " + Num(lo) + " to " + Num(hi) + ")");
        s.start = *start;
        // Without an end the value stays put: {"start": 300} means the same as a plain 300.
        s.end = Number(j, "end", place, lo, hi, s.start);
        auto curve = j.find("curve");
        if (curve != j.end()) {
            // Comparing the JSON value itself means that a number or null is merely unequal and
            // falls through to the error below, with no type exception.
            if (*curve == "linear") {
                s.curve = SweepCurve::Linear;
            } else if (*curve == "exponential") {
                s.curve = SweepCurve::Exponential;
            } else {
                Fail(place + "/curve",
                     "expected \"linear\" or \"exponential\", got " + Shown(*curve));
            }
        }
        return s;
    }

    static std::string Num(float v) {
        std::ostringstream os;
        os << v;
        return os.str();
    }

    // Begins with Envelope's own defaults and replaces only what is given. Each time is checked
    // alone, not against the layer's length; EnvelopeAt copes with an attack or decay that the
    // release cuts short.
    Envelope EnvelopeValue(const Json& j, const std::string& place) const {
        RequireObject(j, place);
        CheckKeys(j, place, {"attack", "decay", "sustain", "release"});
        Envelope e;
        e.attack = Number(j, "attack", place, 0, SoundRecipe::kMaxDuration, e.attack);
        e.decay = Number(j, "decay", place, 0, SoundRecipe::kMaxDuration, e.decay);
        e.sustain = Number(j, "sustain", place, 0, 1, e.sustain);
        e.release = Number(j, "release", place, 0, SoundRecipe::kMaxDuration, e.release);
        return e;
    }

    Filter FilterValue(const Json& j, const std::string& place) const {
        RequireObject(j, place);
        CheckKeys(j, place, {"type", "cutoff"});
        Filter f;
        auto type = j.find("type");
        // "No filter" has no spelling of its own: a layer leaves the field out and keeps
        // FilterType::None, so a filter object must name both type and cutoff.
        if (type == j.end()) Fail(place, "missing field \"type\" (\"lowpass\" or \"highpass\")");
        if (*type == "lowpass") {
            f.type = FilterType::LowPass;
        } else if (*type == "highpass") {
            f.type = FilterType::HighPass;
        } else {
            Fail(place + "/type", "expected \"lowpass\" or \"highpass\", got " + Shown(*type));
        }
        auto cutoff = j.find("cutoff");
        if (cutoff == j.end()) Fail(place, "missing field \"cutoff\" (Hz, or a sweep)");
        // The lower bound must stay above zero, because an exponential sweep divides by its start.
        f.cutoff = SweepValue(*cutoff, place + "/cutoff", 10.0f, kMaxFrequency);
        return f;
    }

    // Both fields default to 0, and RenderLayer bends the pitch only when both are above 0, so
    // giving just one has no effect.
    Vibrato VibratoValue(const Json& j, const std::string& place) const {
        RequireObject(j, place);
        CheckKeys(j, place, {"rate", "depth"});
        Vibrato v;
        v.rate = Number(j, "rate", place, 0, 100, 0);
        v.depth = Number(j, "depth", place, 0, 24, 0);
        return v;
    }

    Waveform WaveValue(const Json& j, const std::string& place) const {
        static constexpr std::pair<const char*, Waveform> kNames[] = {
            {"sine", Waveform::Sine},         {"square", Waveform::Square}, {"saw", Waveform::Saw},
            {"triangle", Waveform::Triangle}, {"noise", Waveform::Noise},
        };
        for (const auto& [name, wave] : kNames) {
            // The match is exact, so "Sine" with a capital is refused.
            if (j == name) return wave;
        }
        Fail(place, "expected one of \"sine\", \"square\", \"saw\", \"triangle\", \"noise\", got " +
                        Shown(j));
    }

    SoundLayer LayerValue(const Json& j, const std::string& place, size_t index) const {
        RequireObject(j, place);
        CheckKeys(j, place,
                  {"wave", "frequency", "duty", "volume", "start", "duration", "envelope", "filter",
                   "vibrato", "seed"});
        SoundLayer layer;
        auto wave = j.find("wave");
        if (wave == j.end()) Fail(place, "missing field \"wave\"");
        // The wave is read before the frequency because it decides both the allowed range and
        // whether a missing frequency is acceptable.
        layer.wave = WaveValue(*wave, place + "/wave");
        bool noise = layer.wave == Waveform::Noise;
        auto freq = j.find("frequency");
        if (freq != j.end()) {
            layer.frequency = SweepValue(*freq, place + "/frequency", 1.0f,
                                         noise ? kMaxNoiseRate : kMaxFrequency);
        } else if (noise) {
            // Noise without a frequency redraws as often as allowed, which at 44100 samples per
            // second means a new value for each sample.
            layer.frequency.start = layer.frequency.end = kMaxNoiseRate;
        } else {
            Fail(place, "missing field \"frequency\" (Hz, or a sweep)");
        }
        layer.duty = Number(j, "duty", place, 0.01f, 0.99f, layer.duty);
        layer.volume = Number(j, "volume", place, 0, 1, layer.volume);
        layer.start = Number(j, "start", place, 0, SoundRecipe::kMaxDuration, 0);
        // A recipe cannot state 0 itself, as that is below the minimum, so 0 marks a missing
        // duration until RecipeValue fills it in.
        layer.duration = Number(j, "duration", place, 0.001f, SoundRecipe::kMaxDuration, 0);
        if (auto e = j.find("envelope"); e != j.end())
            layer.envelope = EnvelopeValue(*e, place + "/envelope");
        if (auto f = j.find("filter"); f != j.end())
            layer.filter = FilterValue(*f, place + "/filter");
        if (auto v = j.find("vibrato"); v != j.end())
            layer.vibrato = VibratoValue(*v, place + "/vibrato");
        // Distinct default seeds keep two noise layers from cancelling or doubling.
        layer.seed = static_cast<uint32_t>(index + 1);
        if (auto s = j.find("seed"); s != j.end()) {
            // nlohmann stores a parsed non-negative integer as unsigned, so -1 and 3.0 are both
            // refused. The size is tested in 64 bits, before the cast could wrap 4294967296 to 0.
            if (!s->is_number_unsigned() || s->get<uint64_t>() > 0xffffffffull)
                Fail(place + "/seed",
                     "expected a whole number from 0 to 4294967295, got " + Shown(*s));
            layer.seed = static_cast<uint32_t>(s->get<uint64_t>());
        }
        return layer;
    }

    SoundRecipe RecipeValue(const Json& j) const {
        RequireObject(j, "");
        CheckKeys(j, "", {"name", "duration", "volume", "layers"});
        SoundRecipe r;
        r.name = std::filesystem::path(file_).stem().string();
        if (auto n = j.find("name"); n != j.end()) {
            if (!n->is_string() || n->get<std::string>().empty())
                Fail("/name", "expected a non-empty string, got " + Shown(*n));
            r.name = n->get<std::string>();
        }
        r.volume = Number(j, "volume", "", 0, 1, 1);
        auto given = Number(j, "duration", "", 0.001f, SoundRecipe::kMaxDuration);

        auto layers = j.find("layers");
        if (layers == j.end()) Fail("", "missing field \"layers\" (a list of at least one layer)");
        if (!layers->is_array() || layers->empty())
            Fail("/layers", "expected a list of at least one layer, got " + Shown(*layers));
        // Every layer is synthesised sample by sample at load.
        if (layers->size() > SoundRecipe::kMaxLayers)
            Fail("/layers", std::to_string(layers->size()) + " layers, more than the " +
                                std::to_string(SoundRecipe::kMaxLayers) + " a sound may have");
        float longest = 0;
        for (size_t i = 0; i < layers->size(); ++i) {
            std::string place = "/layers/" + std::to_string(i);
            r.layers.push_back(LayerValue((*layers)[i], place, i));
            SoundLayer& layer = r.layers.back();
            if (layer.duration == 0) {
                if (!given) Fail(place, "missing field \"duration\" (the sound has no duration)");
                if (layer.start >= *given)
                    Fail(place + "/start", "starts at " + Num(layer.start) +
                                               " s, not before the sound's end at " + Num(*given) +
                                               " s");
                layer.duration = *given - layer.start;
            }
            float end = layer.start + layer.duration;
            if (end > SoundRecipe::kMaxDuration)
                Fail(place, "ends at " + Num(end) + " s, past the longest sound allowed (" +
                                Num(SoundRecipe::kMaxDuration) + " s)");
            // A small tolerance: "start": 0.1 plus "duration": 0.2 must fit 0.3.
            if (given && end > *given + 1e-4f)
                Fail(place, "ends at " + Num(end) + " s, past the sound's duration of " +
                                Num(*given) + " s");
            longest = std::max(longest, end);
        }
        r.duration = given.value_or(longest);
        return r;
    }

  private:
    std::string file_;
};

}  // namespace

SoundRecipe SoundRecipe::Parse(std::string_view text, std::string_view fileName) {
    Json j;
    json_text::Problem problem;
    if (!json_text::Parse(text, /*comments=*/false, j, problem)) {
        // line:column is what an editor jumps to.
        std::string at = json_text::LineColumn(text, problem.byte);  // "line L, column C"
        const size_t comma = at.find(", column ");
        at = at.substr(5, comma - 5) + ":" + at.substr(comma + 9);
        throw AudioError(std::string(fileName) + ":" + at + ": " +
                         (problem.syntax ? "not valid JSON: " : "") + problem.message);
    }
    try {
        return RecipeReader(fileName).RecipeValue(j);
    } catch (const nlohmann::json::exception& e) {
        // The reader checks every type before it reads; this is a last guard.
        throw AudioError(std::string(fileName) + ": " + json_text::LibraryMessage(e.what()));
    }
}

SoundRecipe SoundRecipe::Load(const std::filesystem::path& path) {
    std::string text, why;
    if (file_read::ReadAll(path, kMaxFileBytes, text, why) != file_read::Status::Ok)
        throw AudioError(path.string() + ": cannot open the sound recipe: " + why);
    return Parse(text, path.string());
}

}  // namespace ss
