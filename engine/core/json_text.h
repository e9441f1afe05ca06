#pragma once
// Parsing JSON that comes from outside the program (content, sound recipes)
// without letting its bytes crash or exhaust anything: every error of the JSON
// library becomes a message with the byte it happened at, a number beyond a
// double is refused at its place, and nesting deeper than `kMaxDepth` is
// refused before the library builds anything (its copy, compare and dump walk
// values recursively).
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace ss::json_text {

// Arrays and objects inside one another. A scene 256 objects deep uses about
// 520 (each object level is an object and its "children" array).
inline constexpr int kMaxDepth = 1024;

struct Problem {
    size_t byte = 0;      // offset of the fault in the text
    bool syntax = false;  // the text is not JSON at all (rather than too deep or too large)
    std::string message;
};

// The offset of the first '[' or '{' that opens level `maxDepth + 1`, or
// npos. Strings and (when `comments`) // and /* */ comments are skipped.
size_t FindTooDeep(std::string_view text, bool comments, int maxDepth = kMaxDepth);

// The offset of the first key that repeats a key of the same object (the
// JSON library would keep the last and drop the first without a word), or
// npos; `key` gets its text. Keys compare as written, escapes and all.
size_t FindRepeatedKey(std::string_view text, bool comments, std::string* key);

// "line 3, column 7" of a byte offset (both from 1).
std::string LineColumn(std::string_view text, size_t byte);

// The library's message without its "[json.exception.x.n] ..." prefix.
std::string LibraryMessage(const char* what);

namespace detail {

// Builds the value through the library's own builder and keeps the position
// of the first error, which the library's exceptions do not always carry.
template <class Json>
class Builder {
  public:
    explicit Builder(Json& root) : dom_(root, /*allow_exceptions=*/false) {}
    using number_integer_t = typename Json::number_integer_t;
    using number_unsigned_t = typename Json::number_unsigned_t;
    using number_float_t = typename Json::number_float_t;
    using string_t = typename Json::string_t;
    using binary_t = typename Json::binary_t;

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return dom_.number_float(v, s); }
    bool string(string_t& v) { return dom_.string(v); }
    bool binary(binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return dom_.start_object(n); }
    bool key(string_t& v) { return dom_.key(v); }
    bool end_object() { return dom_.end_object(); }
    bool start_array(std::size_t n) { return dom_.start_array(n); }
    bool end_array() { return dom_.end_array(); }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        problem.syntax = e.id != 406;
        // A syntax error is at the last character read; a number too large
        // is the whole token just read.
        if (problem.syntax)
            problem.byte = position > 0 ? position - 1 : 0;
        else
            problem.byte = position >= token.size() ? position - token.size() : 0;
        problem.message = problem.syntax
                              ? LibraryMessage(e.what())
                              : "the number " + token + " is beyond the range of a double";
        return false;
    }

    Problem problem;

  private:
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
};

}  // namespace detail

// Parses `text` into `out`; false with `problem` set when the text is not
// JSON, holds a number beyond a double, repeats a key in one object or nests
// deeper than `kMaxDepth`.
template <class Json>
bool Parse(std::string_view text, bool comments, Json& out, Problem& problem) {
    out = Json();
    if (const size_t deep = FindTooDeep(text, comments); deep != std::string_view::npos) {
        problem = {deep, false,
                   "nested more than " + std::to_string(kMaxDepth) + " arrays and objects deep"};
        return false;
    }
    std::string key;
    if (const size_t again = FindRepeatedKey(text, comments, &key);
        again != std::string_view::npos) {
        problem = {again, false, "the key \"" + key + "\" appears twice in one object"};
        return false;
    }
    detail::Builder<Json> builder(out);
    try {
        if (Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json,
                            /*strict=*/true, comments))
            return true;
        problem = builder.problem;
        if (problem.message.empty()) problem = {0, true, "not a JSON value"};
    } catch (const nlohmann::json::exception& e) {
        problem = {0, true, LibraryMessage(e.what())};
    }
    out = Json();
    return false;
}

}  // namespace ss::json_text
