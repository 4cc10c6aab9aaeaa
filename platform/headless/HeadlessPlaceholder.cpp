// The headless backend's units join this library as they are built.
namespace {
[[maybe_unused]] constexpr int kHeadlessLibraryHasASource = 0;
}
