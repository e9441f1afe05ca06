/*
 * Cuts one line of text into words, or trims it to the part before its comment, with nothing kept
 * between calls. Tokenize builds each word from the parts that touch each other, quoted, bracketed
 * or plain, and a blank outside quotes and brackets ends the word.
 */
#include "app/scenario/scenario_tokens.h"

namespace ss::app {

namespace {
bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
}  // namespace

std::string StripComment(std::string_view line) {
    bool inQuote = false;
    size_t end = line.size();
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Steps over the character after a backslash, so \" inside a quote does not end it and a
        // later '#' still counts as quoted text.
        if (inQuote && c == '\\') {
            ++i;
        } else if (c == '"') {
            inQuote = !inQuote;
        } else if (c == '#' && !inQuote) {
            end = i;
            break;
        }
    }
    size_t begin = 0;
    while (begin < end && Blank(line[begin])) ++begin;
    while (end > begin && Blank(line[end - 1])) --end;
    return std::string(line.substr(begin, end - begin));
}

bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && Blank(line[i])) ++i;
        if (i >= line.size()) break;
        if (line[i] == '#') break;
        Token t;
        int quotedParts = 0;
        bool plainParts = false;
        while (i < line.size() && !Blank(line[i])) {
            const char c = line[i];
            if (c == '"') {
                ++quotedParts;
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    // A backslash adds the next character as it stands, whatever it is: \n gives
                    // the letter n.
                    if (line[i] == '\\' && i + 1 < line.size()) {
                        t.text += line[i + 1];
                        i += 2;
                    } else if (line[i] == '"') {
                        ++i;
                        closed = true;
                        break;
                    } else {
                        t.text += line[i++];
                    }
                }
                if (!closed) {
                    error = "a quote is not closed";
                    return false;
                }
            } else if (c == '[') {
                plainParts = true;
                // Everything up to the first ']' is copied, blanks included, so [1, 2, 3] stays
                // one word.
                const size_t close = line.find(']', i);
                if (close == std::string_view::npos) {
                    error = "a '[' is not closed";
                    return false;
                }
                t.text += line.substr(i, close + 1 - i);
                i = close + 1;
            } else {
                plainParts = true;
                t.text += c;
                ++i;
            }
        }
        // "5" counts as quoted, but a"5" does not, since a plain part touches it. An empty ""
        // still yields a word, with no text.
        t.quoted = quotedParts == 1 && !plainParts;
        out.push_back(std::move(t));
    }
    return true;
}

}  // namespace ss::app
