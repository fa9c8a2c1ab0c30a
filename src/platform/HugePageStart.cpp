#include "platform/HugePageStart.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#if defined(__linux__) && defined(__GLIBC__)
#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace HugePageStart {
namespace {

constexpr std::string_view kTunables = "GLIBC_TUNABLES";
constexpr std::string_view kSetting = "glibc.malloc.hugetlb";

// The value of the first entry for name, as getenv finds it.
std::optional<std::string> Value(const std::vector<std::string>& environment, std::string_view name) {
  for (const std::string& e : environment)
    if (e.size() > name.size() && e.compare(0, name.size(), name) == 0 && e[name.size()] == '=')
      return e.substr(name.size() + 1);
  return std::nullopt;
}

std::vector<std::string> Without(std::vector<std::string> environment, std::string_view name) {
  std::erase_if(environment, [name](const std::string& e) {
    return e.size() > name.size() && e.compare(0, name.size(), name) == 0 && e[name.size()] == '=';
  });
  return environment;
}

// Whether "name=value:name=value…" gives the setting, whatever its value.
bool GivesSetting(std::string_view tunables) {
  for (;;) {
    const size_t end = tunables.find(':');
    const std::string_view item = tunables.substr(0, end);
    if (item.substr(0, item.find('=')) == kSetting) return true;
    if (end == std::string_view::npos) return false;
    tunables.remove_prefix(end + 1);
  }
}

}  // namespace

Decision Decide(const std::vector<std::string>& environment, bool secure, bool ownExecutable,
                std::string_view hugePageMode, std::string_view name) {
  Decision start{false, environment, {}};
  const std::string tunablesName(kTunables);
  const std::optional<std::string> tunables = Value(environment, kTunables);
  if (const std::optional<std::string> mark = Value(environment, kStartedAgain)) {
    // The start that runs again: the C library has read its setting, the user's entry goes
    // back, and so does the name. A secure start never ran itself again (the first start was
    // secure as well), so there the mark is no start of ours, and GLIBC_TUNABLES stays as the
    // C library left it.
    const std::optional<std::string> startedAs = Value(environment, kStartedAs);
    start.environment = Without(Without(environment, kStartedAgain), kStartedAs);
    if (!secure && (*mark == tunablesName || mark->starts_with(tunablesName + '='))) {
      start.environment = Without(start.environment, kTunables);
      if (*mark != tunablesName) start.environment.push_back(*mark);
      if (startedAs) start.name = *startedAs;
    }
    return start;
  }
  if (secure || !ownExecutable) return start;
  if (tunables && GivesSetting(*tunables)) return start;  // the user's choice stays
  // "always" gives huge pages anyway, "never" not at all.
  if (hugePageMode.find("[madvise]") == std::string_view::npos) return start;
  start.again = true;
  start.environment = Without(Without(environment, kTunables), kStartedAs);
  start.environment.push_back(std::string(kStartedAgain) + '=' +
                              (tunables ? tunablesName + '=' + *tunables : tunablesName));
  start.environment.push_back(tunablesName + '=' + (tunables && !tunables->empty() ? *tunables + ':' : "") +
                              std::string(kSetting) + "=1");
  if (!name.empty()) start.environment.push_back(std::string(kStartedAs) + '=' + std::string(name));
  return start;
}

#if defined(__linux__) && defined(__GLIBC__)

bool RunningOwnExecutable() {
  struct stat exe {};
  if (stat("/proc/self/exe", &exe) != 0) return false;
  std::FILE* maps = std::fopen("/proc/self/maps", "re");
  if (!maps) return false;
  // The mapping that holds this function: the program's own file (this code is linked into the
  // executable itself).
  const auto here = reinterpret_cast<std::uintptr_t>(&RunningOwnExecutable);
  bool own = false;
  char line[4096 + 128];
  while (std::fgets(line, sizeof line, maps)) {
    unsigned long lo = 0, hi = 0, inode = 0;
    unsigned devMajor = 0, devMinor = 0;
    int path = 0;
    if (std::sscanf(line, "%lx-%lx %*s %*x %x:%x %lu %n", &lo, &hi, &devMajor, &devMinor, &inode, &path) < 5) continue;
    if (here < lo || here >= hi) continue;
    own = devMajor == major(exe.st_dev) && devMinor == minor(exe.st_dev) && inode == exe.st_ino;
    // On an overlay or btrfs file system the mapping's device and inode are not those stat
    // gives, but its path still leads to the same file.
    if (!own && path > 0 && line[path] == '/') {
      line[std::strcspn(line, "\n")] = '\0';
      struct stat mapped {};
      own = stat(line + path, &mapped) == 0 && mapped.st_dev == exe.st_dev && mapped.st_ino == exe.st_ino;
    }
    break;
  }
  std::fclose(maps);
  return own;
}

void Start(char** argv, std::string_view hugePageMode) {
  std::vector<std::string> environment;
  for (char** e = environ; e && *e; ++e) environment.emplace_back(*e);
  char name[16] = {};  // the system's limit, with the closing nul
  if (prctl(PR_GET_NAME, name) != 0) name[0] = '\0';
  const Decision start = Decide(environment, getauxval(AT_SECURE) != 0, RunningOwnExecutable(), hugePageMode, name);
  if (start.again) {
    std::vector<char*> envp;
    for (const std::string& e : start.environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    // Through /proc/self/exe, not the path the program was started by: that is this very file
    // even when the path now leads elsewhere (the program replaced while it runs) or nowhere.
    execve("/proc/self/exe", argv, envp.data());
    return;  // still here: run on as started
  }
  if (!start.name.empty()) prctl(PR_SET_NAME, start.name.c_str());
  // Only the marks and GLIBC_TUNABLES can differ from what the process has.
  for (const std::string_view var : {std::string_view(kStartedAgain), std::string_view(kStartedAs), kTunables}) {
    const std::string n(var);
    const std::optional<std::string> want = Value(start.environment, var);
    const char* have = std::getenv(n.c_str());
    if (want && (!have || *want != have)) setenv(n.c_str(), want->c_str(), 1);
    else if (!want && have) unsetenv(n.c_str());
  }
}

void Start(char** argv) {
  char mode[256] = {};
  const int fd = open("/sys/kernel/mm/transparent_hugepage/enabled", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    const ssize_t n = read(fd, mode, sizeof mode - 1);
    mode[n > 0 ? n : 0] = '\0';
    close(fd);
  }
  Start(argv, mode);
}

#else

bool RunningOwnExecutable() { return false; }
void Start(char**, std::string_view) {}
void Start(char**) {}

#endif

}  // namespace HugePageStart
