#pragma once
// The key and controller rows of the settings screen a page at a time: rows
// tall enough for a finger (docs/interface.md) leave room for six on the
// card, and the game has sixteen actions. The rows keep their places in the
// tree, and so their paths; a page shows its own rows and hides the others,
// and its arrows turn to the next or the previous page, round from the last
// to the first. Opening the screen shows the first page.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class GameObject;
class Text;
}  // namespace ss

namespace ss::game {

class BindingPages : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<BindingPages>& t);

    void OnEnable() override;

    void NextPage();
    void PreviousPage();
    int pageCount() const;

    std::vector<ss::Ref<ss::GameObject>> rows;
    int rowsPerPage = 6;
    // "KEYS 1 / 3".
    ss::Ref<ss::Text> pageLabel;
    int page = 0;

  private:
    void Show();
};

}  // namespace ss::game
