#include "app/replay/recording.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace ss::app {

namespace {

constexpr std::string_view kMagic = "steelstride recording ";

template <class T>
bool Whole(std::string_view text, T& out, int base = 10) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool IsSpecial(char c) {
    return c == '%' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::string HashText(uint64_t hash) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

std::string EscapeWord(std::string_view word) {
    std::string out;
    for (const char c : word) {
        if (!IsSpecial(c)) {
            out += c;
            continue;
        }
        char code[4];
        std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
        out += code;
    }
    return out;
}

bool UnescapeWord(std::string_view word, std::string& out) {
    out.clear();
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            out += word[i];
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= word.size() || !Whole(word.substr(i + 1, 2), value, 16)) return false;
        out += static_cast<char>(value);
        i += 2;
    }
    return !out.empty();
}

std::string FormatHeader(const RecordingHeader& h) {
    std::string s;
    s += std::string(kMagic) + std::to_string(h.format) + "\n";
    s += "build " + h.build + "\n";
    s += "simulation " + std::to_string(h.simulation) + "\n";
    s += "content " + HashText(h.content) + "\n";
    s += "seed " + std::to_string(h.seed) + "\n";
    s += "run " + EscapeWord(h.run) + "\n";
    s += "scene " + EscapeWord(h.scene) + "\n";
    s += "level " + std::to_string(h.level) + "\n";
    s += "ads " + EscapeWord(h.ads) + (h.adsStayUp ? " stay-up" : " timed") + "\n";
    s += "platform " + EscapeWord(h.platform) + "\n";
    s += "screen " + std::to_string(h.screenWidth) + " " + std::to_string(h.screenHeight) + "\n";
    for (const auto& [key, value] : h.store)
        s += "store " + EscapeWord(key) + " " + std::to_string(value) + "\n";
    s += std::string(kInputLine) + "\n";
    return s;
}

bool ParseRecording(std::string_view text, Recording& out, std::string& error) {
    out = Recording{};
    RecordingHeader& h = out.header;
    int number = 0;
    size_t at = 0;
    auto nextLine = [&](std::string_view& line) {
        if (at >= text.size()) return false;
        const size_t end = std::min(text.find('\n', at), text.size());
        line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        at = end + 1;
        ++number;
        return true;
    };
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    std::string_view line;
    if (!nextLine(line) || !line.starts_with(kMagic) ||
        !Whole(line.substr(kMagic.size()), h.format)) {
        error = "it is no steelstride recording (it does not start with 'steelstride recording N')";
        return false;
    }
    // Another format's lines may mean anything: the caller refuses it by its number.
    if (h.format != kRecordingFormat) return true;

    bool seen[11] = {};
    bool input = false;
    while (!input && nextLine(line)) {
        const std::vector<std::string_view> w = Words(line);
        if (w.empty() || w[0].starts_with("#")) continue;
        const std::string_view key = w[0];
        std::string word;
        auto count = [&](size_t n, const char* form) {
            if (w.size() == n) return true;
            error = "line " + std::to_string(number) + ": '" + std::string(line) + "' is not '" +
                    form + "'";
            return false;
        };
        if (key == kInputLine) {
            input = true;
        } else if (key == "build") {
            h.build = std::string(line.substr(std::min(line.size(), size_t{6})));
            seen[0] = true;
        } else if (key == "simulation") {
            if (!count(2, "simulation N") || !Whole(w[1], h.simulation))
                return error.empty() ? fail("the simulation version is a whole number") : false;
            seen[1] = true;
        } else if (key == "content") {
            if (!count(2, "content HASH") || w[1].size() != 16 || !Whole(w[1], h.content, 16))
                return error.empty() ? fail("the content hash is 16 hex digits") : false;
            seen[2] = true;
        } else if (key == "seed") {
            if (!count(2, "seed N") || !Whole(w[1], h.seed))
                return error.empty() ? fail("the seed is a whole number") : false;
            seen[3] = true;
        } else if (key == "run" || key == "scene" || key == "platform") {
            if (!count(2, "KEY WORD")) return false;
            if (!UnescapeWord(w[1], word)) return fail("'" + std::string(w[1]) + "' is no word");
            (key == "run" ? h.run : key == "scene" ? h.scene : h.platform) = word;
            seen[key == "run" ? 4 : key == "scene" ? 5 : 6] = true;
        } else if (key == "level") {
            if (!count(2, "level N") || !Whole(w[1], h.level))
                return error.empty() ? fail("the level is a whole number") : false;
            seen[7] = true;
        } else if (key == "ads") {
            if (!count(3, "ads MODE timed|stay-up")) return false;
            if (!UnescapeWord(w[1], h.ads) || (w[2] != "timed" && w[2] != "stay-up"))
                return fail("'" + std::string(line) + "' is not 'ads MODE timed|stay-up'");
            h.adsStayUp = w[2] == "stay-up";
            seen[8] = true;
        } else if (key == "screen") {
            if (!count(3, "screen WIDTH HEIGHT")) return false;
            if (!Whole(w[1], h.screenWidth) || !Whole(w[2], h.screenHeight) || h.screenWidth <= 0 ||
                h.screenHeight <= 0)
                return fail("the screen is two whole numbers of pixels");
            seen[9] = true;
        } else if (key == "store") {
            int32_t value = 0;
            if (!count(3, "store KEY VALUE")) return false;
            if (!UnescapeWord(w[1], word) || !Whole(w[2], value))
                return fail("'" + std::string(line) + "' is not 'store KEY VALUE'");
            h.store[word] = value;
        } else {
            std::string why(key);
            why += " is no header line of a recording";
            return fail(why);
        }
    }
    if (!input) {
        error = "it ends at line " + std::to_string(number) +
                " inside its header: the recording was cut short";
        return false;
    }
    static const char* const kNames[] = {"build", "simulation", "content", "seed", "run",
                                         "scene", "platform",   "level",   "ads",  "screen"};
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (!seen[i]) return fail(std::string("the header has no '") + kNames[i] + "' line");

    std::optional<int> endedAt;
    while (nextLine(line)) {
        const std::vector<std::string_view> w = Words(line);
        if (w.empty() || w[0].starts_with("#")) continue;
        if (endedAt)
            return fail("a line after the recording's last line (line " + std::to_string(*endedAt) +
                        ")");
        if (w[0] == "end" || w[0] == "error" || w[0] == "crash") {
            const bool crash = w[0] == "crash";
            if (w.size() != 3 || !Whole(w[1], out.endFrame) || out.endFrame < 0 ||
                (crash ? !Whole(w[2], out.signal)
                       : w[2].size() != 16 || !Whole(w[2], out.endHash, 16)))
                return fail("'" + std::string(line) + "' is not '" + std::string(w[0]) +
                            (crash ? " FRAME SIGNAL'" : " FRAME HASH'"));
            out.ending = w[0] == "end"     ? Recording::Ending::End
                         : w[0] == "error" ? Recording::Ending::Error
                                           : Recording::Ending::Crash;
            endedAt = number;
            out.endLine = number;
            continue;
        }
        out.body.push_back({number, std::string(line)});
    }
    if (!endedAt) {
        error = "it ends at line " + std::to_string(number) +
                " without its end line: the recording was cut short";
        return false;
    }
    return true;
}

}  // namespace ss::app
