#include "reg_file_line.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <pthread.h>
#include <sys/uio.h>

namespace duz::stand_in {

namespace {

constexpr size_t MAX_PARTS = 14;

// Writes the pieces in one call. Standard error closed at its reading end must not end the
// process with SIGPIPE (the line may come at exit, whose status the host chose), so the signal
// is held back while writing and one that the write itself raised is taken off again.
void writeQuietly(const iovec* pieces, int count) {
    sigset_t pipeSignal, before, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE);
    if (::writev(fileno(stderr), pieces, count) < 0 && errno == EPIPE && !alreadyPending) {
        const timespec now{};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

iovec piece(std::string_view text) {
    return iovec{const_cast<char*>(text.data()), text.size()};
}

}  // namespace

void reportRegFileLine(std::initializer_list<std::string_view> parts) noexcept {
    iovec pieces[MAX_PARTS + 2];
    int count = 0;
    pieces[count++] = piece("Duz64Izu221: registry file ");
    for (std::string_view part : parts)
        if (count <= static_cast<int>(MAX_PARTS)) pieces[count++] = piece(part);
    pieces[count++] = piece("\n");
    const int error = errno;
    flockfile(stderr);
    std::fflush(stderr);
    writeQuietly(pieces, count);
    funlockfile(stderr);
    errno = error;
}

}  // namespace duz::stand_in
