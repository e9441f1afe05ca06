/*
 * Start launches PlayScene as a coroutine, so the scene goes on running during the wait.
 */
#include "game/menus/start_next_scene.h"

#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"

namespace ss::game {

void StartNextScene::Reflect(TypeBuilder<StartNextScene>& t) {
    t.Field("mNextScene", &StartNextScene::mNextScene)
        .Field("mPlaySceneInSeconds", &StartNextScene::mPlaySceneInSeconds)
        .Op("PlayScene", &StartNextScene::PlayScene);
}

void StartNextScene::Start() {
    // The only place the game chooses its frame rate.
    time().targetFrameRate = 60;
    StartCoroutine(PlayScene());
}

Routine StartNextScene::PlayScene() {
    // The wait is in game time, so a time scale of 0 would hold the splash here.
    co_await WaitForSeconds(mPlaySceneInSeconds);
    engine().scenes().LoadScene(mNextScene);
}

}  // namespace ss::game
