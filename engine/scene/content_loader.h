#pragma once
// Loading a scene's content in one go (the scene manager's "at once" path;
// tests and tools use it directly).
#include <memory>

#include "engine/scene/content_build_list.h"
#include "engine/scene/content_error.h"
#include "engine/scene/content_files.h"
#include "engine/scene/content_plan.h"

namespace ss {

class Engine;
class Scene;

// Reads and checks the scene of `entry` and its templates; any thread.
std::unique_ptr<ScenePlan> CompileSceneContent(const ContentFiles& files, const BuildEntry& entry,
                                               ContentErrors& errors);

// Reads, checks and builds the scene into a new dormant scene (main thread).
// Null, with the reasons in `errors`, if anything was wrong.
std::unique_ptr<Scene> LoadSceneContent(Engine& engine, const ContentFiles& files,
                                        const BuildEntry& entry, ContentErrors& errors);

}  // namespace ss
