#pragma once
// Counts every operator new in the benchmark program, so a benchmark can report allocations per
// iteration. The replacement operators live in allocation_count.cpp.
namespace Duskreach::Bench {

long AllocationCount();
// While on, every allocation's call stack is tallied (each switch-on starts a traced frame);
// PrintAllocationSites lists the sites seen in the most frames first, since what recurs frame
// after frame matters more than a one-off load.
void TraceAllocations(bool on);
// Takes back what the last traced frame tallied (a frame that turned out to be a load).
void ForgetTracedFrame();
void PrintAllocationSites(int top);

}  // namespace Duskreach::Bench
