#pragma once
// The size cap of a fuzz target, from its <name>_fuzz.options (max_len).
// libFuzzer is run with -max_len of it; a target also returns at once on a
// longer input, so a run without the option and the seed replay keep to it.
#include <cstddef>

#ifndef TRESMONT_FUZZ_MAX_LEN
#error "TRESMONT_FUZZ_MAX_LEN comes from the target's options file (fuzz/CMakeLists.txt)"
#endif

namespace tresmont::fuzz {

inline constexpr std::size_t kMaxInput = TRESMONT_FUZZ_MAX_LEN;

inline bool PastCap(std::size_t size) {
  return size > kMaxInput;
}

}  // namespace tresmont::fuzz
