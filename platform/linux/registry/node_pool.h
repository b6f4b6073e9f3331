// Where the nodes of the per-key name trees live. The C library's heap puts each node wherever
// the allocations before it left room, between the keys, value data and handles made along
// with it, so a listing that steps through a large key's entries in order misses the cache at
// nearly every one. Nodes of one kind come instead from blocks of many, handed out in order:
// the entries of a key, mostly added in a row, lie side by side, and a listing reads them as
// the processor fetches memory ahead. A freed node is kept for the next node of its kind; the
// blocks themselves stay for the process's life, as the store does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>

namespace duz::stand_in {

// Nodes of type T. A node may be freed on any thread, with or without the store lock (a key
// removed from the tree dies with its last handle), so the pool has a lock of its own.
template <class T>
class NodePool {
public:
    static T* take() {
        Pool& pool = instance();
        std::lock_guard<std::mutex> hold(pool.lock);
        if (Free* node = pool.freed) {
            pool.freed = node->next;
            return reinterpret_cast<T*>(node);
        }
        if (pool.left == 0) {
            // Never freed: a node may be in use until the process ends.
            pool.next = static_cast<Slot*>(::operator new(sizeof(Slot) * pool.blockNodes));
            pool.left = pool.blockNodes;
            pool.blockNodes = std::min(pool.blockNodes * 2, MOST_NODES_PER_BLOCK);
        }
        --pool.left;
        return reinterpret_cast<T*>(pool.next++);
    }

    static void give(T* node) {
        Pool& pool = instance();
        std::lock_guard<std::mutex> hold(pool.lock);
        Free* freed = reinterpret_cast<Free*>(node);
        freed->next = pool.freed;
        pool.freed = freed;
    }

private:
    struct Free {
        Free* next;
    };
    union Slot {
        alignas(T) unsigned char node[sizeof(T)];
        Free free;
    };
    // Blocks start small and double up to 64 KiB or so, small against a large key and large
    // against a cache line: a small registry, and what each load of the library leaves behind
    // when a host unloads it, stays small.
    static constexpr size_t FIRST_NODES_PER_BLOCK = 16;
    static constexpr size_t MOST_NODES_PER_BLOCK = 65536 / sizeof(Slot) + 1;
    struct Pool {
        std::mutex lock;
        Free* freed = nullptr;
        Slot* next = nullptr;
        size_t left = 0;
        size_t blockNodes = FIRST_NODES_PER_BLOCK;
    };
    static Pool& instance() {
        static Pool* pool = new Pool;  // never destroyed: calls may come during process exit
        return *pool;
    }
};

// The name trees' allocator: single nodes from their pool, anything else from the heap.
template <class T>
struct PooledAllocator {
    using value_type = T;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using const_pointer = const T*;
    using reference = T&;
    using const_reference = const T&;
    template <class U>
    struct rebind {
        using other = PooledAllocator<U>;
    };
    PooledAllocator() = default;
    template <class U>
    PooledAllocator(const PooledAllocator<U>&) {}
    T* allocate(size_t count) {
        if (count == 1) return NodePool<T>::take();
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T* p, size_t count) {
        if (count == 1) return NodePool<T>::give(p);
        std::allocator<T>().deallocate(p, count);
    }
    template <class U>
    bool operator==(const PooledAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const PooledAllocator<U>&) const { return false; }
};

}  // namespace duz::stand_in
