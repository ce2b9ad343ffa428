// The station-list operations of every received line on full lists (78 stations): a look-up that
// finds its station (argument 0) or not (argument 1), and a new station added to a full LATEST or
// P-list, which drops the oldest one.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/app_state.h"
#include "base/station_lists.h"

namespace {

std::string stationKey(int n) { return "K" + std::to_string(100000 + n) + "-1"; }

// Both lists filled to capacity with stations 0..77.
void fillLists() {
  resetAppState();
  for (int n = 0; n < kLatestCapacity - 1; ++n) {
    addLatest(stationKey(n));
    addPosit(stationKey(n));
  }
}

// Look-ups through `find` (findLatest or findPosit) of 64 stations in turn, present or absent.
template <int (*find)(std::string_view)>
void BM_Find(benchmark::State& state) {
  fillLists();
  const bool absent = state.range(0) == 1;
  std::vector<std::string> keys;
  for (int n = 0; n < 64; ++n) keys.push_back(stationKey(absent ? 1000 + n : (n * 37) % 78));
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(find(keys[next]));
    next = (next + 1) % keys.size();
  }
  state.SetLabel(absent ? "absent" : "present");
}
BENCHMARK_TEMPLATE(BM_Find, findLatest)->Name("BM_FindLatest")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_Find, findPosit)->Name("BM_FindPosit")->Arg(0)->Arg(1);

// A new station on a full LATEST and on a full P-list, each dropping its oldest entry.
void BM_AddToFullLists(benchmark::State& state) {
  fillLists();
  int n = 1000;
  for (auto _ : state) {
    const std::string key = stationKey(n++);
    benchmark::DoNotOptimize(addLatest(key));
    benchmark::DoNotOptimize(addPosit(key));
  }
}
BENCHMARK(BM_AddToFullLists);

}  // namespace
