#include "office/drawing/CMetafileHelper.h"

#include "office/drawing/CMetafilePicture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define BUNTO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BUNTO_ADDRESS_SANITIZER 1
#endif
#endif

extern char** environ;

namespace
{

constexpr char kMagic[4] = {'B', 'M', 'F', '1'};

struct Request
{
    char magic[4];
    uint32_t unused;
    uint64_t size;
    double wantedWidth, wantedHeight;
};

struct Answer
{
    uint32_t whyLength;
    int32_t halvings;
    double widthPt, heightPt;
    int32_t width, height;
};

constexpr uint32_t kMaxWhy = 4096;

// Moves all `size` bytes through `move` (read or write), however few
// each call takes.
template <typename Move, typename Byte> bool MoveAll(Move move, int fd, Byte* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t n = move(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, size_t size)
{
    return MoveAll(read, fd, static_cast<char*>(data), size);
}

bool WriteAll(int fd, const void* data, size_t size)
{
    return MoveAll(write, fd, static_cast<const char*>(data), size);
}

// The program's side of one drawing: the helper's socket, watched for the
// wall-clock time and the helper's resident memory while it is waited on.
class Exchange
{
public:
    Exchange(pid_t pid, int fd)
        : m_pid(pid), m_fd(fd),
          m_deadline(std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(CMetafileHelper::kWallSeconds)))
    {
    }

    bool Send(const void* data, size_t size)
    {
        const auto* p = static_cast<const char*>(data);
        while (size > 0)
        {
            if (!Wait(POLLOUT))
                return false;
            const ssize_t n = send(m_fd, p, size, MSG_NOSIGNAL);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (n <= 0)
                return false;
            p += n;
            size -= size_t(n);
        }
        return true;
    }

    bool Receive(void* data, size_t size)
    {
        auto* p = static_cast<char*>(data);
        while (size > 0)
        {
            if (!Wait(POLLIN))
                return false;
            const ssize_t n = recv(m_fd, p, size, 0);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (n <= 0)
                return false;
            p += n;
            size -= size_t(n);
        }
        return true;
    }

    // Why the helper was stopped, empty when it was not.
    const std::string& Stopped() const { return m_stopped; }

    long long Resident() const
    {
        std::ifstream statm("/proc/" + std::to_string(m_pid) + "/statm");
        long long size = 0, resident = 0;
        statm >> size >> resident;
        return resident * sysconf(_SC_PAGESIZE);
    }

private:
    bool Wait(short events)
    {
        for (;;)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                m_deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
            {
                m_stopped = "took more than " + Figure(CMetafileHelper::kWallSeconds) + " s";
                return false;
            }
            // Memory is looked at this often: a helper cannot go far past
            // its limit in between.
            const auto before = std::chrono::steady_clock::now();
            pollfd p{m_fd, events, 0};
            const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 10)));
            if (ready > 0)
                return true;
            if (ready < 0 && errno != EINTR)
                return false;
            if (Resident() > CMetafileHelper::kMaxResident)
            {
                m_stopped =
                    "took more than " + std::to_string(CMetafileHelper::kMaxResident >> 20) + " MB";
                return false;
            }
            // Nothing came, and the helper sleeps: it waits for something
            // other than the program.
            if (Sleeping())
                m_idle += std::chrono::steady_clock::now() - before;
            if (m_idle > std::chrono::duration<double>(CMetafileHelper::kIdleSeconds))
            {
                m_stopped =
                    "waited " + Figure(CMetafileHelper::kIdleSeconds) + " s without working";
                return false;
            }
        }
    }

    bool Sleeping() const
    {
        std::ifstream stat("/proc/" + std::to_string(m_pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const size_t name = line.rfind(')');
        return name != std::string::npos && name + 2 < line.size() &&
               (line[name + 2] == 'S' || line[name + 2] == 'D');
    }

    static std::string Figure(double seconds)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", seconds);
        return text;
    }

    pid_t m_pid;
    int m_fd;
    std::chrono::steady_clock::time_point m_deadline;
    std::chrono::steady_clock::duration m_idle{};
    std::string m_stopped;
};

// A helper process and the program's end of its socket.
struct Helper
{
    // Pictures one helper draws before it is replaced, and the memory it
    // may keep between them.
    static constexpr int kMaxServed = 200;
    static constexpr long long kMaxKeptResident = 160LL << 20;

    pid_t pid = 0;
    int fd = -1;
    int served = 0;
    std::string path;
    pid_t owner = 0; // the process that started it

    bool Start(const std::string& program)
    {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 0);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        // What a failing library says is not the program's to show.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        for (int signal : {SIGPIPE, SIGXCPU, SIGSEGV, SIGBUS, SIGABRT, SIGTERM, SIGCHLD})
            sigaddset(&defaults, signal);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        std::string name = program;
        char* argv[] = {name.data(), nullptr};
        const int spawned =
            posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        close(fds[1]);
        if (spawned != 0)
        {
            close(fds[0]);
            pid = 0;
            return false;
        }
        fd = fds[0];
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        served = 0;
        path = program;
        owner = getpid();
        return true;
    }

    // Ends the helper, done with or stopped; its status.
    int Stop()
    {
        int status = 0;
        if (fd >= 0)
            close(fd);
        if (pid != 0)
        {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
                ;
        }
        pid = 0;
        fd = -1;
        return status;
    }
};

// What became of a drawing whose helper gave no answer, from its status.
std::string Ended(int status)
{
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU)
        return "took more than " + std::to_string(CMetafileHelper::kCpuSeconds) +
               " s of processor time and was stopped";
    if (WIFSIGNALED(status))
        return "failed (signal " + std::to_string(WTERMSIG(status)) + ")";
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return "failed (status " + std::to_string(WEXITSTATUS(status)) + ")";
    return "gave no picture";
}

void Limit(int resource, rlim_t soft, rlim_t hard)
{
    rlimit limit{soft, hard};
    setrlimit(resource, &limit);
}

} // namespace

std::string CMetafileHelper::Path()
{
    if (const char* set = std::getenv("BUNTO_METAFILE_HELPER"); set && *set)
        return set;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : (self.parent_path() / "bunto-metafile").string();
}

std::string CMetafileHelper::Draw(std::string_view bytes, double wantedWidth, double wantedHeight,
                                  cairo_surface_t*& out, int& halvings, double& widthPt,
                                  double& heightPt)
{
    out = nullptr;
    halvings = 0;
    const std::string path = Path();
    if (path.empty() || access(path.c_str(), X_OK) != 0)
        return "is a metafile, and its drawing program (bunto-metafile) is missing";
    // One helper is kept for the pictures that follow (starting one costs
    // more than most drawings); while it is busy, another draws once.
    static std::mutex keptMutex;
    static Helper kept;
    std::unique_lock<std::mutex> lock(keptMutex, std::try_to_lock);
    Helper once;
    Helper& helper = lock.owns_lock() ? kept : once;
    // A process forked from the program has a copy of the kept helper's
    // socket, and no helper of its own.
    if (helper.pid != 0 && helper.owner != getpid())
    {
        close(helper.fd);
        helper = Helper{};
    }
    if (helper.pid != 0 && helper.path != path)
        helper.Stop();
    if (helper.pid == 0 && !helper.Start(path))
        return "is a metafile, and its drawing program cannot be started";

    Exchange exchange(helper.pid, helper.fd);
    Request request{};
    std::memcpy(request.magic, kMagic, sizeof kMagic);
    request.size = bytes.size();
    request.wantedWidth = wantedWidth;
    request.wantedHeight = wantedHeight;
    Answer answer{};
    std::string why;
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(nullptr,
                                                                         cairo_surface_destroy);
    bool answered = exchange.Send(&request, sizeof request) &&
                    exchange.Send(bytes.data(), bytes.size()) &&
                    exchange.Receive(&answer, sizeof answer);
    // The answer is believed no more than the file is.
    const bool believed =
        answered &&
        (answer.whyLength > 0
             ? answer.whyLength <= kMaxWhy
             : answer.width >= 1 && answer.height >= 1 &&
                   answer.width <= CMetafilePicture::kFullSide &&
                   answer.height <= CMetafilePicture::kFullSide && answer.halvings >= 0 &&
                   answer.halvings < 31 && std::isfinite(answer.widthPt) &&
                   std::isfinite(answer.heightPt) && answer.widthPt > 0 && answer.heightPt > 0);
    if (believed && answer.whyLength > 0)
    {
        why.resize(answer.whyLength);
        answered = exchange.Receive(why.data(), why.size());
    }
    else if (believed)
    {
        surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, answer.width, answer.height));
        answered = cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS &&
                   cairo_image_surface_get_stride(surface.get()) == answer.width * 4;
        if (answered)
        {
            cairo_surface_flush(surface.get());
            answered = exchange.Receive(cairo_image_surface_get_data(surface.get()),
                                        size_t(answer.width) * size_t(answer.height) * 4);
            cairo_surface_mark_dirty(surface.get());
        }
    }
    // A helper that failed, or holds much after its drawing, or has drawn
    // many, goes now.
    const bool keep = answered && believed && &helper == &kept &&
                      ++helper.served < Helper::kMaxServed &&
                      exchange.Resident() <= Helper::kMaxKeptResident;
    const int status = keep ? 0 : helper.Stop();
    if (answered && !believed)
        return "is a metafile whose drawing came back as what cannot be so";
    if (!answered)
    {
        const std::string& stopped = exchange.Stopped();
        return "is a metafile whose drawing " +
               (stopped.empty() ? Ended(status) : stopped + " and was stopped");
    }
    if (!why.empty())
        return why;
    out = surface.release();
    halvings = answer.halvings;
    widthPt = answer.widthPt;
    heightPt = answer.heightPt;
    return {};
}

int CMetafileHelper::Serve(int in, int out)
{
    // A crash dumps no core; a runaway is stopped by the system.
    Limit(RLIMIT_CORE, 0, 0);
#ifndef BUNTO_ADDRESS_SANITIZER
    // The address sanitizer reserves terabytes of address space for itself;
    // under it the program's watch on resident memory is the only limit.
    Limit(RLIMIT_AS, kMaxAddressSpace, kMaxAddressSpace);
#endif
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGXCPU;
    timer_t timer{};
    const bool timed = timer_create(CLOCK_PROCESS_CPUTIME_ID, &event, &timer) == 0;
    for (;;)
    {
        Request request{};
        if (!ReadAll(in, &request, sizeof request))
            return 0; // the program is done with this helper
        if (std::memcmp(request.magic, kMagic, sizeof kMagic) != 0 ||
            request.size > CMetafilePicture::kMaxBytes)
            return 2;
        std::string bytes(request.size, '\0');
        if (!ReadAll(in, bytes.data(), bytes.size()))
            return 2;
        // Each picture has its own processor time: a timer of the process's
        // processor time, which ends the helper as the system's limit does.
        // The system's limit, counted on from what the pictures before it
        // took in whole seconds, stands behind it.
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        rlimit cpu{};
        getrlimit(RLIMIT_CPU, &cpu);
        const rlim_t spent = rlim_t(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                                    (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000000);
        Limit(RLIMIT_CPU, std::min<rlim_t>(cpu.rlim_max, spent + kCpuSeconds + 1), cpu.rlim_max);
        itimerspec picture{};
        picture.it_value.tv_sec = kCpuSeconds;
        if (timed)
            timer_settime(timer, 0, &picture, nullptr);
        cairo_surface_t* surface = nullptr;
        Answer answer{};
        int halvings = 0;
        const std::string why =
            CMetafilePicture::DrawHere(bytes, request.wantedWidth, request.wantedHeight, surface,
                                       halvings, answer.widthPt, answer.heightPt);
        if (timed)
        {
            const itimerspec off{};
            timer_settime(timer, 0, &off, nullptr);
        }
        answer.halvings = halvings;
        if (!surface)
        {
            const std::string said = why.empty() ? "is a metafile that cannot be drawn" : why;
            answer.whyLength = static_cast<uint32_t>(std::min<size_t>(said.size(), kMaxWhy));
            if (!WriteAll(out, &answer, sizeof answer) ||
                !WriteAll(out, said.data(), answer.whyLength))
                return 2;
            continue;
        }
        cairo_surface_flush(surface);
        answer.width = cairo_image_surface_get_width(surface);
        answer.height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        bool written = WriteAll(out, &answer, sizeof answer);
        for (int y = 0; written && y < answer.height; ++y)
            written = WriteAll(out, data + size_t(y) * size_t(stride), size_t(answer.width) * 4);
        cairo_surface_destroy(surface);
        if (!written)
            return 2;
    }
}
