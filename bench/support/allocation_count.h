#pragma once
// Counts every operator new in the benchmark program, so a benchmark can report allocations per
// iteration. The replacement operators live in allocation_count.cpp.
namespace Duskreach::Bench {

long AllocationCount();
// While on, every allocation's call stack is tallied; PrintAllocationSites lists the busiest
// (for finding what allocates in a frame that should not).
void TraceAllocations(bool on);
void PrintAllocationSites(int top);

}  // namespace Duskreach::Bench
