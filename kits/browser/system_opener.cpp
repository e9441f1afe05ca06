#include "kits/browser/system_opener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace ss {

#ifdef __EMSCRIPTEN__
// In a page the browser itself is the opener: the address goes to a new tab
// that gets no handle back to the game's page. There are no children to wait for.
SystemOpener::SystemOpener(std::string program) : program_(std::move(program)) {}
SystemOpener::~SystemOpener() = default;

bool SystemOpener::Open(std::string_view url) {
    const std::string address(url);
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, address.c_str());
    // With noopener the browser answers null even when the tab opened, so
    // there is nothing to check.
    return true;
}

void SystemOpener::WaitForAll() {}
void SystemOpener::ReapFinished() {}
#else
SystemOpener::SystemOpener(std::string program) : program_(std::move(program)) {}

SystemOpener::~SystemOpener() {
    // Children still running are left to finish on their own; the ones that
    // have ended are collected so none lingers as a zombie.
    ReapFinished();
}

bool SystemOpener::Open(std::string_view url) {
    ReapFinished();
    std::string program = program_;
    std::string address(url);
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        log::Error("Browser: cannot start '" + program_ + "': " + std::strerror(err));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void SystemOpener::WaitForAll() {
    for (pid_t pid : children_) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    children_.clear();
}

void SystemOpener::ReapFinished() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // Ended (r == pid) or not ours any more (r < 0): forget it.
        return r != 0;
    });
}

#endif

}  // namespace ss
