/*
 * Create describes the vertex layout once, Upload refills the buffers, and Bind alone is enough to
 * draw the same data again. Both capacities count bytes and only grow until Release zeroes them.
 * An ibo of 0 marks a stream without indices.
 */
#include "platform/gl/GlStream.h"

#include "platform/gl/GlApi.h"

GlStream::~GlStream() { Release(); }

void GlStream::Create(std::size_t strideBytes, std::initializer_list<Attribute> attributes, bool indexed) {
    Release();
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (indexed) {
        glGenBuffers(1, &ibo);
        // The vertex array bound above records this binding, which is why Upload reaches the index
        // buffer without binding it again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    }
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        // GL takes buffer offsets disguised as pointers.
        const auto offset = static_cast<std::uintptr_t>(a.offsetFloats * sizeof(float));
        glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(strideBytes),
                              reinterpret_cast<const void*>(offset));
    }
    glBindVertexArray(0);
}

void GlStream::Release() {
    if (ibo != 0) glDeleteBuffers(1, &ibo);
    if (vbo != 0) glDeleteBuffers(1, &vbo);
    if (vao != 0) glDeleteVertexArrays(1, &vao);
    // Zeroed names let Release run again, from Create or the destructor, without deleting anything
    // twice.
    vao = vbo = ibo = 0;
    vertexCapacity = indexCapacity = 0;
}

void GlStream::Upload(const void* vertices, std::size_t vertexBytes, const std::uint32_t* indices,
                      std::size_t indexCount) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Growth adds half as much again: 1000 bytes reserve 1500, so a later 1400 fits without
    // growing.
    if (vertexBytes > vertexCapacity) vertexCapacity = vertexBytes + vertexBytes / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity), nullptr, GL_STREAM_DRAW);
    if (vertexBytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices);
    // With null indices the index buffer keeps its earlier contents.
    if (ibo != 0 && indices != nullptr) {
        const std::size_t bytes = indexCount * sizeof(std::uint32_t);
        if (bytes > indexCapacity) indexCapacity = bytes + bytes / 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity), nullptr, GL_STREAM_DRAW);
        if (bytes > 0) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), indices);
    }
}

void GlStream::Bind() const { glBindVertexArray(vao); }
