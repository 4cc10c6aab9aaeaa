/*
 * Checks how level files get from a folder on disk to the game, and where the game's data and
 * cache folders fall by default. ReadLevelFolder turns a folder into either an ordered list of
 * files or one error text, and LoadLevels goes on to parse such files into levels. Most cases read
 * fixture folders; the last test plants its own odd entries in a temporary folder, reads it in
 * full and by name alone, then hands the names to a ModelManager that opens the files when a level
 * is asked for. The default folder functions take the environment values as arguments, so the
 * tests never touch the real environment.
 */
#include "app/LevelFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "Data.h"
#include "ModelManager.h"
#include "app/App.h"
#include "app/AppPaths.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace fs = std::filesystem;

namespace {

// Joins the path without checking that it exists, which lets a case ask for a folder that is not
// there.
fs::path Folder(const std::string& name) { return fs::path(CAKEDOCK_FIXTURES_DIR) / "level_folders" / name; }

TEST(LevelFolder, ReadsEveryLevelFileInNameOrder) {
    const LevelFolderResult r = ReadLevelFolder(Folder("small"));
    ASSERT_TRUE(r.ok()) << r.error;
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(r.files.size(), 2u);
    EXPECT_EQ(r.files[0].fileName, "level_000.json");
    EXPECT_EQ(r.files[1].fileName, "level_001.json");
    EXPECT_NE(r.files[1].text.find("\"seed\": 11"), std::string::npos) << "the text is the file's own";
}

TEST(LevelFolder, FoldersTheGameCannotStartWithGiveOneMessage) {
    const struct {
        fs::path folder;
        const char* mustMention;
    } cases[] = {
        {Folder("missing"), "does not exist"},
        {Folder("small") / "level_000.json", "is not a folder"},
        {Folder("empty"), "holds no level files"},
        {Folder("stray"), "not level files (notes.json)"},
        {Folder("bad_name"), "not level files (level_1.json)"},
        // A left-out number would shift every later level and the stored progress with it.
        {Folder("gap"), "is missing level_001.json (the next there is level_002.json)"},
        {Folder("from_one"), "is missing level_000.json (the next there is level_001.json)"},
    };
    for (const auto& c : cases) {
        const LevelFolderResult r = ReadLevelFolder(c.folder);
        EXPECT_FALSE(r.ok()) << c.folder;
        // A refused folder hands over no files at all, not even the good ones: "gap" yields
        // nothing although its numbering starts properly.
        EXPECT_TRUE(r.files.empty());
        // Only a fragment is matched, so the wording around it may change, but the reason and the
        // full path must both stay in the message.
        EXPECT_NE(r.error.find(c.mustMention), std::string::npos) << "got: " << r.error;
        EXPECT_NE(r.error.find(c.folder.string()), std::string::npos) << "names the folder: " << r.error;
    }
}

// The whole name must match, case included: a fourth digit, a capital or a further suffix each
// rule it out. Numbers therefore run from 000 to 999.
TEST(LevelFolder, LevelFileNamesHaveExactlyThreeDigits) {
    for (const char* good : {"level_000.json", "level_042.json", "level_999.json"}) EXPECT_TRUE(IsLevelFileName(good)) << good;
    for (const char* bad : {"level_1.json", "level_0001.json", "level_abc.json", "Level_000.json", "level_000.JSON",
                            "level_000.json.bak", "level-000.json"})
        EXPECT_FALSE(IsLevelFileName(bad)) << bad;
}

TEST(LevelFolder, LoadLevelsRefusesALevelTheGameCannotPlayAndSaysWhere) {
    AppOptions options;
    options.levelsDir = Folder("broken").string();
    std::string error;
    EXPECT_FALSE(LoadLevels(options, error));
    EXPECT_NE(error.find("level_001.json:4:"), std::string::npos) << "file, line and column: " << error;

    options.levelsDir = Folder("small").string();
    // The same string takes the second call's error, so the old text is dropped to keep it out of
    // the message below.
    error.clear();
    const auto levels = LoadLevels(options, error);
    ASSERT_TRUE(levels) << error;
    EXPECT_EQ(levels->size(), 2u);
}

TEST(LevelFolder, TheShippedLevelsAllLoad) {
    // With levelsDir left at its default, LoadLevels picks the folder by itself.
    AppOptions options;
    std::string error;
    const auto levels = LoadLevels(options, error);
    ASSERT_TRUE(levels) << error;
    EXPECT_FALSE(levels->empty());
}

// An absolute XDG value wins and HOME is then not used; an unset, empty or relative one falls back
// to HOME. With neither usable there is no folder.
TEST(AppPaths, DefaultDataFolderFollowsTheXdgRules) {
    const struct {
        const char* xdg;
        const char* home;
        const char* want;  // nullptr: none
    } cases[] = {
        {"/data", "/home/p", "/data/cakedock"},
        {"", "/home/p", "/home/p/.local/share/cakedock"},
        {nullptr, "/home/p", "/home/p/.local/share/cakedock"},
        {"relative/dir", "/home/p", "/home/p/.local/share/cakedock"},
        {nullptr, nullptr, nullptr},
        {nullptr, "", nullptr},
    };
    for (const auto& c : cases) {
        const auto got = DefaultDataDir(c.xdg, c.home);
        // Settled before the comparison below, since an fs::path must not be built from a null
        // pointer.
        if (!c.want) {
            EXPECT_FALSE(got) << (c.xdg ? c.xdg : "(unset)");
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, fs::path(c.want));
    }
}

TEST(AppPaths, DefaultCacheFolderFollowsTheXdgRules) {
    const struct {
        const char* xdg;
        const char* home;
        const char* want;  // nullptr: none
    } cases[] = {
        {"/cache", "/home/p", "/cache/cakedock"},
        {"", "/home/p", "/home/p/.cache/cakedock"},
        {nullptr, "/home/p", "/home/p/.cache/cakedock"},
        {"relative/dir", "/home/p", "/home/p/.cache/cakedock"},
        {nullptr, nullptr, nullptr},
        {"", "", nullptr},
    };
    // The rules match those of the data folder; only the part under HOME differs, .cache in place
    // of .local/share.
    for (const auto& c : cases) {
        const auto got = DefaultCacheDir(c.xdg, c.home);
        if (!c.want) {
            EXPECT_FALSE(got) << (c.xdg ? c.xdg : "(unset)");
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, fs::path(c.want));
    }
}

}  // namespace

// Whatever stands at a level file's name, the start-up ends at once with one message that says
// what it is: never blocked on a FIFO, never reading the zero device or a runaway file.
TEST(LevelFolder, ANameThatIsNoFileIsNamedForWhatItIs) {
    // A level known to load, so the planted level_001.json is the only thing that can be refused.
    const fs::path source = Folder("small") / "level_000.json";
    const std::string tooLarge = "more than the " + std::to_string(MAX_LEVEL_FILE_BYTES) + " allowed";
    const struct {
        const char* name;
        // Returns void because ASSERT_EQ, used in the FIFO case, leaves its function with a bare
        // return.
        std::function<void(const fs::path&)> plant;  // makes level_001.json
        std::string mustMention;
    } cases[] = {
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "level_001.json is a FIFO"},
        {"zero device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "level_001.json is a symbolic link to a device"},
        {"dangling link", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone", p); },
         "level_001.json is a dangling symbolic link"},
        {"link loop", [](const fs::path& p) { fs::create_symlink(p, p); }, "level_001.json is a symbolic link loop"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "level_001.json is a folder"},
        {"runaway file",
         [&](const fs::path& p) {
             fs::copy_file(source, p);
             // One byte past the limit is the smallest size that counts as too large.
             fs::resize_file(p, MAX_LEVEL_FILE_BYTES + 1);
         },
         tooLarge},
    };
    for (const auto& c : cases) {
        std::string pattern = (fs::temp_directory_path() / "cakedock-levels-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so the folder path is taken from
        // the string only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        const fs::path folder = pattern;
        fs::copy_file(source, folder / "level_000.json");
        c.plant(folder / "level_001.json");
        const LevelFolderResult r = ReadLevelFolder(folder);
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_NE(r.error.find(c.mustMention), std::string::npos) << c.name << ": " << r.error;
        // These names are well formed, so the complaint about stray names would mislead.
        EXPECT_EQ(r.error.find("not level files"), std::string::npos) << c.name << ": " << r.error;

        // Read by name alone (the page's start-up), the same file is refused when the catalogue
        // reads it, with the same words, and the level before it stays playable.
        const LevelFolderResult names = ReadLevelFolder(folder, LevelFolderReading::NamesOnly);
        // Reading by name succeeds even here because the contents are left alone: text stays empty
        // and path tells the catalogue what to open later.
        ASSERT_TRUE(names.ok()) << c.name << ": " << names.error;
        ASSERT_EQ(names.files.size(), 2u) << c.name;
        EXPECT_EQ(names.files[1].fileName, "level_001.json");
        EXPECT_EQ(names.files[1].path, (folder / "level_001.json").string());
        EXPECT_TRUE(names.files[1].text.empty());
        World::Reset();
        ModelManager* model = GameObject::Create("Model")->AddComponent<ModelManager>();
        // Bare objects serve as the cake templates for colours 0 to 7.
        for (int colour = 0; colour < 8; ++colour)
            model->contentsTemplates.push_back([](Transform* parent) { return GameObject::Create("Cake", parent); });
        model->readLevelsOnDemand = true;
        model->levelsFromFiles = names.files;
        // Needs the templates, the flag and the file list set first. It reports no errors, as the
        // bad file has not been read yet.
        EXPECT_EQ(model->BuildLevelsData(), std::vector<std::string>{});
        EXPECT_NE(model->FindLevel(0), nullptr) << c.name << ": " << model->LevelError(0);
        EXPECT_EQ(model->FindLevel(1), nullptr) << c.name;
        const std::string refused = model->LevelError(1);
        // Drops the first word, so "level_001.json is a FIFO" becomes "is a FIFO" and "more than
        // the N allowed" becomes "the N allowed"; the catalogue's message opens with the full path
        // instead.
        const std::string what = c.mustMention.substr(c.mustMention.find(' ') + 1);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(refused.rfind("the level file \"" + names.files[1].path + "\" ", 0), 0u) << c.name << ": " << refused;
        EXPECT_NE(refused.find(what), std::string::npos) << c.name << ": " << refused;
        World::Reset();
        std::error_code ec;
        // Removes a symbolic link itself and not its target, so /dev/zero is left alone; the error
        // code keeps a failed clean-up from throwing.
        fs::remove_all(folder, ec);
    }
}
