#pragma once
// Reading JSON files from the content folder. Files are named relative to the
// folder and may not leave it. Safe to use from a worker thread.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/content_error.h"

namespace ss {

// Keys keep the order they were written in: fields are set in that order.
using ContentJson = nlohmann::ordered_json;

class ContentFiles {
  public:
    explicit ContentFiles(std::filesystem::path root = {}) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    // The name errors use for a file: the path it is read from.
    std::string DisplayName(std::string_view relative) const;

    // Reads and parses `relative`. A bad name or a missing file is reported
    // at the place that named it (`fromFile`, `fromPlace`); broken JSON at its
    // line and column in the file itself.
    std::optional<ContentJson> Read(std::string_view relative, ContentErrors& errors,
                                    std::string_view fromFile, std::string_view fromPlace) const;

    // True if `relative` names a file inside the folder: not empty, not
    // absolute, no "..", no backslashes.
    static bool IsInside(std::string_view relative, std::string& why);

    // Real content files are tens of kilobytes; this is far past any of them.
    static constexpr size_t kMaxFileBytes = 16u << 20;

  private:
    std::filesystem::path root_;
};

}  // namespace ss
