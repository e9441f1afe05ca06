/*
 * Wrapping is greedy and takes one pass: words are appended one at a time, and a line that grows
 * too wide is broken before its latest word.
 */
#include "engine/render/scene_text_wrap.h"

#include "engine/render/font_atlas.h"

namespace ss {

std::string_view WrapText(const FontAtlas& atlas, std::string_view text, float size, float width,
                          std::string& out) {
    // The negated test also catches a NaN width, which leaves the text unwrapped as zero does.
    if (!(width > 0.0f) || atlas.Measure(text, size).x <= width) return text;
    out.clear();
    size_t lineStart = 0;  // in `out`
    size_t pos = 0;
    // After a trailing separator pos equals the size, and one last round adds an empty word.
    while (pos <= text.size()) {
        size_t end = text.find_first_of(" \n", pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(pos, end - pos);
        const size_t before = out.size();
        if (before > lineStart) out += ' ';
        out += word;
        const std::string_view line = std::string_view(out).substr(lineStart);
        if (before > lineStart && atlas.LineWidth(line, size) > width) {
            // Too wide with this word: the space before it becomes the break.
            out[before] = '\n';
            lineStart = before + 1;
        }
        if (end < text.size() && text[end] == '\n') {
            out += '\n';
            lineStart = out.size();
        }
        pos = end + 1;
    }
    return out;
}

}  // namespace ss
