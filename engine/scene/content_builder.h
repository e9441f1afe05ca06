#pragma once
// Turns a ScenePlan into objects of a new, dormant scene on the main thread:
// objects, components and plain fields first, then references (every object
// exists by then), then the checks of required fields. The work can be spread
// over frames: each Step stops once its time budget is spent.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/content_error.h"
#include "engine/scene/content_plan.h"

namespace ss {

class Component;
class Engine;
class GameObject;
class Scene;
class Transform;

class ContentBuilder {
  public:
    ContentBuilder(Engine& engine, std::unique_ptr<const ScenePlan> plan);
    ~ContentBuilder();
    ContentBuilder(const ContentBuilder&) = delete;
    ContentBuilder& operator=(const ContentBuilder&) = delete;

    // Works until finished, until `budget` has passed or until `maxItems`
    // objects, references and checks are done (zero: no limit). True once
    // finished; the scene is good only if errors() is empty.
    bool Step(std::chrono::nanoseconds budget, size_t maxItems = 0);
    bool finished() const { return phase_ == Phase::Done; }
    // 0 to 1 over the whole build.
    float progress() const;
    const ContentErrors& errors() const { return errors_; }
    // The finished scene; null if the build failed (nothing of it survives).
    std::unique_ptr<Scene> TakeScene();

  private:
    enum class Phase { Objects, References, Checks, Done };
    struct Item {
        const PlannedObject* plan;
        int32_t parent;  // index into items_, or -1 for a root
        bool templateRoot;
    };
    struct FieldJob {
        Component* component;
        const PlannedField* field;
        uint32_t item;
    };
    struct ComponentJob {
        Component* component;
        const PlannedComponent* plan;
        uint32_t item;
    };

    void Flatten(const PlannedObject& o, int32_t parent, bool templateRoot);
    void BuildObject(uint32_t index);
    void ResolveField(const FieldJob& job);
    void CheckRequired(const ComponentJob& job);
    Object* Resolve(const ContentRef& ref, uint32_t item, std::string& error) const;
    void Error(const ContentPlace& place, std::string message);

    Engine& engine_;
    std::unique_ptr<const ScenePlan> plan_;
    std::unique_ptr<Scene> scene_;
    ContentErrors errors_;
    std::vector<Item> items_;
    std::vector<GameObject*> built_;  // by item; objects of the dormant scene nobody else sees
    std::vector<FieldJob> refs_;
    std::vector<ComponentJob> components_;
    Phase phase_ = Phase::Objects;
    size_t cursor_ = 0;
};

}  // namespace ss
