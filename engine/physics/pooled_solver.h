#pragma once
// Bullet's sequential-impulse solver with its work arrays reserved up front
// for a busy level (their capacity only ever grows, and Bullet starts them
// empty), so a new peak of contacts in play rarely costs an allocation.
#include <btBulletDynamicsCommon.h>

namespace ss {

class PooledSolver final : public btSequentialImpulseConstraintSolver {
  public:
    static constexpr int kBodies = 1024;
    static constexpr int kContacts = 2048;

    PooledSolver() {
        m_tmpSolverBodyPool.reserve(kBodies);
        m_tmpSolverContactConstraintPool.reserve(kContacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(2 * kContacts);
        m_tmpSolverNonContactConstraintPool.reserve(64);
        m_orderTmpConstraintPool.reserve(kContacts);
        m_orderFrictionConstraintPool.reserve(2 * kContacts);
        m_orderNonContactConstraintPool.reserve(64);
        m_tmpConstraintSizesPool.reserve(64);
    }
};

}  // namespace ss
