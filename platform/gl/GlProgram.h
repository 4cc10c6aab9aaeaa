#pragma once
// GlProgram: one linked GL shader program, owned by this object (deleted with it). The shader
// bodies are written without a #version line: Build puts the right header in front for desktop
// GL 3.3 core or GLES 3.0, so every shader uses only what both have. Needs a current GL context
// for Build and the destructor.
#include <string>

enum class GlDialect;

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with `error` naming the stage and the compiler's log when a stage does not compile or
    // the program does not link.
    bool Build(const std::string& name, GlDialect dialect, const char* vertexBody, const char* fragmentBody,
               std::string& error);
    // Build in two halves, for a GL that compiles beside its caller (a browser's GPU process): Start
    // hands both stages to GL and links them without asking how it went, so the caller goes on
    // while GL compiles; Finish waits for the result and says what Build would have said. Until
    // Finish the program is not Valid.
    void Start(const std::string& name, GlDialect dialect, const char* vertexBody, const char* fragmentBody);
    bool Finish(std::string& error);
    bool Started() const { return pending != 0; }

    bool Valid() const { return program != 0; }
    void Use() const;
    // -1 when the program has no such active uniform (the GL calls then do nothing).
    int Uniform(const char* uniformName) const;

    void Release();

private:
    unsigned program = 0;
    // Between Start and Finish: the program being linked, its stages and its name.
    unsigned pending = 0;
    unsigned vertexShader = 0;
    unsigned fragmentShader = 0;
    std::string pendingName;
};
