#pragma once
// The first-run consent dialog. Its panel is child 0 of the script's object;
// it shows only while "IsFirstTime" reads 0. Either answer loads the scene at
// build position `nextSceneIndex` at once; only accepting is remembered, so a
// player who declines is asked again at the next launch.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class ConsentScript : public Behaviour {
  public:
    static void Reflect(TypeBuilder<ConsentScript>& t);
    static std::string CheckContent(const ConsentScript& c);

    void Start() override;
    void Yes();
    void No();
    void openPrivacyPolicy();
    void openTermPolicy();

    int nextSceneIndex = 1;
    std::string PrivacyPolicyLink;
    std::string TermConditionsLink;
    Ref<GameObject> dialog;
};

}  // namespace ss::game
