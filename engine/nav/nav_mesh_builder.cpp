#include "engine/nav/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

#include "engine/core/worker_thread.h"
#include "engine/nav/nav_tile_builder.h"

namespace ss {

namespace {

// The number of bits needed to number v things: 5 gives 3, since 4 < 5 <= 8, and 1 gives 0.
int CeilLog2(unsigned int v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

// For each tile, the triangles whose footprint (widened by the tile border)
// touches it, so that a tile's bake looks at its neighbourhood only.
std::vector<std::vector<int>> BucketTriangles(const NavGeometry& geometry, glm::vec3 origin,
                                              float tileWorld, float border, int tilesX,
                                              int tilesZ) {
    // Row by row along z, the order in which Bake splits an index into tx and tz.
    std::vector<std::vector<int>> buckets(static_cast<size_t>(tilesX) * tilesZ);
    const std::vector<float>& v = geometry.vertices();
    const std::vector<int>& idx = geometry.indices();
    for (int t = 0; t < geometry.triangleCount(); ++t) {
        float minX = v[idx[t * 3] * 3], maxX = minX;
        float minZ = v[idx[t * 3] * 3 + 2], maxZ = minZ;
        for (int k = 1; k < 3; ++k) {
            const float x = v[idx[t * 3 + k] * 3];
            const float z = v[idx[t * 3 + k] * 3 + 2];
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minZ = std::min(minZ, z);
            maxZ = std::max(maxZ, z);
        }
        // With 16-unit tiles, a border of 1 and origin 0, a triangle from x = 10 to 15.5 gets x0 =
        // 0 and x1 = floor(16.5 / 16) = 1, so it goes into both tiles. The clamp matters at the
        // edges: geometry ending at x = 32 gives floor(33 / 16) = 2, one past a row of two tiles.
        const int x0 = std::clamp(
            static_cast<int>(std::floor((minX - border - origin.x) / tileWorld)), 0, tilesX - 1);
        const int x1 = std::clamp(
            static_cast<int>(std::floor((maxX + border - origin.x) / tileWorld)), 0, tilesX - 1);
        const int z0 = std::clamp(
            static_cast<int>(std::floor((minZ - border - origin.z) / tileWorld)), 0, tilesZ - 1);
        const int z1 = std::clamp(
            static_cast<int>(std::floor((maxZ + border - origin.z) / tileWorld)), 0, tilesZ - 1);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x)
                buckets[static_cast<size_t>(z) * tilesX + x].push_back(t);
        }
    }
    return buckets;
}

}  // namespace

NavMeshResult NavMeshBuilder::Bake(const NavGeometry& geometry, NavBakeProgress* progress) const {
    NavBakeProgress ownProgress;
    NavBakeProgress& prog = progress ? *progress : ownProgress;
    NavMeshResult result;
    auto finish = [&](std::string error) {
        result.error = std::move(error);
        prog.Finish();
        return std::move(result);
    };

    if (std::string bad = settings_.Validate(); !bad.empty()) return finish(bad);
    if (geometry.empty()) return finish("nav bake: no geometry to bake");
    for (float f : geometry.vertices()) {
        if (!std::isfinite(f)) return finish("nav bake: geometry has a non-finite vertex");
    }

    const glm::vec3 bmin = geometry.boundsMin();
    const glm::vec3 bmax = geometry.boundsMax();
    const float tileWorld = settings_.tileSize * settings_.cellSize;
    const int tilesX = std::max(1, static_cast<int>(std::ceil((bmax.x - bmin.x) / tileWorld)));
    const int tilesZ = std::max(1, static_cast<int>(std::ceil((bmax.z - bmin.z) / tileWorld)));
    const long long tileCount = static_cast<long long>(tilesX) * tilesZ;
    // 32-bit polygon references: tile bits + polygon bits <= 22 leaves the
    // salt that detects stale references at 10 bits.
    const int tileBits =
        CeilLog2(static_cast<unsigned int>(std::min<long long>(tileCount, 1 << 22)));
    if (tileCount > (1 << 14)) {
        return finish("nav bake: the geometry spans " + std::to_string(tilesX) + " x " +
                      std::to_string(tilesZ) +
                      " tiles, more than 16384; raise tileSize or cellSize");
    }
    const int polyBits = 22 - tileBits;

    NavTileBuilder tileBuilder(settings_, geometry, bmin, bmax);
    const std::vector<std::vector<int>> buckets = BucketTriangles(
        geometry, bmin, tileWorld, tileBuilder.borderCells() * settings_.cellSize, tilesX, tilesZ);

    prog.Start(static_cast<int>(tileCount));
    std::vector<NavTileData> tiles(static_cast<size_t>(tileCount));
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    std::string firstError;

    auto work = [&] {
        for (;;) {
            if (prog.cancelled() || failed.load(std::memory_order_relaxed)) return;
            const int i = next.fetch_add(1);
            if (i >= tileCount) return;
            const int tx = i % tilesX;
            const int tz = i / tilesX;
            std::string error;
            if (!tileBuilder.Build(tx, tz, buckets[i], &tiles[i], &error)) {
                std::lock_guard lock(errorMutex);
                if (firstError.empty()) {
                    firstError = "nav bake: tile (" + std::to_string(tx) + ", " +
                                 std::to_string(tz) + "): " + error;
                }
                failed = true;
                return;
            }
            prog.Advance();
        }
    };

    int threads = settings_.threads;
    if (threads == 0) threads = static_cast<int>(WorkerThread::HardwareThreads());
    threads = static_cast<int>(std::min<long long>(threads, tileCount));
    {
        std::vector<WorkerThread> pool;
        pool.reserve(threads - 1);
        for (int t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
    }

    auto freeTiles = [&] {
        for (NavTileData& tile : tiles) dtFree(tile.data);
    };
    if (failed) {
        freeTiles();
        return finish(firstError);
    }
    if (prog.cancelled()) {
        freeTiles();
        return finish("nav bake: cancelled");
    }

    dtNavMeshParams params{};
    params.orig[0] = bmin.x;
    params.orig[1] = bmin.y;
    params.orig[2] = bmin.z;
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        dtFreeNavMesh(mesh);
        freeTiles();
        return finish("nav bake: Detour could not set up the mesh");
    }
    NavMeshInfo info;
    info.cellSize = settings_.cellSize;
    info.cellHeight = settings_.cellHeight;
    info.agentRadius = settings_.agentRadius;
    info.agentHeight = settings_.agentHeight;
    info.agentMaxClimb = settings_.agentMaxClimb;
    info.boundsMin = bmin;
    info.boundsMax = bmax;
    result.mesh = std::make_unique<NavMesh>(mesh, info);

    for (size_t i = 0; i < tiles.size(); ++i) {
        NavTileData& tile = tiles[i];
        if (!tile.data) continue;
        const auto* header = reinterpret_cast<const dtMeshHeader*>(tile.data);
        if (header->polyCount > params.maxPolys) {
            const int tx = static_cast<int>(i) % tilesX;
            const int tz = static_cast<int>(i) / tilesX;
            result.mesh.reset();
            freeTiles();
            return finish("nav bake: tile (" + std::to_string(tx) + ", " + std::to_string(tz) +
                          ") has " + std::to_string(header->polyCount) + " polygons, more than " +
                          std::to_string(params.maxPolys) + "; use a smaller tileSize");
        }
        if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            result.mesh.reset();
            freeTiles();
            return finish("nav bake: Detour refused a tile");
        }
        tile.data = nullptr;  // owned by the mesh now
    }
    return finish({});
}

}  // namespace ss
