/*
 * Sets a regular file to owner read and write, ignoring any failure.
 */
#include "PrivateLog.h"

#include <sys/stat.h>

namespace devserver {

void makeLogPrivate(int fd) {
    struct stat file {};
    if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode)) {
        ::fchmod(fd, S_IRUSR | S_IWUSR);
    }
}

}  // namespace devserver
