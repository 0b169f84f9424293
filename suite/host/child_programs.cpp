#include "suite/host/child_programs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "suite/host/io/posix_disk.h"

namespace suite::host {
namespace fs = std::filesystem;
namespace {

bool runnable(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::vector<char*> argvOf(const std::string& path, const std::vector<std::string>& arguments,
                          std::vector<std::string>& storage) {
  storage.assign(1, path);
  storage.insert(storage.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : storage) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

std::optional<std::string> findSuiteProgram(std::string_view name) {
  char self[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length > 0) {
    const fs::path beside =
        fs::path(std::string(self, static_cast<std::size_t>(length))).parent_path() / name;
    if (runnable(beside)) return beside.string();
  }
  const char* path = std::getenv("PATH");
  std::string_view directories = path != nullptr ? path : "";
  while (!directories.empty()) {
    const std::size_t colon = directories.find(':');
    const std::string_view directory = directories.substr(0, colon);
    if (!directory.empty()) {
      const fs::path candidate = fs::path(std::string(directory)) / name;
      if (runnable(candidate)) return candidate.string();
    }
    if (colon == std::string_view::npos) break;
    directories.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

void replaceProcessWith(const std::string& path, const std::vector<std::string>& arguments) {
  std::vector<std::string> storage;
  std::vector<char*> argv = argvOf(path, arguments, storage);
  ::execv(path.c_str(), argv.data());
}

int runChildProgram(const std::string& path, const std::vector<std::string>& arguments) {
  std::vector<std::string> storage;
  std::vector<char*> argv = argvOf(path, arguments, storage);
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<std::string> readHostFile(const std::string& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool writeHostFile(const std::string& path, std::string_view bytes) {
  return replaceHostFile(path, bytes).ok();
}

}  // namespace suite::host
