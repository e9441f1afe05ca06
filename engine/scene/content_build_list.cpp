#include "engine/scene/content_build_list.h"

#include <algorithm>

#include "engine/core/json_text.h"

namespace ss {

bool BuildList::Load(const ContentFiles& files, ContentErrors& errors) {
    try {
        return LoadList(files, errors);
    } catch (const nlohmann::json::exception& e) {
        // Every value's type is checked before it is read; this is a last guard.
        entries_.clear();
        errors.Add(files.DisplayName(kFile), "", json_text::LibraryMessage(e.what()));
        return false;
    }
}

bool BuildList::LoadList(const ContentFiles& files, ContentErrors& errors) {
    entries_.clear();
    const std::string file = files.DisplayName(kFile);
    ContentErrors local;
    std::optional<ContentJson> doc = files.Read(kFile, local, file, "");
    std::vector<BuildEntry> found;
    if (doc) {
        if (!doc->is_object()) {
            local.Add(file, "", "expected an object with a \"scenes\" array");
        } else {
            for (const auto& [key, value] : doc->items())
                if (key != "scenes")
                    local.Add(file, PointerAppend("", key), "unknown key (expected \"scenes\")");
            auto scenes = doc->find("scenes");
            if (scenes == doc->end() || !scenes->is_array()) {
                local.Add(file, "/scenes", "expected an array of scene names");
            } else {
                for (size_t i = 0; i < scenes->size(); ++i) {
                    const ContentJson& e = (*scenes)[i];
                    const std::string place = PointerAppend("/scenes", i);
                    BuildEntry entry;
                    entry.index = static_cast<int>(i);
                    if (e.is_string()) {
                        entry.name = e.get<std::string>();
                        entry.file = "scenes/" + entry.name + ".json";
                    } else if (e.is_object() && e.contains("name") && e["name"].is_string() &&
                               e.contains("file") && e["file"].is_string() && e.size() == 2) {
                        entry.name = e["name"].get<std::string>();
                        entry.file = e["file"].get<std::string>();
                    } else {
                        local.Add(file, place,
                                  "expected a scene name or {\"name\": ..., \"file\": ...}");
                        continue;
                    }
                    std::string why;
                    if (entry.name.empty())
                        local.Add(file, place, "a scene needs a name");
                    else if (!ContentFiles::IsInside(entry.file, why))
                        local.Add(file, place, why);
                    else if (std::find_if(found.begin(), found.end(), [&](const BuildEntry& b) {
                                 return b.name == entry.name;
                             }) != found.end())
                        local.Add(file, place, "scene '" + entry.name + "' is listed twice");
                    found.push_back(std::move(entry));
                }
            }
        }
    }
    errors.Append(local);
    if (!local.empty()) return false;
    entries_ = std::move(found);
    return true;
}

const BuildEntry* BuildList::Find(std::string_view name) const {
    for (const BuildEntry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

const BuildEntry* BuildList::At(int index) const {
    // An empty list returns null for every index, 0 included.
    if (index < 0 || index >= size()) return nullptr;
    return &entries_[static_cast<size_t>(index)];
}

std::string BuildList::Names() const {
    std::string s;
    // The comma goes before each name but the first, which works because Load refuses empty names.
    for (const BuildEntry& e : entries_) s += (s.empty() ? "" : ", ") + e.name;
    return s.empty() ? "none" : s;
}

}  // namespace ss
