#pragma once
// What was wrong with a content file, and where: every loading error names
// the file, the place in it (a JSON pointer, or line and column for broken
// JSON) and what was expected.
#include <string>
#include <string_view>
#include <vector>

namespace ss {

struct ContentError {
    std::string file;
    std::string place;  // "/objects/2/components/0/playerHealth" or "line 3, column 7"
    std::string message;
    std::string ToString() const;
};

// The errors of one load. A load with any error builds nothing.
class ContentErrors {
  public:
    void Add(std::string file, std::string place, std::string message);
    bool empty() const { return errors_.empty(); }
    size_t size() const { return errors_.size() + dropped_; }
    const std::vector<ContentError>& errors() const { return errors_; }
    // Every error on a line of its own, after a first line naming the scene.
    std::string Summary(std::string_view what) const;
    void Append(const ContentErrors& other);

  private:
    // One broken template used a thousand times is not a thousand lines.
    static constexpr size_t kMaxKept = 50;
    std::vector<ContentError> errors_;
    size_t dropped_ = 0;
};

// "/a/b~1c" for the keys "a", "b/c": the JSON pointer escapes.
std::string PointerAppend(std::string_view pointer, std::string_view key);
std::string PointerAppend(std::string_view pointer, size_t index);

}  // namespace ss
