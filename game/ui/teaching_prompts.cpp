#include "game/ui/teaching_prompts.h"

#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"
#include "engine/store/settings_store.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/settings/last_device.h"
#include "game/settings/player_settings.h"
#include "game/ui/bound_names.h"
#include "game/ui/press_watch.h"
#include "game/ui/ui_manager.h"

namespace ss::game {

namespace {
constexpr uint32_t kAllTaught = (1u << kLessonCount) - 1u;
// A soldier's look is a walk over the scene: a few times a second is
// plenty for something that walks.
constexpr float kLookEvery = 0.25f;

bool Up(const Ref<GameObject>& g) {
    const GameObject* o = g.get();
    return o && o->activeInHierarchy();
}
}  // namespace

void TeachingPrompts::Reflect(ss::TypeBuilder<TeachingPrompts>& t) {
    t.Field("card", &TeachingPrompts::card)
        .Required()
        .Field("label", &TeachingPrompts::label)
        .Required()
        .Field("soldierText", &TeachingPrompts::soldierText)
        .Field("shooterText", &TeachingPrompts::shooterText)
        .Field("lowHealthText", &TeachingPrompts::lowHealthText)
        .Field("powerTexts", &TeachingPrompts::powerTexts)
        .Field("beastText", &TeachingPrompts::beastText)
        .Field("carText", &TeachingPrompts::carText)
        .Field("moveControls", &TeachingPrompts::moveControls)
        .Field("fireControls", &TeachingPrompts::fireControls)
        .Field("powerControls", &TeachingPrompts::powerControls)
        .Field("beastControls", &TeachingPrompts::beastControls)
        .Field("carControls", &TeachingPrompts::carControls)
        .Field("soldierReach", &TeachingPrompts::soldierReach)
        .Field("sightRange", &TeachingPrompts::sightRange)
        .Field("viewAngle", &TeachingPrompts::viewAngle)
        .Field("lowHealth", &TeachingPrompts::lowHealth)
        .Field("beastFromLevel", &TeachingPrompts::beastFromLevel)
        .Field("carFromLevel", &TeachingPrompts::carFromLevel)
        .Field("formAfter", &TeachingPrompts::formAfter)
        .Field("linger", &TeachingPrompts::linger)
        .Field("gap", &TeachingPrompts::gap)
        .Field("longest", &TeachingPrompts::longest)
        .Property("showing", &TeachingPrompts::showing)
        .ContentCheck(&TeachingPrompts::CheckContent);
}

std::string TeachingPrompts::CheckContent(const TeachingPrompts& p) {
    const std::string* texts[] = {&p.soldierText, &p.shooterText, &p.lowHealthText, &p.beastText,
                                  &p.carText};
    for (const std::string* text : texts)
        if (std::string bad = UnknownBoundName(*text); !bad.empty())
            return "text \"" + *text + "\" names " + bad + ", which is no action";
    for (const std::string& text : p.powerTexts)
        if (std::string bad = UnknownBoundName(text); !bad.empty())
            return "text \"" + text + "\" names " + bad + ", which is no action";
    if (p.powerTexts.size() != p.powerControls.size())
        return "powerTexts and powerControls must be as many (one per power)";
    if (!(p.soldierReach > 0.0f) || !(p.sightRange > 0.0f))
        return "soldierReach and sightRange must be above 0 metres";
    if (!(p.viewAngle > 0.0f && p.viewAngle <= 180.0f))
        return "viewAngle must be above 0 and at most 180 degrees";
    if (!(p.linger >= 0.0f) || !(p.gap >= 0.0f) || !(p.formAfter >= 0.0f))
        return "linger, gap and formAfter must be 0 seconds or more";
    if (!(p.longest > 0.0f)) return "longest must be above 0 seconds";
    return "";
}

std::string TeachingPrompts::showing() const {
    return current_ < 0 ? std::string() : kLessons[current_].name;
}

std::vector<ss::GameObject*> TeachingPrompts::NamedControls(Lesson lesson) const {
    std::vector<ss::GameObject*> out;
    auto add = [&](const std::vector<Ref<GameObject>>& list) {
        for (const Ref<GameObject>& g : list)
            if (GameObject* o = g.get()) out.push_back(o);
    };
    switch (lesson) {
        case Lesson::Soldier:
        case Lesson::LowHealth:
            add(moveControls);
            break;
        case Lesson::Shooter:
            add(fireControls);
            break;
        case Lesson::Power:
            if (power_ >= 0 && power_ < static_cast<int>(powerControls.size())) {
                if (GameObject* o = powerControls[power_].get()) out.push_back(o);
            } else {
                add(powerControls);
            }
            break;
        case Lesson::Beast:
            add(beastControls);
            break;
        case Lesson::Car:
            add(carControls);
            break;
    }
    return out;
}

std::string_view TeachingPrompts::TextOf(Lesson lesson) const {
    switch (lesson) {
        case Lesson::Soldier:
            return soldierText;
        case Lesson::Shooter:
            return shooterText;
        case Lesson::LowHealth:
            return lowHealthText;
        case Lesson::Power:
            if (power_ >= 0 && power_ < static_cast<int>(powerTexts.size()))
                return powerTexts[power_];
            return {};
        case Lesson::Beast:
            return beastText;
        case Lesson::Car:
            return carText;
    }
    return {};
}

void TeachingPrompts::Start() {
    const ss::SettingsStore& store = engine().store();
    for (int i = 0; i < kLessonCount; ++i)
        if (store.GetInt(kLessons[i].storeKey) != 0) taught_ |= 1u << i;
    // The interface's start, earlier in the scene, has granted this level's
    // power already.
    power_ = PowerHeld();
    if (GameObject* c = card.get()) c->SetActive(false);
    visible_ = false;
}

bool TeachingPrompts::Blocked() const {
    const UIManager* ui = UIManager::instance;
    const GameManager* gm = GameManager::instance;
    if (!ui || !gm || !gm->activeLevel.get() || gm->gameOver) return true;
    if (Up(ui->initialDialogue) || Up(ui->PauseDialouge) || Up(ui->WinDialouge) ||
        Up(ui->LoseDialouge) || Up(ui->LoadingDialouge))
        return true;
    return time().timeScale <= 0.0f;
}

void TeachingPrompts::LateUpdate() {
    if (taught_ == kAllTaught && current_ < 0) return;
    const bool blocked = Blocked();
    const float dt = time().deltaTime;
    if (current_ >= 0) {
        const GameManager* gm = GameManager::instance;
        if (blocked) {
            // Death ends every situation; a panel only holds the prompt back.
            if (!gm || gm->gameOver) Finish();
        } else if (Done(lesson()) || (shownFor_ += dt) > longest) {
            Finish();
        } else if (lesson() >= Lesson::Power && Due(static_cast<int>(Lesson::Power)) >= 0) {
            // What keeps the robot alive comes before what a form or a power
            // adds: a soldier in reach takes over from the beast's prompt.
            Finish();
            gapLeft_ = 0.0f;
        } else if (Holds(lesson())) {
            lingerLeft_ = linger;
        } else if ((lingerLeft_ -= dt) <= 0.0f) {
            Finish();
        }
    }
    if (!blocked) {
        playTime_ += dt;
        if (!Taught(static_cast<int>(Lesson::Soldier)) ||
            current_ == static_cast<int>(Lesson::Soldier)) {
            if ((lookIn_ -= dt) <= 0.0f) {
                LookForSoldiers();
                lookIn_ = kLookEvery;
            }
        }
        if (current_ < 0 && (gapLeft_ -= dt) <= 0.0f) {
            gapLeft_ = 0.0f;
            if (const int due = Due(kLessonCount); due >= 0) Show(due);
        }
    }
    if (current_ >= 0) Refresh();
    const bool visible = current_ >= 0 && !blocked;
    if (visible != visible_) {
        visible_ = visible;
        if (GameObject* c = card.get()) c->SetActive(visible);
    }
}

int TeachingPrompts::Due(int before) {
    for (int i = 0; i < before; ++i) {
        const Lesson l = static_cast<Lesson>(i);
        // A player already doing it needs no telling yet.
        if (!Taught(i) && Holds(l) && !Done(l)) return i;
    }
    return -1;
}

void TeachingPrompts::Show(int lesson) {
    current_ = lesson;
    shownFor_ = 0.0f;
    taught_ |= 1u << lesson;
    engine().store().SetInt(kLessons[lesson].storeKey, 1);
    lingerLeft_ = linger;
    watches_.clear();
    pressesAtShow_ = 0;
    // Only these two are done by pressing what they name.
    const bool byPress =
        lesson == static_cast<int>(Lesson::Shooter) || lesson == static_cast<int>(Lesson::Power);
    for (GameObject* control : NamedControls(static_cast<Lesson>(lesson))) {
        if (!byPress) break;
        PressWatch& watch = PressWatch::On(*control);
        watches_.emplace_back(&watch);
        pressesAtShow_ += watch.presses();
    }
    settingsShown_ = deviceShown_ = 0;
}

void TeachingPrompts::Finish() {
    current_ = -1;
    watches_.clear();
    pressesAtShow_ = 0;
    gapLeft_ = gap;
}

void TeachingPrompts::Refresh() {
    const PlayerSettings& settings = PlayerSettings::Of(engine());
    const LastDevice& device = LastDevice::Of(engine());
    if (settingsShown_ == settings.version() && deviceShown_ == device.version()) return;
    settingsShown_ = settings.version();
    deviceShown_ = device.version();
    FillBoundNames(TextOf(lesson()), settings, device.device() == Device::Controller, text_);
    if (ss::Text* l = label.get()) l->text = text_;
}

}  // namespace ss::game
