#pragma once
// Whether this test program runs under ThreadSanitizer, which keeps the lock
// calls for itself and slows every synchronised step several times over.

#if defined(__SANITIZE_THREAD__)
#define PV_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PV_UNDER_TSAN 1
#endif
#endif
#ifndef PV_UNDER_TSAN
#define PV_UNDER_TSAN 0
#endif

namespace testsupport {
inline constexpr bool kUnderThreadSanitizer = PV_UNDER_TSAN != 0;
// How many times longer a large transfer byte by byte may take under it (a
// clipboard or drop of megabytes), beside the suite's other tests.
inline constexpr int kTransferSlowdown = kUnderThreadSanitizer ? 6 : 1;
}  // namespace testsupport
