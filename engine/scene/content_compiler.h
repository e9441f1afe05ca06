#pragma once
// Turns a scene file (and the template files it includes) into a ScenePlan:
// every key, class, field and value checked, templates expanded with their
// overrides. Touches no object, so it runs on a background load's worker
// thread (the type registry is only read; types are registered at start-up).
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/content_build_list.h"
#include "engine/scene/content_error.h"
#include "engine/scene/content_files.h"
#include "engine/scene/content_plan.h"

namespace ss {

class ContentCompiler {
  public:
    ContentCompiler(const ContentFiles& files, ContentErrors& errors)
        : files_(files), errors_(errors) {}

    // Null when anything was wrong (the reasons are in `errors`).
    std::unique_ptr<ScenePlan> Compile(const BuildEntry& entry);

    // How deep objects may nest: a root object is at depth 1, its children at
    // 2, and a template copied in brings its own depth along. Templates built
    // from templates count too, since each is expanded inside the other.
    // Real scenes stay under 15; the limit keeps the recursive expansion (and
    // everything that walks the tree later) far from the stack's end.
    static constexpr int kMaxNesting = 256;

    // How much one scene may expand to, counted as it expands: objects, and
    // parts (objects, components and field values together), every copy of
    // a template counted again. The gameplay scene, the largest, holds about
    // 2,100 objects in 20,000 parts; a few kilobytes
    // of templates nested inside templates could otherwise ask for millions.
    static constexpr size_t kMaxObjects = 100'000;
    static constexpr size_t kMaxParts = 1'000'000;

  private:
    struct TemplateSource {
        const ContentJson* body = nullptr;
        const std::string* file = nullptr;
        std::string pointer;
        bool fromInclude = false;
    };
    struct Size {
        size_t objects = 0, parts = 0;
    };
    struct Compiled {
        bool ok = false;
        int height = 0;  // levels of objects, the template's root included
        Size size;       // of one copy
        PlannedObject object;
    };

    std::unique_ptr<ScenePlan> CompileScene(const BuildEntry& entry);
    void Error(const std::string& file, const std::string& pointer, std::string message);
    void CollectTemplates(const ContentJson& section, const std::string& file,
                          const std::string& pointer, bool fromInclude);
    void ReadIncludes(const ContentJson& list, const std::string& file, const std::string& pointer);
    const PlannedObject* Template(const std::string& name, const std::string& file,
                                  const std::string& pointer);
    // `level`: the depth `node` has in the tree it is built into.
    void ApplyObject(PlannedObject& node, const ContentJson& j, const std::string& file,
                     const std::string& pointer, int level);
    void ApplyComponents(PlannedObject& node, size_t base, const ContentJson& list,
                         const std::string& file, const std::string& pointer);
    void ApplyChildren(PlannedObject& node, size_t base, const ContentJson& list,
                       const std::string& file, const std::string& pointer, int level);
    void ApplyFields(PlannedComponent& component, const ContentJson& entry, const std::string& file,
                     const std::string& pointer);
    void CollectSections(const ContentJson& root, const std::string& file, bool fromInclude);
    // Counts what is about to be built; false (and one error) once the scene
    // would pass its size, after which nothing more is expanded.
    bool Spend(Size cost, const std::string& file, const std::string& pointer,
               const std::string& what);
    std::string TemplateNames() const;
    ContentPlace Place(const std::string& file, const std::string& pointer);

    const ContentFiles& files_;
    ContentErrors& errors_;
    std::deque<ContentJson> documents_;  // every parsed file, kept for the pointers into it
    std::deque<std::string> fileNames_;
    std::vector<std::string> included_;
    std::map<std::string, TemplateSource> templates_;
    std::map<std::string, Compiled> compiled_;
    std::map<std::string, uint32_t> fileIndex_;
    std::vector<PlannedSection> sections_;
    std::vector<std::string> expanding_;  // the chain being expanded, to catch cycles
    int frames_ = 0;                      // ApplyObject calls in progress
    Size built_;                          // everything expanded so far
    bool tooLarge_ = false;
};

}  // namespace ss
