#include "game/register_game_types.h"

#include "engine/core/type_builder.h"
#include "game/ads/ad_manager.h"
#include "game/combat/aim_target.h"
#include "game/combat/car_damage.h"
#include "game/combat/car_damage_new.h"
#include "game/combat/civilians_ai.h"
#include "game/combat/combat_damage.h"
#include "game/combat/destroy.h"
#include "game/combat/destroy_blast_enemies.h"
#include "game/combat/destroy_particle.h"
#include "game/combat/enemy_bullet.h"
#include "game/combat/enemy_fire_grounded.h"
#include "game/combat/enemy_fire_grounded_robot.h"
#include "game/combat/enemy_missile_mover.h"
#include "game/combat/enemy_robot_mover.h"
#include "game/combat/enemy_robot_shooter.h"
#include "game/combat/enemy_tank.h"
#include "game/combat/enemy_walk_animation.h"
#include "game/combat/hit_flash.h"
#include "game/combat/missile_mover.h"
#include "game/combat/player_bullet_mover.h"
#include "game/combat/projectile_flight.h"
#include "game/combat/ram_damage.h"
#include "game/combat/way_points.h"
#include "game/combat/zombie_ai.h"
#include "game/combat/zombie_combat.h"
#include "game/level/game_manager.h"
#include "game/level/level_beast.h"
#include "game/level/level_setup.h"
#include "game/level/level_stats.h"
#include "game/level/robot_to_car_transformation_handler.h"
#include "game/level/spawn_location.h"
#include "game/level/timer.h"
#include "game/menus/consent_script.h"
#include "game/menus/donot_destroy.h"
#include "game/menus/level_selection.h"
#include "game/menus/main_menu.h"
#include "game/menus/scroller_handler.h"
#include "game/menus/start_next_scene.h"
#include "game/player/aim_assist.h"
#include "game/player/croc_shooting_controls.h"
#include "game/player/hold_to_fire.h"
#include "game/player/missile_launcher.h"
#include "game/player/new_behaviour_script.h"
#include "game/player/player_car_controller.h"
#include "game/player/player_shooting_controls.h"
#include "game/player/robot_walk_input.h"
#include "game/player/shake_object.h"
#include "game/player/tiger_controller.h"
#include "game/ui/binding_pages.h"
#include "game/ui/binding_row.h"
#include "game/ui/controls_card.h"
#include "game/ui/controls_look.h"
#include "game/ui/countdown_text.h"
#include "game/ui/form_button.h"
#include "game/ui/hit_vignette.h"
#include "game/ui/level_result_text.h"
#include "game/ui/press_watch.h"
#include "game/ui/setting_row.h"
#include "game/ui/settings_panel.h"
#include "game/ui/teaching_prompts.h"
#include "game/ui/ui_manager.h"

namespace ss::game {

void RegisterGameTypes() {
    // Each game area adds its own lines here.
    // Level control.
    RegisterType<GameManager, Behaviour>("GameManager");
    RegisterType<SpawnLocation, Behaviour>("SpawnLocation");
    RegisterType<LevelStats, Behaviour>("LevelStats");
    RegisterType<LevelBeast, Behaviour>("LevelBeast");
    RegisterType<LevelSetup, Behaviour>("LevelSetup");
    RegisterType<Timer, Behaviour>("Timer");
    RegisterType<RobotToCarTransformationHandler, Behaviour>("RobotToCarTransformationHandler");
    // In-level interface.
    RegisterType<UIManager, Behaviour>("UIManager");
    RegisterType<FormButton, Behaviour>("FormButton");
    RegisterType<SettingsPanel, Behaviour>("SettingsPanel");
    RegisterType<OpenSettings, Behaviour>("OpenSettings");
    RegisterType<SettingRow, Behaviour>("SettingRow");
    RegisterType<BindingRow, Behaviour>("BindingRow");
    RegisterType<BindingPages, Behaviour>("BindingPages");
    RegisterType<ControlsLook, Behaviour>("ControlsLook");
    RegisterType<CountdownText, Behaviour>("CountdownText");
    RegisterType<HitVignette, Behaviour>("HitVignette");
    RegisterType<LevelResultText, Behaviour>("LevelResultText");
    RegisterType<TeachingPrompts, Behaviour>("TeachingPrompts");
    RegisterType<PressWatch, Behaviour>("PressWatch");
    RegisterType<ControlsCard, Behaviour>("ControlsCard");
    // Menus and scene flow.
    RegisterType<StartNextScene, Behaviour>("StartNextScene");
    RegisterType<ConsentScript, Behaviour>("ConsentScript");
    RegisterType<DonotDestroy, Behaviour>("DonotDestroy");
    RegisterType<MainMenu, Behaviour>("MainMenu");
    RegisterType<LevelSelection, Behaviour>("LevelSelection");
    RegisterType<ScrollerHandler, Behaviour>("ScrollerHandler");
    // Advertising.
    RegisterType<ADManager, Behaviour>("ADManager");
    // Robot form, camera shake, player projectiles and hit volumes.
    RegisterType<PlayerShootingControls, Behaviour>("PlayerShootingControls");
    RegisterType<RobotWalkInput, Behaviour>("RobotWalkInput");
    RegisterType<HoldToFire, Behaviour>("HoldToFire");
    RegisterType<AimAssist, Behaviour>("AimAssist");
    RegisterType<MissileLauncher, Behaviour>("MissileLauncher");
    RegisterType<ShakeObject, Behaviour>("ShakeObject");
    RegisterType<PlayerBulletMover, Behaviour>("PlayerBulletMover");
    RegisterType<MissileMover, Behaviour>("MissileMover");
    RegisterType<CombatDamage, Behaviour>("CombatDamage");
    // Car form.
    RegisterType<PlayerCarController, Behaviour>("PlayerCarController");
    RegisterType<NewBehaviourScript, Behaviour>("NewBehaviourScript");
    RegisterType<RamDamage, Behaviour>("RamDamage");
    // Beast forms.
    RegisterType<TigerController, Behaviour>("TigerController");
    RegisterType<CrocShootingControls, Behaviour>("CrocShootingControls");
    // What the robot's guns lock on to, and the flash of a hit.
    RegisterType<AimTarget, Behaviour>("AimTarget");
    RegisterType<HitFlash, Behaviour>("HitFlash");
    // Robot shooter and tank.
    RegisterType<WayPoints, Behaviour>("WayPoints");
    RegisterType<EnemyRobotShooter, Behaviour>("EnemyRobotShooter");
    RegisterType<EnemyFireGroundedRobot, Behaviour>("EnemyFireGroundedRobot");
    RegisterType<EnemyRobotMover, Behaviour>("EnemyRobotMover");
    RegisterType<EnemyMissileMover, Behaviour>("EnemyMissileMover");
    RegisterType<EnemyTank, Behaviour>("EnemyTank");
    // Ground soldier and its bullet.
    RegisterType<EnemyFireGrounded, Behaviour>("EnemyFireGrounded");
    RegisterType<EnemyWalkAnimation, Behaviour>("EnemyWalkAnimation");
    RegisterType<ProjectileFlight, Behaviour>("ProjectileFlight");
    RegisterType<EnemyBullet, Behaviour>("EnemyBullet");
    // Civilians.
    RegisterType<CiviliansAI, Behaviour>("CiviliansAI");
    // Traffic car damage.
    RegisterType<CarDamage, Behaviour>("CarDamage");
    RegisterType<CarDamageNew, Behaviour>("CarDamageNew");
    // Zombie and its bite.
    RegisterType<ZombieAI, Behaviour>("ZombieAI");
    RegisterType<ZombieCombat, Behaviour>("ZombieCombat");
    // Effect lifetimes and kill volumes.
    RegisterType<DestroyBlastEnemies, Behaviour>("DestroyBlastEnemies");
    RegisterType<DestroyParticle, Behaviour>("DestroyParticle");
    RegisterType<Destroy, Behaviour>("Destroy");
}

}  // namespace ss::game
