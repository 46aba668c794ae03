// The GUI thread of the tests: work posted from workers waits here until the test runs it (the
// posting function takes any closure, as the posting hooks of the commands and dialogs do).
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class CPostedWork {
public:
    std::function<void(std::function<void()>)> Poster()
    {
        return [this](std::function<void()> work) {
            std::lock_guard lock(m_mutex);
            m_work.push_back(std::move(work));
            m_changed.notify_all();
        };
    }
    // Runs posted work until done() holds; false when nothing arrives for the time.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds quiet = std::chrono::seconds(20))
    {
        while (!done()) {
            std::unique_lock lock(m_mutex);
            if (!m_changed.wait_for(lock, quiet, [this] { return !m_work.empty(); }))
                return false;
            std::function<void()> work = std::move(m_work.front());
            m_work.pop_front();
            lock.unlock();
            work();
        }
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_work;
};
