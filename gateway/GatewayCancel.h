// Cutting gateway calls short from another thread: a worker binds a canceller to its thread, and
// whoever stops the worker cancels it, which shuts the socket of the call in flight down.
//
//     CGatewayCanceller m_canceller;                     // owned by the worker's owner
//     worker:  CGatewayCancelScope scope(m_canceller);   // every call on this thread answers to it
//     stopper: m_canceller.Cancel();                     // the call in flight ends at once
#pragma once

#include <mutex>

class CGatewayCanceller {
public:
    // Any thread: ends the call in flight at once (it fails with a network status) and makes
    // every later call under this canceller fail at once, without connecting, until Resume.
    void Cancel();
    // Any thread: ends only the call in flight, if there is one; later calls go out as usual.
    void CutCallInFlight();
    // Any thread: calls go out again after a Cancel.
    void Resume();
    bool IsCancelled() const;

    // For the call itself (CGatewayCall): Attach hands over the socket of the call's connection
    // before it connects, false (keep nothing) when cancelled; Detach takes it back before the
    // socket is closed. One call at a time per canceller.
    bool Attach(int socket);
    void Detach(int socket);

private:
    mutable std::mutex m_mutex;
    bool m_bCancelled = false; // guarded by m_mutex
    int m_nSocket = -1;        // guarded by m_mutex: the socket of the call in flight
};

// While it lives, the gateway calls made on the constructing thread answer to the canceller
// (CGatewayCall picks it up). Scopes nest; the innermost counts.
class CGatewayCancelScope {
public:
    explicit CGatewayCancelScope(CGatewayCanceller& canceller);
    ~CGatewayCancelScope();
    CGatewayCancelScope(const CGatewayCancelScope&) = delete;
    CGatewayCancelScope& operator=(const CGatewayCancelScope&) = delete;

    // The canceller of the calling thread's innermost scope; none outside every scope.
    static CGatewayCanceller* Current();

private:
    CGatewayCanceller* m_pPrevious;
};
