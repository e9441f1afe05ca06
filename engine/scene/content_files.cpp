/*
 * Turns a name written in content into parsed JSON: check the name, open the file under the root,
 * read it whole, parse it. A refused name, a failed open or broken JSON adds one error and gives
 * back an empty optional. The path shown in errors is the very string that is opened, and nothing
 * is cached, so each read goes to the disk.
 */
#include "engine/scene/content_files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace ss {

std::string ContentFiles::DisplayName(std::string_view relative) const {
    if (root_.empty()) return std::string(relative);
    return (root_ / std::filesystem::path(relative)).string();
}

bool ContentFiles::IsInside(std::string_view relative, std::string& why) {
    if (relative.empty()) {
        why = "an empty file name";
        return false;
    }
    if (relative.front() == '/' || relative.find('\\') != std::string_view::npos ||
        relative.find(':') != std::string_view::npos) {
        why = "'" + std::string(relative) + "' is not a plain path inside the content folder";
        return false;
    }
    // Whole path parts are compared, so "a..b.json" passes while "a/../b.json" is refused even
    // though it would resolve inside the folder.
    for (const auto& part : std::filesystem::path(relative)) {
        if (part == "..") {
            why = "'" + std::string(relative) + "' leaves the content folder";
            return false;
        }
    }
    return true;
}

namespace {

// Line and column (from 1) of the byte `offset` counts up to.
std::string LineColumn(const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    const size_t end = std::min(offset > 0 ? offset - 1 : 0, text.size());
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

// nlohmann's message without its "[json.exception...] parse error at ...:" prefix.
std::string ParseMessage(const char* what) {
    std::string s(what);
    // The bracketed id spells it "parse_error" with an underscore, so this finds the words after
    // it.
    const size_t at = s.find("parse error");
    if (at != std::string::npos) {
        const size_t colon = s.find(": ", at);
        if (colon != std::string::npos) return s.substr(colon + 2);
    }
    return s;
}

}  // namespace

std::optional<ContentJson> ContentFiles::Read(std::string_view relative, ContentErrors& errors,
                                              std::string_view fromFile,
                                              std::string_view fromPlace) const {
    std::string why;
    if (!IsInside(relative, why)) {
        errors.Add(std::string(fromFile), std::string(fromPlace), "cannot read: " + why);
        return std::nullopt;
    }
    const std::string name = DisplayName(relative);
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        errors.Add(std::string(fromFile), std::string(fromPlace),
                   "cannot read '" + name + "': " + std::strerror(errno));
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // The text is kept because a parse error gives a byte offset into it.
    const std::string text = buffer.str();
    try {
        return ContentJson::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const ContentJson::parse_error& e) {
        errors.Add(name, LineColumn(text, e.byte), "broken JSON: " + ParseMessage(e.what()));
    }
    return std::nullopt;
}

}  // namespace ss
