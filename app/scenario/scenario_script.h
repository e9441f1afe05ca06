#pragma once
// A scenario script, parsed: one command per line (see docs/scenarios.md).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/value.h"

namespace ss::app {

// A value as written: 3, 2.5, true, "text", null, /Path[:Class], [x, y, z].
struct Literal {
    enum class Kind { Int, Float, Bool, String, Null, Path, Vector };
    Kind kind = Kind::Null;
    Value value;       // everything but paths
    std::string path;  // for Path: resolved when the line runs
    std::string text;  // as written
};

// `Class.a.b` (the first active object carrying Class) or `/Path:Class.a.b`.
// Every member but the last is a field holding an object or component that
// is followed; the last is the field or operation the command is about.
struct Target {
    std::string path;  // empty: find by class
    std::string className;
    std::vector<std::string> members;
    std::string text;
};

enum class Compare { Eq, Ne, Lt, Le, Gt, Ge };
const char* CompareText(Compare c);

struct Command {
    enum class Kind {
        Seed,
        Store,
        StoreClear,
        AdsStayUp,
        Load,
        Frames,
        Wait,
        Call,
        Set,
        Print,
        PrintStore,
        Press,
        Hold,
        Release,
        Tap,
        Axis,
        Button,
        Shot,
        ExpectField,
        ExpectStore,
        ExpectActive,
        ExpectInactive,
        ExpectCount,
        ExpectLog,
        ExpectScene,
        ExpectTimescale,
    };
    Kind kind = Kind::Frames;
    int line = 0;
    std::string text;        // the line as written, without its comment
    Target target;           // Call, Set, Print, ExpectField; Press/Hold/Release/Expect(In)Active
                             // when `objectPath` is empty
    std::string objectPath;  // "/Canvas/Pause" for the commands that take a PATH
    std::string name;        // store key, scene, axis, button, tag, log text
    Compare compare = Compare::Eq;
    Literal value;
    std::vector<Literal> args;
    int64_t count = 0;
    double seconds = 0.0;
};

struct ScenarioScript {
    std::string file;
    std::vector<Command> commands;
    // "file:line: what is wrong", one per line that cannot be parsed.
    std::vector<std::string> errors;
};

// One line advances at most an hour of game time (at 60 frames a second), so
// a typing slip cannot make a run that never ends.
inline constexpr int64_t kMaxScenarioFrames = 216000;
inline constexpr double kMaxScenarioWait = 3600.0;
// A scenario is a page of text; this is far past any.
inline constexpr size_t kMaxScenarioBytes = 1u << 20;

ScenarioScript ParseScenario(const std::string& file, const std::string& text);

}  // namespace ss::app
