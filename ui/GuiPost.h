// The one road from a worker thread to the GUI thread. A window or dialog keeps a CGuiAnchor as a
// member; its workers keep CGuiPoster copies. What a worker posts runs on the GUI thread, and only
// while the anchor still lives: a reply that arrives after its owner is gone is dropped.
#pragma once

#include <functional>
#include <memory>

// Hands a function to the thread that plays the GUI thread (tests queue it and run it themselves).
using GuiDispatch = std::function<void(std::function<void()>)>;

class CGuiPoster {
public:
    // A poster bound to no anchor: everything posted through it is dropped.
    CGuiPoster() = default;

    // Queues the function for the GUI thread (callable from any thread). It runs there only if
    // the anchor still lives at that moment; without a running application it is dropped.
    void Post(std::function<void()> fn) const;

private:
    friend class CGuiAnchor;
    CGuiPoster(std::weak_ptr<const bool> alive, GuiDispatch dispatch)
        : m_alive(std::move(alive)), m_dispatch(std::move(dispatch))
    {
    }
    std::weak_ptr<const bool> m_alive;
    GuiDispatch m_dispatch;  // empty: the application's event queue (wxTheApp->CallAfter)
};

class CGuiAnchor {
public:
    CGuiAnchor() = default;
    CGuiAnchor(const CGuiAnchor&) = delete;
    CGuiAnchor& operator=(const CGuiAnchor&) = delete;
    // Drops every function posted through this anchor's posters that has not run yet. Must run
    // on the GUI thread (the check before each function runs there too).
    ~CGuiAnchor() = default;

    // GUI thread: posters taken from now on hand their functions to dispatch instead of the
    // application's event queue; an empty one restores the queue. Posters taken before keep
    // the road they had.
    void SetDispatch(GuiDispatch dispatch) { m_dispatch = std::move(dispatch); }

    // A poster whose functions run only while this anchor lives.
    CGuiPoster Poster() const { return CGuiPoster(m_alive, m_dispatch); }

private:
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
    GuiDispatch m_dispatch;
};
