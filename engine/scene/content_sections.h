#pragma once
// Top-level sections of scene and template files that an engine area reads
// itself, such as "animations": named entries of that area's own format. The
// area registers the section once at start-up; the content compiler hands it
// every entry on the loading thread, and the built scene keeps what it made,
// so a component finds it by name (Scene::ContentData).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/content_error.h"
#include "engine/scene/content_files.h"

namespace ss {

struct ContentSectionEntry {
    const std::string& name;
    const ContentJson& body;
    const std::string& file;     // as errors name it
    const std::string& pointer;  // of the entry
};

// Checks and compiles one entry; any thread. Null, with the reasons added to
// `errors` at the entry's file and place, when it is wrong.
using ContentSectionCompiler =
    std::function<std::shared_ptr<const void>(const ContentSectionEntry&, ContentErrors&)>;

void RegisterContentSection(std::string key, ContentSectionCompiler compile);
// Null for a key nobody registered.
const ContentSectionCompiler* FindContentSection(std::string_view key);

}  // namespace ss
