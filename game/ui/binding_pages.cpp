#include "game/ui/binding_pages.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/ui/text.h"
#include "game/settings/player_settings.h"

namespace ss::game {

void BindingPages::Reflect(ss::TypeBuilder<BindingPages>& t) {
    t.Field("rows", &BindingPages::rows)
        .Field("rowsPerPage", &BindingPages::rowsPerPage)
        .Field("pageLabel", &BindingPages::pageLabel)
        .State("page", &BindingPages::page)
        .Property("pageCount", &BindingPages::pageCount)
        .Op("NextPage", &BindingPages::NextPage)
        .Op("PreviousPage", &BindingPages::PreviousPage);
}

int BindingPages::pageCount() const {
    const int per = std::max(1, rowsPerPage);
    return std::max(1, (static_cast<int>(rows.size()) + per - 1) / per);
}

void BindingPages::OnEnable() {
    page = 0;
    Show();
}

void BindingPages::NextPage() {
    // A key asked for on the page left behind is no longer asked for.
    PlayerSettings::Of(engine()).StopListening();
    page = (page + 1) % pageCount();
    Show();
}

void BindingPages::PreviousPage() {
    PlayerSettings::Of(engine()).StopListening();
    page = (page + pageCount() - 1) % pageCount();
    Show();
}

void BindingPages::Show() {
    const int per = std::max(1, rowsPerPage);
    page = std::clamp(page, 0, pageCount() - 1);
    for (size_t i = 0; i < rows.size(); ++i)
        if (ss::GameObject* row = rows[i].get()) row->SetActive(static_cast<int>(i) / per == page);
    if (ss::Text* label = pageLabel.get())
        label->text = "KEYS " + std::to_string(page + 1) + " / " + std::to_string(pageCount());
}

}  // namespace ss::game
