// The scene's units join this library as they are built.
namespace {
[[maybe_unused]] constexpr int kAppLibraryHasASource = 0;
}
