#pragma once
// A horizontal strip of level buttons that snaps: while the finger drags it
// (the scroll area moves `panel`) it follows the finger; once released it
// glides until the button nearest the fixed `centre` marker sits on it. Lock
// marks cover the buttons past the highest unlocked level ("Unlocked"). The
// buttons' own bindings choose levels; the strip only moves.
//
// Layout it relies on: equally spaced buttons, button 0 on the centre marker
// when the strip's anchored x is 0, so button k rests at -k spacings.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class Button;
class Image;
class RectTransform;
}  // namespace ss

namespace ss::game {

class ScrollerHandler : public Behaviour {
  public:
    static void Reflect(TypeBuilder<ScrollerHandler>& t);
    static std::string CheckContent(const ScrollerHandler& s);

    void Start() override;
    void Update() override;

    void StartDrag();
    void EndDrag();
    void CheckLockedLevels();
    void LerpToBtn(int position);

    // In declaration order.
    Ref<RectTransform> panel;
    std::vector<Ref<Button>> btn;
    std::vector<Ref<GameObject>> locks;
    Ref<RectTransform> centre;
    std::vector<float> distance;
    bool dragging = false;
    int btnDistance = 0;
    int minButtonNum = 0;
    // Set by the content for a dot that could follow the centred button; no
    // step reads them.
    Ref<Image> Dot;
    std::vector<std::string> AllDots;
    int unlockedLevels = 0;
};

}  // namespace ss::game
