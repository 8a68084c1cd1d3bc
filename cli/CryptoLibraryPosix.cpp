/*
 * Loads libcrypto at run time and looks up the functions that checksums need, once for the whole
 * program. Crypto and CryptoLoadError both go through Library, so whichever is called first
 * triggers the load and both report on the same attempt.
 */
#include <dlfcn.h>

#include "CryptoLibrary.h"

namespace padmill {

namespace {

struct Loaded {
    CryptoFunctions functions{};
    bool ready = false;
    std::string error;
};

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

Loaded Load() {
    Loaded loaded;
    // The library's own name (its soname), as the build found it.
    void* library = ::dlopen(PADMILL_CRYPTO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    CryptoFunctions& f = loaded.functions;
    // The chain stops at the first missing symbol, so ready means that every pointer is set.
    loaded.ready = library != nullptr && Find(library, "EVP_MD_CTX_new", f.newContext) &&
                   Find(library, "EVP_MD_CTX_free", f.freeContext) &&
                   Find(library, "EVP_DigestInit_ex", f.init) &&
                   Find(library, "EVP_DigestUpdate", f.update) &&
                   Find(library, "EVP_DigestFinal_ex", f.final) && Find(library, "EVP_md5", f.md5) &&
                   Find(library, "EVP_sha1", f.sha1) && Find(library, "EVP_sha256", f.sha256);
    if (!loaded.ready) {
        // dlerror describes the latest failure, which is the one that stopped the chain; the
        // library's name stands in when it has no text.
        const char* reason = ::dlerror();
        loaded.error = reason != nullptr ? reason : PADMILL_CRYPTO_LIBRARY;
    }
    // The library stays loaded for the rest of the program.
    return loaded;
}

const Loaded& Library() {
    // Initialization of a local static is thread-safe: concurrent first callers wait for one Load.
    static const Loaded loaded = Load();
    return loaded;
}

}  // namespace

const CryptoFunctions* Crypto() {
    return Library().ready ? &Library().functions : nullptr;
}

std::string CryptoLoadError() {
    return Library().error;
}

}  // namespace padmill
