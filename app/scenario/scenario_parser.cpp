// Parsing scenario scripts: every line is checked before anything runs.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "app/scenario/scenario_script.h"
#include "app/scenario/scenario_tokens.h"

namespace ss::app {

const char* CompareText(Compare c) {
    switch (c) {
        case Compare::Eq:
            return "==";
        case Compare::Ne:
            return "!=";
        case Compare::Lt:
            return "<";
        case Compare::Le:
            return "<=";
        case Compare::Gt:
            return ">";
        case Compare::Ge:
            return ">=";
    }
    return "?";
}

namespace {

using Kind = Command::Kind;

// Thrown by the helpers below to give up on one line from any depth. ParseScenario catches it,
// adds the file and line number, and goes on with the next line.
struct LineError {
    std::string what;
};

// The whole text must be one integer that fits 64 bits, so 1.5 fails at the dot and ParseLiteral
// can go on to try it as a float.
bool ParseInt(const std::string& s, int64_t& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// Finite and within a float's range: the game's numbers are floats, and
// converting a larger double to one is undefined.
bool ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::fabs(out) <= std::numeric_limits<float>::max();
}

// The order of the tests decides the kind. Quotes win over everything, so "true" is a string while
// true is a bool; an integer is tried before a float, so 2 becomes an Int and 2.5 a Float.
Literal ParseLiteral(const Token& t) {
    Literal l;
    l.text = t.quoted ? "\"" + t.text + "\"" : t.text;
    const std::string& s = t.text;
    if (t.quoted) {
        l.kind = Literal::Kind::String;
        l.value = Value(s);
        return l;
    }
    int64_t i = 0;
    double d = 0;
    if (s == "true" || s == "false") {
        l.kind = Literal::Kind::Bool;
        l.value = Value(s == "true");
    } else if (s == "null") {
        l.kind = Literal::Kind::Null;
        l.value = Value(ObjectValue{});
    } else if (!s.empty() && s[0] == '/') {
        // Just the path is stored, because the object need not exist until a scene is loaded; the
        // runner turns it into a value through ScenarioWorld::ToValue when the line runs.
        l.kind = Literal::Kind::Path;
        l.path = s;
    } else if (!s.empty() && s[0] == '[') {
        // Drops the brackets and makes commas blanks, so [1,2,3] is read as three words and
        // becomes a vec3.
        std::string inner = s.substr(1, s.size() - 2);
        for (char& c : inner)
            if (c == ',') c = ' ';
        std::istringstream in(inner);
        std::vector<float> v;
        std::string part;
        while (in >> part) {
            if (!ParseNumber(part, d)) throw LineError{"'" + s + "' is not a vector of numbers"};
            v.push_back(static_cast<float>(d));
        }
        l.kind = Literal::Kind::Vector;
        if (v.size() == 2)
            l.value = Value(glm::vec2(v[0], v[1]));
        else if (v.size() == 3)
            l.value = Value(glm::vec3(v[0], v[1], v[2]));
        else if (v.size() == 4)
            l.value = Value(glm::vec4(v[0], v[1], v[2], v[3]));
        else
            throw LineError{"a vector has 2, 3 or 4 numbers, '" + s + "' has " +
                            std::to_string(v.size())};
    } else if (ParseInt(s, i)) {
        // 3000000000 fits the 64-bit parse but not the int stored below, so it is refused here
        // rather than cut short.
        if (i < INT32_MIN || i > INT32_MAX)
            throw LineError{"'" + s + "' is out of the 32-bit range"};
        l.kind = Literal::Kind::Int;
        l.value = Value(static_cast<int>(i));
    } else if (ParseNumber(s, d)) {
        l.kind = Literal::Kind::Float;
        l.value = Value(d);
    } else {
        throw LineError{
            "'" + s +
            "' is not a value (a number, true/false, \"text\", null, /Path or [x, y, z])"};
    }
    return l;
}

// Keeps empty parts: "a..b" gives a, an empty part and b, and a text without sep gives itself. The
// result thus has at least one part, which ParseTarget relies on when it takes parts[0].
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t from = 0;
    while (true) {
        const size_t at = s.find(sep, from);
        parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return parts;
}

// `Class.a.b` or `/Path:Class.a.b`; `minMembers` members at least.
Target ParseTarget(const std::string& s, size_t minMembers) {
    Target t;
    t.text = s;
    std::string rest = s;
    // /Door:Mover.arm.speed gives the path /Door, the class Mover and the members arm and speed.
    // Only the text after the first colon is split at dots, so object names in the path may
    // contain dots.
    if (!s.empty() && s[0] == '/') {
        const size_t colon = s.find(':');
        if (colon == std::string::npos)
            throw LineError{"'" + s + "': an object path names its class after ':' (" + s +
                            ":Class.field)"};
        t.path = s.substr(0, colon);
        rest = s.substr(colon + 1);
    }
    std::vector<std::string> parts = Split(rest, '.');
    for (const std::string& p : parts)
        if (p.empty()) throw LineError{"'" + s + "' has an empty name in it"};
    t.className = parts[0];
    t.members.assign(parts.begin() + 1, parts.end());
    if (t.members.size() < minMembers)
        throw LineError{"'" + s + "' should be Class.field or /Path:Class.field"};
    return t;
}

// Compares whole words, so < cannot be taken for the start of <=, whatever the order of the table.
// A quoted operator is refused.
Compare ParseCompare(const Token& t) {
    static const std::pair<const char*, Compare> ops[] = {{"==", Compare::Eq}, {"!=", Compare::Ne},
                                                          {"<=", Compare::Le}, {">=", Compare::Ge},
                                                          {"<", Compare::Lt},  {">", Compare::Gt}};
    if (!t.quoted)
        for (const auto& [text, op] : ops)
            if (t.text == text) return op;
    throw LineError{"'" + t.text + "' is not a comparison (==, !=, <, <=, >, >=)"};
}

// n counts every word of the line, the command included, so store KEY VALUE needs 3.
void Count(const std::vector<Token>& w, size_t n, const char* usage) {
    if (w.size() != n) throw LineError{std::string("expected: ") + usage};
}

// PATH: an object path, or Target naming a field that holds an object.
void ParsePath(const Token& t, Command& c) {
    // /UI/Play has no colon and is kept as an object path; /UI:Menu.play or Menu.play goes to the
    // target. No member is required, so a class name alone is accepted and members may be empty.
    if (!t.text.empty() && t.text[0] == '/' && t.text.find(':') == std::string::npos)
        c.objectPath = t.text;
    else
        c.target = ParseTarget(t.text, 0);
}

// c arrives with its line and text already filled in and is returned with the kind and operands
// added.
Command ParseExpect(const std::vector<Token>& w, Command c) {
    if (w.size() < 2)
        throw LineError{
            "expect what? (a field, store, active, inactive, count, log, scene, timescale)"};
    // A quoted word matches none of the keywords and falls through to the field form at the end.
    const std::string& what = w[1].quoted ? std::string() : w[1].text;
    if (what == "store") {
        Count(w, 5, "expect store KEY OP VALUE");
        c.kind = Kind::ExpectStore;
        c.name = w[2].text;
        c.compare = ParseCompare(w[3]);
        c.value = ParseLiteral(w[4]);
        // The runner compares this literal as it stands, without ToValue, so kinds that need a
        // lookup have to be refused here.
        if (c.value.kind != Literal::Kind::Int) throw LineError{"a stored value is a whole number"};
    } else if (what == "active" || what == "inactive") {
        Count(w, 3, "expect active PATH / expect inactive PATH");
        c.kind = what == "active" ? Kind::ExpectActive : Kind::ExpectInactive;
        ParsePath(w[2], c);
    } else if (what == "count") {
        Count(w, 5, "expect count TAG OP N");
        c.kind = Kind::ExpectCount;
        c.name = w[2].text;
        c.compare = ParseCompare(w[3]);
        c.value = ParseLiteral(w[4]);
        if (c.value.kind != Literal::Kind::Int) throw LineError{"a count is a whole number"};
    } else if (what == "log") {
        Count(w, 3, "expect log \"TEXT\"");
        if (!w[2].quoted) throw LineError{"the text of expect log is written in double quotes"};
        c.kind = Kind::ExpectLog;
        c.name = w[2].text;
    } else if (what == "scene") {
        Count(w, 3, "expect scene NAME");
        c.kind = Kind::ExpectScene;
        c.name = w[2].text;
    } else if (what == "timescale") {
        Count(w, 4, "expect timescale OP VALUE");
        c.kind = Kind::ExpectTimescale;
        c.compare = ParseCompare(w[2]);
        c.value = ParseLiteral(w[3]);
        if (c.value.kind != Literal::Kind::Int && c.value.kind != Literal::Kind::Float)
            throw LineError{"the time scale is a number"};
    } else {
        Count(w, 4, "expect TARGET.field OP VALUE");
        c.kind = Kind::ExpectField;
        // At least one member is demanded, because the runner takes the last one as the field and
        // those before it as the way there.
        c.target = ParseTarget(w[1].text, 1);
        c.compare = ParseCompare(w[2]);
        c.value = ParseLiteral(w[3]);
    }
    return c;
}

Command ParseLine(const std::vector<Token>& w, Command c) {
    const std::string word = w[0].quoted ? std::string() : w[0].text;
    int64_t n = 0;
    double d = 0;
    if (word == "seed") {
        Count(w, 2, "seed N");
        if (!ParseInt(w[1].text, n) || n < 0)
            throw LineError{"a seed is a whole number, 0 or more"};
        c.kind = Kind::Seed;
        c.count = n;
    } else if (word == "store") {
        Count(w, 3, "store KEY VALUE");
        if (!ParseInt(w[2].text, n) || n < INT32_MIN || n > INT32_MAX)
            throw LineError{"a stored value is a 32-bit whole number, got '" + w[2].text + "'"};
        c.kind = Kind::Store;
        c.name = w[1].text;
        c.count = n;
    } else if (word == "store-clear") {
        Count(w, 1, "store-clear");
        c.kind = Kind::StoreClear;
    } else if (word == "ads-stay-up") {
        Count(w, 1, "ads-stay-up");
        c.kind = Kind::AdsStayUp;
    } else if (word == "load") {
        Count(w, 2, "load SCENE (a name or a build position)");
        c.kind = Kind::Load;
        c.name = w[1].text;
    } else if (word == "frames") {
        Count(w, 2, "frames N");
        if (!ParseInt(w[1].text, n) || n < 0 || n > kMaxScenarioFrames)
            throw LineError{"frames takes a whole number from 0 to " +
                            std::to_string(kMaxScenarioFrames)};
        c.kind = Kind::Frames;
        c.count = n;
    } else if (word == "wait") {
        Count(w, 2, "wait SECONDS");
        if (!ParseNumber(w[1].text, d) || d < 0 || d > kMaxScenarioWait)
            throw LineError{"wait takes seconds from 0 to " +
                            std::to_string(static_cast<int>(kMaxScenarioWait))};
        c.kind = Kind::Wait;
        c.seconds = d;
    } else if (word == "call") {
        if (w.size() < 2 || w.size() > 5)
            throw LineError{"expected: call TARGET.Operation [ARG ...] (at most 3)"};
        c.kind = Kind::Call;
        c.target = ParseTarget(w[1].text, 1);
        for (size_t i = 2; i < w.size(); ++i) c.args.push_back(ParseLiteral(w[i]));
    } else if (word == "set") {
        Count(w, 3, "set TARGET.field VALUE");
        c.kind = Kind::Set;
        c.target = ParseTarget(w[1].text, 1);
        c.value = ParseLiteral(w[2]);
    } else if (word == "print") {
        if (w.size() == 3 && !w[1].quoted && w[1].text == "store") {
            c.kind = Kind::PrintStore;
            c.name = w[2].text;
        } else {
            Count(w, 2, "print TARGET.field / print store KEY");
            c.kind = Kind::Print;
            c.target = ParseTarget(w[1].text, 1);
        }
    } else if (word == "press" || word == "hold" || word == "release") {
        Count(w, 2, "press PATH / hold PATH / release PATH");
        c.kind = word == "press" ? Kind::Press : word == "hold" ? Kind::Hold : Kind::Release;
        ParsePath(w[1], c);
    } else if (word == "tap") {
        Count(w, 2, "tap PATH");
        c.kind = Kind::Tap;
        ParsePath(w[1], c);
    } else if (word == "axis") {
        Count(w, 3, "axis NAME VALUE");
        if (!ParseNumber(w[2].text, d)) throw LineError{"an axis value is a number"};
        c.kind = Kind::Axis;
        c.name = w[1].text;
        c.seconds = d;
    } else if (word == "button") {
        Count(w, 3, "button NAME 0|1");
        if (w[2].text != "0" && w[2].text != "1") throw LineError{"a button is 0 (up) or 1 (down)"};
        c.kind = Kind::Button;
        c.name = w[1].text;
        c.count = w[2].text == "1";
    } else if (word == "shot") {
        Count(w, 2, "shot FILE (a PNG of the frame, with --window)");
        c.kind = Kind::Shot;
        c.name = w[1].text;
    } else if (word == "expect") {
        return ParseExpect(w, std::move(c));
    } else {
        throw LineError{"unknown command '" + w[0].text + "'"};
    }
    return c;
}

}  // namespace

// Collects an error per bad line instead of stopping at the first. Good lines still land in
// commands, so a caller must look at errors before running the script, as RunMain does through
// ReadScenario.
ScenarioScript ParseScenario(const std::string& file, const std::string& text) {
    ScenarioScript script;
    script.file = file;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines are skipped, so the numbers match the file.
        ++line;
        const std::string stripped = StripComment(raw);
        if (stripped.empty()) continue;
        std::vector<Token> words;
        std::string error;
        Command c;
        c.line = line;
        c.text = stripped;
        try {
            if (!Tokenize(stripped, words, error)) throw LineError{error};
            script.commands.push_back(ParseLine(words, std::move(c)));
        } catch (const LineError& e) {
            // Built from stripped and line, not from c, which may have been moved from by now.
            script.errors.push_back(file + ":" + std::to_string(line) + ": " + stripped + ": " +
                                    e.what);
        }
    }
    return script;
}

}  // namespace ss::app
