/*
 * Packs meshes into one vertex and one index array in memory, and mirrors both in GL buffers. Get
 * appends a mesh it has not seen to the arrays and sends just that tail, while the arrays let a
 * grown or repacked buffer be filled again without asking the meshes. UploadInstances fills a
 * stream before BindInstances aims the shared vertex array at it for a draw. EndFrame ages the
 * entries that Get stamps and may move every range, so a Range must not be kept past it.
 */
#include "platform/gl/GlMeshCache.h"

#include "platform/Mesh.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/MeshBatch.h"

namespace {

// GL takes buffer offsets disguised as pointers.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes)); }

// Instance attributes start at this location: 3 model rows, 3 normal rows, the colour.
constexpr unsigned kFirstInstanceAttribute = 3;
// Each is read as four floats, so together they take locations 3 to 9.
constexpr unsigned kInstanceAttributes = 7;

// Makes `buffer` (bound to `target`) hold `bytes` at `data` from `offset` on, growing it by half
// again when it is too small (then all of `all`, `allBytes`, is sent).
void Send(GLenum target, std::size_t& capacity, std::size_t offset, std::size_t bytes, const void* data,
          const void* all, std::size_t allBytes) {
    // A new store loses the old contents, so the earlier meshes must go up again with the new one.
    // With a capacity of 1500 bytes, 1600 needed bytes give a store of 2400.
    if (allBytes > capacity) {
        capacity = allBytes + allBytes / 2;
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STATIC_DRAW);
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(allBytes), all);
        return;
    }
    if (bytes > 0) glBufferSubData(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

GlMeshCache::~GlMeshCache() { Release(); }

void GlMeshCache::Create() {
    // Frees what an earlier Create made and zeroes the capacities, so the first Send allocates a
    // store.
    Release();
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glGenBuffers(kStreams, instanceBuffers);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // The vertex array itself remembers this binding; the array buffer is instead captured by each
    // glVertexAttribPointer call, so vertexBuffer must be bound before those below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, color)));
    // Divisor 1 steps these once per instance. Their pointers are left to BindInstances, since
    // they change with stream and first instance.
    for (unsigned i = 0; i < kInstanceAttributes; ++i) {
        glEnableVertexAttribArray(kFirstInstanceAttribute + i);
        glVertexAttribDivisor(kFirstInstanceAttribute + i, 1);
    }
    glBindVertexArray(0);
}

// Zeroed names make a second call, or one before Create, do nothing in GL.
void GlMeshCache::Release() {
    if (vao != 0) glDeleteVertexArrays(1, &vao);
    if (vertexBuffer != 0) glDeleteBuffers(1, &vertexBuffer);
    if (indexBuffer != 0) glDeleteBuffers(1, &indexBuffer);
    if (instanceBuffers[0] != 0) glDeleteBuffers(kStreams, instanceBuffers);
    vao = vertexBuffer = indexBuffer = 0;
    for (unsigned& b : instanceBuffers) b = 0;
    for (std::size_t& c : instanceCapacity) c = 0;
    vertexCapacity = indexCapacity = 0;
    vertices.clear();
    indices.clear();
    entries.clear();
}

// Fills only the arrays in memory; the caller sends them. Normals or colours whose count differs
// from the positions' are replaced by a default for the whole mesh.
void GlMeshCache::Append(Entry& entry) {
    const Mesh& mesh = *entry.mesh;
    const std::size_t count = mesh.positions.size();
    const bool hasNormals = mesh.normals.size() == count;
    const bool tinted = mesh.colors.size() == count;
    entry.firstVertex = vertices.size();
    entry.vertexCount = count;
    for (std::size_t i = 0; i < count; ++i)
        vertices.push_back({mesh.positions[i], hasNormals ? mesh.normals[i] : Vec3(0.f, 0.f, -1.f),
                            tinted ? mesh.colors[i] : Color(1.f)});
    entry.range.firstIndex = indices.size();
    // With 100 vertices already stored, triangle 0, 1, 2 is kept as 100, 101, 102.
    const auto base = static_cast<std::uint32_t>(entry.firstVertex);
    // A triangle with an index outside the mesh is left out whole.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (a >= count || b >= count || c >= count) continue;
        indices.insert(indices.end(), {base + a, base + b, base + c});
    }
    // Counted from what was stored, as skipped triangles make it smaller than the mesh's own
    // count.
    entry.range.indexCount = indices.size() - entry.range.firstIndex;
    ++uploads;
}

GlMeshCache::Range GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    const auto found = entries.find(mesh.get());
    if (found != entries.end()) {
        found->second.lastUsedFrame = frame;
        return found->second.range;
    }
    Entry& entry = entries[mesh.get()];
    entry.mesh = mesh;
    entry.lastUsedFrame = frame;
    Append(entry);
    // The element buffer target belongs to the bound vertex array, so without this the indices
    // would go to another one's buffer.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    Send(GL_ARRAY_BUFFER, vertexCapacity, entry.firstVertex * sizeof(Vertex), entry.vertexCount * sizeof(Vertex),
         vertices.data() + entry.firstVertex, vertices.data(), vertices.size() * sizeof(Vertex));
    Send(GL_ELEMENT_ARRAY_BUFFER, indexCapacity, entry.range.firstIndex * sizeof(std::uint32_t),
         entry.range.indexCount * sizeof(std::uint32_t), indices.data() + entry.range.firstIndex, indices.data(),
         indices.size() * sizeof(std::uint32_t));
    return entry.range;
}

void GlMeshCache::UploadInstances(int stream, const std::vector<MeshInstance>& instances) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffers[stream]);
    const std::size_t bytes = instances.size() * sizeof(MeshInstance);
    std::size_t& capacity = instanceCapacity[stream];
    // Capacity only grows here, so the store keeps its size while the instance count wavers below
    // it.
    if (bytes > capacity) capacity = bytes + bytes / 2;
    // A fresh store each frame, so the driver never waits for the frame before.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

// The streams share one set of attribute pointers, so the last call wins: bind again before
// drawing from another stream or start.
void GlMeshCache::BindInstances(int stream, std::size_t firstInstance) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffers[stream]);
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    const std::size_t base = firstInstance * sizeof(MeshInstance);
    for (unsigned i = 0; i < kInstanceAttributes; ++i)
        glVertexAttribPointer(kFirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + i * sizeof(Vec4)));
}

void GlMeshCache::EndFrame() {
    ++frame;
    bool dropped = false;
    for (auto it = entries.begin(); it != entries.end();) {
        // A mesh last used in frame 100 stays at frame 700 and goes at 701.
        if (frame - it->second.lastUsedFrame > kKeepFrames) {
            it = entries.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    if (dropped) Repack();
}

void GlMeshCache::Repack() {
    vertices.clear();
    indices.clear();
    for (auto& [key, entry] : entries) Append(entry);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // Zero forces Send to allocate anew and send everything, which also shrinks the store. With no
    // meshes left, Send does nothing.
    vertexCapacity = 0;
    indexCapacity = 0;
    Send(GL_ARRAY_BUFFER, vertexCapacity, 0, 0, nullptr, vertices.data(), vertices.size() * sizeof(Vertex));
    Send(GL_ELEMENT_ARRAY_BUFFER, indexCapacity, 0, 0, nullptr, indices.data(), indices.size() * sizeof(std::uint32_t));
    glBindVertexArray(0);
}
