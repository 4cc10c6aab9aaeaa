#pragma once
// GlMeshCache: the meshes the renderer draws, kept on the GPU: one vertex buffer and one index
// buffer hold every mesh seen, each sent once when it first shows, and one vertex array reads
// them together with a stream of per-instance data (MeshInstance, refilled each frame). Meshes are
// immutable once shared, so a mesh is known by its address; the cache holds a reference to each
// mesh it keeps, so no other mesh can take that address while it is cached. A mesh not drawn for
// kKeepFrames frames is dropped, and the buffers are then packed again.
//
// GLES 3.0 has no base vertex, so each mesh's indices are stored already offset to where its
// vertices lie in the shared buffer. Create and destroy it with a current context.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"

struct Mesh;
struct MeshInstance;

class GlMeshCache {
public:
    static constexpr std::int64_t kKeepFrames = 600;
    // Instance streams: 0 opaque, 1 blended, 2 the shadow pass's casters.
    static constexpr int kStreams = 3;

    // Where a mesh's indices lie in the index buffer.
    struct Range {
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    void Create();
    void Release();

    // The mesh's range, sending it to the GPU first if it is new.
    Range Get(const std::shared_ptr<const Mesh>& mesh);
    // Sends the frame's instances (one of kStreams) and leaves the vertex array bound.
    void UploadInstances(int stream, const std::vector<MeshInstance>& instances);
    // Binds the vertex array with the instance attributes of `stream` starting at `firstInstance`.
    void BindInstances(int stream, std::size_t firstInstance);
    // Drops the meshes not drawn for a while; call once per drawn frame.
    void EndFrame();

    std::size_t CachedMeshes() const { return entries.size(); }
    // How many times a mesh's vertices were sent (tests use it to see the cache work).
    int Uploads() const { return uploads; }

private:
    struct Vertex {
        Vec3 position;
        Vec3 normal;
        Color color;
    };
    struct Entry {
        std::shared_ptr<const Mesh> mesh;
        std::size_t firstVertex = 0;
        std::size_t vertexCount = 0;
        Range range;
        std::int64_t lastUsedFrame = 0;
    };
    void Append(Entry& entry);
    void Repack();

    unsigned vao = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    unsigned instanceBuffers[kStreams] = {};
    std::size_t instanceCapacity[kStreams] = {};
    std::size_t vertexCapacity = 0;
    std::size_t indexCapacity = 0;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::unordered_map<const Mesh*, Entry> entries;
    std::int64_t frame = 0;
    int uploads = 0;
};
