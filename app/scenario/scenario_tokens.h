#pragma once
// Splitting a scenario line into words. Words are separated by blanks; a
// double-quoted part keeps its blanks ("Play Button") and takes \" and \\;
// [ ... ] is one word; '#' outside quotes starts a comment.
#include <string>
#include <string_view>
#include <vector>

namespace ss::app {

struct Token {
    std::string text;     // quotes removed
    bool quoted = false;  // the whole word was one quoted string
};

// False, with `error` set, for an unclosed quote or bracket.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error);
// The line without its comment and surrounding blanks.
std::string StripComment(std::string_view line);

}  // namespace ss::app
