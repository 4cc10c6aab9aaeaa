#include "platform/gl/GlProgram.h"

#include <vector>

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

}  // namespace

GlProgram::~GlProgram() { Release(); }

void GlProgram::Release() {
    if (program != 0) glDeleteProgram(program);
    program = 0;
    if (pending != 0) glDeleteProgram(pending);
    pending = 0;
    if (vertexShader != 0) glDeleteShader(vertexShader);
    if (fragmentShader != 0) glDeleteShader(fragmentShader);
    vertexShader = 0;
    fragmentShader = 0;
}

bool GlProgram::Build(const std::string& name, GlDialect dialect, const char* vertexBody, const char* fragmentBody,
                      std::string& error) {
    Start(name, dialect, vertexBody, fragmentBody);
    return Finish(error);
}

void GlProgram::Start(const std::string& name, GlDialect dialect, const char* vertexBody, const char* fragmentBody) {
    Release();
    pendingName = name;
    vertexShader = StartStage(GL_VERTEX_SHADER, dialect, vertexBody);
    fragmentShader = StartStage(GL_FRAGMENT_SHADER, dialect, fragmentBody);
    pending = glCreateProgram();
    glAttachShader(pending, vertexShader);
    glAttachShader(pending, fragmentShader);
    glLinkProgram(pending);
}

bool GlProgram::Finish(std::string& error) {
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
    return true;
}

void GlProgram::Use() const { glUseProgram(program); }

int GlProgram::Uniform(const char* uniformName) const { return glGetUniformLocation(program, uniformName); }
