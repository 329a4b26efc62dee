/*
 * Cuts the bytes of a descriptor into lines and writes lines back whole. ReadLine uses up what is
 * buffered before it polls again, so several lines that arrive in one read come out over
 * successive calls. The buffer and its flags persist between calls, so an Idle answer loses no
 * partial line.
 */
#include "driver/LineStream.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include <spdlog/spdlog.h>

namespace bf {

LineStream::LineStream(int in, int out, size_t maxLine) : in_(in), out_(out), maxLine_(maxLine) {
    struct stat st {};
    outIsSocket_ = fstat(out, &st) == 0 && S_ISSOCK(st.st_mode);
}

LineStream::Read LineStream::ReadLine(std::string& line) {
    while (true) {
        size_t newline = buffer_.find('\n', scanned_);
        if (newline != std::string::npos) {
            bool skipped = std::exchange(skipping_, false);
            // The newline's index is the line's length, counting any '\r': with a limit of 10, an
            // index of 10 passes and 11 is too long.
            bool tooLong = newline > maxLine_;
            if (!skipped && !tooLong)
                TakeLine(newline, line);
            buffer_.erase(0, newline + 1);
            scanned_ = 0;
            if (skipped)
                continue; // the end of a line already reported as too long
            return tooLong ? Read::TooLong : Read::Line;
        }
        scanned_ = buffer_.size();
        // Dropping the bytes here keeps the buffer within maxLine_ plus one chunk, however long
        // the line runs.
        if (skipping_) {
            buffer_.clear();
            scanned_ = 0;
        } else if (buffer_.size() > maxLine_) {
            // Report now rather than at the newline, which may never come.
            skipping_ = true;
            buffer_.clear();
            scanned_ = 0;
            return Read::TooLong;
        }
        // Tested after the newline search, so complete lines go out first. Clearing the buffer
        // makes the next call answer End.
        if (ended_) {
            if (buffer_.empty())
                return Read::End;
            TakeLine(buffer_.size(), line);
            buffer_.clear();
            scanned_ = 0;
            return Read::Line;
        }
        // A hangup also wakes poll; the read below then returns 0 and ends the input.
        pollfd ready{in_, POLLIN, 0};
        int polled = ::poll(&ready, 1, kIdleMs);
        if (polled == 0 || (polled < 0 && errno == EINTR))
            return Read::Idle;
        char chunk[4096];
        ssize_t n = ::read(in_, chunk, sizeof chunk);
        if (n > 0) {
            buffer_.append(chunk, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            return Read::Idle;
        } else {
            if (n < 0)
                spdlog::warn("driver: reading requests failed: {}", std::strerror(errno));
            // No return yet: the next round hands out an unterminated last line.
            ended_ = true;
        }
    }
}

void LineStream::TakeLine(size_t length, std::string& line) const {
    line.assign(buffer_, 0, length);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

bool LineStream::WriteLine(std::string_view line) {
    std::string out;
    out.reserve(line.size() + 1);
    out.append(line);
    out.push_back('\n');
    size_t done = 0;
    // A write may take only part: if 60 of 100 bytes go out, the next one starts at byte 60. On
    // failure, part of the line may already have been sent.
    while (done < out.size()) {
        // send() on a socket never raises SIGPIPE; on a pipe the driver ignores it.
        ssize_t n = outIsSocket_ ? ::send(out_, out.data() + done, out.size() - done, MSG_NOSIGNAL)
                                 : ::write(out_, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace bf
