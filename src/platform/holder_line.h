#pragma once
// The holder line of an update lock's owner folder: what it names of its holder, whether that
// holder ended on this PC, and its reading and writing as the server holds it.
#include <sys/types.h>

#include <optional>
#include <string>

namespace platform::detail {

// This process as a holder line names it, with a token of the take's own.
std::string holderPrefix();
// Whether the holder line names a process of this PC that has ended: no need to wait out its beat.
bool endedOnThisPc(const std::string& line);
// The bytes of the file at path as the server holds them, or nullopt when there is none or the
// server failed the read (errno tells which); askStatus asks the server for its size first.
std::optional<std::string> readAfresh(const std::string& path, bool askStatus = false);
// Whether the file at path holds line, its size asked of the server before saying no.
bool holdsLine(const std::string& path, const std::string& line);
// Writes line at the start of the file at path (opened with flags added); whether all of it went.
bool writeLine(const std::string& path, int flags, const std::string& line);

// The take's token a holder line names ("" for a line that names none): unique to one take, so
// that a file named by it is that take's alone.
std::string tokenOf(const std::string& line);

// Whether a test plays a server that answers none of the lock's requests (errno then set to the
// error it fails them with), and the setter (testing::failLockRequests).
bool lockRequestRefused();
void failLockRequests(int errnoValue);

// A test process playing another PC of this host name (testing::playPcOfThisHostName).
void playPcOfThisHostName(const std::string& bootId, const std::string& pidNamespace, pid_t ownNumber);

}  // namespace platform::detail
