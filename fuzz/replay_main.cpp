// Replays every file of the given folders (or files) through the fuzz entry
// point, so a seed corpus doubles as a regression test without libFuzzer.
// A seed past the target's size cap (--max-len=N, from its options file)
// would be skipped by the target and test nothing, so it fails the replay.
// Compiled once and linked into every target's replay program.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static bool replay(const std::filesystem::path& file, size_t maxLen, int& count) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() > maxLen) {
    std::fprintf(stderr, "%s: %zu bytes, past the target's max_len of %zu\n", file.string().c_str(),
                 bytes.size(), maxLen);
    return false;
  }
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  ++count;
  return true;
}

int main(int argc, char** argv) {
  int count = 0;
  bool fits = true;
  size_t maxLen = SIZE_MAX;
  constexpr std::string_view kMaxLenOption = "--max-len=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(kMaxLenOption)) {
      maxLen = std::strtoull(argv[i] + kMaxLenOption.size(), nullptr, 10);
      continue;
    }
    std::filesystem::path p(arg);
    if (std::filesystem::is_directory(p)) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(p))
        if (e.is_regular_file()) fits = replay(e.path(), maxLen, count) && fits;
    } else {
      fits = replay(p, maxLen, count) && fits;
    }
  }
  // Also the empty input, which every target must survive.
  LLVMFuzzerTestOneInput(nullptr, 0);
  std::printf("replayed %d inputs\n", count);
  return fits ? 0 : 1;
}
