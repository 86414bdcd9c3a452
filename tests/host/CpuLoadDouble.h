#pragma once
// Stands in for the render-load module: every entry of host/CpuLoad.h, with
// the answers a test sets.

namespace testsupport {

void SetCpuLoadForTesting(bool processing, bool measured, float load);

}  // namespace testsupport
