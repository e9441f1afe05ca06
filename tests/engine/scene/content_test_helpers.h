#pragma once
// Script classes and content folders for the loader and scene manager tests.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"

namespace ss::test {

// Carries one field of every kind content can set.
class FxProbe : public Behaviour {
  public:
    static void Reflect(TypeBuilder<FxProbe>& t);
    void Awake() override;
    void OnDestroy() override;

    int count = 0;
    float speed = 1.0f;
    bool flag = false;
    std::string label;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 colour{1.0f};
    glm::quat turn{1, 0, 0, 0};
    Ref<GameObject> target;
    Ref<Transform> point;
    Ref<FxProbe> peer;
    std::vector<Ref<GameObject>> items;
    std::vector<int> numbers;
    std::vector<std::string> words;
    int computed = 0;  // state: not settable from content
    static inline int liveCount = 0;

    // Every wake and destroy, as "label:Awake", in order.
    static std::vector<std::string>& Journal();
};

// Declares required fields.
class FxNeedy : public Behaviour {
  public:
    static void Reflect(TypeBuilder<FxNeedy>& t);
    Ref<GameObject> must;
    std::vector<Ref<GameObject>> all;
    int level = 0;
    int optional = 0;
};

// Keeps its object alive across scene loads when it wakes.
class FxKeeper : public Behaviour {
  public:
    static void Reflect(TypeBuilder<FxKeeper>& t);
    void Awake() override;
    std::string note;
};

void RegisterContentFixtures();

// tests/fixtures/content/<name>
std::filesystem::path FixtureContent(const std::string& name);

// A content folder of files written by the test, removed afterwards.
class TempContent {
  public:
    TempContent();
    ~TempContent();
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;
    void Write(const std::string& relative, const std::string& text) const;
    // Copies the game's own fonts in, for tests that draw text.
    void AddShippedFonts() const;
    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
};

}  // namespace ss::test
