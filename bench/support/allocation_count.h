#pragma once
// Counts every operator new in the benchmark program, so a benchmark can report allocations per
// iteration. The replacement operators live in allocation_count.cpp.
namespace Duskreach::Bench {

long AllocationCount();

}  // namespace Duskreach::Bench
