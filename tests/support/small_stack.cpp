#include "small_stack.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace {

struct Job {
    void (*body)(void*);
    void* context;
};

}  // namespace

#ifdef _WIN32
bool runOnSmallStack(void (*body)(void* context), void* context) {
    Job job{body, context};
    const auto start = [](LPVOID given) -> DWORD {
        const Job* run = static_cast<const Job*>(given);
        run->body(run->context);
        return 0;
    };
    HANDLE thread = CreateThread(nullptr, SMALL_STACK_BYTES, start, &job,
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread == nullptr) return false;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return true;
}
#else
bool runOnSmallStack(void (*body)(void* context), void* context) {
    Job job{body, context};
    const auto start = [](void* given) -> void* {
        const Job* run = static_cast<const Job*>(given);
        run->body(run->context);
        return nullptr;
    };
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_t thread;
    const bool started = pthread_attr_setstacksize(&attributes, SMALL_STACK_BYTES) == 0 &&
                         pthread_create(&thread, &attributes, start, &job) == 0;
    pthread_attr_destroy(&attributes);
    if (started) pthread_join(thread, nullptr);
    return started;
}
#endif
