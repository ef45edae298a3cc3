#include "platform/app/resident_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace eng {

long residentKb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long peakResidentKb() {
  rusage use{};
  if (getrusage(RUSAGE_SELF, &use) != 0) return 0;
  return use.ru_maxrss;  // kB on Linux
}

}  // namespace eng
