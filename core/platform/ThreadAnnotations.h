#pragma once

#include <atomic>
#include <cassert>
#include <condition_variable>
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
    void Acquire() PADMILL_ACQUIRE() { mutex.lock(); }
    void Release() PADMILL_RELEASE() { mutex.unlock(); }

private:
    friend class CondVar;
    std::mutex mutex;
};

// A std::condition_variable that waits on a Mutex. The caller tests what it waits for in a loop of
// its own, where the analysis sees that the fields it reads are guarded:
//     while (!ready) changed.Wait(mutex);
class CondVar {
public:
    // Lets go of the mutex until woken, or for no reason, and holds it again before it returns.
    void Wait(Mutex& mutex) PADMILL_REQUIRES(mutex) {
        std::unique_lock<std::mutex> lock(mutex.mutex, std::adopt_lock);
        changed.wait(lock);
        lock.release();  // still held: the caller's lock lets go of it
    }
    // Wakes every thread that waits.
    void SignalAll() { changed.notify_all(); }

private:
    std::condition_variable changed;
};

// A part of the program's state that one thread at a time may use, handed from thread to thread
// by the program's order of events rather than by a lock: taking it never waits. A debug build
// checks that no two threads hold it at once.
class PADMILL_CAPABILITY("role") Role {
public:
    void Acquire() PADMILL_ACQUIRE() {
        [[maybe_unused]] const bool wasHeld = held.exchange(true);
        assert(!wasHeld);
    }
    void Release() PADMILL_RELEASE() { held = false; }

private:
    std::atomic<bool> held{false};
};

// Holds a Mutex or a Role for the scope.
template <typename Capability>
class PADMILL_SCOPED_CAPABILITY Holding {
public:
    explicit Holding(Capability& capability) PADMILL_ACQUIRE(capability) : capability(capability) {
        capability.Acquire();
    }
    ~Holding() PADMILL_RELEASE() { capability.Release(); }
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;

private:
    Capability& capability;
};

using MutexLock = Holding<Mutex>;
using RoleHeld = Holding<Role>;

}  // namespace padmill
