#pragma once

#include <atomic>
#include <cassert>
#include <mutex>

// Clang's thread-safety analysis (-Wthread-safety): which capability a field is guarded by and
// which a function needs, so that a use on the wrong thread stops the build. Other compilers see
// nothing of these.
#if defined(__clang__)
#define PADMILL_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define PADMILL_THREAD_ANNOTATION(x)
#endif

#define PADMILL_CAPABILITY(name) PADMILL_THREAD_ANNOTATION(capability(name))
#define PADMILL_SCOPED_CAPABILITY PADMILL_THREAD_ANNOTATION(scoped_lockable)
#define PADMILL_GUARDED_BY(x) PADMILL_THREAD_ANNOTATION(guarded_by(x))
#define PADMILL_REQUIRES(...) PADMILL_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define PADMILL_ACQUIRE(...) PADMILL_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define PADMILL_RELEASE(...) PADMILL_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define PADMILL_RETURN_CAPABILITY(x) PADMILL_THREAD_ANNOTATION(lock_returned(x))

namespace padmill {

// std::mutex as the analysis knows it.
class PADMILL_CAPABILITY("mutex") Mutex {
public:
    void lock() PADMILL_ACQUIRE() { mutex.lock(); }
    void unlock() PADMILL_RELEASE() { mutex.unlock(); }

private:
    std::mutex mutex;
};

// Holds a Mutex for the scope.
class PADMILL_SCOPED_CAPABILITY MutexLock {
public:
    explicit MutexLock(Mutex& mutex) PADMILL_ACQUIRE(mutex) : mutex(mutex) { mutex.lock(); }
    ~MutexLock() PADMILL_RELEASE() { mutex.unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    Mutex& mutex;
};

// A part of the program's state that one thread at a time may use, handed from thread to thread
// by the program's order of events rather than by a lock: taking it never waits. A debug build
// checks that no two threads hold it at once.
class PADMILL_CAPABILITY("role") Role {
public:
    void Take() PADMILL_ACQUIRE() {
        [[maybe_unused]] const bool wasHeld = held.exchange(true);
        assert(!wasHeld);
    }
    void Hand() PADMILL_RELEASE() { held = false; }

private:
    std::atomic<bool> held{false};
};

// Holds a Role for the scope.
class PADMILL_SCOPED_CAPABILITY RoleHeld {
public:
    explicit RoleHeld(Role& role) PADMILL_ACQUIRE(role) : role(role) { role.Take(); }
    ~RoleHeld() PADMILL_RELEASE() { role.Hand(); }
    RoleHeld(const RoleHeld&) = delete;
    RoleHeld& operator=(const RoleHeld&) = delete;

private:
    Role& role;
};

}  // namespace padmill
