// Preloaded into padmill-cli by the --sync test: every sync fails as it does on a disk that could not
// keep the data.
#include <cerrno>

extern "C" int fsync(int) {
    errno = EIO;
    return -1;
}

extern "C" int fdatasync(int) {
    errno = EIO;
    return -1;
}
