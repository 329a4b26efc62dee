/*
 * Checks how LineStream cuts a byte stream into lines and writes lines back, using real pipes. The
 * reading tests share a helper that fills a pipe, closes it and collects each result up to the end
 * of input.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "driver/LineStream.h"

using namespace bf;

namespace {
// Everything `input` holds, read back through a LineStream of `maxLine` bytes: each
// line as it came, a too-long one as "<too long>".
std::vector<std::string> ReadAll(const std::string& input, size_t maxLine) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    // All input is written before any is read, so it must fit the pipe's buffer; the largest case
    // is about 40000 bytes.
    EXPECT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(fds[1]);
    LineStream stream(fds[0], -1, maxLine);
    std::vector<std::string> out;
    std::string line;
    for (LineStream::Read r; (r = stream.ReadLine(line)) != LineStream::Read::End;)
        if (r != LineStream::Read::Idle)
            out.push_back(r == LineStream::Read::Line ? line : "<too long>");
    close(fds[0]);
    return out;
}
} // namespace

TEST(LineStream, SplitsLinesAndDropsCarriageReturns) {
    // An empty line counts as a line, and the last one is returned without a newline.
    EXPECT_EQ(ReadAll("a\r\nbb\n\nlast\r", 8), (std::vector<std::string>{"a", "bb", "", "last"}));
}

TEST(LineStream, ReportsAnOverlongLineOnceAndGoesOn) {
    struct Case {
        std::string input;
        std::vector<std::string> lines;
    };
    const std::string big(20000, 'x'); // spans several reads of the stream
    // The limit excludes the newline: eight characters pass, nine do not.
    const Case cases[] = {
        {"12345678\n123456789\nok\n", {"12345678", "<too long>", "ok"}},
        {"a\n" + big + "\nb\n", {"a", "<too long>", "b"}},
        {big, {"<too long>"}},                   // never ends: still reported
        {"a\n" + big + "\r\n" + big + "\nc", {"a", "<too long>", "<too long>", "c"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(c.input, 8), c.lines) << c.input.substr(0, 40);
}

TEST(LineStream, WritesWholeLinesToAPipe) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    LineStream stream(-1, fds[1], 64);
    EXPECT_TRUE(stream.WriteLine("{\"ok\":true}"));
    close(fds[1]);
    char text[64] = {};
    // Eleven characters plus the newline.
    EXPECT_EQ(read(fds[0], text, sizeof text), 12);
    EXPECT_STREQ(text, "{\"ok\":true}\n");
    close(fds[0]);
}
