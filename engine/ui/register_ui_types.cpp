#include "engine/ui/register_ui_types.h"

#include "engine/core/type_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_opacity.h"

namespace ss {

void RegisterUiTypes() {
    RegisterType<RectTransform>("RectTransform");
    RegisterType<Canvas, Behaviour>("Canvas");
    RegisterType<Graphic, Behaviour>("Graphic");
    RegisterType<Image, Graphic>("Image");
    RegisterType<Text, Graphic>("Text");
    RegisterType<Button, Behaviour>("Button");
    RegisterType<Slider, Behaviour>("Slider");
    RegisterType<EventTrigger, Behaviour>("EventTrigger");
    RegisterType<ScrollRect, Behaviour>("ScrollRect");
    RegisterType<UiOpacity, Behaviour>("UiOpacity");
}

}  // namespace ss
