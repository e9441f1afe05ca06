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

#include "engine/core/file_read.h"
#include "engine/nav/nav_checksum.h"
#include "engine/nav/nav_tile_check.h"

namespace ss {

static_assert(std::endian::native == std::endian::little,
              "nav mesh files and Detour tile data are stored little-endian");

namespace {

constexpr char kMagic[4] = {'S', 'S', 'N', 'M'};
// What the baker ever writes: at most 16384 tiles of a few metres to a few
// hundred metres across.
constexpr int kMaxTiles = 1 << 14;
constexpr float kMinTileSize = 0.1f;
constexpr float kMaxTileSize = 10000.0f;

class Writer {
  public:
    explicit Writer(std::vector<unsigned char>& out) : out_(out) {}
    template <typename T>
    void Put(T value) {
        const size_t at = out_.size();
        out_.resize(at + sizeof(T));
        std::memcpy(out_.data() + at, &value, sizeof(T));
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

unsigned int Bits(unsigned int n) {
    return dtIlog2(dtNextPow2(n));
}

// Empty when the mesh grid and the bake description are usable; else what
// is wrong.
std::string CheckGrid(const dtNavMeshParams& params, const NavMeshInfo& info) {
    for (float f : {params.orig[0], params.orig[1], params.orig[2]}) {
        if (!std::isfinite(f) || std::fabs(f) > kNavMaxCoordinate)
            return "the mesh grid's origin is out of range";
    }
    // Queries turn a position into a tile with (p - origin) / tile size; a
    // tiny tile would overflow that integer.
    for (float f : {params.tileWidth, params.tileHeight}) {
        if (!(f >= kMinTileSize && f <= kMaxTileSize)) return "the tile size is out of range";
    }
    if (params.maxTiles < 1 || params.maxTiles > kMaxTiles || params.maxPolys < 1 ||
        params.maxPolys > (1 << 22)) {
        return "the tile or polygon limit is out of range";
    }
    // A polygon id packs salt, tile and polygon bits into 32; Detour needs at
    // least 10 salt bits and would shift past 32 if the others took more.
    static_assert(sizeof(dtPolyRef) == 4, "the id bit check below is for 32-bit polygon ids");
    const unsigned int idBits = Bits(static_cast<unsigned int>(params.maxTiles)) +
                                Bits(static_cast<unsigned int>(params.maxPolys));
    if (idBits > 22) {
        return "tile and polygon limits need " + std::to_string(idBits) +
               " bits of a polygon id, more than 22";
    }
    const float sizes[] = {info.cellSize, info.cellHeight, info.agentRadius, info.agentHeight,
                           info.agentMaxClimb};
    for (float f : sizes) {
        if (!(f >= 0.0f && f <= kNavMaxCoordinate)) return "a bake setting is out of range";
    }
    for (int k = 0; k < 3; ++k) {
        if (!std::isfinite(info.boundsMin[k]) || !std::isfinite(info.boundsMax[k]) ||
            std::fabs(info.boundsMin[k]) > kNavMaxCoordinate ||
            std::fabs(info.boundsMax[k]) > kNavMaxCoordinate)
            return "the baked bounds are out of range";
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
    auto fail = [&](const std::string& what) {
        result.error = "nav mesh file '" + name + "': " + what;
        result.mesh.reset();
        return std::move(result);
    };
    if (size < kHeaderSize) {
        return fail("too short for a navigation mesh file (" + std::to_string(size) + " bytes)");
    }
    if (std::memcmp(data, kMagic, 4) != 0) return fail("not a navigation mesh file (bad magic)");
    uint32_t version, payload, crc;
    std::memcpy(&version, data + 4, 4);
    std::memcpy(&payload, data + 8, 4);
    std::memcpy(&crc, data + 12, 4);
    if (version != kVersion) {
        return fail("format version " + std::to_string(version) + ", this build reads " +
                    std::to_string(kVersion));
    }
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
    bool ok = r.Get(&params.orig[0]) && r.Get(&params.orig[1]) && r.Get(&params.orig[2]) &&
              r.Get(&params.tileWidth) && r.Get(&params.tileHeight) && r.Get(&maxTiles) &&
              r.Get(&maxPolys) && r.Get(&info.cellSize) && r.Get(&info.cellHeight) &&
              r.Get(&info.agentRadius) && r.Get(&info.agentHeight) && r.Get(&info.agentMaxClimb);
    for (int k = 0; ok && k < 3; ++k) ok = r.Get(&info.boundsMin[k]);
    for (int k = 0; ok && k < 3; ++k) ok = r.Get(&info.boundsMax[k]);
    ok = ok && r.Get(&tileCount);
    if (!ok) return fail("the mesh description is cut short");
    params.maxTiles = maxTiles;
    params.maxPolys = maxPolys;
    if (std::string bad = CheckGrid(params, info); !bad.empty()) return fail(bad);
    if (tileCount > static_cast<uint32_t>(maxTiles)) {
        return fail(std::to_string(tileCount) + " tiles, more than its limit of " +
                    std::to_string(maxTiles));
    }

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
        // Detour reads the tile in place, so it needs its own aligned copy;
        // the check reads the copy the same way.
        auto* copy = static_cast<unsigned char*>(dtAlloc(std::max(tileSize, 1u), DT_ALLOC_PERM));
        if (!copy) return fail(which + "out of memory");
        std::memcpy(copy, bytes, tileSize);
        if (std::string bad = CheckNavTile(copy, tileSize, {maxPolys}); !bad.empty()) {
            dtFree(copy);
            return fail(which + bad);
        }
        const dtStatus status =
            mesh->addTile(copy, static_cast<int>(tileSize), DT_TILE_FREE_DATA, 0, nullptr);
        if (dtStatusFailed(status)) {
            dtFree(copy);
            return fail(which + (dtStatusDetail(status, DT_ALREADY_OCCUPIED)
                                     ? "a second tile at the same place"
                                     : "Detour refused it"));
        }
    }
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
    std::string bytes, why;
    const file_read::Status read = file_read::ReadAll(path, kMaxFileBytes, bytes, why);
    if (read != file_read::Status::Ok) {
        // A missing file is the usual case of a level never baked.
        NavMeshResult result;
        result.error =
            "nav mesh file '" + path + "': " +
            (read == file_read::Status::Missing ? "cannot open it" : "cannot read it: " + why);
        return result;
    }
    return Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), path);
}

}  // namespace ss
