// The stand-in's reader-writer lock over the registry and the environment: readers share it,
// a writer has it alone, and each side waits for the other, also with more threads than the
// lock has slots.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "linux/locking/split_lock.h"

using duz::stand_in::SplitLock;
using duz::stand_in::THREAD_SLOT_COUNT;

namespace {

// Long enough for a thread that the lock failed to hold back to get past it.
constexpr auto kChanceToGetPast = std::chrono::milliseconds(50);

// Starts a thread and returns once it has begun, so a test can tell it is waiting.
template <class Body>
std::thread started(Body body) {
    std::atomic<bool> begun{false};
    std::thread thread([&begun, body] {
        begun = true;
        body();
    });
    while (!begun) std::this_thread::yield();
    return thread;
}

TEST(SplitLock, WritersHaveItAloneAndReadersSeeOnlyWholeChanges) {
    SplitLock lock;
    // Written only under the lock held alone; TSan sees any access that the lock fails to order.
    long first = 0, second = 0;
    std::atomic<int> readersInside{0}, writersInside{0}, broken{0};
    std::vector<std::thread> threads;
    // More threads than slots, so that slots are shared; one in four writes.
    for (size_t t = 0; t < THREAD_SLOT_COUNT + 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                if (t % 4 == 0) {
                    std::unique_lock<SplitLock> held(lock);
                    if (++writersInside != 1 || readersInside != 0) ++broken;
                    ++first;
                    ++second;
                    --writersInside;
                } else {
                    std::shared_lock<SplitLock> held(lock);
                    ++readersInside;
                    if (writersInside != 0 || first != second) ++broken;
                    --readersInside;
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(broken.load(), 0);
    EXPECT_EQ(first, static_cast<long>((THREAD_SLOT_COUNT + 8 + 3) / 4) * 2000);
    EXPECT_EQ(second, first);
}

TEST(SplitLock, ReadersHoldItTogether) {
    SplitLock lock;
    std::atomic<int> holding{0};
    auto reader = [&] {
        std::shared_lock<SplitLock> held(lock);
        ++holding;
        // Each waits for the other while holding it, which only readers sharing it get past.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (holding < 2 && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    };
    std::thread one(reader), other(reader);
    one.join();
    other.join();
    EXPECT_EQ(holding.load(), 2);
}

TEST(SplitLock, AWriterWaitsForTheReaderOrTheWriterAlreadyInside) {
    const struct {
        const char* inside;
        void (*enter)(SplitLock&);
        void (*leave)(SplitLock&);
    } cases[] = {
        {"a reader", [](SplitLock& l) { l.lock_shared(); }, [](SplitLock& l) { l.unlock_shared(); }},
        {"a writer", [](SplitLock& l) { l.lock(); }, [](SplitLock& l) { l.unlock(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inside);
        SplitLock lock;
        std::atomic<bool> written{false};
        c.enter(lock);
        std::thread writer = started([&] {
            std::unique_lock<SplitLock> held(lock);
            written = true;
        });
        std::this_thread::sleep_for(kChanceToGetPast);
        EXPECT_FALSE(written);
        c.leave(lock);
        writer.join();
        EXPECT_TRUE(written);
    }
}

TEST(SplitLock, ReadersWaitForTheWriter) {
    SplitLock lock;
    std::atomic<int> read{0};
    lock.lock();
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
        readers.push_back(started([&] {
            std::shared_lock<SplitLock> held(lock);
            ++read;
        }));
    std::this_thread::sleep_for(kChanceToGetPast);
    EXPECT_EQ(read.load(), 0);
    lock.unlock();
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(read.load(), 3);
}

// A writer waiting for a reader turns later readers back, so a stream of readers cannot keep
// a change out: the later reader gets in only after the writer, and sees its change.
TEST(SplitLock, AReaderComingWhileAWriterWaitsGoesAfterTheWriter) {
    SplitLock lock;
    std::atomic<bool> written{false}, readAfterWrite{false}, read{false};
    lock.lock_shared();
    std::thread writer = started([&] {
        std::unique_lock<SplitLock> held(lock);
        written = true;
    });
    std::this_thread::sleep_for(kChanceToGetPast);
    std::thread later = started([&] {
        std::shared_lock<SplitLock> held(lock);
        readAfterWrite = written.load();
        read = true;
    });
    std::this_thread::sleep_for(kChanceToGetPast);
    EXPECT_FALSE(read);
    EXPECT_FALSE(written);
    lock.unlock_shared();
    writer.join();
    later.join();
    EXPECT_TRUE(readAfterWrite);
}

}  // namespace
