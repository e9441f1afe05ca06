/*
 * Exercises access to a component's members by name: reading and writing fields, calling
 * operations, and the errors for wrong names or types. Sample.Reflect lists the members under
 * their public names, the fixture registers the class, and the tests then go through GetField,
 * SetField and CallOperation. These report failure in the returned CallResult, through ok and
 * error, so the tests check both. Direct reads of Sample's members confirm that a call reached the
 * real object.
 */
#include <gtest/gtest.h>

#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"

namespace ss {
namespace {

class Sample : public Behaviour {
public:
    // Binds names to members, covering the supported kinds of field. "AddToReward" is bound twice,
    // and the number of arguments decides which method runs. "computed" is registered as state and
    // "instance" as a class-wide member, which makes them readable but more restricted for writing
    // than plain fields.
    static void Reflect(TypeBuilder<Sample>& t) {
        t.Field("count", &Sample::count)
            .Field("speed", &Sample::speed)
            .Field("flag", &Sample::flag)
            .Field("label", &Sample::label)
            .Field("offset", &Sample::offset)
            .Field("target", &Sample::target)
            .Field("spawns", &Sample::spawns)
            .Field("levels", &Sample::levels)
            .Field("source", &Sample::source)
            .State("computed", &Sample::computed)
            .Static("instance", &Sample::instance)
            .Op("Reset", &Sample::Reset)
            .Op("AddToReward", &Sample::AddOne)
            .Op("AddToReward", &Sample::AddTwo)
            .Op("IsBig", &Sample::IsBig)
            .Op("Rename", &Sample::Rename);
    }
    void Reset() { count = 0; }
    void AddOne(int points) { count += points; }
    void AddTwo(int points, int spawn) {
        count += points;
        // Not reflected; it lets a test see that the two-argument overload was the one that ran.
        lastSpawn = spawn;
    }
    bool IsBig(int limit) const { return count > limit; }
    void Rename(const std::string& n) { label = n; }

    int count = 0;
    float speed = 1.5f;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0};
    Ref<GameObject> target;
    std::vector<Ref<Transform>> spawns;
    std::vector<int> levels;
    Ref<Sample> source;
    int computed = 7;
    int lastSpawn = -1;
    static Sample* instance;
};
Sample* Sample::instance = nullptr;

class Reflection : public ::testing::Test {
protected:
    // The type must be known before tests look it up by name, so it is registered ahead of each of
    // them.
    void SetUp() override { RegisterType<Sample, Behaviour>("Sample"); }
    Engine engine;
};

TEST_F(Reflection, FieldsOfEveryKindReadAndWriteByName) {
    GameObject& g = engine.activeScene().CreateObject("g");
    GameObject& other = engine.activeScene().CreateObject("other");
    Sample& s = g.AddComponent<Sample>();
    Sample& o = other.AddComponent<Sample>();
    struct Case {
        const char* field;
        Value value;
    };
    // Values are written and read back in turn on the same component. Most must compare equal
    // afterwards; "spawns" and "source" are given objects but store a transform or a component, so
    // they need their own checks.
    const Case cases[] = {
        {"count", Value(42)},
        {"speed", Value(2.25f)},
        {"flag", Value(true)},
        {"label", Value("hello")},
        {"offset", Value(glm::vec3(1, 2, 3))},
        {"target", Value(&other)},
        {"spawns", Value(ValueList{Value(&other), Value(&g.transform())})},
        {"levels", Value(ValueList{Value(1), Value(2), Value(3)})},
        {"source", Value(&other)},  // an object given for a component finds the component on it
    };
    for (const Case& c : cases) {
        CallResult set = SetField(s, c.field, c.value);
        ASSERT_TRUE(set.ok) << c.field << ": " << set.error;
        CallResult get = GetField(s, c.field);
        ASSERT_TRUE(get.ok) << c.field;
        if (std::string(c.field) == "source") {
            EXPECT_EQ(get.value.ToObject(), &o);
        } else if (std::string(c.field) == "spawns") {
            ASSERT_EQ(s.spawns.size(), 2u);
            // The object was turned into its transform on writing, so comparing with the value
            // passed in would fail.
            EXPECT_EQ(s.spawns[0].get(), &other.transform());
        } else {
            EXPECT_EQ(get.value, c.value) << c.field << " read " << get.value.ToString();
        }
    }
    EXPECT_TRUE(GetField(s, "enabled").ok) << "base-class fields are reachable";
}

TEST_F(Reflection, WrongValuesAndUnknownNamesAreErrorsNamingClassAndMember) {
    GameObject& g = engine.activeScene().CreateObject("g");
    GameObject& plain = engine.activeScene().CreateObject("plain");
    Sample& s = g.AddComponent<Sample>();
    struct Case {
        const char* field;
        Value value;
        const char* expected;
    };
    // Conversion is strict: 2.5 is not cut to 2 and 1 is not taken as true. Elements of a list are
    // counted from 0, so "x" is element 1.
    const Case cases[] = {
        {"count", Value("ten"), "Sample.count: expected an int, found string"},
        {"count", Value(2.5f), "Sample.count: expected an int, found float"},
        {"flag", Value(1), "Sample.flag: expected a bool, found int"},
        {"source", Value(&plain), "Sample.source: expected a reference to Sample"},
        {"levels", Value(ValueList{Value(1), Value("x")}), "element 1: expected an int"},
        {"missing", Value(1), "Sample has no field 'missing'"},
    };
    for (const Case& c : cases) {
        CallResult r = SetField(s, c.field, c.value);
        EXPECT_FALSE(r.ok) << c.field;
        // Looks for a fragment, so the message may say more than the expected part.
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
    // A member registered with State is still found as a field, but it is marked as not settable
    // from content.
    const FieldInfo* computed = TypeRegistry::Get().Find("Sample")->FindField("computed");
    ASSERT_NE(computed, nullptr);
    EXPECT_FALSE(computed->contentSettable);
}

TEST_F(Reflection, OperationsByNameWithOverloadsByArgumentCount) {
    GameObject& g = engine.activeScene().CreateObject("g");
    Sample& s = g.AddComponent<Sample>();
    const Value one[] = {Value(5)};
    const Value two[] = {Value(3), Value(4)};
    EXPECT_TRUE(CallOperation(s, "AddToReward", one).ok);
    EXPECT_TRUE(CallOperation(s, "AddToReward", two).ok);
    // 0 + 5 from the first overload, then + 3 from the second, makes 8; the 4 went to lastSpawn.
    EXPECT_EQ(s.count, 8);
    EXPECT_EQ(s.lastSpawn, 4);
    // One below the count of 8, so the strict comparison in IsBig holds.
    const Value limit[] = {Value(7)};
    CallResult big = CallOperation(s, "IsBig", limit);
    ASSERT_TRUE(big.ok);
    EXPECT_EQ(big.value, Value(true));
    const Value name[] = {Value("n")};
    EXPECT_TRUE(CallOperation(s, "Rename", name).ok);
    EXPECT_EQ(s.label, "n");
    EXPECT_TRUE(CallOperation(s, "Reset", {}).ok);
    EXPECT_EQ(s.count, 0);

    CallResult unknown = CallOperation(s, "Explode", {});
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.error, "Sample has no operation 'Explode'");
    // Neither overload takes three arguments, so the call fails before types matter.
    const Value three[] = {Value(1), Value(2), Value(3)};
    CallResult arity = CallOperation(s, "AddToReward", three);
    EXPECT_FALSE(arity.ok);
    EXPECT_NE(arity.error.find("taking 3 argument"), std::string::npos) << arity.error;
    // One argument selects AddOne, and the failure then comes from its type. Arguments are counted
    // from 1 in the message, unlike list elements.
    const Value bad[] = {Value("lots")};
    CallResult type = CallOperation(s, "AddToReward", bad);
    EXPECT_FALSE(type.ok);
    EXPECT_NE(type.error.find("Sample.AddToReward: argument 1 should be int"), std::string::npos)
        << type.error;
}

TEST_F(Reflection, ClassWideReferenceReadsLikeAField) {
    GameObject& g = engine.activeScene().CreateObject("g");
    Sample& s = g.AddComponent<Sample>();
    Sample::instance = &s;
    CallResult r = GetField(s, "instance");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.value.ToObject(), &s);
    // Refused although the value has the right type: a class-wide reference can be read by name
    // but not written.
    EXPECT_FALSE(SetField(s, "instance", Value(&s)).ok);
    // The static outlives this test's engine and would otherwise point at a destroyed component.
    Sample::instance = nullptr;
}

}  // namespace
}  // namespace ss
