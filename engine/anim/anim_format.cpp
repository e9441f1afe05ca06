#include "engine/anim/anim_format.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/scene/content_values.h"

namespace ss {

int AnimController::FindParam(std::string_view n) const {
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].name == n) return static_cast<int>(i);
    return -1;
}

namespace {

using content::Describe;

// A name as written: "Walk" for a string, else what was there instead.
std::string Named(const ContentJson& j) {
    return j.is_string() ? "\"" + j.get<std::string>() + "\"" : Describe(j);
}

class Reader {
  public:
    Reader(const ContentSectionEntry& e, ContentErrors& errors) : e_(e), errors_(errors) {}

    std::shared_ptr<const AnimController> Read() {
        auto c = std::make_shared<AnimController>();
        c_ = c.get();
        c->name = e_.name;
        c->file = e_.file;
        const ContentJson& j = e_.body;
        const std::string& at = e_.pointer;
        if (!j.is_object()) {
            Error(at,
                  "expected a controller object with \"parameters\", \"clips\" and "
                  "\"layers\", found " +
                      Describe(j));
            return nullptr;
        }
        for (const auto& [key, v] : j.items())
            if (key != "parameters" && key != "clips" && key != "layers")
                Error(PointerAppend(at, key),
                      "unknown key (expected \"parameters\", \"clips\" or \"layers\")");
        if (auto p = j.find("parameters"); p != j.end())
            Params(*p, PointerAppend(at, "parameters"));
        if (auto p = j.find("clips"); p != j.end()) Clips(*p, PointerAppend(at, "clips"));
        auto layers = j.find("layers");
        if (layers == j.end() || !layers->is_array() || layers->empty())
            Error(at, "a controller needs \"layers\": an array of at least one layer");
        else
            for (size_t i = 0; i < layers->size(); ++i)
                Layer((*layers)[i], PointerAppend(PointerAppend(at, "layers"), i));
        if (failed_) return nullptr;
        for (const AnimClip& clip : c->clips) {
            c->maxCurvesPerClip = std::max(c->maxCurvesPerClip, clip.curves.size());
            for (const AnimEvent& ev : clip.events) c->events[ev.id] = &ev;
        }
        return c;
    }

  private:
    void Error(const std::string& pointer, std::string message) {
        failed_ = true;
        errors_.Add(e_.file, pointer, "animation '" + e_.name + "': " + std::move(message));
    }

    bool Number(const ContentJson& j, float& out) {
        if (!j.is_number()) return false;
        out = j.get<float>();
        return std::isfinite(out);
    }

    void Params(const ContentJson& j, const std::string& at) {
        if (!j.is_object()) {
            Error(at, "expected an object of parameters by name, found " + Describe(j));
            return;
        }
        for (const auto& [name, v] : j.items()) {
            const std::string here = PointerAppend(at, name);
            AnimParamDecl d{name};
            const ContentJson* type = &v;
            if (v.is_object()) {
                for (const auto& [key, x] : v.items())
                    if (key != "type" && key != "default")
                        Error(PointerAppend(here, key),
                              "unknown key (expected \"type\", \"default\")");
                auto t = v.find("type");
                if (t == v.end()) {
                    Error(here, "a parameter needs a \"type\"");
                    continue;
                }
                type = &*t;
                if (auto dv = v.find("default"); dv != v.end()) {
                    if (dv->is_boolean())
                        d.defaultValue = dv->get<bool>() ? 1.0f : 0.0f;
                    else if (!Number(*dv, d.defaultValue))
                        Error(PointerAppend(here, "default"),
                              "expected a number or true/false, found " + Describe(*dv));
                }
            }
            const std::string s = type->is_string() ? type->get<std::string>() : "";
            if (s == "float")
                d.type = AnimParamType::Float;
            else if (s == "int")
                d.type = AnimParamType::Int;
            else if (s == "bool")
                d.type = AnimParamType::Bool;
            else if (s == "trigger")
                d.type = AnimParamType::Trigger;
            else {
                Error(here,
                      "expected a parameter type \"float\", \"int\", \"bool\" or "
                      "\"trigger\", found " +
                          Describe(*type));
                continue;
            }
            c_->params.push_back(std::move(d));
        }
    }

    uint32_t Channel(const std::string& path, ChannelKind kind, const std::string& place) {
        for (size_t i = 0; i < c_->channels.size(); ++i)
            if (c_->channels[i].path == path && c_->channels[i].kind == kind)
                return static_cast<uint32_t>(i);
        c_->channels.push_back({path, kind, place});
        return static_cast<uint32_t>(c_->channels.size() - 1);
    }

    // [t, values...] rows with rising times inside the clip.
    bool Keys(const ContentJson& j, const std::string& at, ChannelKind kind, float length,
              AnimCurve& curve) {
        if (!j.is_array() || j.empty()) {
            Error(at, "expected an array of keys [time, value...], found " + Describe(j));
            return false;
        }
        for (size_t k = 0; k < j.size(); ++k) {
            const ContentJson& row = j[k];
            const std::string here = PointerAppend(at, k);
            float t = 0.0f;
            if (!row.is_array() || row.empty() || !Number(row[0], t)) {
                Error(here, "expected a key [time, value...], found " + Describe(row));
                return false;
            }
            if (t < 0.0f || t > length + 1e-4f) {
                Error(here, "key time " + std::to_string(t) + " is outside the clip (0 to " +
                                std::to_string(length) + ")");
                return false;
            }
            if (!curve.times.empty() && t <= curve.times.back()) {
                Error(here, "key times must rise");
                return false;
            }
            glm::vec4 v(0.0f);
            std::string why;
            const size_t n = row.size() - 1;
            auto num = [&](size_t i, float& out) { return Number(row[i + 1], out); };
            switch (kind) {
                case ChannelKind::Position:
                case ChannelKind::Scale:
                case ChannelKind::Rotation: {
                    float x, y, z;
                    if (n != 3 || !num(0, x) || !num(1, y) || !num(2, z)) {
                        why = "expected [time, x, y, z]";
                        break;
                    }
                    if (kind == ChannelKind::Rotation) {
                        const glm::quat q = EulerDegrees({x, y, z});
                        v = {q.x, q.y, q.z, q.w};
                    } else {
                        v = {x, y, z, 0.0f};
                    }
                    break;
                }
                case ChannelKind::Active:
                    if (n != 1 || !row[1].is_boolean())
                        why = "expected [time, true or false]";
                    else
                        v.x = row[1].get<bool>() ? 1.0f : 0.0f;
                    break;
                case ChannelKind::Color: {
                    PlannedField f;
                    FieldType type;
                    type.kind = FieldKind::Vec4;
                    const ContentJson value =
                        n == 1 ? row[1]
                               : ContentJson(ContentJson::array_t(row.begin() + 1, row.end()));
                    if (!content::ReadField(type, value, f).empty())
                        why = "expected [time, \"#RRGGBB\"] or [time, r, g, b, a]";
                    else
                        v = f.value.As<glm::vec4>();
                    break;
                }
            }
            if (!why.empty()) {
                Error(here, why + ", found " + Describe(row));
                return false;
            }
            curve.times.push_back(t);
            curve.values.push_back(v);
        }
        // Neighbouring rotation keys on the same side, so blending takes the short way.
        if (kind == ChannelKind::Rotation)
            for (size_t k = 1; k < curve.values.size(); ++k)
                if (glm::dot(curve.values[k], curve.values[k - 1]) < 0.0f)
                    curve.values[k] = -curve.values[k];
        return true;
    }

    void Clips(const ContentJson& j, const std::string& at) {
        if (!j.is_object()) {
            Error(at, "expected an object of clips by name, found " + Describe(j));
            return;
        }
        for (const auto& [name, v] : j.items()) Clip(name, v, PointerAppend(at, name));
    }

    void Clip(const std::string& name, const ContentJson& j, const std::string& at) {
        AnimClip clip;
        clip.name = name;
        if (!j.is_object()) {
            Error(at, "expected a clip object, found " + Describe(j));
            return;
        }
        for (const auto& [key, v] : j.items())
            if (key != "length" && key != "curves" && key != "events" && key != "motion")
                Error(PointerAppend(at, key),
                      "unknown key (expected \"length\", \"curves\", \"events\" or \"motion\")");
        auto len = j.find("length");
        if (len == j.end() || !Number(*len, clip.length) || clip.length <= 0.0f) {
            Error(at, "a clip needs a \"length\" in seconds above 0");
            return;
        }
        if (auto curves = j.find("curves"); curves != j.end()) {
            const std::string cat = PointerAppend(at, "curves");
            if (!curves->is_array())
                Error(cat, "expected an array of curves");
            else
                for (size_t i = 0; i < curves->size(); ++i)
                    Curve((*curves)[i], PointerAppend(cat, i), clip);
        }
        if (auto events = j.find("events"); events != j.end()) {
            const std::string eat = PointerAppend(at, "events");
            if (!events->is_array())
                Error(eat, "expected an array of events");
            else
                for (size_t i = 0; i < events->size(); ++i)
                    Event((*events)[i], PointerAppend(eat, i), clip);
            std::stable_sort(
                clip.events.begin(), clip.events.end(),
                [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
        }
        if (auto motion = j.find("motion"); motion != j.end()) {
            AnimCurve m;
            if (Keys(*motion, PointerAppend(at, "motion"), ChannelKind::Position, clip.length, m)) {
                clip.motionTimes = m.times;
                for (const glm::vec4& v : m.values) clip.motionValues.emplace_back(v);
            }
        }
        c_->clips.push_back(std::move(clip));
    }

    void Curve(const ContentJson& j, const std::string& at, AnimClip& clip) {
        static const std::pair<const char*, ChannelKind> kinds[] = {
            {"position", ChannelKind::Position},
            {"rotation", ChannelKind::Rotation},
            {"scale", ChannelKind::Scale},
            {"active", ChannelKind::Active},
            {"color", ChannelKind::Color}};
        if (!j.is_object()) {
            Error(at,
                  "expected a curve {\"path\": ..., \"rotation\": [...]}, found " + Describe(j));
            return;
        }
        std::string path;
        if (auto p = j.find("path"); p != j.end()) {
            if (!p->is_string()) {
                Error(PointerAppend(at, "path"), "expected a child path such as \"Model/LegL\"");
                return;
            }
            path = p->get<std::string>();
        }
        bool any = false;
        for (const auto& [key, v] : j.items()) {
            if (key == "path") continue;
            auto kind = std::find_if(std::begin(kinds), std::end(kinds),
                                     [&key = key](const auto& k) { return key == k.first; });
            if (kind == std::end(kinds)) {
                Error(PointerAppend(at, key),
                      "unknown key (expected \"path\" and one of "
                      "\"position\", \"rotation\", \"scale\", "
                      "\"active\", \"color\")");
                continue;
            }
            any = true;
            AnimCurve curve;
            const std::string here = PointerAppend(at, key);
            curve.channel = Channel(path, kind->second, PointerAppend(at, "path"));
            curve.step = kind->second == ChannelKind::Active;
            for (const AnimCurve& other : clip.curves)
                if (other.channel == curve.channel) Error(here, "this clip already animates it");
            if (Keys(v, here, kind->second, clip.length, curve))
                clip.curves.push_back(std::move(curve));
        }
        if (!any)
            Error(at,
                  "a curve needs one of \"position\", \"rotation\", \"scale\", "
                  "\"active\", \"color\"");
    }

    void Event(const ContentJson& j, const std::string& at, AnimClip& clip) {
        AnimEvent ev;
        ev.place = at;
        if (!j.is_object()) {
            Error(at, "expected an event {\"time\": ..., \"call\": ...}, found " + Describe(j));
            return;
        }
        for (const auto& [key, v] : j.items())
            if (key != "time" && key != "call" && key != "arg")
                Error(PointerAppend(at, key), "unknown key (expected \"time\", \"call\", \"arg\")");
        auto t = j.find("time");
        if (t == j.end() || !Number(*t, ev.time) || ev.time < 0.0f ||
            ev.time > clip.length + 1e-4f) {
            Error(at, "an event needs a \"time\" from 0 to the clip's length");
            return;
        }
        auto call = j.find("call");
        if (call == j.end() || !call->is_string() || call->get<std::string>().empty()) {
            Error(at, "an event needs \"call\": the name of an operation");
            return;
        }
        ev.operation = call->get<std::string>();
        if (auto a = j.find("arg"); a != j.end()) {
            ev.hasArgument = true;
            if (a->is_boolean())
                ev.argument = Value(a->get<bool>());
            else if (a->is_number_integer())
                ev.argument = Value(a->get<int>());
            else if (a->is_number())
                ev.argument = Value(a->get<float>());
            else if (a->is_string())
                ev.argument = Value(a->get<std::string>());
            else {
                Error(PointerAppend(at, "arg"), "expected a number, text or true/false");
                return;
            }
        }
        ev.time = std::min(ev.time, clip.length);
        ev.id = static_cast<uint32_t>(c_->events.size());
        c_->events.push_back(nullptr);
        clip.events.push_back(std::move(ev));
    }

    int FindClip(const ContentJson& j, const std::string& at) {
        if (j.is_string())
            for (size_t i = 0; i < c_->clips.size(); ++i)
                if (c_->clips[i].name == j.get<std::string>()) return static_cast<int>(i);
        std::string names;
        for (const AnimClip& c : c_->clips) names += (names.empty() ? "" : ", ") + c.name;
        Error(at, "no clip " + Named(j) + " (clips: " + (names.empty() ? "none" : names) + ")");
        return -1;
    }

    int Param(const ContentJson& j, const std::string& at) {
        const int p = j.is_string() ? c_->FindParam(j.get<std::string>()) : -1;
        if (p < 0) Error(at, "no parameter " + Named(j) + " in \"parameters\"");
        return p;
    }

    void State(const std::string& name, const ContentJson& j, const std::string& at, AnimState& s) {
        s.name = name;
        if (!j.is_object()) {
            Error(at, "expected a state object, found " + Describe(j));
            return;
        }
        for (const auto& [key, v] : j.items())
            if (key != "clip" && key != "speed" && key != "loop" && key != "blend" &&
                key != "clips")
                Error(PointerAppend(at, key),
                      "unknown key (expected \"clip\", \"speed\", \"loop\", "
                      "or \"blend\" with \"clips\")");
        if (auto v = j.find("speed"); v != j.end() && !Number(*v, s.speed))
            Error(PointerAppend(at, "speed"), "expected a number, found " + Describe(*v));
        if (auto v = j.find("loop"); v != j.end()) {
            if (!v->is_boolean())
                Error(PointerAppend(at, "loop"), "expected true or false");
            else
                s.loop = v->get<bool>();
        }
        if (auto v = j.find("clip"); v != j.end()) s.clip = FindClip(*v, PointerAppend(at, "clip"));
        if (auto v = j.find("blend"); v != j.end()) {
            s.blendParam = Param(*v, PointerAppend(at, "blend"));
            if (s.blendParam >= 0 && c_->params[s.blendParam].type != AnimParamType::Float &&
                c_->params[s.blendParam].type != AnimParamType::Int)
                Error(PointerAppend(at, "blend"), "a blend follows a float or int parameter");
            auto clips = j.find("clips");
            const std::string cat = PointerAppend(at, "clips");
            if (clips == j.end() || !clips->is_array() || clips->size() < 2) {
                Error(at, "a blend needs \"clips\": at least two [clip, threshold] pairs");
                return;
            }
            for (size_t i = 0; i < clips->size(); ++i) {
                const ContentJson& pair = (*clips)[i];
                float threshold = 0.0f;
                if (!pair.is_array() || pair.size() != 2 || !Number(pair[1], threshold)) {
                    Error(PointerAppend(cat, i),
                          "expected [clip, threshold], found " + Describe(pair));
                    continue;
                }
                if (!s.blendThresholds.empty() && threshold <= s.blendThresholds.back())
                    Error(PointerAppend(cat, i), "thresholds must rise");
                const int clip = FindClip(pair[0], PointerAppend(cat, i));
                if (clip < 0) continue;
                s.blendClips.push_back(static_cast<uint32_t>(clip));
                s.blendThresholds.push_back(threshold);
            }
        } else if (j.contains("clips")) {
            Error(PointerAppend(at, "clips"), "\"clips\" belongs to a \"blend\"");
        }
        if (s.clip >= 0 && s.blendParam >= 0)
            Error(at, "a state plays a \"clip\" or a \"blend\", not both");
    }

    void Condition(const ContentJson& j, const std::string& at, AnimTransition& t) {
        if (!j.is_array() || j.empty() || j.size() > 3 || j.size() == 2) {
            Error(at, "expected [\"Trigger\"], [\"Bool\"] or [\"Param\", \">\", value], found " +
                          Describe(j));
            return;
        }
        AnimCondition c;
        const int p = Param(j[0], PointerAppend(at, 0));
        if (p < 0) return;
        c.param = static_cast<uint32_t>(p);
        const AnimParamType type = c_->params[c.param].type;
        if (j.size() == 1) {
            if (type != AnimParamType::Trigger && type != AnimParamType::Bool)
                Error(at, "a float or int parameter needs a comparison [name, \">\", value]");
            t.conditions.push_back(c);
            return;
        }
        const std::string op = j[1].is_string() ? j[1].get<std::string>() : "";
        if (j[2].is_boolean())
            c.value = j[2].get<bool>() ? 1.0f : 0.0f;
        else if (!Number(j[2], c.value)) {
            Error(PointerAppend(at, 2), "expected a number or true/false, found " + Describe(j[2]));
            return;
        }
        if (op == ">")
            c.compare = AnimCompare::Greater;
        else if (op == "<")
            c.compare = AnimCompare::Less;
        else if (op == "==")
            c.compare = AnimCompare::Equal;
        else if (op == "!=")
            c.compare = AnimCompare::NotEqual;
        else {
            Error(PointerAppend(at, 1),
                  "expected \">\", \"<\", \"==\" or \"!=\", found " + Describe(j[1]));
            return;
        }
        if (type == AnimParamType::Trigger)
            Error(at, "a trigger is tested as [\"" + c_->params[c.param].name + "\"]");
        if (type == AnimParamType::Bool) {
            if (c.compare == AnimCompare::Equal)
                c.compare = c.value != 0.0f ? AnimCompare::True : AnimCompare::False;
            else if (c.compare == AnimCompare::NotEqual)
                c.compare = c.value != 0.0f ? AnimCompare::False : AnimCompare::True;
            else
                Error(PointerAppend(at, 1), "a bool is tested with \"==\" or \"!=\"");
        }
        t.conditions.push_back(c);
    }

    int StateIndex(const AnimLayer& layer, const ContentJson& j, const std::string& at) {
        if (j.is_string())
            for (size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == j.get<std::string>()) return static_cast<int>(i);
        Error(at, "no state " + Named(j) + " in this layer");
        return -1;
    }

    void Transition(AnimLayer& layer, const ContentJson& j, const std::string& at) {
        AnimTransition t;
        if (!j.is_object()) {
            Error(at,
                  "expected a transition {\"from\", \"to\", \"when\"...}, found " + Describe(j));
            return;
        }
        for (const auto& [key, v] : j.items())
            if (key != "from" && key != "to" && key != "when" && key != "exitTime" &&
                key != "duration")
                Error(PointerAppend(at, key),
                      "unknown key (expected \"from\", \"to\", \"when\", "
                      "\"exitTime\", \"duration\")");
        auto from = j.find("from");
        if (from == j.end()) {
            Error(at, "a transition needs \"from\": a state or \"any\"");
            return;
        }
        if (*from != "any") t.from = StateIndex(layer, *from, PointerAppend(at, "from"));
        auto to = j.find("to");
        const int target = to == j.end() ? -1 : StateIndex(layer, *to, PointerAppend(at, "to"));
        if (to == j.end()) Error(at, "a transition needs \"to\"");
        if (target < 0 || (*from != "any" && t.from < 0)) return;
        t.to = static_cast<uint32_t>(target);
        const bool conditionsWritten = j.contains("when");
        if (auto v = j.find("when"); v != j.end()) {
            if (!v->is_array())
                Error(PointerAppend(at, "when"), "expected an array of conditions");
            else
                for (size_t i = 0; i < v->size(); ++i)
                    Condition((*v)[i], PointerAppend(PointerAppend(at, "when"), i), t);
        }
        if (auto v = j.find("exitTime"); v != j.end()) {
            t.hasExitTime = true;
            if (!Number(*v, t.exitTime) || t.exitTime < 0.0f)
                Error(PointerAppend(at, "exitTime"), "expected a normalised time of 0 or more");
        }
        if (auto v = j.find("duration"); v != j.end())
            if (!Number(*v, t.duration) || t.duration < 0.0f)
                Error(PointerAppend(at, "duration"), "expected seconds of 0 or more");
        if (!conditionsWritten && !t.hasExitTime)
            Error(at, "a transition needs \"when\" conditions, an \"exitTime\" or both");
        const auto index = static_cast<uint32_t>(layer.transitions.size());
        if (t.from < 0)
            layer.anyState.push_back(index);
        else
            layer.states[static_cast<size_t>(t.from)].transitions.push_back(index);
        layer.transitions.push_back(std::move(t));
    }

    void Layer(const ContentJson& j, const std::string& at) {
        AnimLayer layer;
        const bool base = c_->layers.empty();
        if (!j.is_object()) {
            Error(at, "expected a layer object, found " + Describe(j));
            return;
        }
        for (const auto& [key, v] : j.items())
            if (key != "name" && key != "weight" && key != "default" && key != "states" &&
                key != "transitions")
                Error(PointerAppend(at, key),
                      "unknown key (expected \"name\", \"weight\", "
                      "\"default\", \"states\", \"transitions\")");
        if (auto v = j.find("name"); v != j.end() && v->is_string())
            layer.name = v->get<std::string>();
        layer.weight = base ? 1.0f : 0.0f;
        if (auto v = j.find("weight"); v != j.end() && !Number(*v, layer.weight))
            Error(PointerAppend(at, "weight"), "expected a number, found " + Describe(*v));
        auto states = j.find("states");
        if (states == j.end() || !states->is_object() || states->empty()) {
            Error(at, "a layer needs \"states\": an object of at least one state by name");
            return;
        }
        for (const auto& [name, v] : states->items()) {
            layer.states.emplace_back();
            State(name, v, PointerAppend(PointerAppend(at, "states"), name), layer.states.back());
        }
        if (auto v = j.find("default"); v != j.end()) {
            const int d = StateIndex(layer, *v, PointerAppend(at, "default"));
            if (d >= 0) layer.defaultState = static_cast<uint32_t>(d);
        }
        if (auto v = j.find("transitions"); v != j.end()) {
            if (!v->is_array())
                Error(PointerAppend(at, "transitions"), "expected an array");
            else
                for (size_t i = 0; i < v->size(); ++i)
                    Transition(layer, (*v)[i], PointerAppend(PointerAppend(at, "transitions"), i));
        }
        c_->layers.push_back(std::move(layer));
    }

    const ContentSectionEntry& e_;
    ContentErrors& errors_;
    AnimController* c_ = nullptr;
    bool failed_ = false;
};

}  // namespace

std::shared_ptr<const AnimController> CompileAnimController(const ContentSectionEntry& entry,
                                                            ContentErrors& errors) {
    return Reader(entry, errors).Read();
}

void RegisterAnimationContent() {
    RegisterContentSection("animations", [](const ContentSectionEntry& e, ContentErrors& errors) {
        return std::static_pointer_cast<const void>(CompileAnimController(e, errors));
    });
}

}  // namespace ss
