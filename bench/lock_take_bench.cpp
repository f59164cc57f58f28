// What the update lock adds to every registration: a take and its let-go, alone and around a small
// file's write, on a given folder (a
// share's mount, ORVA_LOCK_FOLDER=DIR; else a folder of the run's own), in interleaved rounds with
// its floor, a small file copied to a new name in the same folder (the fewest requests a write
// under no lock makes), every step after the same settling (bench_support.h). Run it before and
// after a change of the lock, in turns, on the same folder:
//   lock_take_bench [ROUNDS]
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "platform/file_lock.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  const std::string run = bench::makeRunFolder("orva-lock-take-bench");
  const char* given = std::getenv("ORVA_LOCK_FOLDER");
  const std::string folder = given && *given ? std::string(given) + "/" : run;
  const std::string lock = folder + "Ma更新中.lock";
  const std::string copy = folder + "lock-bench-floor", staged = copy + ".new";
  const std::string line(96, 'l');  // about a holder line's size

  bench::InterleavedRounds rounds;
  rounds.add({"CopyToNewName",
              [&] { ::unlink(copy.c_str()); },
              [&] {
                const int fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
                if (fd < 0 || ::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::abort();
                ::close(fd);
                if (::rename(staged.c_str(), copy.c_str()) != 0) std::abort();
              },
              1u << 20});
  rounds.add({"TakeAndLetGo", {}, [&] { const platform::UpdateLock held(lock); }, 1u << 20});
  // A registration's least: one small file replaced under the lock, as a step's whole-file write is.
  const std::string file = folder + "lock-bench-file";
  rounds.add({"TakeWriteLetGo",
              [&] { ::unlink(file.c_str()); },
              [&] {
                const platform::UpdateLock held(lock);
                platform::writeWholeFile(file, line);
              },
              1u << 20});
  // Its floor: the same write, with the same syncs, under no lock.
  rounds.add({"WriteUnlocked", [&] { ::unlink(file.c_str()); }, [&] { platform::writeWholeFile(file, line); },
              1u << 20});
  // The let-go's last requests made before the step returns, as they were before the lock's thread
  // took them: what that thread saves a user.
  rounds.add({"TakeWriteLetGoAtOnce",
              [&] { ::unlink(file.c_str()); },
              [&] {
                platform::testing::finishLetGosAtOnce(true);
                {
                  const platform::UpdateLock held(lock);
                  platform::writeWholeFile(file, line);
                }
                platform::testing::finishLetGosAtOnce(false);
              },
              1u << 20});
  rounds.run(argc > 1 ? std::atoi(argv[1]) : 21, run);
  ::unlink(copy.c_str());
  ::unlink(file.c_str());
  rounds.printTable("a take of the update lock and its let-go, alone and around a small file's write, against that file copied to a new name",
                    {{"TakeAndLetGo", "CopyToNewName", "what the lock adds: before and after, in turns"},
                     {"TakeWriteLetGo", "WriteUnlocked",
                      "a registration over a 2-ms wire at most 50 ms more than before the change"},
                     {"TakeWriteLetGoAtOnce", "TakeWriteLetGo", "what the lock's thread saves a registration"}});
  std::printf("folder %s\n", folder.c_str());
  return 0;
}
