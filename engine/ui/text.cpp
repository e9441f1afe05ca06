#include "engine/ui/text.h"

#include "engine/core/type_builder.h"
#include "engine/ui/ui_option_check.h"

namespace ss {

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Within(1, 512)
        .Field("alignment", &Text::alignment)
        .ContentCheck(&Text::Problems);
}

std::string Text::Problems(const Text& text) {
    // The 9 is the number of Alignment values and must grow with the enum.
    return UiOptionProblem(static_cast<int>(text.alignment), 9, "alignment",
                           "0 (upper left) to 8 (lower right)");
}

void Text::Awake() {
    if (ReportUiProblems(*this, "Text", Problems(*this), "aligned upper left"))
        alignment = Alignment::UpperLeft;
}

}  // namespace ss
