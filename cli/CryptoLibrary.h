#pragma once

#include <openssl/evp.h>

#include <string>

namespace padmill {

// The functions of OpenSSL's libcrypto that checksums use. The library is loaded the first time a
// checksum is asked for, not when the program starts: a run without one never maps it, which keeps
// the start of padmill-cli as quick as that of the core utilities. One file a platform loads it.
struct CryptoFunctions {
    EVP_MD_CTX* (*newContext)();
    void (*freeContext)(EVP_MD_CTX*);
    int (*init)(EVP_MD_CTX*, const EVP_MD*, ENGINE*);
    int (*update)(EVP_MD_CTX*, const void*, size_t);
    int (*final)(EVP_MD_CTX*, unsigned char*, unsigned int*);
    const EVP_MD* (*md5)();
    const EVP_MD* (*sha1)();
    const EVP_MD* (*sha256)();
};

// The loaded functions, or nullptr when the library or one of them cannot be had; then
// CryptoLoadError says why. Any thread; loads once.
const CryptoFunctions* Crypto();
// The line that says why the library could not be loaded, such as
// "libcrypto.so.3: cannot open shared object file: No such file or directory".
std::string CryptoLoadError();

}  // namespace padmill
