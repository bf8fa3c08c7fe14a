// SPDX-License-Identifier: MIT
// The least a gallery run has to do with the file system, as a yardstick for bench/run.sh:
// two threads share a queue of folders, list each with getdents64, look up the size of each
// image with fstatat (unless -n) and make "size path" lines (or "path" lines with -n). The
// lines are then written out: as they are, to OUTPUT; or, with -b BYTES, repeated until there
// are as many bytes as a gallery's pages hold, and with -f FILES spread over as many files as
// it has pages (OUTPUT, OUTPUT.1, ...). No order, no markup: whatever the gallery does beyond
// walking the tree and writing its bytes is its own cost.
//
//   reference_walker [-n] [-b BYTES] [-f FILES] START OUTPUT
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct LinuxDirent64 {
    ino64_t Inode;
    off64_t Offset;
    unsigned short Length;
    unsigned char Type;
    char Name[];
};

class FolderQueue {
public:
    void push(std::string path)
    {
        const std::lock_guard lock(m_mutex);
        m_folders.push_back(std::move(path));
        m_ready.notify_one();
    }
    // The next folder, or false once every folder is done; finished: the caller is done with
    // the folder it had.
    bool pop(std::string& path, bool finished)
    {
        std::unique_lock lock(m_mutex);
        if (finished)
            --m_busy;
        m_ready.wait(lock, [&] { return !m_folders.empty() || m_busy == 0; });
        if (m_folders.empty()) {
            m_ready.notify_all();
            return false;
        }
        path = std::move(m_folders.back());
        m_folders.pop_back();
        ++m_busy;
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::vector<std::string> m_folders;
    int m_busy = 0;
};

bool isImage(const char* name)
{
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr)
        return false;
    char ext[6] = {};
    for (int i = 0; i < 5 && dot[i + 1] != '\0'; ++i)
        ext[i] = static_cast<char>(dot[i + 1] | 0x20);
    if (std::strlen(dot + 1) > 4)
        return false;
    return !std::strcmp(ext, "jpg") || !std::strcmp(ext, "jpeg") || !std::strcmp(ext, "gif")
        || !std::strcmp(ext, "png");
}

void walk(FolderQueue& queue, bool sizes, std::string& out)
{
    std::vector<char> buffer(1 << 16);
    std::string folder;
    for (bool finished = false; queue.pop(folder, finished); finished = true) {
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        for (;;) {
            const long got = syscall(SYS_getdents64, fd, buffer.data(), buffer.size());
            if (got <= 0)
                break;
            for (long at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const LinuxDirent64*>(buffer.data() + at);
                at += entry->Length;
                const char* name = entry->Name;
                if (name[0] == '.')
                    continue;
                unsigned char type = entry->Type;
                if (type == DT_UNKNOWN) {
                    struct stat info { };
                    if (fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                        continue;
                    type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISLNK(info.st_mode) ? DT_LNK : DT_REG;
                }
                if (type == DT_DIR) {
                    queue.push(folder + '/' + name);
                } else if ((type == DT_REG || type == DT_LNK) && isImage(name)) {
                    if (sizes) {
                        struct stat info { };
                        if (fstatat(fd, name, &info, 0) != 0 || !S_ISREG(info.st_mode))
                            continue;
                        out += std::to_string(info.st_size);
                        out += ' ';
                    }
                    out += folder;
                    out += '/';
                    out += name;
                    out += '\n';
                }
            }
        }
        close(fd);
    }
}

// Writes count bytes of text, repeated from its start as often as needed, to a new file at path.
bool writeRepeated(const std::string& path, const std::string& text, std::size_t from, std::size_t count)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    while (count > 0 && !text.empty()) {
        const std::size_t piece = std::min(count, text.size() - from);
        std::fwrite(text.data() + from, 1, piece, file);
        count -= piece;
        from = (from + piece) % text.size();
    }
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool sizes = true;
    std::size_t bytes = 0; // 0: the lines as they are
    std::size_t files = 1;
    int arg = 1;
    for (; arg + 2 < argc; ++arg) {
        if (std::strcmp(argv[arg], "-n") == 0)
            sizes = false;
        else if (std::strcmp(argv[arg], "-b") == 0 && arg + 3 < argc)
            bytes = std::strtoull(argv[++arg], nullptr, 10);
        else if (std::strcmp(argv[arg], "-f") == 0 && arg + 3 < argc)
            files = std::max<std::size_t>(1, std::strtoull(argv[++arg], nullptr, 10));
        else
            break;
    }
    if (arg + 2 != argc) {
        std::fprintf(stderr, "usage: %s [-n] [-b BYTES] [-f FILES] START OUTPUT\n", argv[0]);
        return 2;
    }
    FolderQueue queue;
    queue.push(argv[arg]);
    std::string outputs[2];
    std::thread helper(walk, std::ref(queue), sizes, std::ref(outputs[1]));
    walk(queue, sizes, outputs[0]);
    helper.join();
    const std::string lines = outputs[0] + outputs[1];
    if (bytes == 0)
        bytes = lines.size();
    const std::string output = argv[arg + 1];
    std::size_t from = 0;
    for (std::size_t f = 0; f < files; ++f) {
        const std::size_t share = bytes / files + (f < bytes % files ? 1 : 0);
        if (!writeRepeated(f == 0 ? output : output + "." + std::to_string(f), lines, from, share))
            return 1;
        from = lines.empty() ? 0 : (from + share) % lines.size();
    }
    return 0;
}
