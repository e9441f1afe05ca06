/*
 * Takes one tile through the Recast stages and packs the result for Detour. The constructor turns
 * agent sizes into whole cells once; Build only reads the members, and each call has its own
 * Recast context and buffers. Every stage feeds the next: heightfield, compact heightfield,
 * regions, contours, polygons, detail mesh. A stage that leaves nothing to walk on ends the build
 * with true and empty data, while a failing one ends it with false and a message. The geometry is
 * held by reference and must outlive the builder.
 */
#include "engine/nav/nav_tile_builder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <memory>

namespace ss {

namespace {

// Keeps the first error Recast reports, so the bake can say what went wrong.
class ErrorContext : public rcContext {
  public:
    ErrorContext() : rcContext(true) { enableTimer(false); }
    const std::string& error() const { return error_; }

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // `len` gives the message length. Later errors are dropped, since the first one lies
        // closest to the cause.
        if (category == RC_LOG_ERROR && error_.empty()) error_.assign(msg, len);
    }

  private:
    std::string error_;
};

// Recast objects must go back through their own free functions; with this deleter every early
// return in Build releases what it holds.
struct FreeRecast {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, FreeRecast>;

// The one area and flag our meshes use: plain walkable ground. Detour's
// default filter passes a polygon only when its flags are non-zero.
constexpr unsigned char kGroundArea = 0;
constexpr unsigned short kWalkFlag = 1;

}  // namespace

NavTileBuilder::NavTileBuilder(const NavBakeSettings& settings, const NavGeometry& geometry,
                               glm::vec3 boundsMin, glm::vec3 boundsMax)
    : settings_(settings), geometry_(geometry), boundsMin_(boundsMin), boundsMax_(boundsMax) {
    // Height and radius round up and climb rounds down, so the agent in cells is never smaller or
    // a better climber than asked. With cells 0.2 wide and 0.3 high, height 2 gives 7 cells
    // (6.67), climb 0.5 gives 1 (1.67) and radius 0.5 gives 3 (2.5).
    walkableHeight_ = static_cast<int>(std::ceil(settings.agentHeight / settings.cellHeight));
    walkableClimb_ = static_cast<int>(std::floor(settings.agentMaxClimb / settings.cellHeight));
    walkableRadius_ = static_cast<int>(std::ceil(settings.agentRadius / settings.cellSize));
    // Erosion eats up to the radius in from the edge of the field; the extra 3 cells keep that
    // clear of the tile proper. Radius 3 gives a border of 6.
    borderSize_ = walkableRadius_ + 3;
}

bool NavTileBuilder::Build(int tx, int ty, const std::vector<int>& triangles, NavTileData* out,
                           std::string* error) const {
    *out = {};
    // `out` is already reset here, so the caller gets null data and size 0.
    if (triangles.empty()) return true;
    const NavBakeSettings& s = settings_;
    ErrorContext ctx;
    // Names the failed step, then adds Recast's first error if it logged one. `error` is written
    // without a null test, so callers must pass a string.
    auto fail = [&](const char* step) {
        *error = std::string(step) + " failed";
        if (!ctx.error().empty()) *error += ": " + ctx.error();
        return false;
    };

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = walkableHeight_;
    cfg.walkableClimb = walkableClimb_;
    cfg.walkableRadius = walkableRadius_;
    // World length to cells, rounded down: 12 units at cell size 0.5 give 24. The simplification
    // error below is passed on unscaled, as Recast takes it in cells.
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The region settings are side lengths in cells and Recast wants areas, so a size of 8 becomes
    // 64 cells.
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = s.vertsPerPoly;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = borderSize_;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // A distance under 0.9 cells becomes 0, which turns the height sampling off; otherwise cells
    // become world units, so 6 at cell size 0.5 gives 3.
    cfg.detailSampleDist =
        s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;

    const float tileWorld = tileWorldSize();
    // Tiles count from the minimum corner, with ty running along z. With that corner at 0, 64
    // cells of 0.5 and a border of 6, tile 1 covers 32 to 64 and its field 29 to 67, which is the
    // 76 cells set as the width.
    cfg.bmin[0] = boundsMin_.x + tx * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmin[1] = boundsMin_.y;
    cfg.bmin[2] = boundsMin_.z + ty * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = boundsMin_.x + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
    cfg.bmax[1] = boundsMax_.y;
    cfg.bmax[2] = boundsMin_.z + (ty + 1) * tileWorld + cfg.borderSize * cfg.cs;

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        return fail("heightfield");
    }

    const std::vector<int>& allIndices = geometry_.indices();
    // Only the index triples are copied; the whole vertex array goes to Recast, so the indices
    // stay valid as they are.
    std::vector<int> tris;
    tris.reserve(triangles.size() * 3);
    for (int t : triangles) {
        tris.push_back(allIndices[t * 3]);
        tris.push_back(allIndices[t * 3 + 1]);
        tris.push_back(allIndices[t * 3 + 2]);
    }
    const int ntris = static_cast<int>(triangles.size());
    // Triangles start as not walkable and only those within the slope limit are marked. Steeper
    // ones are still rasterized, so they block the agent.
    std::vector<unsigned char> areas(ntris, RC_NULL_AREA);
    const float* verts = geometry_.vertices().data();
    const int nverts = geometry_.vertexCount();
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        return fail("rasterizing");
    }

    // Steps up to the climb height stay walkable; ledges and spans too low
    // for the agent do not.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    // The filter above can make spans walkable, while these two only take that away, so they run
    // after it.
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return fail("compact heightfield");
    }
    // The compact field holds all that later stages need; freeing the voxels now lowers the peak
    // memory of a bake.
    solid.reset();
    if (chf->spanCount == 0) return true;
    // Shrinks the ground by the agent's radius before regions are traced, so a path may treat the
    // agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erosion");

    switch (s.partition) {
        case NavPartition::Watershed:
            // The watershed regions grow from this distance field, so it must be built first; the
            // other two methods do without it.
            if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field");
            if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea,
                                cfg.mergeRegionArea)) {
                return fail("regions");
            }
            break;
        case NavPartition::Monotone:
            if (!rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea,
                                        cfg.mergeRegionArea)) {
                return fail("regions");
            }
            break;
        case NavPartition::Layers:
            if (!rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea)) {
                return fail("regions");
            }
            break;
    }

    RecastPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        return fail("contours");
    }
    if (cset->nconts == 0) return true;

    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        return fail("polygon mesh");
    }
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh)) {
        return fail("detail mesh");
    }
    // Kept until here because the detail mesh samples its heights from the compact field.
    chf.reset();
    cset.reset();
    if (pmesh->npolys == 0) return true;
    // Detour indexes a tile's vertices with 16 bits.
    if (pmesh->nverts >= 0xffff) {
        *error = "too many vertices in one tile (" + std::to_string(pmesh->nverts) +
                 "); use a smaller tileSize";
        return false;
    }

    // Recast's own walkable value is swapped for our area and flag. A polygon with flags 0 stays
    // in the tile, but the default filter refuses it.
    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) {
            pmesh->areas[i] = kGroundArea;
            pmesh->flags[i] = kWalkFlag;
        } else {
            pmesh->flags[i] = 0;
        }
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // World units, unlike the cell counts given to Recast above.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    // Recast has already taken the border off these bounds, so they are those of the tile proper
    // and meet its neighbours edge to edge.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        *error = "packing the tile for Detour failed";
        return false;
    }
    // Ownership of the block passes to the caller here.
    out->data = data;
    out->size = size;
    return true;
}

}  // namespace ss
