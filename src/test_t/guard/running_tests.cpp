#include "running_tests.hpp"

#include "run_state.hpp"
#include "test_body.hpp"

#include <atomic>
#include <ctime>
#include <new>
#include <pthread.h>

namespace test_t_internal::guard {

namespace {

// One thread's entry. Entries are never freed: a thread that ends gives its
// entry back for a later thread, so a reader walking the list in a signal
// handler never meets freed memory, and the list is as long as the most
// threads that ever ran tests at once.
struct slot {
    std::atomic<const char *> description{nullptr};
    std::atomic<long> thread{no_thread_index};
    std::atomic<std::int64_t> started_ns{0};
    std::atomic<bool> supervised{false};
    std::atomic<bool> claimed{true};
    slot *next = nullptr;
};

std::atomic<slot *> slots{nullptr};

slot *claim_slot() {
    for (slot *s = slots.load(std::memory_order_acquire); s != nullptr; s = s->next) {
        bool free_slot = false;
        if (s->claimed.compare_exchange_strong(free_slot, true, std::memory_order_acq_rel))
            return s;
    }
    slot *fresh = new (std::nothrow) slot;
    if (fresh == nullptr)
        return nullptr;
    fresh->next = slots.load(std::memory_order_relaxed);
    while (!slots.compare_exchange_weak(fresh->next, fresh, std::memory_order_release,
                                        std::memory_order_relaxed)) {
    }
    return fresh;
}

// The calling thread's entry, claimed at its first test and given back when
// the thread ends. A plain pointer, so that a handler reads it without
// running any lazy initialisation.
thread_local slot *own_slot = nullptr;

// Gives the entry back when its thread ends. A key's destructor, not a
// thread_local one: exit() runs the calling thread's thread_local
// destructors before the exit handlers, which must still see the test that
// called exit() recorded.
void give_back(void *entry) {
    auto *s = static_cast<slot *>(entry);
    s->description.store(nullptr, std::memory_order_release);
    s->claimed.store(false, std::memory_order_release);
}

pthread_key_t owner_key;
const bool key_made = pthread_key_create(&owner_key, give_back) == 0;

slot *own_slot_claimed() {
    if (own_slot == nullptr) {
        own_slot = claim_slot();
        if (own_slot != nullptr && key_made)
            pthread_setspecific(owner_key, own_slot);
    }
    return own_slot;
}

// Clears the record when the body returns, and also when it throws.
class recorded {
  public:
    recorded(slot *s, const func_t &test, bool supervised) : slot_(s) {
        if (slot_ == nullptr)
            return;
        slot_->thread.store(this_thread_index, std::memory_order_relaxed);
        slot_->supervised.store(supervised, std::memory_order_relaxed);
        slot_->started_ns.store(monotonic_ns(), std::memory_order_relaxed);
        slot_->description.store(test.description, std::memory_order_release);
    }
    ~recorded() {
        if (slot_ != nullptr)
            slot_->description.store(nullptr, std::memory_order_release);
    }
    recorded(const recorded &) = delete;
    recorded &operator=(const recorded &) = delete;

  private:
    slot *slot_;
};

bool read_slot(const slot &s, running_test &out) {
    const char *description = s.description.load(std::memory_order_acquire);
    if (description == nullptr)
        return false;
    out = running_test{description, s.thread.load(std::memory_order_relaxed),
                       s.started_ns.load(std::memory_order_relaxed),
                       s.supervised.load(std::memory_order_relaxed)};
    return true;
}

thread_local const char *starting_test = nullptr;

} // namespace

void started_by_test(const char *description) {
    starting_test = description;
}

const char *started_by() {
    return starting_test;
}

std::int64_t monotonic_ns() {
    // The coarse clock costs a few nanoseconds per test; its resolution of a
    // few milliseconds is finer than anything that reads the record needs.
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void run_recorded(const func_t &test) {
    recorded running(own_slot_claimed(), test, false);
    call_test_body(test);
}

void run_supervised(const func_t &test, void (*supervise)(const func_t &)) {
    recorded running(own_slot_claimed(), test, true);
    supervise(test);
}

std::size_t running_tests(running_test *out, std::size_t capacity) {
    std::size_t count = 0;
    for (slot *s = slots.load(std::memory_order_acquire); s != nullptr && count < capacity;
         s = s->next) {
        if (read_slot(*s, out[count]))
            ++count;
    }
    return count;
}

bool running_on_this_thread(running_test &out) {
    return own_slot != nullptr && read_slot(*own_slot, out);
}

} // namespace test_t_internal::guard
