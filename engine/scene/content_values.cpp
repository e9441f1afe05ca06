#include "engine/scene/content_values.h"

#include <cmath>
#include <limits>

#include "engine/core/transform.h"

namespace ss::content {

std::string Describe(const ContentJson& j) {
    std::string text = j.dump();
    // Cuts long values to 40 bytes in all: the first 37 and three dots.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    switch (j.type()) {
        case ContentJson::value_t::null:
            return "null";
        case ContentJson::value_t::boolean:
            return "bool " + text;
        case ContentJson::value_t::string:
            return "string " + text;
        case ContentJson::value_t::array:
            return "an array of " + std::to_string(j.size());
        case ContentJson::value_t::object:
            return "an object";
        default:
            return "number " + text;
    }
}

namespace {

std::string Expected(const char* what, const ContentJson& j) {
    return std::string("expected ") + what + ", found " + Describe(j);
}

// A double past a float's range would become infinity (and converting it is
// undefined behaviour), so such a number is refused where it is written.
bool FitsFloat(const ContentJson& j) {
    const double d = j.get<double>();
    return std::fabs(d) <= std::numeric_limits<float>::max();
}

constexpr const char* kFloatRange = "a number within a float's range (about 3.4e38)";

bool Numbers(const ContentJson& j, size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number() || !FitsFloat(j[i])) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// Why `j` is not `n` numbers: a number too large names its element.
std::string NotNumbers(const ContentJson& j, size_t n, const char* what) {
    if (j.is_array() && j.size() == n)
        for (size_t i = 0; i < n; ++i)
            if (j[i].is_number() && !FitsFloat(j[i]))
                return "element " + std::to_string(i) + ": " + Expected(kFloatRange, j[i]);
    return Expected(what, j);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Colour(const std::string& s, glm::vec4& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    // Each pass reads one pair of hex digits, three for "#RRGGBB" and four with alpha. "#FF8000"
    // gives 1, 128/255 (about 0.502) and 0, and alpha keeps its starting 1.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        const int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

std::string ReadPlain(FieldKind kind, const ContentJson& j, Value& out) {
    switch (kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) return Expected("true or false", j);
            out = Value(j.get<bool>());
            return {};
        case FieldKind::Int: {
            if (!j.is_number()) return Expected("an integer", j);
            const double d = j.get<double>();
            if (std::floor(d) != d) return Expected("a whole number", j);
            if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
                return Expected("an integer in the 32-bit range", j);
            out = Value(static_cast<int>(d));
            return {};
        }
        case FieldKind::Float:
            if (!j.is_number()) return Expected("a number", j);
            if (!FitsFloat(j)) return Expected(kFloatRange, j);
            out = Value(j.get<float>());
            return {};
        case FieldKind::String:
            if (!j.is_string()) return Expected("a string", j);
            out = Value(j.get<std::string>());
            return {};
        case FieldKind::Vec2: {
            float v[2];
            if (!Numbers(j, 2, v)) return NotNumbers(j, 2, "[x, y]");
            out = Value(glm::vec2(v[0], v[1]));
            return {};
        }
        case FieldKind::Vec3: {
            glm::vec3 v{0.0f};
            std::string err = ReadVec3(j, v);
            if (err.empty()) out = Value(v);
            return err;
        }
        case FieldKind::Vec4: {
            float v[4];
            glm::vec4 c;
            if (j.is_string() && Colour(j.get<std::string>(), c)) {
                out = Value(c);
                return {};
            }
            if (!Numbers(j, 4, v))
                return NotNumbers(j, 4, "[x, y, z, w] or a colour \"#RRGGBB[AA]\"");
            out = Value(glm::vec4(v[0], v[1], v[2], v[3]));
            return {};
        }
        case FieldKind::Quat: {
            glm::quat q;
            std::string err = ReadRotation(j, q);
            if (err.empty()) out = Value(q);
            return err;
        }
        case FieldKind::Ref:
        case FieldKind::Array:
            break;
    }
    return "this field cannot be set from content";
}

}  // namespace

std::string ReadVec3(const ContentJson& j, glm::vec3& out) {
    float v[3];
    if (!Numbers(j, 3, v)) return NotNumbers(j, 3, "[x, y, z]");
    out = {v[0], v[1], v[2]};
    return {};
}

std::string ReadRotation(const ContentJson& j, glm::quat& out) {
    float v[4];
    if (Numbers(j, 3, v)) {
        out = EulerDegrees({v[0], v[1], v[2]});
        return {};
    }
    if (Numbers(j, 4, v)) {
        const glm::quat q(v[3], v[0], v[1], v[2]);
        const float len = glm::length(q);
        if (!(len > 1e-6f)) return "a rotation quaternion cannot be all zeros";
        if (!std::isfinite(len)) return "a rotation quaternion this large cannot be normalised";
        out = q / len;
        return {};
    }
    return NotNumbers(j, j.is_array() && j.size() == 4 ? 4 : 3,
                      "[x, y, z] in degrees or a quaternion [x, y, z, w]");
}

std::string ReadScale(const ContentJson& j, glm::vec3& out) {
    if (j.is_number()) {
        if (!FitsFloat(j)) return Expected(kFloatRange, j);
        out = glm::vec3(j.get<float>());
        return {};
    }
    float v[3];
    if (!Numbers(j, 3, v)) return NotNumbers(j, 3, "[x, y, z] or one number");
    out = {v[0], v[1], v[2]};
    return {};
}

std::string ReadReference(const ContentJson& j, ContentRef& out) {
    // Clearing first means null leaves Root::None with no segments, whatever `out` held before.
    out = {};
    if (j.is_null()) return {};
    if (!j.is_string())
        return Expected("a reference (\"/Path\", \"./Child\", \"@Template\") or null", j);
    std::string text = j.get<std::string>();
    out.text = text;
    std::string path = text;
    // The last colon splits off the class: "/A/B:C" leaves the path "/A/B" and looks up "C".
    const size_t colon = path.rfind(':');
    if (colon != std::string::npos) {
        const std::string cls = path.substr(colon + 1);
        path.resize(colon);
        out.component = TypeRegistry::Get().Find(cls);
        if (!out.component) return "reference '" + text + "' names an unknown class '" + cls + "'";
    }
    if (path.empty()) return "reference '" + text + "' names no object";
    size_t start = 0;
    if (path[0] == '/') {
        out.root = ContentRef::Root::Scene;
        start = 1;
    } else if (path[0] == '@') {
        out.root = ContentRef::Root::Template;
        start = 1;
    } else if (path[0] == '.') {
        // `start` stays 0 here because the dots are segments themselves: "../B" becomes ".." and
        // "B". The '/' and '@' marks are skipped instead, as the root already records them.
        out.root = ContentRef::Root::Self;
    } else {
        return "reference '" + text +
               "' should start with '/' (from the scene), './' or '../' (from this object) or "
               "'@' (a template)";
    }
    const std::string_view rest = std::string_view(path).substr(start);
    size_t from = 0;
    bool names = false;
    // `<=` gives an empty remainder one pass, so "/" or "@" alone is reported as an empty name,
    // and a trailing slash shows up as an empty last segment.
    while (from <= rest.size()) {
        const size_t slash = rest.find('/', from);
        const std::string_view seg = rest.substr(
            from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
        if (seg.empty()) {
            // "./" and "../" may end in a slash; nothing else has empty names.
            if (slash == std::string_view::npos && out.root == ContentRef::Root::Self && !names &&
                !out.segments.empty())
                break;
            return "reference '" + text + "' has an empty name in it";
        }
        const bool dots = seg == "." || seg == "..";
        // Catches a first segment that merely begins with a dot, such as ".A".
        if (!dots && out.root == ContentRef::Root::Self && out.segments.empty())
            return "reference '" + text + "' should start with './' or '../'";
        // Once a name is seen no dots may follow: "../../A" passes, "./A/.." and "/../A" are
        // refused.
        if (dots && (out.root != ContentRef::Root::Self || names))
            return "reference '" + text + "': '.' and '..' may only start a relative path";
        if (!dots) names = true;
        out.segments.emplace_back(seg);
        if (slash == std::string_view::npos) break;
        from = slash + 1;
    }
    return {};
}

std::string ReadField(const FieldType& type, const ContentJson& j, PlannedField& out) {
    if (type.kind == FieldKind::Ref) {
        out.holdsRefs = true;
        out.refs.resize(1);
        return ReadReference(j, out.refs[0]);
    }
    if (type.kind != FieldKind::Array) return ReadPlain(type.kind, j, out.value);
    if (!j.is_array()) return Expected("an array", j);
    if (type.element == FieldKind::Ref) {
        // Set even for an empty array, so an empty `refs` still reads as a reference field rather
        // than a plain value.
        out.holdsRefs = true;
        out.refs.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string err = ReadReference(j[i], out.refs[i]);
            if (!err.empty()) return "element " + std::to_string(i) + ": " + err;
        }
        return {};
    }
    // The list is moved into `out.value` only once each element has been read. For integers, [1,
    // "x"] stops at index 1 with "element 1: expected an integer, found string "x"" and leaves the
    // value as it was.
    ValueList list(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        std::string err = ReadPlain(type.element, j[i], list[i]);
        if (!err.empty()) return "element " + std::to_string(i) + ": " + err;
    }
    out.value = Value(std::move(list));
    return {};
}

}  // namespace ss::content
