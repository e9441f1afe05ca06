#pragma once
// The build list (content/build.json): the scenes in build order, so that
// build position 0 is the opening scene.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/content_error.h"
#include "engine/scene/content_files.h"

namespace ss {

struct BuildEntry {
    std::string name;
    std::string file;  // relative to the content folder
    int index = -1;
};

class BuildList {
  public:
    static constexpr const char* kFile = "build.json";

    // Replaces the list with the folder's; on any error the list is left empty.
    bool Load(const ContentFiles& files, ContentErrors& errors);

    const BuildEntry* Find(std::string_view name) const;
    const BuildEntry* At(int index) const;
    int size() const { return static_cast<int>(entries_.size()); }
    const std::vector<BuildEntry>& entries() const { return entries_; }
    // "Opening, MainMenu, GamePlay", for messages.
    std::string Names() const;

  private:
    bool LoadList(const ContentFiles& files, ContentErrors& errors);
    std::vector<BuildEntry> entries_;
};

}  // namespace ss
