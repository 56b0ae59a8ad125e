// What saving a 50 KB profile costs in the preference store, against the plain-file way of
// replacing a file whole: write a temporary file and rename it over the old one (with and
// without flushing it to disk first). Run: build/bench/bench_prefs_save
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/prefs/sqlite_preference_store.h"

namespace {

std::filesystem::path scratch() {
  std::string pattern = (std::filesystem::temp_directory_path() / "bingo-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

std::string profile(int i) {
  std::string v(50 * 1024, 'x');
  v.replace(0, 12, std::to_string(1000000 + i) + "{\"a\"");
  return v;
}

void BM_PreferenceStoreSave(benchmark::State& state) {
  const auto dir = scratch();
  auto store = platform::SqlitePreferenceStore::open(dir / "prefs.sqlite");
  int i = 0;
  for (auto _ : state) store->setString("UserInfo", profile(i++));
  store.reset();
  std::filesystem::remove_all(dir);
  state.SetBytesProcessed(state.iterations() * 50 * 1024);
}

void writeAndRename(const std::filesystem::path& dir, const std::string& bytes, bool sync) {
  const auto tmp = dir / "UserInfo.tmp", target = dir / "UserInfo";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  if (sync) ::fsync(fd);
  ::close(fd);
  std::filesystem::rename(tmp, target);
}

void BM_TempFileAndRename(benchmark::State& state) {
  const auto dir = scratch();
  const bool sync = state.range(0) != 0;
  int i = 0;
  for (auto _ : state) writeAndRename(dir, profile(i++), sync);
  std::filesystem::remove_all(dir);
  state.SetBytesProcessed(state.iterations() * 50 * 1024);
}

}  // namespace

BENCHMARK(BM_PreferenceStoreSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TempFileAndRename)->Arg(0)->Arg(1)->ArgName("fsync")->Unit(benchmark::kMicrosecond);
