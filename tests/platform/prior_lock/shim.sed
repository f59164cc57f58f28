# The earlier build's lock made to run on the simulation's world: its requests, clocks, sleeps,
# threads and mutexes are the world's (prior_shim.h), its names apart from the program's.
s|#include "platform/files.h"|#include "prior_shim.h"|
s|#include "platform/fault_points.h"|#include "prior_shim.h"|
s@#include "platform/\(file_lock\|byte_locks\|holder_line\|held_writes\)\.h"@#include "\1.h"@
s|namespace platform|namespace prior_platform|g
s|thread_local ||g
s@::\(rename\|unlink\|rmdir\|mkdir\|open\|close\|read\|pwrite\|fstat\|opendir\|readdir\|closedir\|readlink\)(@shim::\1(@g
s|\bDIR\*|shim::Dir*|g
s|const dirent\*|const shim::Dirent*|g
s|\(return \)fcntl(|\1shim::fcntl(|g
s|\bgetpid()|shim::getpid()|g
s|\bclock_gettime(|shim::clock_gettime(|g
s|\bgethostname(|shim::gethostname(|g
s|\bposix_fadvise(|shim::posix_fadvise(|g
s|\bpthread_atfork(|shim::pthread_atfork(|g
s|std::chrono::steady_clock|shim::SteadyClock|g
s|std::this_thread::sleep_for(|shim::sleep_for(|g
s|std::thread\b|shim::Thread|g
s|std::mutex\b|shim::Mutex|g
s|std::condition_variable\b|shim::CondVar|g
s|std::random_device|shim::RandomDevice|g
s|std::ifstream|shim::ProcFile|g
