/*
 * Builds readable messages about bad option values and logs them: UiOptionProblem gives one
 * message or an empty string, AddUiProblem joins the non-empty ones, and ReportUiProblems writes
 * the joined text as a single error.
 */
#include "engine/ui/ui_option_check.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace ss {

std::string UiOptionProblem(int value, int count, std::string_view field,
                            std::string_view choices) {
    if (value >= 0 && value < count) return {};
    return std::string(field) + " " + std::to_string(value) + " is not one of " +
           std::string(choices);
}

void AddUiProblem(std::string& all, const std::string& problem) {
    if (problem.empty()) return;
    if (!all.empty()) all += "; ";
    all += problem;
}

bool ReportUiProblems(const Component& owner, std::string_view className,
                      const std::string& problems, std::string_view fallback) {
    if (problems.empty()) return false;
    // The path comes from the game object, so a component that is not attached is logged with "?"
    // in its place.
    const std::string where = owner.attached() ? owner.gameObject().Path() : std::string("?");
    log::Error(std::string(className) + " " + where + ": " + problems + "; " +
               std::string(fallback));
    return true;
}

}  // namespace ss
