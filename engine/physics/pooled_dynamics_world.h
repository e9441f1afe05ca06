#pragma once
// Bullet's dynamics world with one change: the speculative contacts made for
// fast (continuous-collision) bodies are released without freeing their
// list, which Bullet's own version does every step. With it, a step with
// fast projectiles in flight allocates nothing once the list has grown.
#include <btBulletDynamicsCommon.h>

namespace ss {

class PooledDynamicsWorld final : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  protected:
    void createPredictiveContacts(btScalar timeStep) override {
        for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
            m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
        }
        m_predictiveManifolds.resize(0);  // keeps the capacity
        if (m_nonStaticRigidBodies.size() > 0) {
            createPredictiveContactsInternal(&m_nonStaticRigidBodies[0],
                                             m_nonStaticRigidBodies.size(), timeStep);
        }
    }
};

}  // namespace ss
