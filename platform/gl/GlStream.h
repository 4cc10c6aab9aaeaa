#pragma once
// GlStream: a vertex array whose vertex (and optional index) buffer is refilled every frame, for
// geometry that the renderer merges on the CPU. The buffers grow to the largest frame seen and are
// orphaned before each upload so the driver never waits for the previous frame. It owns its GL
// objects; create and destroy it with a current context.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

class GlStream {
public:
    // One float attribute of the vertex: its location, its float count and its float offset.
    struct Attribute {
        unsigned location;
        int components;
        std::size_t offsetFloats;
    };

    GlStream() = default;
    ~GlStream();
    GlStream(const GlStream&) = delete;
    GlStream& operator=(const GlStream&) = delete;

    void Create(std::size_t strideBytes, std::initializer_list<Attribute> attributes, bool indexed);
    void Release();

    // Uploads the vertices (and indices when indexed) and leaves the vertex array bound.
    void Upload(const void* vertices, std::size_t vertexBytes, const std::uint32_t* indices = nullptr,
                std::size_t indexCount = 0);
    // Binds the vertex array (to draw what was uploaded last).
    void Bind() const;

private:
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned ibo = 0;
    std::size_t vertexCapacity = 0;
    std::size_t indexCapacity = 0;
};
