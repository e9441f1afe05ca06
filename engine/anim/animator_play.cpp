// The animator's frame: parameters choose states, clips advance and fire
// their events, the layers' clips make the pose, the pose goes onto the parts,
// the root movement goes to whoever takes it, and then the events are
// delivered (last, because a receiver may change anything, this object
// included).
#include <algorithm>
#include <cmath>

#include "engine/anim/anim_controller.h"
#include "engine/anim/anim_sample.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"

namespace ss {

namespace {
// A frame that spans more passes than this (a huge step, a tiny clip) fires
// the events of this many only: nobody hears forty footsteps in one frame.
constexpr int kMaxPassesPerFrame = 4;
}  // namespace

void Animator::Animate(float dt) {
    // A stopped clock freezes everything, transitions and events included.
    if (dt <= 0.0f) return;
    if (!bound_ && !Bind()) return;
    if (!ctrl_) return;
    const AnimController& c = *ctrl_;
    due_.clear();
    for (uint32_t l = 0; l < layers_.size(); ++l) {
        LayerRun& run = layers_[l];
        const AnimLayer& layer = c.layers[l];
        Transitions(run, l);
        const bool events = layerWeights_[l] > 0.0f;
        if (run.cur.state >= 0)
            Advance(run.cur, layer.states[static_cast<size_t>(run.cur.state)], dt, events);
        if (run.fading) {
            if (run.prev.state >= 0)
                Advance(run.prev, layer.states[static_cast<size_t>(run.prev.state)], dt, events);
            run.fade += dt;
            if (run.fade >= run.fadeLength) {
                run.fading = false;
                run.prev = Playing{};
            }
        }
    }
    for (size_t i = 0; i < channels_.size(); ++i) pose_[i] = channels_[i].rest;
    for (uint32_t l = 0; l < layers_.size(); ++l) {
        const float w = l == 0 ? 1.0f : std::clamp(layerWeights_[l], 0.0f, 1.0f);
        if (w > 0.0f) BlendLayer(l, layers_[l], w);
    }
    ApplyPose();
    RootMotion(layers_[0], dt);
    Deliver();
}

// --- states and transitions ---------------------------------------------------

bool Animator::Holds(uint32_t index, uint32_t l) const {
    const AnimTransition& t = ctrl_->layers[l].transitions[index];
    for (const AnimCondition& cond : t.conditions) {
        const Param& p = params_[cond.param];
        const AnimParamType type = ctrl_->params[cond.param].type;
        bool ok = false;
        switch (cond.compare) {
            case AnimCompare::True:
                ok = type == AnimParamType::Trigger ? p.trigger : p.value != 0.0f;
                break;
            case AnimCompare::False:
                ok = p.value == 0.0f;
                break;
            case AnimCompare::Greater:
                ok = p.value > cond.value;
                break;
            case AnimCompare::Less:
                ok = p.value < cond.value;
                break;
            case AnimCompare::Equal:
                ok = p.value == cond.value;
                break;
            case AnimCompare::NotEqual:
                ok = p.value != cond.value;
                break;
        }
        if (!ok) return false;
    }
    if (t.hasExitTime) {
        const LayerRun& run = layers_[l];
        if (run.cur.state < 0) return false;
        const AnimState& s = ctrl_->layers[l].states[static_cast<size_t>(run.cur.state)];
        // A looping state may leave at its exit time in any pass.
        const float time = run.cur.time;
        const float inPass = s.loop && t.exitTime < 1.0f ? time - std::floor(time) : time;
        if (inPass < t.exitTime) return false;
    }
    return true;
}

void Animator::Transitions(LayerRun& run, uint32_t l) {
    const AnimLayer& layer = ctrl_->layers[l];
    for (uint32_t index : layer.anyState) {
        const AnimTransition& t = layer.transitions[index];
        bool trigger = false;
        for (const AnimCondition& cond : t.conditions)
            trigger = trigger || ctrl_->params[cond.param].type == AnimParamType::Trigger;
        // Held conditions would restart the state every frame; a trigger
        // restarts it on purpose.
        if (!trigger && run.cur.state == static_cast<int32_t>(t.to)) continue;
        if (Holds(index, l)) {
            StartTransition(run, l, index);
            return;
        }
    }
    // A cross-fade in progress finishes before its target may leave.
    if (run.fading || run.cur.state < 0) return;
    for (uint32_t index : layer.states[static_cast<size_t>(run.cur.state)].transitions)
        if (Holds(index, l)) {
            StartTransition(run, l, index);
            return;
        }
}

void Animator::StartTransition(LayerRun& run, uint32_t l, uint32_t index) {
    const AnimTransition& t = ctrl_->layers[l].transitions[index];
    for (const AnimCondition& cond : t.conditions)
        if (ctrl_->params[cond.param].type == AnimParamType::Trigger)
            params_[cond.param].trigger = false;
    run.prev = run.cur;
    // The state fading out may finish the pass it is in, never start another:
    // an event at its end cannot fire twice because the fade crossed it.
    const AnimState& from = ctrl_->layers[l].states[static_cast<size_t>(run.prev.state)];
    run.prev.passLimit = from.loop ? std::floor(run.prev.time) + 1.0f : 1.0f;
    run.cur = Playing{};
    run.cur.state = static_cast<int32_t>(t.to);
    run.cur.entered = true;
    run.fading = t.duration > 0.0f;
    run.fade = 0.0f;
    run.fadeLength = t.duration;
    if (!run.fading) run.prev = Playing{};
}

float Animator::StateLength(const AnimState& s) const {
    if (s.clip >= 0) return ctrl_->clips[static_cast<size_t>(s.clip)].length;
    if (s.blendParam < 0) return 1.0f;
    // Blended clips share one normalised time; a pass lasts as long as the
    // weighted mix of their lengths.
    const float x = params_[static_cast<size_t>(s.blendParam)].value;
    const auto& th = s.blendThresholds;
    const size_t hi = static_cast<size_t>(std::upper_bound(th.begin(), th.end(), x) - th.begin());
    if (hi == 0) return ctrl_->clips[s.blendClips.front()].length;
    if (hi == th.size()) return ctrl_->clips[s.blendClips.back()].length;
    const float f = (x - th[hi - 1]) / (th[hi] - th[hi - 1]);
    return (1.0f - f) * ctrl_->clips[s.blendClips[hi - 1]].length +
           f * ctrl_->clips[s.blendClips[hi]].length;
}

void Animator::Advance(Playing& p, const AnimState& s, float dt, bool events) {
    const float from = p.time;
    p.time += dt * s.speed / StateLength(s);
    if (!s.loop) p.time = std::min(p.time, 1.0f);
    const bool first = p.entered;
    p.entered = false;
    if (!events) return;
    const bool capped = p.time >= p.passLimit;
    const float to = capped ? p.passLimit : p.time;
    if (to < from || (to == from && !first)) return;
    Events(s, from, to, first, capped);
}

void Animator::Events(const AnimState& s, float from, float to, bool inclusiveStart, bool capped) {
    const AnimClip* clip = nullptr;
    if (s.clip >= 0) {
        clip = &ctrl_->clips[static_cast<size_t>(s.clip)];
    } else if (s.blendParam >= 0) {
        // The clip with the most weight speaks for a blend: two walk clips
        // mixed must not give two footsteps.
        const float x = params_[static_cast<size_t>(s.blendParam)].value;
        const auto& th = s.blendThresholds;
        size_t best = 0;
        for (size_t i = 1; i < th.size(); ++i)
            if (std::abs(th[i] - x) < std::abs(th[best] - x)) best = i;
        clip = &ctrl_->clips[s.blendClips[best]];
    }
    if (!clip || clip->events.empty()) return;
    if (!s.loop) {
        ClipEvents(*clip, from * clip->length, to * clip->length, inclusiveStart);
        return;
    }
    // Pass by pass: the end of a pass and the start of the next both fire.
    const float firstPass = std::floor(from);
    float lastPass = std::floor(to);
    if (lastPass - firstPass > kMaxPassesPerFrame) lastPass = firstPass + kMaxPassesPerFrame;
    for (float pass = firstPass; pass <= lastPass; pass += 1.0f) {
        const bool startsHere = pass > firstPass;
        // A state fading out ends at the end of its pass: the next one never starts.
        if (capped && startsHere && pass >= to) break;
        const float lo = startsHere ? 0.0f : from - pass;
        const float hi = std::min(to - pass, 1.0f);
        if (hi < lo) break;
        if (hi == lo && !(startsHere || inclusiveStart)) continue;
        ClipEvents(*clip, lo * clip->length, hi * clip->length, startsHere || inclusiveStart);
    }
}

void Animator::ClipEvents(const AnimClip& clip, float from, float to, bool inclusiveStart) {
    for (const AnimEvent& ev : clip.events) {
        if (ev.time > to) break;
        if (ev.time > from || (inclusiveStart && ev.time >= from)) due_.push_back({ev.id});
    }
}

// --- pose -------------------------------------------------------------------

void Animator::BlendLayer(uint32_t l, const LayerRun& run, float layerWeight) {
    const AnimLayer& layer = ctrl_->layers[l];
    Contribution parts[4];
    int n = 0;
    auto add = [&](const Playing& p, float w) {
        if (p.state < 0 || w <= 0.0f) return;
        const AnimState& s = layer.states[static_cast<size_t>(p.state)];
        const float passTime = s.loop ? p.time - std::floor(p.time) : std::min(p.time, 1.0f);
        if (s.clip >= 0) {
            const AnimClip& clip = ctrl_->clips[static_cast<size_t>(s.clip)];
            parts[n++] = {&clip, passTime * clip.length, w};
            return;
        }
        if (s.blendParam < 0) return;
        const float x = params_[static_cast<size_t>(s.blendParam)].value;
        const auto& th = s.blendThresholds;
        const size_t hi =
            static_cast<size_t>(std::upper_bound(th.begin(), th.end(), x) - th.begin());
        if (hi == 0 || hi == th.size()) {
            const AnimClip& clip =
                ctrl_->clips[hi == 0 ? s.blendClips.front() : s.blendClips.back()];
            parts[n++] = {&clip, passTime * clip.length, w};
            return;
        }
        const float f = (x - th[hi - 1]) / (th[hi] - th[hi - 1]);
        const AnimClip& a = ctrl_->clips[s.blendClips[hi - 1]];
        const AnimClip& b = ctrl_->clips[s.blendClips[hi]];
        parts[n++] = {&a, passTime * a.length, w * (1.0f - f)};
        parts[n++] = {&b, passTime * b.length, w * f};
    };
    float curWeight = 1.0f;
    if (run.fading && run.fadeLength > 0.0f) {
        curWeight = std::clamp(run.fade / run.fadeLength, 0.0f, 1.0f);
        add(run.prev, 1.0f - curWeight);
    }
    add(run.cur, curWeight);
    if (n == 0) return;

    // Channels this layer drives start empty; the weights the layer's clips
    // do not cover come from the layers below.
    const uint32_t stamp = ++stampNow_;
    for (int i = 0; i < n; ++i)
        for (const AnimCurve& curve : parts[i].clip->curves) {
            if (stamp_[curve.channel] == stamp) continue;
            stamp_[curve.channel] = stamp;
            acc_[curve.channel] = glm::vec4(0.0f);
            wsum_[curve.channel] = 0.0f;
        }
    for (int i = 0; i < n; ++i) {
        const Contribution& part = parts[i];
        if (part.weight <= 0.0f) continue;
        for (const AnimCurve& curve : part.clip->curves) {
            glm::vec4 v = anim::Sample(curve, part.time);
            glm::vec4& acc = acc_[curve.channel];
            if (ctrl_->channels[curve.channel].kind == ChannelKind::Rotation &&
                glm::dot(acc, v) < 0.0f)
                v = -v;
            acc += part.weight * v;
            wsum_[curve.channel] += part.weight;
        }
    }
    const uint32_t done = ++stampNow_;
    for (int i = 0; i < n; ++i)
        for (const AnimCurve& curve : parts[i].clip->curves) {
            const uint32_t ch = curve.channel;
            if (stamp_[ch] == done) continue;
            stamp_[ch] = done;
            const bool rotation = ctrl_->channels[ch].kind == ChannelKind::Rotation;
            glm::vec4 below = pose_[ch];
            glm::vec4 mine = acc_[ch];
            if (rotation && glm::dot(mine, below) < 0.0f) below = -below;
            if (wsum_[ch] < 1.0f) mine += (1.0f - wsum_[ch]) * below;
            pose_[ch] = below + (mine - below) * layerWeight;
        }
}

void Animator::ApplyPose() {
    for (size_t i = 0; i < channels_.size(); ++i) {
        Channel& ch = channels_[i];
        if (!ch.bound) continue;
        const glm::vec4& v = pose_[i];
        const ChannelKind kind = ctrl_->channels[i].kind;
        if (kind == ChannelKind::Active || kind == ChannelKind::Color) {
            if (v == ch.applied) continue;
            ch.applied = v;
            if (kind == ChannelKind::Active) {
                if (GameObject* g = ch.object.get()) g->SetActive(v.x >= 0.5f);
            } else if (Component* target = ch.colorTarget.get()) {
                (void)ch.colorField->set(*target, Value(v));
            }
            continue;
        }
        Transform* t = ch.target.get();
        if (!t) continue;
        switch (kind) {
            case ChannelKind::Position:
                t->SetLocalPosition(glm::vec3(v));
                break;
            case ChannelKind::Scale:
                t->SetLocalScale(glm::vec3(v));
                break;
            case ChannelKind::Rotation:
                t->SetLocalRotation(glm::quat(v.w, v.x, v.y, v.z));
                break;
            default:
                break;
        }
    }
}

void Animator::RootMotion(const LayerRun& base, float dt) {
    glm::vec3 local(0.0f);
    const AnimLayer& layer = ctrl_->layers[0];
    auto add = [&](const Playing& p, float w) {
        if (p.state < 0 || w <= 0.0f) return;
        const AnimState& s = layer.states[static_cast<size_t>(p.state)];
        if (s.clip < 0) return;
        const AnimClip& clip = ctrl_->clips[static_cast<size_t>(s.clip)];
        if (clip.motionTimes.empty()) return;
        // The distance this frame's time covered, across a loop's seam too.
        const float step = dt * s.speed / clip.length;
        const float to = p.time, from = std::max(0.0f, to - step);
        const glm::vec3 whole = anim::SampleMotion(clip, clip.length);
        auto at = [&](float t) {
            const float pass = s.loop ? std::floor(t) : 0.0f;
            const float in = s.loop ? t - pass : std::min(t, 1.0f);
            return pass * whole + anim::SampleMotion(clip, in * clip.length);
        };
        local += w * (at(to) - at(from));
    };
    float curWeight = 1.0f;
    if (base.fading && base.fadeLength > 0.0f) {
        curWeight = std::clamp(base.fade / base.fadeLength, 0.0f, 1.0f);
        add(base.prev, 1.0f - curWeight);
    }
    add(base.cur, curWeight);
    deltaPosition_ = transform().rotation() * local;

    bool taken = false;
    for (const Ref<Behaviour>& ref : movers_) {
        Behaviour* b = ref.get();
        if (!b || !b->isActiveAndEnabled() || !b->wantsAnimatorMove()) continue;
        b->OnAnimatorMove();
        taken = taken || b->wantsAnimatorMove();
    }
    if (!taken && applyRootMotion && deltaPosition_ != glm::vec3(0.0f))
        transform().SetPosition(transform().position() + deltaPosition_);
}

void Animator::Deliver() {
    if (due_.empty()) return;
    const Ref<Animator> self(this);
    // Receivers run one after another; any of them may end this animator.
    for (size_t i = 0; i < due_.size(); ++i) {
        const Receiver& r = receivers_[due_[i].event];
        Behaviour* b = r.target.get();
        if (!b || !r.op) continue;
        if (r.op->invoke0)
            r.op->invoke0(*b, r.op->fnStorage);
        else
            (void)r.op->invoke(*b, r.args);
        if (!self) return;
    }
    due_.clear();
}

}  // namespace ss
