// Opening and creating keys walks the path where it lies and takes nothing from the heap once
// a handle has been closed on the thread (its entry serves the next handle), whatever the
// path's names, whether the path comes through the ANSI or the wide functions.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "target.h"

namespace {

std::atomic<long> heapBlocks{0};

}  // namespace

void* operator new(size_t size) {
    ++heapBlocks;
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }

namespace {

namespace target = duz::target;

const std::string kBase = "Software\\Duz64Izu221Test\\PathWalk";
// Ten names of 20 characters: far more than a short string holds in place, and within the
// 260 characters of an ANSI path.
const std::string kLongPath = [] {
    std::string path = kBase;
    for (int i = 0; i < 10; ++i) path += "\\a-name-of-20-chars-" + std::to_string(i % 10);
    return path;
}();

std::u16string wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The heap blocks that opening the path takes, the handle closed again outside the count.
template <class Open>
long blocksToOpen(Open open) {
    HKEY key = nullptr;
    const long before = heapBlocks;
    EXPECT_EQ(open(&key), ERROR_SUCCESS);
    const long taken = heapBlocks - before;
    target::RegCloseKey(key);
    return taken;
}

TEST(PathWalk, AnOpenTakesNothingFromTheHeapForALongPathOrOneName) {
    HKEY made = nullptr;
    ASSERT_EQ(target::RegCreateKeyExA(HKEY_CURRENT_USER, kLongPath.c_str(), 0, nullptr, 0,
                                      KEY_ALL_ACCESS, nullptr, &made, nullptr),
              ERROR_SUCCESS);
    target::RegCloseKey(made);
    const std::u16string wideLong = wide(kLongPath);
    const long oneName = blocksToOpen([](HKEY* key) {
        return target::RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, key);
    });
    EXPECT_EQ(oneName, 0);
    EXPECT_EQ(blocksToOpen([](HKEY* key) {
                  return target::RegOpenKeyExA(HKEY_CURRENT_USER, kLongPath.c_str(), 0, KEY_READ, key);
              }),
              oneName);
    EXPECT_EQ(blocksToOpen([&](HKEY* key) {
                  return target::RegOpenKeyExW(HKEY_CURRENT_USER,
                                               reinterpret_cast<LPCWSTR>(wideLong.c_str()), 0,
                                               KEY_READ, key);
              }),
              oneName);
    EXPECT_EQ(blocksToOpen([](HKEY* key) {
                  return target::RegCreateKeyExA(HKEY_CURRENT_USER, kLongPath.c_str(), 0, nullptr,
                                                 0, KEY_ALL_ACCESS, nullptr, key, nullptr);
              }),
              oneName);
    EXPECT_EQ(target::RegDeleteKeyA(HKEY_CURRENT_USER, kLongPath.c_str()), ERROR_SUCCESS);
}

}  // namespace
