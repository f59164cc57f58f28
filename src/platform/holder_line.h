#pragma once
// The holder line of an update lock's owner folder: what it names of its holder, whether that
// holder ended on this PC, and its reading and writing as the server holds it.
#include <sys/types.h>

#include <optional>
#include <string>

namespace platform::detail {

// This process as a holder line names it: its PC, its number and its start, tab-separated.
std::string processFields();
// Whether the process a holder line names by such fields is one of this PC that has ended: no
// need to wait out its line.
bool endedOnThisPc(const std::string& fields);
// The bytes of the file at path as the server holds them, or nullopt when there is none or the
// server failed the read (errno tells which); askStatus asks the server for its size first.
std::optional<std::string> readAfresh(const std::string& path, bool askStatus = false);
// Writes line as the whole file at path, made where missing; whether all of it went.
bool writeLine(const std::string& path, const std::string& line);

// Whether a test plays a server that answers none of the lock's requests (errno then set to the
// error it fails them with), and the setter (testing::failLockRequests).
bool lockRequestRefused();
void failLockRequests(int errnoValue);

// A test process playing another PC of this host name (testing::playPcOfThisHostName).
void playPcOfThisHostName(const std::string& bootId, const std::string& pidNamespace, pid_t ownNumber);

}  // namespace platform::detail
