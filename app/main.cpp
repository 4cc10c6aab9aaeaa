// cakedock: start-up entry point. The command line and the scene live in app/.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: cakedock [options]\n  --help     this text\n  --version  the version\n");
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("cakedock %s\n", CAKEDOCK_VERSION);
            return 0;
        }
        std::fprintf(stderr, "cakedock: unknown option '%s' (see --help)\n", argv[i]);
        return 2;
    }
    std::fprintf(stderr,
                 "cakedock: the game is not playable yet: the platform layer is being built; "
                 "the scene, the views and the window backend come next.\n");
    return 1;
}
