#pragma once
// A rectangle given by its top-left corner and size. Interface rectangles are
// in canvas units with y growing downwards; texture rectangles are in UV
// units with y growing upwards (bottom-left origin).
namespace ss {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

inline constexpr Rect kFullUv{0.0f, 0.0f, 1.0f, 1.0f};

}  // namespace ss
