/*
 * Runs both halves of a scene load back to back: the compiler turns the entry into a plan, and the
 * builder takes that plan over and makes the scene.
 */
#include "engine/scene/content_loader.h"

#include "engine/scene/content_builder.h"
#include "engine/scene/content_compiler.h"
#include "engine/scene/scene.h"

namespace ss {

std::unique_ptr<ScenePlan> CompileSceneContent(const ContentFiles& files, const BuildEntry& entry,
                                               ContentErrors& errors) {
    ContentCompiler compiler(files, errors);
    return compiler.Compile(entry);
}

std::unique_ptr<Scene> LoadSceneContent(Engine& engine, const ContentFiles& files,
                                        const BuildEntry& entry, ContentErrors& errors) {
    std::unique_ptr<ScenePlan> plan = CompileSceneContent(files, entry, errors);
    if (!plan) return nullptr;
    ContentBuilder builder(engine, std::move(plan));
    builder.Step(std::chrono::nanoseconds::zero());
    // The builder's own error list ends with this call, so it is copied out first.
    errors.Append(builder.errors());
    return builder.TakeScene();
}

}  // namespace ss
