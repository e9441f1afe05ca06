#pragma once
// Failure to read a sound file (recipe or WAV). The message already names the
// file, the place in it and what was expected, so callers log it as it is.
#include <stdexcept>
#include <string>

namespace ss {

class AudioError : public std::runtime_error {
  public:
    explicit AudioError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace ss
