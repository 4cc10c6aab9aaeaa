#include "platform/gl/GlProgram.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <random>
#include <system_error>
#include <vector>

#include "platform/Log.h"
#include "platform/gl/GlApi.h"

namespace {

const char* Header(GlDialect dialect) {
    // GLES needs default precisions; desktop GLSL accepts and ignores the same lines.
    return dialect == GlDialect::Es300 ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                                       : "#version 330 core\n";
}

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

GLuint StartStage(GLenum stage, GlDialect dialect, const char* body) {
    const GLuint shader = glCreateShader(stage);
    const char* parts[] = {Header(dialect), body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    return shader;
}

// Empty when the stage compiled, else its name and the compiler's log.
std::string StageError(GLuint shader, const char* stageName) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok == GL_TRUE ? std::string() : std::string(stageName) + " shader: " + ShaderLog(shader);
}

std::string& CacheFolder() {
    static std::string folder;
    return folder;
}

#ifndef __EMSCRIPTEN__

// A kept binary: this tag, the two hashes of what it was linked from, the driver's format and the
// binary's length, then the binary.
constexpr char kTag[8] = {'c', 'a', 'k', 'e', 'p', 'r', 'g', '1'};
struct BinaryHeader {
    char tag[8];
    std::uint64_t hash;
    std::uint64_t check;
    std::uint32_t format;
    std::uint32_t length;
};
// Larger than any program of ours; a longer length says the file is not one of ours.
constexpr std::uint32_t kMaxBinaryBytes = 16u << 20;

// FNV-1a over every text that makes the binary: the driver's names and version (a binary is the
// driver's own) and the program's sources.
std::uint64_t Hash(std::uint64_t h, const char* text) {
    for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
        h ^= static_cast<unsigned char>(*c);
        h *= 0x100000001b3ull;
    }
    // A separator, so that "ab" + "c" and "a" + "bc" differ.
    h ^= 0xffu;
    return h * 0x100000001b3ull;
}

std::uint64_t HashAll(std::uint64_t seed, GlDialect dialect, const char* vertexBody, const char* fragmentBody) {
    std::uint64_t h = seed;
    for (const GLenum name : std::initializer_list<GLenum>{GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION})
        h = Hash(h, reinterpret_cast<const char*>(glGetString(name)));
    h = Hash(h, Header(dialect));
    h = Hash(h, vertexBody);
    return Hash(h, fragmentBody);
}

// Whether the current context can hand out and take back linked programs.
bool DriverKeepsBinaries(GlDialect dialect) {
    const bool api = dialect == GlDialect::Es300
                         ? epoxy_gl_version() >= 30
                         : epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary");
    if (!api) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

struct Kept {
    std::filesystem::path file;
    std::uint64_t hash = 0;
    std::uint64_t check = 0;
};

std::optional<Kept> KeptFile(GlDialect dialect, const char* vertexBody, const char* fragmentBody) {
    const std::string& folder = CacheFolder();
    if (folder.empty() || !DriverKeepsBinaries(dialect)) return std::nullopt;
    Kept kept;
    kept.hash = HashAll(0xcbf29ce484222325ull, dialect, vertexBody, fragmentBody);
    kept.check = HashAll(0x84222325cbf29ce4ull, dialect, vertexBody, fragmentBody);
    char name[40];
    std::snprintf(name, sizeof(name), "program-%016llx.bin", static_cast<unsigned long long>(kept.hash));
    kept.file = std::filesystem::path(folder) / name;
    return kept;
}

// The linked program in the kept file, or 0 (no file, not ours, or not taken by the driver).
GLuint LoadKept(const Kept& kept) {
    std::ifstream in(kept.file, std::ios::binary);
    if (!in) return 0;
    BinaryHeader header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof(header)) || std::memcmp(header.tag, kTag, sizeof(kTag)) != 0 ||
        header.hash != kept.hash || header.check != kept.check || header.length == 0 || header.length > kMaxBinaryBytes)
        return 0;
    std::vector<char> binary(header.length);
    if (!in.read(binary.data(), static_cast<std::streamsize>(binary.size()))) return 0;
    const GLuint linked = glCreateProgram();
    glProgramBinary(linked, static_cast<GLenum>(header.format), binary.data(), static_cast<GLsizei>(binary.size()));
    GLint ok = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return linked;
    glDeleteProgram(linked);
    // A format the driver does not know leaves an error behind; the compile that follows starts clean.
    while (glGetError() != GL_NO_ERROR) {
    }
    return 0;
}

// Writes the program's binary to the kept file: whole or not at all (written beside it, then
// renamed over it, so that another process reading it meanwhile sees the old file or the new one).
void SaveKept(GLuint linked, const Kept& kept) {
    GLint length = 0;
    glGetProgramiv(linked, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<std::uint32_t>(length) > kMaxBinaryBytes) return;
    std::vector<char> binary(static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(linked, length, &written, &format, binary.data());
    if (written <= 0) return;
    BinaryHeader header{};
    std::memcpy(header.tag, kTag, sizeof(kTag));
    header.hash = kept.hash;
    header.check = kept.check;
    header.format = format;
    header.length = static_cast<std::uint32_t>(written);
    std::error_code ec;
    std::filesystem::create_directories(kept.file.parent_path(), ec);
    std::filesystem::path part = kept.file;
    part += ".part" + std::to_string(std::random_device{}());
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof(header));
        out.write(binary.data(), written);
        if (!out) {
            out.close();
            std::filesystem::remove(part, ec);
            Log::Debug("renderer: cannot keep a program binary in " + kept.file.parent_path().string());
            return;
        }
    }
    std::filesystem::rename(part, kept.file, ec);
    if (ec) std::filesystem::remove(part, ec);
}

#endif

}  // namespace

GlProgram::~GlProgram() { Release(); }

void GlProgram::UseBinaryCache(const std::string& folder) { CacheFolder() = folder; }

void GlProgram::Release() {
    if (program != 0) glDeleteProgram(program);
    program = 0;
    if (pending != 0) glDeleteProgram(pending);
    pending = 0;
    if (vertexShader != 0) glDeleteShader(vertexShader);
    if (fragmentShader != 0) glDeleteShader(fragmentShader);
    vertexShader = 0;
    fragmentShader = 0;
    started = false;
    fromBinary = false;
    keptFile.clear();
}

bool GlProgram::Build(const std::string& name, GlDialect dialect, const char* vertexBody, const char* fragmentBody,
                      std::string& error) {
    Start(name, dialect, vertexBody, fragmentBody);
    return Finish(error);
}

void GlProgram::Start(const std::string& name, GlDialect dialect, const char* vertexBody, const char* fragmentBody) {
    Release();
    pendingName = name;
    started = true;
#ifndef __EMSCRIPTEN__
    if (const std::optional<Kept> kept = KeptFile(dialect, vertexBody, fragmentBody)) {
        program = LoadKept(*kept);
        if (program != 0) {
            fromBinary = true;
            return;
        }
        keptFile = kept->file.string();
        keptHash = kept->hash;
        keptCheck = kept->check;
    }
#endif
    vertexShader = StartStage(GL_VERTEX_SHADER, dialect, vertexBody);
    fragmentShader = StartStage(GL_FRAGMENT_SHADER, dialect, fragmentBody);
    pending = glCreateProgram();
#ifndef __EMSCRIPTEN__
    if (!keptFile.empty()) glProgramParameteri(pending, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
    glAttachShader(pending, vertexShader);
    glAttachShader(pending, fragmentShader);
    glLinkProgram(pending);
}

bool GlProgram::Finish(std::string& error) {
    started = false;
    if (pending == 0) {
        if (program == 0) error = "shader program '" + pendingName + "' was not started";
        return program != 0;
    }
    const GLuint linked = pending;
    pending = 0;
    // One wait, for the link: the stages are asked about only when it failed.
    GLint ok = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string stageError = StageError(vertexShader, "vertex");
        if (stageError.empty()) stageError = StageError(fragmentShader, "fragment");
        if (!stageError.empty()) {
            error = "shader program '" + pendingName + "': " + stageError;
        } else {
            GLint length = 0;
            glGetProgramiv(linked, GL_INFO_LOG_LENGTH, &length);
            std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
            glGetProgramInfoLog(linked, static_cast<GLsizei>(log.size()), nullptr, log.data());
            error = "shader program '" + pendingName + "' does not link: " + log.data();
        }
    }
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    vertexShader = 0;
    fragmentShader = 0;
    if (ok != GL_TRUE) {
        glDeleteProgram(linked);
        return false;
    }
    program = linked;
#ifndef __EMSCRIPTEN__
    if (!keptFile.empty()) SaveKept(linked, Kept{keptFile, keptHash, keptCheck});
#endif
    keptFile.clear();
    return true;
}

void GlProgram::Use() const { glUseProgram(program); }

int GlProgram::Uniform(const char* uniformName) const { return glGetUniformLocation(program, uniformName); }
