#include "engine/ui/ui_opacity.h"

#include "engine/core/type_builder.h"

namespace ss {

void UiOpacity::Reflect(TypeBuilder<UiOpacity>& t) {
    t.Field("alpha", &UiOpacity::alpha);
}

}  // namespace ss
