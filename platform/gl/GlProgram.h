#pragma once
// GlProgram: one linked GL shader program, owned by this object (deleted with it). The shader
// bodies are written without a #version line: Build puts the right header in front for desktop
// GL 3.3 core or GLES 3.0, so every shader uses only what both have. Needs a current GL context
// for Build and the destructor.
//
// Where a folder is given (UseBinaryCache) and the driver can hand out its linked programs, a
// program linked is kept there as the driver's binary and, next time, loaded instead of
// compiled: a software GL's first compile of a run sets up its whole shading-language compiler
// (some 9 MB and most of the programs' time at start-up), a binary skips it. A binary the driver
// no longer takes (another driver, a damaged file) is compiled anew and replaced.
#include <cstdint>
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
    bool Started() const { return started; }

    bool Valid() const { return program != 0; }
    void Use() const;
    // -1 when the program has no such active uniform (the GL calls then do nothing).
    int Uniform(const char* uniformName) const;

    // Whether the program was loaded from a kept binary rather than compiled.
    bool FromBinary() const { return fromBinary; }

    void Release();

    // The folder where programs are kept as binaries from now on, for every GlProgram; empty: none
    // (every program is compiled). Made when the first binary is written.
    static void UseBinaryCache(const std::string& folder);

private:
    unsigned program = 0;
    bool started = false;
    bool fromBinary = false;
    // Where the program being linked is to be kept, and the hashes of what it is linked from.
    std::string keptFile;
    std::uint64_t keptHash = 0;
    std::uint64_t keptCheck = 0;
    // Between Start and Finish: the program being linked, its stages and its name.
    unsigned pending = 0;
    unsigned vertexShader = 0;
    unsigned fragmentShader = 0;
    std::string pendingName;
};
