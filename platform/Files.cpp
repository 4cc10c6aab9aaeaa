/*
 * Reads and writes whole files through POSIX calls and turns a failure into a phrase that follows
 * the quoted name, with an empty string meaning success. Both directions open the name without
 * blocking and then examine the open descriptor, so the check concerns the very thing that will be
 * read or written. The describing helpers go back to the name only for its wording, to tell
 * whether it is a symbolic link.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// What kind of thing a file's mode names.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISREG(mode)) return "a file";
    return "not a file";
}

bool IsLink(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The mode comes from stat or fstat, which follow links and so describe the target; whether the
// name itself is a link has to be asked separately.
std::string NotAFile(const std::filesystem::path& path, mode_t mode) {
    return std::string("is ") + (IsLink(path) ? "a symbolic link to " : "") + KindOf(mode);
}

}  // namespace

std::string DescribeOpenError(const std::filesystem::path& path, int error) {
    switch (error) {
        case ENOENT:
            // A link whose target is missing also fails with ENOENT, so lstat, which does not
            // follow it, tells the two cases apart.
            return IsLink(path) ? "is a dangling symbolic link" : "does not exist";
        case ELOOP:
            return "is a symbolic link loop";
        case EACCES:
            return "cannot be opened (permission denied, on it or on a folder on its way)";
        case ENOTDIR:
            return "does not exist (a part of its path is not a folder)";
        case EISDIR:
            return "is a folder";
        // A FIFO without a reader refuses a non-blocking open for writing with this error, which
        // is how WriteWholeFile comes here.
        case ENXIO:
            return "is a FIFO (named pipe) that nobody reads";
        default:
            return "cannot be opened (" + ErrnoText(error) + ")";
    }
}

std::string DescribeNonFile(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return DescribeOpenError(path, errno);
    if (S_ISREG(st.st_mode)) return {};
    return NotAFile(path, st.st_mode);
}

FileText ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
    FileText result;
    // Opened without blocking, so that a FIFO with no writer cannot hold the reader; what it is
    // is then checked on the open file itself.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.error = DescribeOpenError(file, errno);
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.error = "cannot be examined (" + ErrnoText(errno) + ")";
    } else if (!S_ISREG(st.st_mode)) {
        result.error = NotAFile(file, st.st_mode) + ", not a file";
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        result.error = "is " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                       " allowed";
    }
    if (!result.ok()) {
        ::close(fd);
        return result;
    }
    // A file that grows while it is read is still cut at the limit.
    std::string text;
    char buffer[65536];
    // A file exactly at the limit gets one more read, which returns 0 and ends the loop; only one
    // that has grown leaves with more than maxBytes.
    while (text.size() <= maxBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) {
            result.error = "cannot be read (" + ErrnoText(errno) + ")";
            break;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (result.ok() && text.size() > maxBytes)
        result.error = "grew past the " + std::to_string(maxBytes) + " bytes allowed while it was read";
    // The text is handed over only on success, so an error never comes with partial content.
    if (result.ok()) result.text = std::move(text);
    return result;
}

std::string WriteWholeFile(const std::filesystem::path& file, const void* data, std::size_t size, WriteMode mode) {
    const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | (mode == WriteMode::Append ? O_APPEND : O_TRUNC);
    const int fd = ::open(file.c_str(), flags, 0644);
    if (fd < 0) return DescribeOpenError(file, errno);
    struct stat st {};
    // Kept for the cleanup at the end; when fstat fails, the file counts as not regular and is not
    // removed.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Opened without blocking only so that a FIFO with no reader cannot hold the game; a reader
    // that is there is then written to at its own pace.
    const int current = ::fcntl(fd, F_GETFL);
    if (current >= 0) ::fcntl(fd, F_SETFL, current & ~O_NONBLOCK);
    std::string error;
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size && error.empty()) {
        // A write may take fewer bytes than offered: if 60 of 100 go through, the next call offers
        // the remaining 40 from offset 60.
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 sets no errno and would repeat without end, so it counts as a failure with
        // its own words.
        if (n <= 0)
            error = "could not be written whole (" + (n < 0 ? ErrnoText(errno) : std::string("no progress")) + ")";
        else
            done += static_cast<std::size_t>(n);
    }
    // Some write errors surface only at close; an earlier error is kept, since it came first.
    if (::close(fd) != 0 && error.empty()) error = "could not be written whole (" + ErrnoText(errno) + ")";
    // Replace emptied the file on opening, so only a cut file would remain. Append leaves the file
    // in place because it may hold earlier content, and devices and FIFOs are not removed.
    if (!error.empty() && regular && mode == WriteMode::Replace) ::unlink(file.c_str());
    return error;
}
