#include "game/autopilot/skill_profile.h"

namespace ss::game {

SkillProfile SkillProfile::Expert() {
    return {};
}

SkillProfile SkillProfile::Casual() {
    SkillProfile p;
    p.name = "casual";
    p.reactionDelay = 0.25;
    p.turnCap = 0.8f;
    return p;
}

SkillProfile SkillProfile::Novice() {
    SkillProfile p;
    p.name = "novice";
    p.reactionDelay = 0.4;
    p.turnCap = 0.6f;
    p.fireCone = 10.0f;
    p.formsAndMoves = false;
    p.learnsSoldiers = true;
    return p;
}

std::optional<SkillProfile> SkillProfile::Named(std::string_view name) {
    if (name == "expert") return Expert();
    if (name == "casual") return Casual();
    if (name == "novice") return Novice();
    return std::nullopt;
}

}  // namespace ss::game
