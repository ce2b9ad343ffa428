// A fuzz target is one small file that hands the fuzzer's bytes to one reader:
//
//     FUZZ_TARGET(map_file) { ... read `data` (a std::string_view) as a map file ... }
//
// Built with VEXA_FUZZ, each such file becomes the libFuzzer program fuzz_NAME (tools/fuzz.sh runs
// it on its seeds in tests/fuzz/corpus/NAME). In the normal test suite the same files are linked
// into fuzz_tests, which replays every seed and every saved finding of each target under the
// suite's own build, so a finding once fixed stays fixed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using FuzzFunction = void (*)(std::string_view data);

// The targets linked into this program, by name (only the test suite has more than one).
std::vector<std::pair<std::string, FuzzFunction>>& fuzzTargets();
struct FuzzRegistration {
  FuzzRegistration(const char* name, FuzzFunction function) { fuzzTargets().emplace_back(name, function); }
};

#ifdef VEXA_LIBFUZZER
#define VEXA_FUZZ_ENTRY(name, function)                                          \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {     \
    function(std::string_view(reinterpret_cast<const char*>(bytes), size));      \
    return 0;                                                                    \
  }
#else
#define VEXA_FUZZ_ENTRY(name, function) static FuzzRegistration fuzzRegistration_##name(#name, function);
#endif

#define FUZZ_TARGET(name)                       \
  static void fuzzTarget_##name(std::string_view data); \
  VEXA_FUZZ_ENTRY(name, fuzzTarget_##name)      \
  static void fuzzTarget_##name(std::string_view data)
