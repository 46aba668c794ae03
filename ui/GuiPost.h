// The one road from a worker thread to the GUI thread. A window or dialog keeps a CGuiAnchor as a
// member; its workers keep CGuiPoster copies. What a worker posts runs on the GUI thread, and only
// while the anchor still lives: a reply that arrives after its owner is gone is dropped.
#pragma once

#include <functional>
#include <memory>

class CGuiPoster {
public:
    // A poster bound to no anchor: everything posted through it is dropped.
    CGuiPoster() = default;

    // Queues the function for the GUI thread (callable from any thread). It runs there only if
    // the anchor still lives at that moment; without a running application it is dropped.
    void Post(std::function<void()> fn) const;

private:
    friend class CGuiAnchor;
    explicit CGuiPoster(std::weak_ptr<const bool> alive) : m_alive(std::move(alive)) {}
    std::weak_ptr<const bool> m_alive;
};

class CGuiAnchor {
public:
    CGuiAnchor() = default;
    CGuiAnchor(const CGuiAnchor&) = delete;
    CGuiAnchor& operator=(const CGuiAnchor&) = delete;

    // A poster whose functions run only while this anchor lives.
    CGuiPoster Poster() const { return CGuiPoster(m_alive); }

private:
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};
