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

GLuint Compile(GLenum stage, GlDialect dialect, const char* body, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* parts[] = {Header(dialect), body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + ShaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() { Release(); }

void GlProgram::Release() {
    if (program != 0) glDeleteProgram(program);
    program = 0;
}

bool GlProgram::Build(const std::string& name, GlDialect dialect, const char* vertexBody, const char* fragmentBody,
                      std::string& error) {
    Release();
    std::string stageError;
    const GLuint vs = Compile(GL_VERTEX_SHADER, dialect, vertexBody, stageError);
    const GLuint fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, dialect, fragmentBody, stageError) : 0;
    if (vs == 0 || fs == 0) {
        if (vs != 0) glDeleteShader(vs);
        error = "shader program '" + name + "': " + stageError;
        return false;
    }
    const GLuint linked = glCreateProgram();
    glAttachShader(linked, vs);
    glAttachShader(linked, fs);
    glLinkProgram(linked);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(linked, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(linked, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteProgram(linked);
        error = "shader program '" + name + "' does not link: " + log.data();
        return false;
    }
    program = linked;
    return true;
}

void GlProgram::Use() const { glUseProgram(program); }

int GlProgram::Uniform(const char* uniformName) const { return glGetUniformLocation(program, uniformName); }
