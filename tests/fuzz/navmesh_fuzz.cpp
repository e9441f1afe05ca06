// Navigation mesh files from bytes: the decoder, then the queries a level
// makes on a mesh it accepted (nearest polygon, path, a crowd agent walking).
// A random change almost always breaks the checksum, which stops the decoder
// at its first check; so each input is also tried with its header mended to
// match its bytes, the way a crafted file would be, to reach the tile checks.
//
// Detour comes from the system, built without the sanitizers, so a read past
// a buffer inside it would go unseen. Every Detour allocation is therefore
// placed at the very end of its own pages with an unmapped page after it: a
// read past a tile's data (or any Detour buffer) stops the run at once.
#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/nav/nav_checksum.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_file.h"
#include "engine/nav/nav_query.h"

namespace {

struct GuardedBlock {
    void* base;
    size_t length;
};

// 8 bytes is the most any Detour structure needs; tile data, whose size is a
// multiple of 4, then ends at most 4 bytes before the guard page.
constexpr size_t kAlign = 8;

void* GuardedAlloc(size_t size, dtAllocHint) {
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t body = (size + kAlign - 1) & ~(kAlign - 1);
    const size_t used = body + sizeof(GuardedBlock);
    const size_t length = (used + page - 1) / page * page + page;
    void* base =
        ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    char* guard = static_cast<char*>(base) + length - page;
    ::mprotect(guard, page, PROT_NONE);
    char* user = guard - body;
    GuardedBlock block{base, length};
    std::memcpy(user - sizeof block, &block, sizeof block);
    return user;
}

void GuardedFree(void* p) {
    if (!p) return;
    GuardedBlock block;
    std::memcpy(&block, static_cast<char*>(p) - sizeof block, sizeof block);
    ::munmap(block.base, block.length);
}

// Points spread over the tiles the file described, so queries touch them.
std::vector<glm::vec3> ProbePoints(const ss::NavMesh& mesh) {
    std::vector<glm::vec3> points;
    const dtNavMesh& dt = mesh.detour();
    for (int i = 0; i < dt.getMaxTiles() && points.size() < 8; ++i) {
        const dtMeshTile* tile = dt.getTile(i);
        if (!tile || !tile->header) continue;
        const float* lo = tile->header->bmin;
        const float* hi = tile->header->bmax;
        points.push_back({(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2});
        points.push_back({lo[0], hi[1], hi[2]});
    }
    return points;
}

void Use(const ss::NavMesh& mesh) {
    const std::vector<glm::vec3> points = ProbePoints(mesh);
    if (points.empty()) return;
    ss::NavQuery query(mesh, 512);
    std::vector<glm::vec3> corners, onMesh;
    for (const glm::vec3& p : points) {
        glm::vec3 nearest;
        // Tall boxes: the probes sit halfway up the tiles' bounds.
        if (query.FindNearest(p, {4, 50, 4}, &nearest)) onMesh.push_back(nearest);
        query.FindPath(points.front(), p, {4, 50, 4}, &corners);
    }
    if (onMesh.empty()) return;
    ss::NavCrowdSettings settings;
    settings.maxAgents = 2;
    ss::NavCrowd crowd(mesh, settings);
    ss::NavAgentParams params;
    params.position = onMesh.front();
    const ss::NavAgentId id = crowd.AddAgent(params);
    crowd.SetDestination(id, onMesh.back());
    for (int step = 0; step < 4; ++step) crowd.Update(0.1f);
}

void Try(const uint8_t* data, size_t size) {
    ss::NavMeshResult r = ss::NavMeshFile::Decode(data, size, "fuzz.navmesh");
    if (r.ok()) Use(*r.mesh);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dtAllocSetCustom(GuardedAlloc, GuardedFree);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Agents off the mesh are logged; the lines are not the point here.
    static ss::log::Capture quiet;
    quiet.Clear();
    Try(data, size);
    constexpr size_t header = ss::NavMeshFile::kHeaderSize;
    if (size >= header) {
        std::vector<uint8_t> mended(data, data + size);
        const uint32_t payload = static_cast<uint32_t>(size - header);
        const uint32_t crc = ss::NavChecksum(mended.data() + header, payload);
        std::memcpy(mended.data() + 8, &payload, 4);
        std::memcpy(mended.data() + 12, &crc, 4);
        Try(mended.data(), mended.size());
    }
    return 0;
}
