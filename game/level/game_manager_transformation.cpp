// The switches between the player's forms. A switch is never instant: the
// outgoing form goes at once, a transformation-animation object plays its
// "Fwd" or "Rev" clip in its place, and the Conversion routine later puts the
// incoming form where the animation ended and hands it the camera, the
// controls and the joystick.
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/mesh_collider.h"
#include "engine/scene/engine.h"
#include "engine/store/settings_store.h"
#include "engine/time/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/level/game_manager.h"
#include "game/level/power_grants.h"
#include "game/level/saved_progress.h"
#include "game/ui/ui_manager.h"
#include "kits/camera/follow_camera.h"
#include "kits/joystick/joystick.h"
#include "kits/minimap/mini_map.h"

namespace ss::game {

namespace {

// The beast rises out of the robot's shoulders: its animation object stands
// this much above the form it replaces.
constexpr float kBeastRaise = 3.0f;
// The car is placed a little above the folding robot so it never starts in
// the road.
constexpr float kCarRaise = 1.0f;

void SetActive(const Ref<GameObject>& g, bool active) {
    if (GameObject* o = g.get()) o->SetActive(active);
}

void FireTrigger(GameObject* g, const char* trigger) {
    if (!g) return;
    if (Animator* a = g->GetComponent<Animator>()) a->SetTrigger(trigger);
}

// Places `g` at `at`'s world pose raised by `raise` on the vertical axis.
void PlaceAt(GameObject* g, const GameObject* at, float raise = 0.0f) {
    if (!g || !at) return;
    const Transform& t = at->transform();
    g->transform().SetPositionAndRotation(t.position() + glm::vec3(0.0f, raise, 0.0f),
                                          t.rotation());
}

void FollowChild0(const Ref<GameObject>& camera, const GameObject* form) {
    GameObject* cam = camera.get();
    if (!cam || !form) return;
    if (FollowCamera* follow = cam->GetComponent<FollowCamera>())
        follow->SetTarget(form->transform().GetChild(0));
}

void ShowMarker(UIManager* ui, size_t index) {
    if (!ui) return;
    for (const Ref<Image>& d : ui->dummy)
        if (Image* img = d.get()) img->gameObject().SetActive(false);
    if (index < ui->dummy.size())
        if (Image* img = ui->dummy[index].get()) img->gameObject().SetActive(true);
}

}  // namespace

void GameManager::Transformation(int player) {
    if (player < 0 || player > 3) {
        // The four transitions are all there are; anything else is a content
        // binding error and must not leave the player half switched.
        log::Error("GameManager.Transformation: no transition " + std::to_string(player) +
                   " (0 to 3)");
        return;
    }
    player_num = player;
    if (AudioSource* audio = myAudio.get();
        audio && player < static_cast<int>(transformAudio.size()))
        audio->PlayOneShot(transformAudio[player]);
    if (Transform* general = generalUI.get()) general->gameObject().SetActive(false);

    UIManager* ui = UIManager::instance;
    MiniMap* minimap = miniMapView.get();
    MeshCollider* road = roadCollider.get();
    switch (player) {
        case 0:
            isTransforming = true;
            PlaceAt(transformAnim.get(), robotPlayer.get(), kBeastRaise);
            SetActive(robotPlayer, false);
            SetActive(transformAnim, true);
            FireTrigger(transformAnim.get(), "Fwd");
            activePlayer = crocPlayer;
            ShowMarker(ui, 1);
            if (minimap) minimap->SetTarget(activePlayer.get());
            if (road) road->SetEnabled(true);
            break;
        case 1:
            isTransforming = true;
            PlaceAt(transformAnim.get(), crocPlayer.get(), kBeastRaise);
            SetActive(crocPlayer, false);
            SetActive(transformAnim, true);
            FireTrigger(transformAnim.get(), "Rev");
            ShowMarker(ui, 0);
            activePlayer = robotPlayer;
            if (minimap) minimap->SetTarget(robotPlayer.get());
            if (road) road->SetEnabled(false);
            break;
        case 3:
            isTransforming = true;
            PlaceAt(car_T_Anim.get(), carPlayer.get());
            SetActive(carPlayer, false);
            SetActive(car_T_Anim, true);
            FireTrigger(car_T_Anim.get(), "Rev");
            ShowMarker(ui, 0);
            activePlayer = robotPlayer;
            SetActive(driveCanvas, false);
            SetActive(driveCamera, false);
            SetActive(mainCamera, true);
            FollowChild0(mainCamera, car_T_Anim.get());
            if (minimap) minimap->SetTarget(robotPlayer.get());
            if (road) road->SetEnabled(false);
            StartCoroutine(Conversion(2.5f));
            break;
        case 2:
            isTransforming = true;
            PlaceAt(car_T_Anim.get(), robotPlayer.get());
            SetActive(robotPlayer, false);
            SetActive(car_T_Anim, true);
            FireTrigger(car_T_Anim.get(), "Fwd");
            ShowMarker(ui, 2);
            PlaceAt(carPlayer.get(), car_T_Anim.get(), kCarRaise);
            activePlayer = carPlayer;
            if (minimap) minimap->SetTarget(carPlayer.get());
            if (road) road->SetEnabled(true);
            StartCoroutine(Conversion(3.0f));
            break;
    }
    if (ui) {
        ui->DeActivateJoystick();
        ui->DisableAllControls();
    }
    if (player == 0 || player == 1) StartCoroutine(Conversion(2.5f));
    SetActive(joyStick, false);
}

ss::Routine GameManager::Conversion(float time) {
    co_await WaitForSeconds(time);
    UIManager* ui = UIManager::instance;
    switch (player_num) {
        case 0: {
            PlaceAt(crocPlayer.get(), transformAnim.get());
            SetActive(transformAnim, false);
            SetActive(crocPlayer, true);
            FollowChild0(mainCamera, crocPlayer.get());
            if (ui) ui->EnableCrocControls();
            SettingsStore& store = engine().store();
            if (StoreBeastSwitchFlags(store, store.GetInt(progress::kCurrentLevel)) && ui) {
                if (ui->unlockImages.size() > 2) SetActive(ui->unlockImages[2], true);
                if (ui->powerButtons.size() > 2)
                    if (Button* b = ui->powerButtons[2].get())
                        if (Transform* marker = b->transform().GetChild(0))
                            marker->gameObject().SetActive(true);
            }
            Invoke("DisableUnlockAnim", 3.5f);
            isTransforming = false;
            break;
        }
        case 1:
            PlaceAt(robotPlayer.get(), transformAnim.get());
            SetActive(transformAnim, false);
            SetActive(robotPlayer, true);
            FollowChild0(mainCamera, robotPlayer.get());
            if (ui) ui->EnableRobotControls();
            break;
        case 2:
            SetActive(car_T_Anim, false);
            SetActive(carPlayer, true);
            SetActive(driveCanvas, true);
            if (!canvas.empty()) SetActive(canvas[0], false);
            SetActive(mainCamera, false);
            SetActive(driveCamera, true);
            break;
        case 3:
            PlaceAt(robotPlayer.get(), car_T_Anim.get());
            SetActive(car_T_Anim, false);
            if (!canvas.empty())
                if (GameObject* controls = canvas[0].get()) {
                    controls->SetActive(true);
                    if (Transform* c3 = controls->transform().GetChild(3))
                        c3->gameObject().SetActive(true);
                }
            SetActive(robotPlayer, true);
            FollowChild0(mainCamera, robotPlayer.get());
            SetActive(driveCanvas, false);
            // The switch hid the robot's control set with the others; the
            // robot back on foot needs its fire buttons as after the beast.
            if (ui) ui->EnableRobotControls();
            break;
    }
    if (ui) ui->ActivateJoystick();
    if (Transform* general = generalUI.get()) general->gameObject().SetActive(true);
    isTransforming = false;
    SetActive(joyStick, true);
    if (GameObject* holder = joyStick.get())
        if (Transform* c0 = holder->transform().GetChild(0))
            if (Joystick* stick = c0->gameObject().GetComponent<Joystick>())
                stick->OnPointerUp(pData);
}

}  // namespace ss::game
