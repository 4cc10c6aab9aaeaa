// Linked programs kept as the driver's binaries: loaded instead of compiled next time, drawing the
// same pixels; a damaged or foreign file is compiled anew and replaced, and another program never
// takes a binary that is not its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gl/GlApi.h"
#include "platform/gl/GlProgram.h"
#include "sdl/SdlFixture.h"

namespace fs = std::filesystem;

namespace {

// Both uniforms of this pair feed the output, so the linker keeps them active and Uniform can find
// them; an unused one could be dropped and have no location.
const char* const kVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uMatrix;
void main() { gl_Position = uMatrix * vec4(aPosition, 1.0); }
)";
const char* const kFragment = R"(
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = uColor; }
)";
// Same uniform and output as kFragment, with only the swizzle changed, so the two programs have
// the same interface and differ in what they compute.
const char* const kOtherFragment = R"(
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = uColor.bgra; }
)";

// Gives each test a binary folder of its own that starts out empty, so the first Build in it has
// nothing to load.
class GlProgramTest : public SdlTest {
protected:
    void SetUp() override {
        SdlTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so it has to be checked
        // again here.
        if (IsSkipped()) return;
        folder = fs::temp_directory_path() / ("cakedock-programs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                              "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by an earlier run with the same seed would turn a first build into a load.
        fs::remove_all(folder);
        GlProgram::UseBinaryCache(folder.string());
    }
    void TearDown() override {
        GlProgram::UseBinaryCache("");
        // The renderer's programs made in the test's folder go; the next test gets compiled ones.
        std::string error;
        // GoogleTest calls TearDown after a skipped SetUp too, when there may be no backend. This
        // has to come before the base TearDown, while the renderer can still be used.
        if (backend != nullptr && !IsSkipped()) {
            EXPECT_TRUE(backend->renderer()->RecreateGpuResources(error)) << error;
        }
        // With an error code, a failed delete is ignored instead of throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(folder, ec);
        SdlTest::TearDown();
    }

    // The kept files, or a skip where the driver hands out no binaries.
    std::vector<fs::path> Kept() const {
        std::vector<fs::path> files;
        std::error_code ec;
        // A folder that does not exist yet gives an empty list here. The order of entries is
        // unspecified, so callers check the count before using an element.
        for (const auto& entry : fs::directory_iterator(folder, ec)) files.push_back(entry.path());
        return files;
    }
    // Needs a current GL context. If the driver rejects the query, formats keeps its 0 and the
    // test is skipped.
    static bool DriverKeepsBinaries() {
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        return formats > 0;
    }

    fs::path folder;
};

TEST_F(GlProgramTest, ABuiltProgramIsKeptAndLoadedNextTime) {
    if (!DriverKeepsBinaries()) GTEST_SKIP() << "this GL driver hands out no program binaries";
    GlProgram compiled;
    std::string error;
    ASSERT_TRUE(compiled.Build("test", GlDialect::Desktop330, kVertex, kFragment, error)) << error;
    EXPECT_FALSE(compiled.FromBinary());
    // The file is written by Build itself, while the program is still alive.
    ASSERT_EQ(Kept().size(), 1u);

    GlProgram loaded;
    ASSERT_TRUE(loaded.Build("test", GlDialect::Desktop330, kVertex, kFragment, error)) << error;
    EXPECT_TRUE(loaded.FromBinary());
    EXPECT_EQ(loaded.Uniform("uColor"), compiled.Uniform("uColor"));
    EXPECT_EQ(loaded.Uniform("uMatrix"), compiled.Uniform("uMatrix"));
    // Rules out the two equal locations above both being the -1 of a missing uniform.
    EXPECT_GE(loaded.Uniform("uColor"), 0);

    // Another source is another program: compiled, and kept beside the first.
    GlProgram other;
    ASSERT_TRUE(other.Build("other", GlDialect::Desktop330, kVertex, kOtherFragment, error)) << error;
    EXPECT_FALSE(other.FromBinary());
    EXPECT_EQ(Kept().size(), 2u);
}

TEST_F(GlProgramTest, ADamagedOrForeignFileIsCompiledAnewAndReplaced) {
    if (!DriverKeepsBinaries()) GTEST_SKIP() << "this GL driver hands out no program binaries";
    std::string error;
    {
        GlProgram first;
        ASSERT_TRUE(first.Build("test", GlDialect::Desktop330, kVertex, kFragment, error)) << error;
    }
    const std::vector<fs::path> kept = Kept();
    ASSERT_EQ(kept.size(), 1u);
    const auto size = fs::file_size(kept[0]);
    // The garbling below starts 48 bytes before the end, so the file has to be comfortably longer
    // than that.
    ASSERT_GT(size, 64u);

    const struct {
        const char* what;
        std::function<void(const fs::path&)> spoil;
    } cases[] = {
        {"cut short", [size](const fs::path& f) { fs::resize_file(f, size / 2); }},
        {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
        {"the binary's bytes garbled",
         [size](const fs::path& f) {
             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
             // Overwrites 40 bytes and leaves the last 8: in a 1000-byte file, bytes 952 to 991.
             // The length and the start stay as they were, so only the content gives the damage
             // away.
             io.seekp(static_cast<std::streamoff>(size) - 48);
             const std::string junk(40, '\x5a');
             io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
         }},
        {"another file's header",
         [](const fs::path& f) {
             std::ofstream out(f, std::ios::binary | std::ios::trunc);
             out << "not a program binary of ours, though long enough to hold a header and more";
         }},
    };
    // The cases share one file, so each relies on the rebuild in the round before having made it
    // whole.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil(kept[0]);
        GlProgram again;
        ASSERT_TRUE(again.Build("test", GlDialect::Desktop330, kVertex, kFragment, error)) << error;
        EXPECT_FALSE(again.FromBinary());
        EXPECT_GE(again.Uniform("uColor"), 0);
        // The file is whole again for the next run.
        GlProgram next;
        ASSERT_TRUE(next.Build("test", GlDialect::Desktop330, kVertex, kFragment, error)) << error;
        EXPECT_TRUE(next.FromBinary());
        EXPECT_EQ(fs::file_size(kept[0]), size);
    }
}

TEST_F(GlProgramTest, TheRendererDrawsTheSamePixelsWithLoadedPrograms) {
    if (!DriverKeepsBinaries()) GTEST_SKIP() << "this GL driver hands out no program binaries";
    MakeCamera({0.2f, 0.1f, 0.05f, 1.f});
    MeshRenderer* box = MakeBox({0.f, 1.f, 0.f}, {6.f, 3.f, 2.f}, {0.9f, 0.5f, 0.3f, 1.f});
    box->transform().SetLocalEulerAngles({20.f, 30.f, 7.f});
    MakeBox({1.f, -2.f, -1.f}, {2.f, 2.f, 2.f}, {0.3f, 0.6f, 0.9f, 0.5f})->material->transparent = true;

    std::string error;
    // Compiled in the test's folder (and kept there), then loaded from it.
    ASSERT_TRUE(backend->renderer()->RecreateGpuResources(error)) << error;
    const SdlPixels compiled = Render();
    // Without kept files the second round would compile again, and equal pictures would prove
    // nothing about loading.
    ASSERT_FALSE(Kept().empty());
    ASSERT_TRUE(backend->renderer()->RecreateGpuResources(error)) << error;
    const SdlPixels loaded = Render();
    ASSERT_EQ(compiled.width, loaded.width);
    // An exact comparison, with no tolerance; equal buffers of equal width also mean equal height.
    EXPECT_TRUE(compiled.rgba == loaded.rgba);
}

}  // namespace
