#pragma once
// What every player camera rig shares: it never lets the level come between
// itself and the figure it follows, and it never rolls.
//
// Clearance: each frame a sphere is swept from the figure's point (the
// pivot) out to where the rig wants to stand. Anything fixed in the way
// (a building, the district's edge walls, the ground, a ceiling) pulls the
// camera in at once to where the sphere stopped; when the way clears it
// eases back out, so a building sliding past does not make the view jump.
// The sphere is wider than the camera's near plane, so the near plane never
// cuts into a facade either. Blocked behind, the line itself swings up over
// the figure, or down to level under a ceiling, where the level leaves room.
// Only static geometry counts: props, cars and enemies pass through the view
// as they do through the screen.
#include <glm/vec3.hpp>

namespace ss {

class Scene;
class Transform;

class CameraClearance {
  public:
    // Where the camera stands this frame: `wanted`, or nearer the pivot on
    // the line between them when the level is in the way. `dt` is the frame
    // time the easing back out uses.
    glm::vec3 Place(Scene& scene, glm::vec3 pivot, glm::vec3 wanted, float dt);
    // The furthest point from `from` towards `to` the sphere gets: a follow
    // point that hangs off its figure (behind a croc's tail) is brought back
    // to where it is clear of the level before the camera is placed from it.
    glm::vec3 Reach(Scene& scene, glm::vec3 from, glm::vec3 to) const;
    // Forgets the pull-in: the next Place stands as near as the level allows
    // at once (after a jump to a new place).
    void Reset() {
        pull_ = 0.0f;
        swing_ = 0.0f;
        fresh_ = true;
    }
    float pull() const { return pull_; }
    // The share of the wanted distance the last Place kept (1: not pulled in).
    float reach() const { return reach_; }
    // Where a camera placed by Place looks: `look` when it stands where it
    // wants, sliding towards the pivot as it is pulled in, so a camera
    // brought in close over the figure's shoulder looks down at the figure
    // rather than over its head.
    glm::vec3 LookPoint(glm::vec3 pivot, glm::vec3 look) const {
        return pivot + (look - pivot) * reach_;
    }

    // Radius of the swept sphere, metres.
    float radius = 0.5f;
    // How quickly a pulled-in camera goes back out, per second.
    float easeOutSpeed = 3.0f;
    // Degrees above level the line swings up to when the way behind is
    // blocked (as far as the camera is pulled in); 0 never swings it up. Under
    // a ceiling it swings down to level instead.
    float liftPitch = 65.0f;

  private:
    float pull_ = 0.0f;  // metres the camera stands nearer than it wants
    float reach_ = 1.0f;
    float swing_ = 0.0f;  // radians the line is turned up (+) or down from its own pitch
    bool fresh_ = true;   // no Place since the last reset
};

// Turns `t` to look at `point` with world up kept up: no roll, ever, and the
// pitch held within `maxPitch` degrees of level so the view never tips over
// the vertical. A point straight above or below keeps the current heading.
void LookLevelAt(Transform& t, glm::vec3 point, float maxPitch = 80.0f);

}  // namespace ss
