// Content made to crash or exhaust the loader: numbers past a double or a
// float, nesting past the limits, a link out of the content folder. Each is
// refused with its file and place, the same way when the scene is loaded at
// once and when it is loaded in the background.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/scene/content_compiler.h"
#include "engine/scene/content_loader.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/scene/content_test_helpers.h"

namespace ss::test {
namespace {

struct HostileCase {
    const char* what;
    std::string scene;                         // scenes/S.json
    std::map<std::string, std::string> extra;  // more files
    std::string expected;                      // a fragment of the error text
};

// `depth` objects, each the only child of the one before.
std::string Chain(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
    s += R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}

// Templates T0 .. T(n-1), each a variant of the next.
std::string TemplateChain(int n) {
    std::string s = R"({"templates": {)";
    for (int i = 0; i < n; ++i) {
        s += "\"T" + std::to_string(i) + "\": {";
        if (i + 1 < n) s += R"("$template": "T)" + std::to_string(i + 1) + "\"";
        s += i + 1 < n ? "}," : "}";
    }
    return s + R"(}, "objects": [{"$template": "T0"}]})";
}

std::vector<HostileCase> Cases() {
    const int deep = ContentCompiler::kMaxNesting + 1;
    return {
        {"a number past a double in a scene",
         R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
         {},
         "scenes/S.json: line 1, column 41: the number 1e400 is beyond the range of a double"},
        {"a negative one in a field",
         R"({"objects": [{"components": [{"type": "FxProbe", "speed": -2e999}]}]})",
         {},
         "the number -2e999 is beyond the range of a double"},
        {"a number past a double in an included template file",
         R"({"include": ["templates/t.json"], "objects": []})",
         {{"templates/t.json", "{\"templates\": {\"A\": {\"scale\": 1E+310}}}"}},
         "templates/t.json: line 1, column 31: the number 1E+310 is beyond the range of a double"},
        {"a double past a float in a float field",
         R"({"objects": [{"components": [{"type": "FxProbe", "speed": 1e300}]}]})",
         {},
         "/objects/0/components/0/speed: FxProbe.speed (float): expected a number within a "
         "float's range"},
        {"a double past a float in a vector",
         R"({"objects": [{"position": [0, -1e39, 0]}]})",
         {},
         "/objects/0/position: element 1: expected a number within a float's range"},
        {"arrays nested past the JSON limit",
         "{\"objects\": " + std::string(json_text::kMaxDepth, '[') +
             std::string(json_text::kMaxDepth, ']') + "}",
         {},
         "scenes/S.json: line 1, column 1036: nested more than 1024 arrays and objects deep"},
        {"children nested past the object limit",
         "{\"objects\": [" + Chain(deep) + "]}",
         {},
         "/children/0: objects nest more than 256 deep"},
        {"templates built from templates past the limit",
         TemplateChain(deep + 1),
         {},
         ": objects nest more than 256 deep"},
        {"a template too deep for the place it is copied to",
         R"({"templates": {"Tall": )" + Chain(200) + R"(}, "objects": [)" +
             Chain(60).replace(Chain(60).find(R"({"name": "leaf"})"), 16,
                               R"({"$template": "Tall"})") +
             "]}",
         {},
         "/$template: objects nest more than 256 deep"},
    };
}

void WriteCase(const TempContent& content, const HostileCase& c) {
    content.Write("build.json", R"({"scenes": ["Start", "S"]})");
    content.Write("scenes/Start.json", R"({"objects": [{"name": "Stay"}]})");
    content.Write("scenes/S.json", c.scene);
    for (const auto& [file, text] : c.extra) content.Write(file, text);
}

TEST(ContentHostile, EachIsRefusedAtOnceWithFileAndPlace) {
    RegisterContentFixtures();
    for (const HostileCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        TempContent content;
        WriteCase(content, c);
        Engine engine;
        ContentFiles files(content.root());
        BuildList list;
        ContentErrors errors;
        ASSERT_TRUE(list.Load(files, errors));
        EXPECT_EQ(LoadSceneContent(engine, files, *list.At(1), errors), nullptr);
        const std::string text = errors.Summary("load");
        EXPECT_NE(text.find(c.expected), std::string::npos) << text.substr(0, 2000);
    }
}

TEST(ContentHostile, EachIsRefusedInTheBackgroundAndTheSceneStays) {
    RegisterContentFixtures();
    for (const HostileCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        TempContent content;
        WriteCase(content, c);
        Engine engine;
        ASSERT_TRUE(engine.scenes().SetContentRoot(content.root()));
        ASSERT_TRUE(engine.scenes().LoadSceneNow("Start"));
        // The file is still read and checked on the worker thread; the frame
        // end waits for it rather than racing it, so the refusal comes at the
        // first frame however slow the machine is. (A cap on the frames spent
        // waiting was a deadline in disguise: a worker starved on a loaded
        // machine missed it.)
        engine.scenes().SetRepeatableLoads(1000);
        log::Capture capture;
        std::shared_ptr<AsyncLoad> load = engine.scenes().LoadSceneAsync("S");
        EXPECT_FALSE(load->isDone());
        engine.Frame(1.0 / 60.0);
        ASSERT_TRUE(load->isDone());
        EXPECT_TRUE(load->failed());
        EXPECT_NE(load->error().find(c.expected), std::string::npos)
            << load->error().substr(0, 2000);
        engine.Frame(1.0 / 60.0);
        EXPECT_EQ(engine.activeScene().name(), "Start");
    }
}

TEST(ContentHostile, NestingJustInsideTheLimitsLoads) {
    RegisterContentFixtures();
    TempContent content;
    content.Write("build.json", R"({"scenes": ["S"]})");
    // The leaf sits at depth kMaxNesting, built from a template chain too.
    content.Write(
        "scenes/S.json",
        R"({"templates": {"Leaf": {"name": "leaf"}}, "objects": [)" +
            Chain(ContentCompiler::kMaxNesting - 1)
                .replace(Chain(ContentCompiler::kMaxNesting - 1).find(R"({"name": "leaf"})"), 16,
                         R"({"$template": "Leaf"})") +
            "]}");
    Engine engine;
    ContentFiles files(content.root());
    BuildList list;
    ContentErrors errors;
    ASSERT_TRUE(list.Load(files, errors));
    std::unique_ptr<Scene> scene = LoadSceneContent(engine, files, *list.At(0), errors);
    EXPECT_NE(scene, nullptr) << errors.Summary("load").substr(0, 2000);
}

TEST(ContentHostile, ALinkInsideTheFolderCannotLeadOutOfIt) {
    RegisterContentFixtures();
    TempContent outside;
    outside.Write("secret.json", R"({"templates": {"A": {}}})");
    TempContent content;
    content.Write("build.json", R"({"scenes": ["S"]})");
    content.Write("scenes/S.json", R"({"include": ["templates/t.json"], "objects": []})");
    std::filesystem::create_directories(content.root() / "templates");
    std::filesystem::create_symlink(outside.root() / "secret.json",
                                    content.root() / "templates" / "t.json");
    // A link that stays inside is fine.
    content.Write("real.json", R"({"templates": {"B": {}}})");
    std::filesystem::create_symlink(content.root() / "real.json",
                                    content.root() / "templates" / "inside.json");
    Engine engine;
    ContentFiles files(content.root());
    BuildList list;
    ContentErrors errors;
    ASSERT_TRUE(list.Load(files, errors));
    EXPECT_EQ(LoadSceneContent(engine, files, *list.At(0), errors), nullptr);
    const std::string text = errors.Summary("load");
    EXPECT_NE(text.find("scenes/S.json: /include/0: cannot read: "), std::string::npos) << text;
    EXPECT_NE(text.find("outside " + std::filesystem::weakly_canonical(content.root()).string()),
              std::string::npos)
        << text;

    content.Write("scenes/S.json", R"({"include": ["templates/inside.json"], "objects": []})");
    ContentErrors fine;
    EXPECT_NE(LoadSceneContent(engine, files, *list.At(0), fine), nullptr) << fine.Summary("load");
}

TEST(ContentHostile, ABuildListWithANumberPastADoubleIsRefused) {
    TempContent content;
    content.Write("build.json", R"({"scenes": ["A"], "x": 1e999})");
    BuildList list;
    ContentErrors errors;
    EXPECT_FALSE(list.Load(ContentFiles(content.root()), errors));
    EXPECT_NE(
        errors.Summary("list").find(
            "build.json: line 1, column 24: the number 1e999 is beyond the range of a double"),
        std::string::npos)
        << errors.Summary("list");
}

}  // namespace
}  // namespace ss::test
