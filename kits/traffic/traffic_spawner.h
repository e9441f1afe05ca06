#pragma once
// The road-traffic kit's spawner, reduced to what the game relies on: one per
// scene, found by type, with the position where the cars it is not using are
// parked. Traffic cars that are destroyed go back there to be reused.
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"

namespace ss {

template <class T>
class TypeBuilder;

class TrafficSpawner : public Behaviour {
  public:
    static void Reflect(TypeBuilder<TrafficSpawner>& t);

    const glm::vec3& parkingPosition() const { return parkingPosition_; }
    void SetParkingPosition(const glm::vec3& p) { parkingPosition_ = p; }

  private:
    // Far below the district by default, so a parked car is never seen.
    glm::vec3 parkingPosition_{0.0f, -500.0f, 0.0f};
};

}  // namespace ss
