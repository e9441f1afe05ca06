#include "engine/ui/text.h"

#include "engine/core/type_builder.h"
#include "engine/ui/ui_option_check.h"

namespace ss {

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment);
}

void Text::Awake() {
    CheckUiOption(alignment, 9, *this, "Text", "alignment", "0 (upper left) to 8 (lower right)");
}

}  // namespace ss
