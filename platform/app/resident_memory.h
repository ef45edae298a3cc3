#pragma once
// What the process holds in memory now and at most so far, in kB, for the
// frame record and the script's soaks. Both read 0 where the system does not
// say (no /proc, the browser).
namespace eng {

// Resident now (/proc/self/statm).
long residentKb();
// The most it has been resident since the process began (the kernel's high
// water mark, as wait4 reports it to the parent at the exit).
long peakResidentKb();

}  // namespace eng
