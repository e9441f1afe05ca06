#include "engine/core/json_text.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace ss::json_text {

size_t FindTooDeep(std::string_view text, bool comments, int maxDepth) {
    int depth = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '"') {
            // A string runs to the next quote that no backslash escapes.
            for (++i; i < n && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (comments && c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') ++i;
        } else if (comments && c == '/' && i + 1 < n && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? n : end + 1;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            // Unbalanced closers are the parser's to report.
            depth = std::max(depth - 1, 0);
        }
    }
    return std::string_view::npos;
}

size_t FindRepeatedKey(std::string_view text, bool comments, std::string* key) {
    struct Level {
        bool object;
        bool expectKey;
        std::unordered_set<std::string_view> keys;
    };
    std::vector<Level> open;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '"') {
            const size_t start = i;
            for (++i; i < n && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            if (open.empty() || !open.back().object || !open.back().expectKey) continue;
            open.back().expectKey = false;
            const std::string_view name = text.substr(start + 1, std::min(i, n) - start - 1);
            if (!open.back().keys.insert(name).second) {
                if (key) *key = std::string(name);
                return start;
            }
        } else if (comments && c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') ++i;
        } else if (comments && c == '/' && i + 1 < n && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? n : end + 1;
        } else if (c == '{' || c == '[') {
            open.push_back({c == '{', c == '{', {}});
        } else if (c == '}' || c == ']') {
            // Unbalanced closers are the parser's to report.
            if (!open.empty()) open.pop_back();
        } else if (c == ',' && !open.empty() && open.back().object) {
            open.back().expectKey = true;
        }
    }
    return std::string_view::npos;
}

std::string LineColumn(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    const size_t end = std::min(byte, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string LibraryMessage(const char* what) {
    std::string s(what);
    // "[json.exception.parse_error.101] parse error at line 1, column 2: reason"
    if (const size_t at = s.find("parse error"); at != std::string::npos) {
        if (const size_t colon = s.find(": ", at); colon != std::string::npos)
            return s.substr(colon + 2);
    }
    if (s.starts_with("[json.exception.")) {
        if (const size_t close = s.find("] "); close != std::string::npos)
            return s.substr(close + 2);
    }
    return s;
}

}  // namespace ss::json_text
