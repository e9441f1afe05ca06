/*
 * Checks web addresses, keeps a list of the accepted ones and passes them to an opener if one is
 * set. OpenURL asks CheckAddress first, so a refused address reaches neither the list nor the
 * opener.
 */
#include "kits/browser/browser.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "kits/browser/system_opener.h"

namespace ss {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    // Only the text is lowered, so the prefix must be given in lower case.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

Browser::Browser(Scene&) {}

// Defined here, where SystemOpener is a complete type, as unique_ptr needs that to delete it.
Browser::~Browser() = default;

Browser& Browser::Of(Engine& engine) {
    return engine.persistentScene().Service<Browser>();
}

std::string Browser::CheckAddress(std::string_view url) {
    if (url.empty()) return "the address is empty";
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return "the address contains a blank or a control character";
    }
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return "only http and https addresses are opened";
    if (rest.empty() || rest.front() == '/') return "the address names no host";
    return {};
}

bool Browser::OpenURL(std::string_view url) {
    if (std::string problem = CheckAddress(url); !problem.empty()) {
        log::Error("Browser: not opening '" + std::string(url) + "': " + problem);
        return false;
    }
    // Recorded before the opener runs, so an address stays listed and the call returns true even
    // if the program cannot start.
    opened_.emplace_back(url);
    log::Info("Browser: open " + std::string(url));
    if (opener_) opener_->Open(url);
    return true;
}

void Browser::UseSystemOpener(std::string program) {
    opener_ = std::make_unique<SystemOpener>(std::move(program));
}

void Browser::RecordOnly() {
    opener_.reset();
}

}  // namespace ss
