/*
 * Writes, replaces, copies and deletes files so that a reader finds either the old content or the
 * new. WriteAtomically sets the order: a synced temporary beside the file, then the backup, then
 * the rename, then a sync of the folder. Copy goes through it, and so does Replace when source and
 * destination lie on different file systems; Move is Replace after a check that the destination is
 * free. The helpers report through an optional error string, and the step hook is one function
 * shared by the whole process.
 */
#include "engine/save/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

namespace Duskreach::Engine {
namespace {

// Built on first use and empty until SetStepHook stores a function, so Step does nothing before
// that.
std::function<void(std::string_view)>& Hook() {
    static std::function<void(std::string_view)> hook;
    return hook;
}

void Step(std::string_view step) {
    if (Hook()) Hook()(step);
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

std::string Describe(const char* what, const std::string& path, int err) {
    return std::string(what) + " " + path + ": " + std::strerror(err);
}
std::string Describe(const char* what, const Files::Path& path, int err) { return Describe(what, path.native(), err); }

// write may take only part of the data, so the loop goes on from where it stopped. On failure
// errno is still the one write set, and WriteTemporary puts it in its message.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A rename or an unlink changes the folder rather than the file, so syncing the file alone does
// not make it durable. An empty name means the current folder, matching what SpellFolder gives for
// a bare file name.
bool SyncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Saves come mid-play (an achievement, a death): the names a write needs are spelled into
// buffers kept by each caller, so that a write allocates nothing once they have grown.
void SpellTemporary(const Files::Path& file, std::string& into) {
    // For "save.json" in process 4711 this gives "save.json.tmp.4711". RemoveTemporaries relies on
    // the same ".tmp." part, so the two must change together.
    into.assign(file.native());
    into += ".tmp.";
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long>(::getpid())).ptr;
    into.append(digits, end);
}

// The folder part of file, as parent_path() gives it for a file name.
void SpellFolder(const Files::Path& file, std::string& into) {
    const std::string& name = file.native();
    // "a//b.json" has its last slash at 2; the loop below steps back to 1, which gives "a".
    // "/b.json" stops at 0, where one character is kept so that the root stays "/" instead of
    // becoming empty.
    std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) {
        into.clear();
        return;
    }
    while (slash > 0 && name[slash - 1] == '/') --slash;
    into.assign(name, 0, slash == 0 ? 1 : slash);
}

bool IsFolder(const std::string& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Writes content to a fresh temporary next to file and syncs it.
bool WriteTemporary(const std::string& temp, std::string_view content, std::string* error) {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, Describe("cannot create", temp, errno));
    // Written in two halves only so that the step hook can stop a writer with a partial temporary
    // on disk. Empty content works too: both halves are empty and the file is made with no bytes.
    std::size_t half = content.size() / 2;
    bool ok = WriteAll(fd, content.substr(0, half));
    if (ok) {
        Step("temporary half written");
        ok = WriteAll(fd, content.substr(half));
    }
    if (ok) Step("temporary written");
    // Kept now because close and unlink below may change errno before the message is made. A
    // failing close counts only when nothing failed earlier, so the first cause is the one
    // reported.
    int err = errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return Fail(error, Describe("cannot write", temp, err));
    }
    Step("temporary synced");
    return true;
}

// Makes backup a second name (or a synced copy) of file, replacing any older backup atomically.
bool KeepBackup(const Files::Path& file, const Files::Path& backup, std::string* error) {
    thread_local std::string temp;
    // The temporary is named after the backup, so it cannot clash with the one WriteAtomically has
    // ready for the file. Any leftover of that name must go first: link fails on an existing name,
    // and if the leftover were a hard link to file, the copy made instead would truncate file
    // itself.
    SpellTemporary(backup, temp);
    ::unlink(temp.c_str());
    // A hard link copies no data and leaves file under its own name, so there is no moment without
    // it. Where linking fails, the content is copied through a synced temporary instead.
    if (::link(file.c_str(), temp.c_str()) != 0) {
        std::string readError;
        std::optional<std::string> old = Files::ReadAllText(file, &readError);
        if (!old) return Fail(error, readError);
        if (!WriteTemporary(temp, *old, error)) return false;
    }
    if (::rename(temp.c_str(), backup.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return Fail(error, Describe("cannot keep the backup", backup, err));
    }
    // When another process has just made backup a name of the same file, rename does nothing
    // and leaves the temporary name behind.
    ::unlink(temp.c_str());
    Step("backup kept");
    return true;
}

}  // namespace

Files::Path Files::TemporaryFile(const Path& file) {
    std::string name;
    SpellTemporary(file, name);
    return Path(std::move(name));
}

void Files::RemoveTemporaries(const Path& file) {
    // For "save.json" the prefix is "save.json.tmp.", so "save.json.bak.tmp.4711", left by an
    // unfinished backup, does not match; passing the backup's path removes that one. This
    // process's own temporary matches as well.
    const std::string prefix = file.filename().string() + ".tmp.";
    std::error_code ec;
    const Path folder = file.parent_path().empty() ? Path(".") : file.parent_path();
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > prefix.size() && name.starts_with(prefix)) ::unlink(it->path().c_str());
    }
}

bool Files::Exists(const Path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Files::Present(const Path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool Files::FolderExists(const Path& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Files::CreateFolder(const Path& folder, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The folder's presence decides, not ec, so it does not matter who made it. ec only supplies
    // the reason when the folder is still not there.
    if (FolderExists(folder)) return true;
    return Fail(error, "cannot create folder " + folder.string() + ": " + ec.message());
}

std::optional<std::string> Files::ReadAllText(const Path& file, std::string* error) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Fail(error, Describe("cannot open", file, errno));
        return std::nullopt;
    }
    std::string text;
    char buffer[64 * 1024];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            Fail(error, Describe("cannot read", file, err));
            return std::nullopt;
        }
        // End of file. An empty file therefore gives an empty string, which is distinct from the
        // none of a failure.
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

bool Files::WriteAtomically(const Path& file, std::string_view content, const Path& backup, std::string* error) {
    if (file.empty()) return Fail(error, "no file name");
    thread_local std::string folder, temp;
    SpellFolder(file, folder);
    if (!folder.empty() && !IsFolder(folder) && !CreateFolder(folder, error)) return false;
    SpellTemporary(file, temp);
    if (!WriteTemporary(temp, content, error)) return false;
    // The backup is touched only after the new content is safely in the temporary, so a full disk
    // during that write costs neither the file nor the older backup. On a first save there is no
    // file yet and the step is skipped.
    if (!backup.empty() && Exists(file) && !KeepBackup(file, backup, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return Fail(error, Describe("cannot replace", file, err));
    }
    Step("renamed");
    SyncFolder(folder);
    return true;
}

bool Files::Replace(const Path& source, const Path& destination, const Path& backup, std::string* error) {
    if (!Exists(source)) return Fail(error, Describe("cannot replace from", source, ENOENT));
    if (!backup.empty() && Exists(destination) && !KeepBackup(destination, backup, error)) return false;
    if (::rename(source.c_str(), destination.c_str()) != 0) {
        // Another file system: copy safely, then drop the source.
        if (errno != EXDEV) return Fail(error, Describe("cannot replace", destination, errno));
        // The backup argument stays empty here because KeepBackup has already run above. The
        // source is removed last, so a failed read or write leaves it in place.
        std::optional<std::string> text = ReadAllText(source, error);
        if (!text || !WriteAtomically(destination, *text, {}, error)) return false;
        ::unlink(source.c_str());
    }
    Step("replaced");
    thread_local std::string folder;
    SpellFolder(destination, folder);
    SyncFolder(folder);
    return true;
}

bool Files::Move(const Path& source, const Path& destination, std::string* error) {
    if (!Exists(source)) return Fail(error, Describe("cannot move", source, ENOENT));
    if (Exists(destination) || FolderExists(destination)) return Fail(error, Describe("will not overwrite", destination, EEXIST));
    return Replace(source, destination, {}, error);
}

bool Files::Copy(const Path& source, const Path& destination, bool overwrite, std::string* error) {
    if (!overwrite && Exists(destination)) return Fail(error, Describe("will not overwrite", destination, EEXIST));
    std::optional<std::string> text = ReadAllText(source, error);
    return text && WriteAtomically(destination, *text, {}, error);
}

bool Files::Delete(const Path& file, std::string* error) {
    // A missing file passes as success, and the folder is synced in that case too.
    if (::unlink(file.c_str()) == 0 || errno == ENOENT) {
        thread_local std::string folder;
        SpellFolder(file, folder);
        SyncFolder(folder);
        return true;
    }
    return Fail(error, Describe("cannot delete", file, errno));
}

bool Files::DeleteEmptyFolder(const Path& folder, std::string* error) {
    // rmdir itself refuses a folder with entries, so no separate check for emptiness is needed.
    if (::rmdir(folder.c_str()) == 0 || errno == ENOENT) return true;
    return Fail(error, Describe("cannot delete folder", folder, errno));
}

void Files::SetStepHook(std::function<void(std::string_view)> hook) { Hook() = std::move(hook); }

}  // namespace Duskreach::Engine
