// Captures what the process writes to standard error (file descriptor 2) while it lives, in a
// file of its own, and hands it back as text.
#pragma once

#include <string>

class StandardErrorCapture {
public:
    explicit StandardErrorCapture(std::string file);
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Ends the capture and returns what was written, line ends read as "\n".
    std::string finish();

private:
    void restore();

    std::string file_;
    int saved_ = -1;
};
