#pragma once
// Reading an animation controller from the "animations" section of a scene
// or template file (the format is in docs/animation.md). Any thread.
#include <memory>

#include "engine/anim/anim_controller.h"
#include "engine/scene/content_sections.h"

namespace ss {

// Null, with every problem added at its file and JSON pointer, when the
// controller is wrong. What needs the animated object (child paths, event
// receivers) is checked later, against each object that plays it.
std::shared_ptr<const AnimController> CompileAnimController(const ContentSectionEntry& entry,
                                                            ContentErrors& errors);

// Registers the "animations" section with the content loader (start-up).
void RegisterAnimationContent();

}  // namespace ss
