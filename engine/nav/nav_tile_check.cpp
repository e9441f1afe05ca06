#include "engine/nav/nav_tile_check.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <climits>
#include <cmath>
#include <cstring>

namespace ss {
namespace {

// Pointers into the tile at the offsets dtNavMesh::addTile lays it out at.
struct TileView {
    const dtMeshHeader* header = nullptr;
    const float* verts = nullptr;
    const dtPoly* polys = nullptr;
    const dtPolyDetail* detailMeshes = nullptr;
    const float* detailVerts = nullptr;
    const unsigned char* detailTris = nullptr;
    const dtBVNode* bvTree = nullptr;
    const dtOffMeshConnection* offMeshCons = nullptr;
};

size_t Aligned(size_t n) {
    return (n + 3) & ~size_t{3};
}

// Byte offsets of the tile's arrays, in dtNavMesh::addTile's order.
struct TileLayout {
    size_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMeshCons, end;
};

TileLayout LayOut(const dtMeshHeader& h) {
    TileLayout l{};
    size_t at = Aligned(sizeof(dtMeshHeader));
    auto take = [&](size_t bytes) {
        const size_t here = at;
        at += Aligned(bytes);
        return here;
    };
    l.verts = take(sizeof(float) * 3 * h.vertCount);
    l.polys = take(sizeof(dtPoly) * h.polyCount);
    l.links = take(sizeof(dtLink) * h.maxLinkCount);  // rebuilt by Detour: never read
    l.detailMeshes = take(sizeof(dtPolyDetail) * h.detailMeshCount);
    l.detailVerts = take(sizeof(float) * 3 * h.detailVertCount);
    l.detailTris = take(4 * static_cast<size_t>(h.detailTriCount));
    l.bvTree = take(sizeof(dtBVNode) * h.bvNodeCount);
    l.offMeshCons = take(sizeof(dtOffMeshConnection) * h.offMeshConCount);
    l.end = at;
    return l;
}

TileView View(const unsigned char* data, const TileLayout& l) {
    TileView v;
    v.header = reinterpret_cast<const dtMeshHeader*>(data);
    v.verts = reinterpret_cast<const float*>(data + l.verts);
    v.polys = reinterpret_cast<const dtPoly*>(data + l.polys);
    v.detailMeshes = reinterpret_cast<const dtPolyDetail*>(data + l.detailMeshes);
    v.detailVerts = reinterpret_cast<const float*>(data + l.detailVerts);
    v.detailTris = data + l.detailTris;
    v.bvTree = reinterpret_cast<const dtBVNode*>(data + l.bvTree);
    v.offMeshCons = reinterpret_cast<const dtOffMeshConnection*>(data + l.offMeshCons);
    return v;
}

bool Coordinate(float v) {
    return std::isfinite(v) && std::fabs(v) <= kNavMaxCoordinate;
}

bool Coordinates(const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!Coordinate(v[i])) return false;
    return true;
}

std::string Numbered(const char* what, long long i, const std::string& fault) {
    return std::string(what) + " " + std::to_string(i) + ": " + fault;
}

std::string CheckHeader(const dtMeshHeader& h, size_t size, const NavTileLimits& limits) {
    if (h.magic != DT_NAVMESH_MAGIC) return "not Detour tile data (bad tile magic)";
    if (h.version != DT_NAVMESH_VERSION) {
        return "Detour tile version " + std::to_string(h.version) + ", this build reads " +
               std::to_string(DT_NAVMESH_VERSION);
    }
    // Each count is bounded well below what could overflow the size sum.
    const int counts[] = {h.polyCount,       h.vertCount,       h.maxLinkCount,
                          h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                          h.bvNodeCount,     h.offMeshConCount, h.offMeshBase};
    for (int c : counts) {
        if (c < 0 || c > (1 << 24)) return "a tile count is out of range";
    }
    const size_t expected = LayOut(h).end;
    if (expected != size) {
        return std::to_string(size) + " bytes where its header needs " + std::to_string(expected);
    }
    if (h.polyCount > limits.maxPolys) {
        return std::to_string(h.polyCount) + " polygons, more than the mesh allows (" +
               std::to_string(limits.maxPolys) + ")";
    }
    // Detour's builder writes the ground polygons first, then one polygon per
    // off-mesh link; every ground polygon has a detail mesh.
    if (h.offMeshBase < 1 || h.offMeshBase + h.offMeshConCount != h.polyCount) {
        return "the polygon counts disagree (" + std::to_string(h.polyCount) + " polygons, " +
               std::to_string(h.offMeshBase) + " on the ground, " +
               std::to_string(h.offMeshConCount) + " off-mesh links)";
    }
    if (h.detailMeshCount != h.offMeshBase) {
        return std::to_string(h.detailMeshCount) + " detail meshes for " +
               std::to_string(h.offMeshBase) + " ground polygons";
    }
    if (h.vertCount < 3 || h.vertCount > 0xffff) return "the vertex count is out of range";
    // Detour threads its link free list through links[maxLinkCount - 1].
    if (h.maxLinkCount < 1) return "no room for links";
    if (h.x < -kNavMaxTileCoordinate || h.x > kNavMaxTileCoordinate ||
        h.y < -kNavMaxTileCoordinate || h.y > kNavMaxTileCoordinate || h.layer < 0 ||
        h.layer > 255) {
        return "grid position (" + std::to_string(h.x) + ", " + std::to_string(h.y) + ", layer " +
               std::to_string(h.layer) + ") is out of range";
    }
    if (!Coordinates(h.bmin, 3) || !Coordinates(h.bmax, 3)) return "bounds out of range";
    for (int k = 0; k < 3; ++k)
        if (h.bmin[k] > h.bmax[k]) return "bounds inside out";
    for (float f : {h.walkableHeight, h.walkableRadius, h.walkableClimb}) {
        if (!(f >= 0.0f && f <= kNavMaxCoordinate)) return "agent size out of range";
    }
    // Queries quantise a box inside the bounds to 16 bits with this factor.
    if (!(h.bvQuantFactor > 0.0f) || !std::isfinite(h.bvQuantFactor))
        return "bad quantisation factor";
    for (int k = 0; k < 3; ++k) {
        if (!(static_cast<double>(h.bvQuantFactor) * (h.bmax[k] - h.bmin[k]) + 1.0 < 65535.0))
            return "the quantisation factor does not fit the bounds in 16 bits";
    }
    return {};
}

std::string CheckPolys(const TileView& t) {
    const dtMeshHeader& h = *t.header;
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& p = t.polys[i];
        const bool ground = i < h.offMeshBase;
        if (p.getType() != (ground ? DT_POLYTYPE_GROUND : DT_POLYTYPE_OFFMESH_CONNECTION))
            return Numbered("polygon", i, "of the wrong kind for its place");
        if (ground ? (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON) : p.vertCount != 2)
            return Numbered("polygon", i, "has " + std::to_string(p.vertCount) + " corners");
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= h.vertCount)
                return Numbered("polygon", i, "uses a vertex outside the tile");
            if (!ground) continue;
            const unsigned short nei = p.neis[j];
            if (nei & DT_EXT_LINK) {
                if ((nei & ~DT_EXT_LINK) > 7) return Numbered("polygon", i, "bad portal side");
            } else if (nei != 0 && nei - 1 >= h.offMeshBase) {
                return Numbered("polygon", i, "has a neighbour outside the tile");
            }
        }
    }
    return {};
}

// Detour walks from polygon to polygon across shared edges with no step
// limit (its ray casts, for one), trusting that each step leaves the
// polygon behind: a polygon that is its own neighbour, a neighbour that does
// not share the edge back, or a folded or inside-out polygon sends it round
// in a circle for ever. So ground polygons must be convex, all wound the same
// way, and every inner edge must be the same edge, reversed, of a neighbour
// that names this polygon back; the baker makes nothing else.
double Cross(const float* a, const float* b, const float* c) {
    return (static_cast<double>(b[0]) - a[0]) * (static_cast<double>(c[2]) - b[2]) -
           (static_cast<double>(b[2]) - a[2]) * (static_cast<double>(c[0]) - b[0]);
}

std::string CheckShapes(const TileView& t) {
    const dtMeshHeader& h = *t.header;
    int winding = 0;
    for (int i = 0; i < h.offMeshBase; ++i) {
        const dtPoly& p = t.polys[i];
        const int n = p.vertCount;
        auto at = [&](int k) { return &t.verts[3 * static_cast<size_t>(p.verts[k % n])]; };
        double area = 0;
        for (int k = 0; k < n; ++k) area += Cross(at(0), at(k + 1), at(k + 2));
        const int sign = area > 0 ? 1 : area < 0 ? -1 : 0;
        if (sign == 0) return Numbered("polygon", i, "has no area");
        if (winding == 0) winding = sign;
        if (sign != winding) return Numbered("polygon", i, "is wound the other way");
        for (int k = 0; k < n; ++k) {
            const float* a = at(k);
            const float* b = at(k + 1);
            const float* c = at(k + 2);
            const double c1 = Cross(a, b, c);
            // Straight runs are allowed; turns against the winding are not.
            const double ab = std::hypot(b[0] - a[0], b[2] - a[2]);
            const double bc = std::hypot(c[0] - b[0], c[2] - b[2]);
            if (c1 * sign < -1e-4 * ab * bc) return Numbered("polygon", i, "is not convex");
        }
        for (int k = 0; k < n; ++k) {
            const unsigned short nei = p.neis[k];
            if (nei == 0 || (nei & DT_EXT_LINK)) continue;
            const int j = nei - 1;
            if (j == i) return Numbered("polygon", i, "is its own neighbour");
            const dtPoly& q = t.polys[j];
            const unsigned short va = p.verts[k], vb = p.verts[(k + 1) % n];
            bool back = false;
            for (int m = 0; m < q.vertCount && !back; ++m)
                back =
                    q.verts[m] == vb && q.verts[(m + 1) % q.vertCount] == va && q.neis[m] == i + 1;
            if (!back)
                return Numbered("polygon", i,
                                "names polygon " + std::to_string(j) +
                                    " as a neighbour that does not share the edge back");
        }
    }
    return {};
}

std::string CheckDetail(const TileView& t) {
    const dtMeshHeader& h = *t.header;
    for (int i = 0; i < h.detailMeshCount; ++i) {
        const dtPolyDetail& d = t.detailMeshes[i];
        if (static_cast<long long>(d.vertBase) + d.vertCount > h.detailVertCount ||
            static_cast<long long>(d.triBase) + d.triCount > h.detailTriCount) {
            return Numbered("detail mesh", i, "reaches outside the tile");
        }
        // Height queries fall back to the nearest detail edge, which needs one.
        if (d.triCount == 0) return Numbered("detail mesh", i, "has no triangles");
        const int corners = t.polys[i].vertCount + d.vertCount;
        // A point beside the polygon snaps to the nearest of its outline's
        // edges, found among the triangle edges flagged as outline; a mesh
        // with none leaves Detour nothing to snap to.
        constexpr unsigned char kAnyOutline = DT_DETAIL_EDGE_BOUNDARY |
                                              (DT_DETAIL_EDGE_BOUNDARY << 2) |
                                              (DT_DETAIL_EDGE_BOUNDARY << 4);
        bool outline = false;
        for (int k = 0; k < d.triCount; ++k) {
            const unsigned char* tri = t.detailTris + 4 * (static_cast<size_t>(d.triBase) + k);
            if (tri[0] >= corners || tri[1] >= corners || tri[2] >= corners)
                return Numbered("detail mesh", i, "has a triangle corner outside it");
            outline = outline || (tri[3] & kAnyOutline) != 0;
        }
        if (!outline) return Numbered("detail mesh", i, "has no edge on its polygon's outline");
    }
    return {};
}

std::string CheckTree(const TileView& t) {
    const dtMeshHeader& h = *t.header;
    for (int n = 0; n < h.bvNodeCount; ++n) {
        const int i = t.bvTree[n].i;
        if (i >= 0) {
            if (i >= h.offMeshBase) return Numbered("search tree node", n, "names no polygon");
        } else if (i == INT_MIN || n + static_cast<long long>(-i) > h.bvNodeCount) {
            return Numbered("search tree node", n, "skips past the end of the tree");
        }
    }
    return {};
}

std::string CheckOffMesh(const TileView& t) {
    const dtMeshHeader& h = *t.header;
    for (int i = 0; i < h.offMeshConCount; ++i) {
        const dtOffMeshConnection& c = t.offMeshCons[i];
        if (c.poly != h.offMeshBase + i)
            return Numbered("off-mesh link", i, "names another polygon");
        if (!Coordinates(c.pos, 6) || !(c.rad >= 0.0f && c.rad <= kNavMaxCoordinate))
            return Numbered("off-mesh link", i, "has a place or radius out of range");
    }
    return {};
}

}  // namespace

std::string CheckNavTile(const unsigned char* data, size_t size, const NavTileLimits& limits) {
    if (size < sizeof(dtMeshHeader)) {
        return std::to_string(size) + " bytes, shorter than a tile header";
    }
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (std::string bad = CheckHeader(h, size, limits); !bad.empty()) return bad;
    const TileView t = View(data, LayOut(h));
    if (!Coordinates(t.verts, 3 * static_cast<size_t>(h.vertCount))) return "a vertex out of range";
    if (!Coordinates(t.detailVerts, 3 * static_cast<size_t>(h.detailVertCount)))
        return "a detail vertex out of range";
    for (auto check : {CheckPolys, CheckShapes, CheckDetail, CheckTree, CheckOffMesh}) {
        if (std::string bad = check(t); !bad.empty()) return bad;
    }
    return {};
}

}  // namespace ss
