// An integer get or put through a section allocates nothing: this program
// replaces the global allocation functions and counts calls while asked to.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/RunLoop.h"
#include "tests/support/SectionOwner.h"
#include "tests/support/TestSection.h"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};

void* Allocate(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
  }
  if (void* p = std::malloc(size ? size : 1)) {
    return p;
  }
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Counts the allocations made by f.
template <class F>
int AllocationsOf(F&& f) {
  gAllocations = 0;
  gCounting = true;
  f();
  gCounting = false;
  return gAllocations;
}

TEST(SectionAllocation, IntegerGetAndPutAllocateNothing) {
  platform::SetMainThread();
  CSectionOwner host;
  uint8_t record[TestSection::kRecordSize] = {};
  TestSection section;
  section.Init(&host, record);
  section.GetParamI(TestSection::kLevel);  // the table is built on first use

  for (int32_t id : {TestSection::kLevel, TestSection::kPan, TestSection::kTime,
                     TestSection::kDepth, TestSection::kSpeed, TestSection::kBus2}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(AllocationsOf([&] { section.GetParamI(id); }), 0);
    EXPECT_EQ(AllocationsOf([&] { section.PutParamIEx(id, 1, 0, eChgSourceEditor); }), 0);
    // A notifying put on the main thread, which calls the (empty) sink list at once.
    EXPECT_EQ(AllocationsOf([&] { section.PutParamIEx(id, 2, kPutNotify, eChgSourceEditor); }), 0);
    SParamDesc desc{};
    EXPECT_EQ(AllocationsOf([&] { section.GetParamDesc(id, &desc); }), 0);
  }
  // The counter works: a text get of a text value allocates its string.
  EXPECT_GT(AllocationsOf([&] { section.GetParamS(TestSection::kName); }), 0);
}

}  // namespace
