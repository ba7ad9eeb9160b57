#pragma once
// The server's log names players and their requests: when its output goes to a file, that
// file is for the owner only, also when it existed before.

namespace devserver {

/// Makes the file behind descriptor `fd` the owner's only when it is a regular file; a
/// terminal or a pipe is left as it is.
void makeLogPrivate(int fd);

}  // namespace devserver
