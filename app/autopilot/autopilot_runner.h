#pragma once
// Runs a session played by the autopilot, headless at the fixed frame time:
// from launch through the menus to the end of one level. Its touches go
// through the virtual input and the interface's pointer operations, as a
// player's would, and the run's recorder (if any) writes them down. Prints
// one summary line per level and exits 0 when it won them all, 1 on a loss
// (or when a level runs past its time, unfinished).
#include <cstdint>
#include <optional>
#include <string>

#include "app/frontend.h"
#include "game/autopilot/skill_profile.h"

namespace ss::app {

class AutopilotRunner final : public Frontend {
  public:
    // A level's frames at most, the menus and the story before it included:
    // longer than the longest level's countdown.
    static constexpr int64_t kMostFramesPerLevel = 60 * 60 * 15;

    // `level`: the level number a player sees to start at; `levels` in a
    // row, each won one continued by its win panel's Next.
    AutopilotRunner(int level, int levels, game::SkillProfile skill = game::SkillProfile::Expert(),
                    int64_t framesPerLevel = kMostFramesPerLevel)
        : level_(level), levels_(levels), skill_(skill), framesPerLevel_(framesPerLevel) {}
    int Run(Application& app) override;

  private:
    int level_ = 0;
    int levels_ = 1;
    game::SkillProfile skill_;
    int64_t framesPerLevel_ = kMostFramesPerLevel;
};

}  // namespace ss::app
