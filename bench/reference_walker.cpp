// SPDX-License-Identifier: MIT
// The least a gallery run has to do with the file system, as a yardstick for bench/run.sh:
// two threads share a queue of folders, list each with getdents64, look up the size of each
// image with fstatat (unless -n) and write "size path" lines (or "path" lines with -n) to a
// file. No order, no pages: whatever the gallery does beyond this is its own cost.
//
//   reference_walker [-n] START OUTPUT
#include <algorithm>
#include <condition_variable>
#include <cstdio>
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

} // namespace

int main(int argc, char** argv)
{
    const bool sizes = !(argc == 4 && std::strcmp(argv[1], "-n") == 0);
    if (argc != (sizes ? 3 : 4)) {
        std::fprintf(stderr, "usage: %s [-n] START OUTPUT\n", argv[0]);
        return 2;
    }
    FolderQueue queue;
    queue.push(argv[argc - 2]);
    std::string outputs[2];
    std::thread helper(walk, std::ref(queue), sizes, std::ref(outputs[1]));
    walk(queue, sizes, outputs[0]);
    helper.join();
    FILE* file = std::fopen(argv[argc - 1], "w");
    if (file == nullptr)
        return 1;
    for (const std::string& out : outputs)
        std::fwrite(out.data(), 1, out.size(), file);
    return std::fclose(file) == 0 ? 0 : 1;
}
