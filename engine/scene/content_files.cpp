#include "engine/scene/content_files.h"

#include "engine/core/file_read.h"
#include "engine/core/json_text.h"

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

std::optional<ContentJson> ContentFiles::Read(std::string_view relative, ContentErrors& errors,
                                              std::string_view fromFile,
                                              std::string_view fromPlace) const {
    std::string why;
    if (!IsInside(relative, why)) {
        errors.Add(std::string(fromFile), std::string(fromPlace), "cannot read: " + why);
        return std::nullopt;
    }
    const std::string name = DisplayName(relative);
    const std::filesystem::path base = root_.empty() ? std::filesystem::path(".") : root_;
    // The name is checked as text above; a symbolic link inside the folder
    // could still lead out of it, so the resolved path is checked too.
    if (!file_read::ResolvesInside(base, base / std::filesystem::path(relative), why)) {
        errors.Add(std::string(fromFile), std::string(fromPlace), "cannot read: " + why);
        return std::nullopt;
    }
    std::string text;
    if (file_read::ReadAll(name, kMaxFileBytes, text, why) != file_read::Status::Ok) {
        errors.Add(std::string(fromFile), std::string(fromPlace),
                   "cannot read '" + name + "': " + why);
        return std::nullopt;
    }
    ContentJson doc;
    json_text::Problem problem;
    if (json_text::Parse(text, /*comments=*/true, doc, problem)) return doc;
    errors.Add(name, json_text::LineColumn(text, problem.byte),
               (problem.syntax ? "broken JSON: " : "") + problem.message);
    return std::nullopt;
}

}  // namespace ss
