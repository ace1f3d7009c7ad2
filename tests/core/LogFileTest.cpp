/*
 * Tests AppendLogLine. It appends a line ending in CRLF and creates a missing file. It can write a
 * head in the same write when the file is new or empty. When a write is cut short it returns false
 * and leaves the file as it was, and it refuses anything but a regular file. FileSizeLimit uses
 * RLIMIT_FSIZE to make writes fail part way, as a full disk would.
 */
#include "core/LogFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Fifo.h"
#include "support/FileText.h"
#include "support/Fixture.h"

namespace kestrum {
namespace {

using test::KestrumTest;
using test::ReadFileBytes;
namespace fs = std::filesystem;

// Limits how large this process may make a file, as a nearly full disk would.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored, so going over the limit makes the write fail instead of killing the
    // process; the destructor restores both the limit and the handler.
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

class LogFileTest : public KestrumTest {};

TEST_F(LogFileTest, AppendsTheLineWithCrLfAndCreatesAMissingFile) {
    const std::string path = TempPath("log.csv");
    EXPECT_TRUE(AppendLogLine(path, "0,25.25 ,"));
    EXPECT_TRUE(AppendLogLine(path, ""));
    EXPECT_TRUE(AppendLogLine(path, "0.2,26 ,"));
    EXPECT_EQ(ReadFileBytes(path), "0,25.25 ,\r\n\r\n0.2,26 ,\r\n");
}

// Passed as a callable and written before the line when the file is new or empty, but not on later
// appends.
std::string Head() { return "\r\nHead\r\n\r\nTime ,A ,"; }

TEST_F(LogFileTest, ANewOrEmptyFileStartsWithTheHeadInTheSameWrite) {
    const std::string path = TempPath("log.csv");
    EXPECT_TRUE(AppendLogLine(path, "0,1 ,", Head));
    EXPECT_TRUE(AppendLogLine(path, "0.1,2 ,", Head));
    const std::string head = Head() + "\r\n";
    EXPECT_EQ(ReadFileBytes(path), head + "0,1 ,\r\n0.1,2 ,\r\n");

    fs::resize_file(path, 0);
    EXPECT_TRUE(AppendLogLine(path, "0.2,3 ,", Head));
    EXPECT_EQ(ReadFileBytes(path), head + "0.2,3 ,\r\n");

    // Head and line are undone together.
    fs::resize_file(path, 0);
    {
        // Leaves room for the head and only 3 bytes of the line; the file must end up empty.
        FileSizeLimit limit(head.size() + 3);
        EXPECT_FALSE(AppendLogLine(path, "0.3,4 ,", Head));
    }
    EXPECT_EQ(ReadFileBytes(path), "");
}

TEST_F(LogFileTest, AFailedWriteLeavesTheFileAsItWas) {
    const std::string path = TempPath("log.csv");
    std::ofstream(path, std::ios::binary) << "Time ,\r\n";
    {
        // The existing 8 bytes leave 4 bytes, less than the 19 the line needs with its CRLF.
        FileSizeLimit limit(12);  // room for part of the line only
        EXPECT_FALSE(AppendLogLine(path, "0.1,25.25 ,2450 ,"));
    }
    EXPECT_EQ(ReadFileBytes(path), "Time ,\r\n");

    const std::string fresh = TempPath("fresh.csv");
    {
        // At 0 bytes the file can be created, but nothing can be written to it.
        FileSizeLimit limit(0);
        EXPECT_FALSE(AppendLogLine(fresh, "0,"));
    }
    // Left in place, empty: a removal by path could hit a file another program put there.
    ASSERT_TRUE(fs::exists(fresh));
    EXPECT_EQ(fs::file_size(fresh), 0u);
    EXPECT_FALSE(AppendLogLine(tempDir.path().toStdString(), "0,")) << "a folder is not a file";
}

TEST_F(LogFileTest, OnlyARegularFileIsWrittenAndNothingWaitsOnAPipe) {
    {
        // A FIFO with no reader must be refused, not waited on.
        const test::WatchedFifo fifo(TempPath("no-reader.csv"));
        EXPECT_FALSE(AppendLogLine(fifo.Path(), "0,"));
    }
    {
        const test::WatchedFifo fifo(TempPath("read.csv"));
        // Opened non-blocking so this open does not wait for a writer; a read of 0 or less below
        // shows nothing was written.
        const int reader = ::open(fifo.Path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        EXPECT_FALSE(AppendLogLine(fifo.Path(), "0,"));
        char byte = 0;
        EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing went into the pipe";
        ::close(reader);
    }
    // /dev/null is a character device, so it is refused as well.
    EXPECT_FALSE(AppendLogLine("/dev/null", "0,")) << "a device is not a file";
}

}  // namespace
}  // namespace kestrum
