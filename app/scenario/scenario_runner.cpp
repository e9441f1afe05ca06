#include "app/scenario/scenario_runner.h"

#include "app/application.h"
#include "app/scenario/pointer_touch.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world_hash.h"
#include "kits/ads/ad_networks.h"

namespace ss::app {

ScenarioRunner::ScenarioRunner(ScenarioScript script, std::ostream& out, std::ostream& err)
    : script_(std::move(script)), out_(out), err_(err) {}

int ScenarioRunner::Run(Application& app) {
    // Lines still reach the streams; the capture is what `expect log` reads.
    log::Capture capture(/*quiet=*/false);
    ScenarioWorld world(app.engine());
    capture_ = &capture;
    world_ = &world;
    int failed = 0;
    for (const Command& c : script_.commands) {
        std::string problem;
        if (!Execute(c, app, problem)) {
            ++failed;
            err_ << script_.file << ":" << c.line << ": " << c.text << ": " << problem << "\n";
        }
    }
    out_ << "scenario " << script_.file << ": " << script_.commands.size() << " lines, " << failed
         << " failed\n";
    out_ << WorldHashLine(app.engine()) << "\n";
    out_.flush();
    err_.flush();
    world_ = nullptr;
    capture_ = nullptr;
    return failed ? 1 : 0;
}

bool ScenarioRunner::Execute(const Command& c, Application& app, std::string& problem) {
    using Kind = Command::Kind;
    Engine& engine = app.engine();
    switch (c.kind) {
        case Kind::Seed:
            engine.random().Seed(static_cast<uint64_t>(c.count));
            return true;
        case Kind::Store:
            app.store().SetInt(c.name, static_cast<int32_t>(c.count));
            return true;
        case Kind::StoreClear:
            app.store().DeleteAll();
            return true;
        case Kind::AdsStayUp:
            // As in a player's window: a full-screen ad waits for its X.
            ads::AdNetworks::Of(engine).SetOnScreen(true);
            return true;
        case Kind::Load: {
            SceneManager& scenes = engine.scenes();
            const std::optional<int> position = SceneManager::AsBuildPosition(c.name);
            if (position ? scenes.LoadSceneNow(*position) : scenes.LoadSceneNow(c.name))
                return true;
            problem = scenes.lastError();
            return false;
        }
        case Kind::Frames:
            for (int64_t i = 0; i < c.count; ++i) StepFrame(engine);
            return true;
        case Kind::Wait: {
            const double until = engine.time().unscaledTime + c.seconds;
            // The tolerance keeps `wait 1` at exactly 60 frames of 1/60 s.
            while (engine.time().unscaledTime < until - 1e-9) StepFrame(engine);
            return true;
        }
        case Kind::Shot:
            if (!view_) {
                problem = "a headless run draws nothing; run the scenario with --window";
                return false;
            }
            if (!view_->Shot(engine, c.name, problem)) return false;
            out_ << "shot " << c.name << " at frame " << engine.time().frameCount << "\n";
            return true;
        case Kind::Call: {
            Object* target = world_->Resolve(c.target, c.target.members.size() - 1, problem);
            if (!target) return false;
            ValueList args(c.args.size());
            for (size_t i = 0; i < c.args.size(); ++i)
                if (!world_->ToValue(c.args[i], args[i], problem)) return false;
            CallResult r = CallOperation(*target, c.target.members.back(), args);
            if (!r.ok) {
                problem = r.error;
                return false;
            }
            if (!r.value.IsNone()) out_ << c.target.text << " -> " << r.value.ToString() << "\n";
            return true;
        }
        case Kind::Set: {
            Object* target = world_->Resolve(c.target, c.target.members.size() - 1, problem);
            Value v;
            if (!target || !world_->ToValue(c.value, v, problem)) return false;
            CallResult r = SetField(*target, c.target.members.back(), v);
            if (!r.ok) problem = r.error;
            return r.ok;
        }
        case Kind::Print: {
            Object* target = world_->Resolve(c.target, c.target.members.size() - 1, problem);
            if (!target) return false;
            CallResult r = GetField(*target, c.target.members.back());
            if (!r.ok) {
                problem = r.error;
                return false;
            }
            out_ << c.target.text << " = " << r.value.ToString() << "\n";
            return true;
        }
        case Kind::PrintStore:
            out_ << "store " << c.name << " = " << app.store().GetInt(c.name) << "\n";
            return true;
        case Kind::Press:
        case Kind::Hold:
        case Kind::Release:
            return Pointer(c, problem);
        case Kind::Tap: {
            GameObject* g = world_->ResolveObject(c, problem);
            return g && TapOnScreen(*g, engine, problem);
        }
        case Kind::Axis:
            engine.input().SetAxis(c.name, static_cast<float>(c.seconds));
            return true;
        case Kind::Button:
            engine.input().SetButton(c.name, c.count != 0);
            return true;
        default:
            return Expect(c, app, problem);
    }
}

void ScenarioRunner::StepFrame(Engine& engine) {
    if (view_)
        view_->Frame(engine);
    else
        engine.Frame(Application::kFrameTime);
}

bool ScenarioRunner::Pointer(const Command& c, std::string& problem) {
    GameObject* g = world_->ResolveObject(c, problem);
    if (!g) return false;
    const Touch touch = c.kind == Command::Kind::Press  ? Touch::Press
                        : c.kind == Command::Kind::Hold ? Touch::Hold
                                                        : Touch::Release;
    return TouchObject(*g, touch, problem);
}

bool ScenarioRunner::Expect(const Command& c, Application& app, std::string& problem) {
    using Kind = Command::Kind;
    Engine& engine = app.engine();
    Value found;
    // Enough for the store, count and time scale checks, where the parser admits only numbers;
    // ExpectField replaces it through ToValue.
    Value expected = c.value.value;
    switch (c.kind) {
        case Kind::ExpectField: {
            Object* target = world_->Resolve(c.target, c.target.members.size() - 1, problem);
            if (!target || !world_->ToValue(c.value, expected, problem)) return false;
            CallResult r = GetField(*target, c.target.members.back());
            if (!r.ok) {
                problem = r.error;
                return false;
            }
            found = r.value;
            break;
        }
        case Kind::ExpectStore:
            found = Value(static_cast<int>(app.store().GetInt(c.name)));
            break;
        case Kind::ExpectActive:
        case Kind::ExpectInactive: {
            GameObject* g = world_->ResolveObject(c, problem);
            if (!g) return false;
            const bool want = c.kind == Kind::ExpectActive;
            if (g->activeInHierarchy() == want) return true;
            problem = "found " + g->Path() + (want ? " inactive" : " active");
            if (want && g->activeSelf()) problem += " (it is on, a parent is off)";
            return false;
        }
        case Kind::ExpectCount: {
            int n = 0;
            // The bool adds 0 or 1, so inactive objects with the tag are not counted.
            engine.ForEachLoadedObject(
                [&](GameObject& g) { n += g.activeInHierarchy() && g.CompareTag(c.name); });
            found = Value(n);
            break;
        }
        case Kind::ExpectLog: {
            const auto& lines = capture_->Lines();
            const size_t from = logSeen_;
            // Moved forward before the search, so a line is looked at by one expect log only,
            // found or not. After 5 lines the first check reads 0 to 4; if 2 more follow, the next
            // reads 5 and 6.
            logSeen_ = lines.size();
            for (size_t i = from; i < lines.size(); ++i)
                if (lines[i].text.find(c.name) != std::string::npos) return true;
            problem = "found no such line among the " + std::to_string(lines.size() - from) +
                      " logged since the last expect log";
            return false;
        }
        case Kind::ExpectScene: {
            const Scene& s = engine.activeScene();
            const std::optional<int> position = SceneManager::AsBuildPosition(c.name);
            // With a position the build index is compared, otherwise the name, the same choice
            // Load makes.
            if (position ? s.buildIndex() == *position : s.name() == c.name) return true;
            problem = "found scene '" + s.name() + "' (build position " +
                      std::to_string(s.buildIndex()) + ")";
            return false;
        }
        case Kind::ExpectTimescale:
            found = Value(engine.time().timeScale);
            break;
        default:
            problem = "not an expectation";
            return false;
    }
    bool ok = false;
    // Two outcomes are kept apart: false from Matches ends the check with the reason left in
    // problem, while ok says whether the comparison holds. With 2 found and == 3 expected, ok is
    // false and the message gives the found value.
    if (!Matches(found, c.compare, expected, ok, problem)) return false;
    if (!ok) problem = "found " + found.ToString();
    return ok;
}

}  // namespace ss::app
