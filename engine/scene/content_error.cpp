/*
 * Collects content errors with their file and JSON pointer and formats them for people, keeping a
 * limited number and counting the rest.
 */
#include "engine/scene/content_error.h"

namespace ss {

std::string ContentError::ToString() const {
    std::string s = file;
    // An empty place is the whole document, so only file and message are shown.
    if (!place.empty()) s += ": " + place;
    return s + ": " + message;
}

void ContentErrors::Add(std::string file, std::string place, std::string message) {
    if (errors_.size() >= kMaxKept) {
        ++dropped_;
        return;
    }
    errors_.push_back({std::move(file), std::move(place), std::move(message)});
}

// Entries go through Add and obey this list's limit: with room for 2, appending 5 kept and 3
// dropped keeps 2 and adds 3 + 3 to the dropped count.
void ContentErrors::Append(const ContentErrors& other) {
    for (const ContentError& e : other.errors_) Add(e.file, e.place, e.message);
    dropped_ += other.dropped_;
}

std::string ContentErrors::Summary(std::string_view what) const {
    std::string s(what);
    s += ": " + std::to_string(size()) + (size() == 1 ? " error" : " errors");
    for (const ContentError& e : errors_) s += "\n  " + e.ToString();
    if (dropped_) s += "\n  ... and " + std::to_string(dropped_) + " more";
    return s;
}

// Escapes the key as JSON Pointer requires, in one pass so an added '~' is not escaped again:
// "a/b~c" becomes "/a~1b~0c".
std::string PointerAppend(std::string_view pointer, std::string_view key) {
    std::string s(pointer);
    s += '/';
    for (char c : key) {
        if (c == '~')
            s += "~0";
        else if (c == '/')
            s += "~1";
        else
            s += c;
    }
    return s;
}

std::string PointerAppend(std::string_view pointer, size_t index) {
    std::string s(pointer);
    s += '/';
    s += std::to_string(index);
    return s;
}

}  // namespace ss
