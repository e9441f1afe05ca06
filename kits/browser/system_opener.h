#pragma once
// Hands a web address to the desktop's opener program (xdg-open) as a child
// process. The address is passed as one argument of a fixed argument vector,
// never through a shell, so nothing in it can change what runs. The child is
// not waited for: it is reaped on a later open or when the opener ends.
#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

namespace ss {

class SystemOpener {
  public:
    // `program` is looked up on PATH unless it contains a '/'.
    explicit SystemOpener(std::string program = "xdg-open");
    ~SystemOpener();
    SystemOpener(const SystemOpener&) = delete;
    SystemOpener& operator=(const SystemOpener&) = delete;

    const std::string& program() const { return program_; }
    // Starts `program url`; false (with the reason logged) if it could not
    // be started. Its own exit status is not checked.
    bool Open(std::string_view url);
    // Waits for every child started so far (tests, shutdown).
    void WaitForAll();

  private:
    void ReapFinished();

    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace ss
