#include "stderr_capture.h"

#include <fcntl.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

StandardErrorCapture::StandardErrorCapture(std::string file) : file_(std::move(file)) {
    std::fflush(stderr);
    saved_ = dup(2);
    const int fd = open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (saved_ < 0 || fd < 0 || dup2(fd, 2) < 0)
        throw std::runtime_error("cannot capture standard error");
    close(fd);
}

StandardErrorCapture::~StandardErrorCapture() { restore(); }

void StandardErrorCapture::restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
}

std::string StandardErrorCapture::finish() {
    restore();
    std::ifstream in(file_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
