#include "process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "paths.h"

extern char** environ;

namespace qv {

namespace {

// The argument vector of execve: the program path, then the arguments, then a null.
class ArgumentVector {
public:
    ArgumentVector(const std::string& program, const std::vector<std::string>& arguments) {
        pointers_.reserve(arguments.size() + 2);
        pointers_.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& argument : arguments) pointers_.push_back(const_cast<char*>(argument.c_str()));
        pointers_.push_back(nullptr);
    }
    char* const* get() const { return pointers_.data(); }

private:
    std::vector<char*> pointers_;
};

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The path to execute: names without a '/' through PATH, others as given; "" when not found.
std::string ResolveProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) return program;
    return FindProgram(program);
}

bool WriteAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Runs in the forked grandchild: only async-signal-safe calls until execve.
[[noreturn]] void ExecDetached(const char* path, char* const* argv, const char* workingFolder, int errorPipe) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &standard, nullptr);
    if (workingFolder && chdir(workingFolder) != 0) {
        int error = errno;
        WriteAll(errorPipe, &error, sizeof error);
        _exit(127);
    }
    execve(path, argv, environ);
    int error = errno;
    WriteAll(errorPipe, &error, sizeof error);
    _exit(127);
}

}  // namespace

std::string FindProgram(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos) return {};
    const char* variable = getenv("PATH");
    std::string_view path = variable ? variable : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        size_t colon = path.find(':');
        std::string_view folder = path.substr(0, colon);
        if (!folder.empty()) {
            std::string candidate = JoinPath(folder, name);
            if (IsExecutableFile(candidate)) return candidate;
        }
        if (colon == std::string_view::npos) return {};
        path.remove_prefix(colon + 1);
    }
}

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder) {
    std::string path = ResolveProgram(program);
    if (path.empty()) return false;
    ArgumentVector argv(path, arguments);
    const char* folder = workingFolder.empty() ? nullptr : workingFolder.c_str();

    // Fork twice so that the program is adopted by init: nobody has to reap it. The pipe closes
    // on a successful exec and carries errno back otherwise.
    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) return false;
    pid_t intermediate = fork();
    if (intermediate < 0) {
        close(errorPipe[0]);
        close(errorPipe[1]);
        return false;
    }
    if (intermediate == 0) {
        close(errorPipe[0]);
        pid_t grandchild = fork();
        if (grandchild == 0) ExecDetached(path.c_str(), argv.get(), folder, errorPipe[1]);
        if (grandchild < 0) {
            int error = errno;
            WriteAll(errorPipe[1], &error, sizeof error);
        }
        _exit(0);
    }
    close(errorPipe[1]);
    int status = 0;
    while (waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    do {
        got = read(errorPipe[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(errorPipe[0]);
    return got == 0;
}

int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workingFolder) {
    std::string path = ResolveProgram(program);
    if (path.empty()) return -1;
    ArgumentVector argv(path, arguments);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t child = 0;
    int spawned = posix_spawn(&child, path.c_str(), &actions, &attributes, argv.get(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) return -1;

    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ShellOpen(const std::string& target, const std::string& workingFolder) {
    std::string opener = FindProgram("xdg-open");
    if (opener.empty()) return false;
    return RunProgram(opener, {target}, workingFolder) == 0;
}

std::vector<std::string> SplitCommandLine(std::string_view text) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::vector<std::string> arguments;
    size_t i = 0;
    while (true) {
        while (i < text.size() && isBlank(text[i])) ++i;
        if (i == text.size()) return arguments;
        std::string argument;
        bool quoted = false;
        while (i < text.size() && (quoted || !isBlank(text[i]))) {
            size_t backslashes = 0;
            while (i < text.size() && text[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < text.size() && text[i] == '"') {
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument += '"';
                } else if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                    argument += '"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                argument.append(backslashes, '\\');
                if (i < text.size() && (quoted || !isBlank(text[i]))) argument += text[i++];
            }
        }
        arguments.push_back(std::move(argument));
    }
}

}  // namespace qv
