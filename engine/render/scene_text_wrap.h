#pragma once
// Interface text wraps inside its box, as labels and story panels expect: a
// line breaks at the last space that keeps it within the width. A word wider
// than the box stands alone on its line; breaks already in the text stay.
#include <string>
#include <string_view>

namespace ss {

class FontAtlas;

// Writes the wrapped text into `out` (cleared first; its storage is reused,
// so a steady frame allocates nothing). Returns a view of `text` itself when
// nothing needs breaking, else of `out`.
std::string_view WrapText(const FontAtlas& atlas, std::string_view text, float size, float width,
                          std::string& out);

}  // namespace ss
