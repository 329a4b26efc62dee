#pragma once
// Bounded line input and output over file descriptors: standard input and output, or
// a connected socket. Input is outside input, so a line never grows past `maxLine`
// bytes in memory: a longer one is reported once and skipped up to its newline.
#include <cstddef>
#include <string>
#include <string_view>

namespace bf {

class LineStream {
public:
    enum class Read { Line, TooLong, Idle, End };

    // How long a read waits for input before it answers Idle.
    static constexpr int kIdleMs = 200;

    // Does not own the descriptors; `in` and `out` may be the same socket.
    LineStream(int in, int out, size_t maxLine);

    // The next line, without its "\n" or "\r\n". A last line without a newline still
    // counts; End comes after it, or when reading fails. Idle: no line yet (a signal
    // came, or kIdleMs passed without input), so the caller can check whether to stop
    // without a race against the signal; call again to go on.
    Read ReadLine(std::string& line);
    // Writes `line` and a newline; false once the reader has gone.
    bool WriteLine(std::string_view line);

private:
    // The first `length` bytes of the buffer, without a closing '\r'.
    void TakeLine(size_t length, std::string& line) const;

    int in_, out_;
    bool outIsSocket_ = false;
    size_t maxLine_;
    std::string buffer_;
    size_t scanned_ = 0;     // bytes of buffer_ known to hold no newline
    bool skipping_ = false;  // inside a line already reported as too long
    bool ended_ = false;
};

} // namespace bf
