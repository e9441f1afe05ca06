/*
 * Exposes the colour and touch flag shared by graphics to reflection.
 */
#include "engine/ui/graphic.h"

#include "engine/core/type_builder.h"

namespace ss {

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace ss
