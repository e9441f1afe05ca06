#pragma once
// Plain log lines, ordinary and error. Ordinary lines go to standard output,
// errors to standard error. Tests install a capture to read what was logged.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ss::log {

enum class Level { Info, Error };

struct Line {
    Level level;
    std::string text;
};

void Info(std::string_view text);
void Error(std::string_view text);

// Receives every line in addition to (or instead of) the standard streams.
using Sink = std::function<void(Level, std::string_view)>;

// Records every line logged while it lives; echoing to the streams stays on
// unless `quiet` is set. Captures nest: the newest one receives the lines.
class Capture {
  public:
    explicit Capture(bool quiet = true);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

  private:
    friend void Write(Level, std::string_view);
    std::vector<Line> lines_;
    bool quiet_;
    Capture* previous_;
};

void Write(Level level, std::string_view text);

// Error lines logged since the program started, captured or not: a front end
// compares it between frames to learn that something went wrong.
uint64_t ErrorCount();

}  // namespace ss::log
