/*
 * Converts a baked mesh to and from a flat byte buffer, and moves that buffer to and from disk.
 * Encoding leaves room for a fixed header, appends the grid, the bake settings and the tiles, then
 * fills the header in once size and checksum are known. Decoding works from the outside in:
 * header, checksum, grid limits, then each tile is checked before Detour gets a copy of it. The
 * write order in Encode and the read order in Decode must match field for field, so a change to
 * one needs the same change in the other and a new kVersion.
 */
#include "engine/nav/nav_mesh_file.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/nav/nav_checksum.h"

namespace ss {

static_assert(std::endian::native == std::endian::little,
              "nav mesh files and Detour tile data are stored little-endian");

namespace {

constexpr char kMagic[4] = {'S', 'S', 'N', 'M'};

// Appends the raw bytes of a value to a buffer it does not own. The static type of the argument
// sets the width on disk, so integers are cast to a fixed-size type by the caller.
class Writer {
  public:
    explicit Writer(std::vector<unsigned char>& out) : out_(out) {}
    template <typename T>
    void Put(T value) {
        const auto* p = reinterpret_cast<const unsigned char*>(&value);
        out_.insert(out_.end(), p, p + sizeof(T));
    }
    void PutBytes(const unsigned char* p, size_t n) { out_.insert(out_.end(), p, p + n); }

  private:
    std::vector<unsigned char>& out_;
};

// A cursor over bytes it does not own. A read that does not fit fails without moving the cursor,
// so remaining() can still be quoted in the error message.
class Reader {
  public:
    Reader(const unsigned char* p, size_t n) : p_(p), end_(p + n) {}
    template <typename T>
    bool Get(T* value) {
        if (remaining() < sizeof(T)) return false;
        std::memcpy(value, p_, sizeof(T));
        p_ += sizeof(T);
        return true;
    }
    const unsigned char* Take(size_t n) {
        if (remaining() < n) return nullptr;
        const unsigned char* at = p_;
        p_ += n;
        return at;
    }
    size_t remaining() const { return static_cast<size_t>(end_ - p_); }

  private:
    const unsigned char* p_;
    const unsigned char* end_;
};

// The size Detour will lay the tile's arrays out over (dtNavMesh::addTile's
// own arithmetic); anything else means it would read past the data.
size_t ExpectedTileSize(const dtMeshHeader& h) {
    // Each array is rounded up to a multiple of 4, so 10 bytes take 12. The cast to int relies on
    // the counts having been bounded first: 2^24 polygons of 32 bytes come to 2^29, which still
    // fits.
    auto a = [](size_t n) { return static_cast<size_t>(dtAlign4(static_cast<int>(n))); };
    return a(sizeof(dtMeshHeader)) + a(sizeof(float) * 3 * h.vertCount) +
           a(sizeof(dtPoly) * h.polyCount) + a(sizeof(dtLink) * h.maxLinkCount) +
           a(sizeof(dtPolyDetail) * h.detailMeshCount) + a(sizeof(float) * 3 * h.detailVertCount) +
           a(4 * h.detailTriCount) + a(sizeof(dtBVNode) * h.bvNodeCount) +
           a(sizeof(dtOffMeshConnection) * h.offMeshConCount);
}

// Empty when the tile's header agrees with its size and its polygons point
// inside the tile; else what is wrong.
std::string CheckTile(const unsigned char* data, size_t size, int maxPolys) {
    if (size < sizeof(dtMeshHeader)) {
        return std::to_string(size) + " bytes, shorter than a tile header";
    }
    dtMeshHeader h;
    // Copied out rather than cast, since the tile's position in the file buffer promises no
    // alignment for Detour's structs.
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC) return "not Detour tile data (bad tile magic)";
    if (h.version != DT_NAVMESH_VERSION) {
        return "Detour tile version " + std::to_string(h.version) + ", this build reads " +
               std::to_string(DT_NAVMESH_VERSION);
    }
    // Each count is bounded well below what could overflow the size sum.
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // Must run before the size is computed: a negative count would turn into a huge size_t in the
    // multiplications.
    for (int c : counts) {
        if (c < 0 || c > (1 << 24)) return "a tile count is out of range";
    }
    if (h.polyCount > maxPolys) {
        return std::to_string(h.polyCount) + " polygons, more than the mesh allows (" +
               std::to_string(maxPolys) + ")";
    }
    if (h.offMeshConCount > 0 && (h.offMeshBase < 0 || h.offMeshBase > h.polyCount)) {
        return "off-mesh links start outside the polygons";
    }
    const size_t expected = ExpectedTileSize(h);
    // Once the sizes agree, the array offsets computed below from the same counts lie inside the
    // data; the loops that follow depend on it.
    if (expected != size) {
        return std::to_string(size) + " bytes where its header needs " + std::to_string(expected);
    }
    // dtMeshHeader, the vertices, then the polygons: all 4-byte aligned.
    const size_t polysAt =
        dtAlign4(sizeof(dtMeshHeader)) + dtAlign4(sizeof(float) * 3 * h.vertCount);
    const size_t detailAt = polysAt + dtAlign4(sizeof(dtPoly) * h.polyCount) +
                            dtAlign4(sizeof(dtLink) * h.maxLinkCount);
    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly poly;
        std::memcpy(&poly, data + polysAt + sizeof(dtPoly) * i, sizeof poly);
        if (poly.vertCount > DT_VERTS_PER_POLYGON) return "a polygon has too many corners";
        for (int j = 0; j < poly.vertCount; ++j) {
            if (poly.verts[j] >= h.vertCount) return "a polygon uses a vertex outside the tile";
            const unsigned short nei = poly.neis[j];
            // A neighbour is stored as its index plus one, 0 means none, and DT_EXT_LINK marks an
            // edge on the tile's border instead of a polygon. With 10 polygons, a value of 10
            // means polygon 9 and 11 is refused.
            if (nei != 0 && !(nei & DT_EXT_LINK) && nei - 1 >= h.polyCount) {
                return "a polygon has a neighbour outside the tile";
            }
        }
    }
    for (int i = 0; i < h.detailMeshCount; ++i) {
        dtPolyDetail pd;
        std::memcpy(&pd, data + detailAt + sizeof(dtPolyDetail) * i, sizeof pd);
        // Added in 64 bits because the bases are 32-bit unsigned: 4294967295 + 2 would otherwise
        // wrap to 1 and pass the test.
        if (static_cast<long long>(pd.vertBase) + pd.vertCount > h.detailVertCount ||
            static_cast<long long>(pd.triBase) + pd.triCount > h.detailTriCount) {
            return "a detail mesh reaches outside the tile";
        }
    }
    return {};
}

}  // namespace

std::vector<unsigned char> NavMeshFile::Encode(const NavMesh& mesh) {
    const dtNavMesh& dt = mesh.detour();
    const dtNavMeshParams* params = dt.getParams();
    const NavMeshInfo& info = mesh.info();

    // Starts with the header's 16 bytes reserved; they are filled in at the end, when the payload
    // they describe is complete.
    std::vector<unsigned char> out(kHeaderSize);
    Writer w(out);
    for (float f : params->orig) w.Put(f);
    w.Put(params->tileWidth);
    w.Put(params->tileHeight);
    w.Put(static_cast<int32_t>(params->maxTiles));
    w.Put(static_cast<int32_t>(params->maxPolys));
    w.Put(info.cellSize);
    w.Put(info.cellHeight);
    w.Put(info.agentRadius);
    w.Put(info.agentHeight);
    w.Put(info.agentMaxClimb);
    for (int k = 0; k < 3; ++k) w.Put(info.boundsMin[k]);
    for (int k = 0; k < 3; ++k) w.Put(info.boundsMax[k]);
    // Goes ahead of the tile records because Decode uses it as its loop count. For a mesh with no
    // tiles the payload ends here at 76 bytes, which makes a 92-byte file.
    w.Put(static_cast<uint32_t>(mesh.tileCount()));
    for (int i = 0; i < dt.getMaxTiles(); ++i) {
        const dtMeshTile* tile = dt.getTile(i);
        if (!tile || !tile->header || !tile->dataSize) continue;
        w.Put(static_cast<uint32_t>(tile->dataSize));
        // This is the live tile memory, links included; Detour builds the links afresh when the
        // tile is added to a mesh again.
        w.PutBytes(tile->data, static_cast<size_t>(tile->dataSize));
    }

    const uint32_t payload = static_cast<uint32_t>(out.size() - kHeaderSize);
    const uint32_t crc = NavChecksum(out.data() + kHeaderSize, payload);
    std::memcpy(out.data(), kMagic, 4);
    std::memcpy(out.data() + 4, &kVersion, 4);
    std::memcpy(out.data() + 8, &payload, 4);
    std::memcpy(out.data() + 12, &crc, 4);
    return out;
}

NavMeshResult NavMeshFile::Decode(const unsigned char* data, size_t size, const std::string& name) {
    NavMeshResult result;
    // Dropping the mesh also frees the tiles added so far, so a failure on a late tile never hands
    // back a partial mesh.
    auto fail = [&](const std::string& what) {
        result.error = "nav mesh file '" + name + "': " + what;
        result.mesh.reset();
        return std::move(result);
    };
    // Comes first because the header reads and the unsigned subtraction of kHeaderSize below both
    // need at least that many bytes.
    if (size < kHeaderSize) {
        return fail("too short for a navigation mesh file (" + std::to_string(size) + " bytes)");
    }
    if (std::memcmp(data, kMagic, 4) != 0) return fail("not a navigation mesh file (bad magic)");
    uint32_t version, payload, crc;
    std::memcpy(&version, data + 4, 4);
    std::memcpy(&payload, data + 8, 4);
    std::memcpy(&crc, data + 12, 4);
    // Tested ahead of size and checksum, so that a file in another format is reported as such and
    // not as damaged.
    if (version != kVersion) {
        return fail("format version " + std::to_string(version) + ", this build reads " +
                    std::to_string(kVersion));
    }
    // This also keeps the checksum pass inside the buffer. A 92-byte file has to announce exactly
    // 76 bytes.
    if (payload != size - kHeaderSize) {
        return fail("truncated or padded: the header promises " + std::to_string(payload) +
                    " bytes of data, the file has " + std::to_string(size - kHeaderSize));
    }
    if (NavChecksum(data + kHeaderSize, payload) != crc) {
        return fail("checksum mismatch, the file is damaged");
    }

    Reader r(data + kHeaderSize, payload);
    dtNavMeshParams params{};
    int32_t maxTiles = 0, maxPolys = 0;
    NavMeshInfo info;
    uint32_t tileCount = 0;
    // The && chain reads the fields from left to right in the order Encode wrote them, and stops
    // at the first one that does not fit.
    bool ok = r.Get(&params.orig[0]) && r.Get(&params.orig[1]) && r.Get(&params.orig[2]) &&
              r.Get(&params.tileWidth) && r.Get(&params.tileHeight) && r.Get(&maxTiles) &&
              r.Get(&maxPolys) && r.Get(&info.cellSize) && r.Get(&info.cellHeight) &&
              r.Get(&info.agentRadius) && r.Get(&info.agentHeight) && r.Get(&info.agentMaxClimb);
    for (int k = 0; ok && k < 3; ++k) ok = r.Get(&info.boundsMin[k]);
    for (int k = 0; ok && k < 3; ++k) ok = r.Get(&info.boundsMax[k]);
    ok = ok && r.Get(&tileCount);
    if (!ok) return fail("the mesh description is cut short");
    for (float f :
         {params.orig[0], params.orig[1], params.orig[2], params.tileWidth, params.tileHeight}) {
        if (!std::isfinite(f)) return fail("the mesh grid has a non-finite value");
    }
    if (params.tileWidth <= 0 || params.tileHeight <= 0)
        return fail("the tile size is not positive");
    // A 32-bit polygon reference has at most 22 bits for tile and polygon together, so neither
    // limit can exceed 2^22 alone; init judges the two combined. The lower bound also makes the
    // unsigned cast of maxTiles below valid.
    if (maxTiles < 1 || maxTiles > (1 << 22) || maxPolys < 1 || maxPolys > (1 << 22)) {
        return fail("the tile or polygon limit is out of range");
    }
    if (tileCount > static_cast<uint32_t>(maxTiles)) {
        return fail(std::to_string(tileCount) + " tiles, more than its limit of " +
                    std::to_string(maxTiles));
    }
    params.maxTiles = maxTiles;
    params.maxPolys = maxPolys;

    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        dtFreeNavMesh(mesh);
        return fail("Detour refused the mesh grid (tile and polygon limits)");
    }
    result.mesh = std::make_unique<NavMesh>(mesh, info);

    for (uint32_t i = 0; i < tileCount; ++i) {
        const std::string which = "tile " + std::to_string(i) + ": ";
        uint32_t tileSize = 0;
        if (!r.Get(&tileSize)) return fail(which + "cut short before its size");
        const unsigned char* bytes = r.Take(tileSize);
        if (!bytes) {
            return fail(which + "cut short: " + std::to_string(tileSize) + " bytes announced, " +
                        std::to_string(r.remaining()) + " left");
        }
        if (std::string bad = CheckTile(bytes, tileSize, maxPolys); !bad.empty()) {
            return fail(which + bad);
        }
        // Detour reads the tile in place, so it needs its own aligned copy.
        auto* copy = static_cast<unsigned char*>(dtAlloc(tileSize, DT_ALLOC_PERM));
        if (!copy) return fail(which + "out of memory");
        std::memcpy(copy, bytes, tileSize);
        const dtStatus status =
            mesh->addTile(copy, static_cast<int>(tileSize), DT_TILE_FREE_DATA, 0, nullptr);
        // DT_TILE_FREE_DATA passes the copy to the mesh only when addTile succeeds; after a
        // failure it is still ours to free.
        if (dtStatusFailed(status)) {
            dtFree(copy);
            return fail(which + (dtStatusDetail(status, DT_ALREADY_OCCUPIED)
                                     ? "a second tile at the same place"
                                     : "Detour refused it"));
        }
    }
    // The payload must be used up exactly: a tile count lower than the number of records shows up
    // here.
    if (r.remaining() != 0) {
        return fail(std::to_string(r.remaining()) + " unexpected bytes after the last tile");
    }
    return result;
}

std::string NavMeshFile::Save(const NavMesh& mesh, const std::string& path) {
    const std::vector<unsigned char> bytes = Encode(mesh);
    // Placed next to the target, so the rename stays within one directory and does not have to
    // cross file systems.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return "nav mesh file '" + path + "': cannot open '" + temp + "' for writing";
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Written bytes may still sit in the stream's buffer, so an error such as a full disk may
        // show only after the flush.
        out.flush();
        if (!out) {
            // Closed before the removal because Windows does not delete a file that is still open
            // this way.
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return "nav mesh file '" + path + "': writing failed";
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return "nav mesh file '" + path + "': cannot replace it: " + ec.message();
    }
    return {};
}

NavMeshResult NavMeshFile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        NavMeshResult result;
        result.error = "nav mesh file '" + path + "': cannot open it";
        return result;
    }
    // The file was opened at its end, so the position is its size. A failed tellg gives -1, which
    // becomes an empty buffer that Decode refuses as too short, just like an empty file.
    const std::streamsize size = in.tellg();
    std::vector<unsigned char> bytes(static_cast<size_t>(std::max<std::streamsize>(size, 0)));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        NavMeshResult result;
        result.error = "nav mesh file '" + path + "': reading failed";
        return result;
    }
    return Decode(bytes.data(), bytes.size(), path);
}

}  // namespace ss
