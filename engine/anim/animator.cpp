#include "engine/anim/animator.h"

#include "engine/anim/anim_controller.h"
#include "engine/anim/animation_system.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/scene/scene.h"

namespace ss {

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller)
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Op("SetTrigger", &Animator::SetTrigger)
        .Op("ResetTrigger", &Animator::ResetTrigger)
        .Op("GetTrigger", &Animator::GetTrigger)
        .Op("TriggerCount", &Animator::TriggerCount)
        .Op("SetBool", &Animator::SetBool)
        .Op("GetBool", &Animator::GetBool)
        .Op("SetFloat", &Animator::SetFloat)
        .Op("GetFloat", &Animator::GetFloat)
        .Op("SetInteger", &Animator::SetInteger)
        .Op("GetInteger", &Animator::GetInteger)
        .Op("SetLayerWeight", &Animator::SetLayerWeight)
        .Op("GetLayerWeight", &Animator::GetLayerWeight)
        .Op("CurrentState", &Animator::CurrentState)
        .Op("CurrentTime", &Animator::CurrentTime)
        .Op("IsInTransition", &Animator::IsInTransition)
        .ContentCheck(&Animator::Problems);
}

Animator::Animator(const Animator& other)
    : Behaviour(other),
      controller(other.controller),
      applyRootMotion(other.applyRootMotion),
      params_(other.params_),
      layerWeights_(other.layerWeights_),
      ctrl_(other.ctrl_) {}

Animator::~Animator() {
    if (system_) system_->Remove(*this);
}

// --- parameters -------------------------------------------------------------

Animator::Param& Animator::At(const std::string& name) {
    for (Param& p : params_)
        if (p.name == name) return p;
    params_.push_back({name});
    return params_.back();
}

const Animator::Param* Animator::Find(const std::string& name) const {
    for (const Param& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::SetTrigger(const std::string& name) {
    Param& p = At(name);
    p.trigger = true;
    // Counts calls, not changes: two calls before one ConsumeTrigger give a count of 2 but only
    // one true result.
    ++p.fired;
}
void Animator::ResetTrigger(const std::string& name) {
    // Clears the flag only; the fired count stays.
    At(name).trigger = false;
}
bool Animator::GetTrigger(const std::string& name) const {
    const Param* p = Find(name);
    return p && p->trigger;
}
int Animator::TriggerCount(const std::string& name) const {
    const Param* p = Find(name);
    return p ? p->fired : 0;
}
bool Animator::ConsumeTrigger(const std::string& name) {
    Param& p = At(name);
    const bool was = p.trigger;
    // Cleared as it is read, so one firing is handed out once.
    p.trigger = false;
    return was;
}
void Animator::SetBool(const std::string& name, bool v) {
    At(name).value = v ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    const Param* p = Find(name);
    return p && p->value != 0.0f;
}
void Animator::SetFloat(const std::string& name, float v) {
    At(name).value = v;
}
float Animator::GetFloat(const std::string& name) const {
    const Param* p = Find(name);
    return p ? p->value : 0.0f;
}
void Animator::SetInteger(const std::string& name, int v) {
    // A float holds whole numbers exactly only up to 16,777,216 in size.
    At(name).value = static_cast<float>(v);
}
int Animator::GetInteger(const std::string& name) const {
    const Param* p = Find(name);
    // The cast cuts toward zero, so a value set as 2.7 reads as 2.
    return p ? static_cast<int>(p->value) : 0;
}
void Animator::SetLayerWeight(int layer, float w) {
    if (layer < 0) return;
    // Skipped layers get weight 0: setting layer 3 to 0.5 on a new animator gives 1, 0, 0, 0.5.
    if (static_cast<size_t>(layer) >= layerWeights_.size()) layerWeights_.resize(layer + 1, 0.0f);
    layerWeights_[static_cast<size_t>(layer)] = w;
}
float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layerWeights_.size()) return 0.0f;
    return layerWeights_[static_cast<size_t>(layer)];
}

std::string Animator::CurrentState(int layer) const {
    if (!ctrl_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return "";
    const int32_t s = layers_[static_cast<size_t>(layer)].cur.state;
    return s < 0 ? ""
                 : ctrl_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(s)].name;
}
float Animator::CurrentTime(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return 0.0f;
    return layers_[static_cast<size_t>(layer)].cur.time;
}
bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && static_cast<size_t>(layer) < layers_.size() &&
           layers_[static_cast<size_t>(layer)].fading;
}

// --- life -------------------------------------------------------------------

void Animator::OnEnable() {
    AnimationSystem::Of(engine()).Add(*this);
}

void Animator::OnDisable() {
    if (system_) system_->Remove(*this);
    // Coming back starts from the default states, with the parameters kept.
    ResetStates();
}

namespace {

std::shared_ptr<const AnimController> Lookup(const Animator& a) {
    if (a.controller.empty()) return nullptr;
    return std::static_pointer_cast<const AnimController>(
        a.scene().ContentData("animations", a.controller));
}

const FieldInfo* ColorField(const Component& c) {
    const TypeInfo* type = TypeRegistry::Get().Of(c);
    const FieldInfo* f = type ? type->FindField("color") : nullptr;
    return f && f->type.kind == FieldKind::Vec4 && f->contentSettable ? f : nullptr;
}

Component* ColorTarget(GameObject& g, const FieldInfo*& field) {
    for (const auto& c : g.components())
        if ((field = ColorField(*c))) return c.get();
    field = nullptr;
    return nullptr;
}

// The first script on the object with the event's operation: with one
// argument when the event carries one, else without.
const OperationInfo* EventOperation(const GameObject& g, const AnimEvent& ev, Behaviour*& target) {
    for (const auto& c : g.components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        const TypeInfo* type = b ? TypeRegistry::Get().Of(*b) : nullptr;
        if (!type) continue;
        if (const OperationInfo* op = type->FindOperation(ev.operation, ev.hasArgument ? 1 : 0)) {
            target = b;
            return op;
        }
    }
    target = nullptr;
    return nullptr;
}

std::string Where(const AnimController& c, const std::string& place) {
    return "animation '" + c.name + "' (" + c.file + ": " + place + ")";
}

}  // namespace

std::string Animator::Problems(const Animator& a) {
    if (a.controller.empty()) return {};
    std::shared_ptr<const AnimController> c = Lookup(a);
    if (!c)
        return "no animation '" + a.controller +
               "' in the \"animations\" of this scene or its template files";
    std::string out;
    auto add = [&](std::string s) { out += (out.empty() ? "" : "; ") + s; };
    for (const AnimChannel& ch : c->channels) {
        Transform* t = ch.path.empty() ? &a.transform() : a.transform().Find(ch.path);
        if (!t) {
            add(Where(*c, ch.place) + ": no child '" + ch.path + "' under " +
                a.gameObject().Path());
            continue;
        }
        const FieldInfo* field = nullptr;
        if (ch.kind == ChannelKind::Color && !ColorTarget(t->gameObject(), field))
            add(Where(*c, ch.place) + ": '" + ch.path + "' has nothing with a colour");
    }
    for (const AnimEvent* ev : c->events) {
        Behaviour* b = nullptr;
        const OperationInfo* op = EventOperation(a.gameObject(), *ev, b);
        if (!op) {
            add(Where(*c, ev->place) + ": no script on " + a.gameObject().Path() +
                " has an operation '" + ev->operation + "' taking " +
                (ev->hasArgument ? "one argument" : "no argument"));
            continue;
        }
        if (ev->hasArgument) {
            ValueList args;
            std::string why;
            const Value in[] = {ev->argument};
            if (!ConvertArguments(*op, in, args, why)) add(Where(*c, ev->place) + ": " + why);
        }
    }
    return out;
}

bool Animator::Bind() {
    bound_ = true;
    if (!ctrl_) ctrl_ = Lookup(*this);
    if (!ctrl_) {
        if (!controller.empty()) {
            log::Error(gameObject().Path() + ": Animator: no animation '" + controller + "'");
            bindFailed_ = true;
        }
        return false;
    }
    const AnimController& c = *ctrl_;
    // Declared parameters first, in their order, with their defaults;
    // values scripts set before the first frame win.
    std::vector<Param> params;
    for (const AnimParamDecl& d : c.params) {
        Param p{d.name, d.defaultValue};
        if (const Param* set = Find(d.name)) p = *set;
        params.push_back(p);
    }
    for (const Param& p : params_)
        if (c.FindParam(p.name) < 0) params.push_back(p);
    params_.swap(params);
    if (layerWeights_.size() < c.layers.size()) {
        const size_t had = layerWeights_.size();
        layerWeights_.resize(c.layers.size());
        for (size_t i = had; i < c.layers.size(); ++i) layerWeights_[i] = c.layers[i].weight;
    }
    layerWeights_[0] = 1.0f;

    channels_.assign(c.channels.size(), Channel{});
    for (size_t i = 0; i < c.channels.size(); ++i) {
        const AnimChannel& ch = c.channels[i];
        Transform* t = ch.path.empty() ? &transform() : transform().Find(ch.path);
        if (!t) {
            log::Error(gameObject().Path() + ": " + Where(c, ch.place) + ": no child '" + ch.path +
                       "'");
            continue;
        }
        Channel& out = channels_[i];
        out.target = t;
        out.object = &t->gameObject();
        out.bound = true;
        switch (ch.kind) {
            case ChannelKind::Position:
                out.rest = glm::vec4(t->localPosition(), 0.0f);
                break;
            case ChannelKind::Scale:
                out.rest = glm::vec4(t->localScale(), 0.0f);
                break;
            case ChannelKind::Rotation: {
                const glm::quat q = t->localRotation();
                out.rest = {q.x, q.y, q.z, q.w};
                break;
            }
            case ChannelKind::Active:
                out.rest.x = t->gameObject().activeSelf() ? 1.0f : 0.0f;
                out.applied = out.rest;
                break;
            case ChannelKind::Color: {
                const FieldInfo* field = nullptr;
                Component* target = ColorTarget(t->gameObject(), field);
                out.colorTarget = target;
                out.colorField = field;
                if (target) {
                    const Value v = field->get(*target);
                    if (v.Is<glm::vec4>()) out.rest = v.As<glm::vec4>();
                }
                out.applied = out.rest;
                out.bound = target != nullptr;
                break;
            }
        }
    }
    pose_.assign(channels_.size(), glm::vec4(0.0f));
    acc_.assign(channels_.size(), glm::vec4(0.0f));
    wsum_.assign(channels_.size(), 0.0f);
    stamp_.assign(channels_.size(), 0u);

    receivers_.assign(c.events.size(), Receiver{});
    for (size_t i = 0; i < c.events.size(); ++i) {
        Behaviour* b = nullptr;
        const AnimEvent& ev = *c.events[i];
        const OperationInfo* op = EventOperation(gameObject(), ev, b);
        if (!op) {
            log::Error(gameObject().Path() + ": " + Where(c, ev.place) + ": no script has '" +
                       ev.operation + "'");
            continue;
        }
        Receiver& r = receivers_[i];
        std::string why;
        const Value in[] = {ev.argument};
        if (ev.hasArgument && !ConvertArguments(*op, in, r.args, why)) {
            log::Error(gameObject().Path() + ": " + Where(c, ev.place) + ": " + why);
            continue;
        }
        r.target = b;
        r.op = op;
    }
    movers_.clear();
    for (const auto& comp : gameObject().components())
        if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && b != this) movers_.push_back(b);
    due_.reserve(c.events.size() + 8);
    layers_.assign(c.layers.size(), LayerRun{});
    ResetStates();
    return true;
}

void Animator::ResetStates() {
    if (!ctrl_ || layers_.size() != ctrl_->layers.size()) return;
    for (size_t i = 0; i < layers_.size(); ++i) {
        LayerRun& run = layers_[i];
        run = LayerRun{};
        run.cur.state = static_cast<int32_t>(ctrl_->layers[i].defaultState);
        run.cur.entered = true;
    }
}

}  // namespace ss
