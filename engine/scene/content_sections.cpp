#include "engine/scene/content_sections.h"

#include <map>

namespace ss {

namespace {
// Written at start-up (before the first load), only read afterwards: loading
// threads never see it change.
std::map<std::string, ContentSectionCompiler, std::less<>>& Sections() {
    static std::map<std::string, ContentSectionCompiler, std::less<>> sections;
    return sections;
}
}  // namespace

void RegisterContentSection(std::string key, ContentSectionCompiler compile) {
    Sections()[std::move(key)] = std::move(compile);
}

const ContentSectionCompiler* FindContentSection(std::string_view key) {
    auto it = Sections().find(key);
    return it == Sections().end() ? nullptr : &it->second;
}

}  // namespace ss
