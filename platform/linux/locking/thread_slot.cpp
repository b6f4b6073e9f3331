#include "thread_slot.h"

#include <mutex>

namespace duz::stand_in {

namespace {

struct Holders {
    std::mutex lock;
    size_t counts[THREAD_SLOT_COUNT] = {};  // the running threads that hold each slot
};

Holders& holders() {
    static Holders* h = new Holders;  // never destroyed: threads may end during process exit
    return *h;
}

size_t takeSlot() {
    Holders& h = holders();
    std::lock_guard<std::mutex> lock(h.lock);
    size_t fewest = 0;
    for (size_t slot = 1; slot < THREAD_SLOT_COUNT; ++slot)
        if (h.counts[slot] < h.counts[fewest]) fewest = slot;
    ++h.counts[fewest];
    return fewest;
}

struct Held {
    const size_t slot = takeSlot();
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        Holders& h = holders();
        std::lock_guard<std::mutex> lock(h.lock);
        --h.counts[slot];
    }
};

}  // namespace

size_t threadSlot() {
    // Remembered where a shared library reaches it without a call, since every lookup asks;
    // the holder gives the slot back when the thread ends.
    static thread_local __attribute__((tls_model("initial-exec"))) size_t slotPlusOne = 0;
    if (slotPlusOne == 0) {
        thread_local const Held held;
        slotPlusOne = held.slot + 1;
    }
    return slotPlusOne - 1;
}

}  // namespace duz::stand_in
