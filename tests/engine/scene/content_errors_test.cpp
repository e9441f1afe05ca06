#include <gtest/gtest.h>

#include <map>

#include "engine/scene/content_loader.h"
#include "tests/engine/scene/content_test_helpers.h"

namespace ss::test {
namespace {

// One row of the table: a broken scene, the files it includes, keyed by their path below the
// content root, and what the loader should say about them.
struct ErrorCase {
    const char* what;
    std::string scene;                         // scenes/S.json
    std::map<std::string, std::string> extra;  // more files
    // Every fragment must occur in the summary, in any order. Syntax rows stop before the column
    // number, which keeps the parser's exact position out of the test.
    std::vector<std::string> expected;         // fragments of the error text
};

// The %s stands between a comma and the closing brace, so the text put there must be at least one
// key with its value and must not end in a comma. B has no components, which reference rows rely
// on: "/B" offers no FxProbe to point to.
const char* kTwoObjects = R"("objects": [
    {"name": "A", "components": [{"type": "FxProbe", %s}]},
    {"name": "B"}
])";

// A scene with object A carrying an FxProbe with the given fields, and B.
std::string Probe(const std::string& fields) {
    char buf[512];
    std::snprintf(buf, sizeof buf, kTwoObjects, fields.c_str());
    std::string s = "{";
    return s + buf + "}";
}

// Templates ten wide and `levels` deep: a few hundred bytes that expand to
// 10^levels objects.
std::string TemplateBomb(int levels) {
    std::string t = R"("T0": {"name": "leaf"})";
    for (int i = 1; i <= levels; ++i) {
        t += ", \"T" + std::to_string(i) + "\": {\"children\": [";
        for (int c = 0; c < 10; ++c)
            t += std::string(c ? ", " : "") + "{\"$template\": \"T" + std::to_string(i - 1) + "\"}";
        t += "]}";
    }
    return "{\"templates\": {" + t + "}, \"objects\": [{\"$template\": \"T" +
           std::to_string(levels) + "\"}]}";
}

std::vector<ErrorCase> Cases() {
    const std::string needyBase =
        R"({"objects": [{"name": "A", "components": [{"type": "FxNeedy", )";
    return {
        {"broken JSON, with its line and column",
         "{\n  \"objects\": [\n    {\"name\": \"A\" \"tag\": \"x\"}\n  ]\n}",
         {},
         {"scenes/S.json: line 3, column", "broken JSON"}},
        {"empty file", "", {}, {"scenes/S.json: line 1", "broken JSON"}},
        {"unknown class",
         R"({"objects": [{"name": "A", "components": [{"type": "NoSuchClass"}]}]})",
         {},
         {"scenes/S.json: /objects/0/components/0/type: unknown class 'NoSuchClass'"}},
        {"component without a class",
         R"({"objects": [{"components": [{"count": 1}]}]})",
         {},
         {"/objects/0/components/0: a component needs \"type\""}},
        {"the transform as a component",
         R"({"objects": [{"components": [{"type": "Transform"}]}]})",
         {},
         {"/objects/0/components/0/type: the transform is set with the object's position"}},
        {"unknown field",
         Probe(R"("cuont": 1)"),
         {},
         {"/objects/0/components/0/cuont: FxProbe has no field 'cuont'"}},
        {"state field",
         Probe(R"("computed": 1)"),
         {},
         {"/objects/0/components/0/computed: FxProbe.computed is state", "content cannot set it"}},
        {"string for an int",
         Probe(R"("count": "many")"),
         {},
         {"/objects/0/components/0/count: FxProbe.count (int): expected an integer, found "
          "string \"many\""}},
        {"fraction for an int", Probe(R"("count": 2.5)"), {}, {"expected a whole number"}},
        {"number for a bool",
         Probe(R"("flag": 1)"),
         {},
         {"FxProbe.flag (bool): expected true or false"}},
        {"short vector",
         Probe(R"("offset": [1, 2])"),
         {},
         {"FxProbe.offset (vec3): expected [x, y, z]"}},
        {"bad colour", Probe(R"("colour": "#GG0000")"), {}, {"FxProbe.colour (vec4)"}},
        {"bad array element",
         Probe(R"("numbers": [1, "two"])"),
         {},
         {"/objects/0/components/0/numbers", "element 1: expected an integer"}},
        {"reference to no root",
         Probe(R"("target": "/Nowhere")"),
         {},
         {"/objects/0/components/0/target: FxProbe.target: reference '/Nowhere' leads nowhere: "
          "the scene has no root object 'Nowhere'"}},
        {"reference to no child", Probe(R"("target": "/A/Nope")"), {}, {"/A has no child 'Nope'"}},
        {"relative reference above the root",
         Probe(R"("target": "../X")"),
         {},
         {"/A has no parent"}},
        {"reference to an object without the class",
         Probe(R"("peer": "/B")"),
         {},
         {"/objects/0/components/0/peer", "expected a reference to FxProbe"}},
        {"reference with a missing component",
         Probe(R"("target": "/B:FxProbe")"),
         {},
         {"leads nowhere: /B has no FxProbe"}},
        {"reference in an array",
         Probe(R"("items": ["/A", "/Gone"])"),
         {},
         {"/objects/0/components/0/items", "reference '/Gone' leads nowhere"}},
        {"reference without a root",
         Probe(R"("target": "A/B")"),
         {},
         {"reference 'A/B' should start with '/'"}},
        {"reference to an unknown template",
         Probe(R"("target": "@Ghost")"),
         {},
         {"no template 'Ghost'"}},
        {"reference to an unknown class",
         Probe(R"("target": "/A:Nope")"),
         {},
         {"names an unknown class 'Nope'"}},
        {"unknown object key",
         R"({"objects": [{"name": "A", "childen": []}]})",
         {},
         {"/objects/0/childen: unknown key"}},
        {"unknown scene key",
         R"({"objects": [], "object": []})",
         {},
         {"scenes/S.json: /object: unknown key"}},
        {"objects not an array", R"({"objects": {}})", {}, {"/objects: expected an array"}},
        {"short rotation",
         R"({"objects": [{"rotation": [1, 2]}]})",
         {},
         {"/objects/0/rotation: expected [x, y, z] in degrees"}},
        {"slash in a name",
         R"({"objects": [{"name": "A/B"}]})",
         {},
         {"/objects/0/name: an object name cannot contain '/'"}},
        {"template that includes itself",
         R"({"templates": {"Loop": {"children": [{"$template": "Loop"}]}}, "objects": []})",
         {},
         {"/templates/Loop/children/0/$template: template 'Loop' includes itself: Loop -> Loop"}},
        {"templates that include each other",
         R"({"templates": {"A": {"$template": "B"}, "B": {"children": [{"$template": "A"}]}},
             "objects": [{"$template": "A"}]})",
         {},
         {"template 'A' includes itself: A -> B -> A"}},
        {"unknown template",
         R"({"objects": [{"$template": "Ghost"}]})",
         {},
         {"/objects/0/$template: no template 'Ghost'"}},
        {"missing include",
         R"({"include": ["templates/none.json"], "objects": []})",
         {},
         {"scenes/S.json: /include/0: cannot read", "templates/none.json"}},
        {"include outside the folder",
         R"({"include": ["../x.json"], "objects": []})",
         {},
         {"/include/0: cannot read: '../x.json' leaves the content folder"}},
        {"broken included file",
         R"({"include": ["templates/t.json"], "objects": []})",
         {{"templates/t.json", "{\"templates\": {,}}"}},
         {"templates/t.json: line 1, column", "broken JSON"}},
        {"error inside a template file",
         R"({"include": ["templates/t.json"], "objects": [{"$template": "T"}]})",
         {{"templates/t.json",
           R"({"templates": {"T": {"components": [{"type": "FxProbe", "count": "x"}]}}})"}},
         {"templates/t.json: /templates/T/components/0/count: FxProbe.count (int)"}},
        {"one template in two included files",
         R"({"include": ["templates/a.json", "templates/b.json"], "objects": []})",
         {{"templates/a.json", R"({"templates": {"T": {}}})"},
          {"templates/b.json", R"({"templates": {"T": {}}})"}},
         {"templates/b.json: /templates/T: template 'T' is also defined in"}},
        {"required reference missing",
         needyBase + R"("all": ["/A"], "level": 1}]}]})",
         {},
         {"scenes/S.json: /objects/0/components/0: /A: FxNeedy.must is required"}},
        {"required reference null",
         needyBase + R"("must": null, "all": ["/A"], "level": 1}]}]})",
         {},
         {"FxNeedy.must is required"}},
        {"required array empty",
         needyBase + R"("must": "/A", "all": [], "level": 1}]}]})",
         {},
         {"FxNeedy.all is required"}},
        {"required array with a hole",
         needyBase + R"("must": "/A", "all": ["/A", null], "level": 1}]}]})",
         {},
         {"FxNeedy.all is required"}},
        {"required value not written",
         needyBase + R"("must": "/A", "all": ["/A"]}]}]})",
         {},
         {"FxNeedy.level is required (int)"}},
        {"a key twice in one object, with its place",
         "{\"objects\": [\n  {\"name\": \"A\", \"name\": \"B\"}\n]}",
         {},
         {"scenes/S.json: line 2, column 17", "the key \"name\" appears twice"}},
        {"a key twice in a template file",
         R"({"include": ["templates/t.json"], "objects": []})",
         {{"templates/t.json", R"({"templates": {"T": {}, "T": {}}})"}},
         {"templates/t.json: line 1, column 25", "the key \"T\" appears twice"}},
        {"a font size below one",
         R"({"objects": [{"components": [{"type": "Text", "fontSize": -5}]}]})",
         {},
         {"/objects/0/components/0/fontSize: Text.fontSize (int): -5 is outside 1 to 512"}},
        {"an absurd font size",
         R"({"objects": [{"components": [{"type": "Text", "fontSize": 2e9}]}]})",
         {},
         {"Text.fontSize (int): 2000000000.0 is outside 1 to 512"}},
        {"templates that expand past the scene's size, named where they copy",
         TemplateBomb(6),
         {},
         {"scenes/S.json: /templates/T5/children/", "a copy of template 'T4'",
          "larger than it may be"}},
        {"the same from an included template file",
         R"({"include": ["templates/bomb.json"], "objects": [{"$template": "T7"}]})",
         {{"templates/bomb.json",
           TemplateBomb(7).substr(0, TemplateBomb(7).find(", \"objects\"")) + "}"}},
         {"templates/bomb.json: /templates/T5/children/", "larger than it may be"}},
        {"a class's own content check",
         needyBase + R"("must": "/A", "all": ["/A"], "level": 1, "optional": -1}]}]})",
         {},
         {"scenes/S.json: /objects/0/components/0: /A: FxNeedy: optional cannot be negative"}},
    };
}

TEST(ContentErrors, EachBrokenFileIsRefusedWithFilePlaceAndExpectation) {
    // Without the fixture classes, rows would fail with an unknown class in place of the error
    // they test. Several tests of one process make this call, so it must stand being repeated.
    RegisterContentFixtures();
    for (const ErrorCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        TempContent content;
        // The build list is valid for every row, and its bare name S leads to scenes/S.json, so
        // the refusal has to come from the scene.
        content.Write("build.json", R"({"scenes": ["S"]})");
        content.Write("scenes/S.json", c.scene);
        for (const auto& [file, text] : c.extra) content.Write(file, text);

        Engine engine;
        ContentFiles files(content.root());
        BuildList list;
        ContentErrors errors;
        // Fatal because list.At(0) is dereferenced below. A failure ends the whole test, not just
        // this row.
        ASSERT_TRUE(list.Load(files, errors));
        // Taken after the engine exists and right before the load, so a difference can only come
        // from what the load left behind.
        const size_t liveBefore = ObjectRegistry::LiveCount();
        std::unique_ptr<Scene> scene = LoadSceneContent(engine, files, *list.At(0), errors);
        EXPECT_EQ(scene, nullptr);
        // A null scene alone would not show that objects built before the error was found are gone
        // too.
        EXPECT_EQ(ObjectRegistry::LiveCount(), liveBefore) << "nothing of a refused file remains";
        const std::string text = errors.Summary("load");
        for (const std::string& fragment : c.expected)
            EXPECT_NE(text.find(fragment), std::string::npos)
                << "expected '" << fragment << "' in:\n"
                << text;
    }
}

TEST(ContentErrors, AllErrorsOfAFileAreReportedTogether) {
    RegisterContentFixtures();
    TempContent content;
    content.Write("build.json", R"({"scenes": ["S"]})");
    // Three mistakes in one component: text for an integer, true for a number, and a reference to
    // a root that does not exist.
    content.Write("scenes/S.json", Probe(R"("count": "x", "speed": true, "target": "/Gone")"));
    Engine engine;
    ContentFiles files(content.root());
    BuildList list;
    ContentErrors errors;
    ASSERT_TRUE(list.Load(files, errors));
    EXPECT_EQ(LoadSceneContent(engine, files, *list.At(0), errors), nullptr);
    // Value errors are found while reading; the reference is only tried once
    // the values are good, so two errors here.
    EXPECT_EQ(errors.size(), 2u) << errors.Summary("load");
}

TEST(ContentErrors, BrokenBuildListsAreRefused) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // A bare name S is read from scenes/S.json, so "../../up" climbs from scenes to the content
    // folder and then one level above it.
    const Case cases[] = {
        {R"({"scenes": ["A", "A"]})", "/scenes/1: scene 'A' is listed twice"},
        {R"({"scenes": [{"name": "A"}]})", "/scenes/0: expected a scene name or"},
        {R"({"scenes": [{"name": "A", "file": "/etc/passwd"}]})", "is not a plain path inside"},
        {R"({"scenes": ["../../up"]})", "leaves the content folder"},
        {R"({"scene": []})", "/scene: unknown key"},
        {R"([1])", "expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempContent content;
        content.Write("build.json", c.text);
        BuildList list;
        ContentErrors errors;
        EXPECT_FALSE(list.Load(ContentFiles(content.root()), errors));
        // In the first case the first "A" is valid by itself, yet the list ends up empty: a
        // refused list is not left half filled.
        EXPECT_EQ(list.size(), 0);
        const std::string text = errors.Summary("list");
        EXPECT_NE(text.find(c.fragment), std::string::npos) << text;
        // The fragments do not name the file, so that is checked here for all cases alike.
        EXPECT_NE(text.find("build.json"), std::string::npos) << text;
    }
    // A folder without a build.json: the unreadable file must count as an error, not as a list
    // with no scenes.
    TempContent empty;
    BuildList list;
    ContentErrors errors;
    EXPECT_FALSE(list.Load(ContentFiles(empty.root()), errors));
    EXPECT_NE(errors.Summary("").find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace ss::test
