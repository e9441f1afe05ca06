#pragma once
// A text label.
#include <glm/glm.hpp>
#include <string>

#include "engine/ui/graphic.h"

namespace ss {

class Text : public Graphic {
  public:
    // Rows top to bottom, columns left to right: 0 upper left ... 4 middle
    // centre ... 8 lower right.
    enum class Alignment {
        UpperLeft = 0,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    static void Reflect(TypeBuilder<Text>& t);
    Text() { color = glm::vec4(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f); }

    std::string text;
    // Empty: the default font.
    std::string font;
    int fontSize = 14;
    Alignment alignment = Alignment::UpperLeft;

    // What is wrong with the content's settings (empty: nothing).
    static std::string Problems(const Text& text);

    void Awake() override;
};

}  // namespace ss
